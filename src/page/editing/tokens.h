#pragma once
// Reading the token arrays the last layout left in a page record. Every
// reader bounds its index by the arrays and its text offsets by the text, so
// a layout that is older than the text cannot make it read out of range.

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "page/engine/page_record.h"
#include "page/engine/text_journal.h"

// The number of tokens of the last layout that all token arrays hold.
inline int TokenCountOf(const PageRecord& page) {
  const int n = std::min({page.m_nTokenCount, static_cast<int>(page.m_TokenStart.size()),
                          static_cast<int>(page.m_TokenEnd.size()), static_cast<int>(page.m_TokenX.size()),
                          static_cast<int>(page.m_TokenY.size())});
  return std::max(0, n);
}

// The number of page lines (outside table cells) of the last layout that
// all line arrays hold.
inline int LineCountOf(const PageRecord& page) {
  const int n = std::min({page.m_nLineCount, static_cast<int>(page.m_LineY.size()),
                          static_cast<int>(page.m_LineTop.size()), static_cast<int>(page.m_LineBottom.size())});
  return std::max(0, n);
}

// For each page line of one layout, the lowest y and the lowest bottom of
// it and the lines before it: a search of them finds the first line at or
// below a y, instead of a walk from the page's first line.
struct LinesUpTo {
  std::vector<int> ys, bottoms;
  // Lines [0, from) as they were made for an earlier layout with the same first lines.
  void Make(const PageRecord& page, int from = 0);
  // Whether they were made for the page's lines.
  bool Describe(const PageRecord& page) const { return ys.size() == static_cast<size_t>(LineCountOf(page)); }
};

inline char ByteAt(std::string_view text, int pos) {
  return pos >= 0 && static_cast<size_t>(pos) < text.size() ? text[static_cast<size_t>(pos)] : '\0';
}

inline bool IsTagToken(const PageRecord& page, std::string_view text, int k) {
  return ByteAt(text, page.m_TokenStart[k]) == '<';
}

// The token at `p`: the first token whose end lies after `p`, or whose end
// equals `p` while its first byte is none of `notFirst` (a text run or entity
// ending at `p`). -1 when none.
int TokenAt(const PageRecord& page, std::string_view text, int p, std::string_view notFirst = "<");
// A space, tab, CR or LF: white space that a line's end or a tag may swallow.
bool IsBlankByte(char c);

// A line break that the layout keeps as a token of its own: the CR and the LF
// of preformatted text and of a text area. It has no width and stands at the
// end of the line it breaks, so a caret placed after it would be on the next
// line.
inline bool IsLineBreakToken(const PageRecord& page, std::string_view text, int k) {
  const int start = page.m_TokenStart[k], end = page.m_TokenEnd[k];
  for (int p = start; p < end; ++p)
    if (ByteAt(text, p) != '\r' && ByteAt(text, p) != '\n') return false;
  return end > start;
}

// The first of the line-break tokens that end token k's line (the CR of a
// CR LF pair), when k is one of them; k otherwise.
inline int FirstLineBreakToken(const PageRecord& page, std::string_view text, int k) {
  if (!IsLineBreakToken(page, text, k)) return k;
  while (k > 0 && page.m_TokenY[k - 1] == page.m_TokenY[k] && IsLineBreakToken(page, text, k - 1)) --k;
  return k;
}

// The cell of the innermost table that holds token k; none outside every cell.
PlacedCell CellHolding(const PageRecord& page, int k);
// The height of the line the layout recorded at token k's y: its cell's line
// for a token in a cell (a cell keeps its lines apart from the page's), else
// the page's. 0 when no line was recorded there.
int RecordedLineHeight(const PageRecord& page, int k);

// The outermost table whose tokens hold token k; -1 outside every table.
int OutermostTableHolding(const PageRecord& page, int k);
// Where a caret stands right after table t, as the Right key leaves the end
// of its last cell: at the first token behind its end tag (white space
// between them passed), or behind the end tag when nothing follows; in
// front of the body's end tag that closed a table left open. -1 when the
// last layout has no end for the table.
int OffsetAfterTable(const PageRecord& page, std::string_view text, int t);
// Where a caret stands right after the form field (text area or selection)
// whose contents hold `pos`: behind the field's end tag and, when the form
// ends with the field, behind the form's end tag, at the first token there
// (white space passed; behind the end tag when nothing follows). -1 when
// no field holds `pos`.
int OffsetAfterField(std::string_view text, int pos);
// The end tag of a text area or selection: where the layout leaves the
// field's last line, a place to click below or to go to, contents or none.
bool IsFieldEndAt(std::string_view text, int pos);
// The field tag at `pos`: 1 + the field's kind for a start tag, its
// negative for an end tag, 0 for anything else.
int FieldTagAt(std::string_view text, int pos);
// Every field tag of a text, found once: OffsetAfterField by two searches
// of them instead of reading the text back to the nearest one.
struct FieldTags {
  std::vector<int> all;                 // where each one starts, in order
  std::array<std::vector<int>, 2> ends;  // the end tags, by the field's kind
  void Find(std::string_view text);
  // Found again in `text` after an edit of the text they were found in:
  // the bytes before changeStart stayed, those from oldSuffix on moved by `moved`.
  void Follow(std::string_view text, const TextChangeRange& change);
  // OffsetAfterField(text, pos) for the text they were found in.
  int OffsetAfterField(std::string_view text, int pos) const;

 private:
  // Adds those that start in [from, to).
  void FindIn(std::string_view text, int from, int to);
};

// The width the layout gave the byte at `pos` (0 when unknown).
inline int CharWidthAt(const PageRecord& page, int pos) {
  return pos >= 0 && pos < static_cast<int>(page.m_CharWidths.size()) ? page.m_CharWidths[pos] : 0;
}

// An entity's ';' (width 0 behind its '&').
inline bool IsEntityEnd(const PageRecord& page, std::string_view text, int pos) {
  return ByteAt(text, pos) == ';' && CharWidthAt(page, pos) == 0;
}

// Steps from an entity's ';' back to its '&' (at most to `floor`). Inline:
// the find asks it at every place a match may begin.
inline int BackToEntityStart(std::string_view text, int pos, int floor = 0) {
  for (int i = pos - 1; i >= floor; --i) {
    const char c = ByteAt(text, i);
    if (c == '&') return i;
    if (c == ';' || c == '<' || c == '>' || static_cast<unsigned char>(c) <= 32) break;
  }
  return pos;
}
