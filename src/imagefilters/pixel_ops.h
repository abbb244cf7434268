// The per-pixel colour operations that object filters, area filters and the
// dialogs' previews share. Each has BeginRow(i) and Apply(pixel, x) over a
// region of w x h positions; pixels are 3 bytes (blue, green, red).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imagefilters/adjust_color.h"
#include "imagefilters/filter_blend.h"

namespace filters {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The Posterize dialog's choices 0..6 give 2, 3, 4, 5, 6, 8 and 16 levels
// per channel; other indexes are taken as the nearest choice.
int PosterizeLevelsOfIndex(int index);

class PosterizeOp {
 public:
  // `levels` is limited to 2..256.
  explicit PosterizeOp(int levels);
  void BeginRow(int) {}
  void Apply(uint8_t* p, int) const {
    p[0] = table_[p[0]];
    p[1] = table_[p[1]];
    p[2] = table_[p[2]];
  }
  uint8_t Map(int v) const { return table_[v]; }
  // Every byte of `pixels` whole pixels at `p`: many at a time where the
  // table is a division and a multiplication.
  void ApplyRow(uint8_t* p, int pixels) const;

 private:
  std::array<uint8_t, 256> table_{};
  // table_[v] == min(255, step_ * ((v * multiplier_) >> 16)) for every v
  // when multiplier_ is nonzero.
  uint16_t multiplier_ = 0, step_ = 0;
};

// Keeps each pixel's lightness and gives it the hue and saturation of the
// foreground colour.
class TintOp {
 public:
  explicit TintOp(Rgb foreground);
  void BeginRow(int) {}
  void Apply(uint8_t* p, int) const;

 private:
  int hue_ = 0, saturation_ = 0;
};

class GrayscaleOp {
 public:
  void BeginRow(int) {}
  void Apply(uint8_t* p, int) const {
    const uint8_t v = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    p[0] = p[1] = p[2] = v;
  }
};

// Up to four integers (a blend level and a colour) stepping from their start
// values to their end values across a region: evenly the start values;
// horizontal and vertical linear in the column or row, the last one step
// short of the end; circular linear in the normalised squared distance from
// the centre, the end values outside the ellipse.
class Gradient {
 public:
  using Values = std::array<int, 4>;
  Gradient(Sweep sweep, const Values& start, const Values& end, int w, int h);
  void BeginRow(int i);
  const Values& At(int x);

 private:
  Sweep sweep_;
  Values start_, end_, current_{};
  int w_, h_, row_ = 0;
  std::vector<Values> columns_;  // horizontal: the values of every column
};

// Blends a colour into the pixels at a level from a percentage.
class FillOp {
 public:
  FillOp(Sweep sweep, int p1, int p2, Rgb c1, Rgb c2, int w, int h);
  void BeginRow(int i) { gradient_.BeginRow(i); }
  void Apply(uint8_t* p, int x) {
    const Gradient::Values& v = gradient_.At(x);
    p[2] = BlendLevel(v[0], v[1], p[2]);
    p[1] = BlendLevel(v[0], v[2], p[1]);
    p[0] = BlendLevel(v[0], v[3], p[0]);
  }

 private:
  Gradient gradient_;
};

// The blend level the transparency filters give each position.
class TransparencyLevels {
 public:
  TransparencyLevels(Sweep sweep, int p1, int p2, int w, int h);
  void BeginRow(int i) { gradient_.BeginRow(i); }
  int At(int x) { return gradient_.At(x)[0]; }

 private:
  Gradient gradient_;
};

// Adjust Color as a pixel operation.
class AdjustOp {
 public:
  AdjustOp(AdjustModel model, Sweep sweep, const ChannelValues& start, const ChannelValues& end, int w, int h)
      : adjuster_(model, sweep, start, end, w, h) {}
  void BeginRow(int i) { adjuster_.BeginRow(i); }
  void Apply(uint8_t* p, int x) const { adjuster_.Apply(p, x); }

 private:
  ColorAdjuster adjuster_;
};

// Sharpen and blur: a 3 x 3 kernel with the centre weighted 19 - amount
// (sharpen, neighbours subtracted) or 21 - amount (blur, neighbours added),
// divided by the sum of the weights.
struct Kernel3x3 {
  static Kernel3x3 Sharpen(int amount) { return {19 - ClampAmount(amount), -1}; }
  static Kernel3x3 Blur(int amount) { return {21 - ClampAmount(amount), 1}; }
  int centre;
  int sign;  // -1 sharpen, +1 blur
};

}  // namespace filters
