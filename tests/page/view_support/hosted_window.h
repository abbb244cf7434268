#pragma once
// A view shown in its own offscreen window, as the program shows it, with
// what its window painted: the area of every paint Qt ran, and the pixels
// the window holds (the backing store, so a strip left stale by a partial
// repaint shows) beside a paint of the whole view from nothing.

#include <QImage>
#include <QObject>
#include <QRegion>
#include <functional>

namespace plat {
class Window;
class WindowHost;
}  // namespace plat

namespace pvtest {

class HostedWindow : public QObject {
 public:
  // Shows `window` at the given client size (its scroll bars beside it).
  HostedWindow(plat::Window& window, int width, int height);
  ~HostedWindow() override;
  HostedWindow(const HostedWindow&) = delete;
  HostedWindow& operator=(const HostedWindow&) = delete;

  plat::WindowHost* host() const { return host_; }
  // Handles queued input, timers due at once and paints, as the loop does
  // before it waits.
  static void Settle();
  // The area painted while `act` ran and everything it queued was handled.
  QRegion PaintedBy(const std::function<void()>& act);
  // The rows those paints covered, counted once per paint (an area painted
  // twice counts twice), in full-width rows of the client area.
  int PaintedRows() const { return paintedRows_; }
  // The client area as the window shows it now, and as a paint of the whole
  // view shows it.
  QImage Shown() const;
  QImage PaintedWhole() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  plat::Window& window_;
  plat::WindowHost* host_;
  QRegion painted_;
  int paintedRows_ = 0;
};

// The height of the largest band a region spans (its bounding rectangle's).
inline int SpannedHeight(const QRegion& r) { return r.isEmpty() ? 0 : r.boundingRect().height(); }

}  // namespace pvtest
