// Snapshots of the layout state for nobr runs and table levels, and the text
// style reset and restore around tables.
#include "page/view/layout_state.h"
#include "page/engine/render_mode.h"

#include <algorithm>
#include <iterator>

#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"
#include "page/view/walk_state_fields.h"

void CopyPenState(const PageRecord& f, PageRecord& t) { static_cast<PenState&>(t) = f; }

namespace {

template <class T>
void CopyLive(T& to, const T& from, int) {
  to = from;
}
void CopyLive(std::string& to, const std::string& from, int) { AssignText(to, from); }
template <class T, size_t N>
void CopyLive(T (&to)[N], const T (&from)[N], int live) {
  for (size_t i = 0; i < N; ++i) CopyLive(to[i], from[i], live);
}
template <class T>
void CopyLive(std::vector<T>& to, const std::vector<T>& from, int live) {
  const size_t n = live < 0 ? from.size() : std::min(static_cast<size_t>(live), from.size());
  if (n == 0) return to.clear();  // most stacks (floats, lists) hold nothing in use
  to.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

// Only the entries of its stacks (floats, lists) in use: those above are
// written before they are read again, and a page of many tables would
// otherwise copy each whole stack twice at every table.
void CopyPenInUse(const PenState& from, PenState& to) {
  [[maybe_unused]] const PenState& P = from;
#define PV_COPY_PEN_FIELD(group, field, kind, live) CopyLive(to.field, from.field, live);
  PV_PEN_FIELDS(PV_COPY_PEN_FIELD)
#undef PV_COPY_PEN_FIELD
}

void CopyTableCursor(const TableCursor& from, TableCursor& to) {
  // Whole, as its assignment copies it (-1: every entry, were a field a list).
#define PV_COPY_CURSOR_FIELD(group, field, kind, live) CopyLive(to.field, from.field, -1);
  PV_TABLE_CURSOR_FIELDS(PV_COPY_CURSOR_FIELD)
#undef PV_COPY_CURSOR_FIELD
}

void CQuorinView::SaveNobrState(PageRecord& page) { CopyPenState(page, StyleSavePage()); }

void CQuorinView::RestoreNobrState(PageRecord& page, plat::Dc& dc) {
  CopyPenState(StyleSavePage(), page);
  SelectStyleFont(page, dc);
}

namespace {

SavedLayoutState& Slot(PageRecord& page, int depth) {
  auto& store = page.m_TableLevelStore;
  if (depth >= static_cast<int>(store.size())) store.resize(static_cast<size_t>(depth) + 1);
  auto& slot = store[static_cast<size_t>(depth)];
  if (!slot) slot = std::make_shared<SavedLayoutState>();
  return *slot;
}

}  // namespace

SavedLayoutState& UnsavedTableLevel(PageRecord& page, int table) {
  SavedLayoutState& unsaved = Slot(page, tables::kMaxNesting);
  unsaved = SavedLayoutState();
  unsaved.owner = table;
  return unsaved;
}

SavedLayoutState& StartTableLevel(PageRecord& page, int table, int depth) {
  SavedLayoutState& level = Slot(page, std::clamp(depth, 0, tables::kMaxNesting - 1));
  level.owner = table;
  return level;
}

int NestingDepth(PageRecord& page) {
  if (page.m_nTableIndex < 0) return 0;
  return std::max(TableLevelDepth(page, page.m_nTableIndex), 0) + 1;
}

namespace {

// Calls `fn(live, saved, n)` for each font stack, n being the number of its
// entries in use: entries above the top are written before they are read
// again, so only those in use are kept (a page of many tables would
// otherwise copy the whole stack at every table).
template <class Saved, class Fn>
void FontStackLevels(PageRecord& page, Saved& s, Fn fn) {
  const size_t n = std::min(static_cast<size_t>(std::max(page.m_nFontStackDepth, s.fontStacks.m_nFontStackDepth) + 1),
                            page.m_FontStackColor.size());
  ForEachFontStack(page, s.fontStacks, [&](auto& live, auto& saved) { fn(live, saved, n); });
}

// The open form and field, kept with a table level and given back with it:
// `fn(live, saved)` for each of their values.
template <typename Saved, typename Fn>
void FieldStateValues(PageRecord& p, Saved& s, Fn fn) {
  fn(p.m_bInForm, s.inForm), fn(p.m_bFieldText, s.fieldText), fn(p.m_bInTextarea, s.inTextarea);
  fn(p.m_bInSelect, s.inSelect), fn(p.m_nFieldCols, s.fieldCols), fn(p.m_nFieldRows, s.fieldRows);
  fn(p.m_nFieldX, s.fieldX), fn(p.m_nFieldClipRight, s.fieldClipRight), fn(p.m_nFieldClipBottom, s.fieldClipBottom);
  fn(p.m_nFieldOption, s.fieldOption), fn(p.m_nFieldShownOption, s.fieldShownOption);
  for (size_t i = 0; i < std::size(s.fieldState); ++i) fn(p.m_FieldState[i], s.fieldState[i]);
}

}  // namespace

void CQuorinView::SaveTableLevelState(PageRecord& page, SavedLayoutState& s) {
  s.textRed = page.m_nTextRed, s.textGreen = page.m_nTextGreen, s.textBlue = page.m_nTextBlue;
  s.styleFlags = page.m_nStyleFlags, s.sizeBits = page.m_nSizeBits, s.align = page.m_nAlign;
  s.weight = page.m_nFontWeight;
  s.leftFloats = page.m_nLeftFloatCount, s.rightFloats = page.m_nRightFloatCount;
  if (page.m_bPaintPass) return;
  s.hasLayout = true;
  CopyPenInUse(page, s.pen);
  s.restartMarker = page.m_nSolvedTablePos;
  s.token = page.m_nToken, s.tokenCount = page.m_nTokenCount;
  s.line = page.m_nLine, s.lineCount = page.m_nLineCount;
  s.fontStacks.m_nFontStackDepth = page.m_nFontStackDepth;
  FontStackLevels(page, s, [](auto& live, auto& saved, size_t n) { AssignFirstEntries(saved, live, n); });
  s.elementChainDepth = page.m_nElementChainDepth;
  s.anchorNames = m_Layout.m_AnchorNames.size();
  s.referencedFolders = m_Layout.m_ReferencedFolders.size();
  s.marquee = page.m_nMarquee, s.anim = page.m_nAnim, s.sounds = page.m_SoundPos.size();
  FieldStateValues(page, s, [](const auto& live, auto& saved) { saved = live; });
  s.blockquoteDepth = page.m_nBlockquoteDepth;
}

void CQuorinView::RestoreTableLevelState(PageRecord& page, int table, plat::Dc& dc) {
  const SavedLayoutState* level = FindTableLevel(page, table);
  if (!level) return;
  const SavedLayoutState& s = *level;
  if (!page.m_bPaintPass && s.hasLayout) {
    CopyPenInUse(s.pen, page);
    page.m_nSolvedTablePos = s.restartMarker;
    page.m_nToken = s.token, page.m_nTokenCount = s.tokenCount;
    page.m_nLine = s.line, page.m_nLineCount = s.lineCount;
    page.m_nFontStackDepth = s.fontStacks.m_nFontStackDepth;
    FontStackLevels(page, s, [](auto& live, auto& saved, size_t) {
      if (live.size() < saved.size()) live.resize(saved.size());
      std::copy(saved.begin(), saved.end(), live.begin());
    });
    page.m_nElementChainDepth = s.elementChainDepth;
    if (m_Layout.m_AnchorNames.size() > s.anchorNames) m_Layout.m_AnchorNames.resize(s.anchorNames);
    if (m_Layout.m_ReferencedFolders.size() > s.referencedFolders)
      m_Layout.m_ReferencedFolders.resize(s.referencedFolders);
    page.m_nMarquee = s.marquee, page.m_nAnim = s.anim;
    FieldStateValues(page, s, [](auto& live, const auto& saved) { live = saved; });
    page.m_nBlockquoteDepth = s.blockquoteDepth;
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

void CQuorinView::ResetTableStyle(PageRecord& page, int table, plat::Dc& dc) {
  int r = page.m_nBodyTextRed, g = page.m_nBodyTextGreen, b = page.m_nBodyTextBlue;
  if (m_Display.m_nBrowserMode == kRenderExplorer)
    if (const SavedLayoutState* s = FindTableLevel(page, table)) r = s->textRed, g = s->textGreen, b = s->textBlue;
  page.m_nTextRed = r, page.m_nTextGreen = g, page.m_nTextBlue = b;
  SelectProportionalFace(page);
  page.m_nStyleFlags = 0;
  page.m_nSizeBits = 0;
  SetUnderline(page, 0), SetItalic(page, 0), SetBold(page, 0), SetStrikeOut(page, 0);
  // The size word holds the normal size too: big, small and the size shown at
  // the caret count from it (a word of 0 made big text in a cell small).
  SetFontSize(page, 2);
  SetStyleTextColor(page, plat::RGB(r, g, b), dc);
  SelectStyleFont(page, dc);
}

void CQuorinView::RestoreTableStyle(PageRecord& page, int table, plat::Dc& dc) {
  ResetTableStyle(page, table, dc);
  const SavedLayoutState* level = FindTableLevel(page, table);
  if (!level) return;
  const SavedLayoutState& s = *level;
  page.m_nTextRed = s.textRed, page.m_nTextGreen = s.textGreen, page.m_nTextBlue = s.textBlue;
  page.m_nAlign = s.align;
  SetFontSize(page, s.sizeBits & 7);
  SetBold(page, (s.styleFlags & kStyleBold) != 0);
  page.m_nFontWeight = s.weight;
  const unsigned f = static_cast<unsigned>(s.styleFlags);
  const bool ie = m_Display.m_nBrowserMode == kRenderExplorer;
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
