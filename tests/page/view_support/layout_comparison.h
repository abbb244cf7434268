#pragma once
// Two layouts of the same text compared: everything the walk leaves in the
// page record and the view (per-token, per-line and per-table results, the
// lists it appends to, what it records at the caret), each difference
// reported with `what`.

#include <string>

#include "page/view_support/page_view_fixture.h"

namespace pvtest {

void ExpectSameLayout(ViewedPage& a, ViewedPage& b, const std::string& what);

}  // namespace pvtest
