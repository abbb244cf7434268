/*
 * Both operations cut the rectangle to the destination with ClipTo, then go row by row from the
 * top, turning each top-counted row into its place in bottom-up storage. An empty cut changes
 * nothing.
 */
#include "library/dib8_rect.h"

#include <algorithm>
#include <cstring>

#include "imagefiles/dib_image.h"

namespace {

// The part of the rectangle (x, y, w, h) inside 0..width x 0..height.
struct Clip {
  // x1 and y1 lie just past the last column and row.
  int x0, y0, x1, y1;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Clip ClipTo(int width, int height, int x, int y, int w, int h) {
  // Added in 64 bits, so a large x plus w cannot overflow before it is limited. Negative sizes
  // count as zero.
  const int64_t right = int64_t{x} + std::max(w, 0), bottom = int64_t{y} + std::max(h, 0);
  return {std::max(x, 0), std::max(y, 0), static_cast<int>(std::min<int64_t>(right, width)),
          static_cast<int>(std::min<int64_t>(bottom, height))};
}

}  // namespace

int CopyDib8Rect(uint8_t* dst, int dstWidth, int dstHeight, const uint8_t* src, int x, int y, int w, int h) {
  const int srcStride = w > 0 ? DibStride(w, 8) : 0;
  if (!dst || !src || w <= 0 || h <= 0) return srcStride;
  const Clip c = ClipTo(dstWidth, dstHeight, x, y, w, h);
  if (c.Empty()) return srcStride;
  const size_t dstStride = static_cast<size_t>(DibStride(dstWidth, 8));
  const size_t bytes = static_cast<size_t>(c.x1 - c.x0);
  for (int row = c.y0; row < c.y1; ++row) {
    const int srcRow = row - y;  // counted from the source's top
    // In a destination 10 rows high, row 2 from the top is stored row 7.
    uint8_t* d = dst + static_cast<size_t>(dstHeight - 1 - row) * dstStride + c.x0;
    // Skips the source columns cut off on the left: x = -3 starts at column 3.
    const uint8_t* s = src + static_cast<size_t>(h - 1 - srcRow) * srcStride + (c.x0 - x);
    std::memcpy(d, s, bytes);
  }
  return srcStride;
}

void FillDib8Rect(uint8_t* dst, int dstWidth, int dstHeight, int index, int x, int y, int w, int h) {
  if (!dst) return;
  const Clip c = ClipTo(dstWidth, dstHeight, x, y, w, h);
  if (c.Empty()) return;
  const size_t dstStride = static_cast<size_t>(DibStride(dstWidth, 8));
  for (int row = c.y0; row < c.y1; ++row)
    std::memset(dst + static_cast<size_t>(dstHeight - 1 - row) * dstStride + c.x0, index & 0xFF,
                static_cast<size_t>(c.x1 - c.x0));
}
