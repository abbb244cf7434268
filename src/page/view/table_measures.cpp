// Keeping the measuring runs of outermost tables across layouts.
#include "page/view/table_measures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "page/engine/ascii_text.h"
#include "page/view/layout_state.h"
#include "page/view/table_layout.h"

namespace table_measures {

namespace {

// Bytes past a table's end tag, and before its start tag, a run may have
// looked at (an entity, a word's end, the byte before a token).
constexpr int kLookAhead = 16;

// The first n entries of `from` (entries beyond are left over from before).
template <class T>
auto FirstEntries(const std::vector<T>& from, int n) {
  return std::pair(from.begin(), from.begin() + std::clamp(n, 0, static_cast<int>(from.size())));
}
template <class T>
void AssignFirst(std::vector<T>& to, const std::vector<T>& from, int n) {
  AssignFirstEntries(to, from, static_cast<size_t>(std::max(n, 0)));
}
template <class T>
void AppendFirst(std::vector<T>& to, const std::vector<T>& from, int n) {
  const auto [first, last] = FirstEntries(from, n);
  to.insert(to.end(), first, last);
}

}  // namespace

namespace {
void CaptureStartWithMarks(const PageRecord& page, std::span<const int> viewNumbers, int marks, StartState& s);
}  // namespace

void CaptureStart(const PageRecord& page, std::span<const int> viewNumbers, StartState& s) {
  CaptureStartWithMarks(page, viewNumbers, static_cast<int>(page.CellOccupancyMap.size()), s);
}

void CaptureNestedStart(const PageRecord& page, StartState& s) {
  CaptureStartWithMarks(page, {}, 0, s);
  TableCursor& c = s.cursor;
  c.m_nCellWidth = c.m_nCellHeight = c.m_nCellWidestLine = c.m_nCellContentHeight = c.m_nCellWidestItem = 0;
  c.m_nCellStartX = c.m_nCellStartY = c.m_nCellContentOffset = c.m_nCellVAlign = c.m_nCellAlign = 0;
}

namespace {

void CaptureStartWithMarks(const PageRecord& page, std::span<const int> viewNumbers, int marks, StartState& s) {
  // Assigned in place: a page of many tables captures one at each of them.
  // Of the float and list stacks only the entries in use count.
  CopyPenInUse(page, s.pen);
  // The view's width: the run reads it only where the run is tainted.
  s.pen.m_nRightMargin = 0, s.pen.m_nLineAlignRight = 0;
  // Written only, or the text's place in memory.
  s.pen.m_nMaxX = 0, s.pen.m_pPageText = nullptr, s.pen.m_nPageTextLength = 0;
  // The word's line before it when no word is open is stale.
  if (page.m_nWordToken < 0) s.pen.m_nWordX = s.pen.m_nWordLineMaxX = s.pen.m_nWordLineTop = s.pen.m_nWordLineBottom = 0;
  CopyTableCursor(page, s.cursor);
  // Where the table starts down the page: the run measures from there, and
  // what it leaves for the solved run holds no y (row heights, widths, the
  // nested tables' entries their start tags write again).
  s.pen.m_nY = 0;
  s.cursor.m_nRowY -= page.m_nY;
  s.cursor.m_nCellStartY = 0;  // written when a cell opens, before it is read
  const int depth = page.m_nFontStackDepth + 1;
  s.fonts.m_nFontStackDepth = page.m_nFontStackDepth;
  ForEachFontStack(s.fonts, const_cast<PageRecord&>(page),
                   [depth](auto& kept, const auto& live) { AssignFirst(kept, live, depth); });
  s.numbers.assign(viewNumbers.begin(), viewNumbers.end());
  for (int n : {page.m_nCaret, page.m_nSelEnd, page.m_bInForm, page.m_bFieldText, page.m_bInTextarea,
                page.m_bInSelect, page.m_bListItemOpen, page.m_bCaretAfterTag, page.m_bLineBroken,
                page.m_bCaretDrawn, page.m_nBlockquoteDepth, page.m_nAlignStackDepth, page.m_nInlineStyleDepth,
                page.m_nElementChainDepth, page.m_TableState.flatTables, page.m_nTableCount, marks,
                page.m_nBodyTextRed, page.m_nBodyTextGreen,
                page.m_nBodyTextBlue, page.m_nLinkRed, page.m_nLinkGreen, page.m_nLinkBlue, page.m_nTextRed,
                page.m_nTextGreen, page.m_nTextBlue, page.m_nBgRed, page.m_nBgGreen, page.m_nBgBlue,
                page.m_nPageLeftMargin, page.m_bTagPlaced, page.m_nTokenCount})
    s.numbers.push_back(n);
  AppendFirst(s.numbers, page.m_AlignStack, page.m_nAlignStackDepth + 1);
  AppendFirst(s.numbers, page.m_InlineStylePos, page.m_nInlineStyleDepth);
  AppendFirst(s.numbers, page.m_InlineStyleCode, page.m_nInlineStyleDepth);
  s.texts.resize(2);
  s.texts[0] = page.m_strFixedFace, s.texts[1] = page.m_strProportionalFace;
}

}  // namespace

bool MayHoldTable(const char* text, int length, int start) {
  if (!text || start < 0 || start >= length) return false;
  const char* const end = text + length;
  for (const char* p = text + start + 1; p < end; ++p) {
    p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
    if (!p) return false;
    const char* q = p + 1;
    const bool closing = q < end && *q == '/';
    if (closing) ++q;
    // Most tags of a table are its rows and cells: told apart by their second letter.
    if (end - q < 5 || AsciiLower(q[1]) != 'a' || !StartsWithNoCase({q, 5}, "table")) continue;
    // The table's own end (or a nested one's, whose start came first).
    if (closing) return false;
    return true;
  }
  return false;
}

void Cache::BeginWalk(bool allow) {
  allowed = allow;
  run.Reset();
  if (allow) ++layout;
}

void Cache::EndWalk() {
  std::erase_if(tables, [this](const auto& entry) { return entry.second.usedIn != layout; });
  run.Reset();
  allowed = false;
}

bool SameText(const MeasuredTable& measured, const char* text, int length, int start) {
  const int from = std::max(0, start - kLookAhead);
  const size_t n = measured.bytes.size();
  if (!text || from != measured.bytesFrom || static_cast<size_t>(length - from) < n) return false;
  if (measured.toTextEnd && static_cast<size_t>(length - from) != n) return false;
  return std::memcmp(text + from, measured.bytes.data(), n) == 0;
}

void KeepText(MeasuredTable& measured, const char* text, int length, int start, int readEnd) {
  const int from = std::max(0, start - kLookAhead);
  const int end = std::min(length, std::max(readEnd, start) + kLookAhead);
  measured.bytes.assign(text + from, static_cast<size_t>(end - from));
  measured.bytesFrom = from;
  measured.toTextEnd = end == length;
}

namespace {

// Rows, cells, line breaks, paragraphs and blocks, headings, lists and the
// tags that only style text: their handlers read the walk state, the
// table's area (whose use taints the run) and the view's modes only.
constexpr std::string_view kKeptTags[] = {
    "a",    "address", "b",  "big", "blockquote", "br",     "center", "cite", "code", "dd", "div", "dl", "dt", "em",
    "font", "h1",      "h2", "h3",  "h4",         "h5",     "h6",     "hr",   "i",    "kbd", "li", "ol", "p",  "pre",
    "samp", "small",   "strong", "table", "td",  "th",     "tr",     "tt",   "u",    "ul",  "var"};
constexpr size_t kLongestKeptTag = std::max_element(std::begin(kKeptTags), std::end(kKeptTags), [](auto a, auto b) {
                                     return a.size() < b.size();
                                   })->size();

// Looked up for every tag of a kept table at each layout that measures it.
constexpr tables::NameKeySet kKeptTagKeys(kKeptTags);

bool IsKeptTagName(std::string_view name) {
  if (name.size() <= 8) return kKeptTagKeys.Contains(tables::NameKey(name));
  return std::find(std::begin(kKeptTags), std::end(kKeptTags), name) != std::end(kKeptTags);
}

}  // namespace

bool OnlyKeptTags(const char* text, int from, int to) {
  const char* const end = text + to;
  for (const char* p = text + from; p < end;) {
    p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
    if (!p) break;
    const char* q = p + 1;
    if (q < end && *q == '/') ++q;
    // One byte more than the longest kept name: a longer name is no kept one.
    char name[kLongestKeptTag + 1];
    size_t n = 0;
    while (q < end && tables::IsAsciiAlnum(*q) && n < sizeof name) name[n++] = AsciiLower(*q++);
    if (!IsKeptTagName({name, n})) return false;
    while (q < end && *q != '>') {
      if (*q == '<') return false;
      ++q;
    }
    if (q >= end) return false;  // a tag running past the table
    p = q + 1;
  }
  return true;
}

bool HoldsOnlyKeptTags(MeasuredTable& measured, int start) {
  using Tags = MeasuredTable::Tags;
  if (measured.tags == Tags::kUnchecked) {
    // The stored bytes run from bytesFrom past tagsEnd (KeepText).
    const int from = start - measured.bytesFrom, to = measured.tagsEnd - measured.bytesFrom;
    const bool inBytes = from >= 0 && from <= to && static_cast<size_t>(to) <= measured.bytes.size();
    measured.tags = inBytes && OnlyKeptTags(measured.bytes.data(), from, to) ? Tags::kKept : Tags::kOther;
  }
  return measured.tags == Tags::kKept;
}

void SaveTables(const PageRecord& page, int first, int count, MeasuredTable& measured) {
  measured.tables = count;
  std::apply(
      [&](auto&... slice) {
        std::apply(
            [&](const auto&... list) {
              auto one = [&](auto& s, const auto& l) {
                const int end = std::min(first + count, static_cast<int>(l.size()));
                s.assign(l.begin() + std::min(first, end), l.begin() + end);
              };
              (one(slice, list), ...);
            },
            const_cast<PageRecord&>(page).ByTable());
      },
      measured.lists);
  measured.occupancy.clear();
  for (const auto& [key, mark] : page.CellOccupancyMap) {
    const int table = CellKeyTable(key);
    if (table >= first && table < first + count) measured.occupancy.emplace_back(key, mark);
  }
}

void RestoreTables(PageRecord& page, int first, const MeasuredTable& measured) {
  // What the first table's measuring run writes into its own entries.
  const void* const measuredOwn[] = {&page.m_TableEndPos,    &page.m_TableCaptionBottom, &page.m_TableCaptions,
                                     &page.m_TableSpanNeeds, &page.m_TableColumnWidths,  &page.m_TableRowHeights,
                                     &page.m_TableMinWidths, &page.m_TableFixedWidths};
  std::apply(
      [&](const auto&... slice) {
        std::apply(
            [&](auto&... list) {
              auto one = [&](const auto& s, auto& l) {
                const bool own = std::find(std::begin(measuredOwn), std::end(measuredOwn),
                                           static_cast<const void*>(&l)) != std::end(measuredOwn);
                for (size_t i = own ? 0 : 1; i < s.size(); ++i) {
                  const size_t at = static_cast<size_t>(first) + i;
                  if (at < l.size()) l[at] = s[i];
                }
              };
              (one(slice, list), ...);
            },
            page.ByTable());
      },
      measured.lists);
  for (int t = first; t < first + measured.tables && t < static_cast<int>(page.m_TableCells.size()); ++t)
    page.m_TableCells[static_cast<size_t>(t)].clear();
  for (const auto& [key, mark] : measured.occupancy) page.CellOccupancyMap[key] = mark;
}

}  // namespace table_measures
