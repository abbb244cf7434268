// The background job: progress and the end come back on the user-interface
// thread in order; a cancelled job stops and hands back no result; an owner
// that goes mid-run is never called back, and the work's thread is joined.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ui/background_job.h"

namespace {

using plat::BackgroundJob;
using plat::JobControl;

// Runs the event loop until `ended` holds (or a generous bound passes, so
// a fault fails the test instead of hanging it).
template <typename Pred>
bool PumpUntil(Pred ended) {
  for (int i = 0; i < 10000 && !ended(); ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ended();
}

void PumpAWhile() {
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// What the handlers saw, in order: a progress figure, or -1 for the end.
struct Seen {
  std::vector<int64_t> events;
  bool offUiThread = false;
  bool cancelled = false;
  bool ended() const { return !events.empty() && events.back() == -1; }
  BackgroundJob::Handlers Handlers() {
    const std::thread::id ui = std::this_thread::get_id();
    return {[this, ui](int64_t done, int64_t total) {
              offUiThread |= std::this_thread::get_id() != ui;
              events.push_back(done * 1000 + total);
            },
            [this, ui](bool wasCancelled) {
              offUiThread |= std::this_thread::get_id() != ui;
              cancelled = wasCancelled;
              events.push_back(-1);
            }};
  }
};

// Work that reports until told to stop, then notes that it returned.
BackgroundJob::Work UntilCancelled(std::atomic<bool>& returned) {
  return [&returned](JobControl& job) {
    for (int64_t i = 1; !job.Cancelled(); ++i) {
      job.Progress(i % 1000, 999);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    returned = true;
  };
}

TEST(BackgroundJob, ProgressThenTheEndOnTheUiThreadInOrder) {
  Seen seen;
  BackgroundJob job;
  ASSERT_TRUE(job.Start(
      [](JobControl& job) {
        for (int64_t i = 1; i <= 300; ++i) {
          job.Progress(i, 300);
          if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
      },
      seen.Handlers()));
  ASSERT_TRUE(PumpUntil([&] { return seen.ended(); }));
  EXPECT_TRUE(job.Finished());
  EXPECT_FALSE(seen.offUiThread);
  EXPECT_FALSE(seen.cancelled);
  // Figures may be skipped while the loop is busy, never reordered or
  // repeated; the last one is always there, and the end comes after it.
  ASSERT_GE(seen.events.size(), 2u);
  for (size_t i = 1; i + 1 < seen.events.size(); ++i) EXPECT_LT(seen.events[i - 1], seen.events[i]);
  EXPECT_EQ(seen.events[seen.events.size() - 2], 300 * 1000 + 300);
  PumpAWhile();
  EXPECT_EQ(seen.events.back(), -1);  // one end only
}

TEST(BackgroundJob, CancelStopsTheWorkAndHandsBackNoResult) {
  Seen seen;
  std::atomic<bool> returned{false};
  BackgroundJob job;
  ASSERT_TRUE(job.Start(UntilCancelled(returned), seen.Handlers()));
  ASSERT_TRUE(PumpUntil([&] { return !seen.events.empty(); }));  // it runs
  job.Cancel();
  const size_t progressBeforeCancel = seen.events.size();
  ASSERT_TRUE(PumpUntil([&] { return seen.ended(); }));
  EXPECT_TRUE(returned);
  EXPECT_TRUE(seen.cancelled);
  // Nothing reported after the cancel reaches the owner.
  EXPECT_EQ(seen.events.size(), progressBeforeCancel + 1);
  EXPECT_FALSE(seen.offUiThread);
}

// However the owner stops wanting the run (it goes mid-run, it goes after
// the work returned but before the end came back, it starts another run),
// nothing of that run reaches it, and the work's thread is over.
TEST(BackgroundJob, AnOwnerThatGoesIsNeverCalledBack) {
  enum class Leave { kDestroyedMidRun, kDestroyedBeforeTheHandBack, kRestarted };
  for (Leave leave : {Leave::kDestroyedMidRun, Leave::kDestroyedBeforeTheHandBack, Leave::kRestarted}) {
    SCOPED_TRACE(static_cast<int>(leave));
    int calls = 0;
    const BackgroundJob::Handlers counting{[&calls](int64_t, int64_t) { ++calls; }, [&calls](bool) { ++calls; }};
    std::atomic<bool> returned{false};
    auto job = std::make_unique<BackgroundJob>();
    if (leave == Leave::kDestroyedMidRun) {
      ASSERT_TRUE(job->Start(UntilCancelled(returned), counting));
      // Let it run long enough to have reports waiting in the queue.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else {
      ASSERT_TRUE(job->Start(
          [&returned](JobControl& job) {
            job.Progress(1, 1);
            returned = true;
          },
          counting));
      job->Wait();  // its progress and end wait in the queue
    }
    if (leave == Leave::kRestarted) {
      Seen second;
      ASSERT_TRUE(job->Start([](JobControl&) {}, second.Handlers()));
      ASSERT_TRUE(PumpUntil([&] { return second.ended(); }));
      EXPECT_EQ(second.events, (std::vector<int64_t>{-1}));
    } else {
      job.reset();
      EXPECT_TRUE(returned);  // joined: the work is over before its owner
      PumpAWhile();
    }
    EXPECT_EQ(calls, 0);
  }
}

}  // namespace
