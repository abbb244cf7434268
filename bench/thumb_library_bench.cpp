// Thumbnail libraries: thumbnails of large JPEG photos against one
// `gm convert -sample 64x64` per file in the same run, and the repaint and
// layout of a library of 2,000 items (goal: a repaint within 16 ms).
//
// Both decode each photo whole through the same library (gm's processor
// time, in its own process, is the counter peer_cpu_ms). Ours then keeps
// the picture as the 24-bit image object the program works on and draws
// the thumbnail from its rows; gm samples its own pixels down.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/platform/imaging/fixture_tools.h"
#include "imagefiles/app_palette.h"
#include "library/thumb_doc.h"
#include "library/thumb_make.h"
#include "platform/gdi/dc.h"
#include "offscreen_main.h"
#include "peer_cpu.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPhotos = 5;
constexpr int kItems = 2000;

// Five photo-like 3000 x 2000 JPEGs, made once per run.
struct Photos {
  fs::path root;
  std::vector<std::string> files;
  Photos() {
    std::string base = (fs::temp_directory_path() / "pvbench-thumbs-XXXXXX").string();
    root = mkdtemp(base.data());
    for (int i = 0; i < kPhotos; ++i) {
      const std::string path = (root / ("photo" + std::to_string(i) + ".jpg")).string();
      pvtest::RunTool({"gm", "convert", "-size", "3000x2000", "plasma:fractal", "-quality", "90", "JPEG:" + path});
      files.push_back(path);
    }
  }
  ~Photos() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const Photos& ThePhotos() {
  static Photos photos;
  return photos;
}

void BM_ThumbnailsOfLargeJpegs(benchmark::State& state) {
  const Photos& in = ThePhotos();
  BuildAppPalette();
  for (auto _ : state)
    for (const std::string& file : in.files) {
      ThumbFacts facts;
      if (!ReadThumbFacts(file, facts)) state.SkipWithError("no thumbnail");
      benchmark::DoNotOptimize(facts.thumbnail.data());
    }
  state.SetItemsProcessed(state.iterations() * kPhotos);
}
BENCHMARK(BM_ThumbnailsOfLargeJpegs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_GmSampleLargeJpegs(benchmark::State& state) {
  const Photos& in = ThePhotos();
  PeerCpuCounter peer(state);
  for (auto _ : state)
    for (const std::string& file : in.files)
      if (!pvtest::RunTool({"gm", "convert", file, "-sample", "64x64", "GIF:" + (in.root / "sample.gif").string()}))
        state.SkipWithError("gm convert failed");
  state.SetItemsProcessed(state.iterations() * kPhotos);
}
BENCHMARK(BM_GmSampleLargeJpegs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A library of 2,000 items arranged in a 1200-pixel-wide view.
struct BigLibrary {
  CThumbDoc doc;
  CThumbView view;
  BigLibrary() {
    BuildAppPalette();
    doc.AddView(&view);
    for (int i = 0; i < kItems; ++i) {
      ThumbItem item;
      item.path = "/home/user/pictures/holiday photo " + std::to_string(i) + ".jpg";
      item.thumbnail.fill(static_cast<uint8_t>(20 + i % 216));
      doc.InsertItem(item);
    }
    doc.ArrangeItems(1200);
    doc.RecalcLayout();
  }
};

void BM_RepaintLibraryOf2000Items(benchmark::State& state) {
  BigLibrary lib;
  std::unique_ptr<plat::Dc> dc = plat::MakeMemoryDc();
  dc->SelectBitmap(plat::Bitmap(1200, 800));
  for (auto _ : state) lib.view.OnDraw(*dc);
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RepaintLibraryOf2000Items)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LayoutOfLibraryOf2000Items(benchmark::State& state) {
  BigLibrary lib;
  for (auto _ : state) lib.doc.RecalcLayout();
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_LayoutOfLibraryOf2000Items)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks<QGuiApplication>(argc, argv); }
