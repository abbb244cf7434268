// What every colour filter shares: the blending table, the level of a
// percentage, byte saturation and the positions of gradients.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace filters {

// Entry [k][v] = floor(v x k / 127): level k of 0..127 mixes a target into
// an old value with two look-ups and no multiplication.
struct AlphaBlendTable {
  std::array<std::array<uint8_t, 256>, 128> rows;
  constexpr AlphaBlendTable() : rows{} {
    for (int k = 0; k < 128; ++k)
      for (int v = 0; v < 256; ++v) rows[k][v] = static_cast<uint8_t>(v * k / 127);
  }
};
inline constexpr AlphaBlendTable kAlphaTable{};

// Level 127 gives `target`, level 0 keeps `old`; the sum never exceeds 255.
inline uint8_t BlendLevel(int k, int target, int old) {
  return static_cast<uint8_t>(kAlphaTable.rows[k][target] + kAlphaTable.rows[127 - k][old]);
}

// Typed percentages beyond 0..100 would index outside the table.
inline int ClampPercent(int p) { return p < 0 ? 0 : (p > 100 ? 100 : p); }
// Amounts beyond 0..10 would let the sharpen divisor reach zero.
inline int ClampAmount(int a) { return a < 0 ? 0 : (a > 10 ? 10 : a); }
inline int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
// Percentage to blend level: 0 % gives 0, 100 % gives 127.
inline int LevelOfPercent(int p) { return ClampPercent(p) * 127 / 100; }

// Truncates a real channel result into 0..255; what is not finite or lies
// outside saturates (NaN counts as 0), so no cast ever sees a huge value.
inline int SaturateByte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<int>(v);
}

// A value stepping from `start` at position 0 towards `end` over `extent`
// positions: position 0 is exactly `start`, the last stops one step short.
inline int LinearStep(int start, int end, int pos, int extent) {
  return static_cast<int>((static_cast<int64_t>(extent - pos) * start + static_cast<int64_t>(pos) * end) / extent);
}

// Squared distance of (x, y) from the centre of a w x h region, normalised
// to the inscribed ellipse (no square root): 0 at (w/2, h/2), 1 on the
// ellipse, 2 in the corner (0, 0).
inline double CircularDistance(int x, int y, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0;
  const double dy = y - cy, dx = x - cx;
  return dy * dy / (cy * cy) + dx * dx / (cx * cx);
}

// Start value at the centre, end value on and beyond the ellipse, linear in d.
inline int CircularStep(int start, int end, double d) {
  if (d > 1) return end;
  return static_cast<int>(end * d + start * (1 - d));
}

}  // namespace filters
