// The page view's pointer: the click that places the caret, the drag that
// selects, the hit test of frameset pages, and the conversions between
// window and page coordinates.
#include <algorithm>

#include "page/editing/hit_test.h"
#include "page/editing/tokens.h"
#include "page/view/quorin_view.h"
#include "platform/ui/message_box.h"

namespace {

bool BeginsWith(std::string_view text, int pos, std::string_view prefix) { return TextHasAt(text, pos, prefix); }

}  // namespace

// The horizontal scroll position counts in page units, the vertical one in steps of m_nVScale
// units. With a scroll y of 10 and a scale of 4, client y 5 becomes 5 + 10 * 4 = 45. A scale below
// 1 counts as 1.
void CQuorinView::ClientToDoc(plat::Point& p) const {
  const plat::Point pos = GetScrollPosition();
  p.x += pos.x, p.y += pos.y * std::max(1, m_Page.m_nVScale);
}

void CQuorinView::DocToClient(plat::Point& p) const {
  const plat::Point pos = GetScrollPosition();
  p.x -= pos.x, p.y -= pos.y * std::max(1, m_Page.m_nVScale);
}

// The converted corners are put in order, so a rectangle dragged up or leftward still comes out
// with left <= right and top <= bottom. DocToClientRect keeps the order it is given.
void CQuorinView::ClientToDocRect(plat::Rect& r) const {
  plat::Point a{r.left, r.top}, b{r.right, r.bottom};
  ClientToDoc(a), ClientToDoc(b);
  r = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CQuorinView::DocToClientRect(plat::Rect& r) const {
  plat::Point a{r.left, r.top}, b{r.right, r.bottom};
  DocToClient(a), DocToClient(b);
  r = {a.x, a.y, b.x, b.y};
}

void CQuorinView::ScrollCaretToTop() {
  const CaretContext c = MainCaretContext();
  // Follows the end of the selection that moves: m_nCaret without a selection or when the start is
  // the active end, else m_nSelEnd.
  const bool caretEnd = m_Page.m_nSelEnd == -1 || m_Page.m_bActiveEndIsStart;
  const int k = TokenAt(m_Page, c.text, caretEnd ? m_Page.m_nCaret : m_Page.m_nSelEnd);
  if (k < 0) return plat::Beep();
  const int top = k < static_cast<int>(m_Page.m_TokenTop.size()) ? m_Page.m_TokenTop[k] : m_Page.m_TokenY[k];
  // Back to scroll steps, rounded down so the line's top is not cut off: top 47 at scale 4 gives
  // step 11, which is page y 44.
  ScrollToPosition({0, top / std::max(1, m_Page.m_nVScale)});
  Invalidate(true);
}

// Tokens are tried in source order and a later match overwrites the caret, selection and hit
// rectangle of an earlier one, so a frame wins over the frameset around it. A point that meets no
// token leaves the page's caret alone.
void CQuorinView::HitTestFrameset(PageRecord& page, int x, int y, int& onBorder, int& leftOrTop) {
  onBorder = 0, leftOrTop = 0;
  page.m_nHitFrame = -1;
  m_ptFramesetClick = {x, y};
  int length = 0;
  const char* raw = page.m_pPageText ? page.m_pPageText : ViewText(&length);
  if (page.m_pPageText) length = page.m_nPageTextLength;
  const std::string_view text(raw ? raw : "", static_cast<size_t>(raw ? length : 0));
  bool framesetBorder = false;
  const int n = TokenCountOf(page);
  for (int k = 0; k < n; ++k) {
    const int pos = page.m_TokenStart[k];
    const int left = page.m_TokenX[k], top = page.m_TokenY[k];
    const int right = left + page.m_TokenWidth[k], bottom = top + page.m_TokenHeight[k];
    if (x < left || x >= right || y < top || y >= bottom) continue;
    if (BeginsWith(text, pos, "<noframes") || BeginsWith(text, pos, "</frameset")) continue;
    page.m_nCaret = pos, page.m_nSelEnd = page.m_TokenEnd[k];
    m_rcFramesetHit = {left, top, right, bottom};
    // The outer two units on each side count as border: with left 100 and right 300, x from 102 to
    // 297 is inside.
    const bool inside = x >= left + 2 && x < right - 2 && y >= top + 2 && y < bottom - 2;
    // Must be tested before "<frame", which is a prefix of it.
    if (BeginsWith(text, pos, "<frameset")) {
      if (!inside) framesetBorder = true, onBorder = 0;
    } else if (BeginsWith(text, pos, "<frame")) {
      if (inside) {
        // Bounds f for all four arrays, whichever is shortest.
        const int frames = std::min({page.m_nFrameCount, static_cast<int>(page.m_FrameX.size()),
                                     static_cast<int>(page.m_FrameY.size()), static_cast<int>(page.m_FrameWidth.size()),
                                     static_cast<int>(page.m_FrameHeight.size())});
        for (int f = 0; f < frames; ++f) {
          const int fx = page.m_FrameX[f], fy = page.m_FrameY[f];
          if (x < fx || x >= fx + page.m_FrameWidth[f] || y < fy || y >= fy + page.m_FrameHeight[f]) continue;
          PageRecord* sub = GetPage(&page, f);
          // A page returned as its own frame would recurse without end.
          if (sub && sub != &page) {
            const int scroll = f < static_cast<int>(page.m_FrameScrollPos.size()) ? page.m_FrameScrollPos[f] : 0;
            const int sx = x - fx, sy = y - fy + scroll;
            // The nested page's border results are dropped; the caller learns only of this page's
            // borders.
            int subBorder = 0, subSide = 0;
            if (sub->m_bFramesetPage) {
              HitTestFrameset(*sub, sx, sy, subBorder, subSide);
            } else {
              const std::string_view subText(sub->m_pPageText ? sub->m_pPageText : "",
                                             static_cast<size_t>(sub->m_pPageText ? sub->m_nPageTextLength : 0));
              ::HitTestText(subText, *sub, sx, sy, HitMode::kPlaceCaret);
            }
          }
          page.m_nHitFrame = f;
          break;
        }
      } else if (!framesetBorder) {
        onBorder = 1;
        // A corner touching the left or top band gives 1, even at the far end of the other axis.
        leftOrTop = x < left + 2 || y < top + 2 ? 1 : 0;
      }
    }
  }
  Invalidate(true);
}

void CQuorinView::OnLButtonDown(unsigned flags, plat::Point point) {
  // Typing can leave a layout waiting; the hit test needs token positions that match the text, so
  // the layout runs before the context is taken.
  RunPendingLayout();
  plat::Point p = point;
  ClientToDoc(p);
  const CaretContext c = MainCaretContext();
  const HitResult r = ::HitTestText(c.text, m_Page, p.x, p.y, HitMode::kPlaceCaret);
  if (r.scrollPoint) ScrollPointIntoView(r.pointX, r.pointY);
  m_bDragSelecting = 1;
  // Keeps the moves and the release coming to this view when the pointer leaves its window.
  SetCapture();
  Invalidate(true);
  UpdateOtherViews();
  (void)flags;
}

void CQuorinView::OnMouseMove(unsigned flags, plat::Point point) {
  // The button is checked as well as the flag, so a drag whose release never arrived does not go
  // on selecting.
  if (!m_bDragSelecting || !(flags & plat::MK_LBUTTON)) return;
  RunPendingLayout();
  plat::Point p = point;
  ClientToDoc(p);
  const CaretContext c = MainCaretContext();
  if (::HitTestText(c.text, m_Page, p.x, p.y, HitMode::kSelectionEnd).hit) Invalidate(true);
}

void CQuorinView::OnLButtonUp(unsigned, plat::Point) {
  if (!m_bDragSelecting) return;
  m_bDragSelecting = 0;
  ReleaseCapture();
  // The other views follow at the press and the release, not at each move.
  UpdateOtherViews();
}
