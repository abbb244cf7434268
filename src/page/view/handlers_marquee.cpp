// Marquee and background sound tags. The layout pass records each marquee's
// box and motion; every paint pass moves its text one step when its delay
// has passed, and draws the text clipped into the box at that offset.
#include <algorithm>

#include "page/engine/color_text.h"
#include "page/engine/element_chain.h"
#include "page/view/font_cache.h"
#include "page/view/handlers_common.h"
#include "page/view/page_sound.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"

using handlers::Attr;

namespace {

// StepMarquee counts this down like any other loop count, so an endless marquee also stops after
// 29999 passes.
constexpr int kInfiniteLoops = 29999;
constexpr int kMaxMarqueeSize = 32767;

// "50%" of `whole`, or a pixel number; `absent` without the attribute.
int SizeAttr(const std::string& attrs, const char* name, int whole, int absent) {
  std::string v;
  if (!Attr(attrs, name, v) || v.empty()) return absent;
  // Clamping before the multiplication and using long long keeps the percentage from overflowing:
  // "50%" of 600 gives 50 * 600 / 100 = 300.
  const long long n = std::clamp(handlers::ReadDecimal(v), 0, kMaxMarqueeSize);
  if (v.back() == '%') return static_cast<int>(std::min<long long>(n * whole / 100, kMaxMarqueeSize));
  return static_cast<int>(n);
}

int LoopAttr(const std::string& attrs) {
  std::string v;
  // A missing attribute counts as endless here; HandleTagBgsound needs another default and tests
  // for the attribute itself.
  if (!Attr(attrs, "loop", v) || handlers::Upper(v) == "INFINITE") return kInfiniteLoops;
  return std::clamp(handlers::ReadDecimal(v), 0, kInfiniteLoops);
}

// Makes index n valid in every marquee list. The lists only grow and new entries are 0, so a paint
// pass keeps what the layout stored.
void GrowMarqueeArrays(PageRecord& p, int n) {
  const size_t need = static_cast<size_t>(n) + 1;
  for (auto* a : {&p.m_MarqueeWidth, &p.m_MarqueeHeight, &p.m_MarqueeTextWidth, &p.m_MarqueeOffset,
                  &p.m_MarqueeStep, &p.m_MarqueeBehavior, &p.m_MarqueeTime, &p.m_MarqueeDelay, &p.m_MarqueeLoops,
                  &p.m_MarqueeHspace, &p.m_MarqueeVspace})
    if (a->size() < need) a->resize(need);
}

// One list's size stands for all, since GrowMarqueeArrays grows them together.
bool HasMarquee(const PageRecord& p, int n) { return n >= 0 && n < static_cast<int>(p.m_MarqueeWidth.size()); }

}  // namespace

// Moves marquee n by at most one step, however late the call comes. The offset is added to the
// text's laid-out x. With width 200, text 80 and no hspace, a left scroll that passes -80 starts
// again at 200, and an alternating one turns at 0 and 120. Each such wrap, stop or turn uses up
// one loop; at 0 loops the offset stays as it is.
void StepMarquee(PageRecord& p, int n, unsigned now) {
  if (!HasMarquee(p, n)) return;
  int& loops = p.m_MarqueeLoops[n];
  int& step = p.m_MarqueeStep[n];
  // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps around to
  // 0.
  if (now - static_cast<unsigned>(p.m_MarqueeTime[n]) <= static_cast<unsigned>(p.m_MarqueeDelay[n]) || loops <= 0)
    return;
  p.m_MarqueeTime[n] = static_cast<int>(now);
  const long long width = p.m_MarqueeWidth[n], text = p.m_MarqueeTextWidth[n], hspace = p.m_MarqueeHspace[n];
  long long next = static_cast<long long>(p.m_MarqueeOffset[n]) + step;
  const int behavior = p.m_MarqueeBehavior[n];
  if (step < 0) {
    if (behavior == 0 && next < hspace - text) next = width - hspace, --loops;
    else if (behavior == 1 && next < hspace) next = hspace, step = 0, --loops;
    else if (behavior == 2 && next < hspace) next = hspace, step = -step, --loops;
  } else {
    const long long far = width - text - hspace;
    if (behavior == 0 && next > width - hspace) next = hspace - text, --loops;
    else if (behavior == 1 && next > far) next = far, step = 0, --loops;
    else if (behavior == 2 && next > far) next = far, step = -step, --loops;
  }
  p.m_MarqueeOffset[n] = static_cast<int>(std::clamp<long long>(next, -kMaxMarqueeSize * 2, kMaxMarqueeSize * 2));
}

// Returns false, with nothing drawn, when the page has no current marquee.
bool DrawMarqueeText(PageRecord& p, plat::Dc& dc, int x, int top, const DrawnText& text) {
  const int n = p.m_nMarquee;
  if (!HasMarquee(p, n)) return false;
  const int ox = p.m_ptScrollOrigin[0], oy = p.m_ptScrollOrigin[1];
  const int left = p.m_nMarqueeX, boxTop = p.m_nMarqueeY - p.m_nLineTop - p.m_nAscent;
  // The clip is narrowed for this text only; without the restore below, whatever is painted next
  // would be cut to the box too.
  const int saved = dc.SaveDC();
  dc.IntersectClipRect({left - ox, boxTop - oy, left + p.m_MarqueeWidth[n] - ox,
                        boxTop + std::max(p.m_MarqueeHeight[n], p.m_nLineHeight) - oy});
  TextOutDrawn(dc, x + p.m_MarqueeOffset[n] - ox, top - oy, text);
  dc.RestoreDC(saved);
  return true;
}

void CQuorinView::HandleTagMarquee(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                   int closing, const std::string& attrs) {
  if (closing) {
    EndMarquee(page, dc);
    return;
  }
  page.m_bAnimated = 1;
  const int defaultWidth = std::clamp(page.m_nRightMargin - page.m_nLeftMargin + 1, 0, kMaxMarqueeSize);
  const int width = SizeAttr(attrs, "width", defaultWidth, defaultWidth);
  // The entry stays on the chain only if the caret lies inside the marquee: EndMarquee drops it
  // when the end tag comes before the caret.
  if (page.m_nCaret >= page.m_nPos) PushElementChain(page, {kElementMarquee, page.m_nPos});
  page.m_nStyleFlags |= kStyleMarquee;
  // Must come before the box position is recorded, so that a box too wide for the rest of the line
  // is placed where the pen stands afterwards.
  if (page.m_nRightMargin < page.m_nX + width) EndLine(*this, page, dc);
  page.m_nMarqueeX = page.m_nX, page.m_nMarqueeY = page.m_nY;
  // Marquees are numbered in page order in both passes, which is how a paint finds the entry its
  // layout filled.
  const int n = ++page.m_nMarquee;
  GrowMarqueeArrays(page, n);
  // A paint must not run this: resetting time, loops and step on each pass would undo the progress
  // StepMarquee stores there.
  if (!page.m_bPaintPass) {
    const int vspace = std::clamp(handlers::AttrNumber(attrs, "vspace", 0), 0, 1000);
    const int clientHeight = std::max(0, page.m_rcClient[3] - page.m_rcClient[1]);
    page.m_MarqueeVspace[n] = vspace;
    // A base line height of 16 and a vspace of 3 give 22 by default, of which the background fill
    // below covers the middle 16.
    page.m_MarqueeHeight[n] = SizeAttr(attrs, "height", clientHeight, m_nBaseLineHeight + 2 * vspace);
    page.m_MarqueeWidth[n] = width;
    page.m_MarqueeTextWidth[n] = 0;
    page.m_MarqueeTime[n] = static_cast<int>(MarqueeClockMs());
    page.m_MarqueeDelay[n] = std::clamp(handlers::AttrNumber(attrs, "scrolldelay", 100), 0, 60000);
    page.m_MarqueeHspace[n] = std::clamp(handlers::AttrNumber(attrs, "hspace", 0), 0, 1000);
    page.m_MarqueeLoops[n] = LoopAttr(attrs);
    const int amount = std::clamp(handlers::AttrNumber(attrs, "scrollamount", 10), 0, 1000);
    std::string v;
    // The sign of the step carries the direction; any value other than RIGHT moves left.
    page.m_MarqueeStep[n] = Attr(attrs, "direction", v) && handlers::Upper(v) == "RIGHT" ? amount : -amount;
    v.clear();
    Attr(attrs, "behavior", v);
    const std::string b = handlers::Upper(v);
    page.m_MarqueeBehavior[n] = b == "SLIDE" ? 1 : b == "ALTERNATE" ? 2 : 0;
  }
  const int hspace = page.m_MarqueeHspace[n], vspace = page.m_MarqueeVspace[n];
  std::string color;
  if (page.m_bPaintPass && Attr(attrs, "bgcolor", color) && IsColorText(color)) {
    int r = 0, g = 0, b = 0;
    ParseColorText(color, r, g, b);
    FillPageRectWithBrush(page, dc,
                          {page.m_nX + hspace, page.m_nY + vspace, page.m_nX + width - hspace,
                           page.m_nY + page.m_MarqueeHeight[n] - vspace},
                          plat::Brush::Solid(plat::RGB(r, g, b)));
  }
  if (!m_Browse.m_bBrowseMode) page.m_nX += hspace, page.m_nY += vspace;
  PushInlineStyle(*this, page, kInlineMarquee);
}

// In the layout this finds the text width and starting offset; in a paint it advances the motion.
// Either way the pen ends up behind the box, not behind the text.
void CQuorinView::EndMarquee(PageRecord& page, plat::Dc& dc) {
  if (page.m_nPos < page.m_nCaret) handlers::DropInnermostChainEntry(page);
  PopInlineStyle(*this, page, kInlineMarquee);
  // The start tag sets this flag and it is cleared below, so an end tag without an open marquee
  // leaves the offsets and the pen alone.
  if (!(page.m_nStyleFlags & kStyleMarquee)) return;
  const int n = page.m_nMarquee;
  if (!HasMarquee(page, n)) return;
  const int width = page.m_MarqueeWidth[n], hspace = page.m_MarqueeHspace[n];
  if (!page.m_bPaintPass) {
    const int text = page.m_nX - page.m_nMarqueeX;
    const bool alternate = page.m_MarqueeBehavior[n] == 2;
    page.m_MarqueeTextWidth[n] = text;
    // Scrolling and sliding text starts just outside the box, alternating text inside it. For
    // width 200, text 80 and no hspace, that is 200 or 120 moving left, and -80 or 0 moving right.
    if (page.m_MarqueeStep[n] < 0)
      page.m_MarqueeOffset[n] = alternate ? width - text - hspace : width - hspace;
    else
      page.m_MarqueeOffset[n] = alternate ? hspace : hspace - text;
  } else {
    // The marquee's content has been walked by now, so all of it used one offset and the new one
    // shows at the next paint.
    StepMarquee(page, n, MarqueeClockMs());
  }
  if (m_nBaseLineHeight < page.m_MarqueeHeight[n]) page.m_nLineBottom = page.m_nLineTop + page.m_MarqueeHeight[n];
  page.m_nStyleFlags &= ~kStyleMarquee;
  page.m_nY = page.m_nMarqueeY;
  if (page.m_nRightMargin < page.m_nMarqueeX + width) {
    EndLine(*this, page, dc);
  } else {
    page.m_nX = page.m_nLineMaxX = page.m_nMarqueeX + width;
  }
}

void CQuorinView::HandleTagBgsound(PageRecord& page, plat::Dc&, const plat::Rect&, const std::string&, int closing,
                                   const std::string& attrs) {
  // Only the layout records the sounds: a paint that stops below the window would leave some out.
  if (closing || page.m_bPaintPass) return;
  // Recorded even when the tag has no src, so this list can be longer than the lists of files and
  // loops.
  page.m_SoundPos.push_back(page.m_nPos);
  std::string src;
  if (!handlers::AttrAddress(attrs, "src", src)) return;
  RememberReferencedFolder(*this, src);
  page.m_SoundFiles.push_back(src);
  // Every sound gets a count so the two lists stay paired: once without a loop attribute.
  std::string loop;
  page.m_SoundLoops.push_back(Attr(attrs, "loop", loop) ? LoopAttr(attrs) : 1);
}
