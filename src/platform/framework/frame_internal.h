// Platform-internal: the Qt sides of frames and splitters.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QSplitter>

#include "platform/framework/frame_wnd.h"

namespace plat {

// The MDI child window; closing it asks the frame first.
class ChildSubWindow : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit ChildSubWindow(ChildFrame* frame) : frame_(frame) {}
  ChildFrame* frame() const { return frame_; }
  void Forget() { frame_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  // The window takes no focus on click (views must see the activating
  // click first), so a click on its title bar or border activates it here.
  void mousePressEvent(QMouseEvent* e) override;

 private:
  ChildFrame* frame_;
};

struct ChildFrame::Impl {
  QPointer<ChildSubWindow> sub;
};

struct SplitterWnd::Impl {
  QPointer<QSplitter> splitter;
};

// The widget that shows `w` (a view's host or a splitter).
QWidget* WidgetOfWindow(Window* w);
// Puts `widget` as the client of `frame` (a ChildFrame).
void PlaceClient(FrameWnd* frame, QWidget* widget);

}  // namespace plat
