// The first key frame of a video file (AVI, FLIC, QuickTime) through FFmpeg.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgr;   // packed blue, green, red rows, top row first
  const uint8_t* Row(int y) const { return bgr.data() + static_cast<size_t>(y) * width * 3; }
};

// Largest frame accepted (width x height).
constexpr int64_t kMaxVideoFramePixels = int64_t{1} << 26;

// Lowers the largest frame accepted (1 to kMaxVideoFramePixels). The
// decoders refuse a larger picture before allocating it: a few header bytes
// of a tiny file may claim tens of millions of pixels.
void SetMaxVideoFramePixels(int64_t pixels);
int64_t MaxVideoFramePixels();

// The first key frame of the file's first video stream. False when the file
// is not a video of an accepted container, has no video stream, or no frame
// decodes. Only local files are opened: the name never selects a protocol.
bool ReadFirstKeyFrame(const std::string& path, VideoFrame& frame);

}  // namespace plat
