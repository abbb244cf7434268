// Recording the layout walk's resumable points and starting a layout again
// from one of them.
#include "page/view/layout_checkpoints.h"

#include <algorithm>
#include <unordered_set>

#include "page/engine/tag_flags.h"
#include "page/view/quorin_view.h"
#include "page/view/layout_state.h"
#include "page/view/table_layout.h"

namespace {

template <class To, class From>
void CopyField(To& to, const From& from) {
  to = from;
}
template <class T, size_t N>
void CopyField(std::array<T, N>& to, const T (&from)[N]) {
  std::copy(from, from + N, to.begin());
}
template <class T, size_t N>
void CopyField(T (&to)[N], const std::array<T, N>& from) {
  std::copy(from.begin(), from.end(), to);
}

// A point may be taken only where the walk's state is all in the page record
// and the lists it appends to: at a line start on which nothing took room,
// outside every construct whose end reaches back to what came before it.
bool IsResumablePoint(const PageRecord& page) {
  return page.m_nTableIndex < 0 && !page.m_TableState.cellLines && page.m_TableState.flatTables == 0 &&
         page.m_nLeftFloatCount == 0 && page.m_nRightFloatCount == 0 && page.m_nListDepth == 0 &&
         !page.m_bNoBreak && !page.m_bRawText && !page.m_bFieldText && !page.m_bInTextarea && !page.m_bInSelect &&
         page.m_nHiddenTextDepth == 0 && !page.m_bCollectCaption && !page.m_bRelayout && !page.m_bFramesetPage &&
         page.m_nFrameCount == 0 && page.m_FrameX.empty() && !page.m_pReadMapAreas &&
         !(page.m_nStyleFlags & kStyleMarquee) && page.m_LineBoxes.empty() && page.m_nWordToken < 0 &&
         page.m_nX == page.m_nLineStartX && page.m_nLineTop == 0 && page.m_nLineBottom == 0 &&
         page.m_nLineFirstTable == page.m_nTableCount && page.m_nToken == page.m_nTokenCount &&
         page.m_nLine == page.m_nLineCount && !page.m_bPaintPass;
}

// The lowest of the caret places that are set (-1: none).
int FirstCaretPlace(std::initializer_list<int> places) {
  int first = -1;
  for (int p : places)
    if (p >= 0 && (first < 0 || p < first)) first = p;
  return first;
}

template <class V>
void TruncateTo(V& list, size_t n) {
  if (list.size() > n) list.resize(n);
}

}  // namespace

std::array<int, 4> CQuorinView::LayoutDisplayKey() const {
  return {m_Display.m_nBrowserMode, m_Display.m_bFramesShown, m_Display.m_bShowLineBreaks, m_Browse.m_bBrowseMode};
}

void CQuorinView::RecordLayoutCheckpoint(PageRecord& page) {
  LayoutCheckpointStore& s = m_Checkpoints;
  if (!IsResumablePoint(page)) return;
  // A walk that went back (a restart) records its points again.
  while (!s.points.empty() && s.points.back().pen.m_nPos >= page.m_nPos) s.points.pop_back();
  LayoutCheckpoint& cp = s.points.emplace_back();
  cp.pen = page;
  cp.table = page;
  cp.fonts = page;
#define PV_CHECKPOINT_SAVE(f) CopyField(cp.f, page.f);
  PV_CHECKPOINT_FIELDS(PV_CHECKPOINT_SAVE)
#undef PV_CHECKPOINT_SAVE
  for (int k = std::max(page.m_nLineFirstToken, 0); k < page.m_nToken; ++k) cp.lineTokenX.push_back(page.m_TokenX[k]);
  cp.anchorNames = m_Layout.m_AnchorNames.size();
  cp.referencedFolders = m_Layout.m_ReferencedFolders.size();
  cp.sounds = page.m_SoundPos.size();
  cp.anims = page.m_AnimTime.size();
  cp.imagePlaces = page.m_ImagePlaces.size(), cp.mapEnds = page.m_MapEnds.size();
  cp.lastTagName = g_LastTagName;
  cp.charWidths = g_CharWidths;
  cp.caret = page.m_nCaret, cp.selEnd = page.m_nSelEnd;
  cp.readEnd = s.readEnd;
  s.nextPos = page.m_nPos + kCheckpointSpacing;
}

bool CQuorinView::ResumeLayout(const char* text, int length, plat::Rect& pageRect, plat::Dc& dc) {
  LayoutCheckpointStore& s = m_Checkpoints;
  PageRecord& page = m_Page;
  if (!s.enabled || !s.valid || s.points.empty() || !(s.client == pageRect) || s.display != LayoutDisplayKey()) return false;
  const size_t common = std::min(s.text.size(), static_cast<size_t>(length));
  const int changed = static_cast<int>(std::mismatch(text, text + common, s.text.data()).first - text);
  // The same text again: what changed is not the text, and only a whole layout sees it.
  if (changed == length && static_cast<size_t>(length) == s.text.size()) return false;
  // Behind the caret places of both walks, nothing before a point depended on
  // them; before the furthest byte read (with room for an entity's look
  // ahead), nothing before it depended on the changed bytes.
  constexpr int kLookAhead = 16;
  const LayoutCheckpoint* cp = nullptr;
  for (auto it = s.points.rbegin(); it != s.points.rend() && !cp; ++it) {
    const int caret = FirstCaretPlace({it->caret, it->selEnd, page.m_nCaret, page.m_nSelEnd});
    if (it->readEnd + kLookAhead < changed && (caret < 0 || it->pen.m_nPos + 2 < caret)) cp = &*it;
  }
  if (!cp) return false;
  // The widths the walk measured with at the point belong to a cached font.
  const FontCacheEntry* font = nullptr;
  for (const auto& e : m_Layout.FontCache)
    if (e->widths == cp->charWidths) font = e.get();
  if (!font) return false;
  // An anchor name defined again behind the point: the place it had before is gone.
  std::unordered_set<std::string> laterNames(m_Layout.m_AnchorNames.begin() + static_cast<std::ptrdiff_t>(cp->anchorNames),
                                             m_Layout.m_AnchorNames.end());
  for (size_t i = 0; i < cp->anchorNames; ++i)
    if (laterNames.count(m_Layout.m_AnchorNames[i])) return false;

  // What the walk made behind the point goes; what it made before stays.
  for (const std::string& name : laterNames) page.m_Anchors.erase(name);
  m_Layout.m_AnchorNames.resize(cp->anchorNames);
  TruncateTo(m_Layout.m_ReferencedFolders, cp->referencedFolders);
  TruncateTo(page.m_SoundPos, cp->sounds), TruncateTo(page.m_SoundFiles, cp->sounds);
  TruncateTo(page.m_SoundLoops, cp->sounds);
  TruncateTo(page.m_AnimTime, cp->anims), TruncateTo(page.m_AnimFrame, cp->anims);
  TruncateTo(page.m_AnimCounter, cp->anims);
  TruncateTo(page.m_ImagePlaces, cp->imagePlaces), TruncateTo(page.m_MapEnds, cp->mapEnds);
  const int tables = cp->table.m_nTableCount;
  const size_t n = static_cast<size_t>(std::max(tables, 0));
  auto& spares = m_Layout.m_TableListSpares;
  for (auto [lists, spare] : {std::pair{&page.m_TableColumnWidths, &spares.columnWidths},
                              std::pair{&page.m_TableRowHeights, &spares.rowHeights},
                              std::pair{&page.m_TableMinWidths, &spares.minWidths},
                              std::pair{&page.m_TableFixedWidths, &spares.fixedWidths}}) {
    if (spare->size() < lists->size()) spare->resize(lists->size());
    for (size_t t = n; t < lists->size(); ++t) (*spare)[t] = std::move((*lists)[t]);
    TruncateTo(*lists, n);
  }
  TruncateTo(page.m_TableSpanNeeds, n);
  for (std::vector<int>* v : {&page.m_TableX, &page.m_TableY, &page.m_TableWidth, &page.m_TableHeight,
                              &page.m_TableLeftMargin, &page.m_TableRightMargin, &page.m_TableEndPos,
                              &page.m_TableAlign, &page.m_TableCaptionBottom, &page.m_TableLineMaxX,
                              &page.m_TableLineTop, &page.m_TableLineBottom, &page.m_TableFirstToken,
                              &page.m_TableEndToken, &page.m_TableParent, &page.m_TableLastNested})
    TruncateTo(*v, n);
  TruncateTo(page.m_TableCaptions, n);
  for (size_t t = n; t < page.m_TableCells.size(); ++t) page.m_TableCells[t].clear();
  for (size_t t = n; t < page.m_TableLevelStore.size(); ++t)
    if (page.m_TableLevelStore[t]) page.m_TableLevelStore[t]->hasLayout = false;
  // The cells of the tables before the point stay current; those behind it are met afresh.
  const int generation = page.m_nCellMapGeneration + 1;
  page.m_nCellMapsMet = 0;
  for (auto& [key, map] : page.CellRecordMap)
    if (map && map->generation == page.m_nCellMapGeneration && CellKeyTable(key) < tables)
      map->generation = generation, ++page.m_nCellMapsMet;
  page.m_nCellMapGeneration = generation;

  // The walk's state at the point.
  static_cast<PenState&>(page) = cp->pen;
  static_cast<TableCursor&>(page) = cp->table;
  static_cast<FontStacks&>(page) = cp->fonts;
#define PV_CHECKPOINT_LOAD(f) CopyField(page.f, cp->f);
  PV_CHECKPOINT_FIELDS(PV_CHECKPOINT_LOAD)
#undef PV_CHECKPOINT_LOAD
  for (size_t i = 0; i < cp->lineTokenX.size(); ++i)
    page.m_TokenX[static_cast<size_t>(std::max(page.m_nLineFirstToken, 0)) + i] = cp->lineTokenX[i];
  page.m_pPageText = const_cast<char*>(text);
  page.m_nPageTextLength = length;
  if (static_cast<int>(page.m_CharWidths.size()) < length) {
    page.m_CharWidths.resize(static_cast<size_t>(length));
    page.m_CharHeights.resize(static_cast<size_t>(length));
  }
  page.m_pCharWidths = page.m_CharWidths.data();
  page.m_pCharHeights = page.m_CharHeights.data();
  g_LastTagName = cp->lastTagName;
  g_CharWidths = cp->charWidths;
  page.m_pOldFont = std::make_shared<plat::Font>(dc.SelectFont(font->font));
  dc.SetTextColor(page.m_crTextColor);

  // The points behind this one are recorded again by the walk.
  const int from = cp->pen.m_nPos;
  s.readEnd = cp->readEnd;
  while (!s.points.empty() && s.points.back().pen.m_nPos > from) s.points.pop_back();
  s.nextPos = from + kCheckpointSpacing;
  s.recording = true;
  const plat::Rect clip = pageRect;
  ContinueLayout(text, length, pageRect, clip, dc, page);
  s.recording = false;
  if (page.m_bRelayout) {
    // A run again would depend on this one: the caller lays the page out whole.
    page.m_bRelayout = 0;
    pageRect = clip;
    s.Clear();
    return false;
  }
  s.text.assign(text, static_cast<size_t>(length));
  ++s.resumes;
  return true;
}
