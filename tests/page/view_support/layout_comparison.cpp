// Comparing everything two layouts of a page left, field by field.
#include "page/view_support/layout_comparison.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "page/engine/cell_line_map.h"
#include "page/view/layout_state.h"
#include "page/view/table_layout.h"

namespace pvtest {

namespace {

// The count is clamped to the list's size, so a count larger than the list gives a shorter copy
// instead of reading past the end: n = 5 on three elements copies three, and a negative n copies
// none.
template <class V>
std::vector<typename V::value_type> Head(const V& v, int n) {
  return std::vector<typename V::value_type>(v.begin(), v.begin() + std::clamp<std::ptrdiff_t>(n, 0, v.size()));
}

// The first place two lists differ, for a readable failure.
template <class V>
std::string FirstDifference(const V& a, const V& b) {
  // Unequal sizes return here, which lets the loop below index b with a's positions.
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) {
      // std::to_string takes numbers only, so the choice is made at compile time; for other
      // element types the position alone is reported.
      if constexpr (std::is_arithmetic_v<typename V::value_type>)
        return "at " + std::to_string(i) + ": " + std::to_string(a[i]) + " and " + std::to_string(b[i]);
      else
        return "at " + std::to_string(i);
    }
  // Empty text means equal, which is what the callers expect.
  return "";
}

// Calls fn(l, r) for each pair of lists of two groups.
template <class Tuple, class Fn>
void ForEachPair(Tuple l, Tuple r, Fn fn) {
  // The index sequence numbers the tuple's members, and the fold over the comma operator calls fn
  // on them from first to last. Both tuples have the same type, so each pair holds lists of the
  // same type.
  [&]<size_t... I>(std::index_sequence<I...>) {
    (fn(std::get<I>(l), std::get<I>(r)), ...);
  }(std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

// A cell map of table `table` as the page stands now.
std::string CellMapText(const PageRecord& page, int table, const CellLineMap* map) {
  // A map can hold values from where its cell stood earlier. PlacedCellOf gives the cell's present
  // shift, and the text is written with it applied, so two maps recorded at different places but
  // standing at the same one now read alike.
  const PlacedCell cell = PlacedCellOf(page, table, map);
  std::ostringstream o;
  for (const auto& line : map->lines) {
    const auto& l = line.second;
    o << cell.LineY(line) << ':' << l[0] << ',' << l[1] << ',' << l[2] << ',' << l[3] << ' ';
  }
  // Record 1 holds the cell's place (x, y, alignment), record 2 its start tag (offset, end, token).
  const std::array<std::array<int, 3>, 4> shifts{{{0, 0, 0},
                                                  {0, cell.shift.y, 0},
                                                  {cell.shift.bytes, cell.shift.bytes, cell.shift.tokens},
                                                  {0, 0, 0}}};
  // Records 0 and 3 are written as stored. With a shift.y of 20, a record 1 of 8, 100, 0 is
  // written as r1=8,120,0. A record the map lacks is left out, so its absence shows as a
  // difference too.
  for (size_t k = 0; k < 4; ++k) {
    if (!map->hasRecord[k]) continue;
    o << 'r' << k << '=';
    for (size_t i = 0; i < 3; ++i) o << (i ? "," : "") << map->records[k][i] + shifts[k][i];
  }
  o << " at " << map->row << ',' << map->column << ',' << map->rowspan << ',' << map->colspan << " tokens "
    << cell.FirstToken() << '-' << cell.EndToken() << " tables " << map->firstTable << '-' << map->endTable;
  return o.str();
}

}  // namespace

// Every current cell map of the page's tables, then the cells each table
// lists (what painting and the caret read), each with whether it is current.
std::string CellMapsOf(const PageRecord& page, int tables) {
  // A negative count stands for the page's own table count.
  if (tables < 0) tables = page.m_nTableCount;
  // Sorted by cell key, so the texts of two pages come out in the same order and can be compared
  // as strings.
  std::map<long long, std::string> cells;
  for (const auto& [key, map] : page.CellRecordMap) {
    const int table = CellKeyTable(key);
    // Null maps, maps of tables beyond the limit and maps that are no longer current are passed
    // over here; a stale map still shows up if its table lists it below.
    if (map && table < tables && CellMapIsCurrent(page, table, *map))
      cells[key] = CellMapText(page, table, map.get());
  }
  // The text is appended, so a cell that is both current and listed has both entries under one
  // key, a cell that is only listed starts its entry here, and one listed twice shows twice.
  for (int t = 0; t < tables && t < static_cast<int>(page.m_TableCells.size()); ++t)
    for (const CellLineMap* map : page.m_TableCells[static_cast<size_t>(t)])
      cells[CellKey(t, map->row, map->column)] +=
          std::string(CellMapIsCurrent(page, t, *map) ? "\n  listed " : "\n  listed, stale ") + CellMapText(page, t, map);
  std::ostringstream out;
  for (const auto& [key, s] : cells) out << key << ' ' << s << '\n';
  return out.str();
}

// Counts taken from a's page bound the comparisons. Nearly all the checks are EXPECTs, so one run
// reports several differences; only the run widths use ASSERT, which returns from this function at
// once.
void ExpectSameLayout(ViewedPage& a, ViewedPage& b, const std::string& what) {
  const PageRecord &x = a.page(), &y = b.page();
  const int tokens = x.m_nTokenCount;
// The stringised expression puts the field's name in the failure message. SAME_HEAD compares only
// the first n entries, so whatever a list holds past its count in use is ignored.
#define SAME(expr) EXPECT_EQ(x.expr, y.expr) << what << ": " #expr
#define SAME_HEAD(list, n) \
  EXPECT_EQ(FirstDifference(Head(x.list, n), Head(y.list, n)), "") << what << ": " #list
  SAME(m_nTokenCount);
  SAME(m_nLineCount);
  for (auto list : {&PageRecord::m_TokenStart, &PageRecord::m_TokenEnd, &PageRecord::m_TokenX, &PageRecord::m_TokenY,
                    &PageRecord::m_TokenWidth, &PageRecord::m_TokenHeight, &PageRecord::m_TokenLine,
                    &PageRecord::m_TokenTop, &PageRecord::m_TokenBoxHeight, &PageRecord::m_TokenStyle})
    EXPECT_EQ(FirstDifference(Head(x.*list, tokens), Head(y.*list, tokens)), "") << what << ": a token list";
  // Reads the entry one past the last token, so the list must hold at least m_nTokenCount + 1
  // entries on both pages.
  EXPECT_EQ(x.m_TokenStart[static_cast<size_t>(tokens)], y.m_TokenStart[static_cast<size_t>(tokens)]) << what;
  SAME_HEAD(m_LineY, x.m_nLineCount);
  SAME_HEAD(m_LineRight, x.m_nLineCount);
  SAME_HEAD(m_LineTop, x.m_nLineCount);
  SAME_HEAD(m_LineBottom, x.m_nLineCount);
  // The measured widths of every visible run.
  for (int k = 0; k < tokens; ++k) {
    const int s = x.m_TokenStart[static_cast<size_t>(k)], e = x.m_TokenEnd[static_cast<size_t>(k)];
    // Widths are indexed by text offset: a token from 4 to 9 compares entries 4 to 8. Tokens with
    // no width, empty ranges and tags, which start with '<', are skipped.
    if (x.m_TokenWidth[static_cast<size_t>(k)] == 0 || e <= s || a.doc.m_pText[s] == '<') continue;
    ASSERT_EQ(Head(std::vector<int>(x.m_CharWidths.begin() + s, x.m_CharWidths.begin() + e), e - s),
              Head(std::vector<int>(y.m_CharWidths.begin() + s, y.m_CharWidths.begin() + e), e - s))
        << what << ": widths of token " << k;
  }
  SAME(m_nMaxX);
  SAME(m_nY);
  EXPECT_EQ(a.view.GetPageHeight(), b.view.GetPageHeight()) << what;
  EXPECT_EQ(a.view.GetTotalSize().cx, b.view.GetTotalSize().cx) << what;
  EXPECT_EQ(a.view.GetTotalSize().cy, b.view.GetTotalSize().cy) << what;
  // Tables.
  const int tables = x.m_nTableCount;
  SAME(m_nTableCount);
  // Every list the walk appends to, by its group on the record: a list added
  // to a group is compared too.
  ForEachPair(const_cast<PageRecord&>(x).ByTable(), const_cast<PageRecord&>(y).ByTable(), [&](const auto& l, const auto& r) {
    // The lists of cells hold pointers into each view's own maps, which would differ even for
    // equal layouts. What the cells contain is compared as text by CellMapsOf further down.
    if constexpr (std::is_same_v<std::decay_t<decltype(l)>, std::vector<std::vector<CellLineMap*>>>) {
      // Cells of two views: only their number per table is comparable.
      for (int t = 0; t < tables && t < static_cast<int>(l.size()); ++t)
        EXPECT_EQ(l[static_cast<size_t>(t)].size(), r[static_cast<size_t>(t)].size()) << what << ": cells of a table";
    } else {
      EXPECT_EQ(FirstDifference(Head(l, tables), Head(r, tables)), "") << what << ": a list by table";
    }
  });
  // The one list to treat differently is recognised by its address, which works only while the
  // group hands out references to the record's own lists and not copies.
  ForEachPair(const_cast<PageRecord&>(x).InPageOrder(), const_cast<PageRecord&>(y).InPageOrder(),
              [&](const auto& l, const auto& r) {
                // Animation times are clock readings: only their number is the layout's.
                if (static_cast<const void*>(&l) == &x.m_AnimTime)
                  EXPECT_EQ(l.size(), r.size()) << what << ": animation times";
                else
                  EXPECT_EQ(FirstDifference(l, r), "") << what << ": a list in page order";
              });
  ForEachPair(const_cast<PageRecord&>(x).ByOffset(), const_cast<PageRecord&>(y).ByOffset(),
              [&](const auto& l, const auto& r) { EXPECT_TRUE(l == r) << what << ": a list by offset"; });
  EXPECT_EQ(CellMapsOf(x), CellMapsOf(y)) << what;
  SAME(CellOccupancyMap);
  EXPECT_EQ(a.view.m_Layout.m_AnchorNames, b.view.m_Layout.m_AnchorNames) << what;
  EXPECT_EQ(a.view.m_Layout.m_ReferencedFolders, b.view.m_Layout.m_ReferencedFolders) << what;
  EXPECT_EQ(a.view.m_Layout.m_strTitle, b.view.m_Layout.m_strTitle) << what;
  SAME(m_nSoundDevice);
  SAME(m_nMarquee);
  // Entry m_nMarquee itself is included, hence the + 1: with m_nMarquee at 2, entries 0, 1 and 2
  // are compared.
  SAME_HEAD(m_MarqueeWidth, x.m_nMarquee + 1);
  SAME_HEAD(m_MarqueeTextWidth, x.m_nMarquee + 1);
  SAME(m_ImageMaps);
  SAME(m_MapAreas);
  SAME(m_nFrameCount);
  // Page colours and structure.
  SAME(m_nBgRed); SAME(m_nBgGreen); SAME(m_nBgBlue); SAME(m_nLinkRed); SAME(m_nLinkGreen); SAME(m_nLinkBlue);
  SAME(m_nBodyStart); SAME(m_nBodyEnd); SAME(m_nHeadStart); SAME(m_nHeadEnd); SAME(m_nTitleStart); SAME(m_nTitleEnd);
  // What the walk records at the caret and over the selection.
  SAME(m_nCaret); SAME(m_nSelEnd);
  SAME(m_nStyleAtCaret); SAME(m_nSizeAtCaret); SAME(m_strColorAtCaret); SAME(m_strFaceAtCaret);
  SAME(m_nStyleAtSelEnd); SAME(m_nSizeAtSelEnd); SAME(m_nSelStyleAnd); SAME(m_nSelStyleOr);
  SAME(m_bCaretInListItem); SAME(m_bCaretInOrderedList); SAME(m_bCaretInBulletList); SAME(m_bCaretInForm);
  SAME(m_bCaretInCell); SAME(m_nTableAtCaret); SAME(m_bCaretAfterTag); SAME(m_bInLinkAtCaret);
  SAME(m_strLinkAtCaret);
  SAME(m_nElementChainDepth);
  SAME_HEAD(m_ElementChain, x.m_nElementChainDepth);
  SAME(m_ptCaret[0]); SAME(m_ptCaret[1]); SAME(m_ptSelEnd[0]); SAME(m_ptSelEnd[1]);
  SAME(m_nCaretImageWidth); SAME(m_nCaretImageHeight); SAME(m_strSelImageMap);
  // The box is a plain array, which would compare by address; copying it into vectors compares the
  // four values and prints them on failure.
  EXPECT_EQ(std::vector<int>(x.m_SelImageBox, x.m_SelImageBox + 4), std::vector<int>(y.m_SelImageBox, y.m_SelImageBox + 4))
      << what;
  SAME(m_strItemMenuText); SAME(m_strParentMenuText); SAME(m_strPropertiesTitle);
#undef SAME
#undef SAME_HEAD
}

// Works like ExpectSameLayout on a narrower set of fields. A field that a paint walk writes must
// not be added here, or a painted view would differ from an unpainted one with the same layout.
void ExpectSameLaidOutPage(ViewedPage& a, ViewedPage& b, const std::string& what) {
  const PageRecord &x = a.page(), &y = b.page();
  const int tokens = x.m_nTokenCount;
  EXPECT_EQ(x.m_nTokenCount, y.m_nTokenCount) << what << ": tokens";
  EXPECT_EQ(x.m_nLineCount, y.m_nLineCount) << what << ": lines";
  // Each member pointer is paired with its name, so that a failure says which list differs.
  const std::pair<const char*, std::vector<int> PageRecord::*> tokenLists[] = {
      {"m_TokenStart", &PageRecord::m_TokenStart}, {"m_TokenEnd", &PageRecord::m_TokenEnd},
      {"m_TokenX", &PageRecord::m_TokenX},         {"m_TokenY", &PageRecord::m_TokenY},
      {"m_TokenWidth", &PageRecord::m_TokenWidth}, {"m_TokenHeight", &PageRecord::m_TokenHeight},
      {"m_TokenLine", &PageRecord::m_TokenLine},   {"m_TokenTop", &PageRecord::m_TokenTop},
      {"m_TokenBoxHeight", &PageRecord::m_TokenBoxHeight}, {"m_TokenStyle", &PageRecord::m_TokenStyle}};
  for (const auto& [name, list] : tokenLists)
    EXPECT_EQ(FirstDifference(Head(x.*list, tokens), Head(y.*list, tokens)), "") << what << ": " << name;
  const int lines = x.m_nLineCount;
  const std::pair<const char*, std::vector<int> PageRecord::*> lineLists[] = {
      {"m_LineY", &PageRecord::m_LineY}, {"m_LineRight", &PageRecord::m_LineRight},
      {"m_LineTop", &PageRecord::m_LineTop}, {"m_LineBottom", &PageRecord::m_LineBottom}};
  for (const auto& [name, list] : lineLists)
    EXPECT_EQ(FirstDifference(Head(x.*list, lines), Head(y.*list, lines)), "") << what << ": " << name;
  // Stops at the shorter page's token count; a differing count has already been reported above.
  for (int k = 0; k < tokens && k < y.m_nTokenCount; ++k) {
    const int s = x.m_TokenStart[static_cast<size_t>(k)], e = x.m_TokenEnd[static_cast<size_t>(k)];
    if (x.m_TokenWidth[static_cast<size_t>(k)] == 0 || e <= s || a.doc.m_pText[s] == '<') continue;
    ASSERT_EQ(std::vector<int>(x.m_CharWidths.begin() + s, x.m_CharWidths.begin() + e),
              std::vector<int>(y.m_CharWidths.begin() + s, y.m_CharWidths.begin() + e))
        << what << ": widths of token " << k;
  }
  EXPECT_EQ(a.view.GetPageHeight(), b.view.GetPageHeight()) << what << ": page height";
  EXPECT_EQ(a.view.GetTotalSize().cx, b.view.GetTotalSize().cx) << what << ": page width";
  EXPECT_EQ(a.view.GetTotalSize().cy, b.view.GetTotalSize().cy) << what << ": page height";
  // The tables as the layout placed them (a paint walk counts them again as far as it goes).
  for (auto list : {&PageRecord::m_TableX, &PageRecord::m_TableY, &PageRecord::m_TableWidth, &PageRecord::m_TableHeight})
    EXPECT_EQ(FirstDifference(x.*list, y.*list), "") << what << ": a table's place";
  // The explicit count keeps CellMapsOf from falling back on m_nTableCount. Both pages get the
  // same limit, so lists of 3 and 2 tables compare the first 2.
  const int tables = static_cast<int>(std::min(x.m_TableX.size(), y.m_TableX.size()));
  EXPECT_EQ(CellMapsOf(x, tables), CellMapsOf(y, tables)) << what << ": cell maps";
  EXPECT_EQ(x.m_nCaret, y.m_nCaret) << what;
  EXPECT_EQ(x.m_nSelEnd, y.m_nSelEnd) << what;
  // Gathered into one array, so a failure prints both places together.
  EXPECT_EQ((std::array<int, 4>{x.m_ptCaret[0], x.m_ptCaret[1], x.m_ptSelEnd[0], x.m_ptSelEnd[1]}),
            (std::array<int, 4>{y.m_ptCaret[0], y.m_ptCaret[1], y.m_ptSelEnd[0], y.m_ptSelEnd[1]}))
      << what << ": caret and selection end places";
  EXPECT_EQ(std::vector<int>(x.m_SelImageBox, x.m_SelImageBox + 4), std::vector<int>(y.m_SelImageBox, y.m_SelImageBox + 4))
      << what << ": selected image";
}

CaretRecords CaretRecordsOf(const PageRecord& page) {
  CaretRecords r;
  r.Keep(page);
  return r;
}

// The field tables expand the macro once per field, so a kCaret field added to either table is
// compared without a change here. The function is no template, so the branch dropped by if
// constexpr must still compile: CaretRecords needs a member for every row, whatever its kind.
void ExpectSameCaretRecords(const CaretRecords& a, const CaretRecords& b) {
#define PV_EXPECT_SAME(group, f, kind, live)            \
  if constexpr (FieldKind::kind == FieldKind::kCaret) { \
    if (std::string_view(#f) != "m_bCaretDrawn") {      \
      EXPECT_EQ(a.group.f, b.group.f) << #f;            \
    }                                                   \
  }
  PV_TABLE_CURSOR_FIELDS(PV_EXPECT_SAME)
  PV_RECORD_FIELDS(PV_EXPECT_SAME)
#undef PV_EXPECT_SAME
}

}  // namespace pvtest
