/*
 * Finds table, row and cell tags in page text by scanning for '<' and counting nested tables,
 * without building a tree. The scans return the offset of a tag's '<', or -1 when there is none.
 * The two Deletion functions widen a range around tags so that line breaks beside them go too.
 */
#include "page/commands/table_scan.h"

#include <algorithm>

#include "page/engine/ascii_text.h"

namespace {

// The blank (32) is not one; bytes from 127 up are.
bool IsControl(unsigned char c) { return c < 32 || c >= 127; }

}  // namespace

// `sought` is asked only outside nested tables: in "<table><td></table><td>" from 0, the cell at 7
// is passed over and 19 is returned. The end of the surrounding table stops the scan.
int ScanForwardInTable(std::string_view text, int from, const TagTest& sought) {
  int depth = 0;
  for (int pos = std::max(from, 0); static_cast<size_t>(pos) < text.size(); ++pos) {
    if (text[static_cast<size_t>(pos)] != '<') continue;
    if (IsTableStartAt(text, pos)) {
      ++depth;
    } else if (IsTableEndAt(text, pos)) {
      if (--depth < 0) return -1;
    } else if (depth == 0 && sought(text, pos)) {
      return pos;
    }
  }
  return -1;
}

int ScanBackwardInTable(std::string_view text, int caret, const TagTest& sought) {
  int depth = 1;
  // Starts one byte before the caret, so a tag that begins at the caret is not found.
  for (int pos = std::min(caret, static_cast<int>(text.size())) - 1; pos >= 1; --pos) {
    if (text[static_cast<size_t>(pos)] != '<') continue;
    if (IsTableEndAt(text, pos)) {
      ++depth;
    } else if (IsTableStartAt(text, pos)) {
      if (--depth == 0) return -1;
    } else if (depth == 1 && sought(text, pos)) {
      return pos;
    }
  }
  return -1;
}

int FindEnclosingTableStart(std::string_view text, int from) {
  int depth = 1;
  // Here `from` itself is looked at: for "<p><table><td>" and 10 the result is 3, and 3 gives 3 as
  // well.
  for (int pos = std::min(from, static_cast<int>(text.size()) - 1); pos >= 1; --pos) {
    if (text[static_cast<size_t>(pos)] != '<') continue;
    if (IsTableEndAt(text, pos)) ++depth;
    else if (IsTableStartAt(text, pos) && --depth == 0) return pos;
  }
  return -1;
}

int FindEnclosedTableEnd(std::string_view text, int from) {
  int depth = 0;
  for (int pos = std::max(from, 0); static_cast<size_t>(pos) < text.size(); ++pos) {
    if (text[static_cast<size_t>(pos)] != '<') continue;
    if (IsTableStartAt(text, pos)) ++depth;
    else if (IsTableEndAt(text, pos) && --depth < 0) return pos;
  }
  return -1;
}

int FindNextTableEnd(std::string_view text, int from) {
  int depth = 0;
  for (int pos = std::max(from, 0); static_cast<size_t>(pos) < text.size(); ++pos) {
    if (text[static_cast<size_t>(pos)] != '<') continue;
    if (IsTableStartAt(text, pos)) ++depth;
    else if (IsTableEndAt(text, pos) && --depth <= 0) return pos;
  }
  return -1;
}

int FindOwnCellEnd(std::string_view text, int from) {
  const int found = ScanForwardInTable(text, from, [](std::string_view t, int p) {
    return IsCellEndAt(t, p) || IsCellStartAt(t, p) || IsRowStartAt(t, p) || IsRowEndAt(t, p);
  });
  // Another cell or row tag met first means the cell has no end tag of its own.
  return found >= 0 && IsCellEndAt(text, found) ? found : -1;
}

int DeletionStartBefore(std::string_view text, int startTag) {
  int i = startTag - 1;
  while (i > 0 && IsControl(static_cast<unsigned char>(text[static_cast<size_t>(i)]))) --i;
  if (i < 0) return 0;
  // For two letters, CR, LF and a tag at 4, the result is 2; a blank before the tag is kept.
  return IsControl(static_cast<unsigned char>(text[static_cast<size_t>(i)])) ? i : i + 1;
}

int DeletionEndAfter(std::string_view text, int endTag) {
  const size_t gt = text.find('>', static_cast<size_t>(endTag));
  if (gt == std::string_view::npos) return -1;
  // Unlike the start side, this also takes blanks: "</td>", CR, LF, a blank and "<td>" from 0 give
  // 8.
  size_t k = gt + 1;
  while (k < text.size() && (static_cast<unsigned char>(text[k]) <= 32 || static_cast<unsigned char>(text[k]) >= 127)) ++k;
  return static_cast<int>(k);
}
