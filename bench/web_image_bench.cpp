// A 4000 x 3000 photo made a web GIF: the program's conversion (the
// application palette's ordered dither and its own GIF writer, through the
// atomic writer) against GraphicsMagick's own conversion of the same pixels
// to a 256-colour GIF, in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "imagefiles/app_palette.h"
#include "imagefiles/row_buffer.h"
#include "page/commands/web_image.h"
#include "platform/imaging/imaging.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 4000, kHeight = 3000;

// Photo-like pixels: smooth gradients with fine texture, made once.
struct Photo {
  RowBuffer rows = AllocRowBuffer(kWidth, kHeight, 3);
  fs::path folder;
  Photo() {
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        noise = noise * 1103515245u + 12345u;
        const int grain = static_cast<int>((noise >> 16) % 17) - 8;
        const double s = std::sin(x / 300.0) * std::cos(y / 200.0);
        unsigned char* p = rows[y] + 3 * x;
        p[0] = static_cast<unsigned char>(std::clamp(static_cast<int>(128 + 100 * s) + grain, 0, 255));
        p[1] = static_cast<unsigned char>(std::clamp(x * 255 / kWidth + grain, 0, 255));
        p[2] = static_cast<unsigned char>(std::clamp(y * 255 / kHeight + grain, 0, 255));
      }
    std::string base = (fs::temp_directory_path() / "pvbench-webimage-XXXXXX").string();
    folder = mkdtemp(base.data());
  }
  ~Photo() {
    FreeRowBuffer(rows, kWidth, kHeight);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

const Photo& ThePhoto() {
  static Photo photo;
  return photo;
}

void BM_WebGifOurs(benchmark::State& state) {
  const Photo& photo = ThePhoto();
  BuildAppPalette();
  const std::string target = (photo.folder / "ours.gif").string();
  for (auto _ : state) {
    std::string reason;
    if (!WriteWebImage(target, photo.rows, kWidth, kHeight, WebImageFormat::kGif, reason))
      state.SkipWithError(reason.c_str());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_WebGifOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WebGifGraphicsMagick(benchmark::State& state) {
  const Photo& photo = ThePhoto();
  const std::string target = (photo.folder / "gm.gif").string();
  for (auto _ : state) {
    if (!plat::WriteImage(target, "GIF", photo.rows, kWidth, kHeight, 8))
      state.SkipWithError(plat::LastImagingError().c_str());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_WebGifGraphicsMagick)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
