#include "platform/ui/background_job.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <mutex>
#include <system_error>
#include <utility>

namespace plat {

// Shared by the owner, the work's thread and the hand-backs queued on the
// user-interface thread, so that whichever holds it last frees it.
struct JobRun {
  std::atomic<bool> cancel{false}, finished{false}, progressQueued{false};
  std::mutex figuresLock;  // the two figures of one report go together
  int64_t done = 0, total = 0;
  // User-interface thread only.
  BackgroundJob::Handlers handlers;
  bool ownerThere = true;  // false once the owner has gone or started another run
  int64_t shownDone = -1, shownTotal = -1;
};

namespace {

// Queues `deliver` on the user-interface thread; it runs only while the
// owner is still there for this run. Without an application there is no
// event loop, and nothing is handed back.
template <typename Deliver>
void HandBack(const std::shared_ptr<JobRun>& run, Deliver deliver) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [run, deliver] {
        if (run->ownerThere) deliver(*run);
      },
      Qt::QueuedConnection);
}

void DeliverProgress(JobRun& run) {
  run.progressQueued = false;  // before reading, so a newer report queues again
  int64_t done, total;
  {
    std::lock_guard<std::mutex> lock(run.figuresLock);
    done = run.done, total = run.total;
  }
  if (run.cancel || (done == run.shownDone && total == run.shownTotal)) return;
  run.shownDone = done, run.shownTotal = total;
  // A copy: the handler may end its owner, and with it the handlers.
  if (auto progress = run.handlers.progress) progress(done, total);
}

void DeliverEnd(JobRun& run) {
  run.ownerThere = false;  // nothing of this run comes after its end
  if (auto done = run.handlers.done) done(run.cancel.load());
}

}  // namespace

bool JobControl::Cancelled() const { return run_->cancel.load(); }

void JobControl::Progress(int64_t done, int64_t total) {
  {
    std::lock_guard<std::mutex> lock(run_->figuresLock);
    run_->done = done, run_->total = total;
  }
  if (!run_->progressQueued.exchange(true)) HandBack(run_, DeliverProgress);
}

BackgroundJob::~BackgroundJob() {
  if (run_) run_->cancel = true;
  Wait();
  if (run_) {
    run_->ownerThere = false;
    run_->handlers = {};
  }
}

bool BackgroundJob::Start(Work work, Handlers handlers) {
  Wait();
  if (run_) {
    run_->ownerThere = false;
    run_->handlers = {};
  }
  auto run = std::make_shared<JobRun>();
  run->handlers = std::move(handlers);
  try {
    thread_ = std::thread([run, work = std::move(work)] {
      JobControl control(run);
      work(control);
      run->finished.store(true, std::memory_order_release);
      HandBack(run, DeliverEnd);
    });
  } catch (const std::system_error&) {
    run_.reset();
    return false;
  }
  run_ = std::move(run);
  return true;
}

void BackgroundJob::Cancel() {
  if (run_) run_->cancel = true;
}

bool BackgroundJob::Finished() const { return !run_ || run_->finished.load(std::memory_order_acquire); }

void BackgroundJob::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace plat
