// Video files (AVI, FLIC, QuickTime) opened as pictures: FFmpeg reads the
// container and decodes the first key frame, our wrapper turns it into rows
// and the picture object into palette indexes. The first byte picks the
// extension; the rest is the file.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

extern "C" {
#include <libavutil/mem.h>
}

#include "fuzz_imaging_limits.h"
#include "fuzz_temp.h"
#include "imagefiles/app_palette.h"
#include "imagefiles/avi_image.h"
#include "platform/video/video_frame.h"

namespace {

// Reports which property failed, then stops the run.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "%s:%d: property does not hold\n", __FILE__, line);
  __builtin_trap();
}

constexpr const char* kNames[] = {"in.avi", "in.flc", "in.fli", "in.mov", "in.qt"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  BuildAppPalette();
  // The picture targets' bound: larger claims only make the decoders clear
  // more memory (a few header bytes can claim 8191 x 8191).
  plat::SetMaxVideoFramePixels(kFuzzMaxPixels);
  // FFmpeg's allocations get a ceiling to match. A FLIC chunk header may
  // claim 2 GB, which the demuxer allocates for the packet before reading
  // the few bytes the file holds; under AddressSanitizer each such
  // allocation takes seconds (its shadow memory is written), so a 949-byte
  // file took 6 s of CPU and timed out on a busy machine. Every picture
  // within the bound above fits far below 64 MB (the decoders' own limit is
  // 64 x 64 K + 1 M pixels, at most 8 bytes each); a larger request fails
  // as it would when memory runs out, which the readers handle.
  av_max_alloc(64 << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1024 * 1024) return 0;
  const std::string path = WriteFuzzFile(kNames[data[0] % std::size(kNames)], data + 1, size - 1);
  plat::VideoFrame frame;
  if (!plat::ReadFirstKeyFrame(path, frame)) return 0;
  Check(frame.width > 0 && frame.height > 0);
  Check(int64_t{frame.width} * frame.height <= plat::MaxVideoFramePixels());
  Check(frame.bgr.size() == static_cast<size_t>(frame.width) * frame.height * 3);
  // The picture object is given the frame read above: reading the file a
  // second time (as its Load does) doubled the cost of every video input
  // and reaches no code of ours the first read did not.
  ZKTAVI avi;
  Check(avi.LoadFromFrame(frame) == 1);
  Check(avi.GetWidth() == frame.width && avi.GetHeight() == frame.height);
  Check(avi.StorageBits() == 8 && avi.GetBits() != nullptr);
  return 0;
}
