/*
 * Implements the pixel operations that the filter loops and the previews drive row by row.
 * Posterize works from a table built once, with a vector path for whole runs; tint converts each
 * pixel to hue, lightness and saturation and back. Fill and transparency both take their values
 * from Gradient, which needs BeginRow for a row before At is asked for its columns.
 */
#include "imagefilters/pixel_ops.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace filters {

int PosterizeLevelsOfIndex(int index) {
  static constexpr int kLevels[7] = {2, 3, 4, 5, 6, 8, 16};
  return kLevels[std::clamp(index, 0, 6)];
}

PosterizeOp::PosterizeOp(int levels) {
  const int n = std::clamp(levels, 2, 256);
  const int step = 255 / (n - 1), band = 256 / n;
  // The quotient can pass the last level: 6 levels give step 51 and band 42, so 255 maps to 6 * 51
  // = 306, which is limited to 255.
  for (int v = 0; v < 256; ++v) table_[v] = static_cast<uint8_t>(std::min(255, step * (v / band)));
  // The division by the band as a 16-bit multiply-high, kept only when it
  // gives the table exactly.
  if (band < 2) return;
  // Rounded up: band 64 gives 1024, and (200 * 1024) >> 16 is 3, the same as 200 / 64. Band 1
  // would give 65536, too large for the 16-bit field, hence the return above.
  const uint32_t multiplier = (65536 + band - 1) / band;
  for (int v = 0; v < 256; ++v)
    if (std::min<uint32_t>(255, step * ((v * multiplier) >> 16)) != table_[v]) return;
  multiplier_ = static_cast<uint16_t>(multiplier);
  step_ = static_cast<uint16_t>(step);
}

void PosterizeOp::ApplyRow(uint8_t* p, int pixels) const {
  const size_t n = static_cast<size_t>(pixels) * 3;
  size_t i = 0;
#ifdef __SSE2__
  if (multiplier_) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i multiplier = _mm_set1_epi16(static_cast<short>(multiplier_));
    const __m128i step = _mm_set1_epi16(static_cast<short>(step_));
    // All three channels use one table, so a block of 16 bytes may split a pixel. The saturating
    // pack stands in for min(255, ...), and the table loop below finishes the tail.
    for (; i + 16 <= n; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i lo = _mm_mullo_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(v, zero), multiplier), step);
      const __m128i hi = _mm_mullo_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(v, zero), multiplier), step);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  for (; i < n; ++i) p[i] = table_[p[i]];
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
  // Horizontal values do not depend on the row, so they are computed once here. The minimum width
  // of 1 keeps At's clamp range valid even for an empty region.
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

// The reference points into this object; in a circular sweep the next call overwrites its values.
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

// Slot 0 is the blend level and slots 1 to 3 are red, green and blue, the order Apply reads.
FillOp::FillOp(Sweep sweep, int p1, int p2, Rgb c1, Rgb c2, int w, int h)
    : gradient_(sweep, {LevelOfPercent(p1), ClampByte(c1.r), ClampByte(c1.g), ClampByte(c1.b)},
                {LevelOfPercent(p2), ClampByte(c2.r), ClampByte(c2.g), ClampByte(c2.b)}, w, h) {}

TransparencyLevels::TransparencyLevels(Sweep sweep, int p1, int p2, int w, int h)
    : gradient_(sweep, {LevelOfPercent(p1), 0, 0, 0}, {LevelOfPercent(p2), 0, 0, 0}, w, h) {}

}  // namespace filters
