/*
 * Checks the colour arithmetic behind the adjust color filter, from single conversions up to one
 * whole pixel. The dialog's channel values pass through ChannelGamma to become exponents, the
 * exponents shape PowerCurve and ContrastCurve, and ColorAdjuster applies the result to a pixel
 * according to its place in a region. Expected numbers are exact integers, so a change in rounding
 * anywhere along that path fails a test. The last test recomputes both curves with pow and allows
 * no difference at all.
 */
#include "imagefilters/adjust_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filter_test_util.h"

namespace {

using filters::AdjustModel;
using filters::ChannelValues;
using filters::Rgb;
using filters::Sweep;

// The fields follow the h, l, s order of the conversion functions' parameters, not the common h,
// s, l. The field back is the colour rebuilt from h, l and s, which can be a few steps away from
// rgb.
struct HslCase {
  Rgb rgb;
  int h, l, s;
  Rgb back;
};

// Hue also uses a 0..255 scale, so a third of the circle is 85. For (200, 100, 50) the lightness
// is (200 + 50) / 2 = 125 and the saturation is 255 x (200 - 50) / (200 + 50) = 153. Greys report
// 0 for both hue and saturation.
TEST(ColorModels, RgbToHslAndBackWithTheIntegerRounding) {
  const std::vector<HslCase> cases = {
      {{255, 0, 0}, 0, 127, 255, {254, 0, 0}},
      {{0, 255, 0}, 85, 127, 255, {5, 254, 0}},
      {{0, 0, 255}, 170, 127, 255, {0, 5, 254}},
      {{200, 100, 50}, 14, 125, 153, {200, 98, 50}},
      {{128, 128, 128}, 0, 128, 0, {128, 128, 128}},
      {{255, 255, 255}, 0, 255, 0, {255, 255, 255}},
      {{0, 0, 0}, 0, 0, 0, {0, 0, 0}},
      // A hue just below red wraps to the top of the circle.
      {{255, 0, 10}, 255, 127, 255, {254, 0, 5}},
      // Lightness at or above 128 takes the other saturation formula.
      {{255, 200, 200}, 0, 227, 255, {255, 199, 199}},
  };
  for (const HslCase& c : cases) {
    int h, l, s;
    filters::RgbToHsl(c.rgb.r, c.rgb.g, c.rgb.b, h, l, s);
    EXPECT_EQ(h, c.h) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
    EXPECT_EQ(l, c.l) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
    EXPECT_EQ(s, c.s) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
    Rgb back;
    // The way back starts from the computed values, not the expected ones, so a wrong forward
    // result shows here too.
    filters::HslToRgb(h, l, s, back.r, back.g, back.b);
    EXPECT_EQ(back, c.back);
  }
}

TEST(ColorModels, ChannelGammaOfDialogValues) {
  // Zero and positive values give 1 - value / 100, negative ones 1 - value / 20: 50 becomes 0.5,
  // while -20 already becomes 2.
  const std::vector<std::pair<int, double>> cases = {{0, 1}, {50, 0.5}, {100, 0}, {-20, 2}, {-100, 6}, {150, -0.5}};
  for (auto [value, gamma] : cases) EXPECT_DOUBLE_EQ(filters::ChannelGamma(value), gamma) << value;
}

struct CurveCase {
  int value;  // the dialog's channel value
  int in, out;
};

// The curve is 256 x (in / 256)^gamma with the fraction dropped, limited to 0..255. Value 50 at
// 128 gives 256 x 0.7071, thus 181. The scale is 256, not 255, so under value -20 the input 255
// drops to 254. Input 0 at exponent 0 gives 255, because pow(0, 0) is 1.
TEST(ColorModels, PowerCurve) {
  const std::vector<CurveCase> cases = {
      {0, 0, 0},     {0, 77, 77},    {0, 255, 255}, {50, 64, 128}, {50, 128, 181}, {-20, 128, 64},
      {-20, 255, 254}, {-100, 255, 250}, {100, 0, 255}, {100, 200, 255},
      // Beyond the dialog's range the exponent turns negative: the curve
      // saturates instead of producing a value outside 0..255.
      {150, 0, 255}, {150, 1, 255}, {1000, 100, 255}, {-1000, 200, 0}};
  for (const CurveCase& c : cases)
    EXPECT_EQ(filters::PowerCurve(filters::ChannelGamma(c.value), c.in), c.out) << c.value << " at " << c.in;
}

// The halves below and above the middle bend separately. Value 50 at 64 gives 127 - trunc(128 x
// sqrt(63 / 128)) = 127 - 89 = 38. At exponent 0 or below the curve is a threshold: inputs up to
// 127 go to 0, the others to 255.
TEST(ColorModels, ContrastCurve) {
  const std::vector<CurveCase> cases = {
      {0, 0, 0},   {0, 127, 127}, {0, 128, 128}, {0, 255, 255}, {50, 64, 38},   {50, 192, 218},
      {50, 127, 127}, {50, 128, 128}, {-20, 0, 1}, {100, 0, 0},  {100, 127, 0}, {100, 128, 255},
      {100, 255, 255}, {200, 127, 0}, {200, 128, 255}, {200, 30, 0}};
  for (const CurveCase& c : cases)
    EXPECT_EQ(filters::ContrastCurve(filters::ChannelGamma(c.value), c.in), c.out) << c.value << " at " << c.in;
}

// Hue entries wrap modulo 256 in both directions: 5 - 10 becomes 251 and 0 + 300 becomes 44. The
// last two arguments are exponents, not dialog values, so 1 leaves saturation as it is. The Hsc
// builder fills light from the contrast curve, hence 38 at 64.
TEST(ColorModels, HueTableShiftsAndWraps) {
  filters::AdjustTable hue, sat, light;
  filters::BuildAdjustTablesHsl(hue, sat, light, -10, 1, 1);
  EXPECT_EQ(hue[5], 251);
  EXPECT_EQ(hue[10], 0);
  EXPECT_EQ(hue[255], 245);
  EXPECT_EQ(sat[77], 77);
  filters::BuildAdjustTablesHsc(hue, sat, light, 300, 1, 0.5);
  EXPECT_EQ(hue[0], 44);
  EXPECT_EQ(light[64], 38);
}

// Under Sweep::Evenly only start counts; the other sweeps move from start towards end. The size w,
// h and the position x, y together decide how far that move has gone.
struct AdjustCase {
  const char* name;
  AdjustModel model;
  Sweep sweep;
  ChannelValues start, end;
  int w, h;
  int x, y;
  Rgb in, out;
};

// One pixel adjusted at a position of a region.
Rgb AdjustAt(const AdjustCase& c) {
  filters::ColorAdjuster adjuster(c.model, c.sweep, c.start, c.end, c.w, c.h);
  // Apply is given only the column, so the row must be set first.
  adjuster.BeginRow(c.y);
  // Pixels are stored blue, green, red.
  uint8_t p[3] = {static_cast<uint8_t>(c.in.b), static_cast<uint8_t>(c.in.g), static_cast<uint8_t>(c.in.r)};
  adjuster.Apply(p, c.x);
  return {p[2], p[1], p[0]};
}

TEST(ColorModels, AdjustOnePixelByModelAndSweep) {
  const Rgb grey{100, 100, 100};
  // Along columns and rows the share of end is position / size, so the last of 4 columns stands at
  // 0.75. Circular uses the squared distance from the centre, with half the size as 1, and holds
  // at the end value beyond that. The hue value is subtracted: 85 takes green at 85 to red at 0.
  // HSL with zero values still converts there and back, so the rounding remains.
  const std::vector<AdjustCase> cases = {
      {"rgb evenly", AdjustModel::Rgb, Sweep::Evenly, {50, 0, -20}, {0, 0, 0}, 4, 4, 0, 0, {64, 77, 128}, {128, 77, 64}},
      {"rgb evenly ignores the end side", AdjustModel::Rgb, Sweep::Evenly, {0, 0, 0}, {100, 100, 100}, 4, 4, 3, 3, grey, grey},
      // Red's exponent runs from 0 at column 0 to 0.75 at the last column.
      {"rgb horizontal column 0", AdjustModel::Rgb, Sweep::Horizontal, {100, 0, 0}, {0, 0, 0}, 4, 1, 0, 0, grey, {255, 100, 100}},
      {"rgb horizontal column 1", AdjustModel::Rgb, Sweep::Horizontal, {100, 0, 0}, {0, 0, 0}, 4, 1, 1, 0, grey, {202, 100, 100}},
      {"rgb horizontal column 2", AdjustModel::Rgb, Sweep::Horizontal, {100, 0, 0}, {0, 0, 0}, 4, 1, 2, 0, grey, {160, 100, 100}},
      {"rgb horizontal last column", AdjustModel::Rgb, Sweep::Horizontal, {100, 0, 0}, {0, 0, 0}, 4, 1, 3, 0, grey, {126, 100, 100}},
      {"rgb vertical row 2", AdjustModel::Rgb, Sweep::Vertical, {0, 0, 0}, {0, 100, 0}, 1, 4, 0, 2, grey, {100, 160, 100}},
      {"rgb circular centre", AdjustModel::Rgb, Sweep::Circular, {0, 0, 100}, {0, 0, 0}, 4, 4, 2, 2, grey, {100, 100, 255}},
      {"rgb circular corner", AdjustModel::Rgb, Sweep::Circular, {0, 0, 100}, {0, 0, 0}, 4, 4, 0, 0, grey, grey},
      // d = 0.25 halfway between centre and edge on the row: exponent 0.25.
      {"rgb circular inside", AdjustModel::Rgb, Sweep::Circular, {0, 0, 100}, {0, 0, 0}, 4, 4, 3, 2, grey, {100, 100, 202}},
      {"hsl zero is not the identity", AdjustModel::Hsl, Sweep::Evenly, {0, 0, 0}, {0, 0, 0}, 1, 1, 0, 0, {0, 255, 0}, {5, 254, 0}},
      {"hsl hue shift", AdjustModel::Hsl, Sweep::Evenly, {85, 0, 0}, {0, 0, 0}, 1, 1, 0, 0, {0, 255, 0}, {254, 0, 0}},
      {"hsl saturation to zero", AdjustModel::Hsl, Sweep::Evenly, {0, -1000, 0}, {0, 0, 0}, 1, 1, 0, 0, {200, 100, 50}, {125, 125, 125}},
      {"hsl lightness up", AdjustModel::Hsl, Sweep::Evenly, {0, 0, 100}, {0, 0, 0}, 1, 1, 0, 0, {200, 100, 50}, {255, 255, 255}},
      {"hsc contrast", AdjustModel::Hsc, Sweep::Evenly, {0, 0, 100}, {0, 0, 0}, 1, 1, 0, 0, {60, 60, 60}, {0, 0, 0}},
      {"hsc horizontal column 0 matches evenly", AdjustModel::Hsc, Sweep::Horizontal, {0, 0, 100}, {0, 0, 0}, 5, 1, 0, 0, {60, 60, 60}, {0, 0, 0}},
      {"hsl horizontal shift truncates", AdjustModel::Hsl, Sweep::Horizontal, {85, 0, 0}, {0, 0, 0}, 2, 1, 1, 0, {0, 255, 0}, {254, 254, 0}},
      {"hsc vertical last row", AdjustModel::Hsc, Sweep::Vertical, {0, 0, 0}, {0, 0, 100}, 1, 2, 0, 1, {192, 192, 192}, {218, 218, 218}},
  };
  for (const AdjustCase& c : cases) EXPECT_EQ(AdjustAt(c), c.out) << c.name;
}

}  // namespace

namespace {

// The curves take a short cut through stored logarithms; over a dense range
// of exponents they must give exactly what pow gives.
TEST(ColorModels, CurvesEqualTheirPowDefinitionEverywhere) {
  // Exponents run from -2 to 7.996 in steps of 0.007. Exactly 0 and 1 fall between the steps; the
  // tables of the two curve tests cover them.
  for (int step = -2000; step <= 8000; step += 7) {
    const double g = step / 1000.0;
    for (int i = 0; i < 256; ++i) {
      const double p = std::trunc(256.0 * std::pow(i / 256.0, g));
      // The limits are checked before the cast because 0 to a negative power is infinite, and
      // converting infinity to int is undefined.
      const int power = !(p > 0) ? 0 : (p >= 255 ? 255 : static_cast<int>(p));
      ASSERT_EQ(filters::PowerCurve(g, i), power) << g << " at " << i;
      const double c = i >= 128 ? std::trunc(128.0 * std::pow((i - 128) / 128.0, g)) + 128.0
                                : 127.0 - std::trunc(128.0 * std::pow((127 - i) / 128.0, g));
      // At input 127 a negative exponent makes c minus infinity, which must end as 0.
      const int contrast = !(c > 0) ? 0 : (c >= 255 ? 255 : static_cast<int>(c));
      ASSERT_EQ(filters::ContrastCurve(g, i), contrast) << g << " at " << i;
    }
  }
}

}  // namespace
