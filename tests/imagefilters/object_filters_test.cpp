/*
 * Runs the object filters on tiny pictures built in memory and compares single pixels with values
 * worked out by hand. A test wraps its pixels, and an alpha plane where it needs one, with
 * ObjectOf, calls a filter that works in place, and reads the result from the same Pixels. An
 * empty {} environment means no colour mask and no progress callback; tests that need one fill in
 * a FilterEnv. The kernel tests rest on one rule: the weighted sum is divided by the sum of its
 * weights, truncated and clamped to a byte.
 */
#include "imagefilters/object_filters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filter_test_util.h"
#include "imagefilters/convolve.h"
#include "imagefilters/pixel_ops.h"

namespace {

using filters::FilterEnv;
using filters::ObjectPixels;
using filters::Rgb;
using filters::Sweep;
using filtertest::Pixels;

// The result points into the row tables of rows and alpha, so both must outlive it, and a filter's
// changes show up in them directly. The size comes from rows alone; alpha has to match it.
ObjectPixels ObjectOf(Pixels& rows, Pixels* alpha = nullptr) {
  return {rows.rows(), alpha ? alpha->rows() : nullptr, rows.width, rows.height};
}

// The expected outputs follow input / (256 / levels) x (255 / (levels - 1)) in whole numbers,
// capped at 255. With 3 levels the bands are 85 wide and 127 apart: 84 gives 0, 85 gives 127, 170
// gives 254, and 255 falls into a fourth band, whose 381 is cut to 255.
TEST(ObjectFilters, PosterizeTablesByLevels) {
  struct Case {
    int index, levels;
    std::vector<std::pair<int, int>> map;  // input -> output
  };
  const std::vector<Case> cases = {
      {0, 2, {{0, 0}, {127, 0}, {128, 255}, {255, 255}}},
      {1, 3, {{84, 0}, {85, 127}, {170, 254}, {254, 254}, {255, 255}}},
      {2, 4, {{63, 0}, {64, 85}, {128, 170}, {192, 255}}},
      {3, 5, {{50, 0}, {51, 63}, {102, 126}, {153, 189}, {204, 252}, {254, 252}, {255, 255}}},
      {4, 6, {{41, 0}, {42, 51}, {84, 102}, {126, 153}, {168, 204}, {210, 255}}},
      {5, 8, {{31, 0}, {32, 36}, {224, 252}, {255, 252}}},
      {6, 16, {{0, 0}, {15, 0}, {16, 17}, {31, 17}, {240, 255}, {255, 255}}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(filters::PosterizeLevelsOfIndex(c.index), c.levels);
    Pixels rows(static_cast<int>(c.map.size()), 1, 3);
    for (size_t i = 0; i < c.map.size(); ++i) rows.SetRgb(static_cast<int>(i), 0, {c.map[i].first, c.map[i].first, c.map[i].first});
    filters::PosterizeRows({}, ObjectOf(rows), c.levels);
    for (size_t i = 0; i < c.map.size(); ++i)
      EXPECT_EQ(rows.Rgb(static_cast<int>(i), 0).r, c.map[i].second) << c.levels << " levels, input " << c.map[i].first;
  }
}

TEST(ObjectFilters, PosterizeOfWholeRowsMatchesItsTableForEveryLevelAndByte) {
  for (int levels = 2; levels <= 256; ++levels) {
    const filters::PosterizeOp op(levels);
    Pixels rows(259, 1, 3);  // whole runs of 16 bytes and a tail
    // 259 pixels are 777 bytes: 48 runs of 16 and 9 left over. Each channel meets all 256 values,
    // the blue one too because 7 is odd, and in a different order, so swapped channels would show.
    for (int x = 0; x < 259; ++x) rows.SetRgb(x, 0, {x % 256, 255 - x % 256, (x * 7) % 256});
    filters::PosterizeRows({}, ObjectOf(rows), levels);
    for (int x = 0; x < 259; ++x) {
      const Rgb got = rows.Rgb(x, 0);
      ASSERT_EQ(got.r, op.Map(x % 256)) << levels << " levels, pixel " << x;
      ASSERT_EQ(got.g, op.Map(255 - x % 256)) << levels << " levels, pixel " << x;
      ASSERT_EQ(got.b, op.Map((x * 7) % 256)) << levels << " levels, pixel " << x;
    }
  }
}

TEST(ObjectFilters, GrayscaleAndTint) {
  Pixels rows(3, 1, 3);
  rows.SetRgb(0, 0, {255, 255, 254});
  rows.SetRgb(1, 0, {10, 20, 40});
  rows.SetRgb(2, 0, {200, 100, 50});
  Pixels copy = rows;
  filters::GrayscaleRows({}, ObjectOf(rows));
  // Grey is the truncated mean of the channels: 764 / 3 = 254 and 70 / 3 = 23.
  EXPECT_EQ(rows.Rgb(0, 0), (Rgb{254, 254, 254}));
  EXPECT_EQ(rows.Rgb(1, 0), (Rgb{23, 23, 23}));
  // Tint keeps each pixel's lightness (125 for the third pixel) and takes
  // the foreground's hue and saturation (pure blue: 170, 255).
  filters::TintRows({}, ObjectOf(copy), {0, 0, 255});
  EXPECT_EQ(copy.Rgb(2, 0), (Rgb{0, 5, 250}));
  // Lightness is the midpoint of the largest and smallest channel, here (255 + 254) / 2 = 254,
  // which the result's 253 and 255 give again.
  EXPECT_EQ(copy.Rgb(0, 0), (Rgb{253, 253, 255}));
}

// A column of three pixels: blurring in place would let the filtered top
// pixel leak into the middle one.
TEST(ObjectFilters, SharpenAndBlurReadTheOriginalNeighbours) {
  for (bool vertical : {true, false}) {
    Pixels rows(vertical ? 1 : 3, vertical ? 3 : 1, 3);
    rows.SetRgb(0, 0, {230, 230, 230});
    // At amount 0 the centre weighs 21 and each neighbour 1. A neighbour beyond the edge drops out
    // of the sum and the divisor alike, hence 22 at the ends and 23 in the middle.
    filters::BlurRows({}, ObjectOf(rows), 0);
    const int last = 2;
    auto at = [&](int i) { return vertical ? rows.Rgb(0, i).r : rows.Rgb(i, 0).r; };
    EXPECT_EQ(at(0), 219);  // (21 x 230 + 0) / 22
    EXPECT_EQ(at(1), 10);   // (0 + 230 + 0) / 23, not 219 / 23
    EXPECT_EQ(at(last), 0);
  }
}

// One 3 x 3 grey picture: its centre, the value of all eight pixels around it, and the centre
// expected after filtering.
struct KernelCase {
  const char* name;
  bool sharpen;
  int amount;
  int centre, neighbours;
  int out;
};

// Blur weighs the centre 21 - amount and adds the neighbours; sharpen weighs it 19 - amount and
// subtracts them. Blur at 10 gives (11 x 100 + 80) / 19 = 62, sharpen at 0 gives (19 x 100 - 80) /
// 11 = 165. At 10 sharpen divides by 9 - 8 = 1, so 820 clamps to 255.
TEST(ObjectFilters, SharpenAndBlurWeightsInTheInterior) {
  const std::vector<KernelCase> cases = {
      {"blur amount 0 divides by 29", false, 0, 100, 10, 75},
      {"blur amount 10", false, 10, 100, 10, 62},
      {"sharpen amount 0 divides by 11", true, 0, 100, 10, 165},
      {"sharpen amount 10 divides by 1 and clamps", true, 10, 100, 10, 255},
      {"sharpen below zero clamps to 0", true, 5, 10, 200, 0},
      {"typed amounts beyond 10 count as 10", true, 99, 100, 10, 255},
      {"typed amounts below 0 count as 0", false, -5, 100, 10, 75},
  };
  for (const KernelCase& c : cases) {
    Pixels rows(3, 3, 3);
    rows.FillRgb({c.neighbours, c.neighbours, c.neighbours});
    rows.SetRgb(1, 1, {c.centre, c.centre, c.centre});
    if (c.sharpen)
      filters::SharpenRows({}, ObjectOf(rows), c.amount);
    else
      filters::BlurRows({}, ObjectOf(rows), c.amount);
    EXPECT_EQ(rows.Rgb(1, 1).g, c.out) << c.name;
  }
}

TEST(ObjectFilters, SharpenAndBlurLeaveFlatPicturesAndSinglePixelsAlone) {
  for (int amount : {0, 5, 10}) {
    // The sizes cover a pixel with no neighbours, a picture with corners, edges and an interior,
    // and a column with neighbours above and below only.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{4, 3}, std::pair{1, 5}}) {
      for (bool sharpen : {true, false}) {
        Pixels rows(w, h, 3);
        rows.FillRgb({200, 17, 90});
        if (sharpen)
          filters::SharpenRows({}, ObjectOf(rows), amount);
        else
          filters::BlurRows({}, ObjectOf(rows), amount);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) EXPECT_EQ(rows.Rgb(x, y), (Rgb{200, 17, 90})) << w << "x" << h;
      }
    }
  }
}

// The largest blur sum is 29 x 255 = 7395 and the largest divisor 29, both well inside the tested
// range. ASSERT stops at the first wrong quotient instead of reporting up to four million.
TEST(ObjectFilters, SmallDividerIsExactOverTheKernelsRange) {
  for (int d = 1; d <= 64; ++d) {
    const filters::SmallDivider divider(d);
    for (int s = 0; s < 65536; ++s) ASSERT_EQ(divider.Divide(s), s / d) << s << " / " << d;
  }
}

TEST(ObjectFilters, TransparentPixelsKeepTheirColourButStillServeAsNeighbours) {
  Pixels rows(3, 3, 3), alpha(3, 3, 1, 0);
  rows.FillRgb({10, 10, 10});
  rows.SetRgb(0, 0, {255, 255, 255});
  alpha.at(0, 0)[0] = 0x80;
  filters::BlurRows({}, ObjectOf(rows, &alpha), 0);
  EXPECT_EQ(rows.Rgb(0, 0), (Rgb{255, 255, 255}));
  // (21 x 10 + 255 + 7 x 10) / 29
  EXPECT_EQ(rows.Rgb(1, 1).r, 18);
  // Each filter gets parameters that would visibly change (40, 50, 60) if the pixel were not
  // skipped: two levels would make it black, the mean would make it (50, 50, 50).
  const std::vector<std::function<void(const ObjectPixels&)>> pointFilters = {
      [](const ObjectPixels& o) { filters::PosterizeRows({}, o, 2); },
      [](const ObjectPixels& o) { filters::GrayscaleRows({}, o); },
      [](const ObjectPixels& o) { filters::TintRows({}, o, {0, 0, 255}); },
      [](const ObjectPixels& o) { filters::SharpenRows({}, o, 10); },
      [](const ObjectPixels& o) { filters::FillRows({}, o, Sweep::Evenly, 100, 100, {1, 2, 3}, {}); },
      [](const ObjectPixels& o) {
        filters::AdjustColorRows({}, o, filters::AdjustModel::Rgb, Sweep::Evenly, {100, 100, 100}, {});
      },
  };
  for (const auto& run : pointFilters) {
    rows.SetRgb(0, 0, {40, 50, 60});
    run(ObjectOf(rows, &alpha));
    EXPECT_EQ(rows.Rgb(0, 0), (Rgb{40, 50, 60}));
  }
}

TEST(ObjectFilters, ColourMaskRefusesPixels) {
  Pixels rows(2, 1, 3);
  rows.SetRgb(0, 0, {255, 0, 0});
  rows.SetRgb(1, 0, {0, 255, 0});
  // The table holds one bit for each colour cut to 5 bits a channel. Red sets bit 31 x 1024 =
  // 31744; green would need bit 31 x 32 = 992, which stays 0. The environment keeps a bare
  // pointer, so the table must live until the filter has run.
  const std::vector<uint8_t> onlyRed = filtertest::ColorMaskOf({{255, 0, 0}});
  FilterEnv env;
  env.colorMask = onlyRed.data();
  filters::GrayscaleRows(env, ObjectOf(rows));
  EXPECT_EQ(rows.Rgb(0, 0), (Rgb{85, 85, 85}));
  EXPECT_EQ(rows.Rgb(1, 0), (Rgb{0, 255, 0}));
}

struct FillCase {
  const char* name;
  Sweep sweep;
  int p1, p2;
  int w, h;
  std::vector<std::pair<std::pair<int, int>, Rgb>> expect;  // (x, y) -> colour
};

// A percentage p becomes level p x 127 / 100, and over black the result is colour x level / 127:
// 50 % is level 63, so 255 gives 126. The second of four columns has level 95 and colour (191, 0,
// 63), hence 142 and 47. An even fill ignores the second percentage, as the 0 % case with 100
// beside it shows.
TEST(ObjectFilters, FillsBlendTheirColourAtTheirLevel) {
  const Rgb red{255, 0, 0}, blue{0, 0, 255};
  const std::vector<FillCase> cases = {
      {"evenly 100 %", Sweep::Evenly, 100, 0, 2, 1, {{{0, 0}, red}, {{1, 0}, red}}},
      {"evenly 0 %", Sweep::Evenly, 0, 100, 2, 1, {{{0, 0}, {0, 0, 0}}}},
      {"evenly 50 %", Sweep::Evenly, 50, 0, 1, 1, {{{0, 0}, {126, 0, 0}}}},
      // Levels 127, 95, 63, 31 and colours stepping from red to blue; the
      // last column stops one step short.
      {"horizontal", Sweep::Horizontal, 100, 0, 4, 1,
       {{{0, 0}, red}, {{1, 0}, {142, 0, 47}}, {{2, 0}, {63, 0, 63}}, {{3, 0}, {15, 0, 46}}}},
      {"horizontal one pixel wide", Sweep::Horizontal, 100, 0, 1, 3, {{{0, 0}, red}, {{0, 2}, red}}},
      {"vertical", Sweep::Vertical, 100, 0, 1, 4, {{{0, 0}, red}, {{0, 1}, {142, 0, 47}}, {{0, 3}, {15, 0, 46}}}},
      // The corner is outside the ellipse: end colour at level 0.
      {"circular", Sweep::Circular, 100, 0, 4, 4, {{{2, 2}, red}, {{0, 0}, {0, 0, 0}}, {{3, 2}, {142, 0, 47}}}},
      {"circular 2 x 2 centre is bottom-right", Sweep::Circular, 100, 100, 2, 2,
       {{{1, 1}, red}, {{0, 0}, blue}, {{1, 0}, {0, 0, 255}}}},
  };
  for (const FillCase& c : cases) {
    Pixels rows(c.w, c.h, 3);
    filters::FillRows({}, ObjectOf(rows), c.sweep, c.p1, c.p2, red, blue);
    for (const auto& [pos, colour] : c.expect)
      EXPECT_EQ(rows.Rgb(pos.first, pos.second), colour) << c.name << " at " << pos.first << "," << pos.second;
  }
}

TEST(ObjectFilters, FillClampsTypedPercentages) {
  Pixels over(1, 1, 3), under(1, 1, 3);
  // Starting from 9 tells a pixel left alone from one painted black.
  under.FillRgb({9, 9, 9});
  filters::FillRows({}, ObjectOf(over), Sweep::Evenly, 250, 0, {255, 0, 0}, {});
  filters::FillRows({}, ObjectOf(under), Sweep::Evenly, -40, 0, {255, 0, 0}, {});
  EXPECT_EQ(over.Rgb(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(under.Rgb(0, 0), (Rgb{9, 9, 9}));
}

TEST(ObjectFilters, TransparencyKeepsBitSevenAndSkips255) {
  Pixels rows(4, 1, 3), alpha(4, 1, 1);
  alpha.at(0, 0)[0] = 0x00;
  alpha.at(1, 0)[0] = 0x85;
  alpha.at(2, 0)[0] = 0xFF;
  alpha.at(3, 0)[0] = 0x10;
  // 50 % is level 63, 0x3F. It replaces the low seven bits whatever they held, while bit 7 stays:
  // 0x85 becomes 0x80 | 0x3F = 0xBF.
  filters::AdjustTransparencyRows({}, ObjectOf(rows, &alpha), Sweep::Evenly, 50, 0);
  EXPECT_EQ(alpha.at(0, 0)[0], 0x3F);
  EXPECT_EQ(alpha.at(1, 0)[0], 0xBF);
  EXPECT_EQ(alpha.at(2, 0)[0], 0xFF);
  EXPECT_EQ(alpha.at(3, 0)[0], 0x3F);

  // Gradients: levels 127, 95, 63, 31 across four columns or rows; the
  // circle's centre takes the start level, its corner the end level.
  Pixels flat(4, 4, 1, 0), colourFlat(4, 4, 3);
  filters::AdjustTransparencyRows({}, ObjectOf(colourFlat, &flat), Sweep::Horizontal, 100, 0);
  EXPECT_EQ((std::vector<int>{flat.at(0, 3)[0], flat.at(1, 3)[0], flat.at(2, 3)[0], flat.at(3, 3)[0]}),
            (std::vector<int>{127, 95, 63, 31}));
  Pixels column(1, 4, 1, 0);
  Pixels colourColumn(1, 4, 3);
  // A rising gradient stops one step short as well: the last of four rows gets 127 x 3 / 4 = 95,
  // not 127.
  filters::AdjustTransparencyRows({}, ObjectOf(colourColumn, &column), Sweep::Vertical, 0, 100);
  EXPECT_EQ((std::vector<int>{column.at(0, 0)[0], column.at(0, 1)[0], column.at(0, 2)[0], column.at(0, 3)[0]}),
            (std::vector<int>{0, 31, 63, 95}));
  Pixels square(4, 4, 1, 0), colourSquare(4, 4, 3);
  filters::AdjustTransparencyRows({}, ObjectOf(colourSquare, &square), Sweep::Circular, 100, 20);
  EXPECT_EQ(square.at(2, 2)[0], 127);
  EXPECT_EQ(square.at(0, 0)[0], 25);
}

TEST(ObjectFilters, ProgressRunsOncePerRowWithTheFiltersText) {
  Pixels rows(2, 4, 3);
  std::vector<int> codes;
  std::string text;
  FilterEnv env;
  env.progress = [&](int code, const std::string* t) {
    codes.push_back(code);
    if (t) text = *t;
    return 0;
  };
  filters::BlurRows(env, ObjectOf(rows), 3);
  EXPECT_EQ(text, "Bluring object");
  // -1 opens the run and -2 closes it; between them row y of 4 reports 100 x y / 4, so 100 does
  // not appear.
  EXPECT_EQ(codes, (std::vector<int>{-1, 0, 25, 50, 75, -2}));
  EXPECT_STREQ(filters::AdjustObjectColorText(filters::AdjustModel::Hsc, Sweep::Circular), "Adjusting color of object");
  EXPECT_STREQ(filters::AdjustObjectColorText(filters::AdjustModel::Hsl, Sweep::Circular), "Adjusting object color");
}

}  // namespace
