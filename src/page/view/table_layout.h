#pragma once
// Table layout pieces that do not draw: the line and cell records of each
// cell, the running state of the open table (saved while a nested table is
// open and with every table-level snapshot), attribute limits and the
// column and row solving done at a table's end tag.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "page/engine/cell_line_map.h"
#include "page/engine/page_record.h"
#include "page/engine/tag_scanner.h"
#include "platform/gdi/geometry.h"

class CQuorinView;
struct PageRecord;
struct SavedLayoutState;
namespace plat {
class Dc;
}
namespace tables {
class SimpleCellsMemo;
}


// The open table's running state as a table level keeps it: the page
// record's TableCursor, and whether the open cell's line map was current.
// A level never saved reads as no open table.
struct SavedTableCursor : TableCursor {
  SavedTableCursor();
  bool measuring = false;
};

void SaveTableCursor(const PageRecord& page, SavedTableCursor& cursor);
// Ends the open row: the next row starts below its height.
void CloseTableRow(PageRecord& page);
// The table whose end tag is at `end` may keep the measuring run it was
// laid out in (no table inside, no unlimited widths, only simple cells,
// every line within its cell's solved width).
bool CanKeepMeasuringRun(PageRecord& page, int index, int end, tables::SimpleCellsMemo& simpleCells);
// Paint walk, inside a measured table cell: starts the line recorded at the
// pen's y in the cell's line map, placed for the alignment; the pen's x.
int StartCellLine(PageRecord& page);
// Gives the cursor back and finds the open cell's line map again.
void LoadTableCursor(const SavedTableCursor& cursor, PageRecord& page);
// After table `index` ends: the enclosing table's cursor comes back; the
// count of tables and the caret's table and cell stay as they are.
void ReturnToEnclosingTable(PageRecord& page, int index);

// The seven colour texts of the open table (PageRecord::m_TableColorTexts).
enum TableColorText { kRowBg = 0, kTableLight, kTableDark, kRowLight, kRowDark, kCellLight, kCellDark };

// The open table is laid out at its solved widths (its start is at or before
// the solved marker).
bool TableSolved(const PageRecord& page);

// The layout's last step for a table laid out at its final widths: its
// cells move to their columns (every cell was measured from the table's
// inner left edge), their lines to their alignment and their contents down
// by their vertical alignment, and the cells' records are written, so that
// hit testing, the caret and the paint walk read final places.
void PlaceTableContents(PageRecord& page, int index, int x);
// What a cell takes beyond its content, across and down: its padding on both
// sides, its 1-pixel frame on both sides and the spacing to the next cell.
inline int CellFrameExtent(const PageRecord& page) {
  return 2 * page.m_nTableCellPadding + 2 + page.m_nTableCellSpacing;
}
// How far a line moves right for its alignment (1 centre, 2 right) with
// `room` pixels free to its right.
int AlignmentShift(int align, int room);
// At a table's end tag, once its cells are measured at their final widths:
// the rows each cell spans grow, in proportion to their heights, until
// together they hold the cell's content (a row's own cells only make it as
// tall as they are). True when a row grew.
bool GrowRowsForSpanningCells(PageRecord& page, int index);
// Moves table `index` and every table nested in it right by dx: their
// tokens, boxes and cell records.
void ShiftTable(PageRecord& page, int index, int dx);

// Key of a cell in the page's cell maps: table, row and column each in its own bits.
long long CellKey(int table, int row, int column);
// The table of a cell key.
int CellKeyTable(long long key);
// The cell's map in the page's cell maps (keyed by CellKey): the one an
// earlier layout of the table left for this cell comes back emptied the
// first time the table's current layout asks for it, so that a page of many
// tables neither allocates every cell's map and line list anew on every
// layout nor looks each cell up more than once. `table` is not negative.
CellLineMap& CellLinesOf(PageRecord& page, int table, int row, int column);
// The same, for the table's `ordinal`-th cell of the current run of the
// table: found without a search when the last run's cell at that place was
// this one.
CellLineMap& CellLinesOf(PageRecord& page, int table, int row, int column, size_t ordinal);
// Whether a map of table `table` is its table's current one (one a layout
// of the table since the table was last laid out afresh asked for).
bool CellMapIsCurrent(const PageRecord& page, int table, const CellLineMap& map);
// Starts a layout of the page that keeps the first `tables` tables: the
// cell maps of the others are as good as empty until asked for again (each
// of those tables is laid out afresh), and maps no table holds current are
// dropped once they outnumber the current ones.
void ReleaseCellMaps(PageRecord& page, int tables);

// Replaces `out` with the attribute's value only when the tag has the attribute.
bool ReadAttrIfPresent(const std::string& attrs, const char* name, std::string& out);

// Table levels are kept by nesting depth, not by table number: only the
// open tables' levels are ever read, and a page of many small tables then
// writes one or two levels over and over (hot in the cache) instead of a
// level of its own for each table. The open tables hold the depths from 0
// up, each level written at its table's start; a level names its table, so
// an open table's level is the first from depth 0 that names it (deeper
// ones may be left from tables already closed).
// (TableLevel and FindTableLevel, asked at every cell, are inline in layout_state.h.)
//
// The level of a table starting inside `depth` open tables, now naming it.
SavedLayoutState& StartTableLevel(PageRecord& page, int table, int depth);
// Number of open tables.
int NestingDepth(PageRecord& page);
// The vertical offset of the enclosing table's cell contents (0 outside any).
int EnclosingOffset(PageRecord& page);
// Border colours: shades of a coloured page background in Navigator mode,
// else two greys; valid colour texts replace them.
void TableBorderColors(const CQuorinView& view, const PageRecord& page, const std::string& lightText,
                       const std::string& darkText, plat::ColorRef& light, plat::ColorRef& dark);
// Paint walk: a table's or cell's background colour over `r`. A background
// image attribute (Internet Explorer mode) takes precedence: the area stays
// white until an image is available.
void FillTableBackground(CQuorinView& view, PageRecord& page, plat::Dc& dc, const std::string& attrs,
                         const std::string& bgcolor, plat::Rect r);

namespace tables {

// Limits that keep attribute numbers from sizing loops and allocations.
// Widths and heights given as attributes; what the layout measures is not held to it.
constexpr int kMaxSize = 32767;
constexpr int kMaxBorder = 100;      // border, cellspacing, cellpadding
constexpr int kMaxSpan = 256;        // colspan, rowspan
constexpr int kMaxColumns = 1000;    // columns of one table
constexpr int kMaxRows = 100000;     // rows of one table
// Tables nested deeper are laid out as the content of the innermost table
// within the bound. Each level lays its contents out again once it is
// solved, so the work grows with the square of the depth; period browsers
// gave up far sooner than this.
constexpr int kMaxNesting = 32;
// Covered-cell marks kept for one layout: nested or repeated large spans of
// a hostile page would otherwise take gigabytes. Past it, cells span no
// further (no real table comes near it).
constexpr size_t kMaxCoveredMarks = size_t{1} << 20;

// How often each table of the walk under way was laid out again since the
// table enclosing it was. A table solved as its runs tell it is laid out
// again a few times at most; some broken nestings (a table's text before
// its first cell, runs wider than the cells narrowed around them) never
// settle: each run of the outer table narrows the inner ones, which send it
// round again, hundreds of times for a few dozen tokens. Past the bound the
// table is placed as its last run left it.
class TableRestarts {
 public:
  static constexpr int kMaxRunsAgain = 8;
  // Before laying the table from `start` to `end` out again: false when it
  // was laid out again kMaxRunsAgain times already. The tables inside it
  // will be laid out anew, so their counts start over.
  bool Allow(int start, int end);
  void Clear() { counts_.clear(), most_ = 0; }
  // The most times one table was laid out again since the last Clear.
  int Most() const { return most_; }

 private:
  std::map<int, int> counts_;  // by the offset of the start tag
  int most_ = 0;
};

// A cell measured before its table is solved has an unlimited right edge;
// an area this wide is such a cell's, not a window's.
constexpr int kUnlimitedRight = 9999;
constexpr int kUnlimitedArea = 5000;

// A percentage of an area that is still unlimited says nothing yet: the
// width is known only once the enclosing table gives the area its width.
bool PercentOfUnknownArea(std::string_view width, int available);

// Leading decimal digits of an attribute value (0 when none), held within 0..limit.
int LeadingNumber(std::string_view text, int limit);
// A width attribute: "n%" is min(n, 100) percent of `base`, else n pixels; within 0..kMaxSize.
int WidthValue(std::string_view text, int base);
// min(percent, 100) percent of `base`, within 0..kMaxSize.
int PercentOf(int percent, int base);

// GrowTo's growing part.
void GrowListTo(std::vector<int>& v, int n, int fill);
// Grows `v` with zeros (or `fill`) to at least n entries. Asked several
// times for every cell and table, mostly of a list already long enough:
// only that test is inline.
inline void GrowTo(std::vector<int>& v, int n, int fill = 0) {
  if (static_cast<int>(v.size()) < n) GrowListTo(v, n, fill);
}
// The sum of `count` entries from `first` (those past the end count as 0),
// at most 2^30. Asked for every cell, mostly of one column or row: that
// case is inline.
int SumOfRange(const std::vector<int>& v, int first, int count);
inline int SumOf(const std::vector<int>& v, int first, int count) {
  if (count == 1 && first >= 0 && static_cast<size_t>(first) < v.size())
    return std::min(v[static_cast<size_t>(first)], 1 << 30);
  return SumOfRange(v, first, count);
}
// Adds `extra` to the `count` entries from `first` in proportion to their
// values against `base` (equal shares when base is 0); the last takes the rest.
void Spread(std::vector<int>& v, int first, int count, int extra, int base);

// The per-table column lists.
struct Columns {
  std::vector<int>& widths;
  std::vector<int>& mins;
  std::vector<int>& fixed;
};
// A width attribute's value: a number of pixels or a percentage.
struct WidthAttribute {
  bool percent = false;
  int number = 0;  // within 0..kMaxSize
  static WidthAttribute Of(std::string_view text) {
    return {!text.empty() && text.back() == '%', LeadingNumber(text, kMaxSize)};
  }
};
// What a single cell's width attribute gives its column.
struct CellWidth {
  bool unknown = false;  // a percentage of an area not known yet: nothing, for now
  bool given = false;    // else a width of `value` pixels, or none given
  int value = 0;
};
// A column keeps a fixed width only when all its single cells give the same
// one; a width given widens the column and its minimum to it.
void ApplyCellWidth(Columns c, int column, const CellWidth& given);
// Spanning cells wider than their columns widen them (needs keyed colspan * 1000 + first column).
void DistributeSpanNeeds(Columns c, const std::map<int, int>& needs);
// Columns whose cells all gave one width take it.
void ApplyFixedWidths(Columns c);

// What the end tag decides once the columns are known.
struct Fit {
  int width = 0;         // table width W
  bool restart = false;  // lay the table out again
  // Fixed widths were given up: their columns' minimums were zeroed, which
  // the run laid out again measures anew.
  bool fixedGivenUp = false;
};
// Widens the columns to the target T or narrows them towards their minimum
// widths. `frame` = 2 x border + cellspacing; `mayNarrow` = the table is not
// nested or some table is already solved.
Fit FitColumns(Columns c, int target, int available, int frame, bool mayNarrow);

inline void AssignIfPresent(const std::optional<std::string_view>& value, std::string& out) {
  if (value) out.assign(*value);
}

// A tag name of up to 8 bytes as one number (its bytes from the lowest up).
constexpr uint64_t NameKey(std::string_view name) {
  uint64_t key = 0;
  for (size_t i = 0; i < name.size() && i < 8; ++i) key |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  return key;
}

constexpr bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A set of tag names of up to 8 bytes, asked by their NameKey: an open
// hash table built at compile time, so that a look-up mostly compares one
// slot (a search through the sorted names mispredicts a branch at each step).
template <size_t N>
class NameKeySet {
 public:
  constexpr explicit NameKeySet(const std::string_view (&names)[N]) {
    for (std::string_view name : names) {
      if (name.empty() || name.size() > 8) continue;  // such a name has no key of its own
      const uint64_t key = NameKey(name);
      size_t i = Slot(key);
      while (slots_[i] != 0 && slots_[i] != key) i = (i + 1) % kSlots;
      slots_[i] = key;
    }
  }
  constexpr bool Contains(uint64_t key) const {
    if (key == 0) return false;
    for (size_t i = Slot(key);; i = (i + 1) % kSlots) {
      if (slots_[i] == key) return true;
      if (slots_[i] == 0) return false;
    }
  }

 private:
  static constexpr size_t kSlots = std::bit_ceil(4 * N);
  static constexpr size_t Slot(uint64_t key) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(kSlots)));
  }
  std::array<uint64_t, kSlots> slots_{};
};

// True when the text from `from` to `to` holds no tags but tr, td, th, br
// and inline style tags (and their end tags) without span attributes other
// than colspan (a row grown for a cell spanning rows moves the rows below it). The measuring run of such a
// table breaks its lines exactly where a run at the solved widths would, as
// long as no column is wider than its widest line could have been without a
// break at the unlimited edge: see CanKeepMeasuringRun.
bool OnlySimpleCellTags(const char* text, int from, int to);
// The same for the table whose start tag is at `tableStart`: its text behind
// that tag up to `end` (false without a text).
bool OnlySimpleCellTagsInTable(const char* text, int tableStart, int end);

// OnlySimpleCellTagsInTable, remembered with the bytes it was found from:
// each walk asks it of every nested table (some twice), and scanning a
// table's tags costs many times what comparing its bytes does. An answer
// serves only the same bytes at the same place, compared on every use.
class SimpleCellsMemo {
 public:
  bool InTable(const char* text, int length, int tableStart, int end);
  void Clear() { byStart_.clear(), bytes_.clear(); }

 private:
  struct Found {
    int end = -1;
    size_t bytesAt = 0;  // where the copy of the table's bytes starts in bytes_
    bool simple = false;
  };
  std::unordered_map<int, Found> byStart_;
  // The bytes of each answer, one after another; when they outgrow the page
  // (answers found again after edits append theirs), every answer is dropped.
  std::string bytes_;
};

}  // namespace tables

// What the open table's single cell with this width attribute (if any) gives its column.
tables::CellWidth CellWidthOf(const PageRecord& page, const std::optional<tables::WidthAttribute>& attribute);
// The width attributes `widths` of `cells` of the open table (as a run of it
// listed them) applied to `columns` again in order, each as the cell's start
// tag would apply it now.
bool ReplayCellWidths(const PageRecord& page, const std::vector<CellLineMap*>& cells,
                      const std::vector<std::optional<tables::WidthAttribute>>& widths, const tables::Columns& columns);
