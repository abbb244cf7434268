#pragma once
// Frameset pages: the stack of free frame rectangles the frameset and frame
// tags share during a walk, the split of a rows/cols list into slot sizes,
// and the scroll bar record of a frame pane in browse mode.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/framework/scroll_bar_ctrl.h"
#include "platform/gdi/geometry.h"

struct PageRecord;
namespace plat {
class Dc;
}

// One entry of the frame rectangle stack. `slot` holds the slot's position
// in its frameset plus kFrameNoBorder when that frameset has no borders; a
// negative width marks the open frameset's own area.
struct FrameRect {
  int slot = 0, offset = 0, x = 0, y = 0, width = 0, height = 0;
};
constexpr int kFrameNoBorder = 10000;

void PushFrameRect(PageRecord& page, const FrameRect& rect);
// 0 when fewer than six numbers are on the stack.
int PeekFrameRect(const PageRecord& page, FrameRect& rect);
int PopFrameRect(PageRecord& page, FrameRect* rect);
// Pushes a frameset slot, drawn as a sunken well in the paint pass.
void PushSlot(PageRecord& page, plat::Dc& dc, const FrameRect& slot, bool drawWell);

// Splits `total` pixels by a rows or cols list ("100,*,2*", "50%,50%"):
// pixel and percent entries are cut to what is left, relative entries share
// the rest by weight, the remainder goes to the first slot above 0. At most
// kMaxFrameSlots slots; numbers saturate.
constexpr int kMaxFrameSlots = 256;
std::vector<int> SplitFrameSizes(std::string_view list, int total, bool columns);

// The width given to a frame pane's vertical scroll bar.
constexpr int kFrameScrollBarWidth = 16;

// A frame pane's vertical scroll bar in browse mode: where it sits in the
// view, the height of the sub-page laid out in it, the pane's visible
// height, whether it shows, and the control itself (a child window of the
// view). The sub-page's scroll position is the page's m_FrameScrollPos entry.
struct FrameScrollBar {
  int id = 0;
  plat::Rect rect;
  int rangeMax = 0;
  int paneHeight = 0;
  bool visible = true;
  std::unique_ptr<plat::ScrollBarCtrl> control;
};

// Destroys the scroll bar controls of the page's frame panes and empties the list.
void DeleteFrameScrollBars(PageRecord& page);

// The scroll position a scroll bar code asks for in a pane `paneHeight`
// high: a line is a tenth of the pane, a page three quarters, both kept
// inside [minimum, maximum]. -1 for a code that moves nothing.
int FramePaneScrollTarget(unsigned code, int thumbPos, int current, int paneHeight, int minimum, int maximum);
