// GIF reader: any input loads or fails cleanly; whatever loads, written
// again and read back, gives the same frames.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_gif_bound.h"
#include "fuzz_imaging_limits.h"
#include "imagefiles/gif_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Huge screens and images only cost time filling them; the limits that
  // guard them are covered by the tests.
  if (!GifClaimsAtMost(std::span<const uint8_t>(data, size), kFuzzMaxPixels)) return 0;
  ZKTGif gif;
  if (!gif.LoadFromBytes(std::span<const uint8_t>(data, size))) return 0;
  // Writing back huge, mostly empty frames only slows the search down.
  int64_t pixels = 0;
  for (const GifFrame& f : gif.m_Frames) pixels += int64_t{f.width} * f.height;
  if (pixels > (int64_t{1} << 18)) return 0;
  const std::vector<uint8_t> again = gif.EncodeToBytes();
  ZKTGif back;
  if (again.empty() || !back.LoadFromBytes(again)) __builtin_trap();
  if (back.m_Frames.size() != gif.m_Frames.size()) __builtin_trap();
  for (size_t i = 0; i < gif.m_Frames.size(); ++i) {
    const GifFrame& a = gif.m_Frames[i];
    const GifFrame& b = back.m_Frames[i];
    // A one-frame file keeps its rows in the image, not the frame: compare
    // what each frame shows.
    const std::span<const uint8_t> aBits = gif.FrameBits(i), bBits = back.FrameBits(i);
    if (a.width != b.width || a.height != b.height || a.left != b.left || a.top != b.top ||
        !std::equal(aBits.begin(), aBits.end(), bBits.begin(), bBits.end()))
      __builtin_trap();
  }
  return 0;
}
