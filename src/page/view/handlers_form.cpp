// Form fields drawn the way the platform's controls look, without any
// window: text fields, buttons, check boxes, radio buttons, selects and text
// areas, and the form outline of the edit view.
#include <algorithm>
#include <cctype>

#include "page/engine/tag_scanner.h"
#include "page/engine/element_chain.h"
#include "page/view/font_cache.h"
#include "page/view/handlers_common.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_maps.h"

using handlers::Attr;

namespace {

// Cells of the form-field strip (15 pixels wide each).
constexpr int kUpArrow = 0, kDownArrow = 15, kLeftArrow = 30, kRightArrow = 45, kThumb = 60, kChecked = 75,
              kUnchecked = 90, kRadioOn = 105, kRadioOff = 120, kDropButton = 135;
constexpr plat::ColorRef kButtonFace = plat::RGB(192, 192, 192);
// Columns and rows from pages are held to what can be drawn.
constexpr int kMaxFieldCells = 1000;

void DrawPiece(CQuorinView& view, PageRecord& page, plat::Dc& dc, int cell, int x, int y,
               uint32_t rop = plat::SRCCOPY) {
  const int h = cell == kDropButton ? 22 : 15;
  handlers::DrawPicture(page, dc, handlers::GetPageArtwork().formField, x, y, ScalePixels(view.m_Paint, 15, dc),
                        ScalePixels(view.m_Paint, h, dc), cell, 0, 15, h, rop);
}

void Line(PageRecord& page, plat::Dc& dc, plat::ColorRef color, std::initializer_list<plat::Point> points) {
  const plat::Pen old = dc.SelectPen({plat::PS_SOLID, 1, color});
  auto it = points.begin();
  MoveToPage(page, dc, it->x, it->y);
  for (++it; it != points.end(); ++it) LineToPage(page, dc, it->x, it->y);
  dc.SelectPen(old);
}

// The four sides of the box from (x1, y1) to (x2, y2), both corners included.
void Outline(PageRecord& page, plat::Dc& dc, plat::ColorRef color, int x1, int y1, int x2, int y2) {
  Line(page, dc, color, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

void FillBox(PageRecord& page, plat::Dc& dc, int x1, int y1, int x2, int y2, plat::ColorRef color) {
  FillPageRectWithBrush(page, dc, {x1, y1, x2, y2}, plat::Brush::Solid(color));
}

// The field's box inverted when the selection covers the tag, then the caret
// at the pen when it stands at the field.
void FieldSelectionAndCaret(CQuorinView& view, PageRecord& page, plat::Dc& dc, int x, int y, int w, int h) {
  if (!page.m_bPaintPass) return;
  if (page.m_nPos >= page.m_nCaret && page.m_nSelEnd >= page.m_nTagEnd && w > 0) {
    FillPageRect(view.m_Paint, view.m_Caret, page, dc, x, y, w, h);
    page.m_bCaretDrawn = 1;
  }
  CaretMark(view, page, dc, false);
}

void RestoreTextFont(CQuorinView& view, PageRecord& page, plat::Dc& dc) {
  SelectProportionalFace(page);
  view.SetFontSizeIndex(page, page.m_nSizeBits & 7);
  view.SelectStyleFont(page, dc);
}

void SelectFieldFont(CQuorinView& view, PageRecord& page, plat::Dc& dc, bool fixed) {
  if (fixed)
    SelectFixedFace(page);
  else
    page.m_strCreateFace = "System";
  page.m_nFontHeight = 16;
  view.SelectStyleFont(page, dc);
}

// How far below the pen a cell's vertical alignment moved the cell's
// content: the paint walk's pen in a cell stands where the layout's did, and
// a field's box and the frame the format marks draw around a form move down
// with the runs around them (the layout's offset is none: the table's
// placing moves its tokens).
int CellContentDrop(const PageRecord& page) { return InTableCell(page) ? page.m_nCellContentOffset : 0; }

// Text fields and buttons hang above the baseline in Navigator mode and are
// centred on it in Internet Explorer mode.
int FieldTop(const CQuorinView& view, const PageRecord& page) {
  if (handlers::IsExplorerMode(view)) return LineBaseline(page) - page.m_nLineHeight / 2 - 12 + CellContentDrop(page);
  return LineBaseline(page) - 20 + CellContentDrop(page);
}

void AdvanceField(CQuorinView& view, PageRecord& page, plat::Dc& dc, int width, int navTop, int navBottom,
                  int ieTop, int ieBottom) {
  if (handlers::IsExplorerMode(view))
    view.AdvancePen(page, dc, width, ieTop, ieBottom);
  else
    view.AdvancePen(page, dc, width, navTop, navBottom);
}

// Layout only: a field's box stands on the line at y (from the line's
// baseline), final once the line's height is.
void SetFieldToken(PageRecord& page, int x, int y, int w, int h) {
  const int token = page.m_nToken;
  if (page.m_bPaintPass || token >= static_cast<int>(page.m_TokenX.size())) return;
  page.m_TokenX[token] = x, page.m_TokenTop[token] = y, page.m_TokenWidth[token] = w;
  page.m_TokenHeight[token] = page.m_TokenBoxHeight[token] = h;
  page.m_LineBoxes.push_back({token, y - LineBaseline(page), PageRecord::kObjectBox, 0});
}

void TextField(CQuorinView& view, PageRecord& page, plat::Dc& dc, const std::string& attrs, bool password) {
  SelectFieldFont(view, page, dc, true);
  const int size = std::clamp(handlers::AttrNumber(attrs, "size", 8), 0, kMaxFieldCells);
  const int w = size * page.m_nSpaceWidth;
  const int x0 = page.m_nX + 2, y0 = FieldTop(view, page);
  SetFieldToken(page, x0, y0, w, 24);
  if (page.m_bPaintPass) {
    PatBltPage(page, dc, x0, y0, w, 24, plat::WHITENESS);
    Line(page, dc, plat::RGB(0, 0, 0),
         {{x0, y0 + 23}, {x0, y0}, {x0 + w - 1, y0}, {x0 + w - 1, y0 + 23}, {x0, y0 + 23}});
    std::string value;
    if (Attr(attrs, "value", value)) {
      DrawnText shown = DrawnValue(value);
      if (password) shown = {std::string(shown.size(), '*'), {}};  // a star for each character
      plat::Rect box{x0 + 3, y0 + (24 - page.m_nLineHeight) / 2, x0 + w - 2, y0 + 22};
      DrawPageTextInRect(page, dc, shown, box, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    }
  }
  FieldSelectionAndCaret(view, page, dc, x0, y0, w, 24);
  AdvanceField(view, page, dc, w + 6, -20, 4, -12, 12);
  RestoreTextFont(view, page, dc);
}

void PaintButton(PageRecord& page, plat::Dc& dc, const DrawnText& label, int x0, int y0, int w) {
  const int x1 = x0 + w - 1;
  FillBox(page, dc, x0, y0, x0 + w - 1, y0 + 23, kButtonFace);
  const plat::ColorRef black = plat::RGB(0, 0, 0), white = plat::RGB(255, 255, 255),
                       shadow = plat::RGB(128, 128, 128);
  Line(page, dc, black, {{x0, y0 + 22}, {x0, y0}});
  Line(page, dc, black, {{x0 + 1, y0}, {x1, y0}});
  Line(page, dc, black, {{x1, y0 + 1}, {x1, y0 + 23}});
  Line(page, dc, black, {{x1 - 1, y0 + 23}, {x0, y0 + 23}});
  Line(page, dc, white, {{x0 + 1, y0 + 21}, {x0 + 1, y0 + 1}, {x1 - 2, y0 + 1}});
  Line(page, dc, white, {{x0 + 2, y0 + 20}, {x0 + 2, y0 + 2}, {x1 - 3, y0 + 2}});
  Line(page, dc, shadow, {{x0 + 1, y0 + 22}, {x1 - 1, y0 + 22}, {x1 - 1, y0 + 1}});
  Line(page, dc, shadow, {{x0 + 2, y0 + 21}, {x1 - 2, y0 + 21}, {x1 - 2, y0 + 2}});
  const int top = y0 + (24 - page.m_nLineHeight) / 2;
  plat::Rect box{x0 + page.m_nSpaceWidth, top, x1 + 1 - page.m_nSpaceWidth, top + page.m_nLineHeight};
  DrawPageTextInRect(page, dc, label, box, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

void Button(CQuorinView& view, PageRecord& page, plat::Dc& dc, const std::string& attrs, bool reset) {
  SelectFieldFont(view, page, dc, false);
  std::string value;
  const DrawnText label = DrawnValue(Attr(attrs, "value", value) ? value : reset ? "Reset" : "Submit");
  const int w = 2 * page.m_nSpaceWidth + DrawnWidth(dc, label);
  const int x0 = page.m_nX + 2, y0 = FieldTop(view, page);
  SetFieldToken(page, x0, y0, w, 24);
  if (page.m_bPaintPass) PaintButton(page, dc, label, x0, y0, w);
  FieldSelectionAndCaret(view, page, dc, x0, y0, w, 24);
  AdvanceField(view, page, dc, w + 6, -20, 4, -12, 12);
  RestoreTextFont(view, page, dc);
}

void CheckField(CQuorinView& view, PageRecord& page, plat::Dc& dc, const std::string& attrs, bool radio) {
  const int x0 = page.m_nX + 2, y0 = LineBaseline(page) - 14 + CellContentDrop(page);
  SetFieldToken(page, x0, y0, 18, 18);
  std::string value;
  const bool checked = Attr(attrs, "checked", value);
  if (page.m_bPaintPass) {
    const int cell = radio ? (checked ? kRadioOn : kRadioOff) : (checked ? kChecked : kUnchecked);
    DrawPiece(view, page, dc, cell, x0, y0, plat::SRCAND);
  }
  FieldSelectionAndCaret(view, page, dc, x0, y0, 18, 18);
  AdvanceField(view, page, dc, 24, -14, 4, -9, 9);
  if (!radio) RestoreTextFont(view, page, dc);
}

// Opens a select or text area: the field's start, the line state it
// interrupts, and the clip of its text.
void StartFieldBox(PageRecord& page, int clipRight, int clipBottom) {
  page.m_nFieldX = page.m_nX;
  page.m_FieldState[0] = page.m_nY;
  page.m_FieldState[1] = page.m_nLineMaxX;
  page.m_FieldState[2] = page.m_nLineTop;
  page.m_FieldState[3] = page.m_nLineBottom;
  page.m_nFieldClipRight = clipRight;
  page.m_nFieldClipBottom = clipBottom;
  page.m_nLineBottom = page.m_nLineHeight;
  page.m_nLineTop = 0;
}

void EndFieldBox(PageRecord& page) {
  page.m_nLineMaxX = page.m_FieldState[1];
  page.m_nLineTop = page.m_FieldState[2];
  page.m_nLineBottom = page.m_FieldState[3];
  page.m_nX = page.m_nFieldX;
  page.m_nY = page.m_FieldState[0];
}

// The top of a select or text area box of height h.
int BoxTop(const CQuorinView& view, const PageRecord& page, plat::Dc& dc, int h, int savedLineTop) {
  const int startY = page.m_FieldState[0] + CellContentDrop(page);
  if (handlers::IsExplorerMode(view)) return startY - h / 2 - savedLineTop;
  return startY + ScalePixels(view.m_Paint, 4, dc) - savedLineTop - h;
}

void AdvanceBox(CQuorinView& view, PageRecord& page, plat::Dc& dc, int d, int h) {
  const int four = ScalePixels(view.m_Paint, 4, dc);
  AdvanceField(view, page, dc, d + ScalePixels(view.m_Paint, 6, dc), four - h, four, -h / 2, h - h / 2);
}

int SelectHeight(const PaintState& paint, const PageRecord& page, const plat::Dc& dc) {
  return page.m_nFieldRows == 1 ? ScalePixels(paint, 24, dc) : page.m_nFieldRows * page.m_nLineHeight;
}
int SelectWidth(const PaintState& paint, const PageRecord& page, const plat::Dc& dc) {
  return ScalePixels(paint, 16, dc) + page.m_nAvgCharWidth * page.m_nFieldCols;
}
int TextareaWidth(const PaintState& paint, const PageRecord& page, const plat::Dc& dc) {
  return ScalePixels(paint, 16, dc) + page.m_nSpaceWidth * page.m_nFieldCols;
}
int TextareaHeight(const PaintState& paint, const PageRecord& page, const plat::Dc& dc) {
  return ScalePixels(paint, 16, dc) + page.m_nLineHeight * page.m_nFieldRows;
}

void PaintSelectFrame(PageRecord& page, plat::Dc& dc, int x0, int y0, int d, int h, CQuorinView& view) {
  const plat::ColorRef black = plat::RGB(0, 0, 0);
  Outline(page, dc, black, x0, y0, x0 + d - 17, y0 + h - 1);
  Outline(page, dc, black, x0 + d - 17, y0, x0 + d - 1, y0 + h - 1);
  const int bx = x0 + d - 16;
  if (page.m_nFieldRows == 1) {
    DrawPiece(view, page, dc, kDropButton, bx, y0 + 1);
    return;
  }
  FillBox(page, dc, bx, y0 + 1, x0 + d - 1, y0 + h - 1, kButtonFace);
  Outline(page, dc, black, x0 + d - 17, y0 + h - 17, x0 + d - 1, y0 + h - 1);
  Outline(page, dc, black, x0 + d - 17, y0 + 16, x0 + d - 1, y0 + 32);
  DrawPiece(view, page, dc, kUpArrow, bx, y0 + 1);
  DrawPiece(view, page, dc, kDownArrow, bx, y0 + h - 16);
  DrawPiece(view, page, dc, kThumb, bx, y0 + 17);
}

void PaintTextareaBars(PageRecord& page, plat::Dc& dc, int x0, int y0, int d, int h, CQuorinView& view) {
  const plat::ColorRef black = plat::RGB(0, 0, 0), light = plat::RGB(224, 224, 224);
  const int right = x0 + d - 1, bottom = y0 + h - 1;
  // Vertical bar in the right 16 pixels, horizontal bar in the bottom 16.
  FillBox(page, dc, right - 15, y0, right + 1, bottom - 15, kButtonFace);
  FillBox(page, dc, x0, bottom - 15, right - 15, bottom + 1, kButtonFace);
  Outline(page, dc, black, right - 16, y0, right, bottom - 16);
  Outline(page, dc, black, x0, bottom - 16, right - 16, bottom);
  Line(page, dc, light, {{right - 15, bottom - 17}, {right - 15, y0 + 1}, {right - 1, y0 + 1}});
  Line(page, dc, light, {{x0 + 1, bottom - 1}, {x0 + 1, bottom - 15}, {right - 17, bottom - 15}});
  DrawPiece(view, page, dc, kUpArrow, right - 15, y0 + 1);
  DrawPiece(view, page, dc, kDownArrow, right - 15, bottom - 31);
  DrawPiece(view, page, dc, kThumb, right - 15, y0 + 17);
  DrawPiece(view, page, dc, kLeftArrow, x0 + 1, bottom - 15);
  DrawPiece(view, page, dc, kRightArrow, right - 31, bottom - 15);
  DrawPiece(view, page, dc, kThumb, x0 + 17, bottom - 15);
}

// The option of the select whose start tag ends at `from` that a drop-down
// list shows: the first one marked selected, else the first.
int ShownOption(const char* text, int length, int from) {
  int option = 0;
  for (int i = from; i < length; ++i) {
    if (text[i] != '<') continue;
    std::string name, attrs;
    const int end = ScanTagAt(text, length, i, name, attrs);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "/select" || name == "select" || name == "textarea" || name == "/form") break;
    if (name == "option") {
      std::string v;
      if (Attr(attrs, "selected", v)) return option;
      ++option;
    }
    i = std::max(i, end);
  }
  return 0;
}

}  // namespace

bool handlers::PlaceFieldText(CQuorinView& view, PageRecord& page, plat::Dc& dc, FieldTextPlace& place) {
  const int startY = page.m_FieldState[0], savedLineTop = page.m_FieldState[2];
  const int lineOffset = page.m_nY - startY;  // the field's own lines, one line height each
  const int x0 = page.m_nFieldX + ScalePixels(view.m_Paint, 2, dc);
  if (page.m_bInSelect) {
    const int h = SelectHeight(view.m_Paint, page, dc), d = SelectWidth(view.m_Paint, page, dc);
    const int y0 = BoxTop(view, page, dc, h, savedLineTop);
    place.right = x0 + d - 17, place.bottom = y0 + h;
    if (page.m_nFieldRows == 1) {
      // A drop-down list shows one option, centred in its box.
      place.top = y0 + (h - page.m_nLineHeight) / 2;
      place.dx = x0 + page.m_nSpaceWidth - page.m_nFieldX;
      return std::max(page.m_nFieldOption, 0) == page.m_nFieldShownOption;
    }
    place.top = y0 + lineOffset;  // a list box is as high as its rows
    place.dx = x0 + 4 - page.m_nFieldX;
    return true;
  }
  const int h = TextareaHeight(view.m_Paint, page, dc), d = TextareaWidth(view.m_Paint, page, dc);
  const int y0 = BoxTop(view, page, dc, h, savedLineTop);
  place.right = x0 + d - 17, place.bottom = y0 + h - 16;  // left of and above the scroll bars
  place.top = y0 + lineOffset;
  place.dx = x0 + 4 - page.m_nFieldX;
  return true;
}

void handlers::PlaceFieldToken(CQuorinView& view, PageRecord& page, plat::Dc& dc, int token) {
  FieldTextPlace place;
  PlaceFieldText(view, page, dc, place);
  page.m_TokenX[static_cast<size_t>(token)] += place.dx;
  // The box hangs from the baseline of the line the field stands on.
  const int fieldBaseline = page.m_FieldState[0] - page.m_FieldState[2];
  page.m_LineBoxes.push_back({token, place.top - fieldBaseline, PageRecord::kObjectBox, 0});
}

void CQuorinView::HandleTagForm(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                                const std::string&) {
  if (!closing) {
    if (page.m_bInForm) return;  // a form inside a form is ignored
    page.m_bInForm = 1;
    if (page.m_nCaret >= page.m_nPos) {
      PushElementChain(page, {kElementForm, page.m_nPos});
      page.m_bCaretInForm = 1;
    }
    page.m_bLineBroken = 1;
    ParagraphBreak(*this, page, dc);
    page.m_nFormTop = page.m_nY - page.m_nLineHeight / 3 + CellContentDrop(page);
    return;
  }
  CaretMark(*this, page, dc, false);
  // An end tag with no form open closes none, and frames none: the frame it
  // drew would stand over the one the form before it drew, and the marks
  // are inverted, so each would take the other's shared edges away.
  const bool closesForm = page.m_bInForm != 0;
  page.m_bInForm = 0;
  if (page.m_nPos < page.m_nCaret) {
    handlers::DropInnermostChainEntry(page);
    page.m_bCaretInForm = 0;
  }
  page.m_bLineBroken = 1;
  page.m_bBlockToken = 1;
  EndLineIfUsed(*this, page, dc);
  EndLine(*this, page, dc);
  page.m_nFormBottom = page.m_nY - 2 * page.m_nLineHeight / 3 + CellContentDrop(page);
  if (closesForm && FramesFormAtItsEnd(page))
    DrawPageFocusRect(page, dc, {4, page.m_nFormTop, page.m_nPageRightMargin - 1, page.m_nFormBottom});
}

void CQuorinView::HandleTagInput(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                                 const std::string& attrs) {
  if (closing) return;
  if (page.m_nPos == page.m_nCaret) PushElementChain(page, {kElementInput, page.m_nPos});
  std::string type;
  if (!Attr(attrs, "type", type)) type = "text";
  type = handlers::Upper(type);
  if (type == "TEXT" || type == "PASSWORD")
    TextField(*this, page, dc, attrs, type == "PASSWORD");
  else if (type == "CHECKBOX" || type == "RADIO")
    CheckField(*this, page, dc, attrs, type == "RADIO");
  else if (type == "RESET" || type == "SUBMIT")
    Button(*this, page, dc, attrs, type == "RESET");
  // hidden, image, file, button and the rest take no room
}

void CQuorinView::HandleTagSelect(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                  int closing, const std::string& attrs) {
  if (closing) {
    if (page.m_nPos < page.m_nCaret) handlers::DropInnermostChainEntry(page);
    // An end tag with no select open (stray, or a select nested in a text
    // area) has no saved line to return to: it changes nothing else.
    if (!page.m_bInSelect) return;
    page.m_bFieldText = 0, page.m_bInSelect = 0;
    if (page.m_nPos < page.m_nCaret) page.m_bCaretInSelect = 0, page.m_bCaretInFormField = 0;
    const int savedLineTop = page.m_FieldState[2];
    EndFieldBox(page);
    if (page.m_bPaintPass) handlers::EndSelectClip(*this, page, dc);
    const int h = SelectHeight(m_Paint, page, dc), d = SelectWidth(m_Paint, page, dc);
    const int x0 = page.m_nFieldX + ScalePixels(m_Paint, 2, dc), y0 = BoxTop(*this, page, dc, h, savedLineTop);
    if (page.m_bPaintPass) PaintSelectFrame(page, dc, x0, y0, d, h, *this);
    AdvanceBox(*this, page, dc, d, h);
    RestoreTextFont(*this, page, dc);
    page.m_bLineBroken = 1;
    return;
  }
  if (page.m_nPos < page.m_nCaret) PushElementChain(page, {kElementSelect, page.m_nPos});
  if (page.m_bFieldText || page.m_bInSelect) return;  // a nested select is ignored
  page.m_bInSelect = 1, page.m_bFieldText = 1;
  page.m_nFieldOption = -1;
  if (page.m_bPaintPass) page.m_nFieldShownOption = ShownOption(page.m_pPageText, page.m_nPageTextLength, page.m_nTagEnd + 1);
  if (page.m_nCaret >= page.m_nPos) page.m_bCaretInSelect = 1, page.m_bCaretInFormField = 1;
  SelectFieldFont(*this, page, dc, false);
  page.m_nFieldCols = 40;
  page.m_nFieldRows = std::clamp(handlers::AttrNumber(attrs, "size", 1), 0, kMaxFieldCells);
  const int h = SelectHeight(m_Paint, page, dc), d = SelectWidth(m_Paint, page, dc);
  const int savedLineTop = page.m_nLineTop;
  StartFieldBox(page, page.m_nX + page.m_nAvgCharWidth * page.m_nFieldCols, page.m_nY + h);
  if (!page.m_bPaintPass) return;
  const int x0 = page.m_nFieldX + ScalePixels(m_Paint, 2, dc), y0 = BoxTop(*this, page, dc, h, savedLineTop);
  PatBltPage(page, dc, x0, y0, d, h, plat::WHITENESS);
  // What stands between a select's tags shows only in its box: its options
  // are cut to it, and the rest is laid out out of sight, below the line
  // the select's end takes the pen back up to, where the page that follows
  // goes on and a paint starting behind the select draws nothing of it.
  m_Paint.m_nSelectStart = page.m_nPos;
  m_Paint.m_rcOutsideSelect = dc.GetClipBox();
  dc.SaveDC();
  const int ox = page.m_ptScrollOrigin[0], oy = page.m_ptScrollOrigin[1];
  dc.IntersectClipRect({x0 - ox, y0 - oy, x0 + d - ox, y0 + h - oy});
}

handlers::TableFramesOutsideSelect::TableFramesOutsideSelect(const CQuorinView& view, const PageRecord& page,
                                                             plat::Dc& dc) {
  const int select = view.m_Paint.m_nSelectStart;
  if (!page.m_bPaintPass || select < 0 || page.m_nTablePos >= select) return;
  lifted_ = &dc;
  dc.SaveDC();
  dc.SelectClipRect(&view.m_Paint.m_rcOutsideSelect);
}

handlers::TableFramesOutsideSelect::~TableFramesOutsideSelect() {
  if (lifted_) lifted_->RestoreDC(-1);
}

void handlers::EndSelectClip(CQuorinView& view, PageRecord& page, plat::Dc& dc) {
  if (view.m_Paint.m_nSelectStart < 0) return;
  view.m_Paint.m_nSelectStart = -1;
  dc.RestoreDC(-1);
  // The clip's end takes the colour back to the select's start; the text's is the walk's.
  if (dc.GetTextColor() != page.m_crTextColor) dc.SetTextColor(page.m_crTextColor);
}

void CQuorinView::HandleTagOption(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                  int closing, const std::string&) {
  if (closing) return;
  page.m_bLineBroken = 1;
  // Outside a select an option is a stray tag: the field's place it would
  // read is what the last field of some walk left.
  if (!page.m_bInSelect) return;
  ++page.m_nFieldOption;
  // Each option after the first starts a new line inside the select.
  if (page.m_nX > page.m_nFieldX || page.m_nY > page.m_FieldState[0]) EndLine(*this, page, dc);
}

void CQuorinView::HandleTagTextarea(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                    int closing, const std::string& attrs) {
  if (closing) {
    if (page.m_nPos < page.m_nCaret) handlers::DropInnermostChainEntry(page);
    if (!page.m_bInTextarea) return;  // no text area open: nothing to close
    // The end tag takes the room below the last line of text, down to the
    // box's horizontal bar: a click there, or anywhere in a text area with
    // no text, puts the caret at the end of the area's text. The layout
    // sets it; a paint walk (which may start inside the area) reads it.
    if (const int token = page.m_nToken;
        !page.m_bPaintPass && token >= 0 && token < static_cast<int>(page.m_TokenHeight.size())) {
      handlers::FieldTextPlace place;
      handlers::PlaceFieldText(*this, page, dc, place);
      page.m_TokenHeight[static_cast<size_t>(token)] = std::max(page.m_nLineHeight, place.bottom - place.top);
    }
    page.m_bInTextarea = 0, page.m_bFieldText = 0;
    page.m_bRawText = 0, page.m_strAwaitedEndTag.clear();
    if (page.m_bPaintPass && !page.m_bCaretDrawn && page.m_nPos >= page.m_nCaret && page.m_nCaret >= 0)
      PlaceCaretBar(m_Paint, m_Caret, page, dc, page.m_nLineHeight);
    if (page.m_nPos < page.m_nCaret) page.m_bCaretInTextarea = 0, page.m_bCaretInFormField = 0;
    const int savedLineTop = page.m_FieldState[2];
    EndFieldBox(page);
    const int h = TextareaHeight(m_Paint, page, dc), d = TextareaWidth(m_Paint, page, dc);
    const int x0 = page.m_nFieldX + ScalePixels(m_Paint, 2, dc), y0 = BoxTop(*this, page, dc, h, savedLineTop);
    if (page.m_bPaintPass) PaintTextareaBars(page, dc, x0, y0, d, h, *this);
    AdvanceBox(*this, page, dc, d, h);
    page.m_bWrap = 1;
    RestoreTextFont(*this, page, dc);
    page.m_bLineBroken = 1;
    return;
  }
  if (page.m_bFieldText || page.m_bInTextarea) return;
  page.m_bInTextarea = 1, page.m_bFieldText = 1;
  // As in a browser, the contents are text up to the end tag: markup there is shown as written.
  page.m_bRawText = 1, page.m_strAwaitedEndTag = "/textarea";
  CaretMark(*this, page, dc, false);
  if (page.m_nCaret >= page.m_nPos) {
    PushElementChain(page, {kElementTextarea, page.m_nPos});
    page.m_bCaretInTextarea = 1, page.m_bCaretInFormField = 1;
  }
  page.m_bWrap = 0;
  SelectFieldFont(*this, page, dc, true);
  page.m_nFieldCols = std::clamp(handlers::AttrNumber(attrs, "cols", 40), 0, kMaxFieldCells);
  page.m_nFieldRows = std::clamp(handlers::AttrNumber(attrs, "rows", 4), 0, kMaxFieldCells);
  const int d = TextareaWidth(m_Paint, page, dc), h = TextareaHeight(m_Paint, page, dc);
  const int savedLineTop = page.m_nLineTop;
  StartFieldBox(page, page.m_nX + d - 16, page.m_nY + h - 16);
  if (page.m_bPaintPass)
    PatBltPage(page, dc, page.m_nFieldX + ScalePixels(m_Paint, 2, dc), BoxTop(*this, page, dc, h, savedLineTop), d, h,
               plat::WHITENESS);
}

void CQuorinView::CloseOpenField(PageRecord& page, plat::Dc& dc, const plat::Rect& clip) {
  const char* name = page.m_bInTextarea ? "textarea" : page.m_bInSelect ? "select" : nullptr;
  if (!name) return;
  // Through the tag map, as an end tag in the page would be handled.
  const auto& map = TagHandlerMapForMode(m_Display.m_nBrowserMode);
  const auto field = map.find(name);
  if (field != map.end() && field->second.handler) (this->*(field->second.handler))(page, dc, clip, name, 1, std::string());
}
