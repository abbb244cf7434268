#pragma once
// Snapshots of the layout state: the nobr run that must move to the next
// line, and each table level that may be laid out again from its start.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "page/engine/page_record.h"
#include "page/view/table_layout.h"

// The layout state a table's start tag saves. The per-token and per-line
// arrays are only appended to after the save, so the snapshot keeps their
// counts and a restore truncates back to them instead of copying them.
struct SavedLayoutState {
  // The table whose start saved this level (-1: none).
  int owner = -1;
  // Kept in both passes.
  int textRed = 0, textGreen = 0, textBlue = 0;
  int styleFlags = 0, sizeBits = 0, align = 0, weight = 400;
  // The floats beside the table: its cells' lines do not end them (they
  // come back below them only once the page's lines go on past them).
  int leftFloats = 0, rightFloats = 0;
  // Layout pass only.
  bool hasLayout = false;
  PenState pen;
  int restartMarker = -1;
  int token = 0, tokenCount = 0, line = 0, lineCount = 0;
  FontStacks fontStacks;
  int elementChainDepth = 0;
  size_t anchorNames = 0, referencedFolders = 0;
  // Per-layout lists built by counting tags: a table laid out again must not count its contents twice.
  int marquee = -1, anim = -1;
  size_t sounds = 0;
  // The form and field open at the save: a table laid out again starts inside
  // the ones it first started in, not in those its previous run ended in (a
  // field left open at the table's end would otherwise reach back into it).
  int inForm = 0, fieldText = 0, inTextarea = 0, inSelect = 0;
  int fieldCols = 0, fieldRows = 0, fieldX = 0, fieldState[4] = {};
  int fieldClipRight = 0, fieldClipBottom = 0, fieldOption = -1, fieldShownOption = 0;
  // The block quotes open at the save: an end tag inside the table closes
  // one opened before it in every run, not only in the first.
  int blockquoteDepth = 0;
  // The open table's running state at the save (kept in both passes: a
  // table's end gives its enclosing table's state back from here).
  SavedTableCursor table;
  // The style a cell of this table started with (Internet Explorer mode).
  int cellTextColor = 0, cellStyleFlags = 0, cellSizeBits = 0;
};

// Assigns a text of the walk state. Most are empty on both sides at a save
// or a capture, which needs no call to assign.
inline void AssignText(std::string& to, const std::string& from) {
  if (!to.empty() || !from.empty()) to = from;
}

// `to` becomes the first n entries of `from` (all of them when it has fewer).
// A save or capture mostly keeps as many entries as the one before it did
// (a font stack holds one or two): then they are copied one by one in place.
template <class T>
void AssignFirstEntries(std::vector<T>& to, const std::vector<T>& from, size_t n) {
  n = std::min(n, from.size());
  if (to.size() != n) return to.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(n));
  for (size_t i = 0; i < n; ++i) {
    if constexpr (std::is_same_v<T, std::string>) AssignText(to[i], from[i]);
    else to[i] = from[i];
  }
}

// The depth of open table `table`'s level, or -1. The open tables hold the
// depths below the deepest of them, so the first level naming the table
// from depth 0 up is its own.
inline int TableLevelDepth(const PageRecord& page, int table) {
  const auto& store = page.m_TableLevelStore;
  const size_t n = std::min(store.size(), static_cast<size_t>(tables::kMaxNesting));
  for (size_t d = 0; d < n; ++d)
    if (store[d] && store[d]->owner == table) return static_cast<int>(d);
  return -1;
}
// The level of open table `table`, or null when no level names it.
inline SavedLayoutState* FindTableLevel(PageRecord& page, int table) {
  if (table < 0) return nullptr;
  const int depth = TableLevelDepth(page, table);
  return depth < 0 ? nullptr : page.m_TableLevelStore[static_cast<size_t>(depth)].get();
}
// A fresh level past every depth a table may open at, naming `table` and
// reading as never saved.
SavedLayoutState& UnsavedTableLevel(PageRecord& page, int table);
// The level of open table `table` (UnsavedTableLevel when none names it).
inline SavedLayoutState& TableLevel(PageRecord& page, int table) {
  if (SavedLayoutState* level = FindTableLevel(page, table)) return *level;
  return UnsavedTableLevel(page, table);
}

// Copies the state that a going-back must restore (the page record's PenState).
void CopyPenState(const PageRecord& from, PageRecord& to);
// The same, but of each stack only the entries in use (all of them when its count is negative).
void CopyPenInUse(const PenState& from, PenState& to);
// Copies the table cursor (as its assignment does, faster for its texts, which are mostly empty).
void CopyTableCursor(const TableCursor& from, TableCursor& to);
