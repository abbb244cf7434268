#include "page/editing/tokens.h"

#include <algorithm>

#include "page/engine/cell_line_map.h"
#include "page/engine/table_tags.h"

int TokenAt(const PageRecord& page, std::string_view text, int p, std::string_view notFirst) {
  const int n = TokenCountOf(page);
  // Tokens are laid out in the order of the text, so their ends never fall:
  // every token before the first that ends at or after `p` ends before it.
  const int* const ends = page.m_TokenEnd.data();
  for (int k = static_cast<int>(std::lower_bound(ends, ends + n, p) - ends); k < n; ++k) {
    const int end = page.m_TokenEnd[k];
    if (end > p) return k;
    if (end == p && notFirst.find(ByteAt(text, page.m_TokenStart[k])) == std::string_view::npos &&
        page.m_TokenStart[k] < end)
      return k;
  }
  return -1;
}

bool IsBlankByte(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

namespace {

// Behind the tag that starts at `tag`: after its '>' (the text's end when
// it has none).
int BehindTag(std::string_view text, int tag) {
  const size_t gt = text.find('>', static_cast<size_t>(tag));
  return gt == std::string_view::npos ? static_cast<int>(text.size()) : static_cast<int>(gt) + 1;
}

// The tables of the last layout: its per-table lists hold them all, while
// the table count is also the paint walk's, which may stop before a table.
int TablesOf(const PageRecord& page) {
  return std::min({static_cast<int>(page.m_TableFirstToken.size()), static_cast<int>(page.m_TableEndToken.size()),
                   static_cast<int>(page.m_TableParent.size())});
}

}  // namespace

// The cell of the innermost table that holds token k; null outside every cell.
// Tables are numbered in the order they start, their tokens nest, and a
// table's cells are listed in the order they start: the last table started
// at or before k, or one it is nested in, is the innermost that holds k.
PlacedCell CellHolding(const PageRecord& page, int k) {
  const int tables = std::min(TablesOf(page), static_cast<int>(page.m_TableCells.size()));
  if (tables <= 0) return {};
  const auto firsts = page.m_TableFirstToken.begin();
  int t = static_cast<int>(std::upper_bound(firsts, firsts + tables, k) - firsts) - 1;
  while (t >= 0 && t < tables && k >= page.m_TableEndToken[static_cast<size_t>(t)]) {
    const int parent = page.m_TableParent[static_cast<size_t>(t)];
    t = parent < t ? parent : -1;  // a parent always starts first; anything else ends the walk
  }
  if (t < 0) return {};
  // Its cells recorded their tokens as they were at the table's layout.
  const PlacedCell none = PlacedCellOf(page, t, nullptr);
  const int recorded = k - none.shift.tokens;
  const auto& cells = page.m_TableCells[static_cast<size_t>(t)];
  const auto after = std::partition_point(cells.begin(), cells.end(),
                                          [recorded](const CellLineMap* cell) { return cell->firstToken <= recorded; });
  if (after == cells.begin() || recorded >= (*std::prev(after))->endToken) return {};
  return {*std::prev(after), none.shift};
}

int OutermostTableHolding(const PageRecord& page, int k) {
  // Tables are numbered in the order they start, and a table starts before
  // the tables nested in it: the first one that holds k is the outermost.
  const int tables = TablesOf(page);
  for (int t = 0; t < tables && page.m_TableFirstToken[static_cast<size_t>(t)] <= k; ++t)
    if (k < page.m_TableEndToken[static_cast<size_t>(t)]) return t;
  return -1;
}

int OffsetAfterTable(const PageRecord& page, std::string_view text, int t) {
  if (t < 0 || t >= TablesOf(page)) return -1;
  const int n = TokenCountOf(page);
  int k = page.m_TableEndToken[static_cast<size_t>(t)];
  if (k <= 0 || k > n) return -1;
  // A table left open ends at the tag that closed it (the body's end): the
  // caret stands in front of that tag, as the walk keeps it out of what follows.
  const int closer = page.m_TokenStart[k - 1];
  if (IsNamedTagAt(text, closer, "body", true)) return closer;
  const int endTag = page.m_TokenEnd[k - 1];
  for (; k < n; ++k) {
    bool blank = true;
    for (int p = page.m_TokenStart[k]; blank && p < page.m_TokenEnd[k]; ++p)
      blank = IsBlankByte(ByteAt(text, p));
    if (!blank) return page.m_TokenStart[k];
  }
  return endTag;
}

namespace {

constexpr std::string_view kFields[] = {"textarea", "select"};

}  // namespace

bool IsFieldEndAt(std::string_view text, int pos) {
  if (ByteAt(text, pos) != '<') return false;
  for (std::string_view name : kFields)
    if (IsNamedTagAt(text, pos, name, true)) return true;
  return false;
}

int FieldTagAt(std::string_view text, int pos) {
  if (ByteAt(text, pos) != '<') return 0;
  // Most tags are none of them: their first letter tells.
  const int name = ByteAt(text, pos + 1) == '/' ? pos + 2 : pos + 1;
  const unsigned char first = static_cast<unsigned char>(ByteAt(text, name)) | 0x20;
  if (first != 't' && first != 's') return 0;
  for (int i = 0; i < static_cast<int>(std::size(kFields)); ++i) {
    if (IsNamedTagAt(text, pos, kFields[i], true)) return -(i + 1);
    if (IsNamedTagAt(text, pos, kFields[i], false)) return i + 1;
  }
  return 0;
}

namespace {

// Behind the end tag of a field at `endTag`: the first token there, behind
// the form's end tag as well when the form ends with the field.
int OffsetBehindFieldEnd(std::string_view text, int endTag) {
  int behind = BehindTag(text, endTag), next = behind;
  while (IsBlankByte(ByteAt(text, next))) ++next;
  if (IsNamedTagAt(text, next, "form", true)) {
    behind = next = BehindTag(text, next);
    while (IsBlankByte(ByteAt(text, next))) ++next;
  }
  return next < static_cast<int>(text.size()) ? next : behind;
}

}  // namespace

int OffsetAfterField(std::string_view text, int pos) {
  pos = std::clamp(pos, 0, static_cast<int>(text.size()));
  // The nearest field tag before `pos` tells whether a field is open there.
  int open = 0;
  for (int p = pos - 1; p >= 0 && open == 0; --p) open = FieldTagAt(text, p);
  if (open <= 0) return -1;
  int end = pos;
  while (end < static_cast<int>(text.size()) && FieldTagAt(text, end) != -open) ++end;
  if (end >= static_cast<int>(text.size())) return -1;
  return OffsetBehindFieldEnd(text, end);
}

void FieldTags::FindIn(std::string_view text, int from, int to) {
  const size_t end = std::min(static_cast<size_t>(to), text.size());
  for (size_t p = text.find('<', static_cast<size_t>(from)); p < end; p = text.find('<', p + 1)) {
    const int kind = FieldTagAt(text, static_cast<int>(p));
    if (kind == 0) continue;
    all.push_back(static_cast<int>(p));
    if (kind < 0) ends[static_cast<size_t>(-kind - 1)].push_back(static_cast<int>(p));
  }
}

void FieldTags::Find(std::string_view text) {
  all.clear();
  for (auto& list : ends) list.clear();
  FindIn(text, 0, static_cast<int>(text.size()));
}

void FieldTags::Follow(std::string_view text, const TextChangeRange& change) {
  // FieldTagAt reads a tag's name and the byte behind it: one that starts
  // this close before the change may read into it.
  constexpr int kLongestTagRead = 16;
  const int from = std::max(0, change.start - kLongestTagRead);
  const int moved = change.newEnd - change.oldEnd;
  FieldTags found;
  found.FindIn(text, from, std::max(from, change.newEnd));
  auto follow = [&](std::vector<int>& list, const std::vector<int>& again) {
    const auto first = std::lower_bound(list.begin(), list.end(), from);
    const auto kept = std::lower_bound(first, list.end(), std::max(from, change.oldEnd));
    for (auto it = kept; it != list.end(); ++it) *it += moved;
    list.insert(list.erase(first, kept), again.begin(), again.end());
  };
  follow(all, found.all);
  for (size_t i = 0; i < ends.size(); ++i) follow(ends[i], found.ends[i]);
}

int FieldTags::OffsetAfterField(std::string_view text, int pos) const {
  pos = std::clamp(pos, 0, static_cast<int>(text.size()));
  const auto before = std::lower_bound(all.begin(), all.end(), pos);
  if (before == all.begin()) return -1;
  const int open = FieldTagAt(text, *std::prev(before));
  if (open <= 0) return -1;
  const std::vector<int>& closing = ends[static_cast<size_t>(open - 1)];
  const auto end = std::lower_bound(closing.begin(), closing.end(), pos);
  return end == closing.end() ? -1 : OffsetBehindFieldEnd(text, *end);
}

void LinesUpTo::Make(const PageRecord& page, int from) {
  const size_t n = static_cast<size_t>(LineCountOf(page));
  const size_t first = std::min({static_cast<size_t>(std::max(from, 0)), ys.size(), n});
  ys.resize(n), bottoms.resize(n);
  for (size_t i = first; i < n; ++i) {
    const int bottom = page.m_LineY[i] + page.m_LineBottom[i] - page.m_LineTop[i];
    ys[i] = i > 0 ? std::max(ys[i - 1], page.m_LineY[i]) : page.m_LineY[i];
    bottoms[i] = i > 0 ? std::max(bottoms[i - 1], bottom) : bottom;
  }
}

int RecordedLineHeight(const PageRecord& page, int k) {
  if (k < 0 || k >= TokenCountOf(page)) return 0;
  const int y = page.m_TokenY[k];
  if (const PlacedCell cell = CellHolding(page, k)) {
    const CellLineMap::Line* line = cell.FindLine(y);
    return line ? (*line)[2] - (*line)[1] : 0;
  }
  const auto ys = page.m_LineY.begin(), end = ys + LineCountOf(page);
  const auto at = std::lower_bound(ys, end, y);
  if (at == end || *at != y) return 0;
  const size_t i = static_cast<size_t>(at - ys);
  return page.m_LineBottom[i] - page.m_LineTop[i];
}
