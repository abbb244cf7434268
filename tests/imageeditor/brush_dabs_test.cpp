// One dab of each brush on small images, against hand-computed pixels.

#include <algorithm>

#include "imageeditor/strokes.h"
#include "imageeditor/tools.h"
#include "tool_test_util.h"

namespace {

using edtest::Bgr;
using edtest::kWhite;

class BrushDabsTest : public edtest::ToolFixture {
 protected:
  // A stroke of single dabs with the given brush (index of the brush table).
  void Stroke(StrokeCallback dab, std::initializer_list<plat::Point> points, int brush = 20, Bgr c = {0, 0, 254},
              int button = 1) {
    view.SelectBrush(brush);
    view.BeginToolImageUndo();
    view.m_strokeStart = 1;
    for (plat::Point p : points) dab(&view, p.x, p.y, c.r, c.g, c.b, button);
  }
};

TEST_F(BrushDabsTest, AirbrushTintsOncePerStroke) {
  // 31/127 of 254 + 96/127 of 255 per channel: 62 + 192 (red), 0 + 192.
  Stroke(AirbrushDab, {{2, 2}, {2, 2}, {2, 2}});
  EXPECT_EQ(Pixel(2, 2), (Bgr{192, 192, 254}));
  Stroke(AirbrushDab, {{2, 2}});  // a new stroke tints again
  EXPECT_EQ(Pixel(2, 2), (Bgr{145, 145, 254}));
}

TEST_F(BrushDabsTest, FilterBrushesWorkOnThePixelsBeforeTheStroke) {
  struct Case {
    const char* name;
    StrokeCallback dab;
    Bgr centre, expected;
  };
  // The centre pixel (4, 4) differs from its white neighbours.
  const Case cases[] = {
      {"grayscale", GrayscaleDab, {10, 20, 60}, {30, 30, 30}},
      {"posterize", PosterizeDab, {10, 20, 60}, {0, 16, 48}},
      {"adjust colour (gamma 0.8)", AdjustColorDab, {10, 20, 60}, {19, 33, 80}},
      // (24 x 0 + 12 x 2 x 255 ... ) / 36: four sides of weight 2, four corners of 1.
      {"blur", BlurDab, {0, 0, 0}, {85, 85, 85}},
      // (25 x 200 - 8 x 255) / 17 = 174.
      {"sharpen", SharpenDab, {200, 200, 200}, {174, 174, 174}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeImage(9, 9);
    SetPixel(4, 4, c.centre);
    Stroke(c.dab, {{4, 4}});
    EXPECT_EQ(Pixel(4, 4), c.expected);
    EXPECT_EQ(Pixel(3, 4), kWhite);
  }
}

TEST_F(BrushDabsTest, BlurAndSharpenAtTheCornerUseOnlyNeighboursInside) {
  SetPixel(0, 0, {0, 0, 0});
  Stroke(BlurDab, {{0, 0}});
  // Weights 24 + 2 + 2 + 1 = 29: (5 x 255) / 29 = 43.
  EXPECT_EQ(Pixel(0, 0), (Bgr{43, 43, 43}));
  MakeImage(10, 10);
  SetPixel(0, 0, {100, 100, 100});
  Stroke(SharpenDab, {{0, 0}});
  // (25 x 100 - 3 x 255) / (25 - 3) = 78.
  EXPECT_EQ(Pixel(0, 0), (Bgr{78, 78, 78}));
}

TEST_F(BrushDabsTest, GrabColourTakesTheLastQualifyingPixelAndHonoursTheColourMask) {
  SetPixel(1, 0, {1, 2, 3});
  Stroke(GrabColorDab, {{0, 0}}, 8, {}, 3);  // 2 x 2: the last pixel, (1, 1), is white
  EXPECT_EQ(view.m_color3.red, 255);
  view.m_color3 = {9, 9, 9};
  view.Area().m_colorMaskOn = true;
  view.Area().m_colorMask.Add(3, 2, 1);  // only the odd pixel passes
  Stroke(GrabColorDab, {{0, 0}}, 8, {}, 3);
  EXPECT_EQ(view.m_color3.red, 3);
  EXPECT_EQ(view.m_color3.blue, 1);
  view.m_color3 = {9, 9, 9};
  Stroke(GrabColorDab, {{5, 5}}, 8, {}, 3);  // nothing there passes
  EXPECT_EQ(view.m_color3.red, 9);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(BrushDabsTest, PaintObeysTheAreaAndTheColourMask) {
  view.Area().CreateSelectionMask();
  view.Area().ExcludeAll();
  view.Area().ReplaceAreaWithBox(0, 0, 0, 9);  // column 0 only
  SetPixel(0, 1, {1, 1, 1});
  view.Area().m_colorMaskOn = true;
  view.Area().m_colorMask.Add(255, 255, 255);
  Stroke(PaintDab, {{0, 0}}, 8);  // 2 x 2 over columns 0..1, rows 0..1
  EXPECT_EQ(Pixel(0, 0), (Bgr{0, 0, 254}));
  EXPECT_EQ(Pixel(1, 0), kWhite);          // outside the area
  EXPECT_EQ(Pixel(0, 1), (Bgr{1, 1, 1}));  // rejected by the colour mask
}

TEST_F(BrushDabsTest, RecolourKeepsTheLightnessOfThePixel) {
  SetPixel(2, 2, {128, 128, 128});
  Stroke(RecolorDab, {{2, 2}}, 20, {0, 0, 255});
  const Bgr p = Pixel(2, 2);
  EXPECT_GT(p.r, 200);
  EXPECT_LT(p.g, 60);
  EXPECT_EQ(p.g, p.b);
  EXPECT_EQ(Pixel(3, 3), kWhite);  // pure white stays white whatever the hue
}

TEST_F(BrushDabsTest, SmudgeCarriesColourAlongTheStroke) {
  SetPixel(0, 0, {0, 0, 0});
  Stroke(SmudgeDab, {{0, 0}, {1, 0}});
  // First dab loads black into the carry; the next mixes (255 + 8 x 0) / 9.
  EXPECT_EQ(Pixel(0, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(Pixel(1, 0), (Bgr{28, 28, 28}));
  EXPECT_EQ(view.m_strokeStart, 0);
}

TEST_F(BrushDabsTest, ShuffleOnlyPermutesThePixelsUnderTheBrush) {
  for (int i = 0; i < 6; ++i) SetPixel(i, 0, {static_cast<uint8_t>(i), 0, 0});
  SeedStrokeRandom(7);
  Stroke(ShuffleDab, {{0, 0}}, 18);  // a bar of 12 x 1
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) seen.push_back(Pixel(i, 0).b);
  std::vector<int> sorted = seen;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 255, 255, 255, 255}));
  EXPECT_EQ(Pixel(0, 1), kWhite);
}

TEST_F(BrushDabsTest, StampsTileTheObjectFromTheImageOrigin) {
  // A 2 x 1 object: black, then a half-transparent grey (alpha 63), lying far away.
  CLayer* o = edtest::SolidObject(6, 6, 2, 1, {0, 0, 0}, 0);
  o->m_rows[0][3] = o->m_rows[0][4] = o->m_rows[0][5] = 100;
  o->m_alpha[0][1] = 63;
  doc.AddLayer(o);
  view.SetCurrentObject(o);
  Stroke(StampObjectDab, {{1, 1}}, 9);  // 6 x 6 from (1, 1)
  for (int x = 1; x <= 6; ++x) {
    const Bgr expected = x % 2 == 0 ? Bgr{0, 0, 0} : Bgr{176, 176, 176};  // 64/127 x 100 + 63/127 x 255
    EXPECT_EQ(Pixel(x, 3), expected) << x;
  }
  view.SetCurrentObject(nullptr);
  MakeImage(10, 10);
  Stroke(StampObjectDab, {{1, 1}}, 9);  // no object: nothing
  EXPECT_EQ(Pixel(2, 2), kWhite);
}

TEST_F(BrushDabsTest, BlendStopsAt126AndTrimTogglesTransparency) {
  CLayer* o = edtest::SolidObject(0, 0, 3, 1, {0, 0, 0}, 0);
  o->m_alpha[0][1] = 124;
  o->m_alpha[0][2] = 0x80 | 10;
  doc.AddLayer(o);
  view.SetCurrentObject(o);
  view.SelectBrush(18);  // 12 x 1
  view.BeginObjectUndo();
  BlendDab(&view, 0, 0, 0, 0, 0, 1);
  BlendDab(&view, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(o->m_alpha[0][0], 8);
  EXPECT_EQ(o->m_alpha[0][1], 126);
  EXPECT_EQ(o->m_alpha[0][2], 0x80 | 18);  // transparent stays transparent
  BlendDab(&view, 0, 0, 0, 0, 0, 3);       // right button: more opaque
  EXPECT_EQ(o->m_alpha[0][0], 4);
  TrimDab(&view, 1, 0, 0, 0, 0, 1);
  EXPECT_EQ(o->m_alpha[0][0], 4);
  EXPECT_EQ(o->m_alpha[0][1], 0x80 | 122);
  TrimDab(&view, 0, 0, 0, 0, 0, 3);
  EXPECT_EQ(o->m_alpha[0][1], 122);
}

TEST_F(BrushDabsTest, FloodTrimMakesTheSmoothRegionOfTheObjectTransparent) {
  // A 6 x 6 object: a white field with a black 2 x 2 block in its corner.
  CLayer* o = edtest::SolidObject(2, 2, 6, 6, {255, 255, 255}, -1);
  for (int y = 4; y < 6; ++y)
    for (int x = 4; x < 6; ++x) std::fill(o->m_rows[y] + x * 3, o->m_rows[y] + x * 3 + 3, 0);
  doc.AddLayer(o);
  view.SetCurrentObject(o);
  Use(67);
  Down(4, 4);
  ASSERT_NE(o->m_alpha, nullptr);
  EXPECT_TRUE(o->m_alpha[1][1] & 0x80);   // the smooth field
  EXPECT_TRUE(o->m_alpha[0][0] & 0x80);   // its border comes with it
  EXPECT_FALSE(o->m_alpha[5][5] & 0x80);  // the block behind the edge stays
  view.OnEditUndo();                      // an object undo brings it back
  EXPECT_FALSE(view.GetCurrentObject()->m_alpha && (view.GetCurrentObject()->m_alpha[1][1] & 0x80));
}

}  // namespace
