// The 3 x 3 sharpen and blur of one row. Every neighbour is read as it was
// before the filter started (the caller passes copies of the original rows),
// so the result is the same whatever order the rows are done in and matches
// what the dialog's preview shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "imagefilters/pixel_ops.h"

namespace filters {

// Divides by a small constant with one multiplication; exact for dividends
// below 2^16 and divisors 1..64.
struct SmallDivider {
  explicit SmallDivider(int d) : mul((uint64_t{1} << 32) / static_cast<uint64_t>(d) + 1) {}
  int Divide(int s) const { return static_cast<int>((static_cast<uint64_t>(s) * mul) >> 32); }
  uint64_t mul;
};

// Filters columns xBegin..xEnd - 1 of a row `width` pixels wide into `out`.
// `cur` is the original row; `above` and `below` the original rows around
// it or null where there is none. A neighbour exists inside the row and the
// rows given; pixels for which `eligible(x)` is false keep their values.
template <class Eligible>
void Convolve3x3Row(const Kernel3x3& k, const uint8_t* above, const uint8_t* cur, const uint8_t* below, uint8_t* out,
                    int width, int xBegin, int xEnd, Eligible eligible) {
  const SmallDivider interior(k.centre + 8 * k.sign);
  for (int x = xBegin; x < xEnd; ++x) {
    if (!eligible(x)) continue;
    const bool hasLeft = x > 0, hasRight = x < width - 1;
    const uint8_t* c = cur + 3 * x;
    uint8_t* o = out + 3 * x;
    if (above && below && hasLeft && hasRight) {
      const uint8_t* a = above + 3 * x;
      const uint8_t* b = below + 3 * x;
      for (int ch = 0; ch < 3; ++ch) {
        const int sum = c[ch - 3] + c[ch + 3] + a[ch - 3] + a[ch] + a[ch + 3] + b[ch - 3] + b[ch] + b[ch + 3];
        const int s = k.centre * c[ch] + k.sign * sum;
        o[ch] = static_cast<uint8_t>(s <= 0 ? 0 : std::min(255, interior.Divide(s)));
      }
      continue;
    }
    for (int ch = 0; ch < 3; ++ch) {
      int sum = 0, count = 0;
      // Neighbours in the order right, left, then above and below at x, x + 1, x - 1.
      auto take = [&](const uint8_t* row, int xx) {
        if (!row || xx < 0 || xx >= width) return;
        sum += row[3 * xx + ch];
        ++count;
      };
      take(cur, x + 1);
      take(cur, x - 1);
      for (const uint8_t* row : {above, below}) {
        take(row, x);
        take(row, x + 1);
        take(row, x - 1);
      }
      const int s = k.centre * c[ch] + k.sign * sum, d = k.centre + k.sign * count;
      o[ch] = static_cast<uint8_t>(s <= 0 ? 0 : std::min(255, s / d));
    }
  }
}

}  // namespace filters
