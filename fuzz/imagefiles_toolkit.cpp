// Picture files of every toolkit format, read the way the program reads
// them: the file-information call, LoadImageRows and the general image file
// object, above the imaging adapter. The first byte picks the file name's
// extension (some formats are known by it alone); the rest is the file.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

#include "fuzz_gif_bound.h"
#include "fuzz_imaging_limits.h"
#include "fuzz_temp.h"
#include "imagefiles/toolkit_image.h"

namespace {

// Reports which property failed, then stops the run.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "%s:%d: property does not hold\n", __FILE__, line);
  __builtin_trap();
}

constexpr const char* kNames[] = {"in.bmp", "in.gif", "in.jpg", "in.tif", "in.pcx", "in.tga",
                                  "in.pct", "in.wmf", "in.ico", "in.pcd", "in.png", "in.bin"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFuzzImagingLimits();
  // Every seed is under a kilobyte; larger inputs only make the library read more.
  if (size < 1 || size > 64 * 1024) return 0;
  // A GIF image may claim more than its header's screen (see below).
  if (!GifClaimsAtMost(std::span<const uint8_t>(data + 1, size - 1), kFuzzMaxPixels)) return 0;
  const std::string path = WriteFuzzFile(kNames[data[0] % std::size(kNames)], data + 1, size - 1);

  ToolkitFileInformation info;
  const int known = ToolkitFileInfo(path, info);
  Check(known == 0 || known == 1);
  if (known) Check(info.width >= 0 && info.height >= 0);

  // The program's own readers (GIF, BMP) allocate the picture their header
  // declares, up to 64 M pixels, before reading any pixel: a few header bytes
  // would make each input clear hundreds of megabytes. Larger claims than the
  // targets' bound only make allocations bigger, so they are not read.
  if (known && int64_t{info.width} * info.height > kFuzzMaxPixels) return 0;

  RowBuffer rows = nullptr;
  int width = -7, height = -7, type = -7, bits = -7;
  if (LoadImageRows(path, &rows, &width, &height, &type, &bits) == 0) {
    Check(width > 0 && height > 0 && rows != nullptr);
    // Every row is there and whole: touch its first and last byte.
    unsigned sum = 0;
    for (int y = 0; y < height; ++y) sum += rows[y][0] + rows[y][width * 3 - 1];
    (void)sum;
    FreeRowBuffer(rows, width, height);
  } else {
    Check(rows == nullptr && width == -7 && height == -7);
  }

  ZKTGeneric image;
  if (image.Load(path) == 1) {
    Check(image.GetWidth() > 0 && image.GetHeight() > 0 && image.GetBits() != nullptr);
    Check(static_cast<int64_t>(image.RowStride()) * image.GetHeight() <= static_cast<int64_t>(64) << 20);
    (void)image.ScanLine(image.GetHeight() - 1)[image.RowStride() - 1];
  }
  return 0;
}
