// The main of a benchmark program that needs a Qt application (windows,
// fonts, images) on the offscreen platform unless another one is asked for.
// Pairs of (ours, peer) benchmark names get their ratio printed after the
// run, for every argument both were run with, so each figure's peer comes
// from the same run: by wall-clock time, and by the time the benchmark's own
// thread ran (what counts on a loaded machine, except for peers that run as
// another process).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct PeerPair {
  std::string ours, peer;  // benchmark names without their arguments
};

// The console output as usual, and the time per iteration of each run kept
// for the ratios.
class PeerRatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit PeerRatioReporter(std::vector<PeerPair> pairs) : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        times_[run.benchmark_name()] = {run.GetAdjustedRealTime() * UnitFactor(run.time_unit),
                                        run.GetAdjustedCPUTime() * UnitFactor(run.time_unit)};
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const PeerPair& pair : pairs_)
      for (const auto& [name, ours] : times_) {
        if (name.rfind(pair.ours, 0) != 0) continue;
        const std::string arguments = name.substr(pair.ours.size());
        if (!arguments.empty() && arguments[0] != '/') continue;
        const auto peer = times_.find(pair.peer + arguments);
        if (peer == times_.end() || peer->second.real <= 0 || peer->second.cpu <= 0) continue;
        std::printf("ratio %s / %s%s: wall %.3f / %.3f ms = %.3fx, cpu %.3f / %.3f ms = %.3fx\n", name.c_str(),
                    pair.peer.c_str(), arguments.c_str(), ours.real * 1e3, peer->second.real * 1e3,
                    ours.real / peer->second.real, ours.cpu * 1e3, peer->second.cpu * 1e3, ours.cpu / peer->second.cpu);
      }
    std::fflush(stdout);
  }

 private:
  static double UnitFactor(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      default: return 1.0;
    }
  }
  std::vector<PeerPair> pairs_;
  struct Seconds {
    double real = 0, cpu = 0;  // per iteration
  };
  std::map<std::string, Seconds> times_;
};

template <class Application>
int RunOffscreenBenchmarks(int argc, char** argv, std::vector<PeerPair> pairs = {}) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (pairs.empty()) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    PeerRatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  return 0;
}
