// Tables: the table, row, cell and caption handlers. There is no table
// object: the handlers keep the open table's state in the page record and
// the per-table lists there. A table is first laid out to measure its cells,
// solved at its end tag, and laid out once more from its start tag at the
// solved widths; the paint walk runs the same handlers and draws.
#include <algorithm>
#include <optional>
#include <string_view>

#include "page/engine/ascii_text.h"
#include "page/engine/color_text.h"
#include "page/engine/render_mode.h"
#include "page/engine/entities.h"
#include "page/engine/tag_scanner.h"
#include "page/engine/element_chain.h"
#include "page/view/handlers_common.h"
#include "page/view/layout_state.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/table_layout.h"
#include "page/view/table_measures.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_maps.h"

using handlers::Attr;
using handlers::IsExplorerMode;

namespace {

using tables::kUnlimitedArea;  // tables measured inside an unlimited cell wait for their enclosing table

bool Equals(const std::string& a, const char* b) { return handlers::Upper(a) == b; }

std::vector<int>& ColumnWidths(PageRecord& p) { return p.m_TableColumnWidths[static_cast<size_t>(p.m_nTableIndex)]; }
std::vector<int>& RowHeights(PageRecord& p) { return p.m_TableRowHeights[static_cast<size_t>(p.m_nTableIndex)]; }
std::vector<int>& MinWidths(PageRecord& p) { return p.m_TableMinWidths[static_cast<size_t>(p.m_nTableIndex)]; }
std::vector<int>& FixedWidths(PageRecord& p) { return p.m_TableFixedWidths[static_cast<size_t>(p.m_nTableIndex)]; }
tables::Columns ColumnsOf(PageRecord& p) { return {ColumnWidths(p), MinWidths(p), FixedWidths(p)}; }
int& TableEntry(std::vector<int>& v, int index) { return v[static_cast<size_t>(index)]; }

// Grows `lists` with empty lists to n entries, taking the room of the same
// table's list of the last layout from `spares` (a page of many tables would
// otherwise allocate each of them anew on every layout).
void GrowLists(std::vector<std::vector<int>>& lists, std::vector<std::vector<int>>& spares, size_t n) {
  while (lists.size() < n) {
    const size_t i = lists.size();
    if (i < spares.size()) {
      lists.push_back(std::move(spares[i]));
      lists.back().clear();
    } else {
      lists.emplace_back();
    }
  }
}

// Grows `list` with empty entries to n, in place: a table's start mostly
// adds one, into room the list kept from the last layout.
template <class List>
void GrowEmpty(List& list, size_t n) {
  while (list.size() < n) list.emplace_back();
}

// Makes sure every per-table list has an entry for `index`.
void EnsureTableLists(PageRecord& p, TableListSpares& spares, int index) {
  const size_t n = static_cast<size_t>(index) + 1;
  GrowLists(p.m_TableColumnWidths, spares.columnWidths, n);
  GrowEmpty(p.m_TableSpanNeeds, n);
  GrowLists(p.m_TableRowHeights, spares.rowHeights, n);
  GrowLists(p.m_TableMinWidths, spares.minWidths, n);
  GrowLists(p.m_TableFixedWidths, spares.fixedWidths, n);
  for (std::vector<int>* v : {&p.m_TableX, &p.m_TableY, &p.m_TableWidth, &p.m_TableHeight, &p.m_TableLeftMargin,
                              &p.m_TableRightMargin, &p.m_TableEndPos, &p.m_TableAlign, &p.m_TableCaptionBottom,
                              &p.m_TableLineMaxX, &p.m_TableLineTop, &p.m_TableLineBottom, &p.m_TableFirstToken,
                              &p.m_TableEndToken, &p.m_TableLastNested})
    GrowEmpty(*v, n);
  while (p.m_TableParent.size() < n) p.m_TableParent.push_back(-1);
  GrowEmpty(p.m_TableCaptions, n);
  GrowEmpty(p.m_TableCells, n);
  GrowEmpty(p.m_TableLineStart, n);
}

// A floating table: the margin in force before it comes back below its bottom.
void PushTableFloat(PageRecord& page, bool left, int bottom) {
  int& count = left ? page.m_nLeftFloatCount : page.m_nRightFloatCount;
  auto& margins = left ? page.m_LeftFloatMargins : page.m_RightFloatMargins;
  auto& bottoms = left ? page.m_LeftFloatBottoms : page.m_RightFloatBottoms;
  tables::GrowTo(margins, count + 1);
  tables::GrowTo(bottoms, count + 1);
  margins[static_cast<size_t>(count)] = left ? page.m_nLeftMargin : page.m_nRightMargin;
  bottoms[static_cast<size_t>(count)] = bottom;
  ++count;
}

// The attributes a table's start tag may give, each the first of its name.
namespace table_attr {
enum Index { kAlign, kWidth, kHeight, kBorder, kCellspacing, kCellpadding, kBgcolor, kBackground, kBordercolor,
             kBordercolorlight, kBordercolordark };
}  // namespace table_attr
constexpr std::string_view kTableAttributeNames[] = {"align",       "width",       "height",  "border",
                                                     "cellspacing", "cellpadding", "bgcolor", "background",
                                                     "bordercolor", "bordercolorlight", "bordercolordark"};

int Frame(const PageRecord& p) { return 2 * p.m_nTableBorder + p.m_nTableCellSpacing; }
int Inset(const PageRecord& p) { return p.m_nTableBorder + p.m_nTableCellSpacing + p.m_nTableCellPadding + 1; }

}  // namespace

int EnclosingOffset(PageRecord& page) {
  return page.m_nTableIndex >= 0 ? TableLevel(page, page.m_nTableIndex).table.m_nCellContentOffset : 0;
}

void TableBorderColors(const CQuorinView& view, const PageRecord& p, const std::string& lightText,
                       const std::string& darkText, plat::ColorRef& light, plat::ColorRef& dark) {
  const int bg[3] = {p.m_nBgRed, p.m_nBgGreen, p.m_nBgBlue};
  bool extremes = true;
  for (int c : bg) extremes = extremes && (c == 0 || c == 255);
  if (!extremes && view.m_Display.m_nBrowserMode == kRenderNavigator) {
    dark = plat::RGB(bg[0] * 3 / 4, bg[1] * 3 / 4, bg[2] * 3 / 4);
    light = plat::RGB(std::min(255, bg[0] * 9 / 8), std::min(255, bg[1] * 9 / 8), std::min(255, bg[2] * 9 / 8));
  } else {
    dark = plat::RGB(128, 128, 128), light = plat::RGB(224, 224, 224);
  }
  int r, g, b;
  if (IsColorText(lightText)) ParseColorText(lightText, r, g, b), light = plat::RGB(r, g, b);
  if (IsColorText(darkText)) ParseColorText(darkText, r, g, b), dark = plat::RGB(r, g, b);
}

void FillTableBackground(CQuorinView& view, PageRecord& p, plat::Dc& dc, const std::string& attrs,
                         const std::string& bgcolor, plat::Rect r) {
  if (r.IsEmpty()) return;
  std::string background;
  if (IsExplorerMode(view) && Attr(attrs, "background", background)) {
    FillPageRectWithBrush(p, dc, r, plat::Brush::Solid(plat::RGB(255, 255, 255)));
    return;
  }
  if (!IsColorText(bgcolor)) return;
  int red, green, blue;
  ParseColorText(bgcolor, red, green, blue);
  FillPageRectWithBrush(p, dc, r, plat::Brush::Solid(plat::RGB(red, green, blue)));
}

void CQuorinView::HandleTagCaption(PageRecord& page, plat::Dc&, const plat::Rect&, const std::string&, int closing,
                                   const std::string& attrs) {
  // The caption of a table beyond the nesting bound is text of the cell it sits in.
  if (page.m_TableState.flatTables > 0) return;
  if (closing) {
    page.m_bCollectCaption = 0;
    page.m_nHiddenTextDepth = std::max(page.m_nHiddenTextDepth - 1, 0);
    return;
  }
  ++page.m_nHiddenTextDepth;
  page.m_strCaption.clear();
  page.m_bCaptionBottom = 0;
  page.m_bCollectCaption = 1;
  std::string align;
  if (Attr(attrs, "align", align) && Equals(align, "BOTTOM")) page.m_bCaptionBottom = 1;
}

void CQuorinView::DrawTableCaption(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& text,
                                   int right, int atBottom) {
  if (!atBottom) BreakLine(page, dc, 1, 0);
  const int n = static_cast<int>(text.size());
  for (int i = 0; i < n;) {
    while (i < n && IsSeparatorByte(static_cast<unsigned char>(text[i]))) ++i;
    DrawnText word;
    int width = 0;
    for (; i < n && !IsSeparatorByte(static_cast<unsigned char>(text[i]));) {
      int code = static_cast<unsigned char>(text[i]), covered = 1;
      if (code == '&') code = DecodeEntityAt(text.data(), n, i, covered), covered = std::max(covered, 1);
      width += CodeWidth(code, g_CharWidths, dc.GetFont());
      word.Append(code);
      i += covered;
    }
    if (word.empty()) continue;
    if (page.m_nX + width > right && page.m_nX > page.m_nLineStartX) BreakLine(page, dc, 1, 0);
    const int h = page.m_nLineHeight, asc = page.m_nAscent;
    int top = LineBaseline(page) - asc;
    if (page.m_nStyleFlags & kStyleSup) top -= h / 2;
    else if (page.m_nStyleFlags & kStyleSub) top += h / 2;
    if (InTableCell(page)) top += page.m_nCellContentOffset;
    if (page.m_bPaintPass && top + h >= clip.top) DrawPageText(*this, page, dc, page.m_nX, top, word);
    AdvancePen(page, dc, width, -asc, h - asc);
  }
  if (atBottom) BreakLine(page, dc, 1, 0);
}

void CQuorinView::OpenCellForContent(PageRecord& page, plat::Dc& dc, const plat::Rect& clip) {
  if (page.m_nTableIndex < 0 || page.m_bCellOpen || page.m_TableState.flatTables > 0) return;
  // Met inside a row, between or after its cells, it takes one column beside
  // them: spanning every column there would add as many columns again with
  // each such piece of a row (a space entity after each cell of a long table
  // grew it to the column bound, and its layout time with it).
  if (page.m_bRowOpen) {
    HandleTagTableCell(page, dc, clip, "td", 0, std::string());
    return;
  }
  HandleTagTr(page, dc, clip, "tr", 0, std::string());
  // A row of its own, across the columns this run of the table met so far,
  // so that its width spreads over all of them. Counted in this run: read
  // from the column lists, which hold the last run's columns, each run of
  // the table added one, and the tables around it never settled.
  const int columns = std::max(1, page.m_nColumnsMet);
  using namespace std::string_literals;
  HandleTagTableCell(page, dc, clip, "td", 0, "colspan\0"s + std::to_string(columns) + "\0\0\0"s);
}

void CQuorinView::CloseOpenTables(PageRecord& page, plat::Dc& dc, const plat::Rect& clip) {
  // Tables beyond the nesting bound were never opened.
  page.m_TableState.flatTables = 0;
  // Through the tag map, as an end tag in the page would be handled.
  const auto& map = TagHandlerMapForMode(m_Display.m_nBrowserMode);
  auto table = map.find("table");
  if (table == map.end() || !table->second.handler) return;
  for (int guard = 0; page.m_nTableIndex >= 0 && guard <= tables::kMaxNesting && !page.m_bRelayout; ++guard)
    (this->*(table->second.handler))(page, dc, clip, "table", 1, std::string());
}

void CQuorinView::HandleTagTr(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name,
                              int closing, const std::string& attrs) {
  if (page.m_nTableIndex < 0 || page.m_TableState.flatTables > 0) return;
  // A table that reached the row bound: its last row takes the rest, in
  // order, instead of rows piling up on the last one.
  if (page.m_nRow >= tables::kMaxRows - 1) return;
  CloseTableCell(page, dc, clip, name);
  if (closing || page.m_bRowOpen) CloseTableRow(page);
  if (closing) return;
  page.m_bRowOpen = 1;
  page.m_TableColorTexts[kRowBg].clear();
  page.m_TableColorTexts[kRowLight] = page.m_TableColorTexts[kTableLight];
  page.m_TableColorTexts[kRowDark] = page.m_TableColorTexts[kTableDark];
  if (IsExplorerMode(*this)) {
    ReadAttrIfPresent(attrs, "bgcolor", page.m_TableColorTexts[kRowBg]);
    std::string both;
    if (ReadAttrIfPresent(attrs, "bordercolor", both)) {
      page.m_TableColorTexts[kRowLight] = page.m_TableColorTexts[kRowDark] = both;
    } else {
      ReadAttrIfPresent(attrs, "bordercolorlight", page.m_TableColorTexts[kRowLight]);
      ReadAttrIfPresent(attrs, "bordercolordark", page.m_TableColorTexts[kRowDark]);
    }
  }
  ++page.m_nRow;
  page.m_nRowspan = page.m_nColspan = 1;
  page.m_nColumn = -1;
  tables::GrowTo(RowHeights(page), page.m_nRow + 1);
}

void CloseTableRow(PageRecord& page) {
  if (page.m_nTableIndex < 0 || !page.m_bRowOpen) return;
  const auto& heights = RowHeights(page);
  if (page.m_nRow < 0 || page.m_nRow >= static_cast<int>(heights.size())) return;
  page.m_nCellX = TableEntry(page.m_TableX, page.m_nTableIndex) + Inset(page);
  page.m_nRowY += heights[static_cast<size_t>(page.m_nRow)];
  page.m_bRowOpen = 0;
}

void CQuorinView::HandleTagTable(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name,
                                 int closing, const std::string& attrs) {
  int& flat = page.m_TableState.flatTables;
  if (closing) {
    if (flat > 0) --flat;
    else if (page.m_nTableIndex >= 0) EndTable(page, dc, clip, name);
    return;
  }
  const int depth = flat > 0 ? tables::kMaxNesting : NestingDepth(page);
  if (depth >= tables::kMaxNesting) {
    ++flat;
    return;
  }
  if (!page.m_bPaintPass) page.m_bRelayout = 0;  // dispatched again from a restored start
  if (page.m_nTableIndex >= 0 && !page.m_bCellOpen) HandleTagTableCell(page, dc, clip, "td", 0, std::string());
  const int index = page.m_nTableCount;
  SavedLayoutState& level = StartTableLevel(page, index, depth);
  SaveTableLevelState(page, level);
  SaveTableCursor(page, level.table);
  if (page.m_nPos < page.m_nCaret) PushElementChain(page, {kElementTable, page.m_nPos});
  CaretMark(*this, page, dc, true);
  EnsureTableLists(page, m_Layout.m_TableListSpares, index);
  if (m_Browse.m_bBrowseMode) {
    if (page.m_nTableIndex >= 0 && page.m_nSolvedTablePos != page.m_nPos && !page.m_strCaption.empty()) {
      page.m_TableCaptions[static_cast<size_t>(page.m_nTableIndex)] = page.m_strCaption;
      TableEntry(page.m_TableCaptionBottom, page.m_nTableIndex) = page.m_bCaptionBottom;
    }
    const std::string caption = page.m_TableCaptions[static_cast<size_t>(index)];
    if (!caption.empty() && !TableEntry(page.m_TableCaptionBottom, index))
      DrawTableCaption(page, dc, clip, caption, page.m_nRightMargin, 0);
  }
  if (page.m_nX > page.m_nLineStartX) BreakLine(page, dc, 1, 0);
  using namespace table_attr;
  const auto given = FirstValues(attrs, kTableAttributeNames);
  int align = 0;
  if (given[kAlign]) {
    const std::string a(*given[kAlign]);
    align = Equals(a, "LEFT") ? 1 : Equals(a, "RIGHT") ? 2 : 0;
  }
  page.m_nEnclosingTable = page.m_nTableIndex;
  page.m_nTableIndex = index;
  page.m_nTableCount = index + 1;
  if (IsExplorerMode(*this)) ResetTableStyle(page, index, dc);
  TableEntry(page.m_TableLeftMargin, index) = page.m_nLeftMargin;
  TableEntry(page.m_TableRightMargin, index) = page.m_nRightMargin;
  const int available = page.m_nRightMargin - page.m_nLeftMargin;
  // The paint walk stands where the layout placed the table.
  if (page.m_bPaintPass) page.m_nX = TableEntry(page.m_TableX, index), page.m_nY = TableEntry(page.m_TableY, index);
  else TableEntry(page.m_TableX, index) = page.m_nX, TableEntry(page.m_TableY, index) = page.m_nY;
  TableEntry(page.m_TableLineMaxX, index) = page.m_nLineMaxX;
  TableEntry(page.m_TableLineTop, index) = page.m_nLineTop;
  TableEntry(page.m_TableLineBottom, index) = page.m_nLineBottom;
  page.m_TableLineStart[static_cast<size_t>(index)] = {page.m_nLineFirstToken, page.m_nLineFirstTable,
                                                       page.m_nLineAlign, page.m_nLineAlignRight};
  if (!page.m_bPaintPass) {
    TableEntry(page.m_TableFirstToken, index) = page.m_nToken + page.m_bTagPlaced;
    TableEntry(page.m_TableParent, index) = page.m_nEnclosingTable;
    // The cells of the table's last run, which this run may take over (UseNestedMeasure).
    std::vector<CellLineMap*>& cells = page.m_TableCells[static_cast<size_t>(index)];
    m_TableMeasures.lastCells.swap(cells);
    cells.clear();
    TableEntry(page.m_TableAlign, index) = align;
    int width = TableEntry(page.m_TableWidth, index);
    if (const auto& v = given[kWidth])
      width = tables::PercentOfUnknownArea(*v, available) ? 0 : tables::WidthValue(*v, available);
    int height = 0;
    if (const auto& v = given[kHeight])
      height = !v->empty() && v->back() == '%' ? 0 : tables::LeadingNumber(*v, tables::kMaxSize);
    TableEntry(page.m_TableWidth, index) = std::max(0, std::min(width, available));
    TableEntry(page.m_TableHeight, index) = height;
  }
  page.m_nRow = page.m_nColumn = -1;
  page.m_nRowspan = page.m_nColspan = 1;
  page.m_bCellOpen = page.m_bRowOpen = 0;
  page.m_bSpanMet = 0;
  page.m_nColumnsMet = 0;
  page.m_nTablePos = page.m_nPos;
  if (page.m_nPos <= page.m_nCaret) page.m_nTableAtCaret = index;
  page.m_nTableBorder = 1, page.m_bTableHasBorder = 0, page.m_nTableCellSpacing = 2, page.m_nTableCellPadding = 1;
  if (given[kBorder] && !given[kBorder]->empty())
    page.m_nTableBorder = tables::LeadingNumber(*given[kBorder], tables::kMaxBorder);
  page.m_bTableHasBorder = page.m_nTableBorder != 0;
  if (given[kCellspacing]) page.m_nTableCellSpacing = tables::LeadingNumber(*given[kCellspacing], tables::kMaxBorder);
  if (given[kCellpadding]) page.m_nTableCellPadding = tables::LeadingNumber(*given[kCellpadding], tables::kMaxBorder);
  for (std::string& t : page.m_TableColorTexts) t.clear();
  std::string bgcolor;
  if (IsExplorerMode(*this)) {
    tables::AssignIfPresent(given[kBgcolor], bgcolor);
    if (given[kBackground] && !page.m_bPaintPass) RememberReferencedFolder(*this, std::string(*given[kBackground]));
    if (given[kBordercolor]) {
      page.m_TableColorTexts[kTableLight] = page.m_TableColorTexts[kTableDark] = *given[kBordercolor];
    } else {
      tables::AssignIfPresent(given[kBordercolorlight], page.m_TableColorTexts[kTableLight]);
      tables::AssignIfPresent(given[kBordercolordark], page.m_TableColorTexts[kTableDark]);
    }
  }
  if (page.m_bPaintPass) {
    const int frame = Frame(page), y = page.m_nY + EnclosingOffset(page);
    const int w = tables::SumOf(ColumnWidths(page), 0, static_cast<int>(ColumnWidths(page).size())) + frame;
    const int h = tables::SumOf(RowHeights(page), 0, static_cast<int>(RowHeights(page).size())) + frame;
    FillTableBackground(*this, page, dc, attrs, bgcolor, {page.m_nX, y, page.m_nX + w, y + h});
  }
  const int inset = Inset(page);
  page.m_nX += inset, page.m_nY += inset;
  page.m_nCellX = page.m_nX, page.m_nRowY = page.m_nY;
  page.m_TableState.cellLines = nullptr;
  if (page.m_bPaintPass || TableSolved(page)) return;
  if (page.m_nEnclosingTable < 0) UseKeptTableMeasure(page, dc, clip, index);
  else if (page.m_nSolvedTablePos < 0) RememberNestedStart(page, index);
  else UseNestedMeasure(page, dc, index);
}

void CQuorinView::EndTable(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name) {
  CloseTableCell(page, dc, clip, name);
  CloseTableRow(page);
  const int index = page.m_nTableIndex;
  page.m_TableCaptions[static_cast<size_t>(index)] = page.m_strCaption;
  TableEntry(page.m_TableCaptionBottom, index) = page.m_bCaptionBottom;
  page.m_strCaption.clear();
  TableEntry(page.m_TableEndPos, index) = page.m_nPos;
  if (!page.m_bPaintPass && page.m_nEnclosingTable >= 0) NoteNestedEnd(page, index);
  page.m_nLeftMargin = TableEntry(page.m_TableLeftMargin, index);
  page.m_nRightMargin = TableEntry(page.m_TableRightMargin, index);
  if (!page.m_bPaintPass && m_TableMeasures.run.active && m_TableMeasures.run.table == index)
    KeepTableMeasure(page, index);
  SolveTable(page, dc, clip, index);
}

namespace {

bool KeepsRunAtFittedColumns(PageRecord& page, int index, int end, tables::SimpleCellsMemo& simple, int available,
                             int frame, int& width);

// The columns of table `index` solved at its end tag (at `end`), the table's
// width and height found; true when it is laid out again at them rather
// than placed.
bool SolveAtEndTag(PageRecord& page, int index, int end, int& width, int& height, tables::SimpleCellsMemo& simple) {
  const bool solved = TableSolved(page);
  const bool layout = !page.m_bPaintPass;
  if (layout && !solved) {
    tables::DistributeSpanNeeds(ColumnsOf(page), page.m_TableSpanNeeds[static_cast<size_t>(index)]);
    tables::ApplyFixedWidths(ColumnsOf(page));
  }
  const int frame = Frame(page);
  const bool nested = page.m_nEnclosingTable >= 0;
  const bool mayNarrow = !nested || page.m_nSolvedTablePos >= 0;
  const int available = page.m_nRightMargin - page.m_nLeftMargin;
  bool restart = false;
  if (layout) {
    const tables::Fit fit = tables::FitColumns(ColumnsOf(page), TableEntry(page.m_TableWidth, index), available,
                                               frame, mayNarrow);
    width = fit.width, restart = fit.restart;
    if (!solved && available < kUnlimitedArea && mayNarrow) {
      if (!restart && width <= available && CanKeepMeasuringRun(page, index, end, simple))
        // Kept as its second run would leave it: this table is the solved
        // one from here on (a later spanning cell of the enclosing table
        // reads that).
        page.m_nSolvedTablePos = page.m_nTablePos;
      else if (restart && !fit.fixedGivenUp && KeepsRunAtFittedColumns(page, index, end, simple, available, frame, width))
        restart = false, page.m_nSolvedTablePos = page.m_nTablePos;
      else
        restart = true;
    }
  } else {
    width = tables::SumOf(ColumnWidths(page), 0, static_cast<int>(ColumnWidths(page).size())) + frame;
  }
  // Rows grown for a cell spanning them move the rows below: the table is
  // laid out again at the grown heights (which the next end tag finds met).
  // Measured inside a cell not yet solved, the grown rows only count in the
  // table's height: the enclosing table lays it out again anyway.
  if (layout && !restart && GrowRowsForSpanningCells(page, index)) restart = mayNarrow;
  auto& rows = RowHeights(page);
  height = tables::SumOf(rows, 0, static_cast<int>(rows.size())) + frame;
  const int requestedHeight = TableEntry(page.m_TableHeight, index);
  // Rows stretch to a requested height; the stretched rows are kept, so the next end tag finds the height met.
  if (layout && mayNarrow && requestedHeight != 0 && height < requestedHeight && !rows.empty()) {
    tables::Spread(rows, 0, static_cast<int>(rows.size()), requestedHeight - height, height - frame);
    height = requestedHeight;
    restart = true;
  }
  return layout && restart;
}

}  // namespace

void CQuorinView::SolveTable(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, int index) {
  int width = 0, height = 0;
  if (SolveAtEndTag(page, index, page.m_nPos, width, height, m_TableMeasures.simpleCells) &&
      m_TableRestarts.Allow(page.m_nTablePos, page.m_nPos))
    LayOutTableAgain(page, dc, index);
  else
    PlaceTable(page, dc, clip, index, width, height);
}

void CQuorinView::LayOutTableAgain(PageRecord& page, plat::Dc& dc, int index) {
  page.m_bRelayout = 1;
  page.m_nSolvedTablePos = page.m_nTablePos;
  const int solvedPos = page.m_nTablePos;
  RestoreTableLevelState(page, index, dc);
  page.m_nSolvedTablePos = solvedPos;
}

namespace {

bool IsTableEndTag(const PageRecord& page) {
  const char* text = page.m_pPageText;
  if (!text || page.m_nPos < 0 || page.m_nPos > page.m_nPageTextLength) return false;
  return StartsWithNoCase({text + page.m_nPos, static_cast<size_t>(page.m_nPageTextLength - page.m_nPos)}, "</table");
}

// Whether the end tag of the table, with `measured`'s columns, lays it out
// again (rather than keeping the run that measured them).
bool KeptMeasureRestarts(PageRecord& page, const table_measures::MeasuredTable& measured, int index) {
  using table_measures::FirstTableEntry;
  const auto* widths = FirstTableEntry(page, measured, page.m_TableColumnWidths);
  const auto* mins = FirstTableEntry(page, measured, page.m_TableMinWidths);
  const auto* fixed = FirstTableEntry(page, measured, page.m_TableFixedWidths);
  const auto* spans = FirstTableEntry(page, measured, page.m_TableSpanNeeds);
  if (!widths || !mins || !fixed || !spans) return false;
  // A table holding tables never keeps its measuring run (CanKeepMeasuringRun).
  const int available = page.m_nRightMargin - page.m_nLeftMargin;
  if (available < kUnlimitedArea) return true;
  std::vector<int> w = *widths, m = *mins, f = *fixed;
  const tables::Columns columns{w, m, f};
  tables::DistributeSpanNeeds(columns, *spans);
  tables::ApplyFixedWidths(columns);
  return tables::FitColumns(columns, TableEntry(page.m_TableWidth, index), available, Frame(page), true).restart;
}

table_measures::NestedMeasure* NestedMeasureOf(table_measures::Cache& cache, int index) {
  return index >= 0 && static_cast<size_t>(index) < cache.nested.size() ? &cache.nested[static_cast<size_t>(index)]
                                                                         : nullptr;
}

// At the end tag of an outermost table whose measuring run is kept as run
// `id`: the runs of the tables nested in it that this walk may solve at once
// stay with it, with their cells' measures (the solved run lays those cells
// out again in the same cell maps).
void KeepNestedMeasures(table_measures::Cache& cache, const PageRecord& page, int index, int id) {
  for (int t = index + 1; t < page.m_nTableCount; ++t) {
    table_measures::NestedMeasure* measure = NestedMeasureOf(cache, t);
    if (!measure) break;
    const bool current = measure->walk == cache.walk && measure->end >= 0;
    measure->keptBy = current ? id : 0;
    if (!current) continue;
    measure->keptCells.clear();
    for (const CellLineMap* cell : page.m_TableCells[static_cast<size_t>(t)])
      measure->keptCells.push_back({cell->row, cell->column, cell->rowspan, cell->colspan, cell->hasRecord[0],
                                    cell->records[0]});
  }
}

// A layout that takes the kept run of the outermost table at `index` finds
// its nested tables' runs as that run left them, as if made in this walk:
// once the table is solved, each of them is solved at once where the walk
// that made the run would have solved it (UseNestedMeasure).
void TakeKeptNestedMeasures(table_measures::Cache& cache, PageRecord& page, int index,
                            const table_measures::MeasuredTable& measured) {
  for (int t = index + 1; t < index + measured.tables; ++t) {
    table_measures::NestedMeasure* measure = NestedMeasureOf(cache, t);
    if (!measure) break;
    if (measure->keptBy != measured.id) continue;
    measure->walk = cache.walk;
    std::vector<CellLineMap*>& listed = page.m_TableCells[static_cast<size_t>(t)];
    listed.clear();
    for (size_t i = 0; i < measure->keptCells.size(); ++i) {
      const table_measures::NestedMeasure::KeptCell& kept = measure->keptCells[i];
      CellLineMap& cell = CellLinesOf(page, t, kept.row, kept.column, i);
      cell.Clear();
      cell.row = kept.row, cell.column = kept.column, cell.rowspan = kept.rowspan, cell.colspan = kept.colspan;
      if (kept.measured) cell.SetRecord(0, kept.measures[0], kept.measures[1], kept.measures[2]);
      listed.push_back(&cell);
    }
  }
}

}  // namespace

bool CQuorinView::UseKeptTableMeasure(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, int index) {
  table_measures::Cache& cache = m_TableMeasures;
  cache.run.Reset();
  if (!cache.allowed || !m_bKeepTableMeasures || &page != &m_Page) return false;
  const auto kept = cache.tables.find(page.m_nTablePos);
  // Only a table holding tables is kept: the start state of one that holds
  // none is neither compared nor stored.
  const bool mayKeep = table_measures::MayHoldTable(page.m_pPageText, page.m_nPageTextLength, page.m_nTablePos);
  if (kept == cache.tables.end() && !mayKeep) return false;
  // With the view's settings the walk reads.
  const std::array<int, 4> display = LayoutDisplayKey();
  const int viewNumbers[] = {display[0], display[1], display[2], display[3], handlers::ShowsFormatMarks(*this) ? 1 : 0,
                             m_nBaseLineHeight, m_nBaseAscent};
  table_measures::CaptureStart(page, viewNumbers, cache.run.start);
  if (kept != cache.tables.end() && kept->second.start == cache.run.start &&
      table_measures::SameText(kept->second, page.m_pPageText, page.m_nPageTextLength, page.m_nTablePos) &&
      table_measures::HoldsOnlyKeptTags(kept->second, page.m_nTablePos) &&
      KeptMeasureRestarts(page, kept->second, index)) {
    // As the measuring run would leave it at the end tag, then solved as there.
    const table_measures::MeasuredTable& measured = kept->second;
    EnsureTableLists(page, m_Layout.m_TableListSpares, index + measured.tables - 1);
    table_measures::RestoreTables(page, index, measured);
    page.m_nTableCount = index + measured.tables;
    TakeKeptNestedMeasures(cache, page, index, measured);
    kept->second.usedIn = cache.layout;
    ++m_nKeptTableMeasures;
    SolveTable(page, dc, clip, index);
    return true;
  }
  cache.run.active = mayKeep;
  cache.run.table = index;
  return false;
}

void CQuorinView::KeepTableMeasure(PageRecord& page, int index) {
  table_measures::Cache& cache = m_TableMeasures;
  const bool tainted = cache.run.tainted;
  cache.run.Reset();
  const char* text = page.m_pPageText;
  // Only a table holding tables is worth it (a plain one may keep its run anyway).
  if (tainted || page.m_nTableCount <= index + 1 || !IsTableEndTag(page) || page.m_nTagEnd < page.m_nPos) return;
  const int tagsEnd = page.m_nTagEnd + 1;
  table_measures::MeasuredTable& measured = cache.tables[page.m_nTablePos];
  measured.usedIn = cache.layout;
  // A run found to read other tags is not stored again over the same bytes: it would not be used.
  if (measured.tags == table_measures::MeasuredTable::Tags::kOther && measured.tagsEnd == tagsEnd &&
      table_measures::SameText(measured, text, page.m_nPageTextLength, page.m_nTablePos))
    return;
  measured.start = std::move(cache.run.start);
  table_measures::KeepText(measured, text, page.m_nPageTextLength, page.m_nTablePos, tagsEnd);
  table_measures::SaveTables(page, index, page.m_nTableCount - index, measured);
  measured.tags = table_measures::MeasuredTable::Tags::kUnchecked, measured.tagsEnd = tagsEnd;
  measured.id = ++cache.lastStoredId;
  KeepNestedMeasures(cache, page, index, measured.id);
}

namespace {

// Nothing of the run may reach a cut of the spans by the page's bound on covered-cell marks.
constexpr size_t kFewMarks = tables::kMaxCoveredMarks / 2;

}  // namespace

void CQuorinView::RememberNestedStart(PageRecord& page, int index) {
  table_measures::Cache& cache = m_TableMeasures;
  if (!m_bKeepTableMeasures || &page != &m_Page) return;
  if (cache.nested.size() <= static_cast<size_t>(index)) cache.nested.resize(static_cast<size_t>(index) + 1);
  table_measures::NestedMeasure& measure = cache.nested[static_cast<size_t>(index)];
  measure.walk = cache.walk, measure.start = page.m_nTablePos, measure.end = measure.endTagEnd = -1;
  // The first cells keep the table's area's edge until a column has a width.
  measure.edgeRoom = std::min(tables::kUnlimitedRight, page.m_nRightMargin - page.m_nCellX);
  measure.areaEdgeCells = 0, measure.edgeFromArea = true;
  measure.cellWidths.clear();
  measure.keptBy = 0;  // a kept enclosing run no longer holds this one
  table_measures::CaptureNestedStart(page, measure.state);
}

void CQuorinView::NoteNestedCell(const PageRecord& page, const std::optional<tables::WidthAttribute>& width) {
  table_measures::NestedMeasure* measure = NestedMeasureOf(m_TableMeasures, page.m_nTableIndex);
  if (!measure || measure->walk != m_TableMeasures.walk || measure->start != page.m_nTablePos) return;
  if (page.m_nCellWidth != 0) measure->edgeFromArea = false;
  else if (measure->edgeFromArea) ++measure->areaEdgeCells;
  measure->cellWidths.push_back(width);
}

void CQuorinView::NoteNestedEnd(PageRecord& page, int index) {
  table_measures::NestedMeasure* measure = NestedMeasureOf(m_TableMeasures, index);
  if (!measure) return;
  // Kept only as a run inside an enclosing measuring run leaves it: placed
  // without a solve of its own, holding no table.
  if (measure->walk == m_TableMeasures.walk && measure->start == page.m_nTablePos && page.m_nSolvedTablePos < 0 &&
      page.m_nTableCount == index + 1 && page.CellOccupancyMap.size() < kFewMarks)
    measure->end = page.m_nPos, measure->endTagEnd = page.m_nTagEnd;
  else
    measure->walk = -1;
}

bool CQuorinView::OnlySimpleCellsTo(PageRecord& page, int end) {
  return m_TableMeasures.simpleCells.InTable(page.m_pPageText, page.m_nPageTextLength, page.m_nTablePos, end);
}

// A nested table measured again once its enclosing table is solved, from
// the lists its last run left (a run at solved widths writes no column
// widths or span needs, and merges its row heights and minimums with
// those), measures what that run measured when
// - its text holds only rows, cells, line breaks and style tags (no table,
//   nothing floating, nothing reading the right edge but the line breaks),
// - it starts in the same walk state, but for its y and right edge, with
//   the caret and the selection's end outside it and no float in force,
// - no line of it broke at a right edge in either run: every cell's widest
//   line is at most half the room to the edge it had in the last run (the
//   area's or an unlimited one), and every column has a width, which gives
//   each cell of this run an unlimited edge (a line and the run that would
//   pass the edge are each at most the widest line).
// Then its lines and rows are those of the last run, and of the lists only
// what its cells' width attributes give changes: those are applied again
// at the area known now. Solved from there, a table that is laid out again
// at its solved widths needs no second measuring run.
bool CQuorinView::UseNestedMeasure(PageRecord& page, plat::Dc& dc, int index) {
  table_measures::Cache& cache = m_TableMeasures;
  table_measures::NestedMeasure* measure = NestedMeasureOf(cache, index);
  if (!measure) return false;
  const bool current = measure->walk == cache.walk && measure->start == page.m_nTablePos && measure->end >= 0;
  measure->walk = -1;  // a run is of use once
  if (!current || !m_bKeepTableMeasures || &page != &m_Page) return false;
  const std::vector<CellLineMap*>& cells = cache.lastCells;
  const auto outside = [&](int offset) { return offset < measure->start || offset > measure->endTagEnd; };
  if (cells.empty() || !outside(page.m_nCaret) || !outside(page.m_nSelEnd) || !page.m_LineBoxes.empty() ||
      page.m_bCollectCaption || !page.m_strCaption.empty() || page.m_nLeftFloatCount != 0 ||
      page.m_nRightFloatCount != 0 || page.CellOccupancyMap.size() >= kFewMarks)
    return false;
  for (int width : ColumnWidths(page))
    if (width <= 0) return false;
  size_t marks = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const CellLineMap& cell = *cells[i];
    const int room = static_cast<int>(i) < measure->areaEdgeCells ? measure->edgeRoom : tables::kUnlimitedRight;
    if (!cell.hasRecord[0] || 2 * cell.records[0][0] > room) return false;
    marks += static_cast<size_t>(cell.rowspan) * static_cast<size_t>(cell.colspan);
  }
  if (marks >= kFewMarks || !OnlySimpleCellsTo(page, measure->end)) return false;

  // The lists as the run would leave them at the end tag, kept to be put
  // back should the table not be laid out again there (or start otherwise).
  std::array<std::vector<int>*, 4> lists = {&ColumnWidths(page), &MinWidths(page), &FixedWidths(page), &RowHeights(page)};
  for (size_t i = 0; i < lists.size(); ++i) cache.savedLists[i] = *lists[i];
  const int solvedPos = page.m_nSolvedTablePos;
  std::vector<CellLineMap*>& listed = page.m_TableCells[static_cast<size_t>(index)];
  listed = cells;
  int width = 0, height = 0;
  const bool reused = ReplayCellWidths(page, cells, measure->cellWidths, ColumnsOf(page)) &&
                      SolveAtEndTag(page, index, measure->end, width, height, cache.simpleCells) &&
                      (table_measures::CaptureNestedStart(page, cache.nestedStart), cache.nestedStart == measure->state);
  if (!reused) {
    for (size_t i = 0; i < lists.size(); ++i) *lists[i] = cache.savedLists[i];
    page.m_nSolvedTablePos = solvedPos;
    listed.clear();
    return false;
  }
  // What the end tag leaves besides (the table held no caption).
  page.m_TableCaptions[static_cast<size_t>(index)].clear();
  TableEntry(page.m_TableCaptionBottom, index) = page.m_bCaptionBottom;
  TableEntry(page.m_TableEndPos, index) = measure->end;
  ++m_nReusedNestedMeasures;
  LayOutTableAgain(page, dc, index);
  return true;
}

namespace {

// Columns narrowed (or changed otherwise) by the fit: the second run would
// lay the cells out at these widths and its end tag fit them once more (a
// run at solved widths measures no column). When every line fits its cell
// at these widths and that fit changes nothing that takes a third run, the
// measuring run is kept and the columns get what that fit gives them, as
// the second run's end tag would leave them. (A fit that gave fixed widths
// up zeroed minimums the second run would measure again: not kept.)
bool KeepsRunAtFittedColumns(PageRecord& page, int index, int end, tables::SimpleCellsMemo& simple, int available,
                             int frame, int& width) {
  if (!CanKeepMeasuringRun(page, index, end, simple)) return false;
  std::vector<int> widths = ColumnWidths(page), mins = MinWidths(page), fixed = FixedWidths(page);
  const int target = TableEntry(page.m_TableWidth, index);
  const tables::Fit again = tables::FitColumns({widths, mins, fixed}, target, available, frame, true);
  if (again.restart || again.width > available) return false;
  width = tables::FitColumns(ColumnsOf(page), target, available, frame, true).width;
  return true;
}

}  // namespace

// The second run of a table lays it out at its solved widths. A plain table
// of text cells, holding no table, can keep its measuring run instead: each
// of its lines was broken against an edge at or right of the solved one (the
// area's edge in the first row, an unlimited one below), and no line reached
// the solved edge, so every break falls where the second run would put it,
// and the rows have the heights the second run would find. Cells spanning
// columns and columns of a fixed width change only the solved widths, which
// the lines are checked against; the second run would write no column list
// (widths and spans are measured by the first run only). A nested table
// is asked only once its enclosing cell has its solved width, so the same
// holds for it; keeping its run saves a third walk of its cells.
bool CanKeepMeasuringRun(PageRecord& page, int index, int end, tables::SimpleCellsMemo& simpleCells) {
  if (page.m_nTableCount != index + 1) return false;
  for (int w : ColumnWidths(page))
    if (w >= kUnlimitedArea - 1) return false;
  // Every line fits its cell at the solved widths. A table measured once
  // more inside an enclosing table's later run keeps the columns solved
  // before, which may be narrower than the lines of this run.
  const int inset = 2 * page.m_nTableCellPadding + 2;
  for (const CellLineMap* cell : page.m_TableCells[static_cast<size_t>(index)])
    if (!cell->hasRecord[0] ||
        cell->records[0][0] > tables::SumOf(ColumnWidths(page), cell->column, cell->colspan) - inset)
      return false;
  return simpleCells.InTable(page.m_pPageText, page.m_nPageTextLength, page.m_nTablePos, end);
}

void CQuorinView::PlaceTable(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, int index, int width,
                             int height) {
  int x = TableEntry(page.m_TableX, index);
  const int y = TableEntry(page.m_TableY, index);
  const int align = TableEntry(page.m_TableAlign, index);
  if (align == 2 && !page.m_bPaintPass) x = page.m_nRightMargin - width;
  page.m_nX = x, page.m_nY = y;
  if (!page.m_bPaintPass) {
    TableEntry(page.m_TableWidth, index) = width, TableEntry(page.m_TableHeight, index) = height;
    TableEntry(page.m_TableEndToken, index) = page.m_nToken + page.m_bTagPlaced;
    TableEntry(page.m_TableLastNested, index) = page.m_nTableCount - 1;
    PlaceTableContents(page, index, x);
  }
  // The page is at least as wide as the table, so that it scrolls to its right edge.
  page.m_nMaxX = std::max(page.m_nMaxX, x + width);
  if (page.m_nPos < page.m_nCaret && page.m_nTableAtCaret == index) page.m_nTableAtCaret = page.m_nEnclosingTable;
  if (page.m_nPos < page.m_nCaret) handlers::DropInnermostChainEntry(page);
  if (page.m_bPaintPass) DrawTableFrame(page, dc, index, x, y + EnclosingOffset(page), width, height);
  RestoreTableStyle(page, index, dc);
  page.m_nLineMaxX = TableEntry(page.m_TableLineMaxX, index);
  page.m_nLineTop = TableEntry(page.m_TableLineTop, index);
  page.m_nLineBottom = TableEntry(page.m_TableLineBottom, index);
  const std::array<int, 4>& line = page.m_TableLineStart[static_cast<size_t>(index)];
  page.m_nLineFirstToken = line[0], page.m_nLineFirstTable = line[1], page.m_nLineAlign = line[2];
  page.m_nLineAlignRight = line[3], page.m_nWordToken = -1;
  ReturnToEnclosingTable(page, index);
  if (page.m_nTableIndex < 0) {
    if (page.m_nPos < page.m_nCaret) page.m_bCaretInCell = 0;
    if (!page.m_bPaintPass) page.m_nSolvedTablePos = -1;
  }
  // A float's margin comes back below it, outside any cell at the page's edge.
  if (align != 0 && !page.m_bPaintPass) m_TableMeasures.Taint();
  if (align == 1) {
    PushTableFloat(page, true, y + height);
    page.m_nLeftMargin = page.m_nX = x + width;
  } else if (align == 2) {
    PushTableFloat(page, false, y + height);
    page.m_nRightMargin -= width;
    page.m_nX = page.m_nLeftMargin;
  } else {
    if (IsExplorerMode(*this)) height += 15;
    AdvancePenInCell(page, dc, width, -page.m_nAscent, height - page.m_nAscent);
    BreakLine(page, dc, 1, 0);
  }
  if (m_Browse.m_bBrowseMode) {
    const std::string& caption = page.m_TableCaptions[static_cast<size_t>(index)];
    if (!caption.empty() && TableEntry(page.m_TableCaptionBottom, index))
      DrawTableCaption(page, dc, clip, caption, page.m_nRightMargin, 1);
  }
}

// The enclosing table becomes current again with its cell open; the tables
// met so far and the caret's table and cell stay as the walk found them.
void ReturnToEnclosingTable(PageRecord& page, int index) {
  // Read in place: loading the cursor writes none of the table levels.
  const SavedTableCursor& enclosing = TableLevel(page, index).table;
  const int tableCount = page.m_nTableCount;
  const int caretTable = page.m_nTableAtCaret;
  const int caretInCell = page.m_bCaretInCell;
  LoadTableCursor(enclosing, page);
  page.m_nTableCount = tableCount, page.m_nTableAtCaret = caretTable, page.m_bCaretInCell = caretInCell;
}

namespace {

// Whether a cell of `row` after `column` follows in the table's cells, which
// are listed in the page's order (a row's cells left to right, rows downwards).
bool CellsFollowInRow(const std::vector<CellLineMap*>& cells, int row, int column) {
  const auto after = std::partition_point(cells.begin(), cells.end(), [row](const CellLineMap* c) { return c->row <= row; });
  if (after == cells.begin()) return false;
  const CellLineMap& last = **std::prev(after);
  return last.row == row && last.column > column;
}

}  // namespace

// Inside the open cell the rest of its content stands at or below the pen,
// moved by the cell's offset. At each open table level, from the innermost
// out, the rest of the walk draws the rest of the current cell (content
// lower in it, or below the inner table that holds the walk), the cells
// still to come in the current row (at the row's top), and the rows below
// it (from the row's bottom). A floating table lets the text after it rise
// beside it, so none may be open. A pen above the innermost table's top has
// left the table (the end of a select the table started in takes it back up
// to the select's line): what the walk draws there is bound by nothing the
// table knows.
bool CQuorinView::OpenTablesEndBelow(PageRecord& page, int bottom) {
  if (page.m_TableState.flatTables > 0) return false;
  const size_t inner = static_cast<size_t>(page.m_nTableIndex);
  if (inner >= page.m_TableY.size() || page.m_nY < page.m_TableY[inner]) return false;
  if (page.m_bCellOpen && page.m_nY + page.m_nCellContentOffset <= bottom) return false;
  const TableCursor* level = &page;
  for (int depth = 0; level->m_nTableIndex >= 0; ++depth) {
    const int t = level->m_nTableIndex;
    const size_t table = static_cast<size_t>(t);
    if (depth > tables::kMaxNesting || table >= page.m_TableCells.size() || table >= page.m_TableAlign.size() ||
        table >= page.m_TableRowHeights.size() || page.m_TableAlign[table] != 0)
      return false;
    const SavedTableCursor& enclosing = TableLevel(page, t).table;
    // Where cell backgrounds and frames of the row start.
    const int rowTop = level->m_nRowY + enclosing.m_nCellContentOffset - level->m_nTableCellPadding - 1;
    if (level->m_bRowOpen) {
      const std::vector<int>& heights = page.m_TableRowHeights[table];
      if (level->m_nRow < 0 || level->m_nRow >= static_cast<int>(heights.size())) return false;
      if (rowTop + heights[static_cast<size_t>(level->m_nRow)] <= bottom) return false;
      if (rowTop <= bottom && CellsFollowInRow(page.m_TableCells[table], level->m_nRow, level->m_nColumn))
        return false;
    } else if (rowTop <= bottom) {
      return false;  // the next row starts in the window
    }
    level = &enclosing;
  }
  return true;
}

void CQuorinView::DrawFramesOfOpenTables(PageRecord& page, plat::Dc& dc) {
  // A walk of the view's page that stops before its caret, the records at
  // the caret kept from the layout, met only the tables that start before
  // it stopped: it took the caret to be in the innermost one open. The
  // layout says which table holds it: none of them when that one ended
  // before the caret, or one nested in it that starts behind the stop.
  if (&page == &m_Page && m_bCaretRecordsKept) page.m_nTableAtCaret = m_KeptCaretRecords.table.m_nTableAtCaret;
  for (int depth = 0; page.m_nTableIndex >= 0 && depth <= tables::kMaxNesting; ++depth) {
    const int index = page.m_nTableIndex;
    if (page.m_bCellOpen) DrawCellFrame(page, dc);
    const int frame = Frame(page);
    const int width = tables::SumOf(ColumnWidths(page), 0, static_cast<int>(ColumnWidths(page).size())) + frame;
    const int height = tables::SumOf(RowHeights(page), 0, static_cast<int>(RowHeights(page).size())) + frame;
    DrawTableFrame(page, dc, index, TableEntry(page.m_TableX, index),
                   TableEntry(page.m_TableY, index) + EnclosingOffset(page), width, height);
    ReturnToEnclosingTable(page, index);
  }
}

void CQuorinView::DrawTableFrame(PageRecord& page, plat::Dc& dc, int index, int x, int y, int width, int height) {
  const handlers::TableFramesOutsideSelect outside(*this, page, dc);
  if (page.m_bTableHasBorder) {
    plat::ColorRef light, dark;
    TableBorderColors(*this, page, page.m_TableColorTexts[kTableLight], page.m_TableColorTexts[kTableDark], light,
                      dark);
    const plat::Pen old = dc.GetPen();
    for (int j = IsExplorerMode(*this) ? page.m_nTableBorder - 1 : 0; j < page.m_nTableBorder; ++j) {
      const int l = x + j, t = y + j, r = x + width - j - 1, b = y + height - j - 1;
      dc.SelectPen({plat::PS_SOLID, 1, light});
      DrawPageLine(page, dc, l, b, l, t);
      DrawPageLine(page, dc, l, t, r, t);
      dc.SelectPen({plat::PS_SOLID, 1, dark});
      DrawPageLine(page, dc, r, t, r, b);
      DrawPageLine(page, dc, r, b, l, b);
    }
    dc.SelectPen(old);
  } else if (handlers::ShowsFormatMarks(*this) && page.m_nTableAtCaret == index) {
    if (!m_Caret.m_bInvertCaret) {
      DrawPageFocusRect(page, dc, {x, y, x + width, y + height});
    } else {
      const int oldRop = dc.SetROP2(plat::R2_NOT);
      DrawPageFrameRect(page, dc, x, y, x + width - 1, y + height - 1);
      dc.SetROP2(oldRop);
    }
  }
  if (page.m_nTablePos == page.m_nCaret) CaretMark(*this, page, dc, true);
}
