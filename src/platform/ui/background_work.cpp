#include "platform/ui/background_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <thread>

namespace plat {

void RunOffUiThread(const std::function<void()>& work) {
  if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
    work();
    return;
  }
  QEventLoop loop;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  while (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
}

}  // namespace plat
