// Feeds arbitrary bytes to the animation file reader: every outcome must be
// a clean success or failure, every number of what loads lies in its range,
// and what loads stores and loads again to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "library/anim_file.h"

namespace {

void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "animation file fuzz check failed at line %d\n", line);
  std::abort();
}

bool InRange(int v, int maximum) { return v >= 0 && v <= maximum; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnimFileData loaded;
  if (!LoadAnimFileBytes(std::vector<uint8_t>(data, data + size), loaded)) return 0;
  Check(InRange(loaded.animWidth, kMaxAnimValue) && InRange(loaded.animHeight, kMaxAnimValue));
  Check(InRange(loaded.backgroundIndex, 255) && InRange(loaded.loopCount, kMaxAnimValue));
  for (const AnimFrame& f : loaded.frames) {
    Check(InRange(f.left, kMaxAnimValue) && InRange(f.top, kMaxAnimValue) && InRange(f.width, kMaxAnimValue) &&
          InRange(f.height, kMaxAnimValue) && InRange(f.delay, kMaxAnimValue));
    Check(InRange(f.disposal, kMaxDisposalMethod) && f.pixels == nullptr);
  }
  const std::vector<uint8_t> stored = StoreAnimFileBytes(loaded);
  AnimFileData again;
  Check(LoadAnimFileBytes(stored, again));
  Check(StoreAnimFileBytes(again) == stored);
  return 0;
}
