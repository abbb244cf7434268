// Limits every reader of outside image data checks before allocating.
#pragma once

#include <cstdint>

// Largest image (width x height) any reader or Create accepts: 8192 x 8192.
constexpr int64_t kMaxImagePixels = int64_t{1} << 26;
// Largest total of pixels over all frames of one animated file.
constexpr int64_t kMaxTotalFramePixels = int64_t{1} << 28;

inline bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImagePixels && width * height <= kMaxImagePixels;
}
