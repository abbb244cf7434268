#pragma once
// Finding the parts of tables in the flat page text, their tags as the
// engine recognises them (page/engine/table_tags.h). Scans count nested
// tables, so that the tags of an inner table never pass for the caret's.

#include <functional>
#include <string_view>

#include "page/engine/table_tags.h"

using TagTest = std::function<bool(std::string_view, int)>;

// The first position from `from` on, in the caret's table (nested tables
// skipped), where `sought` holds; -1 when the caret's table ends first or
// the text does.
int ScanForwardInTable(std::string_view text, int from, const TagTest& sought);
// The nearest position before `caret` (down to 1) in the caret's table
// where `sought` holds; -1 when the scan leaves the table first.
int ScanBackwardInTable(std::string_view text, int caret, const TagTest& sought);

// The start tag of the table that encloses `from` (scanning down to offset
// 1 from `from` itself); -1 when none.
int FindEnclosingTableStart(std::string_view text, int from);
// The end tag of the table that `from` lies in (tables opened on the way
// are skipped); -1 when it has none.
int FindEnclosedTableEnd(std::string_view text, int from);
// The end tag that closes the first table beginning at or after `from`; -1
// when the text ends first.
int FindNextTableEnd(std::string_view text, int from);
// The end tag of the cell that `from` lies in: -1 when a row or cell start,
// or the table's end, comes first.
int FindOwnCellEnd(std::string_view text, int from);

// Deletion bounds of an element: it starts behind the last printable
// character before its start tag (so the line break before it goes too),
// and ends at the first visible character after its end tag's '>'; -1 when
// that '>' is missing.
int DeletionStartBefore(std::string_view text, int startTag);
int DeletionEndAfter(std::string_view text, int endTag);
