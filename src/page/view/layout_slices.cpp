// A long page laid out in slices: the first walk stops at the first
// resumable point below the screen shown, and each later slice goes on from
// the point the last one stopped at, as a layout after an edit goes on from
// the point before it. The lines above a point do not depend on what follows
// it, so the page in slices is the page laid out whole.
#include <algorithm>
#include <cstring>
#include <utility>

#include "page/view/quorin_view.h"
#include "page/view/walk_lists.h"

namespace {

// The furthest of the caret and the selection end (-1: neither; a walk without a caret has none).
int LastCaretPlace(int caret, int selEnd) {
  return std::max(caret == kCaretBehindText ? -1 : caret, selEnd);
}

// Whether the points were recorded by a walk with the caret and selection
// end the page has now (one without a caret walked with it behind the text).
bool WalkedWithCaretsOf(const StoredCheckpoint& point, const PageRecord& page) {
  const int caret = point.caret == kCaretBehindText ? -1 : point.caret;
  return caret == page.m_nCaret && point.selEnd == page.m_nSelEnd;
}

}  // namespace

SliceStop CQuorinView::FirstSliceStop(bool caretless, int length, const plat::Rect& client) const {
  if (m_bWholeLayout || length < m_Slicing.minBytes || !(host() || m_Slicing.withoutWindow)) return {};
  const int shown = GetScrollPosition().y + client.Height();
  if (caretless) return {true, shown, 0, {}};
  // A walk with a caret records at the caret and over the selection: it
  // stops only behind both, and a screen below the one shown, where a
  // caret key or the scroll that follows an edit may take the view.
  const int last = LastCaretPlace(m_Page.m_nCaret, m_Page.m_nSelEnd);
  return {true, shown + client.Height(), last < 0 ? 0 : last + kSliceCaretMargin, {}};
}

void CQuorinView::LayOutPastCaret() {
  const LayoutCheckpointStore& s = m_Checkpoints;
  // A slice that first lays out again what the last ones recorded at a
  // moved caret may stop short of the place: a second one goes on.
  for (int slice = 0; slice < 2; ++slice) {
    // A typed key's layout waiting to run goes past the caret by itself.
    if (!s.unfinished || m_Edit.m_bTypingPending || s.points.empty()) return;
    int length = 0;
    ViewText(&length);
    const SliceStop stop = FirstSliceStop(m_Page.m_nCaret < 0 && m_Page.m_nSelEnd < 0, length, s.client);
    const StoredCheckpoint& last = s.points.back();
    if (stop.active && last.y >= stop.y && last.pos >= stop.pos) return;
    // (An inactive stop: the page is laid out to its end.)
    if (!LayOutSlice(stop)) return;
  }
}

bool CQuorinView::LayOutNextSlice() {
  if (!m_Checkpoints.unfinished) return false;
  // A typed key's layout goes first: the slices go on from where it leaves them.
  if (m_Edit.m_bTypingPending) {
    RunPendingLayout(false);
    return m_Checkpoints.unfinished;
  }
  SliceStop stop{true, 0, 0, {}};
  if (m_Slicing.sliceBytes > 0 && !m_Checkpoints.points.empty())
    stop.pos = m_Checkpoints.points.back().pos + m_Slicing.sliceBytes;
  else
    stop.deadline = std::chrono::steady_clock::now() + kSliceTime;
  return LayOutSlice(stop);
}

void CQuorinView::FinishLayout() {
  if (!m_Checkpoints.unfinished) return;
  // A layout made again on the way (the page changed under the slices) is made whole.
  const bool whole = std::exchange(m_bWholeLayout, true);
  // A slice that first lays out again what the last ones recorded at a
  // moved caret leaves the rest for the next.
  while (m_Checkpoints.unfinished && LayOutSlice({})) {
  }
  m_bWholeLayout = whole;
}

bool CQuorinView::LayOutSlice(const SliceStop& stop) {
  LayoutCheckpointStore& s = m_Checkpoints;
  if (!s.unfinished) return false;
  KillTimer(kLayoutSliceTimerId);
  int length = 0;
  const char* text = ViewText(&length);
  const LayoutCheckpoint* cp = s.points.empty() ? nullptr : &s.Settled(s.points.back());
  // Where the page laid out so far ended, or the point this slice goes on
  // from if that is higher: the view may show blank there until now. A
  // point inside a form: the frame the format marks draw around the form
  // is drawn at its end tag, from the form's top down.
  int reached = cp ? std::min(m_nPageHeight, cp->pen.m_nY) : m_nPageHeight;
  if (cp && cp->extra.m_bInForm) reached = std::min(reached, cp->extra.m_nFormTop);
  const FontCacheEntry* font = cp ? m_Layout.FontWithWidths(cp->charWidths) : nullptr;
  const std::optional<TextChangeRange> change =
      text ? s.text.ChangeTo({text, static_cast<size_t>(length)}, DocJournalOf(text)) : std::nullopt;
  const bool sameText = font && change && change->Empty() && s.display == LayoutDisplayKey();
  const bool caretless = m_Page.m_nCaret < 0 && m_Page.m_nSelEnd < 0;
  auto dc = plat::MakeMeasureDc();
  if (sameText && !caretless && !WalkedWithCaretsOf(s.points.back(), m_Page)) {
    // The caret moved (a click, a caret key) since the slices so far: what
    // they recorded at the caret goes on from before both carets, as far as
    // this caret and the screen need.
    FullRelayout(*dc, s.client);
    return true;
  }
  if (!sameText || (caretless && !WalkedWithCaretsOf(s.points.back(), m_Page))) {
    // What the slices so far were laid out for changed before the view was told.
    s.Clear();
    OnUpdate(nullptr, {}, nullptr);
    return true;
  }
  plat::Rect pageRect = s.client;
  m_bWalkCaretBehindText = caretless;
  // What the walk added behind the point (the last line it closed) goes.
  CutWalkLists(m_Page, m_Layout, cp->lists);
  GoOnFromPoint(*cp, *font, text, length, *dc);
  s.unfinished = false;
  s.stop = stop;
  ContinueLayout(text, length, pageRect, s.client, *dc, m_Page);
  s.stop = {};
  s.recording = false;
  m_bWalkCaretBehindText = false;
  if (m_Page.m_nCaret == kCaretBehindText) m_Page.m_nCaret = -1;
  // A page that depends on a second run of its walk, or whose whole height
  // asks for other scroll bars than the area it was laid out in, is laid out
  // again whole beside the bars it needs.
  const plat::Size beside = ClientSizeBeside(BarsFor({m_Page.m_nMaxX, pageRect.Height()}, KeptBars()));
  if (m_Page.m_bRelayout || (!s.unfinished && (beside.cx != s.client.Width() || beside.cy != s.client.Height()))) {
    m_Page.m_bRelayout = 0;
    s.Clear();
    const bool whole = std::exchange(m_bWholeLayout, true);
    OnUpdate(nullptr, {}, nullptr);
    m_bWholeLayout = whole;
    return true;
  }
  SetLaidOutSize(pageRect, s.client);
  // A view scrolled to the end of what was laid out (a scroll bar dragged
  // there) shows the text this slice laid out behind it as soon as it is.
  if (GetScrollPosition().y + GetClientRect().Height() > reached) Invalidate(false);
  if (s.unfinished) SetTimer(kLayoutSliceTimerId, 0);
  return true;
}
