// The processor time of a peer program run as a child process. The CPU
// column counts this process only, so a peer's own time shows as nothing
// there; this puts it beside ours as the counter "peer_cpu_ms" (per
// iteration).
#pragma once

#include <sys/resource.h>

#include <benchmark/benchmark.h>

// The user and system time of the finished (waited for) children and theirs.
inline double ChildCpuMilliseconds() {
  rusage use{};
  getrusage(RUSAGE_CHILDREN, &use);
  return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

// Made before a peer's timed loop; sets the counter when the loop is done.
class PeerCpuCounter {
 public:
  explicit PeerCpuCounter(benchmark::State& state) : state_(state), start_(ChildCpuMilliseconds()) {}
  ~PeerCpuCounter() {
    state_.counters["peer_cpu_ms"] =
        benchmark::Counter(ChildCpuMilliseconds() - start_, benchmark::Counter::kAvgIterations);
  }
  PeerCpuCounter(const PeerCpuCounter&) = delete;
  PeerCpuCounter& operator=(const PeerCpuCounter&) = delete;

 private:
  benchmark::State& state_;
  double start_;
};
