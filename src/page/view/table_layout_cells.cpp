// Table cells: where a cell starts (column, span, margins, valign), what it
// measures when it ends and the frames the paint walk draws around it.
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "page/engine/ascii_text.h"
#include "page/engine/color_text.h"
#include "page/engine/tag_scanner.h"
#include "page/engine/element_chain.h"
#include "page/view/handlers_common.h"
#include "page/view/layout_state.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/table_layout.h"
#include "page/view/tag_handler_support.h"

using handlers::Attr;
using handlers::IsExplorerMode;

namespace {

using tables::kMaxCoveredMarks;
using tables::kUnlimitedRight;

std::vector<int>& Of(std::vector<std::vector<int>>& lists, const PageRecord& p) {
  return lists[static_cast<size_t>(p.m_nTableIndex)];
}

long long Key(const PageRecord& p, int row, int column) { return CellKey(p.m_nTableIndex, row, column); }

// A header cell's tag ("th"), asked at every cell's start and end: two bytes
// compared in place rather than through a call to compare strings.
bool IsHeaderCell(const std::string& name) { return name.size() == 2 && name[0] == 't' && name[1] == 'h'; }

// The position's mark (1 covered, 0 a cell starts there); null when it has
// none. While no cell of the table's run has asked for a span, no mark of it
// can be read: a covering cell comes before what it covers, and marks left by
// an earlier run of the same text were written by a cell this run meets first.
int* PositionMark(PageRecord& p, int row, int column) {
  if (!p.m_bSpanMet || p.CellOccupancyMap.empty()) return nullptr;
  auto it = p.CellOccupancyMap.find(Key(p, row, column));
  return it != p.CellOccupancyMap.end() ? &it->second : nullptr;
}

// The open cell's width attribute (or its want of one) applied to its column.
void ApplyCellWidth(PageRecord& p, const tables::CellWidth& given) {
  if (p.m_nColspan != 1 || given.unknown) return;
  if (given.given && (p.m_bPaintPass || TableSolved(p))) return;
  tables::ApplyCellWidth({Of(p.m_TableColumnWidths, p), Of(p.m_TableMinWidths, p), Of(p.m_TableFixedWidths, p)},
                         p.m_nColumn, given);
}

// The attributes a cell's start tag may give, each the first of its name.
namespace cell_attr {
enum Index { kAlign, kRowspan, kColspan, kValign, kWidth, kBgcolor, kBordercolor, kBordercolorlight, kBordercolordark };
}  // namespace cell_attr
constexpr std::string_view kCellAttributeNames[] = {"align",   "rowspan",     "colspan",          "valign",         "width",
                                                    "bgcolor", "bordercolor", "bordercolorlight", "bordercolordark"};
using CellAttributes = decltype(FirstValues(std::string_view(), kCellAttributeNames));

void ReadCellAlignment(PageRecord& p, const std::string& name, const CellAttributes& attrs) {
  p.m_nCellAlign = 0, p.m_nAlign = 0, p.m_nAlignSource = 0;
  p.m_nStyleFlags &= ~(kStyleCenter | kStyleRight);
  p.m_nCellVAlign = 1;
  if (IsHeaderCell(name)) p.m_nFontWeight = 700, p.m_nAlign = 1;
  if (attrs[cell_attr::kAlign]) {
    const std::string_view a = *attrs[cell_attr::kAlign];
    if (EqualsNoCase(a, "MIDDLE")) p.m_nAlign = 1;
    else if (EqualsNoCase(a, "RIGHT")) p.m_nAlign = 2;
    else if (EqualsNoCase(a, "LEFT")) p.m_nAlign = 0;
  }
  p.m_nCellAlign = p.m_nAlign;
}

}  // namespace

void CQuorinView::HandleTagTableCell(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name,
                                     int closing, const std::string& attrs) {
  if (page.m_nTableIndex < 0 || page.m_TableState.flatTables > 0) return;
  // A row that reached the column bound: its last cell takes the rest of the
  // row's content, in order, instead of cells piling up in one column.
  if (!closing && page.m_bCellOpen && page.m_nColumn + page.m_nColspan >= tables::kMaxColumns) return;
  CloseTableCell(page, dc, clip, name);
  if (closing) return;
  if (page.m_nPos < page.m_nCaret) PushElementChain(page, {kElementCell, page.m_nPos});
  if (IsExplorerMode(*this)) {
    // The style the cell's end gives back, kept apart from the style saved at
    // the table's start (which the text after the table gets).
    SavedLayoutState& level = TableLevel(page, page.m_nTableIndex);
    level.cellTextColor = static_cast<int>(page.m_crTextColor);
    level.cellStyleFlags = page.m_nStyleFlags, level.cellSizeBits = page.m_nSizeBits;
  } else {
    ResetTableStyle(page, page.m_nTableIndex, dc);
  }
  const CellAttributes cellAttrs = FirstValues(attrs, kCellAttributeNames);
  ReadCellAlignment(page, name, cellAttrs);
  if (IsHeaderCell(name)) SelectStyleFont(page, dc);
  page.m_TableColorTexts[kCellLight] = page.m_TableColorTexts[kRowLight];
  page.m_TableColorTexts[kCellDark] = page.m_TableColorTexts[kRowDark];
  page.m_bCellOpen = 1;
  if (page.m_nPos <= page.m_nCaret) page.m_bCaretInCell = 1, page.m_nCellAtCaretPos = page.m_nPos;
  if (page.m_nRow < 0) {  // a cell before any row starts row 0
    page.m_nRow = 0, page.m_bRowOpen = 1;
    tables::GrowTo(Of(page.m_TableRowHeights, page), 1);
  }
  // Column: behind the previous cell, then past positions covered from above or the left.
  page.m_nColumn = std::min(page.m_nColumn + page.m_nColspan, tables::kMaxColumns - 1);
  auto& widths = Of(page.m_TableColumnWidths, page);
  int* mark = PositionMark(page, page.m_nRow, page.m_nColumn);
  while (page.m_nColumn < tables::kMaxColumns - 1 && mark && *mark == 1) {
    if (page.m_bPaintPass && page.m_nColumn < static_cast<int>(widths.size()))
      page.m_nCellX += widths[static_cast<size_t>(page.m_nColumn)];
    ++page.m_nColumn;
    mark = PositionMark(page, page.m_nRow, page.m_nColumn);
  }
  // An absent position counts as 0: only positions once covered need the mark.
  if (mark) *mark = 0;
  page.m_nCellWidestLine = page.m_nCellContentHeight = page.m_nCellWidestItem = 0;
  page.m_nRowspan = page.m_nColspan = 1;
  const auto span = [](const std::optional<std::string_view>& v, int& out) {
    if (v && !v->empty()) out = std::clamp(tables::LeadingNumber(*v, tables::kMaxSpan), 1, tables::kMaxSpan);
  };
  span(cellAttrs[cell_attr::kRowspan], page.m_nRowspan);
  span(cellAttrs[cell_attr::kColspan], page.m_nColspan);
  // Asked for, before any bound cuts it: a cut that depends on the marks an
  // earlier run left must not hide those marks from this one.
  if (page.m_nRowspan > 1 || page.m_nColspan > 1) page.m_bSpanMet = 1;
  page.m_nColspan = std::min(page.m_nColspan, tables::kMaxColumns - page.m_nColumn);
  // Once the covered-cell marks of the page are used up, spans cover nothing
  // more: a cell spans only its own position, and no later cell lands on it.
  const size_t marks = static_cast<size_t>(page.m_nRowspan) * static_cast<size_t>(page.m_nColspan);
  if (marks > 1 && page.CellOccupancyMap.size() + marks > kMaxCoveredMarks) page.m_nRowspan = page.m_nColspan = 1;
  page.m_nCellVAlign = 1;
  if (cellAttrs[cell_attr::kValign]) {
    const std::string_view a = *cellAttrs[cell_attr::kValign];
    page.m_nCellVAlign = EqualsNoCase(a, "TOP") ? 0 : EqualsNoCase(a, "BOTTOM") ? 2 : 1;
  }
  const int spanEnd = page.m_nColumn + page.m_nColspan;
  page.m_nColumnsMet = std::max(page.m_nColumnsMet, spanEnd);
  tables::GrowTo(widths, spanEnd);
  tables::GrowTo(Of(page.m_TableMinWidths, page), spanEnd);
  tables::GrowTo(Of(page.m_TableFixedWidths, page), spanEnd);
  std::optional<tables::WidthAttribute> widthAttribute;
  if (cellAttrs[cell_attr::kWidth]) widthAttribute = tables::WidthAttribute::Of(*cellAttrs[cell_attr::kWidth]);
  // A percentage of the table's area is a share of the view's width.
  if (widthAttribute && widthAttribute->percent && MeasuresOwnCell(page)) m_TableMeasures.Taint();
  ApplyCellWidth(page, CellWidthOf(page, widthAttribute));
  std::string bgcolor = page.m_TableColorTexts[kRowBg];
  tables::AssignIfPresent(cellAttrs[cell_attr::kBgcolor], bgcolor);
  if (IsExplorerMode(*this)) {
    if (cellAttrs[cell_attr::kBordercolor]) {
      page.m_TableColorTexts[kCellLight] = page.m_TableColorTexts[kCellDark] = *cellAttrs[cell_attr::kBordercolor];
    } else {
      tables::AssignIfPresent(cellAttrs[cell_attr::kBordercolorlight], page.m_TableColorTexts[kCellLight]);
      tables::AssignIfPresent(cellAttrs[cell_attr::kBordercolordark], page.m_TableColorTexts[kCellDark]);
    }
  }
  BeginCellArea(page, dc, attrs, bgcolor);
  if (!page.m_bPaintPass && page.m_nEnclosingTable >= 0 && page.m_nSolvedTablePos < 0) NoteNestedCell(page, widthAttribute);
}

tables::CellWidth CellWidthOf(const PageRecord& page, const std::optional<tables::WidthAttribute>& attribute) {
  tables::CellWidth given;
  if (!attribute) return given;
  const auto table = static_cast<size_t>(page.m_nTableIndex);
  const int area = page.m_TableRightMargin[table] - page.m_TableLeftMargin[table];
  // A percentage of a table still measured in an unlimited cell is left
  // until the enclosing table is solved: taken now it would fix the column
  // at a share of the unlimited edge (a 3% spacer column hundreds of
  // pixels wide).
  if (attribute->percent && area >= tables::kUnlimitedArea) return given.unknown = true, given;
  int base = page.m_TableWidth[table];
  if (base == 0) base = area;
  base -= 2 * page.m_nTableBorder + page.m_nTableCellSpacing;
  given.given = true;
  given.value = attribute->percent ? tables::PercentOf(attribute->number, base) : attribute->number;
  return given;
}

bool ReplayCellWidths(const PageRecord& page, const std::vector<CellLineMap*>& cells,
                      const std::vector<std::optional<tables::WidthAttribute>>& widths, const tables::Columns& columns) {
  if (widths.size() != cells.size()) return false;
  for (size_t i = 0; i < cells.size(); ++i) {
    const CellLineMap& cell = *cells[i];
    if (cell.colspan != 1) continue;
    if (cell.column < 0 || cell.column >= static_cast<int>(columns.fixed.size())) return false;
    const tables::CellWidth given = CellWidthOf(page, widths[i]);
    if (!given.unknown) tables::ApplyCellWidth(columns, cell.column, given);
  }
  return true;
}

bool CQuorinView::MeasuresOwnCell(const PageRecord& page) const {
  return m_TableMeasures.run.active && page.m_nTableIndex == m_TableMeasures.run.table && !page.m_bPaintPass &&
         !TableSolved(page);
}

void CQuorinView::BeginCellArea(PageRecord& page, plat::Dc& dc, const std::string& attrs, const std::string& bgcolor) {
  const int table = page.m_nTableIndex, row = page.m_nRow, column = page.m_nColumn;
  // A layout run lists the table's cells as it meets them: the next one's place in that list.
  CellLineMap& cell = page.m_bPaintPass ? CellLinesOf(page, table, row, column)
                                        : CellLinesOf(page, table, row, column, page.m_TableCells[static_cast<size_t>(table)].size());
  if (!page.m_bPaintPass) {
    cell.Clear();
    cell.row = row, cell.column = column, cell.rowspan = page.m_nRowspan, cell.colspan = page.m_nColspan;
    cell.firstToken = page.m_nToken + page.m_bTagPlaced, cell.firstTable = page.m_nTableCount;
    // The x is the cell's once its table is placed (PlaceTableContents).
    cell.SetRecord(1, page.m_nCellX, page.m_nRowY, page.m_nCellVAlign);
    cell.SetRecord(2, page.m_nPos, page.m_nTagEnd, page.m_nToken);
    page.m_TableCells[static_cast<size_t>(table)].push_back(&cell);
  } else if (cell.hasRecord[0]) {
    page.m_nCellWidestLine = cell.records[0][0], page.m_nCellContentHeight = cell.records[0][1];
  }
  page.m_TableState.cellLines = &cell;
  page.m_nCellStartX = page.m_nX, page.m_nCellStartY = page.m_nY;
  page.m_nX = page.m_nCellX, page.m_nY = page.m_nRowY;
  auto& widths = Of(page.m_TableColumnWidths, page);
  auto& heights = Of(page.m_TableRowHeights, page);
  tables::GrowTo(widths, column + page.m_nColspan);
  tables::GrowTo(heights, row + page.m_nRowspan);
  page.m_nCellWidth = tables::SumOf(widths, column, page.m_nColspan);
  page.m_nCellHeight = tables::SumOf(heights, row, page.m_nRowspan);
  const int pad = page.m_nTableCellPadding, spacing = page.m_nTableCellSpacing;
  const int x = page.m_nX;
  std::string background;
  const int enclosingOffset = EnclosingOffset(page);
  if (page.m_bPaintPass) {
    const int left = x - pad - 1, top = page.m_nRowY - pad - 1 + enclosingOffset;
    FillTableBackground(*this, page, dc, attrs, bgcolor,
                       {left, top, left + page.m_nCellWidth - spacing - 1, top + page.m_nCellHeight - spacing - 1});
    page.m_nRightMargin = x + page.m_nCellWidth - 2 * pad - 2;
  } else if (page.m_nCellWidth != 0) {
    // Natural widths are measured against an unlimited edge until the table is solved.
    page.m_nRightMargin = TableSolved(page) ? x + page.m_nCellWidth - 2 * pad - 2 : x + kUnlimitedRight;
    if (MeasuresOwnCell(page)) m_TableMeasures.run.edgeFromArea = false;
  } else if (MeasuresOwnCell(page) && m_TableMeasures.run.edgeFromArea) {
    m_TableMeasures.Taint();  // a cell of a column not measured yet keeps the area's edge
  }
  if (!page.m_bPaintPass && IsExplorerMode(*this) && Attr(attrs, "background", background))
    RememberReferencedFolder(*this, background);
  page.m_nLeftMargin = x, page.m_nLineStartX = x;
  // Mark the span as covered, then where the cell starts (a single cell covers nothing).
  if (page.m_nRowspan > 1 || page.m_nColspan > 1) {
    for (int r = row; r < row + page.m_nRowspan; ++r)
      for (int c = column; c < column + page.m_nColspan; ++c)
        page.CellOccupancyMap[CellKey(table, r, c)] = 1;
    page.CellOccupancyMap[CellKey(table, row, column)] = 0;
  }
  int offset = enclosingOffset;
  const int inner = page.m_nCellHeight - 2 * pad - 2 - spacing;
  const int content = page.m_bPaintPass ? page.m_nCellContentHeight : 0;
  if (page.m_nCellVAlign == 1) offset += (inner - content) / 2;
  else if (page.m_nCellVAlign == 2) offset += inner - content;
  if (!page.m_bPaintPass) offset = enclosingOffset;
  page.m_nCellContentOffset = offset;
  BreakLine(page, dc, 0, 0);
}

void CQuorinView::CloseTableCell(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string& name) {
  if (page.m_nTableIndex < 0 || !page.m_bCellOpen) return;
  if (page.m_nPos < page.m_nCaret) handlers::DropInnermostChainEntry(page);
  if (IsExplorerMode(*this)) {
    const SavedLayoutState& level = TableLevel(page, page.m_nTableIndex);
    ResetTableStyle(page, -1, dc);
    page.m_nStyleFlags = level.cellStyleFlags, page.m_nSizeBits = level.cellSizeBits;
    const plat::ColorRef c = static_cast<plat::ColorRef>(level.cellTextColor);
    page.m_nTextRed = c & 0xFF, page.m_nTextGreen = (c >> 8) & 0xFF, page.m_nTextBlue = (c >> 16) & 0xFF;
    SetStyleTextColor(page, c, dc);
  }
  if (IsHeaderCell(name)) {
    page.m_nFontWeight = (page.m_nStyleFlags & kStyleBold) ? 700 : 400;
    SelectStyleFont(page, dc);
  }
  if (page.m_nX == page.m_nCellX && page.m_nY == page.m_nRowY) {  // an empty cell is one line high
    CaretMark(*this, page, dc, false);
    AdvancePenInCell(page, dc, 0, -m_nBaseAscent, m_nBaseLineHeight - m_nBaseAscent);
  } else {
    // A caret right before the tag that closes the cell (after an end tag
    // such as </b>) stands where typing goes: at the end of the cell's last line.
    CaretMark(*this, page, dc, true);
  }
  if (!page.m_bPaintPass) MeasureClosedCell(page, dc);
  else DrawCellFrame(page, dc);
  page.m_bCellOpen = 0;
  page.m_TableState.cellLines = nullptr;
  page.m_nX = page.m_nCellStartX, page.m_nY = page.m_nCellStartY;
  if (page.m_nPos < page.m_nCaret) page.m_bCaretInCell = 0;
}

void CQuorinView::MeasureClosedCell(PageRecord& page, plat::Dc& dc) {
  page.m_nCellWidestLine = std::max(page.m_nCellWidestLine, page.m_nX - page.m_nCellX);
  BreakLine(page, dc, 1, 3);
  page.m_nCellContentHeight = std::max(page.m_nCellContentHeight, page.m_nY - page.m_nRowY);
  const int extra = CellFrameExtent(page);
  // 32-bit sizes: a cell holding a long document is as tall as its text.
  const int needW = page.m_nCellWidestLine + extra;
  const int needH = page.m_nCellContentHeight + extra;
  const size_t col = static_cast<size_t>(page.m_nColumn);
  if (page.m_nSolvedTablePos < 0) {
    if (page.m_nColspan == 1) {
      auto& w = Of(page.m_TableColumnWidths, page)[col];
      w = std::max(w, needW);
    } else {
      int& need = page.m_TableSpanNeeds[static_cast<size_t>(page.m_nTableIndex)][page.m_nColspan * 1000 + page.m_nColumn];
      need = std::max(need, needW);
    }
  }
  auto& heights = Of(page.m_TableRowHeights, page);
  tables::GrowTo(heights, page.m_nRow + 1);
  int& h = heights[static_cast<size_t>(page.m_nRow)];
  if (page.m_nRowspan == 1) h = std::max(h, needH);
  else if (h == 0 && page.m_nSolvedTablePos == page.m_nTablePos) h = needH;
  if (page.m_nColspan == 1) {
    auto& m = Of(page.m_TableMinWidths, page)[col];
    m = std::max(m, page.m_nCellWidestItem + extra);
  }
  if (CellLineMap* cell = page.m_TableState.cellLines) {
    cell->SetRecord(0, page.m_nCellWidestLine, page.m_nCellContentHeight, page.m_nTableCellPadding);
    cell->endToken = page.m_nToken + page.m_bTagPlaced, cell->endTable = page.m_nTableCount;
  }
}

void CQuorinView::DrawCellFrame(PageRecord& page, plat::Dc& dc) {
  const handlers::TableFramesOutsideSelect outside(*this, page, dc);
  const int pad = page.m_nTableCellPadding, spacing = page.m_nTableCellSpacing;
  const int left = page.m_nCellX - pad - 1;
  const int enclosing = EnclosingOffset(page);
  const int top = page.m_nRowY - pad - 1 + enclosing;
  const int table = page.m_nTableIndex;
  if (!page.m_bTableHasBorder) {
    const bool caretInTable = page.m_nCaret > page.m_nTablePos &&
                              page.m_nCaret <= page.m_TableEndPos[static_cast<size_t>(table)];
    if (caretInTable && handlers::ShowsFormatMarks(*this))
      DrawPageFocusRect(page, dc, {left, top, left + page.m_nCellWidth - spacing, top + page.m_nCellHeight - spacing - 1});
  } else {
    plat::ColorRef light, dark;
    TableBorderColors(*this, page, page.m_TableColorTexts[kCellLight], page.m_TableColorTexts[kCellDark], light,
                      dark);
    const int right = left + page.m_nCellWidth - spacing - 1, bottom = top + page.m_nCellHeight - spacing - 1;
    const plat::Pen old = dc.SelectPen({plat::PS_SOLID, 1, dark});
    DrawPageLine(page, dc, left, bottom, left, top);
    DrawPageLine(page, dc, left, top, right, top);
    dc.SelectPen({plat::PS_SOLID, 1, light});
    DrawPageLine(page, dc, right, top, right, bottom);
    DrawPageLine(page, dc, right, bottom, left, bottom);
    dc.SelectPen(old);
  }
  page.m_nCellX += page.m_nCellWidth;
}
