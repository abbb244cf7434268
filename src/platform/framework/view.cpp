/*
 * Connects a window to its document and adds scrolling on top. View offers commands and
 * notifications to the window first and then to the document, and paints by preparing the context
 * before drawing. ScrollView keeps pos_ between 0 and the part of total_ that does not fit the
 * client area. Wheel, bars and program all move it through OnScrollBy, which updates the bars,
 * shifts or repaints the contents and then calls OnScrolled. Without a host the state is still
 * kept and the bars are skipped.
 */
#include "platform/framework/view.h"

#include <algorithm>

#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/print_preview.h"
#include "platform/framework/window_host.h"
#include "platform/gdi/dc.h"

namespace plat {

View::View() = default;

View::~View() {
  preview_.reset();   // its window goes without calling back
  // Done while the view still exists, so the document does not go on updating a destroyed one.
  if (document_) document_->RemoveView(this);
}

void View::OnInitialUpdate() { OnUpdate(nullptr, {}, nullptr); }

void View::OnUpdate(View*, const UpdateHint&, void*) { Invalidate(true); }

void View::OnActivateView(bool, View*, View*) {}

void View::OnPrepareDC(Dc&, PrintInfo*) {}

void View::OnPaint(Dc& dc, const Rect&) {
  // ScrollView shifts the origin here, which lets OnDraw work in unscrolled coordinates.
  OnPrepareDC(dc);
  OnDraw(dc);
}

bool View::OnCmdMsg(unsigned id, CmdPhase phase, CmdUI* ui) {
  if (Window::OnCmdMsg(id, phase, ui)) return true;
  return document_ && document_->OnCmdMsg(id, phase, ui);
}

bool View::OnNotifyMsg(unsigned ctrlId, int code) {
  if (Window::OnNotifyMsg(ctrlId, code)) return true;
  return document_ && document_->OnNotifyMsg(ctrlId, code);
}

FrameWnd* View::GetParentFrame() const { return frame_ ? frame_ : Window::GetParentFrame(); }

int View::OnMouseActivate() {
  if (FrameWnd* f = GetParentFrame(); f && f->GetActiveView() != this) f->SetActiveView(this);
  return MA_ACTIVATE;
}

// ---- ScrollView ----

void ScrollView::SetScrollSizes(Size total, Size page, Size line) {
  total_ = {std::max(0, total.cx), std::max(0, total.cy)};
  // Sizes of 0 or less get defaults, each from the line before: a total of 1000 gives a page of
  // 100 and a line of 10.
  page_ = {page.cx > 0 ? page.cx : total_.cx / 10, page.cy > 0 ? page.cy : total_.cy / 10};
  line_ = {line.cx > 0 ? line.cx : page_.cx / 10, line.cy > 0 ? line.cy : page_.cy / 10};
  Clamp();
  UpdateScrollBars();
}

void ScrollView::Clamp() {
  Rect client = GetClientRect();
  // When everything fits, the upper limit would be negative, so it is held at 0 and the position
  // with it.
  pos_.x = std::clamp(pos_.x, 0, std::max(0, total_.cx - client.Width()));
  pos_.y = std::clamp(pos_.y, 0, std::max(0, total_.cy - client.Height()));
}

void ScrollView::ScrollToPosition(Point pos) {
  OnScrollBy({pos.x - pos_.x, pos.y - pos_.y}, true);
}

// Returns whether the position would change after clamping. With doScroll false it is a test only
// and nothing moves.
bool ScrollView::OnScrollBy(Size delta, bool doScroll) {
  Point old = pos_;
  Point next{old.x + delta.cx, old.y + delta.cy};
  Rect client = GetClientRect();
  next.x = std::clamp(next.x, 0, std::max(0, total_.cx - client.Width()));
  next.y = std::clamp(next.y, 0, std::max(0, total_.cy - client.Height()));
  if (next == old) return false;
  if (!doScroll) return true;
  pos_ = next;
  UpdateScrollBars();
  // The contents move against the position: going from 0 to 30 shifts the pixels by -30.
  if (ScrollsPixels()) ScrollWindow(old.x - next.x, old.y - next.y);
  else Invalidate(true);
  OnScrolled(old);
  return true;
}

void ScrollView::OnScrolled(Point) {}

void ScrollView::UpdateScrollBars() {
  // Both bars are decided before either shows: the host does not report the
  // client size a bar of ours changes, so the ranges must already count it.
  const Bars bars = BarsFor(total_, kept_);
  const Size client = ClientSizeBeside(bars);
  SetScrollBar(true, total_.cx - client.cx, client.cx, line_.cx, pos_.x, bars.horizontal);
  SetScrollBar(false, total_.cy - client.cy, client.cy, line_.cy, pos_.y, bars.vertical);
}

Size ScrollView::GetFullClientSize() const {
  if (!host()) return GetClientRect().GetSize();
  return host()->FullViewportSize();
}

Size ScrollView::GetScrollBarExtents() const { return host() ? host()->BarExtents() : Size{}; }

Size ScrollView::ClientSizeBeside(Bars bars) const {
  const Size full = GetFullClientSize(), bar = GetScrollBarExtents();
  return {std::max(0, full.cx - (bars.vertical ? bar.cx : 0)), std::max(0, full.cy - (bars.horizontal ? bar.cy : 0))};
}

ScrollView::Bars ScrollView::BarsFor(Size total, Bars kept) const {
  const Size full = GetFullClientSize(), bar = GetScrollBarExtents();
  auto tooTall = [&](bool horizontal) { return total.cy > full.cy - (horizontal ? bar.cy : 0); };
  Bars b = kept;
  // Each bar takes room from the other direction, so height is tested again after width. With an
  // area of 200 by 100, bars of 15 and a total of 210 by 90, the height fits at first; the
  // horizontal bar then leaves 85, and the vertical bar is needed too. Bars in kept stay on
  // regardless.
  b.vertical = b.vertical || tooTall(b.horizontal);
  b.horizontal = b.horizontal || total.cx > full.cx - (b.vertical ? bar.cx : 0);
  b.vertical = b.vertical || tooTall(b.horizontal);
  return b;
}

void ScrollView::SetScrollBar(bool horizontal, int max, int page, int line, int pos, bool show) {
  (horizontal ? shown_.horizontal : shown_.vertical) = show;
  if (host()) host()->SetBar(horizontal ? Qt::Horizontal : Qt::Vertical, max, page, line, pos, show);
}

int ScrollView::GetBarPosition(bool horizontal) const {
  if (!host()) return horizontal ? pos_.x : pos_.y;
  return host()->BarPos(horizontal ? Qt::Horizontal : Qt::Vertical);
}

void ScrollView::OnBarsMoved(int x, int y) {
  // If the position did not change, the bars may still stand elsewhere, so they are set back to
  // pos_.
  if (!OnScrollBy({x - pos_.x, y - pos_.y}, true)) UpdateScrollBars();
}

void ScrollView::OnPrepareDC(Dc& dc, PrintInfo*) {
  // Printed pages must not depend on how far the window is scrolled.
  if (!dc.IsPrinting()) dc.OffsetViewportOrg(-pos_.x, -pos_.y);
}

void ScrollView::OnSize(unsigned, int, int) {
  Point old = pos_;
  // A larger window can pull the position back: with a total of 1000 and a position of 700, a
  // client growing from 300 to 400 leaves 600.
  Clamp();
  UpdateScrollBars();
  if (!(old == pos_)) OnScrolled(old);
}

bool ScrollView::OnMouseWheel(unsigned, int delta, Point) {
  // Three lines per notch, as the system default.
  int lines = -delta * 3 / 120;
  // One notch up (120) gives -3 lines, or -60 pixels at a line height of 20. A line height of 0
  // counts as 1, so the wheel still moves.
  return OnScrollBy({0, lines * std::max(1, line_.cy)}, true);
}

}  // namespace plat
