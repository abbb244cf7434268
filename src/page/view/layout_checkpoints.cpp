// Recording the layout walk's resumable points and starting a layout again
// from one of them.
#include "page/view/layout_checkpoints.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "page/editing/tokens.h"
#include "page/engine/tag_flags.h"
#include "page/view/quorin_view.h"
#include "page/view/layout_state.h"
#include "page/view/measured_runs.h"
#include "page/view/tag_handler_support.h"
#include "platform/os/memory_advice.h"

namespace {

// The lowest of the caret places that are set (-1: none).
int FirstCaretPlace(std::initializer_list<int> places) {
  int first = -1;
  for (int p : places)
    if (p >= 0 && (first < 0 || p < first)) first = p;
  return first;
}

// Whether a walk with the page's caret and selection has not met either
// before `point`.
bool CaretsBehind(const StoredCheckpoint& point, const PageRecord& page) {
  const int caret = FirstCaretPlace({page.m_nCaret, page.m_nSelEnd});
  return page.m_nCaret >= 0 && point.pos + 2 < caret;
}

// Whether the walk's state at `point` is what a walk with the page's caret
// and selection has there: behind the caret places of both walks, nothing
// before the point depended on them. (A walk with a caret records at every
// link before it: without one, none.)
bool PointBeforeBothCarets(const StoredCheckpoint& point, const PageRecord& page) {
  const int caret = FirstCaretPlace({point.caret, point.selEnd, page.m_nCaret, page.m_nSelEnd});
  const bool sameCaretRecords = (point.caret < 0) == (page.m_nCaret < 0);
  return sameCaretRecords && (caret < 0 || point.pos + 2 < caret);
}

}  // namespace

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

std::array<int, 4> CQuorinView::LayoutDisplayKey() const {
  return {m_Display.m_nBrowserMode, m_Display.m_bFramesShown, m_Display.m_bShowLineBreaks, m_Browse.m_bBrowseMode};
}

bool CQuorinView::RecordLayoutCheckpoint(PageRecord& page) {
  LayoutCheckpointStore& s = m_Checkpoints;
  if (!IsResumablePoint(page)) return false;
  // A walk that went back (a restart) records its points again.
  while (!s.points.empty() && s.points.back().pos >= page.m_nPos) s.DropLastPoint();
  s.AddPoint([&](LayoutCheckpoint& cp) {
    SaveWalkState(page, m_Layout, cp);
    cp.readEnd = s.readEnd;
    // The stretch up to here ends: the pen counts the widest x from here on.
    cp.maxBefore = s.maxBefore;
  });
  s.maxBefore = std::max(s.maxBefore, page.m_nMaxX);
  page.m_nMaxX = 0;
  s.nextPos = page.m_nPos + kCheckpointSpacing;
  return true;
}

void CQuorinView::RecordLayoutEnd(PageRecord& page) {
  LayoutCheckpointStore& s = m_Checkpoints;
  // A walk that stopped short of the text's end has no end to take over.
  if (!s.recording || &page != &m_Page || s.unfinished) return;
  // Line boxes wait for their line's end: none may be pending where a walk is taken over.
  s.hasEnd = page.m_LineBoxes.empty();
  SaveWalkState(page, m_Layout, s.end);
  s.end.readEnd = s.readEnd;
}

void SaveWalkState(const PageRecord& page, const LayoutCaches& caches, LayoutCheckpoint& cp) {
  cp.pen = page;
  cp.table = page;
  cp.fonts = page;
#define PV_CHECKPOINT_SAVE(group, f, kind, live) CopyField(cp.extra.f, page.f);
  PV_RECORD_FIELDS(PV_CHECKPOINT_SAVE)
#undef PV_CHECKPOINT_SAVE
  cp.lineTokenX.clear();
  for (int k = std::max(page.m_nLineFirstToken, 0); k < page.m_nToken; ++k) cp.lineTokenX.push_back(page.m_TokenX[k]);
  cp.lists = MarkWalkLists(page, caches);
  cp.lastTagName = g_LastTagName;
  cp.charWidths = g_CharWidths;
  cp.caret = page.m_nCaret, cp.selEnd = page.m_nSelEnd;
}

void StoredCheckpoint::ReadHead() {
  const LayoutCheckpoint& cp = *state;
  pos = cp.pen.m_nPos, y = cp.pen.m_nY, token = cp.pen.m_nToken, line = cp.extra.m_nLine;
  readEnd = cp.readEnd, caret = cp.caret, selEnd = cp.selEnd;
  maxBefore = cp.maxBefore, widest = cp.pen.m_nMaxX;
  lineTokens = static_cast<int>(cp.lineTokenX.size());
}

namespace {

// What a paint walk takes from a layout point besides the pen, the table
// cursor and the font stacks: the walk's running state. Not the layout's
// results that a paint reads and does not make again (the counts, the maps,
// the areas, the background, the sound and animation records, and the
// caret's place, which is the present caret's, not the one of the walk that
// recorded the point).
constexpr bool IsPaintWalkState(std::string_view field) {
  for (std::string_view result :
       {"m_nLineCount", "m_nTokenCount", "m_ImageMaps", "m_MapAreas", "m_pEditedArea", "m_nSoundDevice",
        "m_bAnimated", "m_nMarqueeX", "m_nMarqueeY", "m_rcArea", "m_bRelayout", "m_pBgRows", "m_nBgWidth",
        "m_nBgHeight", "m_pBgImage", "m_ptCaret", "m_ptSelEnd", "m_SelImageBox", "m_nCaretImageWidth",
        "m_nCaretImageHeight", "m_strSelImageMap"})
    if (field == result) return false;
  return true;
}

// Points closer above the painted area than this are passed over: what the
// lines before a point draw may reach a little below its top.
constexpr int kPaintPointMargin = 200;

}  // namespace

// The paint walk's state at a layout point is the layout walk's there: both
// walks run the same handlers over the same tokens. The walk must still meet
// the caret (it draws it), so the point stands before it. Where the records
// at the caret are kept for this caret, the walk need not make them again
// (it gives them back); otherwise (the caret moved since the layout: a page
// key, a click) it makes them as it passes the caret, from a point that
// stands before both the layout's caret and this one: a walk from the top
// with this caret has the same state there.
void CQuorinView::StartPaintAtPoint(PageRecord& page, plat::Dc& dc, const plat::Rect& pageRect,
                                    const plat::Rect& clip) {
  LayoutCheckpointStore& s = m_Checkpoints;
  if (!m_bPaintFromPoints || !PointsFitPaint(page, pageRect)) return;
  StoredCheckpoint* point = nullptr;
  const CaretRecords* caretFree = nullptr;
  for (StoredCheckpoint& cp : s.points) {
    if (cp.y > clip.top - kPaintPointMargin) break;
    if (m_bCaretRecordsKept) {
      if (page.m_nCaret >= 0 && cp.pos > page.m_nCaret) break;
      // The walk still draws by what it records at the point (the frame of
      // the form the caret is in): the state there is this caret's only if
      // the walk that left it had this caret or one behind the point too.
      const bool sameCaret = cp.caret == page.m_nCaret && cp.selEnd == page.m_nSelEnd;
      if (page.m_nCaret < 0 || sameCaret || PointBeforeBothCarets(cp, page)) point = &cp, caretFree = nullptr;
      else if (cp.caretFreeLayout == s.layouts && CaretsBehind(cp, page)) point = &cp, caretFree = cp.caretFree.get();
    } else if (PointBeforeBothCarets(cp, page)) {
      point = &cp, caretFree = nullptr;
    } else if (cp.caretFreeLayout == s.layouts && CaretsBehind(cp, page)) {
      point = &cp, caretFree = cp.caretFree.get();
    }
  }
  if (!point) return;
  const LayoutCheckpoint* from = &s.Settled(*point);
  const FontCacheEntry* font = m_Layout.FontWithWidths(from->charWidths);
  if (!font) return;
  // A layout of a page without a caret walks with its caret behind the
  // text, and its points hold what a caret there records: inside every form
  // the point is in, whose frame the format marks then draw. A paint
  // without a caret takes what a walk without one holds everywhere instead.
  if (m_bCaretRecordsKept && page.m_nCaret < 0 && from->caret == kCaretBehindText && m_CaretlessRecords.valid)
    caretFree = &m_CaretlessRecords;
  // The line records are the layout's: a paint walk keeps those it started with.
  // The text is the page's (the point may have been recorded over an earlier one).
  const char* const text = page.m_pPageText;
  const int length = page.m_nPageTextLength;
  const int lineFirstToken = page.m_nLineFirstToken, lineFirstTable = page.m_nLineFirstTable;
  static_cast<PenState&>(page) = from->pen;
  page.m_pPageText = text, page.m_nPageTextLength = length;
  page.m_bPaintPass = 1;
  page.m_nLineFirstToken = lineFirstToken, page.m_nLineFirstTable = lineFirstTable;
  static_cast<TableCursor&>(page) = from->table;
  static_cast<FontStacks&>(page) = from->fonts;
#define PV_PAINT_LOAD(group, f, kind, live) \
  if constexpr (IsPaintWalkState(#f)) CopyField(page.f, from->extra.f);
  PV_RECORD_FIELDS(PV_PAINT_LOAD)
#undef PV_PAINT_LOAD
  if (caretFree) {
#define PV_PAINT_LOAD_CARET_FREE(group, f, kind, live)                          \
  if constexpr (FieldKind::kind == FieldKind::kCaret && IsPaintWalkState(#f)) \
    CopyField(page.f, caretFree->group.f);
    PV_TABLE_CURSOR_FIELDS(PV_PAINT_LOAD_CARET_FREE)
    PV_RECORD_FIELDS(PV_PAINT_LOAD_CARET_FREE)
#undef PV_PAINT_LOAD_CARET_FREE
  }
  g_LastTagName = from->lastTagName;
  g_CharWidths = from->charWidths;
  // A point stands where a line starts, before the layout walk had measured
  // that line: a paint walk starting there takes the line the layout
  // recorded, as it does at every line start it meets.
  StartRecordedLine(page);
  dc.SelectFont(font->font);
  dc.SetTextColor(page.m_crTextColor);
  ++m_nPaintsFromPoints;
}

bool CQuorinView::PointsFitPaint(const PageRecord& page, const plat::Rect& pageRect) const {
  const LayoutCheckpointStore& s = m_Checkpoints;
  return !m_Paint.m_bPrinting && s.valid && s.client == pageRect && s.display == LayoutDisplayKey() &&
         s.text.Length() == page.m_nPageTextLength;
}

size_t CQuorinView::FirstPointToFree(const PageRecord& page, const plat::Rect& pageRect) const {
  const CheckpointList& points = m_Checkpoints.points;
  if (&page != &m_Page || m_bCaretRecordsKept || page.m_nCaret < 0 || !PointsFitPaint(page, pageRect))
    return points.size();
  size_t k = 0;
  while (k < points.size() && points[k].token < page.m_nToken) ++k;
  return k;
}

void CQuorinView::FreeCaretRecordsAt(size_t& next, const PageRecord& page) {
  LayoutCheckpointStore& s = m_Checkpoints;
  while (next < s.points.size() && s.points[next].token < page.m_nToken) ++next;
  if (next >= s.points.size() || s.points[next].token != page.m_nToken) return;
  StoredCheckpoint& cp = s.points[next++];
  if (!CaretsBehind(cp, page)) {
    next = s.points.size();  // the walk met its caret: no later point gets records
    return;
  }
  if (PointBeforeBothCarets(cp, page) || cp.caretFreeLayout == s.layouts) return;
  if (!cp.caretFree) cp.caretFree = std::make_shared<CaretRecords>();
  cp.caretFree->Keep(page);
  cp.caretFreeLayout = s.layouts;
}

void CaretRecords::Keep(const PageRecord& page) {
#define PV_KEEP_CARET(group, f, kind, live) \
  if constexpr (FieldKind::kind == FieldKind::kCaret) CopyField(group.f, page.f);
  PV_TABLE_CURSOR_FIELDS(PV_KEEP_CARET)
  PV_RECORD_FIELDS(PV_KEEP_CARET)
#undef PV_KEEP_CARET
  text = page.m_pPageText, length = page.m_nPageTextLength;
  caret = page.m_nCaret, selEnd = page.m_nSelEnd;
  valid = true;
}

namespace {

// Tokens kept behind a point before a walk goes on from it: more than the
// bytes up to the next point hold.
constexpr int kKeptTokenPlaces = 2048;

// The bottom of page line `line`.
int LineBottom(const PageRecord& page, int line) {
  return page.m_LineY[line] + page.m_LineBottom[line] - page.m_LineTop[line];
}

// The tables whose first and end tokens and place the layout recorded.
int TablesWithPlaces(const PageRecord& page) {
  return std::min({page.m_nTableCount, static_cast<int>(page.m_TableFirstToken.size()),
                   static_cast<int>(page.m_TableEndToken.size()), static_cast<int>(page.m_TableY.size()),
                   static_cast<int>(page.m_TableHeight.size())});
}

// The bottom of the page line token k stands on (its own y when the line is
// not known: a line of a table cell).
int LineBottomOfToken(const PageRecord& page, int k) {
  const int y = page.m_TokenY[k];
  const int line = k < static_cast<int>(page.m_TokenLine.size()) ? page.m_TokenLine[k] : -1;
  if (line < 0 || line >= LineCountOf(page) || page.m_LineY[line] > y) return y;
  return std::max(LineBottom(page, line), y);
}

// The top of the page line above the line at page y `y` (`y` itself when
// there is none); where `y` is inside a line, that line's top.
int TopOfLineAbove(const PageRecord& page, int y) {
  const auto ys = page.m_LineY.begin();
  const auto at = std::lower_bound(ys, ys + LineCountOf(page), y);
  return at == ys ? y : std::min(y, *(at - 1));
}

// How far down a tag at token k draws. A tag takes no room, but the format
// mark or the caret bar drawn at it takes its line's height, and a list
// item's number stands on the line the tag breaks to, the next token's.
int TagDrawnBottom(const PageRecord& page, int k) {
  const int next = k + 1 < std::min(page.m_nTokenCount, static_cast<int>(page.m_TokenY.size())) ? k + 1 : k;
  return std::max(LineBottomOfToken(page, k), LineBottomOfToken(page, next));
}

}  // namespace

void TokenPlaces::PrepareRoom() {
  plat::ReserveWritten(places, static_cast<size_t>(kKeptTokenPlaces));
}

void TokenPlaces::Keep(const PageRecord& page, int token, int changeStartOffset, int moved, int writtenFromOffset,
                       int writtenToOffset) {
  from = token, changeStart = changeStartOffset, bytes = moved, tokenCount = page.m_nTokenCount;
  writtenFrom = writtenFromOffset, writtenTo = writtenToOffset;
  places.clear();
  const int end = std::min({page.m_nTokenCount, token + kKeptTokenPlaces, static_cast<int>(page.m_TokenTop.size())});
  for (int k = token; k < end; ++k)
    places.push_back({page.m_TokenStart[k], page.m_TokenX[k], page.m_TokenY[k], page.m_TokenWidth[k],
                      page.m_TokenHeight[k], page.m_TokenTop[k], page.m_TokenBoxHeight[k], page.m_TokenStyle[k],
                      TagDrawnBottom(page, k), page.m_TokenLook[k]});
  tables.clear();
  const int tableCount = TablesWithPlaces(page);
  for (int t = 0; t < tableCount && page.m_TableFirstToken[t] < end; ++t)
    if (page.m_TableEndToken[t] > token)
      tables.push_back({page.m_TableFirstToken[t], page.m_TableEndToken[t], page.m_TableY[t], page.m_TableHeight[t]});
}

namespace {

// Whether token k is drawn as the kept place `o` was: it stands there (its
// offset moved by the edit), looks the same (an end tag the edit broke
// keeps a link's underline or a bold font on the text behind it, where
// nothing moves) and holds none of the bytes the edit wrote or cut out (a
// field's value changed in its tag draws other text in the same box).
bool SamePlace(const PageRecord& page, int k, const TokenPlaces::Place& o, const TokenPlaces& kept) {
  const int start = o[0] < kept.changeStart ? o[0] : o[0] + kept.bytes;
  const int end = page.m_TokenEnd[k];
  const bool rewritten = kept.writtenFrom >= 0 && (kept.writtenTo > kept.writtenFrom
                                                       ? start < kept.writtenTo && end > kept.writtenFrom
                                                       : start < kept.writtenFrom && end > kept.writtenFrom);
  return !rewritten && start == page.m_TokenStart[k] && o[1] == page.m_TokenX[k] && o[2] == page.m_TokenY[k] &&
         o[3] == page.m_TokenWidth[k] && o[4] == page.m_TokenHeight[k] && o[5] == page.m_TokenTop[k] &&
         o[6] == page.m_TokenBoxHeight[k] && o[7] == page.m_TokenStyle[k] && o[9] == page.m_TokenLook[k];
}

// The y span of token k now and of its kept place `i`, widened to the line
// it stands on and to every table around the token, now and as kept. The
// tokens of one line need not stand in their order down the page (a text
// area's text stands in its box, above the fields before it that hang from
// the baseline): the first and last token placed elsewhere bound the change
// only with their lines. A table is drawn as a whole (its borders, its
// cells' backgrounds, its columns), and one that became shorter leaves its
// old bottom to be drawn again.
std::pair<int, int> ChangedSpan(const PageRecord& page, int k, const TokenPlaces& kept, size_t i) {
  const TokenPlaces::Place& o = kept.places[i];
  int top = std::min({o[2], o[5], page.m_TokenY[k], page.m_TokenTop[k]});
  int bottom = std::max({o[2] + o[4], o[5] + o[6], page.m_TokenY[k] + page.m_TokenHeight[k],
                         page.m_TokenTop[k] + page.m_TokenBoxHeight[k]});
  // A token that takes no room (a paragraph's tag alone on its line, a list
  // item's) draws down to its line's bottom or the next one's, there and
  // here; and up into the line above: its mark takes the tag's font, which
  // may be taller than its line (a paragraph's mark on an empty line in a heading).
  if (o[4] == 0 && o[6] == 0) bottom = std::max(bottom, o[8]), top = std::min(top, TopOfLineAbove(page, o[2]));
  if (page.m_TokenHeight[k] == 0 && page.m_TokenBoxHeight[k] == 0) {
    bottom = std::max(bottom, TagDrawnBottom(page, k));
    top = std::min(top, TopOfLineAbove(page, page.m_TokenY[k]));
  }
  if (const int line = page.m_TokenLine[k]; line >= 0 && line < LineCountOf(page))
    top = std::min(top, page.m_LineY[line]), bottom = std::max(bottom, LineBottom(page, line));
  const int tables = TablesWithPlaces(page);
  for (int t = 0; t < tables && page.m_TableFirstToken[t] <= k; ++t)
    if (page.m_TableEndToken[t] > k)
      top = std::min(top, page.m_TableY[t]), bottom = std::max(bottom, page.m_TableY[t] + page.m_TableHeight[t]);
  const int keptToken = kept.from + static_cast<int>(i);
  for (const auto& [first, endToken, y, height] : kept.tables)
    if (first <= keptToken && endToken > keptToken) top = std::min(top, y), bottom = std::max(bottom, y + height);
  return {top, bottom};
}

}  // namespace

int TokenPlaces::FirstChangedY(const PageRecord& page, int endToken) const {
  const int end = std::min({endToken, page.m_nTokenCount, static_cast<int>(page.m_TokenTop.size())});
  int top = -1;
  for (size_t i = 0; i < places.size(); ++i) {
    const int k = from + static_cast<int>(i);
    if (k >= end) break;
    if (SamePlace(page, k, places[i], *this)) continue;
    // A token placed elsewhere further on may still stand higher (a
    // picture in a select left open hangs from the field's line, above its
    // top): each one's span counts, found only for those that may reach
    // above the band so far.
    const Place& o = places[i];
    const int line = page.m_TokenLine[k];
    int reach = std::min({o[2], o[5], page.m_TokenY[k], page.m_TokenTop[k]});
    if (line >= 0 && line < LineCountOf(page)) reach = std::min(reach, page.m_LineY[line]);
    if (o[4] == 0 || page.m_TokenHeight[k] == 0) reach = TopOfLineAbove(page, reach);
    if (top >= 0 && reach >= top) continue;
    const int spanTop = ChangedSpan(page, k, *this, i).first;
    top = top < 0 ? spanTop : std::min(top, spanTop);
  }
  return top;
}

int TokenPlaces::LastChangedBottom(const PageRecord& page, int end, int moved) const {
  int bottom = -1;
  for (int k = std::min(end, static_cast<int>(page.m_TokenTop.size())) - 1; k >= from; --k) {
    const int i = k - moved - from;
    if (i < 0) break;
    if (i >= static_cast<int>(places.size())) return -1;
    const Place& o = places[static_cast<size_t>(i)];
    if (SamePlace(page, k, o, *this)) continue;
    if (bottom >= 0) {
      // A token placed elsewhere further up may still reach lower (a
      // picture floated beside the lines below its own): each one's span
      // counts, found only for those that may reach below the band so far.
      int reach = std::max({o[2] + o[4], o[5] + o[6], o[8], page.m_TokenY[k] + page.m_TokenHeight[k],
                            page.m_TokenTop[k] + page.m_TokenBoxHeight[k]});
      if (const int line = page.m_TokenLine[k]; line >= 0 && line < LineCountOf(page))
        reach = std::max(reach, LineBottom(page, line));
      if (reach > bottom) bottom = std::max(bottom, ChangedSpan(page, k, *this, static_cast<size_t>(i)).second);
      continue;
    }
    // The last token placed elsewhere may take no room (a tag at its
    // line's top): the tokens before it on its line are drawn below it.
    const auto [lineTop, lastBottom] = ChangedSpan(page, k, *this, static_cast<size_t>(i));
    bottom = lastBottom;
    for (int j = k - 1; j >= from && j - moved - from >= 0; --j) {
      const auto span = ChangedSpan(page, j, *this, static_cast<size_t>(j - moved - from));
      if (span.first < lineTop) break;
      bottom = std::max(bottom, span.second);
    }
  }
  return bottom;
}

void CQuorinView::GoOnFromPoint(const LayoutCheckpoint& cp, const FontCacheEntry& font, const char* text, int length,
                                plat::Dc& dc) {
  LayoutCheckpointStore& s = m_Checkpoints;
  PageRecord& page = m_Page;
  // The walk's state at the point.
  static_cast<PenState&>(page) = cp.pen;
  // The widest x up to the point; the walk counts its own from there.
  s.maxBefore = std::max(cp.maxBefore, cp.pen.m_nMaxX);
  page.m_nMaxX = 0;
  static_cast<TableCursor&>(page) = cp.table;
  static_cast<FontStacks&>(page) = cp.fonts;
#define PV_CHECKPOINT_LOAD(group, f, kind, live) CopyField(page.f, cp.extra.f);
  PV_RECORD_FIELDS(PV_CHECKPOINT_LOAD)
#undef PV_CHECKPOINT_LOAD
  for (size_t i = 0; i < cp.lineTokenX.size(); ++i)
    page.m_TokenX[static_cast<size_t>(std::max(page.m_nLineFirstToken, 0)) + i] = cp.lineTokenX[i];
  page.m_pPageText = text;
  page.m_nPageTextLength = length;
  GrowCharMetrics(page, length);
  g_LastTagName = cp.lastTagName;
  g_CharWidths = cp.charWidths;
  page.m_pOldFont = std::make_shared<plat::Font>(dc.SelectFont(font.font));
  dc.SetTextColor(page.m_crTextColor);
  // The points behind this one are recorded again by the walk (`cp` may be one of them).
  const int from = cp.pen.m_nPos;
  s.readEnd = cp.readEnd;
  while (!s.points.empty() && s.points.back().pos > from) s.DropLastPoint();
  s.nextPos = from + kCheckpointSpacing;
  s.recording = true;
}

bool CQuorinView::ResumeLayout(const char* text, int length, plat::Rect& pageRect, plat::Dc& dc) {
  LayoutCheckpointStore& s = m_Checkpoints;
  PageRecord& page = m_Page;
  s.changed = {};
  if (!s.enabled || !s.valid || s.points.empty() || !(s.client == pageRect) || s.display != LayoutDisplayKey()) return false;
  // A walk without a caret leaves the records of a whole one without it.
  if (m_bWalkCaretBehindText && !m_CaretlessRecords.valid) return false;
  const TextJournal* journal = DocJournalOf(text);
  const std::string_view now(text, static_cast<size_t>(length));
  std::optional<TextChangeRange> edit = s.text.ChangeTo(now, journal);
  if (!edit) return false;
  int changed = edit->start;
  // The bytes the edit wrote into the new text (none when only the caret moved).
  const int writtenFrom = edit->Empty() ? -1 : edit->start, writtenTo = edit->Empty() ? -1 : edit->newEnd;
  if (edit->Empty()) {
    // The same text again: what changed is not the text, and only a whole
    // layout sees it; but for the first caret placed on a page laid out
    // without one, which changes only what the walk records from the caret
    // on, and for a caret moved on a page still laid out in slices, which
    // changes what the walk records between the two carets.
    const int caret = FirstCaretPlace({page.m_nCaret, page.m_nSelEnd});
    if (caret < 0 || caret == kCaretBehindText) return false;
    if (s.caretless && s.caretStarted) {
      changed = caret;
      edit = TextChangeRange{caret, caret, caret};
    } else if (s.unfinished) {
      const StoredCheckpoint& walked = s.points.back();
      const int walkedCaret = walked.caret == kCaretBehindText ? -1 : walked.caret;
      changed = FirstCaretPlace({caret, walkedCaret, walked.selEnd});
      const int last = std::max({page.m_nCaret, page.m_nSelEnd, walkedCaret, walked.selEnd});
      edit = TextChangeRange{changed, last, last};
    } else {
      return false;
    }
  }
  // Before the furthest byte read (with room for an entity's look ahead),
  // nothing before a point depended on the changed bytes.
  constexpr int kLookAhead = 16;
  StoredCheckpoint* point = nullptr;
  for (auto it = s.points.rbegin(); it != s.points.rend() && !point; ++it)
    if (it->readEnd + kLookAhead < changed && PointBeforeBothCarets(*it, page)) point = &*it;
  if (!point) return false;
  const LayoutCheckpoint* cp = &s.Settled(*point);
  // The widths the walk measured with at the point belong to a cached font.
  const FontCacheEntry* font = m_Layout.FontWithWidths(cp->charWidths);
  if (!font) return false;
  // An anchor name defined again behind the point: the place it had before is gone.
  const auto names = m_Layout.m_AnchorNames.begin();
  const std::unordered_set<std::string> laterNames(names + static_cast<std::ptrdiff_t>(cp->lists.anchorNames),
                                                   m_Layout.m_AnchorNames.end());
  for (auto it = names; it != names + static_cast<std::ptrdiff_t>(cp->lists.anchorNames); ++it)
    if (laterNames.count(*it)) return false;

  // Where the tokens behind the point stand: the first the walk places elsewhere starts what it changed.
  s.before.Keep(page, cp->pen.m_nToken, changed, edit->newEnd - edit->oldEnd, writtenFrom, writtenTo);
  // Where the walk meets the last one's state again behind the edit, it takes that walk's results over.
  ArmSplice(s, page, m_Layout, *cp, length, *edit);
  // What the walk made behind the point goes; what it made before stays.
  CutWalkLists(page, m_Layout, cp->lists);

  const int fromY = cp->pen.m_nY;
  // What the walk leaves as it was: the tokens before the point's line (the
  // line's end moves those on it), its lines and tables; and the text's edit.
  LayoutChange change{std::min(cp->pen.m_nToken, std::max(cp->pen.m_nLineFirstToken, 0)), cp->extra.m_nLine,
                      cp->table.m_nTableCount, *edit};
  GoOnFromPoint(*cp, *font, text, length, dc);
  const plat::Rect clip = pageRect;
  // The text changed behind the point.
  m_MeasuredRuns.ForgetText(length);
  m_RememberedTags.TextMayDiffer();
  // The walk may reach the text's end (or where the slices stopped, when it meets them).
  s.unfinished = false;
  ContinueLayout(text, length, pageRect, clip, dc, page);
  s.recording = false;
  // What changed: from the first token placed elsewhere (or the point) down
  // to where the walk met the last one's lines unmoved, else to the end.
  const LayoutSplice& met = s.splice;
  const int firstChanged = s.before.FirstChangedY(page, met.spliced ? met.meetToken : page.m_nTokenCount);
  int lastChanged = INT_MAX;
  if (met.spliced && met.movedY == 0) {
    lastChanged = s.before.LastChangedBottom(page, met.meetToken, met.movedTokens);
    if (lastChanged < 0) lastChanged = met.meetY;
  } else if (!met.spliced && s.before.ReachEnd()) {
    // The walk went on to the page's end (a short page, or no point behind
    // the edit): the tokens that end it where they stood changed nothing.
    const int last = s.before.LastChangedBottom(page, page.m_nTokenCount, page.m_nTokenCount - s.before.tokenCount);
    if (last >= 0) lastChanged = last;
  }
  // Every token up to where the walk met the last one unmoved stands where
  // it stood (a space typed beside a space): nothing is drawn otherwise.
  const bool unchanged = firstChanged < 0 && met.spliced && met.movedY == 0 && met.movedTokens == 0 &&
                         s.before.Reaches(met.meetToken);
  if (unchanged) s.changed = {true, fromY, fromY};
  else s.changed = {true, firstChanged >= 0 ? firstChanged : fromY, lastChanged};
  if (met.spliced) {
    change.tail = true, change.tailToken = met.meetToken, change.movedTokens = met.movedTokens;
    change.yBase = met.yBase, change.movedY = met.movedY;
  }
  s.splice.armed = s.splice.spliced = false;
  s.DropCandidates();
  if (page.m_bRelayout) {
    // A run again would depend on this one: the caller lays the page out whole.
    page.m_bRelayout = 0;
    pageRect = clip;
    s.Clear();
    s.changed = {};
    return false;
  }
  m_HitTestIndex.Follow(HitTestKey(now), change);
  s.text.Keep(now, journal, &*edit);
  ++s.resumes;
  return true;
}
