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

// Only what a layout leaves for the paint, the caret and the hit test to read,
// which no paint walk writes: every token's and line's place and size, the
// measured widths of the visible runs, the cell maps, the page's size, the
// caret's and the selection end's places. Two views of which either may have
// been painted compare this way.
void ExpectSameLaidOutPage(ViewedPage& a, ViewedPage& b, const std::string& what);

// Every current cell map of the page's first `tables` tables (-1: those of
// the last walk) and the cells each table lists, as text.
std::string CellMapsOf(const PageRecord& page, int tables = -1);

// The records a walk makes at the caret and over the selection, as `page` holds them.
CaretRecords CaretRecordsOf(const PageRecord& page);
// Every record but whether the walk drew the caret bar (a paint walk's own).
void ExpectSameCaretRecords(const CaretRecords& a, const CaretRecords& b);

}  // namespace pvtest
