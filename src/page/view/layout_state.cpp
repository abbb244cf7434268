// Snapshots of the layout state for nobr runs and table levels, and the text
// style reset and restore around tables.
#include "page/view/layout_state.h"

#include <algorithm>

#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"

namespace {

// One list of the fields for both the page record and the compact copy a
// table level keeps.
template <class From, class To>
void CopyPenFields(const From& f, To& t) {
  t.m_pPageText = f.m_pPageText, t.m_nPageTextLength = f.m_nPageTextLength;
  t.m_nToken = f.m_nToken, t.m_nPos = f.m_nPos, t.m_nTagEnd = f.m_nTagEnd;
  t.m_nX = f.m_nX, t.m_nY = f.m_nY, t.m_nMaxX = f.m_nMaxX;
  t.m_nLineMaxX = f.m_nLineMaxX, t.m_nLineTop = f.m_nLineTop, t.m_nLineBottom = f.m_nLineBottom;
  t.m_nSpaceWidth = f.m_nSpaceWidth, t.m_nLeftMargin = f.m_nLeftMargin, t.m_nRightMargin = f.m_nRightMargin;
  t.m_nLineStartX = f.m_nLineStartX;
  t.m_nLeftFloatCount = f.m_nLeftFloatCount, t.m_LeftFloatMargins = f.m_LeftFloatMargins;
  t.m_LeftFloatBottoms = f.m_LeftFloatBottoms;
  t.m_nRightFloatCount = f.m_nRightFloatCount, t.m_RightFloatMargins = f.m_RightFloatMargins;
  t.m_RightFloatBottoms = f.m_RightFloatBottoms;
  t.m_nLineHeight = f.m_nLineHeight, t.m_nAscent = f.m_nAscent, t.m_nAvgCharWidth = f.m_nAvgCharWidth;
  t.m_bTextVisible = f.m_bTextVisible, t.m_nHiddenTextDepth = f.m_nHiddenTextDepth, t.m_bWrap = f.m_bWrap;
  t.m_nFontHeight = f.m_nFontHeight, t.m_nFontWeight = f.m_nFontWeight, t.m_nBaseFontSize = f.m_nBaseFontSize;
  t.m_bItalic = f.m_bItalic, t.m_bUnderline = f.m_bUnderline, t.m_bStrikeOut = f.m_bStrikeOut;
  t.m_bPaintPass = f.m_bPaintPass, t.m_nAlign = f.m_nAlign;
  t.m_bPrevBlockToken = f.m_bPrevBlockToken, t.m_bBlockToken = f.m_bBlockToken, t.m_bNoBreak = f.m_bNoBreak;
  t.m_strCreateFace = f.m_strCreateFace, t.m_strFace = f.m_strFace;
  t.m_nListDepth = f.m_nListDepth, t.m_nListCounter = f.m_nListCounter, t.m_nListType = f.m_nListType;
  t.m_ListCounterStack = f.m_ListCounterStack, t.m_ListTypeStack = f.m_ListTypeStack;
  t.m_ListMarginStack = f.m_ListMarginStack, t.m_ListYStack = f.m_ListYStack;
  t.m_nStyleFlags = f.m_nStyleFlags, t.m_nSizeBits = f.m_nSizeBits;
  t.m_crTextColor = f.m_crTextColor;
  t.m_bRawText = f.m_bRawText, t.m_strAwaitedEndTag = f.m_strAwaitedEndTag;
  t.m_strColorText = f.m_strColorText;
  t.m_nAlignSource = f.m_nAlignSource;
}

}  // namespace

void CopyPenState(const PageRecord& f, PageRecord& t) { CopyPenFields(f, t); }

void CQuorinView::SaveNobrState(PageRecord& page) { CopyPenState(page, StyleSavePage()); }

void CQuorinView::RestoreNobrState(PageRecord& page, plat::Dc& dc) {
  CopyPenState(StyleSavePage(), page);
  SelectStyleFont(page, dc);
}

namespace {

SavedLayoutState& Slot(PageRecord& page, int level) {
  if (level >= static_cast<int>(page.m_TableLevelStore.size()))
    page.m_TableLevelStore.resize(static_cast<size_t>(level) + 1);
  auto& slot = page.m_TableLevelStore[static_cast<size_t>(level)];
  if (!slot) slot = std::make_shared<SavedLayoutState>();
  return *slot;
}

}  // namespace

namespace {

// Calls `fn(live, saved, n)` for each array of the font-state stack, n being
// the number of its entries in use: entries above the top are written before
// they are read again, so only those in use are kept (a page of many tables
// would otherwise copy the whole stack at every table).
template <class Saved, class Fn>
void FontStackLevels(PageRecord& page, Saved& s, Fn fn) {
  const size_t n = std::min(static_cast<size_t>(std::max(page.m_nFontStackDepth, s.fontStackDepth) + 1),
                            page.m_FontStackColor.size());
  fn(page.m_FontStackColor, s.fontColor, n), fn(page.m_FontStackHeight, s.fontHeight, n);
  fn(page.m_FontStackSize, s.fontSize, n), fn(page.m_FontStackWeight, s.fontWeight, n);
  fn(page.m_FontStackItalic, s.fontItalic, n), fn(page.m_FontStackStrikeOut, s.fontStrike, n);
  fn(page.m_FontStackUnderline, s.fontUnderline, n), fn(page.m_FontStackCreateFace, s.fontFace, n);
  fn(page.m_FontStackColorText, s.fontColorText, n);
}

}  // namespace

void CQuorinView::SaveTableLevelState(PageRecord& page, int level) {
  if (level < 0) return;
  SavedLayoutState& s = Slot(page, level);
  s.textRed = page.m_nTextRed, s.textGreen = page.m_nTextGreen, s.textBlue = page.m_nTextBlue;
  s.styleFlags = page.m_nStyleFlags, s.sizeBits = page.m_nSizeBits, s.align = page.m_nAlign;
  s.weight = page.m_nFontWeight;
  if (page.m_bPaintPass) return;
  s.hasLayout = true;
  CopyPenFields(page, s.pen);
  s.restartMarker = page.m_nSolvedTablePos;
  s.token = page.m_nToken, s.tokenCount = page.m_nTokenCount;
  s.line = page.m_nLine, s.lineCount = page.m_nLineCount;
  s.fontStackDepth = page.m_nFontStackDepth;
  FontStackLevels(page, s, [](auto& live, auto& saved, size_t n) {
    saved.assign(live.begin(), live.begin() + static_cast<std::ptrdiff_t>(std::min(n, live.size())));
  });
  s.elementChainDepth = page.m_nElementChainDepth;
  s.anchorNames = m_AnchorNames.size();
  s.referencedFolders = m_ReferencedFolders.size();
  s.marquee = page.m_nMarquee, s.anim = page.m_nAnim, s.sounds = page.m_SoundPos.size();
}

void CQuorinView::RestoreTableLevelState(PageRecord& page, int level, plat::Dc& dc) {
  if (level < 0 || level >= static_cast<int>(page.m_TableLevelStore.size()) || !page.m_TableLevelStore[level])
    return;
  const SavedLayoutState& s = *page.m_TableLevelStore[static_cast<size_t>(level)];
  if (!page.m_bPaintPass && s.hasLayout) {
    CopyPenFields(s.pen, page);
    page.m_nSolvedTablePos = s.restartMarker;
    page.m_nToken = s.token, page.m_nTokenCount = s.tokenCount;
    page.m_nLine = s.line, page.m_nLineCount = s.lineCount;
    page.m_nFontStackDepth = s.fontStackDepth;
    FontStackLevels(page, s, [](auto& live, auto& saved, size_t) {
      if (live.size() < saved.size()) live.resize(saved.size());
      std::copy(saved.begin(), saved.end(), live.begin());
    });
    page.m_nElementChainDepth = s.elementChainDepth;
    if (m_AnchorNames.size() > s.anchorNames) m_AnchorNames.resize(s.anchorNames);
    if (m_ReferencedFolders.size() > s.referencedFolders) m_ReferencedFolders.resize(s.referencedFolders);
    page.m_nMarquee = s.marquee, page.m_nAnim = s.anim;
    if (page.m_SoundPos.size() > s.sounds) page.m_SoundPos.resize(s.sounds);
    if (page.m_SoundFiles.size() > s.sounds) page.m_SoundFiles.resize(s.sounds);
    if (page.m_SoundLoops.size() > s.sounds) page.m_SoundLoops.resize(s.sounds);
    // Inside an enclosing table its current cell comes back, with its line map.
    LoadTableCursor(s.table, page);
  }
  page.m_nTextRed = s.textRed, page.m_nTextGreen = s.textGreen, page.m_nTextBlue = s.textBlue;
  page.m_nStyleFlags = s.styleFlags, page.m_nSizeBits = s.sizeBits, page.m_nAlign = s.align;
  SetStyleTextColor(page, plat::RGB(s.textRed, s.textGreen, s.textBlue), dc);
  SelectStyleFont(page, dc);
}

void CQuorinView::StoreLevelStyle(PageRecord& page, int level) {
  if (level < 0) return;
  SavedLayoutState& s = Slot(page, level);
  s.textRed = page.m_nTextRed, s.textGreen = page.m_nTextGreen, s.textBlue = page.m_nTextBlue;
  s.styleFlags = page.m_nStyleFlags, s.sizeBits = page.m_nSizeBits;
}

void CQuorinView::ResetTableStyle(PageRecord& page, int level, plat::Dc& dc) {
  int r = page.m_nBodyTextRed, g = page.m_nBodyTextGreen, b = page.m_nBodyTextBlue;
  if (m_nBrowserMode == 2 && level >= 0 && level < static_cast<int>(page.m_TableLevelStore.size()) &&
      page.m_TableLevelStore[level]) {
    const SavedLayoutState& s = *page.m_TableLevelStore[static_cast<size_t>(level)];
    r = s.textRed, g = s.textGreen, b = s.textBlue;
  }
  page.m_nTextRed = r, page.m_nTextGreen = g, page.m_nTextBlue = b;
  SelectProportionalFace(page);
  page.m_nStyleFlags = 0;
  page.m_nSizeBits = 0;
  SetUnderline(page, 0), SetItalic(page, 0), SetBold(page, 0), SetStrikeOut(page, 0);
  SetFontSizeIndex(page, 2);
  SetStyleTextColor(page, plat::RGB(r, g, b), dc);
  SelectStyleFont(page, dc);
}

void CQuorinView::RestoreTableStyle(PageRecord& page, int level, plat::Dc& dc) {
  ResetTableStyle(page, level, dc);
  if (level < 0 || level >= static_cast<int>(page.m_TableLevelStore.size()) || !page.m_TableLevelStore[level])
    return;
  const SavedLayoutState& s = *page.m_TableLevelStore[static_cast<size_t>(level)];
  page.m_nTextRed = s.textRed, page.m_nTextGreen = s.textGreen, page.m_nTextBlue = s.textBlue;
  page.m_nAlign = s.align;
  SetFontSizeIndex(page, s.sizeBits & 7);
  SetBold(page, (s.styleFlags & kStyleBold) != 0);
  page.m_nFontWeight = s.weight;
  const unsigned f = static_cast<unsigned>(s.styleFlags);
  const bool ie = m_nBrowserMode == 2;
  auto carry = [&](unsigned bits) {
    const unsigned kept = f & bits;
    page.m_nStyleFlags |= static_cast<int>(kept);
    return kept != 0;
  };
  if (carry(kStyleAddress | kStyleCite | kStyleEm | kStyleItalic)) page.m_bItalic = 1;
  if (carry(kStyleDfn) && ie) page.m_bItalic = 1;
  if (carry(kStyleBig | kStyleStrong)) page.m_nFontWeight = 700;
  carry(kStyleBlink | kStyleMarquee | kStyleSmall);
  if (carry(kStyleCode | kStylePlaintext | kStyleSamp | kStyleTt | kStyleXmp | kStyleListing)) SelectFixedFace(page);
  if (carry(kStyleKbd)) {
    SelectFixedFace(page);
    if (ie) page.m_nFontWeight = 700;
  }
  if (carry(kStyleVar)) {
    SelectFixedFace(page);
    if (!ie) page.m_bItalic = 1;
  }
  if (carry(kStylePre)) SelectFixedFace(page), page.m_nFontHeight = 16;
  if (carry(kStyleStrike)) page.m_bStrikeOut = 1;
  if (carry(kStyleUnderline)) page.m_bUnderline = 1;
  static const int kHeadingPixels[7] = {0, 38, 28, 21, 19, 15, 12};
  const int heading = (s.sizeBits >> 3) & 7;
  if (heading >= 1 && heading <= 6) {
    page.m_nFontHeight = kHeadingPixels[heading];
    page.m_nSizeBits |= heading << 3;
  }
  SetStyleTextColor(page, plat::RGB(s.textRed, s.textGreen, s.textBlue), dc);
  SelectStyleFont(page, dc);
}

void CQuorinView::ReleaseTableLevelObjects() {
  // The slots are kept for the next layout (a page of many tables would
  // otherwise build them all anew on every keystroke); what they held is
  // forgotten, and every table's start tag saves into its slot afresh.
  for (auto& slot : m_Page.m_TableLevelStore)
    if (slot) slot->hasLayout = false;
}
