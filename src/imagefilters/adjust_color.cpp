/*
 * Recolours pixels one at a time by sending their channels, or their integer hue, saturation and
 * lightness, through curves derived from two sets of dialog values. The constructor turns both
 * sets into exponents and a hue shift; the sweep then decides whether ready tables serve a pixel
 * or its curves are mixed on the spot. BeginRow must come before a row's pixels, since vertical
 * tables and the circular distance depend on the row. Table and direct paths use the same curve
 * functions, so they agree.
 */
#include "imagefilters/adjust_color.h"

#include <algorithm>
#include <cmath>

#include "imagefilters/filter_blend.h"

namespace filters {

void RgbToHsl(int r, int g, int b, int& h, int& l, int& s) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  l = (mx + mn) / 2;
  // Greys leave here, so d below is never 0 and neither saturation divisor can be 0.
  if (mx == mn) {
    h = 0;
    s = 0;
    return;
  }
  const int d = mx - mn;
  s = l < 128 ? d * 255 / (mx + mn) : d * 255 / (510 - mx - mn);
  // The largest channel picks the sector: red around 0, green around 510 / 6 = 85, blue around
  // 1020 / 6 = 170. For (255, 128, 0), h is 128 / 6 = 21, l 127 and s 255.
  if (r == mx)
    h = ((g - b) * 255 / d) / 6;
  else if (g == mx)
    h = ((b - r) * 255 / d + 510) / 6;
  else
    h = ((r - g) * 255 / d + 1020) / 6;
  // Reds leaning to blue come out negative: (255, 0, 128) gives -21, which wraps to 235.
  if (h < 0) h += 256;
  if (h > 255) h -= 256;
}

// Over one turn the channel climbs from m1 to m2, stays there, falls back and rests at m1. Callers
// pass a hue moved by at most 85, so one wrap is enough.
int HueToChannel(int m1, int m2, int h) {
  if (h < 0) h += 256;
  if (h > 255) h -= 256;
  if (h < 43) return m1 + (m2 - m1) * h / 43;
  if (h < 128) return m2;
  if (h < 171) return m1 + (m2 - m1) * (171 - h) / 43;
  return m1;
}

// Integer division makes the round trip inexact: h 21, l 127, s 255 give m2 = 254 and m1 = 0, so
// (255, 128, 0) returns as (254, 124, 0).
void HslToRgb(int h, int l, int s, int& r, int& g, int& b) {
  if (s == 0) {
    r = g = b = l;
    return;
  }
  const int m2 = l < 128 ? l * (s + 255) / 255 : l + s - (l * s) / 255;
  const int m1 = 2 * l - m2;
  r = HueToChannel(m1, m2, h + 85);
  g = HueToChannel(m1, m2, h);
  b = HueToChannel(m1, m2, h - 85);
}

// Both branches meet at 1, but negative values act five times as steeply: 50 gives 0.5, -50 gives
// 3.5.
double ChannelGamma(int value) { return value >= 0 ? (100.0 - value) / 100.0 : (100.0 - 5.0 * value) / 100.0; }

namespace {

// ln(k / 256) for k = 1..255 and ln(k / 128) for k = 1..127.
struct Logarithms {
  // Entry 0 stays unused in both arrays, since ScaledPower hands k = 0 to pow.
  double of256[256] = {};
  double of128[128] = {};
  Logarithms() {
    for (int k = 1; k < 256; ++k) of256[k] = std::log(k / 256.0);
    for (int k = 1; k < 128; ++k) of128[k] = std::log(k / 128.0);
  }
};
const Logarithms& Logs() {
  static const Logarithms logs;
  return logs;
}

// scale x (k / divisor)^g. The exponential of the stored logarithm costs a
// fraction of pow; where the result lies close to a whole number, which the
// curves truncate, pow decides, so every curve value is pow's.
double ScaledPower(double scale, int k, int divisor, double g, const double* logs) {
  if (k <= 0 || g == 0 || !std::isfinite(g)) return scale * std::pow(static_cast<double>(k) / divisor, g);
  const double v = scale * std::exp(g * logs[k]);
  const double fraction = v - std::floor(v);
  if (fraction < 1e-7 || fraction > 1 - 1e-7) return scale * std::pow(static_cast<double>(k) / divisor, g);
  return v;
}

}  // namespace

// With g = 0.5, 64 becomes 256 x 0.5 = 128. With g = 0 every input, 0 included, reaches 256 and
// saturates to 255.
int PowerCurve(double g, int i) { return SaturateByte(std::trunc(ScaledPower(256.0, i, 256, g, Logs().of256))); }

// Truncating before the offset is applied keeps the halves mirrored: at g = 0.5, 192 gives 128 +
// 90 = 218 and 63 gives 127 - 90 = 37, which add up to 255.
int ContrastCurve(double g, int i) {
  if (i >= 128) return SaturateByte(std::trunc(ScaledPower(128.0, i - 128, 128, g, Logs().of128)) + 128.0);
  return SaturateByte(127.0 - std::trunc(ScaledPower(128.0, 127 - i, 128, g, Logs().of128)));
}

namespace {

// A shift of any size, as a whole number of steps within one turn.
int WholeShift(double shift) {
  // Converting a double outside int's range is undefined, so larger shifts are first reduced by
  // whole turns, which leaves the hue unchanged.
  if (shift > -1e9 && shift < 1e9) return static_cast<int>(shift);  // truncates toward zero
  return std::isfinite(shift) ? static_cast<int>(std::fmod(std::trunc(shift), 256.0)) : 0;
}

void BuildHueTable(AdjustTable& t, int shift) {
  // The mask wraps negative sums too: 10 with shift -20 gives -10 & 255 = 246.
  for (int i = 0; i < 256; ++i) t[i] = (i + shift) & 255;
}
void BuildPowerTable(AdjustTable& t, double g) {
  for (int i = 0; i < 256; ++i) t[i] = PowerCurve(g, i);
}
void BuildContrastTable(AdjustTable& t, double g) {
  for (int i = 0; i < 256; ++i) t[i] = ContrastCurve(g, i);
}

}  // namespace

void BuildAdjustTablesRgb(AdjustTable& t1, AdjustTable& t2, AdjustTable& t3, double g1, double g2, double g3) {
  BuildPowerTable(t1, g1);
  BuildPowerTable(t2, g2);
  BuildPowerTable(t3, g3);
}

void BuildAdjustTablesHsl(AdjustTable& hue, AdjustTable& sat, AdjustTable& light, int shift, double gS, double gL) {
  BuildHueTable(hue, shift);
  BuildPowerTable(sat, gS);
  BuildPowerTable(light, gL);
}

void BuildAdjustTablesHsc(AdjustTable& hue, AdjustTable& sat, AdjustTable& contrast, int shift, double gS, double gC) {
  BuildHueTable(hue, shift);
  BuildPowerTable(sat, gS);
  BuildContrastTable(contrast, gC);
}

// The first value feeds both g[0] and the shift; BuildTables uses the exponent for RGB and the
// shift for the hue models.
AdjustCurves CurvesOfValues(const ChannelValues& values) {
  AdjustCurves c;
  for (int n = 0; n < 3; ++n) c.g[n] = ChannelGamma(values[n]);
  c.shift = -static_cast<double>(values[0]);
  return c;
}

ColorAdjuster::ColorAdjuster(AdjustModel model, Sweep sweep, const ChannelValues& start, const ChannelValues& end,
                             int w, int h)
    : model_(model), sweep_(sweep), start_(CurvesOfValues(start)), end_(CurvesOfValues(end)), w_(w), h_(h) {
  // Must be set before the first BuildTables call, which fills bytes_ only when this is true.
  rgbBytes_ = model_ == AdjustModel::Rgb && (sweep_ == Sweep::Evenly || sweep_ == Sweep::Vertical);
  if (sweep_ == Sweep::Evenly) BuildTables(start_, tables_);
  if (sweep_ == Sweep::Circular) BuildTables(end_, tables_);
  // A column's curves serve all its rows: once there are more rows than
  // table entries, tables per column cost fewer powers than pixels do.
  if (sweep_ == Sweep::Horizontal && h_ > 256 && w_ > 0) {
    columns_.resize(static_cast<size_t>(w_) * 3);
    AdjustTable t[3];
    for (int x = 0; x < w_; ++x) {
      // Column 0 is purely the start and the last column stops one step short of the end: with w_
      // = 4 the end weighs 0, 1, 2 and 3 quarters.
      BuildTables(Mix(w_ - x, x, w_), t);
      for (int n = 0; n < 3; ++n)
        for (int i = 0; i < 256; ++i) columns_[static_cast<size_t>(x) * 3 + n][i] = static_cast<uint8_t>(t[n][i]);
    }
  }
}

// Blends exponents, not finished channel values: halfway between 1 and 0 the curve uses 0.5. The
// shift may become fractional; WholeShift truncates it later.
AdjustCurves ColorAdjuster::Mix(double startWeight, double endWeight, double divisor) const {
  AdjustCurves c;
  for (int n = 0; n < 3; ++n) c.g[n] = (start_.g[n] * startWeight + end_.g[n] * endWeight) / divisor;
  c.shift = (start_.shift * startWeight + end_.shift * endWeight) / divisor;
  return c;
}

void ColorAdjuster::BeginRow(int i) {
  // Kept for every sweep, because ApplyAt needs it for the circular distance.
  row_ = i;
  if (sweep_ != Sweep::Vertical) return;
  BuildTables(Mix(h_ - i, i, h_), tables_);
}

void ColorAdjuster::BuildTables(const AdjustCurves& c, AdjustTable (&t)[3]) {
  switch (model_) {
    case AdjustModel::Rgb:
      BuildAdjustTablesRgb(t[0], t[1], t[2], c.g[0], c.g[1], c.g[2]);
      break;
    case AdjustModel::Hsl:
      BuildAdjustTablesHsl(t[0], t[1], t[2], WholeShift(c.shift), c.g[1], c.g[2]);
      break;
    case AdjustModel::Hsc:
      BuildAdjustTablesHsc(t[0], t[1], t[2], WholeShift(c.shift), c.g[1], c.g[2]);
      break;
  }
  // Apply reads bytes_ instead of tables_ in this mode, so both must be refreshed together, for
  // vertical sweeps on each row.
  if (rgbBytes_ && &t == &tables_)
    for (int n = 0; n < 3; ++n)
      for (int i = 0; i < 256; ++i) bytes_[n][i] = static_cast<uint8_t>(t[n][i]);
}

// `t` points at three consecutive tables, either the int tables_ or one column's byte tables.
template <class Table>
void ColorAdjuster::ApplyTables(const Table* t, uint8_t* p) const {
  if (model_ == AdjustModel::Rgb) {
    p[2] = static_cast<uint8_t>(t[0][p[2]]);
    p[1] = static_cast<uint8_t>(t[1][p[1]]);
    p[0] = static_cast<uint8_t>(t[2][p[0]]);
    return;
  }
  int h, l, s, r, g, b;
  RgbToHsl(p[2], p[1], p[0], h, l, s);
  // The tables lie in the order hue, saturation, lightness or contrast, while HslToRgb takes
  // lightness before saturation, hence t[2] ahead of t[1].
  HslToRgb(t[0][h], t[2][l], t[1][s], r, g, b);
  p[2] = static_cast<uint8_t>(ClampByte(r));
  p[1] = static_cast<uint8_t>(ClampByte(g));
  p[0] = static_cast<uint8_t>(ClampByte(b));
}

// Computes just the three curve values one pixel needs, where tables would cost 768 entries.
void ColorAdjuster::ApplyDirect(const AdjustCurves& c, uint8_t* p) const {
  if (model_ == AdjustModel::Rgb) {
    p[2] = static_cast<uint8_t>(PowerCurve(c.g[0], p[2]));
    p[1] = static_cast<uint8_t>(PowerCurve(c.g[1], p[1]));
    p[0] = static_cast<uint8_t>(PowerCurve(c.g[2], p[0]));
    return;
  }
  int h, l, s, r, g, b;
  RgbToHsl(p[2], p[1], p[0], h, l, s);
  const int hue = (h + WholeShift(c.shift)) & 255;
  const int sat = PowerCurve(c.g[1], s);
  const int third = model_ == AdjustModel::Hsl ? PowerCurve(c.g[2], l) : ContrastCurve(c.g[2], l);
  HslToRgb(hue, third, sat, r, g, b);
  p[2] = static_cast<uint8_t>(ClampByte(r));
  p[1] = static_cast<uint8_t>(ClampByte(g));
  p[0] = static_cast<uint8_t>(ClampByte(b));
}

void ColorAdjuster::ApplyAt(uint8_t* bgr, int x) const {
  if (!columns_.empty()) {
    ApplyTables(&columns_[static_cast<size_t>(x) * 3], bgr);
    return;
  }
  switch (sweep_) {
    case Sweep::Evenly:
    case Sweep::Vertical:
      ApplyTables(tables_, bgr);
      return;
    case Sweep::Horizontal:
      ApplyDirect(Mix(w_ - x, x, w_), bgr);
      return;
    case Sweep::Circular: {
      // Beyond distance 1 the end values apply in full through tables_; inside, d itself is the
      // end's weight, so 0.25 mixes three parts start with one part end.
      const double d = CircularDistance(x, row_, w_, h_);
      if (d > 1)
        ApplyTables(tables_, bgr);
      else
        ApplyDirect(Mix(1 - d, d, 1), bgr);
      return;
    }
  }
}

}  // namespace filters
