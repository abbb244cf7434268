// The source view's display: metrics, updates from the other views, the
// paint walk, scrolling, activation and printing.
#include "page/source/source_view.h"

#include <algorithm>
#include <climits>
#include <string>

#include "page/source/checker_dialog.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/command_ids.h"
#include "page/view/frame_bars.h"
#include "page/view/page_view_timer.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"

namespace {

constexpr plat::ColorRef kWhite = plat::RGB(255, 255, 255);
constexpr plat::ColorRef kBlack = plat::RGB(0, 0, 0);
constexpr plat::ColorRef kTagRed = plat::RGB(255, 0, 0);
constexpr plat::ColorRef kCommentBlue = plat::RGB(0, 0, 255);
// context, area, objects, paint, filter, shapes, test view
constexpr unsigned kBarsHiddenForSource[] = {230, 227, 231, 235, 233, 142, kBrowseBarId};
constexpr std::pair<int, unsigned> kPageBarsShownByFlag[] = {{0, kFormatBarId}, {1, kElementBarId}, {2, kFormBarId}};
// The fixed face at the screen's size; the printer scales it by its resolution.
constexpr int kScreenFontHeight = 13;
constexpr int kScreenDpi = 96;

plat::Font SourceFont(int height) {
  plat::LogFont lf;
  lf.height = -height;
  lf.pitchAndFamily = plat::FIXED_PITCH | plat::FF_MODERN;
  lf.faceName = "Courier New";
  return plat::Font(lf);
}

// Whether a face keeps every drawable character in its average width: only
// then may a token be drawn as one string.
bool HasFixedCells(const plat::Font& font) {
  const int cell = font.GetTextMetrics().tmAveCharWidth;
  for (int ch = 32; ch <= 126; ++ch)
    if (font.CharWidth(ch) != cell) return false;
  return true;
}

// Draws n cells of text at (x, y), as one string or cell by cell.
void DrawCells(plat::Dc& dc, int x, int y, int cell, int lineHeight, const char* s, int n, bool cellByCell,
               bool opaque) {
  if (!cellByCell) {
    if (opaque) dc.ExtTextOutOpaque(x, y, {x, y, x + n * cell, y + lineHeight}, std::string_view(s, n));
    else dc.TextOut(x, y, std::string_view(s, n));
    return;
  }
  for (int i = 0; i < n; ++i) {
    const int cx = x + i * cell;
    if (opaque) dc.ExtTextOutOpaque(cx, y, {cx, y, cx + cell, y + lineHeight}, std::string_view(s + i, 1));
    else dc.TextOut(cx, y, std::string_view(s + i, 1));
  }
}

// The screen paint: tags red, comments blue, text black, selected cells
// inverted; the caret bar is drawn last, over everything. Neighbouring
// tokens of one colour on a line are drawn as one string: a drawing call per
// token cost several times what the walk does.
struct PaintSink {
  plat::Dc& dc;
  std::string_view text;
  int top, bottom, width, lineHeight, cell;
  bool cellByCell;
  SourceColouring colouring{};
  bool caret = false;
  int caretX = 0, caretY = 0;
  // The tokens not drawn yet: their bytes, where they start, their colour.
  std::string run{};
  int runX = 0, runY = 0;
  SourceColouring::Kind runKind = SourceColouring::kText;

  int StopBelow() const { return bottom; }
  bool Stopped() const { return false; }
  bool Visible(int y) const { return y + lineHeight >= top; }
  void Flush() {
    if (run.empty()) return;
    // The view never scrolls sideways: of a token wider than the window only
    // the cells up to its right edge are ever seen, and only those are drawn.
    const int shown = std::min(static_cast<int>(run.size()), std::max(0, (width - runX + cell - 1) / cell));
    if (shown > 0) {
      dc.SetTextColor(runKind == SourceColouring::kComment ? kCommentBlue
                      : runKind == SourceColouring::kTag   ? kTagRed
                                                           : kBlack);
      DrawCells(dc, runX, runY, cell, lineHeight, run.data(), shown, cellByCell, true);
    }
    run.clear();
  }
  void LineRest(int x, int y) {
    Flush();
    if (Visible(y) && x < width) dc.FillSolidRect({x, y, width, y + lineHeight}, kWhite);
  }
  void Token(int p, int n, int x, int y, int from, int to) {
    const SourceColouring::Kind kind = colouring.Step(text, p, n);
    if (!Visible(y)) return;
    if (!run.empty() && (y != runY || kind != runKind || x != runX + static_cast<int>(run.size()) * cell)) Flush();
    if (run.empty()) runX = x, runY = y, runKind = kind;
    run.append(text.data() + p, static_cast<size_t>(n));
    if (to > from) {
      Flush();
      dc.InvertRect({from, y, to, y + lineHeight});
    }
  }
  void Caret(int x, int y) { caret = true, caretX = x, caretY = y; }
  void TextEnd(int x, int y) {
    Flush();
    if (x < width) dc.FillSolidRect({x, y, width, y + lineHeight}, kWhite);
  }
};

// The printed page: every whole line of the page, in the context's own colour.
struct PrintSink {
  plat::Dc& dc;
  std::string_view text;
  int offset, pageLines, lineHeight, cell;
  bool cellByCell;
  int StopBelow() const { return offset + pageLines * lineHeight; }
  bool Stopped() const { return false; }
  void LineRest(int, int) {}
  void Token(int p, int n, int x, int y, int, int) {
    if (y < offset || y + lineHeight > offset + pageLines * lineHeight) return;
    DrawCells(dc, x, y - offset, cell, lineHeight, text.data() + p, n, cellByCell, false);
  }
  void Caret(int, int) {}
  void TextEnd(int, int) {}
};

}  // namespace

int g_SourceTypingDeferCount = 0;

CSourceView::CSourceView() {
  // The vertical bar always shows: the width the text wraps at never depends
  // on the text's own height, so a size change lays out once.
  KeepScrollBarsShown({false, true});
  MapSourceCommands();
}

CSourceView::~CSourceView() { CloseValidationDialog(); }

CQuorinDoc* CSourceView::GetQuorinDoc() const { return dynamic_cast<CQuorinDoc*>(GetDocument()); }

std::string_view CSourceView::Text() const {
  const CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || !doc->m_pText || doc->m_nLength <= 0) return {};
  return {doc->m_pText, static_cast<size_t>(doc->m_nLength)};
}

const TextJournal* CSourceView::Journal() const {
  const CQuorinDoc* doc = GetQuorinDoc();
  return doc ? &doc->Journal() : nullptr;
}

SourceWalk CSourceView::MakeWalk() const {
  SourceWalk w;
  w.text = Text();
  w.lineHeight = m_nLineHeight;
  w.cellWidth = m_nCellWidth;
  w.width = m_nLayoutWidth;
  w.caret = m_nCaret;
  w.selEnd = m_nSelEnd;
  return w;
}

void CSourceView::TakePositions(const SourceWalk& w) {
  m_nCaretX = w.caretX, m_nCaretY = w.caretY;
  m_nSelX = w.selX, m_nSelY = w.selY;
}

int CSourceView::LayoutText(bool whole) {
  if (m_nLayoutWidth < 1 || m_nLayoutHeight < 1) return 0;
  SourceWalk w = MakeWalk();
  w.caretX = m_nCaretX, w.caretY = m_nCaretY, w.selX = m_nSelX, w.selY = m_nSelY;
  // The window's lines and the caret's: a page of megabytes shows (and
  // takes keys) before the rest of its lines are walked.
  const int below = whole ? INT_MAX : GetScrollPosition().y + m_nLayoutHeight;
  const int height = LayOutSourceIndexed(w, m_Lines, Journal(), below);
  TakePositions(w);
  IndexRestLater();
  return height;
}

void CSourceView::IndexRestLater() {
  if (!m_Lines.Complete()) SetTimer(kSourceIndexTimer, 0);
}

void CSourceView::IndexNextSlice() {
  KillTimer(kSourceIndexTimer);
  if (m_nLayoutWidth < 1 || m_nLayoutHeight < 1 || m_nLineHeight < 1) return;
  const SourceWalk w = MakeWalk();
  // Up to the text first, should it have changed since the last layout.
  m_Lines.Update(w, Journal(), {0, 0});
  SetSourceScrollSizes(m_Lines.Extend(w, kSourceIndexSliceBytes));
  IndexRestLater();
}

int CSourceView::HitTest(int x, int y) {
  if (m_nLayoutWidth < 1 || m_nLayoutHeight < 1) return 0;
  return HitTestSource(MakeWalk(), x, y);
}

void CSourceView::SetSourceScrollSizes(int height) {
  const int lh = m_nLineHeight;
  if (lh >= 1 && lh <= 999 && height >= 0) {
    // A client shorter than two lines still pages by one line.
    const int page = std::max(lh, lh * (m_nLayoutHeight / lh - 1));
    SetScrollSizes({0, height}, {0, page}, {0, lh});
  } else {
    SetScrollSizes({0, 100}, {0, 10}, {0, 1});
  }
}

void CSourceView::Relayout() {
  const plat::Size client = ClientSizeBeside({false, true});
  m_nLayoutWidth = client.cx;
  m_nLayoutHeight = client.cy;
  SetSourceScrollSizes(LayoutText());
}

void CSourceView::ClampSelection() {
  const int len = static_cast<int>(Text().size());
  m_nCaret = std::clamp(m_nCaret, 0, len);
  if (m_nSelEnd != -1) {
    m_nSelEnd = std::min(m_nSelEnd, len);
    if (m_nSelEnd < m_nCaret) m_nSelEnd = -1;
  }
}

void CSourceView::OnInitialUpdate() {
  plat::ScrollView::OnInitialUpdate();
  m_Font = SourceFont(kScreenFontHeight);
  const plat::TextMetrics tm = m_Font.GetTextMetrics();
  m_nLineHeight = tm.tmHeight;
  m_nCellWidth = tm.tmAveCharWidth;
  m_bCellByCell = !HasFixedCells(m_Font);
  m_nCaret = 0, m_nSelEnd = -1;
  Relayout();
  // The caret and selection of the page view beside it (the last one wins).
  if (CQuorinDoc* doc = GetQuorinDoc())
    for (plat::View* v : doc->GetViews())
      if (auto* page = dynamic_cast<CQuorinView*>(v)) m_nCaret = page->m_Page.m_nCaret, m_nSelEnd = page->m_Page.m_nSelEnd;
  ClampSelection();
}

void CSourceView::OnUpdate(plat::View*, const plat::UpdateHint& hint, void* hintObject) {
  switch (hint.kind) {
    case HINT_INSERTED:  // another source view's edit: follow the text
      if (m_nCaret >= hint.position) m_nCaret += hint.count;
      if (m_nSelEnd != -1 && m_nSelEnd >= hint.position) m_nSelEnd += hint.count;
      return;
    case HINT_DELETED:
      if (m_nCaret >= hint.position + hint.count) m_nCaret -= hint.count;
      if (m_nSelEnd != -1 && m_nSelEnd >= hint.position + hint.count) m_nSelEnd -= hint.count;
      return;
    case HINT_UNDO_SAVED:
    case HINT_UNDO_RESTORED:
      return;
    default:
      break;
  }
  if (hint.kind != 0) return;  // a hint of some other kind: nothing of ours
  const plat::Point oldCaret{m_nCaretX, m_nCaretY};
  const bool selectionShown = m_nSelEnd != -1 || hint.position != -1;
  m_nSelEnd = hint.position;
  m_nCaret = hintObject ? *static_cast<const int*>(hintObject) : 0;
  ClampSelection();
  Relayout();
  ScrollCaretIntoView();
  InvalidateLaidOut(oldCaret, selectionShown);
}

void CSourceView::InvalidateLaidOut(plat::Point oldCaret, bool selectionShown) {
  const SourceLineIndex::Band band = m_Lines.TakeChangedBand();
  m_bLinesQueued = true;
  if (selectionShown) return Invalidate(true);
  const plat::Rect client = GetClientRect();
  const int scrollY = GetScrollPosition().y;
  if (band.bottom > band.top) {
    const int bottom = band.bottom == INT_MAX ? client.bottom : band.bottom - scrollY;
    InvalidateRect(plat::Rect{client.left, band.top - scrollY, client.right, bottom}.Intersected(client), true);
  }
  if (oldCaret == plat::Point{m_nCaretX, m_nCaretY}) {
    m_bLinesQueued = band.bottom > band.top;
    return;
  }
  InvalidateLine(oldCaret.y);
  InvalidateLine(m_nCaretY);
}

void CSourceView::InvalidateLine(int y) {
  const plat::Rect client = GetClientRect();
  const int top = y - GetScrollPosition().y;
  InvalidateRect(plat::Rect{client.left, top, client.right, top + m_nLineHeight}.Intersected(client), true);
}

void CSourceView::OnSize(unsigned type, int cx, int cy) {
  plat::ScrollView::OnSize(type, cx, cy);
  const int caret = m_nCaret;
  OnUpdate(nullptr, {0, 0, m_nSelEnd}, const_cast<int*>(&caret));
}

bool CSourceView::OnEraseBkgnd(plat::Dc&) { return true; }

void CSourceView::ScrollToPoint(int x, int y) {
  const plat::Rect client = GetClientRect();
  const plat::Point pos = GetScrollPosition();
  plat::Point next = pos;
  const int left = pos.x, top = pos.y, right = pos.x + client.Width(), bottom = pos.y + client.Height();
  if (x < left) next.x -= left - x;
  else if (x >= right) next.x += x - right + 1;
  if (y < top) next.y -= top - y;
  else if (y >= bottom) next.y += y - bottom + 1;
  if (!(next == pos)) ScrollToPosition(next);
}

void CSourceView::ScrollCaretIntoView() {
  if (m_nLineHeight < 1) return;
  ScrollToPoint(m_nCaretX, m_nCaretY);
  ScrollToPoint(m_nCaretX, m_nCaretY + m_nLineHeight - 1);
}

int CSourceView::DrawSourceText(plat::Dc& dc) {
  const plat::Rect client = GetClientRect();
  const plat::Point pos = GetScrollPosition();
  if (m_nLayoutWidth < 1 || m_nLineHeight < 1) return pos.y;
  dc.SelectFont(m_Font);
  dc.SetBkMode(plat::OPAQUE);
  dc.SetBkColor(kWhite);
  SourceWalk w = MakeWalk();
  PaintSink sink{dc, w.text, pos.y, pos.y + client.Height(), std::max(m_nLayoutWidth, client.Width()),
                 m_nLineHeight, m_nCellWidth, m_bCellByCell};
  // The walk starts at a line above the visible ones (and not behind the
  // caret, whose place it gives): the lines before it draw nothing.
  m_Lines.Update(w, Journal(), {w.caret, pos.y + client.Height()});
  IndexRestLater();
  const SourceLine* start = m_Lines.StartBefore(w.caret, pos.y);
  StartWalkAt(w, start);
  if (start) sink.colouring = start->colouring;
  const int y = WalkSource(w, sink);
  sink.Flush();  // the walk stopped below the window
  TakePositions(w);
  const int bottom = pos.y + client.Height();
  if (y < bottom) dc.FillSolidRect({pos.x, y, pos.x + client.Width(), bottom}, kWhite);
  m_bCaretShown = sink.caret;
  if (sink.caret) dc.InvertRect({sink.caretX, sink.caretY, sink.caretX + 2, sink.caretY + m_nLineHeight});
  return y;
}

void CSourceView::OnDraw(plat::Dc& dc) { DrawSourceText(dc); }

void CSourceView::OnActivateView(bool activate, plat::View* activateView, plat::View* deactiveView) {
  plat::ScrollView::OnActivateView(activate, activateView, deactiveView);
  if (static_cast<int>(activate) == m_bActive) return;
  m_bActive = activate ? 1 : 0;
  if (activate && activateView == deactiveView) Invalidate(true);
  SetBarsForSource(activate);
}

void CSourceView::SetBarsForSource(bool active) {
  plat::MainFrame* main = MainFrameOfView(*this);
  if (!main) return;
  if (active) {
    // The image editor's bars and the test view's navigation have no use here.
    for (unsigned id : kBarsHiddenForSource) ShowFrameBar(*main, id, false);
    const auto& flag = GetPageViewServices().barFlag;
    for (const auto& [which, id] : kPageBarsShownByFlag) ShowFrameBar(*main, id, flag && flag(which) != 0);
  }
  // The font size and paragraph style boxes have nothing to act on here;
  // they come back for the views that have.
  EnableTextStyleBoxes(*main, !active);
}

// ---- Printing: the view's face scaled to the printer, whole lines per page.

void CSourceView::UsePrinterMetrics(plat::Dc& dc) {
  m_nSavedLineHeight = m_nLineHeight, m_nSavedCellWidth = m_nCellWidth;
  m_nSavedWidth = m_nLayoutWidth, m_nSavedHeight = m_nLayoutHeight;
  dc.SelectFont(m_PrinterFont);
  const plat::TextMetrics tm = dc.GetTextMetrics();
  m_nLineHeight = std::max(1, tm.tmHeight);
  m_nCellWidth = std::max(1, tm.tmAveCharWidth);
  m_nLayoutWidth = dc.GetDeviceCaps(plat::HORZRES);
  m_nLayoutHeight = dc.GetDeviceCaps(plat::VERTRES);
}

void CSourceView::RestoreScreenMetrics() {
  m_nLineHeight = m_nSavedLineHeight, m_nCellWidth = m_nSavedCellWidth;
  m_nLayoutWidth = m_nSavedWidth, m_nLayoutHeight = m_nSavedHeight;
}

void CSourceView::OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info) {
  const int dpi = std::max(1, dc.GetDeviceCaps(plat::LOGPIXELSY));
  m_PrinterFont = SourceFont(kScreenFontHeight * dpi / kScreenDpi);
  UsePrinterMetrics(dc);
  const int pageHeight = info.rectDraw.Height() > 0 ? info.rectDraw.Height() : m_nLayoutHeight;
  m_nPrintLinesPerPage = std::max(1, pageHeight / m_nLineHeight);
  const int lines = LayoutText(true) / m_nLineHeight;
  info.minPage = 1;
  info.maxPage = std::max(1, (lines + m_nPrintLinesPerPage - 1) / m_nPrintLinesPerPage);
  RestoreScreenMetrics();
}

void CSourceView::OnPrint(plat::Dc& dc, plat::PrintInfo& info) {
  dc.SetViewportOrg(0, 0);
  UsePrinterMetrics(dc);
  PrintText(dc, m_nPrintLinesPerPage * m_nLineHeight * (info.curPage - 1));
  RestoreScreenMetrics();
}

int CSourceView::PrintText(plat::Dc& dc, int offset) {
  if (!dc.IsPrinting()) return 0;
  dc.SetBkMode(plat::TRANSPARENT);
  SourceWalk w = MakeWalk();
  w.caret = 0, w.selEnd = -1;
  PrintSink sink{dc, w.text, offset, m_nPrintLinesPerPage, m_nLineHeight, m_nCellWidth, !HasFixedCells(dc.GetFont())};
  WalkSource(w, sink);
  return LayOutSource(w);
}

void CSourceView::OnEndPrinting(plat::Dc& dc, plat::PrintInfo& info) {
  plat::ScrollView::OnEndPrinting(dc, info);
  OnUpdate(nullptr, {0, 0, -1}, nullptr);
}

void CSourceView::MapSourceCommands() {
  MapCommand(plat::ID_FILE_PRINT, &CSourceView::OnFilePrint);
  MapCommand(plat::ID_EDIT_UNDO, &CSourceView::OnEditUndo);
  MapUpdate(plat::ID_EDIT_UNDO, &CSourceView::OnUpdateEditUndo);
  MapCommand(plat::ID_EDIT_REDO, &CSourceView::OnEditRedo);
  MapUpdate(plat::ID_EDIT_REDO, &CSourceView::OnUpdateEditRedo);
  MapCommand(plat::ID_EDIT_COPY, &CSourceView::OnEditCopy);
  MapUpdate(plat::ID_EDIT_COPY, &CSourceView::OnUpdateEditCopy);
  MapCommand(plat::ID_EDIT_CUT, &CSourceView::OnEditCut);
  MapUpdate(plat::ID_EDIT_CUT, &CSourceView::OnUpdateEditCut);
  MapCommand(plat::ID_EDIT_PASTE, &CSourceView::OnEditPaste);
  MapUpdate(plat::ID_EDIT_PASTE, &CSourceView::OnUpdateEditPaste);
  MapCommand(ID_EDIT_VALIDATE_HTML, &CSourceView::OnValidateHtml);
  MapInsertCommands();
  MapFindCommands();
}
