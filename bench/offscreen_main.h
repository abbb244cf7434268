// The main of a benchmark program that needs a Qt application (windows,
// fonts, images) on the offscreen platform unless another one is asked for.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

template <class Application>
int RunOffscreenBenchmarks(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
