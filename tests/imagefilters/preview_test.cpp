/*
 * Renders filter previews into small pixel buffers and checks chosen pixels. A PreviewSource
 * describes the image, and optionally a selection rectangle, mask, object or colour mask; a render
 * call scales the chosen box into the preview's top left corner, applies the filter to that sample
 * and leaves the uncovered part grey. The source holds bare pointers, so the pictures and tables
 * behind it must outlive the calls, and several tests change its fields between two renders.
 */
#include "imagefilters/preview.h"

#include <gtest/gtest.h>

#include <vector>

#include "filter_test_util.h"

namespace {

using filters::PreviewSource;
using filters::Rgb;
using filters::Sweep;
using filtertest::Pixels;

// What a preview pixel shows when no sample covers it or its source pixel is not selected.
const Rgb kGrey{192, 192, 192};

// Fills in the image alone. The defaults take the whole image; a test that wants the rectangle has
// to clear wholeImage as well as set its edges.
PreviewSource AreaSource(Pixels& image) {
  PreviewSource s;
  s.image = image.rows();
  s.imageWidth = image.width;
  s.imageHeight = image.height;
  return s;
}

// A box wider than tall takes the full preview width and its rows follow, 480 x 200 / 640 = 150,
// capped at the preview height. Other boxes take the full height and their columns follow, 50 x
// 200 / 400 = 25, capped at the width. An empty box gives an empty sample.
TEST(FilterPreview, SampleFitsTheBoxIntoThePreview) {
  struct Case {
    int pw, ph, bw, bh, columns, rows;
  };
  const std::vector<Case> cases = {
      {200, 200, 640, 480, 200, 150}, {200, 100, 640, 480, 200, 100}, {200, 100, 50, 50, 100, 100},
      {180, 195, 100, 50, 180, 90},   {180, 195, 1, 1, 180, 195},     {100, 200, 50, 400, 25, 200},
      {100, 50, 0, 10, 0, 0}};
  for (const Case& c : cases) {
    const filters::SampleSize size = filters::FitSample(c.pw, c.ph, c.bw, c.bh);
    EXPECT_EQ(size.columns, c.columns) << c.bw << "x" << c.bh << " in " << c.pw << "x" << c.ph;
    EXPECT_EQ(size.rows, c.rows) << c.bw << "x" << c.bh << " in " << c.pw << "x" << c.ph;
  }
}

TEST(FilterPreview, AreaPreviewSamplesTheImageAndLeavesTheRestGrey) {
  Pixels image = filtertest::Varied(640, 480);
  PreviewSource s = AreaSource(image);
  Pixels preview(200, 200, 3);
  filters::RenderAreaPreview(s, preview.rows(), 200, 200);
  EXPECT_EQ(preview.Rgb(0, 0), image.Rgb(0, 0));
  // Column 199 shows source column 199 x 640 / 200, row 149 row 149 x 480 / 150.
  EXPECT_EQ(preview.Rgb(199, 149), image.Rgb(636, 476));
  EXPECT_EQ(preview.Rgb(0, 150), kGrey);
  EXPECT_EQ(preview.Rgb(199, 199), kGrey);
}

TEST(FilterPreview, AreaPreviewShowsOnlySelectedPixelsOfTheRectangle) {
  Pixels image = filtertest::Varied(4, 4);
  Pixels mask = filtertest::SelectAllMask(4, 4);
  mask.at(0, 1)[0] = 0x81;  // row 1 excluded whole
  // With 0 in the row's first byte the bytes after it decide pixel by pixel, pixel x at byte x +
  // 1. The byte of pixel (1, 2) is still 0, so that one stays selected.
  mask.at(0, 2)[0] = 0;
  mask.at(1 + 2, 2)[0] = 0x80;  // pixel (2, 2) excluded
  PreviewSource s = AreaSource(image);
  s.mask = mask.rows();
  s.wholeImage = 0;
  // The edges are inclusive, so the box is 2 x 2 and maps one to one: preview (x, y) shows image
  // (x + 1, y + 1).
  s.areaLeft = 1, s.areaTop = 1, s.areaRight = 2, s.areaBottom = 2;
  Pixels preview(2, 2, 3);
  filters::RenderAreaPreview(s, preview.rows(), 2, 2);
  EXPECT_EQ(preview.Rgb(0, 0), kGrey);
  EXPECT_EQ(preview.Rgb(1, 0), kGrey);
  EXPECT_EQ(preview.Rgb(0, 1), image.Rgb(1, 2));
  EXPECT_EQ(preview.Rgb(1, 1), kGrey);
}

TEST(FilterPreview, ObjectPreviewShowsVisibleObjectPixelsOverTheImage) {
  Pixels image(4, 4, 3), object(2, 2, 3), alpha(2, 2, 1, 0);
  image.FillRgb({10, 10, 10});
  object.FillRgb({200, 0, 0});
  alpha.at(1, 0)[0] = 0x80;  // transparent: the image shows
  alpha.at(0, 1)[0] = 100;   // blended: shown as the object's pixel alone
  PreviewSource s = AreaSource(image);
  s.objectRows = object.rows(), s.objectAlpha = alpha.rows();
  s.objectX = 3, s.objectY = 3, s.objectWidth = 2, s.objectHeight = 2;  // only (3, 3) lies on the image
  Pixels preview(2, 2, 3);
  // The visible part is a single pixel, so it is enlarged over the whole preview and both corners
  // show object pixel (0, 0).
  filters::RenderObjectPreview(s, preview.rows(), 2, 2);
  EXPECT_EQ(preview.Rgb(0, 0), (Rgb{200, 0, 0}));
  EXPECT_EQ(preview.Rgb(1, 1), (Rgb{200, 0, 0}));
  s.objectX = 2, s.objectY = 2;
  filters::RenderObjectPreview(s, preview.rows(), 2, 2);
  EXPECT_EQ(preview.Rgb(1, 0), (Rgb{10, 10, 10}));
  EXPECT_EQ(preview.Rgb(0, 1), (Rgb{200, 0, 0}));
  // An object beside the image shows nothing but grey.
  s.objectX = 4;
  filters::RenderObjectPreview(s, preview.rows(), 2, 2);
  EXPECT_EQ(preview.Rgb(0, 0), kGrey);
}

TEST(FilterPreview, CircularFillPreviewRunsFromInsideToOutside) {
  Pixels image(8, 8, 3);
  PreviewSource s = AreaSource(image);
  Pixels preview(8, 8, 3);
  // The centre is pixel (4, 4). The corners lie outside the ellipse and take the end values, blue
  // at 50 %: 255 x 63 / 127 = 126 over black.
  filters::RenderFillPreview(s, false, preview.rows(), 8, 8, Sweep::Circular, 100, 50, {255, 0, 0}, {0, 0, 255});
  EXPECT_EQ(preview.Rgb(4, 4), (Rgb{255, 0, 0}));
  EXPECT_EQ(preview.Rgb(0, 0), (Rgb{0, 0, 126}));
  EXPECT_EQ(preview.Rgb(7, 0), (Rgb{0, 0, 126}));
  // The colour mask leaves refused pixels as they are.
  const std::vector<uint8_t> onlyWhite = filtertest::ColorMaskOf({{255, 255, 255}});
  s.colorMask = onlyWhite.data();
  filters::RenderFillPreview(s, false, preview.rows(), 8, 8, Sweep::Evenly, 100, 0, {255, 0, 0}, {});
  EXPECT_EQ(preview.Rgb(4, 4), (Rgb{0, 0, 0}));
}

TEST(FilterPreview, SharpenAndBlurPreviews) {
  Pixels image(3, 3, 3);
  image.FillRgb({100, 100, 100});
  image.SetRgb(1, 1, {40, 40, 40});
  PreviewSource s = AreaSource(image);
  Pixels preview(3, 3, 3);
  // Unlike BlurRows, which still mixes in neighbours at amount 0, the preview shows the sample
  // unchanged.
  filters::RenderBlurPreview(s, false, preview.rows(), 3, 3, 0);
  EXPECT_EQ(preview.Rgb(1, 1), (Rgb{40, 40, 40}));  // amount 0: the plain sample
  filters::RenderSharpenPreview(s, false, preview.rows(), 3, 3, 5);
  EXPECT_EQ(preview.Rgb(1, 1).r, 0);  // (40 x 14 - 800) / 6 clamps to 0
  // The corner's missing neighbours take the nearest edge pixels: (1, 1)
  // once and 100 for the others: (100 x 16 + 7 x 100 + 40) / 24.
  filters::RenderBlurPreview(s, false, preview.rows(), 3, 3, 5);
  EXPECT_EQ(preview.Rgb(0, 0).r, 97);
  // The mask sees 5 bits a channel: 100 >> 3 is 12 and 40 >> 3 is 5, so only the centre pixel gets
  // through.
  const std::vector<uint8_t> onlyGrey = filtertest::ColorMaskOf({{40, 40, 40}});
  s.colorMask = onlyGrey.data();
  filters::RenderBlurPreview(s, false, preview.rows(), 3, 3, 5);
  EXPECT_EQ(preview.Rgb(0, 0), kGrey);  // refused in an area preview: grey
}

TEST(FilterPreview, PosterizeAndTransparencyPreviews) {
  Pixels image(4, 1, 3);
  image.SetRgb(0, 0, {15, 16, 31});
  image.SetRgb(1, 0, {240, 255, 0});
  PreviewSource s = AreaSource(image);
  Pixels preview(4, 1, 3);
  filters::RenderPosterizePreview(s, false, preview.rows(), 4, 1, filters::PosterizeLevelsOfIndex(6));
  EXPECT_EQ(preview.Rgb(0, 0), (Rgb{0, 17, 17}));
  EXPECT_EQ(preview.Rgb(1, 0), (Rgb{255, 255, 0}));

  Pixels object(4, 1, 3), alpha(4, 1, 1, 0);
  object.FillRgb({254, 254, 254});
  image.FillRgb({0, 0, 0});
  s.objectRows = object.rows(), s.objectAlpha = alpha.rows();
  s.objectWidth = 4, s.objectHeight = 1;
  // 50 % is level 63 of 127, which leaves the object a share of 64; the black image adds nothing.
  filters::RenderTransparencyPreview(s, preview.rows(), 4, 1, Sweep::Evenly, 50, 0);
  EXPECT_EQ(preview.Rgb(2, 0), (Rgb{128, 128, 128}));  // 254 x 64 / 127
}

TEST(FilterPreview, AdjustPreviewOfAOnePixelSelection) {
  Pixels image = filtertest::Varied(5, 5);
  PreviewSource s = AreaSource(image);
  s.wholeImage = 0;
  // A single pixel is a square box, so in a 6 x 4 preview it fills 4 columns and 4 rows, and
  // column 4 is already grey.
  s.areaLeft = s.areaRight = 4, s.areaTop = s.areaBottom = 4;
  Pixels preview(6, 4, 3);
  filters::RenderAdjustPreview(s, false, preview.rows(), 6, 4, false, filters::AdjustModel::Rgb, Sweep::Evenly,
                               {100, 0, 0}, {});
  EXPECT_EQ(preview.Rgb(3, 3), image.Rgb(4, 4));
  EXPECT_EQ(preview.Rgb(4, 0), kGrey);
  // The two calls differ in the flag before the model: with false the sample stays as it is, with
  // true red goes from 35 to 255 and green is untouched.
  filters::RenderAdjustPreview(s, false, preview.rows(), 6, 4, true, filters::AdjustModel::Rgb, Sweep::Evenly,
                               {100, 0, 0}, {});
  EXPECT_EQ(preview.Rgb(0, 0).r, 255);
  EXPECT_EQ(preview.Rgb(0, 0).g, image.Rgb(4, 4).g);
}

}  // namespace
