// Waiting for a limited child (os/limited_child.h) that a command needs
// before it goes on. On the user-interface thread the windows keep painting
// and their timers run meanwhile, but no input reaches them (no second
// command can start on the same data), the cursor shows the program busy,
// and Escape stops the child; any other thread just sleeps between looks.
#pragma once

#include <string>
#include <vector>

#include "platform/os/limited_child.h"

namespace plat {

ChildResult RunLimitedChildWaiting(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& folder, const ChildLimits& limits);

}  // namespace plat
