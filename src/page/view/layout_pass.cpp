// The layout machinery: page reset, the passes over the page, the repeat
// rule and tag dispatch.
#include <algorithm>
#include <array>
#include <string_view>

#include "page/engine/entities.h"
#include "page/engine/tag_scanner.h"
#include "page/engine/element_chain.h"
#include "page/view/caret_place.h"
#include "page/view/handlers_common.h"
#include "page/view/layout_state.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_maps.h"
#include "page/view/walk_lists.h"

std::string g_LastTagName;

int IsClosingHeadingTag() {
  const std::string& n = g_LastTagName;
  return n.size() == 3 && n[0] == '/' && n[1] == 'h' && n[2] >= '1' && n[2] <= '6' ? 1 : 0;
}

namespace {

// Whole-page runs of LayoutUntilStable are bounded (as are the restarts of one
// tag within a walk): at the bound the layout is accepted as it stands.
constexpr int kMaxPageRuns = 16;

// Where the page's structure tags stand: what editing reads of them (where
// typing may go, where the body ends) is the layout's.
std::array<int*, 14> StructureMarkers(PageRecord& page) {
  return {&page.m_nHeadStart, &page.m_nHeadEnd,  &page.m_nHtmlStart,   &page.m_nHtmlEnd,   &page.m_nTitleStart,
          &page.m_nTitleEnd,  &page.m_nBodyStart, &page.m_nBodyEnd,    &page.m_nBodyStartGt, &page.m_nBodyEndGt,
          &page.m_nNoframesStart, &page.m_nNoframesEnd, &page.m_nNoframesStartGt, &page.m_nNoframesEndGt};
}

void ResetMarkers(PageRecord& page) {
  for (int* m : StructureMarkers(page)) *m = -1;
}

void ResetStyle(CQuorinView& view, PageRecord& page, plat::Dc& dc, const char* text, int length,
                const plat::Rect& rect, int mode) {
  page.m_strFace.clear();
  page.m_strFixedFace = "Courier New";
  page.m_strProportionalFace = "Times New Roman";
  page.m_pPageText = text;
  page.m_nPageTextLength = length;
  page.m_bPaintPass = mode;
  page.m_nBgRed = page.m_nBgGreen = page.m_nBgBlue = PageRecord::kDefaultBackground;
  page.m_nTextRed = page.m_nTextGreen = page.m_nTextBlue = 0;
  page.m_nBodyTextRed = page.m_nBodyTextGreen = page.m_nBodyTextBlue = 0;
  page.m_nLinkRed = 0, page.m_nLinkGreen = 0, page.m_nLinkBlue = 255;
  page.m_nVisitedRed = 127, page.m_nVisitedGreen = 0, page.m_nVisitedBlue = 127;
  page.m_nActiveRed = 255, page.m_nActiveGreen = 0, page.m_nActiveBlue = 0;
  page.m_nPos = 0, page.m_nX = 0, page.m_nY = 0, page.m_nMaxX = 0;
  const int width = rect.Width();
  page.m_nRightMargin = width;
  page.m_nLeftMargin = page.m_nLineStartX = page.m_nPageLeftMargin = 8;
  // The first line starts empty at the margin, as every later line does; not
  // with what the previous walk's last line left.
  page.m_nLineMaxX = page.m_nLineStartX;
  page.m_nLineAlign = 0, page.m_nLineAlignRight = width;
  page.m_nLineFirstToken = 0, page.m_nLineFirstTable = 0;
  page.m_nPageRightMargin = width;
  page.m_nLeftFloatCount = page.m_nRightFloatCount = 0;
  page.m_nLineTop = page.m_nLineBottom = 0;
  page.m_bTextVisible = 1;
  page.m_nHiddenTextDepth = 0;
  page.m_bRawText = 0;
  page.m_bWrap = 1;
  page.m_bNoBreak = 0;
  page.m_bFieldText = 0;
  page.m_bItalic = page.m_bUnderline = page.m_bStrikeOut = 0;
  page.m_nFontHeight = 19, page.m_nFontWeight = 400, page.m_nBaseFontSize = 3;
  page.m_nStyleFlags = 0, page.m_nSizeBits = 0;
  page.m_nAlign = 0, page.m_nAlignSource = 0;
  page.m_strCreateFace = page.m_strProportionalFace;
  view.SetUnderline(page, 0), view.SetItalic(page, 0), view.SetBold(page, 0), view.SetStrikeOut(page, 0);
  view.SetFontSize(page, 2);
  page.m_crTextColor = plat::RGB(0, 0, 0);
  dc.SetTextColor(page.m_crTextColor);
  page.m_bBlockToken = page.m_bPrevBlockToken = page.m_bLineBroken = 0;
  page.m_bCaretDrawn = 0;
  page.m_bCaretAfterTag = 0;
  page.m_bCaretInCell = 0;
  page.m_nCellContentOffset = 0;
  ResetMarkers(page);
}

void ResetStacks(PageRecord& page) {
  const size_t n = 32;
  page.m_FontStackColor.assign(n, static_cast<int>(page.m_crTextColor));
  page.m_FontStackSize.assign(n, page.m_nSizeBits & 7);
  page.m_FontStackWeight.assign(n, page.m_nFontWeight);
  page.m_FontStackHeight.assign(n, page.m_nFontHeight);
  page.m_FontStackCreateFace.assign(n, page.m_strCreateFace);
  page.m_FontStackColorText.assign(n, std::string());
  page.m_FontStackItalic.assign(n, page.m_bItalic);
  page.m_FontStackStrikeOut.assign(n, page.m_bStrikeOut);
  page.m_FontStackUnderline.assign(n, page.m_bUnderline);
  page.m_nFontStackDepth = 0;
  page.m_AlignStack.assign(n, 0);
  page.m_nAlignStackDepth = 0;
  page.m_nInlineStyleDepth = 0;
  page.m_nCaretInlineDepth = 0;
  page.m_nListDepth = 0;
  ResetContentTagState(page);
  page.m_nTableIndex = -1;
  page.m_nEnclosingTable = -1;
  page.m_nTableCount = 0;
  page.m_TableState = {};
  page.m_nSolvedTablePos = -1;
  page.m_nTableAtCaret = -1;
  page.CellOccupancyMap.clear();
  ClearElementChain(page);
}

}  // namespace

void CQuorinView::BeginWalk() {
  m_Layout.m_LinkFolders.BeginWalk(GetLinkContext());
  ++m_TableMeasures.walk;
  m_TableRestarts.Clear();
}

void CQuorinView::BuildPageStart(PageRecord& page, plat::Dc& dc, const char* text, int length,
                                 const plat::Rect& pageRect, int mode) {
  BeginWalk();
  ResetStyle(*this, page, dc, text, length, pageRect, mode);
  HandlerIndexForMode(m_Display.m_nBrowserMode).Use(TagHandlerMapForMode(m_Display.m_nBrowserMode));
  if (mode == 0) {
    // The lists the walk appends to were cut back to nothing (ReleaseLayoutObjects).
    page.m_nSoundDevice = -99;
    page.m_pEditedArea = nullptr;
  }
  page.m_nAnim = -1;
  ResetStacks(page);
  ResetFrameState(page, pageRect);
  // Every pass starts from the base font; on a printer it is scaled like any style font.
  page.m_pOldFont.reset();
  SelectStyleFont(page, dc);
  m_nBaseLineHeight = page.m_nLineHeight;
  m_nBaseAscent = page.m_nAscent;
  page.m_nToken = 0, page.m_nLine = 0;
  page.m_LineBoxes.clear();
  page.m_bTagPlaced = 0;
  page.m_strColorText.clear();
  page.m_nStyleAtCaret = 0, page.m_nSizeAtCaret = 2;
  // Without a selection nothing records these: not what an earlier walk left.
  page.m_nStyleAtSelEnd = 0, page.m_nSizeAtSelEnd = 2;
  page.m_nSelStyleAnd = -1, page.m_nSelStyleOr = 0;
  page.m_strColorAtCaret.clear(), page.m_strFaceAtCaret.clear();
  // The link around the caret is the one this walk meets, not a link an
  // earlier caret lay in.
  page.m_nLinkAtCaretStart = page.m_nLinkAtCaretEnd = 0;
  if (mode == 0) page.m_nLineCount = 0;
  BreakLine(page, dc, 1, 0);
  GrowCharMetrics(page, length);
  if (mode == 0) StartCaretBehindText(page, true);
  if (mode == 0 && &page == &m_Page) m_Checkpoints.maxBefore = 0;
}

void CQuorinView::StartCaretBehindText(PageRecord& page, bool wholeWalk) {
  if (!m_bWalkCaretBehindText || &page != &m_Page) return;
  // A whole walk starts from the records a walk without a caret keeps to its end.
  if (wholeWalk) m_CaretlessRecords.Keep(page);
  page.m_nCaret = kCaretBehindText;
}

void CQuorinView::EndCaretBehindText(PageRecord& page) {
  // The walk placed no caret of its own (a frame takes it).
  if (!m_bWalkCaretBehindText || &page != &m_Page || page.m_nCaret != kCaretBehindText) return;
  page.m_nCaret = -1;
  if (m_CaretlessRecords.valid) m_CaretlessRecords.GiveBack(page);
  // The one element a walk without a caret records: the body's.
  ClearElementChain(page);
  if (page.m_nBodyStart >= 0) PushElementChain(page, {kElementDocument, page.m_nBodyStart});
}

void CQuorinView::FormatPage(const char* text, int length, plat::Rect& pageRect, const plat::Rect& clip,
                             plat::Dc& dc, PageRecord& page, int mode) {
  // A paint walk starts at a point or stops below what it paints: it leaves
  // the structure tags' places as the layout found them over the whole page.
  const auto markers = StructureMarkers(page);
  std::array<int, markers.size()> laidOut{};
  for (size_t i = 0; i < markers.size(); ++i) laidOut[i] = *markers[i];
  BuildPageStart(page, dc, text, length, pageRect, mode);
  plat::Rect work = clip;
  m_bPaintStoppedEarly = false;
  if (mode == 0) {
    LayoutPass(text, length, pageRect, clip, dc, page);
  } else {
    if (&page == &m_Page) StartPaintAtPoint(page, dc, pageRect, clip);
    // The paint draws the caret where the layout placed it: a frame's page
    // or a printed one has its place brought up to its caret here (the
    // view's own page has it from PaintPage).
    else PlaceCaret(page, std::string_view(text, static_cast<size_t>(length)));
    PaintPass(text, length, pageRect, work, dc, page);
  }
  FinishFormat(text, length, pageRect, dc, page, mode);
  if (mode != 0)
    for (size_t i = 0; i < markers.size(); ++i) *markers[i] = laidOut[i];
}

void CQuorinView::ContinueLayout(const char* text, int length, plat::Rect& pageRect, const plat::Rect& clip,
                                 plat::Dc& dc, PageRecord& page) {
  HandlerIndexForMode(m_Display.m_nBrowserMode).Use(TagHandlerMapForMode(m_Display.m_nBrowserMode));
  BeginWalk();
  m_bPaintStoppedEarly = false;
  StartCaretBehindText(page, false);
  ContinueLayoutPass(text, length, clip, dc, page);
  FinishFormat(text, length, pageRect, dc, page, 0);
}

void CQuorinView::FinishFormat(const char* text, int length, plat::Rect& pageRect, plat::Dc& dc, PageRecord& page,
                               int mode) {
  if (mode == 0) EndCaretBehindText(page);
  if (page.m_nSelStyleAnd == -1) page.m_nSelStyleAnd = 0;
  if (mode == 1 && !page.m_bCaretDrawn && page.m_nCaret >= 0 && !m_bPaintStoppedEarly) {
    PlaceCaretBar(m_Paint, m_Caret, page, dc, page.m_nLineHeight);
  }
  // A walk that took an earlier walk's end over has that walk's last line.
  if (!(mode == 0 && &page == &m_Page && m_Checkpoints.splice.spliced)) BreakLine(page, dc, 1, 3);
  if (mode == 0) RecordLayoutEnd(page);
  // The page's widest x: before the walk's last point and after it.
  if (mode == 0 && &page == &m_Page) page.m_nMaxX = std::max(page.m_nMaxX, m_Checkpoints.maxBefore);
  if (mode == 0) PlaceCaret(page, std::string_view(text, static_cast<size_t>(length)));
  pageRect.bottom = pageRect.top + page.m_nY + m_nBaseLineHeight;
  if (page.m_pOldFont) dc.SelectFont(*page.m_pOldFont);
  page.m_pOldFont.reset();
  if (mode == 1 && page.m_bScrollToCaret) page.m_bScrollToCaret = 0;
  if (length > 0) PreparePropertiesMenuText(text, length, page, page.m_nElementChainDepth);
  if (mode == 0 && &page == &m_Page) m_KeptCaretRecords.Keep(page), ++m_Checkpoints.layouts;
}

void CQuorinView::LayoutUntilStable(const char* text, int length, plat::Rect& pageRect, plat::Dc& dc,
                                    PageRecord& page) {
  page.m_bRelayout = 0;
  const plat::Rect clip = pageRect;
  // Points recorded over another layout of the page than the view's own no longer describe it.
  if (&page == &m_Page && !m_Checkpoints.recording) m_Checkpoints.Clear();
  m_TableMeasures.BeginWalk(&page == &m_Page);
  FormatPage(text, length, pageRect, clip, dc, page, 0);
  // A page laid out more than once may depend on its earlier runs: no point of it is resumable.
  m_Checkpoints.recording = false;
  if (page.m_bRelayout && &page == &m_Page) m_Checkpoints.Clear(), m_TableMeasures.Clear();
  m_TableMeasures.BeginWalk(false);
  for (int run = 1; page.m_bRelayout && run < kMaxPageRuns; ++run) {
    ReleaseLayoutObjects(page, &dc);
    page.m_bRelayout = 0;
    FormatPage(text, length, pageRect, clip, dc, page, 0);
  }
  page.m_bRelayout = 0;
  if (&page == &m_Page) m_TableMeasures.EndWalk();
}

void CQuorinView::ReleaseLayoutObjects(PageRecord& page, plat::Dc*) {
  WalkListMarks nothing;
  // The folders referred to are the whole view's: only its own page's layout starts them again.
  if (&page != &m_Page) nothing.referencedFolders = m_Layout.m_ReferencedFolders.size();
  CutWalkLists(page, m_Layout, nothing, page.m_bRelayout ? WalkCut::kKeepSolvedTables : WalkCut::kAll);
  if (!page.m_bRelayout) {
    page.m_ImageMaps.clear();
    page.m_pEditedArea = nullptr;  // it pointed into the maps
    page.m_MapAreas.clear();
    page.m_pReadMapAreas = nullptr;
  }
  if (&page == &m_Page) m_Checkpoints.Clear(), m_KeptCaretRecords.valid = false;
  page.m_nLineCount = 0, page.m_nTokenCount = 0, page.m_nFrameCount = 0;
}
