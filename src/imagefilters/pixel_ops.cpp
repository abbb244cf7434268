#include "imagefilters/pixel_ops.h"

#include <algorithm>

namespace filters {

int PosterizeLevelsOfIndex(int index) {
  static constexpr int kLevels[7] = {2, 3, 4, 5, 6, 8, 16};
  return kLevels[std::clamp(index, 0, 6)];
}

PosterizeOp::PosterizeOp(int levels) {
  const int n = std::clamp(levels, 2, 256);
  const int step = 255 / (n - 1), band = 256 / n;
  for (int v = 0; v < 256; ++v) table_[v] = static_cast<uint8_t>(std::min(255, step * (v / band)));
}

TintOp::TintOp(Rgb foreground) {
  int lightness;
  RgbToHsl(foreground.r, foreground.g, foreground.b, hue_, lightness, saturation_);
}

void TintOp::Apply(uint8_t* p, int) const {
  int h, l, s, r, g, b;
  RgbToHsl(p[2], p[1], p[0], h, l, s);
  HslToRgb(hue_, l, saturation_, r, g, b);
  p[2] = static_cast<uint8_t>(ClampByte(r));
  p[1] = static_cast<uint8_t>(ClampByte(g));
  p[0] = static_cast<uint8_t>(ClampByte(b));
}

Gradient::Gradient(Sweep sweep, const Values& start, const Values& end, int w, int h)
    : sweep_(sweep), start_(start), end_(end), current_(start), w_(std::max(1, w)), h_(std::max(1, h)) {
  if (sweep_ != Sweep::Horizontal) return;
  columns_.resize(static_cast<size_t>(w_));
  for (int x = 0; x < w_; ++x)
    for (int n = 0; n < 4; ++n) columns_[x][n] = LinearStep(start_[n], end_[n], x, w_);
}

void Gradient::BeginRow(int i) {
  row_ = i;
  if (sweep_ == Sweep::Vertical)
    for (int n = 0; n < 4; ++n) current_[n] = LinearStep(start_[n], end_[n], i, h_);
}

const Gradient::Values& Gradient::At(int x) {
  switch (sweep_) {
    case Sweep::Evenly:
    case Sweep::Vertical:
      return current_;
    case Sweep::Horizontal:
      return columns_[static_cast<size_t>(std::clamp(x, 0, w_ - 1))];
    case Sweep::Circular: {
      const double d = CircularDistance(x, row_, w_, h_);
      for (int n = 0; n < 4; ++n) current_[n] = CircularStep(start_[n], end_[n], d);
      return current_;
    }
  }
  return current_;
}

FillOp::FillOp(Sweep sweep, int p1, int p2, Rgb c1, Rgb c2, int w, int h)
    : gradient_(sweep, {LevelOfPercent(p1), ClampByte(c1.r), ClampByte(c1.g), ClampByte(c1.b)},
                {LevelOfPercent(p2), ClampByte(c2.r), ClampByte(c2.g), ClampByte(c2.b)}, w, h) {}

TransparencyLevels::TransparencyLevels(Sweep sweep, int p1, int p2, int w, int h)
    : gradient_(sweep, {LevelOfPercent(p1), 0, 0, 0}, {LevelOfPercent(p2), 0, 0, 0}, w, h) {}

}  // namespace filters
