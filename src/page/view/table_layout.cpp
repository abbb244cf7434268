// Table layout pieces that do not draw: cell maps, the open table's running
// state, attribute limits and the column solving of a table's end tag.
#include "page/view/table_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "page/engine/ascii_text.h"
#include "page/engine/page_record.h"
#include "page/engine/tag_scanner.h"
#include "page/view/layout_state.h"

SavedTableCursor::SavedTableCursor() {
  m_nTableIndex = -1, m_nEnclosingTable = -1, m_nRow = -1, m_nColumn = -1, m_nRowspan = 1, m_nColspan = 1;
  m_nTableBorder = 1, m_nTableCellSpacing = 2, m_nTableCellPadding = 1, m_nCellVAlign = 1, m_nTableAtCaret = -1;
}

void SaveTableCursor(const PageRecord& p, SavedTableCursor& c) {
  CopyTableCursor(p, c);
  c.measuring = p.m_TableState.cellLines != nullptr;
}

void LoadTableCursor(const SavedTableCursor& c, PageRecord& p) {
  CopyTableCursor(c, p);
  p.m_TableState.cellLines = c.measuring && c.m_nTableIndex >= 0 && c.m_bCellOpen
                                 ? &CellLinesOf(p, c.m_nTableIndex, c.m_nRow, c.m_nColumn)
                                 : nullptr;
}


bool ReadAttrIfPresent(const std::string& attrs, const char* name, std::string& out) {
  std::string v;
  if (!FindListValue(attrs, name, v)) return false;
  out = v;
  return true;
}

bool TableSolved(const PageRecord& p) { return p.m_nSolvedTablePos >= 0 && p.m_nTablePos <= p.m_nSolvedTablePos; }

long long CellKey(int table, int row, int column) {
  return (static_cast<long long>(table) << 40) | (static_cast<long long>(row & 0xFFFFF) << 20) |
         static_cast<long long>(column & 0xFFFFF);
}

int CellKeyTable(long long key) { return static_cast<int>(key >> 40); }

namespace {

// The map's slot for the cell: through the hint of the table's `ordinal`-th
// cell when it names the same cell, else found in the map (and hinted).
std::shared_ptr<CellLineMap>& CellSlot(PageRecord& page, long long key, int table, size_t ordinal) {
  if (page.m_pCellMapHintsOf != &page.CellRecordMap) {  // a copied or moved record: its hints are another map's
    page.m_CellMapHints.clear();
    page.m_pCellMapHintsOf = &page.CellRecordMap;
  }
  auto& hints = page.m_CellMapHints;
  if (static_cast<size_t>(table) >= hints.size()) hints.resize(static_cast<size_t>(table) + 1);
  std::vector<PageRecord::CellMapHint>& list = hints[static_cast<size_t>(table)];
  if (ordinal < list.size() && list[ordinal].key == key) return *list[ordinal].slot;
  std::shared_ptr<CellLineMap>& slot = page.CellRecordMap[key];
  if (ordinal >= list.size()) list.resize(ordinal + 1);
  list[ordinal] = {key, &slot};
  return slot;
}

}  // namespace

CellLineMap& CellLinesOf(PageRecord& page, int table, int row, int column) {
  return CellLinesOf(page, table, row, column, static_cast<size_t>(-1));
}

CellLineMap& CellLinesOf(PageRecord& page, int table, int row, int column, size_t ordinal) {
  const long long key = CellKey(table, row, column);
  std::shared_ptr<CellLineMap>& slot =
      ordinal == static_cast<size_t>(-1) ? page.CellRecordMap[key] : CellSlot(page, key, table, ordinal);
  // A table without a stamp is laid out afresh in this walk: it takes a new
  // one, under which the maps of its earlier layouts read as stale.
  auto& tables = page.m_TableCellMaps;
  if (static_cast<size_t>(table) >= tables.size()) tables.resize(static_cast<size_t>(table) + 1);
  PageRecord::TableCellMaps& own = tables[static_cast<size_t>(table)];
  if (own.stamp == 0) own.stamp = ++page.m_nCellMapGeneration;
  if (slot && slot->generation == own.stamp) return *slot;
  // A map another page record still shares is left to it.
  if (slot && slot.use_count() == 1) slot->Reset();
  else slot = std::make_shared<CellLineMap>();
  slot->generation = own.stamp;
  ++own.maps;
  return *slot;
}

bool CellMapIsCurrent(const PageRecord& page, int table, const CellLineMap& map) {
  return table >= 0 && static_cast<size_t>(table) < page.m_TableCellMaps.size() &&
         map.generation == page.m_TableCellMaps[static_cast<size_t>(table)].stamp;
}

void ReleaseCellMaps(PageRecord& page, int tables) {
  size_t current = 0;
  for (const PageRecord::TableCellMaps& table : page.m_TableCellMaps) current += static_cast<size_t>(table.maps);
  if (page.CellRecordMap.size() > 2 * current + 256) {
    std::erase_if(page.CellRecordMap, [&](const auto& entry) {
      return !entry.second || !CellMapIsCurrent(page, CellKeyTable(entry.first), *entry.second);
    });
    page.m_CellMapHints.clear();  // they may point at erased slots
  }
  const size_t kept = static_cast<size_t>(std::max(tables, 0));
  if (page.m_TableCellMaps.size() > kept) page.m_TableCellMaps.resize(kept);
}

namespace tables {

bool TableRestarts::Allow(int start, int end) {
  // A table closed where the walk stands before its start (a restart of a
  // tag inside it went back) has no inside to start over.
  if (end > start) counts_.erase(counts_.upper_bound(start), counts_.lower_bound(end));
  int& count = counts_[start];
  if (count >= kMaxRunsAgain) return false;
  most_ = std::max(most_, ++count);
  return true;
}

void GrowListTo(std::vector<int>& v, int n, int fill) {
  if (static_cast<int>(v.size()) + 1 == n) v.push_back(fill);
  else if (static_cast<int>(v.size()) < n) v.resize(static_cast<size_t>(n), fill);
}

bool PercentOfUnknownArea(std::string_view width, int available) {
  return available >= kUnlimitedArea && !width.empty() && width.back() == '%';
}

int LeadingNumber(std::string_view text, int limit) {
  long long n = 0;
  for (char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) break;
    n = std::min<long long>(n * 10 + (ch - '0'), limit);
  }
  return static_cast<int>(n);
}

int PercentOf(int percent, int base) {
  return std::clamp(static_cast<int>(std::min(percent, 100) * static_cast<long long>(std::max(base, 0)) / 100), 0,
                    kMaxSize);
}

int WidthValue(std::string_view text, int base) {
  const int n = LeadingNumber(text, kMaxSize);
  return !text.empty() && text.back() == '%' ? PercentOf(n, base) : n;
}

int SumOfRange(const std::vector<int>& v, int first, int count) {
  long long s = 0;
  for (int i = first; i < first + count && i < static_cast<int>(v.size()); ++i) s += v[static_cast<size_t>(i)];
  return static_cast<int>(std::min<long long>(s, 1 << 30));
}

void Spread(std::vector<int>& v, int first, int count, int extra, int base) {
  if (count <= 0 || extra <= 0) return;
  GrowTo(v, first + count);
  int left = extra;
  for (int i = first; i < first + count; ++i) {
    int& value = v[static_cast<size_t>(i)];
    int share = base > 0 ? static_cast<int>(static_cast<long long>(value) * extra / base) : extra / count;
    share = std::min(share, left);
    if (i == first + count - 1) share = left;
    value += share;
    left -= share;
  }
}

void ApplyCellWidth(Columns c, int column, const CellWidth& given) {
  const auto at = static_cast<size_t>(column);
  int& fixed = c.fixed[at];
  if (!given.given) {
    fixed = -1;
    return;
  }
  const int width = given.value;
  if (fixed == 0 && width > 0) fixed = width;
  else if (fixed != width) fixed = -1;
  if (fixed != -1) c.widths[at] = std::max(c.widths[at], width), c.mins[at] = std::max(c.mins[at], width);
}

void DistributeSpanNeeds(Columns c, const std::map<int, int>& needs) {
  for (const auto& [key, need] : needs) {
    const int colspan = key / 1000, first = key % 1000;
    if (colspan <= 0) continue;
    GrowTo(c.widths, first + colspan);
    const int sum = SumOf(c.widths, first, colspan);
    if (sum < need) Spread(c.widths, first, colspan, need - sum, sum);
  }
}

void ApplyFixedWidths(Columns c) {
  GrowTo(c.mins, static_cast<int>(c.widths.size()));
  GrowTo(c.fixed, static_cast<int>(c.widths.size()));
  for (size_t i = 0; i < c.widths.size(); ++i)
    if (c.fixed[i] > 0) c.widths[i] = c.mins[i] = std::max(c.fixed[i], c.mins[i]);
}

namespace {

// Columns from their minimum towards their width so that the table is `target` wide.
void NarrowTowardsMinimum(Columns c, int target, int width, int minWidth, int frame) {
  const long long room = width - minWidth;
  for (size_t i = 0; i < c.widths.size(); ++i) {
    const int m = c.mins[i];
    c.widths[i] = m + static_cast<int>((c.widths[i] - m) * static_cast<long long>(target - minWidth) / room);
  }
  const int total = SumOf(c.widths, 0, static_cast<int>(c.widths.size())) + frame;
  if (total > target && !c.widths.empty()) c.widths.back() = std::max(0, c.widths.back() - (total - target));
}

}  // namespace

Fit FitColumns(Columns c, int target, int available, int frame, bool mayNarrow) {
  GrowTo(c.mins, static_cast<int>(c.widths.size()));
  GrowTo(c.fixed, static_cast<int>(c.widths.size()), -1);
  const int n = static_cast<int>(c.widths.size());
  Fit fit;
  fit.width = SumOf(c.widths, 0, n) + frame;
  int t = target;
  if (t == 0 || t <= fit.width) {
    if (available < fit.width) t = available;
  } else {
    Spread(c.widths, 0, n, t - fit.width, fit.width - frame);
    if (fit.width - frame <= 0) return fit.width = t, fit;
    fit.width = t;
  }
  if (!(t > 0 && t < fit.width && mayNarrow)) return fit;
  const int minWidth = SumOf(c.mins, 0, n) + frame;
  if (minWidth < t) {
    NarrowTowardsMinimum(c, t, fit.width, minWidth, frame);
    fit.width = t, fit.restart = true;
  } else if (minWidth < fit.width) {
    for (int i = 0; i < n; ++i) c.widths[static_cast<size_t>(i)] = c.mins[static_cast<size_t>(i)];
    fit.width = minWidth, fit.restart = true;
  } else {
    for (int i = 0; i < n; ++i)
      if (c.fixed[static_cast<size_t>(i)] > 0) c.fixed[static_cast<size_t>(i)] = -1, c.mins[static_cast<size_t>(i)] = 0,
                                               fit.restart = fit.fixedGivenUp = true;
    if (fit.restart) fit.width = minWidth;
  }
  return fit;
}

namespace {

// Besides rows, cells and line breaks, tags that only change the text's
// style: none of them looks at the right edge.
constexpr std::string_view kSimpleCellTags[] = {"tr",   "td",   "th",    "br",  "a",   "b",    "i",
                                                "u",    "em",   "strong", "code", "tt",  "font", "small",
                                                "big",  "kbd",  "samp",  "var", "cite"};
constexpr NameKeySet kSimpleCellTagKeys(kSimpleCellTags);

}  // namespace

bool OnlySimpleCellTags(const char* text, int from, int to) {
  // The name: up to 8 letters, digits or '/' (one leading '/' is the end tag's).
  constexpr size_t kNameLimit = 8;
  const char* const end = text + std::max(to, from);
  for (const char* p = text + from; p < end; ++p) {
    p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
    if (!p) break;
    const char* q = p + 1;
    // Its NameKey, built as it is read.
    uint64_t key = 0;
    for (size_t n = 0; q < end && (IsAsciiAlnum(*q) || *q == '/') && n < kNameLimit; ++n, ++q)
      key |= uint64_t{static_cast<unsigned char>(AsciiLower(*q))} << (8 * n);
    if ((key & 0xFF) == '/') key >>= 8;
    if (!kSimpleCellTagKeys.Contains(key)) return false;
    // The rest of the tag, to its '>' (or the range's end): no '<', no span
    // attribute but colspan.
    const char* r = q;
    for (; r < end && *r != '>'; ++r) {
      if (*r == '<') return false;
      if ((*r | 0x20) == 's' && end - r >= 4 && StartsWithNoCase({r, 4}, "span") &&
          !(r - q >= 3 && EqualsNoCase({r - 3, 3}, "col")))
        return false;
    }
    p = r;
  }
  return true;
}

bool OnlySimpleCellTagsInTable(const char* text, int tableStart, int end) {
  if (!text) return false;
  int from = tableStart;
  while (from < end && text[from] != '>') ++from;
  return OnlySimpleCellTags(text, from + 1, end);
}

bool SimpleCellsMemo::InTable(const char* text, int length, int tableStart, int end) {
  if (!text || tableStart < 0 || end < tableStart || end > length) return OnlySimpleCellTagsInTable(text, tableStart, end);
  const size_t size = static_cast<size_t>(end - tableStart);
  Found& found = byStart_[tableStart];
  if (found.end == end && std::memcmp(bytes_.data() + found.bytesAt, text + tableStart, size) == 0) return found.simple;
  if (bytes_.size() + size > 2 * static_cast<size_t>(length) + 65536) {
    Clear();
    return InTable(text, length, tableStart, end);
  }
  found = {end, bytes_.size(), OnlySimpleCellTagsInTable(text, tableStart, end)};
  bytes_.append(text + tableStart, size);
  return found.simple;
}

}  // namespace tables

namespace {

int TableValue(const std::vector<int>& v, int index) {
  return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<size_t>(index)] : 0;
}

// Tokens first..end (exclusive) move right by dx and down by dy (their drawn tops).
// Each list in a loop of its own, and only a list that moves: a loop that
// reads and writes one list only is done many tokens at a time.
void ShiftTokens(PageRecord& page, int first, int end, int dx, int dy) {
  end = std::min(end, static_cast<int>(page.m_TokenX.size()));
  const int begin = std::max(first, 0);
  if (dx != 0)
    for (int k = begin; k < end; ++k) page.m_TokenX[k] += dx;
  if (dy != 0)
    for (int k = begin; k < end; ++k) page.m_TokenTop[k] += dy;
}

// The drawn tops of table `index`'s tokens move down by dy.
void LowerTable(PageRecord& page, int index, int dy) {
  if (dy != 0) ShiftTokens(page, TableValue(page.m_TableFirstToken, index), TableValue(page.m_TableEndToken, index), 0, dy);
}

}  // namespace

void ShiftTable(PageRecord& page, int index, int dx) {
  if (dx == 0 || index < 0 || index >= static_cast<int>(page.m_TableCells.size())) return;
  ShiftTokens(page, TableValue(page.m_TableFirstToken, index), TableValue(page.m_TableEndToken, index), dx, 0);
  const int last = std::min(TableValue(page.m_TableLastNested, index), static_cast<int>(page.m_TableCells.size()) - 1);
  for (int t = index; t <= last; ++t) {
    page.m_TableX[static_cast<size_t>(t)] += dx;
    for (CellLineMap* cell : page.m_TableCells[static_cast<size_t>(t)]) cell->records[1][0] += dx;
  }
}

bool GrowRowsForSpanningCells(PageRecord& page, int index) {
  std::vector<int>& rows = page.m_TableRowHeights[static_cast<size_t>(index)];
  const int frame = CellFrameExtent(page);
  bool grown = false;
  for (const CellLineMap* cell : page.m_TableCells[static_cast<size_t>(index)]) {
    if (cell->rowspan <= 1 || !cell->hasRecord[0]) continue;
    const int need = cell->records[0][1] + frame;
    const int held = tables::SumOf(rows, cell->row, cell->rowspan);
    if (held >= need) continue;
    tables::Spread(rows, cell->row, cell->rowspan, need - held, held);
    grown = true;
  }
  return grown;
}

void PlaceTableContents(PageRecord& page, int index, int x) {
  ShiftTable(page, index, x - page.m_TableX[static_cast<size_t>(index)]);
  const auto& widths = page.m_TableColumnWidths[static_cast<size_t>(index)];
  const auto& heights = page.m_TableRowHeights[static_cast<size_t>(index)];
  const int pad = page.m_nTableCellPadding, spacing = page.m_nTableCellSpacing;
  for (CellLineMap* cell : page.m_TableCells[static_cast<size_t>(index)]) {
    // Measured from the table's inner left edge, the cell moves to its column.
    const int columnX = tables::SumOf(widths, 0, cell->column);
    const int width = tables::SumOf(widths, cell->column, cell->colspan);
    const int height = tables::SumOf(heights, cell->row, cell->rowspan);
    cell->SetRecord(3, width, height, spacing);
    cell->records[1][0] += columnX;
    const int inner = height - 2 * pad - 2 - spacing, innerWidth = width - 2 * pad - 2 - spacing;
    const int content = cell->hasRecord[0] ? cell->records[0][1] : 0;
    const int valign = cell->records[1][2];
    const int dy = valign == 1 ? (inner - content) / 2 : valign == 2 ? inner - content : 0;
    // Most cells hold only lines aligned left: their tokens need no search for their line.
    const bool aligned = std::any_of(cell->lines.begin(), cell->lines.end(), [](const auto& l) { return l.second[3] != 0; });
    auto lineShift = [&](int y) {
      if (!aligned) return 0;
      const CellLineMap::Line* line = cell->FindLine(y);
      return line ? AlignmentShift((*line)[3], innerWidth - (*line)[0]) : 0;
    };
    auto placeTokens = [&](int first, int end) {
      if (!aligned) return ShiftTokens(page, first, end, columnX, dy);
      end = std::min(end, static_cast<int>(page.m_TokenX.size()));
      for (int k = std::max(first, 0); k < end; ++k)
        page.m_TokenX[k] += columnX + lineShift(page.m_TokenY[k]), page.m_TokenTop[k] += dy;
    };
    // The tables nested in the cell move as a whole with the line they stand on.
    int k = cell->firstToken;
    for (int t = cell->firstTable; t < cell->endTable; ++t) {
      if (TableValue(page.m_TableParent, t) != index) continue;
      placeTokens(k, TableValue(page.m_TableFirstToken, t));
      const int dx = columnX + (TableValue(page.m_TableAlign, t) == 2 ? 0 : lineShift(TableValue(page.m_TableY, t)));
      ShiftTable(page, t, dx);
      LowerTable(page, t, dy);
      k = std::max(k, TableValue(page.m_TableEndToken, t));
    }
    placeTokens(k, cell->endToken);
  }
}
