/*
 * Shows a plat::Window in a Qt host and measures what an action makes it repaint. An event filter
 * on the host's viewport adds up each paint's region and rows, while Settle runs the event loop so
 * that the paints an action queued have happened before the totals are read.
 */
#include "page/view_support/hosted_window.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <algorithm>

#include "platform/framework/window_host.h"

namespace pvtest {

HostedWindow::HostedWindow(plat::Window& window, int width, int height) : window_(window) {
  host_ = new plat::WindowHost(&window);
  host_->viewport()->installEventFilter(this);
  host_->resize(width, height);
  host_->show();
  Settle();
}

HostedWindow::~HostedWindow() {
  window_.DetachHost();
  delete host_;
}

void HostedWindow::Settle() {
  // Handling one event can queue another, hence at least three rounds; the break ends the loop
  // when a timer stays due.
  for (int i = 0; i < 3 || plat::TimerDueAtOnce(); ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    if (i > 50) break;
  }
}

QRegion HostedWindow::PaintedBy(const std::function<void()>& act) {
  // Paints still pending from earlier run before the totals are cleared, so they don't count
  // towards act.
  Settle();
  painted_ = {};
  paintedRows_ = 0;
  act();
  Settle();
  return painted_;
}

QImage HostedWindow::Shown() const {
  const QImage whole = host_->screen()->grabWindow(host_->winId()).toImage();
  const QRect port(host_->viewport()->mapTo(host_, QPoint(0, 0)), host_->viewport()->size());
  return whole.copy(port).convertToFormat(QImage::Format_RGB32);
}

QImage HostedWindow::PaintedWhole() const { return host_->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool HostedWindow::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::Paint) return false;
  const QRegion region = static_cast<QPaintEvent*>(event)->region();
  painted_ += region;
  long long area = 0;
  for (const QRect& r : region) area += static_cast<long long>(r.width()) * r.height();
  paintedRows_ += static_cast<int>(area / std::max(1, host_->viewport()->width()));
  // False passes the event on, so the viewport still paints.
  return false;
}

}  // namespace pvtest
