// One kind of background work: blocking work (a download, a transfer) runs
// on a thread of its own while the window that started it goes on. The
// work polls for a cancel and reports progress; progress and the end are
// handed back to the user-interface thread through its event loop, in the
// order they happened. The job belongs to its owner: when the owner goes
// (its job object is destroyed) the work is cancelled, its thread joined,
// and nothing is handed back to the object that is no longer there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace plat {

struct JobRun;

// What the work sees of its job; safe to use from the work's thread.
class JobControl {
 public:
  explicit JobControl(std::shared_ptr<JobRun> run) : run_(std::move(run)) {}
  // The owner asked the work to stop (or has gone): return soon.
  bool Cancelled() const;
  // Progress so far; the owner sees the newest figures (a figure may be
  // skipped while the user-interface thread is busy, never reordered).
  void Progress(int64_t done, int64_t total);

 private:
  std::shared_ptr<JobRun> run_;
};

class BackgroundJob {
 public:
  using Work = std::function<void(JobControl&)>;
  // Both run on the user-interface thread while the owner is there. The
  // end comes after every progress report; `cancelled` says Cancel was
  // called, and then the work's result is not to be taken.
  struct Handlers {
    std::function<void(int64_t done, int64_t total)> progress;
    std::function<void(bool cancelled)> done;
  };

  BackgroundJob() = default;
  ~BackgroundJob();  // the owner goes: Cancel, then join; no handler runs after
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Starts `work` on a new thread; called on the user-interface thread.
  // A run started before is waited for first, and what it had not handed
  // back yet is dropped. False when no thread could be made: nothing runs
  // and nothing is handed back.
  bool Start(Work work, Handlers handlers = {});
  // Asks the running work to stop; its end is still handed back.
  void Cancel();
  // The work has returned (its last writes are visible to the caller).
  bool Finished() const;
  // Blocks until the work has returned and joins its thread.
  void Wait();

 private:
  std::shared_ptr<JobRun> run_;
  std::thread thread_;
};

}  // namespace plat
