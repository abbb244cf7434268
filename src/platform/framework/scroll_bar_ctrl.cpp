/*
 * Keeps a scroll bar's range, page, position, place and visibility in Impl and mirrors them in a
 * QScrollBar when the parent has a host. Setters change the stored values and then call Sync, so
 * values set before Create reach the bar once it exists. User actions run the other way: Qt's
 * signals become SB_ codes, and UserScroll passes them to the parent's OnVScroll. The thumb then
 * returns to the stored position, which moves only if the program called SetScrollPos.
 */
#include "platform/framework/scroll_bar_ctrl.h"

#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "platform/framework/window.h"
#include "platform/framework/window_host.h"
#include "platform/ui/dialog.h"

namespace plat {

struct ScrollBarCtrl::Impl {
  Window* parent = nullptr;
  unsigned id = 0;
  Rect rect;
  bool visible = true;
  int minimum = 0, maximum = 0, page = 0, pos = 0;
  // The host's viewport is the bar's Qt parent and may delete it first; the pointer then turns
  // null.
  QPointer<QScrollBar> bar;

  void Sync() {
    if (!bar) return;
    // Moving the slider from code also raises actionTriggered, which would come back to the
    // program as a user's SB_THUMBTRACK.
    QSignalBlocker quiet(bar.data());
    bar->setRange(minimum, maximum);
    bar->setPageStep(std::max(1, page));
    bar->setSliderPosition(pos);
    bar->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    bar->setVisible(visible);
  }
};

ScrollBarCtrl::ScrollBarCtrl() : impl_(std::make_unique<Impl>()) {}

ScrollBarCtrl::~ScrollBarCtrl() { DestroyWindow(); }

void ScrollBarCtrl::Create(Window* parent, const Rect& rect, unsigned id) {
  // Must come before the assignments, since it clears the parent.
  DestroyWindow();
  impl_->parent = parent, impl_->rect = rect, impl_->id = id;
  WindowHost* host = parent ? parent->host() : nullptr;
  if (!host) return;
  auto* bar = new QScrollBar(Qt::Vertical, host->viewport());
  bar->setObjectName(QString("scrollbar%1").arg(id));
  bar->setFocusPolicy(Qt::NoFocus);
  impl_->bar = bar;
  // Every use goes to the program, which places the thumb itself.
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this](int action) {
    int code = -1;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      default: return;
    }
    // Qt has already moved the slider here. Dragged from 10 to 42, the program hears 42; if it
    // ignores that, the thumb goes back to 10.
    const int thumb = impl_->bar ? impl_->bar->sliderPosition() : 0;
    UserScroll(static_cast<unsigned>(code), thumb);
    // Tested again, because OnVScroll may have destroyed the bar.
    if (impl_->bar) impl_->bar->setSliderPosition(impl_->pos);
  });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this] {
    UserScroll(SB_THUMBPOSITION, impl_->bar ? impl_->bar->sliderPosition() : impl_->pos);
    UserScroll(SB_ENDSCROLL);
  });
  impl_->Sync();
}

void ScrollBarCtrl::DestroyWindow() {
  if (impl_->bar) delete impl_->bar.data();
  impl_->bar = nullptr;
  impl_->parent = nullptr;
}

unsigned ScrollBarCtrl::GetDlgCtrlID() const { return impl_->id; }
Window* ScrollBarCtrl::GetParent() const { return impl_->parent; }

void ScrollBarCtrl::MoveWindow(const Rect& rect) {
  impl_->rect = rect;
  impl_->Sync();
}

Rect ScrollBarCtrl::GetRect() const { return impl_->rect; }

void ScrollBarCtrl::ShowWindow(bool show) {
  impl_->visible = show;
  impl_->Sync();
}

bool ScrollBarCtrl::IsWindowVisible() const { return impl_->visible; }

void ScrollBarCtrl::SetScrollRange(int minimum, int maximum) {
  // A maximum below the minimum is raised to it, so (5, 2) becomes 5 to 5 and the clamps here and
  // in SetScrollPos get a valid range.
  impl_->minimum = minimum, impl_->maximum = std::max(minimum, maximum);
  impl_->pos = std::clamp(impl_->pos, impl_->minimum, impl_->maximum);
  impl_->Sync();
}

void ScrollBarCtrl::GetScrollRange(int* minimum, int* maximum) const {
  if (minimum) *minimum = impl_->minimum;
  if (maximum) *maximum = impl_->maximum;
}

void ScrollBarCtrl::SetPageSize(int page) {
  impl_->page = std::max(0, page);
  impl_->Sync();
}

void ScrollBarCtrl::SetScrollPos(int pos) {
  impl_->pos = std::clamp(pos, impl_->minimum, impl_->maximum);
  impl_->Sync();
}

int ScrollBarCtrl::GetScrollPos() const { return impl_->pos; }

void ScrollBarCtrl::UserScroll(unsigned code, int thumbPos) {
  if (impl_->parent) impl_->parent->OnVScroll(code, thumbPos, this);
}

}  // namespace plat
