#pragma once
// The measuring runs of outermost tables, kept across whole layouts of the
// view's page. A table is laid out twice: once at unlimited cell widths to
// measure its columns and rows, then at its solved widths. The first run
// reads nothing of the view's width when
// - the table starts with the same walk state (pen but its y, margins but
//   the right one, fonts, caret, the table cursor) and view settings as before,
// - its text (to its end tag and a little beyond) is the same,
// - none of its own cells was laid out against the area's right edge (a
//   cell of a column with no width yet keeps the edge it finds), none gives
//   a percentage width, and nothing in it floats,
// - it holds only tags whose handlers read no other outside input (no
//   images, forms, frames, maps, sounds or raw text).
// Then what that run leaves for the solved run (the per-table lists of the
// table and of those nested in it, and their covered-cell marks) is the
// same as last time, and a width change lays the table out once.

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "page/engine/cell_line_map.h"
#include "page/engine/page_record.h"
#include "page/view/table_layout.h"

namespace table_measures {

template <class Tuple>
struct ValuesOf;
template <class... T>
struct ValuesOf<std::tuple<T&...>> {
  using type = std::tuple<T...>;
};
// Entries of each per-table list, for a run of consecutive tables.
using ByTableSlice = ValuesOf<decltype(std::declval<PageRecord&>().ByTable())>::type;

// What a measuring run may read from outside the table, at its start tag.
struct StartState {
  PenState pen;
  TableCursor cursor;
  FontStacks fonts;
  // The page's and the view's other inputs of the walk (modes, caret, faces...).
  std::vector<int> numbers;
  std::vector<std::string> texts;
  bool operator==(const StartState&) const = default;
};

// The page's state at a table's start, without what depends on the view's
// width (the right margin and what follows from it) or is only written, into
// `into` (whose room it reuses). `viewNumbers`: the view's settings the walk reads.
void CaptureStart(const PageRecord& page, std::span<const int> viewNumbers, StartState& into);
// CaptureStart for a table nested in a cell: without the enclosing cell's
// running measures (each written at the nested table's first cell before it
// is read) and the count of covered-cell marks of the page.
void CaptureNestedStart(const PageRecord& page, StartState& into);
// Whether the table whose start tag is at `start` may hold a table: false
// when no table start tag comes before the first table end tag after it
// (such a table is never kept, so its start state need not be captured).
bool MayHoldTable(const char* text, int length, int start);

struct MeasuredTable {
  StartState start;
  // The text from the start tag to where the run read, with room for a look ahead.
  std::string bytes;
  int bytesFrom = 0;
  bool toTextEnd = false;
  // The table and those nested in it.
  int tables = 0;
  ByTableSlice lists;
  std::vector<std::pair<long long, int>> occupancy;
  int usedIn = 0;  // the layout that stored or used it last
  // Names the run among those stored (Cache::lastStoredId): the nested
  // tables' runs it holds carry it (NestedMeasure::keptBy).
  int id = 0;
  // Whether every tag the run read (from its start tag to `tagsEnd`) is one
  // OnlyKeptTags passes: asked when the run is first about to be used, not
  // when it is stored (a layout after an edit stores runs that the next edit
  // drops unused), and kept with the bytes it was asked of.
  enum class Tags { kUnchecked, kKept, kOther } tags = Tags::kUnchecked;
  int tagsEnd = 0;
};

// A nested table's measuring run made inside an enclosing table's
// measuring run, which placed it without a solve of its own (it never
// narrows there). When the enclosing table is laid out again at its solved
// widths, the nested table is measured once more, starting from the lists
// this run left, before it is solved; for a table of only simple cells whose
// lines broke at no right edge that run measures what this one did, and is
// not needed (see CQuorinView::UseNestedMeasure).
struct NestedMeasure {
  int walk = -1;   // the walk that made it (Cache::walk), -1 when none is kept
  int start = -1;  // the start tag's offset
  int end = -1;    // the end tag's offset, once the run reached it
  int endTagEnd = -1;
  // From the cells' left edge to the table's area's edge, which the first
  // cells of the run keep until one opens in a column that has a width
  // (from there on every cell has an unlimited edge).
  int edgeRoom = 0;
  int areaEdgeCells = 0;
  bool edgeFromArea = true;
  // Each cell's width attribute, in the order the run listed the cells.
  std::vector<std::optional<tables::WidthAttribute>> cellWidths;
  StartState state;
  // The enclosing outermost table's run was kept (MeasuredTable::id) with
  // this one inside it: a later layout that takes that kept run takes this
  // one too, with the cells as the run measured them (a later walk lists
  // the table's cells afresh in the same cell maps).
  int keptBy = 0;
  struct KeptCell {
    int row = 0, column = 0, rowspan = 1, colspan = 1;
    bool measured = false;
    std::array<int, 3> measures{};  // the cell map's record 0
  };
  std::vector<KeptCell> keptCells;
};

struct Cache {
  std::map<int, MeasuredTable> tables;  // by the offset of the start tag
  // By table number, the last measuring run of each nested table (NestedMeasure).
  std::vector<NestedMeasure> nested;
  // Counts the layout walks of the view's page: a nested table's run is
  // only of use in the walk that made it.
  int walk = 0;
  // The cells the last run of the table at hand listed (its start tag lists them afresh).
  std::vector<CellLineMap*> lastCells;
  // Checked against the bytes on every use, so no edit needs to forget it
  // (Clear leaves it; the view's release of its page drops it).
  tables::SimpleCellsMemo simpleCells;
  // Room for a start state compared, and for a table's column lists put back.
  StartState nestedStart;
  std::array<std::vector<int>, 4> savedLists;
  // The measuring run of an outermost table under way.
  struct Run {
    bool active = false, tainted = false;
    // The right margin in force is still the table's area's edge.
    bool edgeFromArea = true;
    int table = -1;
    StartState start;
    // No run under way; the start state's room is kept for the next capture.
    void Reset() { active = tainted = false, edgeFromArea = true, table = -1; }
  } run;
  // The walk under way may use and store measured tables (a whole layout of
  // the view's page, not a run again of a page with a pending restart).
  bool allowed = false;
  int layout = 0;
  int lastStoredId = 0;

  // Taints the run when it reads the area's edge or width.
  void Taint() { run.tainted = true; }
  // Starts a walk: `allowed` as given; a run of an earlier walk is over.
  void BeginWalk(bool allow);
  // Drops what no layout since the last call used.
  void EndWalk();
  void Clear() { tables.clear(), run = {}; }
};

// The bytes a stored run read, compared with the text now.
bool SameText(const MeasuredTable& measured, const char* text, int length, int start);
// The bytes from `start` to `readEnd` (and a look ahead), for SameText.
void KeepText(MeasuredTable& measured, const char* text, int length, int start, int readEnd);
// True when the text from `from` to `to` holds only tags whose handlers read
// nothing but the text, the walk state and the view's modes.
bool OnlyKeptTags(const char* text, int from, int to);
// OnlyKeptTags over the tags a stored run read (its start tag at `start`),
// asked once; only for a run whose bytes SameText found unchanged.
bool HoldsOnlyKeptTags(MeasuredTable& measured, int start);
// Copies tables [first, first + count) of every per-table list, and their covered-cell marks.
void SaveTables(const PageRecord& page, int first, int count, MeasuredTable& measured);
// The first table's entry of a per-table list of the page, as kept (null when none).
template <class List>
const typename List::value_type* FirstTableEntry(const PageRecord& page, const MeasuredTable& measured,
                                                 const List& pageList) {
  const typename List::value_type* found = nullptr;
  std::apply(
      [&](const auto&... slice) {
        std::apply(
            [&](const auto&... list) {
              auto one = [&](const auto& s, const auto& l) {
                if constexpr (std::is_same_v<std::decay_t<decltype(l)>, List>)
                  if (&l == &pageList && !s.empty()) found = &s[0];
              };
              (one(slice, list), ...);
            },
            const_cast<PageRecord&>(page).ByTable());
      },
      measured.lists);
  return found;
}
// Puts them back: every list of the nested tables; of the first table, only
// what its measuring run wrote (its start tag has written the rest). The
// cell lists come back empty (every run of a table lists its cells afresh).
void RestoreTables(PageRecord& page, int first, const MeasuredTable& measured);

}  // namespace table_measures
