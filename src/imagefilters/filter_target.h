// The pixels a colour filter works on: the rows of an object, or the
// selected area of an image; and what the view lends every filter (the
// colour mask and the progress meter).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "imagefiles/row_buffer.h"

namespace filters {

// The meter of the status bar: -1 with a text starts it, 0..100 sets it,
// -2 ends it; a nonzero answer asks the filter to stop between rows.
using ProgressFn = std::function<int(int code, const std::string* text)>;

struct FilterEnv {
  // The view's 4096-byte colour-mask table while the mask is on; null
  // lets every colour through.
  const uint8_t* colorMask = nullptr;
  ProgressFn progress;
};

// The colour mask has one bit per colour at 5 bits a channel; this is the
// bit of (r, g, b), in byte n >> 3 at bit n & 7.
inline int ColorMaskBit(int r, int g, int b) { return (r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3); }
inline bool ColorMaskAllows(const uint8_t* table, int r, int g, int b) {
  if (!table) return true;
  const int n = ColorMaskBit(r, g, b);
  return (table[n >> 3] >> (n & 7)) & 1;
}
inline bool ColorMaskAllowsPixel(const uint8_t* table, const uint8_t* bgr) {
  return ColorMaskAllows(table, bgr[2], bgr[1], bgr[0]);
}

// An object's colour rows (3 bytes a pixel) and its alpha rows (1 byte a
// pixel, bit 7 = transparent; null = opaque everywhere).
struct ObjectPixels {
  RowBuffer rows = nullptr;
  RowBuffer alpha = nullptr;
  int width = 0;
  int height = 0;
};

// The selected area of an image: its rows, the selection mask (rows of
// width + 1 bytes, byte 0 the row flag; null = everything selected) and the
// inclusive bounds every area filter works inside. The undo hooks keep
// image row y before its first change and give that copy back.
struct AreaPixels {
  RowBuffer image = nullptr;
  int width = 0;
  int height = 0;
  RowBuffer mask = nullptr;
  int left = 0, top = 0, right = -1, bottom = -1;
  std::function<void(int y)> backupRow;
  std::function<const uint8_t*(int y)> savedRow;
};

// Mask rules shared by filters and previews: a row flag with bit 7 set
// excludes the whole row, another nonzero flag includes it whole, flag 0
// lets each pixel byte decide (bit 7 = not selected).
inline bool MaskRowExcluded(const uint8_t* maskRow) { return maskRow && (maskRow[0] & 0x80); }
inline bool MaskSelects(const uint8_t* maskRow, int x) {
  if (!maskRow) return true;
  if (maskRow[0] != 0) return !(maskRow[0] & 0x80);
  return !(maskRow[1 + x] & 0x80);
}

}  // namespace filters
