// Batch conversion of the same 50 JPEG photos to GIF, through the program's
// batch conversion and through one `gm convert` per file, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/platform/imaging/fixture_tools.h"
#include "imagefiles/app_palette.h"
#include "imagefiles/batch_convert.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 50;

// 50 photo-like 320 x 240 JPEGs, made once per run.
struct Inputs {
  fs::path root;
  std::vector<std::string> files;
  Inputs() {
    // mkdtemp replaces the six X's in place with a unique suffix, so it needs a writable string.
    std::string base = (fs::temp_directory_path() / "pvbench-imaging-XXXXXX").string();
    root = mkdtemp(base.data());
    fs::create_directory(root / "in");
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = (root / "in" / ("photo" + std::to_string(i) + ".jpg")).string();
      // The colour pairs repeat every 6 files; the swirl of 30 + i degrees keeps all 50 pictures
      // different. File 1 runs from ff8000 to 10a060 with a swirl of 31.
      const std::string gradient = "gradient:#" + std::string(i % 2 ? "ff8000" : "2040c0") + "-#" + (i % 3 ? "10a060" : "f0f0f0");
      pvtest::RunTool({"gm", "convert", "-size", "320x240", gradient, "-swirl", std::to_string(30 + i), "-quality",
                       "90", "JPEG:" + path});
      files.push_back(path);
    }
  }
  ~Inputs() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Empties the directory first, so no iteration finds the output of an earlier one. Both
  // benchmarks call it inside their timed loops.
  fs::path FreshOutput(const char* name) const {
    const fs::path out = root / name;
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out);
    return out;
  }
};

// Callers fetch this before their loops, so making the JPEGs is not timed.
const Inputs& TheInputs() {
  static Inputs inputs;
  return inputs;
}

void BM_BatchConvertToGif(benchmark::State& state) {
  const Inputs& in = TheInputs();
  BuildAppPalette();
  for (auto _ : state) {
    BatchOptions options;   // GIF target
    options.destination = in.FreshOutput("ours").string();
    CBatchConversion work(in.files, options);
    while (!work.Done()) work.Step();
    // The rate below assumes all 50 files, so a short count must fail the run.
    if (work.ConvertedCount() != kFiles) state.SkipWithError("not every file was converted");
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BatchConvertToGif)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_GmConvertToGif(benchmark::State& state) {
  const Inputs& in = TheInputs();
  for (auto _ : state) {
    const fs::path out = in.FreshOutput("gm");
    for (const std::string& file : in.files) {
      const std::string target = (out / fs::path(file).filename().replace_extension(".gif")).string();
      if (!pvtest::RunTool({"gm", "convert", file, "GIF:" + target})) state.SkipWithError("gm convert failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
// Wall time is needed because the work happens in child processes, whose CPU time this process's
// clock does not include.
BENCHMARK(BM_GmConvertToGif)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
