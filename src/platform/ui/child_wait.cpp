#include "platform/ui/child_wait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <thread>

namespace plat {

namespace {

// Holds back the windows' input while the child runs; Escape asks for it
// to be stopped.
class InputHold : public QObject {
 public:
  bool stop = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) stop = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::Close:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

bool OnUiThread() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The hold and the busy cursor for as long as the child runs.
class WindowWait {
 public:
  WindowWait() {
    QCoreApplication::instance()->installEventFilter(&hold_);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setOverrideCursor(Qt::BusyCursor);
  }
  ~WindowWait() {
    QCoreApplication::instance()->removeEventFilter(&hold_);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
  }
  WindowWait(const WindowWait&) = delete;
  WindowWait& operator=(const WindowWait&) = delete;

  // The windows' events for up to `most`; false once Escape was pressed.
  bool Step(std::chrono::milliseconds most) {
    QEventLoop loop;
    bool stepped = false;
    QTimer::singleShot(most, &loop, [&] {
      stepped = true;
      loop.quit();
    });
    loop.exec();
    // Left before its step (the application's loops have been told to
    // end, and no new loop runs): wait without one, taking the events due.
    if (!stepped) {
      std::this_thread::sleep_for(most);
      QCoreApplication::processEvents();
    }
    return !hold_.stop;
  }

 private:
  InputHold hold_;
};

}  // namespace

ChildResult RunLimitedChildWaiting(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& folder, const ChildLimits& limits) {
  if (!OnUiThread()) return RunLimitedChild(program, args, folder, limits);
  WindowWait window;
  return RunLimitedChild(program, args, folder, limits,
                         [&window](std::chrono::milliseconds most) { return window.Step(most); });
}

}  // namespace plat
