// Exporting an animation of 100 frames of 640 x 480 as an animated GIF,
// through the animation document (every frame file read again, dithered
// and written) and through gifsicle assembling the same frame files, in
// the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/platform/imaging/fixture_tools.h"
#include "imagefiles/app_palette.h"
#include "imagefiles/gif_image.h"
#include "library/gif_anim_lib.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFrames = 100, kWidth = 640, kHeight = 480;

// 100 GIF frames of the application palette: moving bands over a gradient,
// made once per run.
struct Inputs {
  fs::path root;
  std::vector<std::string> files;
  Inputs() {
    BuildAppPalette();
    std::string base = (fs::temp_directory_path() / "pvbench-anim-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs base's writable buffer; root then
    // keeps its own copy of the path.
    root = mkdtemp(base.data());
    for (int i = 0; i < kFrames; ++i) {
      ZKTGif gif;
      gif.Create(kWidth, kHeight, 8);
      gif.SetColorEntries(256);
      for (int c = 0; c < 256; ++c) {
        const PaletteEntry& e = g_AppLogPalette.palPalEntry[c];
        gif.GetColorTable()[c] = RgbQuad{e.peBlue, e.peGreen, e.peRed, 0};
      }
      for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = gif.ScanLine(kHeight - 1 - y);
        // Each of the three terms starts from a remainder of 0 to 5, so a pixel lies between 20
        // and 20 + 180 + 30 + 5 = 235, inside the 256-entry table. Adding i shifts the wide bands
        // by 16 pixels a frame, the finer ones by 3. For x = 160, y = 48, i = 1: 20 + 36 + 6 + 0 =
        // 62.
        for (int x = 0; x < kWidth; ++x)
          row[x] = static_cast<uint8_t>(20 + ((x / 16 + y / 24 + i) % 6) * 36 + ((x + 3 * i) / 107 % 6) * 6 +
                                        y / 81 % 6);
      }
      const std::string path = (root / ("frame" + std::to_string(i) + ".gif")).string();
      gif.Save(path);
      files.push_back(path);
    }
  }
  ~Inputs() {
    // The error_code overload keeps a failed removal from throwing out of the destructor. Both
    // benchmarks write their output under root, so that goes too.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// Built on the first call and then shared; both benchmarks call it before their timed loop, so
// drawing the frames is not measured.
const Inputs& TheInputs() {
  static Inputs inputs;
  return inputs;
}

void BM_ExportAnimation(benchmark::State& state) {
  const Inputs& in = TheInputs();
  CGifAnimLib doc;
  doc.m_AnimWidth = kWidth;
  doc.m_AnimHeight = kHeight;
  for (const std::string& file : in.files) {
    AnimFrame f;
    f.path = file;
    f.width = kWidth;
    f.height = kHeight;
    f.delay = 10;
    doc.m_Frames.push_back(f);
  }
  const std::string out = (in.root / "ours.gif").string();
  for (auto _ : state) {
    std::string error;
    if (!doc.WriteAnimatedGif(out, &error)) state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ExportAnimation)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_GifsicleAssemble(benchmark::State& state) {
  const Inputs& in = TheInputs();
  std::vector<std::string> args = {"gifsicle", "--delay", "10", "--loopcount=forever"};
  // Files go in by vector order, frame0 to frame99, as in the document above; sorting by name
  // would put frame10 before frame2.
  args.insert(args.end(), in.files.begin(), in.files.end());
  args.insert(args.end(), {"-o", (in.root / "gifsicle.gif").string()});
  for (auto _ : state)
    if (!pvtest::RunTool(args)) state.SkipWithError("gifsicle failed");
  state.SetItemsProcessed(state.iterations() * kFrames);
}
// Wall time is compared because this process's CPU time would not include work done in a gifsicle
// process.
BENCHMARK(BM_GifsicleAssemble)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
