/*
 * Exercises the filters that work on a rectangle of an image, where a selection mask and a colour
 * mask decide which pixels may change. Two tests run the whole list from AllFilters, one against
 * the object forms and one looking for changes outside the rectangle. The others pin down single
 * filters with pixels worked out by hand. AreaOf joins the image, the rectangle with inclusive
 * corners, an optional mask and a RowBackups, which collects the rows kept for undo.
 */
#include "imagefilters/area_filters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filter_test_util.h"
#include "imagefilters/object_filters.h"

namespace {

using filters::AdjustModel;
using filters::AreaPixels;
using filters::FilterEnv;
using filters::ObjectPixels;
using filters::Rgb;
using filters::Sweep;
using filtertest::AreaOf;
using filtertest::Pixels;
using filtertest::RowBackups;

// Every filter that has both forms, as the object and the area form.
struct BothForms {
  const char* name;
  // The settings are baked into the two functions, so the tests can call every entry alike. Both
  // functions of an entry must use the same settings, or comparing their results means nothing.
  std::function<void(const FilterEnv&, const ObjectPixels&)> object;
  std::function<void(const FilterEnv&, const AreaPixels&)> area;
};

// Five entries with fixed settings, then one fill and three colour adjustments for each of the
// four sweeps, 21 in all.
std::vector<BothForms> AllFilters() {
  std::vector<BothForms> all = {
      {"posterize", [](auto& e, auto& o) { filters::PosterizeRows(e, o, 3); },
       [](auto& e, auto& a) { filters::PosterizeArea(e, a, 3); }},
      {"tint", [](auto& e, auto& o) { filters::TintRows(e, o, {30, 140, 60}); },
       [](auto& e, auto& a) { filters::TintArea(e, a, {30, 140, 60}); }},
      {"grayscale", [](auto& e, auto& o) { filters::GrayscaleRows(e, o); },
       [](auto& e, auto& a) { filters::GrayscaleArea(e, a); }},
      {"sharpen", [](auto& e, auto& o) { filters::SharpenRows(e, o, 4); },
       [](auto& e, auto& a) { filters::SharpenArea(e, a, 4); }},
      {"blur", [](auto& e, auto& o) { filters::BlurRows(e, o, 2); },
       [](auto& e, auto& a) { filters::BlurArea(e, a, 2); }},
  };
  for (Sweep sweep : {Sweep::Evenly, Sweep::Horizontal, Sweep::Vertical, Sweep::Circular}) {
    // The sweep is captured by value because the functions run after the loop variable is gone.
    all.push_back({"fill", [sweep](auto& e, auto& o) { filters::FillRows(e, o, sweep, 80, 30, {250, 20, 0}, {0, 90, 200}); },
                   [sweep](auto& e, auto& a) { filters::FillArea(e, a, sweep, 80, 30, {250, 20, 0}, {0, 90, 200}); }});
    for (AdjustModel model : {AdjustModel::Rgb, AdjustModel::Hsl, AdjustModel::Hsc}) {
      // The two sides have opposite signs in each channel, so with the RGB model each exponent
      // crosses 1 along a sweep: red goes from 0.6 towards 4.5.
      const filters::ChannelValues start{40, -30, 60}, end{-70, 20, -10};
      all.push_back({"adjust color", [=](auto& e, auto& o) { filters::AdjustColorRows(e, o, model, sweep, start, end); },
                     [=](auto& e, auto& a) { filters::AdjustAreaColor(e, a, model, sweep, start, end); }});
    }
  }
  return all;
}

// The area form over a whole image selected by a mask equals the object form
// over the same rows with the same pixels made transparent; both honour the
// colour mask. Pixels left out keep their colour.
TEST(AreaFilters, AreaAndObjectFormsAgree) {
  const int w = 7, h = 5;
  const Pixels original = filtertest::Varied(w, h);
  std::vector<uint8_t> colorMask = filtertest::ColorMaskOf({});
  // Let every colour through but that of pixel (3, 1).
  for (uint8_t& b : colorMask) b = 0xFF;
  {
    Pixels probe = original;
    const Rgb c = probe.Rgb(3, 1);
    // The colour mask has one bit per colour of 5 bits a channel. (200, 100, 50) reduces to 25, 12
    // and 6, which is number 25 x 1024 + 12 x 32 + 6 = 25990, found in byte 3248 at bit 6. Colours
    // that differ only in their low 3 bits share a bit.
    const int n = (c.r >> 3) * 1024 + (c.g >> 3) * 32 + (c.b >> 3);
    colorMask[n >> 3] = static_cast<uint8_t>(colorMask[n >> 3] & ~(1 << (n & 7)));
  }
  auto copyOf = [&]() { return Pixels(original); };
  for (const BothForms& f : AllFilters()) {
    Pixels objectRows = copyOf(), alpha(w, h, 1, 0), image = copyOf();
    // A mask row begins with one byte for the whole row, followed by one byte per pixel, so pixel
    // x sits at 1 + x. A first byte of 0 makes the pixel bytes count, where 0x80 means unselected;
    // 0x81 excludes the entire row.
    Pixels mask = filtertest::SelectAllMask(w, h);
    // Row 2 partly unselected, row 4 wholly.
    mask.at(0, 2)[0] = 0;
    mask.at(1 + 5, 2)[0] = 0x80;
    // The object form is given no selection mask, so the same pixels are left out through alpha.
    // Both 0x90 here and 0xFF below count as transparent.
    alpha.at(5, 2)[0] = 0x90;
    mask.at(0, 4)[0] = 0x81;
    for (int x = 0; x < w; ++x) alpha.at(x, 4)[0] = 0xFF;
    FilterEnv env;
    env.colorMask = colorMask.data();
    f.object(env, {objectRows.rows(), alpha.rows(), w, h});
    RowBackups backups;
    f.area(env, AreaOf(image, 0, 0, w - 1, h - 1, backups, &mask));
    EXPECT_EQ(objectRows.bytes, image.bytes) << f.name;
    // Rows are packed without padding, so pixel (5, 2) starts at byte 3 x (2 x 7 + 5) = 57. This
    // check is needed besides the comparison above, because both forms could change a left-out
    // pixel in the same way.
    EXPECT_EQ(std::vector<uint8_t>(image.bytes.begin() + 3 * (2 * w + 5), image.bytes.begin() + 3 * (2 * w + 6)),
              std::vector<uint8_t>(original.bytes.begin() + 3 * (2 * w + 5), original.bytes.begin() + 3 * (2 * w + 6)))
        << f.name;
    EXPECT_EQ(std::vector<uint8_t>(image.bytes.begin() + 3 * 4 * w, image.bytes.end()),
              std::vector<uint8_t>(original.bytes.begin() + 3 * 4 * w, original.bytes.end()))
        << f.name;
    // Every row of the rectangle was kept for undo as it was.
    ASSERT_EQ(backups.rows.size(), static_cast<size_t>(h)) << f.name;
    // The backups arrive from top to bottom, one entry per row. The size check has to end the test
    // on a mismatch, or rows[y] could read past the end.
    for (int y = 0; y < h; ++y)
      EXPECT_EQ(backups.rows[y], std::vector<uint8_t>(original.bytes.begin() + 3 * y * w, original.bytes.begin() + 3 * (y + 1) * w));
  }
}

TEST(AreaFilters, NothingOutsideTheRectangleChanges) {
  for (const BothForms& f : AllFilters()) {
    Pixels image = filtertest::Varied(8, 6);
    const std::vector<uint8_t> before = image.bytes;
    RowBackups backups;
    // An empty FilterEnv has no colour mask, so only the rectangle limits the filter. Blur and
    // sharpen also read pixels beyond it, which must not turn into writes there.
    f.area({}, AreaOf(image, 2, 1, 5, 3, backups));
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        if (x >= 2 && x <= 5 && y >= 1 && y <= 3) continue;
        const size_t at = 3 * (static_cast<size_t>(y) * 8 + x);
        EXPECT_EQ(image.bytes[at], before[at]) << f.name << " at " << x << "," << y;
      }
  }
}

// The undo copy follows the rectangle, not the pixels that really changed, so its row count equals
// the rectangle's height even when the mask excludes everything.
TEST(AreaFilters, WhollyExcludedRowsChangeNothingButAreStillKept) {
  Pixels image = filtertest::Varied(4, 3);
  const std::vector<uint8_t> before = image.bytes;
  Pixels mask = filtertest::SelectAllMask(4, 3);
  for (int y = 0; y < 3; ++y) mask.at(0, y)[0] = 0x81;
  RowBackups backups;
  filters::GrayscaleArea({}, AreaOf(image, 0, 0, 3, 2, backups, &mask));
  EXPECT_EQ(image.bytes, before);
  EXPECT_EQ(backups.rows.size(), 3u);
}

// At amount 0 the centre weighs 21 and each neighbour 1. The divisor is therefore 21 + 8 = 29
// inside the image and 21 + 5 = 26 at its edge, where three neighbours are missing. The centre is
// black and adds nothing to the sum. Neighbours count although they lie outside the selection.
TEST(AreaFilters, BlurAndSharpenReadNeighboursAroundTheRectangle) {
  // One selected pixel in the middle: all 8 neighbours count.
  Pixels image(5, 5, 3);
  image.FillRgb({255, 255, 255});
  image.SetRgb(2, 2, {0, 0, 0});
  RowBackups backups;
  filters::BlurArea({}, AreaOf(image, 2, 2, 2, 2, backups), 0);
  EXPECT_EQ(image.Rgb(2, 2).r, 70);  // 8 x 255 / 29
  // At the image's left edge the left neighbours drop out.
  image.FillRgb({255, 255, 255});
  image.SetRgb(0, 2, {0, 0, 0});
  RowBackups edge;
  filters::BlurArea({}, AreaOf(image, 0, 2, 0, 2, edge), 0);
  EXPECT_EQ(image.Rgb(0, 2).r, 49);  // 5 x 255 / 26
  // A uniform region stays uniform, even at the selection's edge.
  image.FillRgb({90, 120, 30});
  RowBackups flat;
  filters::SharpenArea({}, AreaOf(image, 1, 1, 3, 3, flat), 10);
  EXPECT_EQ(image.Rgb(1, 1), (Rgb{90, 120, 30}));
  EXPECT_EQ(image.Rgb(3, 3), (Rgb{90, 120, 30}));
}

// Column x trades places with 10 + 19 - x, and each grey level equals its starting column, so a
// value tells where the pixel came from.
TEST(AreaFilters, FlipHorizontallyMirrorsTheRectangle) {
  Pixels image(25, 2, 3);
  for (int x = 0; x < 25; ++x) image.SetRgb(x, 0, {x, x, x}), image.SetRgb(x, 1, {x, x, x});
  Pixels mask = filtertest::SelectAllMask(25, 2);
  mask.at(0, 1)[0] = 0;
  // The mask is indexed by image column, not by column within the rectangle. The mirror of column
  // 15 is 29 - 15 = 14.
  mask.at(1 + 15, 1)[0] = 0x80;
  RowBackups backups;
  filters::FlipAreaHorizontally({}, AreaOf(image, 10, 0, 19, 1, backups, &mask));
  EXPECT_EQ(image.Rgb(10, 0).r, 19);
  EXPECT_EQ(image.Rgb(19, 0).r, 10);
  EXPECT_EQ(image.Rgb(11, 0).r, 18);
  EXPECT_EQ(image.Rgb(9, 0).r, 9);
  EXPECT_EQ(image.Rgb(20, 0).r, 20);
  // An unselected pixel keeps its value; the pixel it would have sent still arrives.
  EXPECT_EQ(image.Rgb(15, 1).r, 15);
  EXPECT_EQ(image.Rgb(14, 1).r, 15);
}

// The colour mask judges the colour about to be written, not the one it replaces. Red may
// therefore overwrite the blue at column 3, although blue itself is not in the mask.
TEST(AreaFilters, FlipHonoursTheColourOfTheArrivingPixel) {
  Pixels image(4, 1, 3);
  image.SetRgb(0, 0, {255, 0, 0});
  image.SetRgb(3, 0, {0, 0, 255});
  const std::vector<uint8_t> onlyRed = filtertest::ColorMaskOf({{255, 0, 0}});
  FilterEnv env;
  env.colorMask = onlyRed.data();
  RowBackups backups;
  filters::FlipAreaHorizontally(env, AreaOf(image, 0, 0, 3, 0, backups));
  EXPECT_EQ(image.Rgb(3, 0), (Rgb{255, 0, 0}));  // red arrives
  EXPECT_EQ(image.Rgb(0, 0), (Rgb{255, 0, 0}));  // blue may not arrive
}

// Row y trades with 1 + 5 - y, so row 3 meets itself, while rows 0 and 6 lie outside the
// rectangle.
TEST(AreaFilters, FlipVerticallyLeavesTheMiddleRowOfAnOddRectangle) {
  Pixels image(2, 7, 3);
  for (int y = 0; y < 7; ++y) image.SetRgb(0, y, {y, y, y}), image.SetRgb(1, y, {y, y, y});
  RowBackups backups;
  filters::FlipAreaVertically({}, AreaOf(image, 0, 1, 1, 5, backups));
  std::vector<int> column;
  for (int y = 0; y < 7; ++y) column.push_back(image.Rgb(1, y).r);
  EXPECT_EQ(column, (std::vector<int>{0, 5, 4, 3, 2, 1, 6}));
}

// The gradient is measured from the rectangle's left edge, not the image's. Column 51 is a quarter
// along: the colour is about (191, 0, 63) at 75 percent over black, which integer rounding brings
// to (142, 0, 47). The last column stands at three quarters, so a quarter of the strength is left
// there.
TEST(AreaFilters, GradientsSpanTheRectangle) {
  Pixels image(60, 1, 3);
  RowBackups backups;
  filters::FillArea({}, AreaOf(image, 50, 0, 53, 0, backups), Sweep::Horizontal, 100, 0, {255, 0, 0}, {0, 0, 255});
  EXPECT_EQ(image.Rgb(49, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(image.Rgb(50, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(image.Rgb(51, 0), (Rgb{142, 0, 47}));
  EXPECT_EQ(image.Rgb(53, 0), (Rgb{15, 0, 46}));
}

// The rectangle is 17 x 13, so the 10 x 10 tiles are cut off at the right and bottom. Object pixel
// (0, 0) lands on (3, 7) and again ten further along each axis, on (13, 17).
TEST(AreaFilters, StampTilesTheObjectFromTheRectanglesCorner) {
  Pixels image(20, 20, 3), object = filtertest::Varied(10, 10), alpha(10, 10, 1, 0);
  image.FillRgb({1, 2, 3});
  alpha.at(1, 0)[0] = 0x80;  // transparent: the image shows through
  alpha.at(2, 0)[0] = 64;    // blended: 64/127 of the image underneath
  // The two shares lose their fractions before they are added: blue is 126 from the white object
  // plus 3 x 64 / 127 = 1 from the image, 127 in all. Dividing the sum only once would give 128.
  object.SetRgb(2, 0, {255, 255, 255});
  RowBackups backups;
  filters::TileObjectIntoSelection({}, AreaOf(image, 3, 7, 19, 19, backups), {object.rows(), alpha.rows(), 10, 10});
  EXPECT_EQ(image.Rgb(3, 7), object.Rgb(0, 0));
  EXPECT_EQ(image.Rgb(13, 17), object.Rgb(0, 0));
  EXPECT_EQ(image.Rgb(4, 7), (Rgb{1, 2, 3}));
  EXPECT_EQ(image.Rgb(14, 17), (Rgb{1, 2, 3}));
  // 255 x 63 / 127 + 1 x 64 / 127
  EXPECT_EQ(image.Rgb(5, 7), (Rgb{126, 127, 127}));
  EXPECT_EQ(image.Rgb(2, 7), (Rgb{1, 2, 3}));
  EXPECT_EQ(image.Rgb(3, 6), (Rgb{1, 2, 3}));
}

// The first rectangle is cut to the image, (0, 0) to (2, 1). The second has its right side left of
// its left side and counts as empty: nothing is painted and no row is handed over for undo.
TEST(AreaFilters, ARectangleBeyondTheImageIsClipped) {
  Pixels image(3, 2, 3);
  image.FillRgb({10, 20, 30});
  RowBackups backups;
  filters::GrayscaleArea({}, AreaOf(image, -5, -5, 10, 10, backups));
  EXPECT_EQ(image.Rgb(2, 1), (Rgb{20, 20, 20}));
  Pixels untouched(3, 2, 3);
  RowBackups none;
  filters::FillArea({}, AreaOf(untouched, 2, 0, 1, 1, none), Sweep::Evenly, 100, 0, {255, 0, 0}, {});
  EXPECT_EQ(untouched.Rgb(2, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(none.calls, 0);
}

}  // namespace
