#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>

#include "editor_test_util.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/text_layer.h"
#include "imagefiles/app_palette.h"
#include "imagefiles/dither.h"
#include "platform/gdi/qt_dc.h"

namespace {

// A document whose pixel (x, y) has red x, green y, blue 7, and its view.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RowBuffer rows = AllocRowBuffer(100, 100, 3);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) rows[y][x * 3] = 7, rows[y][x * 3 + 1] = uint8_t(y), rows[y][x * 3 + 2] = uint8_t(x);
    doc.SetImage(rows, 100, 100);
    doc.AddView(&view);
    view.SyncAreaImage();
  }
  void TearDown() override { doc.RemoveView(&view); }
  QRgb Render(int zoom, plat::Rect clip, int targetSize, plat::Point at) {
    view.SetZoom(zoom);
    QImage target(targetSize, targetSize, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    std::unique_ptr<plat::Dc> dc = plat::MakeImageDc(&target);
    view.RenderImage(*dc, clip.left, clip.top, clip.right, clip.bottom, false, nullptr);
    return target.pixel(at.x, at.y) & 0xFFFFFF;
  }
  CImageDoc doc;
  CImageView view;
};

TEST_F(RenderTest, EachZoomShowsTheImageAndWhatLiesBeyondIt) {
  struct Case {
    const char* name;
    int zoom;
    plat::Rect clip;
    plat::Point at;
    QRgb expected;
  } cases[] = {
      {"1:1 inside", 1, {0, 0, 120, 120}, {30, 40}, qRgb(30, 40, 7)},
      {"1:1 beyond is grey", 1, {0, 0, 120, 120}, {110, 110}, qRgb(127, 127, 127)},
      {"3:1 a block of three", 3, {0, 0, 120, 120}, {32, 44}, qRgb(10, 14, 7)},
      {"4:1 inside", 4, {0, 0, 120, 420}, {119, 119}, qRgb(29, 29, 7)},
      {"1:4 every fourth pixel", -4, {0, 0, 60, 60}, {5, 6}, qRgb(20, 24, 7)},
      {"1:4 beyond is white", -4, {0, 0, 60, 60}, {30, 10}, qRgb(255, 255, 255)},
      {"1:4 below is white", -4, {0, 0, 60, 60}, {10, 26}, qRgb(255, 255, 255)},
      // A one-pixel clip at 3:1 still draws the image pixel's whole block.
      {"3:1 one clip pixel", 3, {4, 4, 5, 5}, {3, 5}, qRgb(1, 1, 7)},
      {"3:1 outside the block untouched", 3, {4, 4, 5, 5}, {6, 4}, qRgb(1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Render(c.zoom, c.clip, 120, c.at), c.expected & 0xFFFFFF);
  }
}

TEST_F(RenderTest, ObjectsDrawBottomToTopWithOutlinesAndHiddenOnesDoNot) {
  CLayer* low = edtest::SolidObject(10, 10, 10, 10, {0, 0, 200}, 0);
  CLayer* high = edtest::SolidObject(15, 15, 10, 10, {200, 0, 0}, 0);
  CLayer* hidden = edtest::SolidObject(40, 40, 5, 5, {0, 200, 0}, 0);
  hidden->m_flags = 0;
  doc.AddLayer(low);
  doc.AddLayer(high);
  doc.AddLayer(hidden);
  view.m_outlineAll = 0;
  EXPECT_EQ(Render(1, {0, 0, 100, 100}, 100, {17, 17}), qRgb(0, 0, 200) & 0xFFFFFF);  // the top one wins
  EXPECT_EQ(Render(1, {0, 0, 100, 100}, 100, {12, 12}), qRgb(200, 0, 0) & 0xFFFFFF);
  EXPECT_EQ(Render(1, {0, 0, 100, 100}, 100, {42, 42}), qRgb(42, 42, 7) & 0xFFFFFF);
  // The current object is outlined in the current colour, the others in theirs.
  view.m_outlineAll = 1;
  view.SetCurrentObject(high);
  EXPECT_EQ(Render(1, {0, 0, 100, 100}, 100, {15, 20}), qRgb(255, 0, 0) & 0xFFFFFF);
  EXPECT_EQ(Render(1, {0, 0, 100, 100}, 100, {10, 12}), qRgb(255, 255, 255) & 0xFFFFFF);
}

TEST_F(RenderTest, AReducedViewShowsEveryFourthPixelOfObjectsToo) {
  doc.AddLayer(edtest::SolidObject(10, 10, 10, 10, {0, 0, 200}, 0));
  doc.AddLayer(edtest::SolidObject(30, 30, 9, 9, {200, 0, 0}, 64));
  view.m_outlineAll = 0;
  EXPECT_EQ(Render(-4, {0, 0, 25, 25}, 30, {3, 3}), qRgb(200, 0, 0) & 0xFFFFFF);  // image (12, 12)
  EXPECT_EQ(Render(-4, {0, 0, 25, 25}, 30, {2, 2}), qRgb(8, 8, 7) & 0xFFFFFF);    // image (8, 8)
  // Image (32, 32) under the object at weight 64 of 127.
  EXPECT_EQ(Render(-4, {0, 0, 25, 25}, 30, {8, 8}), qRgb(32 * 64 / 127, 32 * 64 / 127, 7 * 64 / 127 + 200 * 63 / 127) & 0xFFFFFF);
  // Image (40, 40) lies beyond the object.
  EXPECT_EQ(Render(-4, {0, 0, 25, 25}, 30, {10, 10}), qRgb(40, 40, 7) & 0xFFFFFF);
}

// What lies under an opaque object is not drawn at all, and the view is
// made in bands of rows: whatever the zoom and the clip, every shown pixel
// is the image with the objects pressed into it bottom to top.
TEST_F(RenderTest, ObjectsShowAsIfPressedIntoTheImageInOrder) {
  auto weighted = [](int x, int y, int w, int h, edtest::Bgr c) {
    CLayer* o = edtest::SolidObject(x, y, w, h, c, 0);
    for (int r = 0; r < h; ++r)
      for (int q = 0; q < w; ++q) o->m_alpha[r][q] = uint8_t((r * 7 + q * 3) % 160);  // weights and hidden pixels
    return o;
  };
  doc.AddLayer(weighted(5, 5, 40, 40, {10, 200, 30}));
  doc.AddLayer(edtest::SolidObject(20, 20, 30, 50, {0, 0, 220}, -1));    // opaque, over the first
  doc.AddLayer(weighted(30, 10, 40, 30, {250, 40, 90}));                  // over both
  doc.AddLayer(edtest::SolidObject(0, 40, 100, 3, {90, 90, 90}, -1));    // across a whole band edge
  doc.AddLayer(edtest::SolidObject(60, 60, 35, 35, {5, 5, 5}, -1));
  doc.AddLayer(edtest::SolidObject(62, 62, 10, 10, {60, 70, 80}, -1));   // inside the one below
  view.m_outlineAll = 0;
  RowBuffer pressed = CopyRows(doc.m_image, 100, 100, 3);
  for (CLayer* o : doc.m_layers) o->Flatten(pressed, {0, 0, 100, 100});
  struct Case {
    int zoom;
    plat::Rect clip;
  } cases[] = {{1, {0, 0, 100, 100}}, {1, {7, 9, 83, 77}}, {2, {0, 0, 200, 200}}, {-3, {0, 0, 33, 33}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " clip " << c.clip.left << "," << c.clip.top);
    view.SetZoom(c.zoom);
    QImage target(200, 200, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    std::unique_ptr<plat::Dc> dc = plat::MakeImageDc(&target);
    view.RenderImage(*dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom, false, nullptr);
    for (int y = c.clip.top; y < c.clip.bottom; ++y)
      for (int x = c.clip.left; x < c.clip.right; ++x) {
        const int ix = c.zoom > 0 ? x / c.zoom : x * -c.zoom, iy = c.zoom > 0 ? y / c.zoom : y * -c.zoom;
        const edtest::Bgr want = edtest::At(pressed, ix, iy);
        ASSERT_EQ(target.pixel(x, y) & 0xFFFFFF, qRgb(want.r, want.g, want.b) & 0xFFFFFF) << x << "," << y;
      }
  }
  FreeRowBuffer(pressed, 100, 100);
}

// A reduced view shows every k-th pixel of every k-th row of the full-size
// view (image, area marks, objects and outlines alike) and white beyond the
// reduced image, whether it is written straight into the window or, where
// the clip reaches past the window, through a bitmap.
TEST_F(RenderTest, AReducedViewShowsEveryKthPixelOfTheFullSizeView) {
  const int w = 301, h = 150;  // an odd width, wide enough for many pixels a step at 1:8
  RowBuffer rows = AllocRowBuffer(w, h, 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rows[y][x * 3] = uint8_t(x * 5 + y), rows[y][x * 3 + 1] = uint8_t(y * 3 + x), rows[y][x * 3 + 2] = uint8_t(x ^ y);
  doc.SetImage(rows, w, h);
  view.SyncAreaImage();
  view.Area().ReplaceAreaWithBox(20, 10, 260, 120);
  const MaskBrush pixel;
  for (int y = 30; y < 60; ++y) view.Area().OrMaskBits(40, y, MASK_HIGHLIGHT, 200, 1, pixel);
  auto patterned = [](CLayer* o, int modulus) {
    for (int r = 0; r < o->m_height; ++r)
      for (int q = 0; q < o->m_width; ++q) o->m_alpha[r][q] = uint8_t((r * 7 + q * 3) % modulus);
    return o;
  };
  doc.AddLayer(edtest::SolidObject(30, 20, 180, 40, {0, 0, 220}, -1));
  CLayer* weighted = patterned(edtest::SolidObject(150, 40, 100, 90, {250, 40, 90}, 0), 160);  // hidden pixels too
  doc.AddLayer(weighted);
  auto* text = new CTextLayer(plat::Rect{10, 90, 260, 140});
  text->AdoptRows(edtest::SolidRows(250, 50, {30, 60, 90}), AllocRowBuffer(250, 50, 1), 250, 50);
  doc.AddLayer(patterned(text, 127));  // odd weights invert
  view.m_outlineAll = 1;
  view.SetCurrentObject(weighted);

  view.SetZoom(1);
  QImage full(w, h, QImage::Format_RGB32);
  std::unique_ptr<plat::Dc> fullDc = plat::MakeImageDc(&full);
  view.RenderImage(*fullDc, 0, 0, w, h, false, nullptr);
  struct Case {
    int zoom;
    plat::Rect clip;
    int targetW, targetH;
  } cases[] = {
      {-2, {0, 0, 200, 100}, 200, 100}, {-3, {5, 7, 120, 70}, 130, 80}, {-5, {0, 0, 80, 40}, 80, 40},
      {-8, {0, 0, 60, 30}, 60, 30},     {-8, {3, 2, 60, 30}, 40, 30},  // the clip reaches past the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "1:" << -c.zoom << " clip " << c.clip.left << "," << c.clip.top);
    const int k = -c.zoom;
    view.SetZoom(c.zoom);
    QImage target(c.targetW, c.targetH, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    std::unique_ptr<plat::Dc> dc = plat::MakeImageDc(&target);
    view.RenderImage(*dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom, false, nullptr);
    for (int y = c.clip.top; y < std::min(c.clip.bottom, c.targetH); ++y)
      for (int x = c.clip.left; x < std::min(c.clip.right, c.targetW); ++x) {
        const QRgb want = x < w / k && y < h / k ? full.pixel(x * k, y * k) : qRgb(255, 255, 255);
        ASSERT_EQ(target.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
      }
  }
}

// Marks drawn before an opaque object (the area's outline, a lower object's
// outline) stay hidden under it; a sizing frame reaching into the rows
// above its object is drawn there.
TEST_F(RenderTest, MarksUnderAnOpaqueObjectStayHiddenAndASizingFrameShowsWhole) {
  view.Area().ReplaceAreaWithBox(10, 10, 89, 89);
  CLayer* low = edtest::SolidObject(40, 33, 20, 20, {0, 200, 0}, 0);
  doc.AddLayer(low);
  doc.AddLayer(edtest::SolidObject(5, 35, 50, 10, {0, 0, 200}, -1));
  view.m_outlineAll = 1;
  view.SetCurrentObject(low);
  const QRgb blue = qRgb(200, 0, 0) & 0xFFFFFF;
  EXPECT_EQ(Render(1, {0, 0, 100, 100}, 100, {10, 40}), blue);   // the area's outline under it
  EXPECT_EQ(Render(1, {0, 0, 100, 100}, 100, {40, 40}), blue);   // the lower object's outline under it
  EXPECT_EQ(Render(1, {0, 0, 100, 100}, 100, {10, 50}), qRgb(255, 255, 255) & 0xFFFFFF);  // ants beside it
  EXPECT_EQ(Render(1, {0, 0, 100, 100}, 100, {40, 47}), qRgb(255, 0, 0) & 0xFFFFFF);      // current outline
  // The sizing frame begins four rows above the object, in the band of rows before it.
  view.m_toolNumber = 35;  // shows the sizing frame
  EXPECT_EQ(Render(1, {0, 0, 100, 100}, 100, {50, 29}), 0u);                               // its outer ring
  EXPECT_EQ(Render(-2, {0, 0, 50, 50}, 50, {25, 15}), qRgb(128, 128, 128) & 0xFFFFFF);    // its band at 1:2
}

TEST_F(RenderTest, GrabbingTheAreaMakesAnObjectOpaqueInsideAndTransparentOutside) {
  EXPECT_EQ(GrabObject(&view, "none"), nullptr);  // no area bounds yet
  view.Area().ReplaceAreaWithBox(10, 20, 14, 23);
  view.Area().SubtractBoxFromArea(10, 20, 10, 20);  // a notch: its corner pixel
  CLayer* o = GrabObject(&view, "a corner");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetRect(), (plat::Rect{10, 20, 15, 24}));
  EXPECT_EQ(o->m_id, 1);
  EXPECT_EQ(o->m_description, "a corner");
  EXPECT_TRUE(o->SharesRows());
  EXPECT_EQ(o->m_alpha[0][0], 0x80);
  EXPECT_EQ(o->m_alpha[0][1], 0);
  EXPECT_EQ(o->m_rows[2][4 * 3 + 2], 14);  // red = image column
  EXPECT_EQ(view.GetCurrentObject(), o);
  EXPECT_EQ(view.Selection().GetCount(), 1);
}

// On a palette display every zoom draws the ordered dither of the composed
// pixel at its screen position.
TEST_F(RenderTest, PaletteDisplaysGetTheDitheredCube) {
  BuildAppPalette();
  plat::SetScreenBitsPerPixelForTests(8);
  struct Case {
    int zoom;
    plat::Point screen, image;
  } cases[] = {{1, {30, 40}, {30, 40}}, {3, {32, 44}, {10, 14}}, {-4, {5, 6}, {20, 24}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    const uint8_t index = DitherToCube(7, uint8_t(c.image.y), uint8_t(c.image.x), c.screen.x, c.screen.y);
    const plat::ColorRef cube = g_AppPalette.Colors()[index];
    EXPECT_EQ(Render(c.zoom, {0, 0, 60, 60}, 120, c.screen),
              qRgb(plat::GetRValue(cube), plat::GetGValue(cube), plat::GetBValue(cube)) & 0xFFFFFF);
  }
  plat::SetScreenBitsPerPixelForTests(0);
}

}  // namespace
