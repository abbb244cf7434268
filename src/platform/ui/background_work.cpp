/*
 * Runs the given work to its end before returning: on the user-interface thread a BackgroundJob
 * carries it while a nested event loop delivers the job's end handler, elsewhere it runs in place.
 */
#include "platform/ui/background_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include "platform/ui/background_job.h"

namespace plat {

void RunOffUiThread(const std::function<void()>& work) {
  if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
    work();
    return;
  }
  QEventLoop loop;
  // The end handler sets this, so a loop that returns early is entered again.
  bool ended = false;
  BackgroundJob job;
  const bool started = job.Start([&work](JobControl&) { work(); }, {{}, [&](bool) {
                                                                     ended = true;
                                                                     loop.quit();
                                                                   }});
  if (!started) {
    work();  // no thread to be had: the window waits instead
    return;
  }
  while (!ended) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace plat
