#pragma once
// For test programs only: makes every responder failure a GoogleTest
// failure of the running test. Include it in one source file of the test.
#include <gtest/gtest.h>

#include "platform/ui/responder.h"

namespace plat {
inline const bool kResponderReportsToGtest = [] {
  Responder::SetFailureHook([](const std::string& message) { ADD_FAILURE() << message; });
  return true;
}();
}  // namespace plat
