#pragma once
// Two layouts of the same text compared: everything the walk leaves in the
// page record and the view (per-token, per-line and per-table results, the
// lists it appends to, what it records at the caret), each difference
// reported with `what`.

#include <string>

#include "page/view/layout_checkpoints.h"
#include "page/view_support/page_view_fixture.h"

namespace pvtest {

void ExpectSameLayout(ViewedPage& a, ViewedPage& b, const std::string& what);

// The records a walk makes at the caret and over the selection, as `page` holds them.
CaretRecords CaretRecordsOf(const PageRecord& page);
// Every record but whether the walk drew the caret bar (a paint walk's own).
void ExpectSameCaretRecords(const CaretRecords& a, const CaretRecords& b);

}  // namespace pvtest
