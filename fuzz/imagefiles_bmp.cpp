// BMP reader: any input loads or fails cleanly; whatever loads, stored
// again and read back, gives the same pixels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_imaging_limits.h"
#include "imagefiles/gif_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader allocates the picture its header declares, up to 64 M
  // pixels, and run lengths may leave most of it blank: a few hundred bytes
  // would make each input fill and compare hundreds of megabytes. Larger
  // claims than the targets' bound only make the work bigger, so they are
  // not read.
  const BmpLayout layout = ParseBmpHeader(std::span<const uint8_t>(data, size), size);
  if (layout.error.empty() && int64_t{layout.width} * layout.height > kFuzzMaxPixels) return 0;
  ZKTGif image;  // any image file object reads BMP
  MemorySource source(std::span<const uint8_t>(data, size));
  if (!image.ReadBmp(source)) return 0;
  image.BuildPalette();
  const std::vector<uint8_t> bmp = image.WriteBmp();
  ZKTGif back;
  MemorySource again(bmp);
  if (bmp.empty() || !back.ReadBmp(again)) __builtin_trap();
  std::vector<uint8_t> a(size_t(image.GetWidth()) * 3), b(a.size());
  for (int y = 0; y < image.GetHeight(); ++y) {
    if (!image.GetRgbRow(y, a.data()) || !back.GetRgbRow(y, b.data()) || a != b) __builtin_trap();
  }
  return 0;
}
