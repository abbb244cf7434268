#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "editor_test_util.h"
#include "imageeditor/text_layer.h"

using edtest::Bgr;
using edtest::SolidObject;
using edtest::TestCanvas;

// Beside Bgr's own namespace, where the expectations' failure messages look
// for it.
namespace edtest {
std::ostream& operator<<(std::ostream& os, const Bgr& c) {
  return os << "(" << int(c.b) << "," << int(c.g) << "," << int(c.r) << ")";
}
}  // namespace edtest

namespace {

// Blending a over b at weight k of b: b*k/127 + a*(127-k)/127, each floored.
TEST(LayerComposite, AlphaDecidesHowThePixelMeetsWhatLiesBelow) {
  struct Case {
    int alpha;
    Bgr expected;  // object (200, 100, 0) over a canvas of (0, 100, 254)
  } cases[] = {
      {-1, {200, 100, 0}},   // no alpha rows: opaque
      {0, {200, 100, 0}},    // opaque
      {128, {0, 100, 254}},  // bit 7: never drawn
      {255, {0, 100, 254}},
      {64, {0 * 64 / 127 + 200 * 63 / 127, 100 * 64 / 127 + 100 * 63 / 127, 254 * 64 / 127 + 0}},
      {127, {0 + 200 * 0 / 127, 100, 254}},
      {1, {200 * 126 / 127, 100 * 1 / 127 + 100 * 126 / 127, 254 * 1 / 127}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    std::unique_ptr<CLayer> o(SolidObject(1, 1, 2, 2, {200, 100, 0}, c.alpha));
    TestCanvas t({0, 0, 4, 4}, {0, 100, 254});
    o->Composite(t.canvas);
    EXPECT_EQ(t.Get(1, 1), c.expected);
    EXPECT_EQ(t.Get(2, 2), c.expected);
    EXPECT_EQ(t.Get(0, 0), (Bgr{0, 100, 254}));  // outside the object
    EXPECT_EQ(t.Get(3, 3), (Bgr{0, 100, 254}));
  }
}

TEST(LayerComposite, FlattenPressesTheSameMixIntoImageRows) {
  RowBuffer image = edtest::SolidRows(4, 3, {10, 20, 30});
  std::unique_ptr<CLayer> o(SolidObject(2, 1, 5, 5, {110, 120, 130}, 64));  // sticks out right and below
  o->m_alpha[0][1] = 0;   // image pixel (3, 1): replaced
  o->m_alpha[1][0] = 200;  // image pixel (2, 2): untouched
  o->Flatten(image, {0, 0, 4, 3});
  EXPECT_EQ(edtest::At(image, 1, 1), (Bgr{10, 20, 30}));
  EXPECT_EQ(edtest::At(image, 2, 1), (Bgr{10 * 64 / 127 + 110 * 63 / 127, 20 * 64 / 127 + 120 * 63 / 127,
                                           30 * 64 / 127 + 130 * 63 / 127}));
  EXPECT_EQ(edtest::At(image, 3, 1), (Bgr{110, 120, 130}));
  EXPECT_EQ(edtest::At(image, 2, 2), (Bgr{10, 20, 30}));
  FreeRowBuffer(image, 4, 3);
}

TEST(LayerComposite, TextObjectsInvertOddAlphaAndABrushHidesPixels) {
  CTextLayer text(plat::Rect{0, 0, 2, 1});
  text.AdoptRows(edtest::SolidRows(2, 1, {10, 20, 30}), AllocRowBuffer(2, 1, 1), 2, 1);
  text.m_alpha[0][0] = 1;
  text.m_alpha[0][1] = 2;
  TestCanvas t({0, 0, 2, 1}, {100, 100, 100});
  text.Composite(t.canvas);
  EXPECT_EQ(t.Get(0, 0), (Bgr{245, 235, 225}));
  EXPECT_EQ(t.Get(1, 0), (Bgr{uint8_t(100 * 2 / 127 + 10 * 125 / 127), uint8_t(100 * 2 / 127 + 20 * 125 / 127),
                              uint8_t(100 * 2 / 127 + 30 * 125 / 127)}));
  // An ordinary object with the brush over its first pixel: that pixel hides.
  std::unique_ptr<CLayer> o(SolidObject(0, 0, 2, 1, {1, 2, 3}, 0));
  uint8_t brush[24] = {1};
  BrushFootprint footprint{brush, 1, 1};
  TestCanvas u({0, 0, 2, 1}, {100, 100, 100});
  o->Composite(u.canvas, &footprint);
  EXPECT_EQ(u.Get(0, 0), (Bgr{100, 100, 100}));
  EXPECT_EQ(u.Get(1, 0), (Bgr{1, 2, 3}));
}

// Long runs are mixed several pixels at a time: every alpha byte over every
// pair of values gives what the one-pixel rules give, for ordinary and text
// objects, whatever the run's start within the canvas, and on reduced
// canvases (every step-th pixel kept).
TEST(LayerComposite, LongRunsMixLikeSinglePixelsForEveryAlphaAndValue) {
  const int w = 259, h = 256;  // every alpha byte in each row; runs not a multiple of four or eight
  auto objectValue = [](int x, int y, int c) { return uint8_t(x * (c + 1) + y * 3); };
  auto belowValue = [](int x, int y, int c) { return uint8_t(x * 5 + y * (c + 2) + 17); };
  // One alpha per row, or alphas changing from pixel to pixel (hidden, odd
  // and even ones side by side in every group of pixels mixed together).
  for (bool perPixel : {false, true}) {
    auto alphaAt = [perPixel](int x, int y) { return perPixel ? uint8_t((y + x * 37) & 0xFF) : uint8_t(y); };
    for (auto [text, shift, step] : {std::tuple{false, 0, 1}, {false, 1, 1}, {false, 3, 1}, {true, 0, 1}, {true, 1, 1},
                                     {true, 3, 1}, {false, 0, 2}, {true, 1, 3}, {false, 3, 8}, {true, 0, 8}}) {
      SCOPED_TRACE(testing::Message() << (text ? "text" : "object") << " at " << shift << ", step " << step
                                      << (perPixel ? ", alpha per pixel" : ""));
      std::unique_ptr<CLayer> o(text ? new CTextLayer(plat::Rect{shift, 0, shift + w, h}) : new CLayer(plat::Rect{shift, 0, shift + w, h}));
      RowBuffer rows = AllocRowBuffer(w, h, 3), alpha = AllocRowBuffer(w, h, 1);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          for (int c = 0; c < 3; ++c) rows[y][x * 3 + c] = objectValue(x, y, c);
          alpha[y][x] = alphaAt(x, y);
        }
      o->AdoptRows(rows, alpha, w, h);
      o->m_x = shift;
      TestCanvas t({0, 0, w + shift, h}, {0, 0, 0}, step);
      auto kept = [&](int x, int y) { return (x + shift) % step == 0 && y % step == 0; };
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (kept(x, y)) t.Set(x + shift, y, {belowValue(x, y, 0), belowValue(x, y, 1), belowValue(x, y, 2)});
      o->Composite(t.canvas);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          if (!kept(x, y)) continue;
          uint8_t want[3];
          const int a = alphaAt(x, y);
          for (int c = 0; c < 3; ++c) {
            const uint8_t below = belowValue(x, y, c), above = objectValue(x, y, c);
            if (a & 0x80) want[c] = below;
            else if (text && (a & 1)) want[c] = uint8_t(255 - above);
            else want[c] = uint8_t(below * a / 127 + above * (127 - a) / 127);
          }
          ASSERT_EQ(t.Get(x + shift, y), (Bgr{want[0], want[1], want[2]})) << "x " << x << ", alpha " << a;
        }
    }
  }
}

// Rows are widened to canvas pixels many at a time: every length and
// start gives the one-pixel result and writes nothing past the last pixel.
TEST(LayerComposite, WideningCopiesEveryLengthExactly) {
  std::vector<uint8_t> source(3 * 3 * 130 + 64);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 13 + 7);
  for (int step : {1, 2, 3}) {
    for (int count = 0; count <= 130; ++count) {
      for (int start : {0, 1, 5}) {
        SCOPED_TRACE(testing::Message() << "step " << step << ", " << count << " pixels from " << start);
        std::vector<uint8_t> canvas(size_t(count) * 4 + 32, 0xEE);
        const uint8_t* src = source.data() + start * 3;
        CopyToCanvas(canvas.data(), src, count, step);
        for (int i = 0; i < count; ++i) {
          const uint8_t* s = src + size_t(i) * step * 3;
          const uint8_t want[4] = {s[0], s[1], s[2], 255};
          ASSERT_EQ(std::memcmp(canvas.data() + i * 4, want, 4), 0) << "pixel " << i;
        }
        for (size_t i = size_t(count) * 4; i < canvas.size(); ++i) ASSERT_EQ(canvas[i], 0xEE) << "byte " << i;
      }
    }
  }
}

// The scans that pass over unmarked stretches find the first byte wanted
// wherever it lies: before, inside and after the stretches looked at many
// bytes at a time, or nowhere; with a step, only where a step lands.
TEST(RowScans, FindTheFirstWantedByteWhereverItLies) {
  const int length = 160;
  for (int wanted : {-1, 0, 1, 7, 8, 31, 32, 33, 63, 64, 65, 100, 158}) {
    for (int from : {1, 2, 9, 40}) {
      for (int to : {from, from + 7, from + 31, from + 64, length - 1}) {
        SCOPED_TRACE(testing::Message() << "wanted at " << wanted << " in [" << from << ", " << to << ")");
        const int expected = wanted >= from && wanted < to ? wanted : to;
        // Mask bytes: other bits everywhere, the bits looked for at one place.
        std::vector<uint8_t> mask(length, 0x80 | 0x20 | 0x01);
        if (wanted >= 0) mask[size_t(wanted)] |= 0x10;
        EXPECT_EQ(NextByteWithBits(mask.data(), from, to, 0x50), expected);
        // A reduced view looks at every step-th byte only.
        for (int step : {2, 3, 8}) {
          const bool looked = wanted >= from && wanted < to && (wanted - from) % step == 0;
          EXPECT_EQ(NextByteWithBits(mask.data(), from, to, 0x50, step), looked ? wanted : to) << "step " << step;
        }
        // Alpha rows: shown pixels everywhere but one hidden pixel beside the
        // wanted one, in each of the four places it can be.
        for (int side = 0; side < 4; ++side) {
          std::vector<uint8_t> alpha(length, 3), up(length, 0), down(length, 100);
          if (wanted >= 0) {
            if (side == 0) alpha[size_t(wanted) - 1 + (wanted == 0 ? 2 : 0)] = 0x80;
            if (side == 1) alpha[size_t(wanted) + 1] = 0xFF;
            if (side == 2) up[size_t(wanted)] = 0x80;
            if (side == 3) down[size_t(wanted)] = 0xC0;
          }
          int want = to;
          for (int i = from; i < to && want == to; ++i)
            if (!(alpha[i] & 0x80) && ((alpha[i - 1] | alpha[i + 1] | up[i] | down[i]) & 0x80)) want = i;
          EXPECT_EQ(NextShownBesideHidden(alpha.data(), up.data(), down.data(), from, to), want) << "side " << side;
          // With a step: a pixel where a step lands, or the first step at or past the end.
          for (int step : {2, 3, 8}) {
            int landed = from;
            while (landed < to && !(!(alpha[landed] & 0x80) &&
                                    ((alpha[landed - 1] | alpha[landed + 1] | up[landed] | down[landed]) & 0x80)))
              landed += step;
            EXPECT_EQ(NextShownBesideHidden(alpha.data(), up.data(), down.data(), from, to, step), landed)
                << "side " << side << ", step " << step;
          }
          if (wanted >= from && wanted < to && side >= 2) {
            EXPECT_EQ(want, wanted);  // above or below: exactly the wanted pixel
          }
        }
      }
    }
  }
}

TEST(LayerOutline, MarksTheOutermostVisiblePixels) {
  // A 5 x 5 object whose corners are transparent.
  std::unique_ptr<CLayer> o(SolidObject(0, 0, 5, 5, {0, 0, 0}, 0));
  for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 4}}) o->m_alpha[y][x] = 255;
  TestCanvas t({0, 0, 5, 5}, {9, 9, 9});
  o->DrawOutline(t.canvas, nullptr, true, 255, 0, 0);
  const char* expected[] = {".###.", "#...#", "#...#", "#...#", ".###."};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(t.Get(x, y) == (Bgr{0, 0, 255}), expected[y][x] == '#') << x << "," << y;
  // Without the colour flag the pixels are inverted.
  TestCanvas u({0, 0, 5, 5}, {9, 9, 9});
  o->DrawOutline(u.canvas, nullptr, false, 0, 0, 0);
  EXPECT_EQ(u.Get(1, 0), (Bgr{246, 246, 246}));
}

TEST(LayerGeometry, ResampleRepeatsOriginalPixelsAndReappliesFlips) {
  std::unique_ptr<CLayer> o(SolidObject(0, 0, 2, 1, {0, 0, 0}, 0));
  o->m_rows[0][3] = 200;  // the right pixel's blue
  o->m_flags |= OBJ_FLIPPED_H;
  o->Resample(4, 2);
  EXPECT_EQ(o->m_width, 4);
  EXPECT_EQ(o->m_height, 2);
  EXPECT_EQ(o->m_targetWidth, 4);
  // Mirrored: the right original pixel now comes first.
  const int blues[] = {200, 200, 0, 0};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(o->m_rows[y][x * 3], blues[x]) << x << "," << y;
  EXPECT_EQ(o->m_origRows[0][3], 200);  // the original stays unmirrored
  EXPECT_FALSE(o->SharesRows());
  // A target of 0 keeps the size; nothing ever becomes 0 wide.
  o->Resample(0, 0);
  EXPECT_EQ(o->m_width, 4);
  EXPECT_EQ(o->m_height, 2);
}

TEST(LayerGeometry, RotateNormalisesSmallAnglesResampleAndOutsideIsTransparent) {
  struct Case {
    double angle;
    double normalised;
  } cases[] = {{0.005, 0.005}, {3.2, 3.2 - 6.283186}, {-3.2, -3.2 + 6.283186}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    std::unique_ptr<CLayer> o(SolidObject(0, 0, 10, 4, {50, 60, 70}, 0));
    o->m_angle = c.angle;
    o->Rotate(10, 4);
    EXPECT_NEAR(o->m_angle, c.normalised, 1e-9);
  }
  std::unique_ptr<CLayer> o(SolidObject(0, 0, 10, 10, {50, 60, 70}, 0));
  o->m_angle = 3.14159265 / 4;
  o->Rotate(10, 10);
  EXPECT_GT(o->m_width, 10);  // the turned box is larger
  EXPECT_EQ(o->m_targetWidth, 10);
  EXPECT_EQ(o->m_alpha[0][0], 255);  // a corner lies outside the turned original
  EXPECT_EQ(o->m_rows[0][0], 0);
  const int cx = o->m_width / 2, cy = o->m_height / 2;
  EXPECT_EQ(o->m_alpha[cy][cx], 0);
  EXPECT_EQ(o->m_rows[cy][cx * 3], 50);
  // Rotating again starts from the untouched original.
  o->m_angle = 0;
  o->Rotate(10, 10);
  EXPECT_EQ(o->m_width, 10);
  EXPECT_EQ(o->m_alpha[0][0], 0);
}

TEST(LayerCopies, CloneKeepsIdSharingAndPixelsButOwnsItsRows) {
  std::unique_ptr<CLayer> o(SolidObject(3, 4, 2, 2, {1, 2, 3}, 5));
  o->m_id = 7;
  o->m_name = "a.imi";
  o->m_description = "sun";
  std::unique_ptr<CLayer> c(o->Clone());
  EXPECT_EQ(c->m_id, 7);
  EXPECT_EQ(c->GetRect(), o->GetRect());
  EXPECT_EQ(c->m_name, "a.imi");
  EXPECT_TRUE(c->SharesRows());
  EXPECT_NE(c->m_rows, o->m_rows);
  EXPECT_EQ(c->m_alpha[1][1], 5);
  // Private originals are copied too.
  o->Resample(4, 4);
  std::unique_ptr<CLayer> d(o->Clone());
  EXPECT_FALSE(d->SharesRows());
  EXPECT_EQ(d->m_origWidth, 2);
  EXPECT_EQ(d->m_width, 4);
  // Text objects clone as text objects with their patterns.
  CTextLayer text(plat::Rect{0, 0, 1, 1});
  text.m_Text = "Hi";
  text.m_FacePattern.reset(SolidObject(0, 0, 1, 1, {}, 0));
  std::unique_ptr<CLayer> t(text.Clone());
  auto* tt = dynamic_cast<CTextLayer*>(t.get());
  ASSERT_NE(tt, nullptr);
  EXPECT_EQ(tt->m_Text, "Hi");
  ASSERT_TRUE(tt->m_FacePattern);
  EXPECT_NE(tt->m_FacePattern.get(), text.m_FacePattern.get());
}

TEST(LayerGeometry, HandlesAndHitTests) {
  CLayer o(plat::Rect{10, 20, 20, 40});
  const plat::Point expected[] = {{10, 20}, {15, 20}, {20, 20}, {20, 30}, {20, 40}, {15, 40}, {10, 40}, {10, 30}};
  for (int h = 1; h <= 8; ++h) EXPECT_EQ(o.GetHandlePoint(h), expected[h - 1]) << h;
  EXPECT_EQ(o.GetHandlePoint(9), (plat::Point{10, 20}));
  EXPECT_EQ(o.HitTest({10, 20}, nullptr, false), 1);
  EXPECT_EQ(o.HitTest({20, 30}, nullptr, false), 0);  // right edge is outside
  EXPECT_EQ(o.HitTest({15, 40}, nullptr, false), 0);
  EXPECT_TRUE(o.Intersects({19, 39, 30, 50}));
  EXPECT_FALSE(o.Intersects({20, 20, 30, 50}));
}

TEST(LayerSizingFrame, DrawsBlackRingsGreySidesAndColouredCorners) {
  CLayer o(plat::Rect{4, 4, 104, 104});
  o.AdoptRows(edtest::SolidRows(100, 100, {}), nullptr, 100, 100);
  o.m_x = o.m_y = 4;
  TestCanvas t({0, 0, 112, 112}, {9, 9, 9});
  o.DrawSizingFrame(t.canvas, 255, 255, 0);
  EXPECT_EQ(t.Get(0, 0), (Bgr{0, 0, 0}));        // outer ring
  EXPECT_EQ(t.Get(4, 50), (Bgr{0, 0, 0}));       // object's own ring
  EXPECT_EQ(t.Get(1, 1), (Bgr{0, 255, 255}));    // a corner handle (yellow)
  EXPECT_EQ(t.Get(56, 2), (Bgr{128, 128, 128})); // middle of the top band
  EXPECT_EQ(t.Get(50, 50), (Bgr{9, 9, 9}));      // inside untouched
}

}  // namespace
