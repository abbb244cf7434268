// Pixel rules of the image-backed context: raster operations, line ends,
// shape edges, clipping and coordinates.
#include <gtest/gtest.h>
#include <QImage>
#include <QRegion>

#include "gdi_test_util.h"

using namespace plat;
using gditest::Canvas;

namespace {

constexpr QRgb kDest = 0x3366CC;  // destination pixels before the operation
constexpr QRgb kSrc = 0xF0F00F;   // source pixels

struct RopCase {
  const char* name;
  uint32_t rop;
  QRgb brush;
  QRgb expected;
};

class BlitRop : public ::testing::TestWithParam<RopCase> {};

TEST_P(BlitRop, CombinesSourcePatternAndDestination) {
  const RopCase& c = GetParam();
  Bitmap bmp(4, 4);
  auto mem = MakeMemoryDc();
  mem->SelectBitmap(bmp);
  mem->FillSolidRect({0, 0, 4, 4}, gditest::Ref(kSrc));
  Canvas canvas(8, 8, kDest);
  canvas.dc->SelectBrush(Brush::Solid(gditest::Ref(c.brush)));
  ASSERT_TRUE(canvas.dc->BitBlt(2, 2, 4, 4, *mem, 0, 0, c.rop));
  EXPECT_EQ(canvas.At(3, 3), c.expected) << std::hex << canvas.At(3, 3);
  EXPECT_EQ(canvas.At(1, 1), kDest) << "outside the blit";
  EXPECT_EQ(canvas.At(6, 6), kDest) << "right and bottom are exclusive";
}

INSTANTIATE_TEST_SUITE_P(
    Gdi, BlitRop,
    ::testing::Values(RopCase{"SRCCOPY", SRCCOPY, 0, kSrc}, RopCase{"SRCAND", SRCAND, 0, kSrc & kDest},
                      RopCase{"SRCPAINT", SRCPAINT, 0, kSrc | kDest},
                      RopCase{"SRCINVERT", SRCINVERT, 0, kSrc ^ kDest},
                      // D | (P & ~S): where the source is black the brush colour shows.
                      RopCase{"DPSnao", 0xBA0B09, 0x123456, kDest | (0x123456 & ~kSrc & 0xFFFFFF)},
                      RopCase{"NOTSRCCOPY", NOTSRCCOPY, 0, ~kSrc & 0xFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

// The two steps that colour a black bullet picture with the text colour.
TEST(GdiRaster, BulletTakesTextColourThroughTwoSteps) {
  Bitmap bullet(3, 1);
  auto mem = MakeMemoryDc();
  mem->SelectBitmap(bullet);
  mem->SetPixel({0, 0}, RGB(255, 255, 255));
  mem->SetPixel({1, 0}, RGB(0, 0, 0));
  mem->SetPixel({2, 0}, RGB(255, 255, 255));
  Canvas canvas(3, 1, 0xC0C0C0);
  canvas.dc->BitBlt(0, 0, 3, 1, *mem, 0, 0, SRCAND);
  canvas.dc->SelectBrush(Brush::Solid(RGB(200, 0, 0)));
  canvas.dc->BitBlt(0, 0, 3, 1, *mem, 0, 0, 0xBA0B09);
  EXPECT_EQ(canvas.At(0, 0), 0xC0C0C0u);
  EXPECT_EQ(canvas.At(1, 0), 0xC80000u);
  EXPECT_EQ(canvas.At(2, 0), 0xC0C0C0u);
}

TEST(GdiRaster, AnchorMaskThenPicture) {
  // Mask: black where the picture goes; picture: black outside its shape.
  Bitmap mask(2, 1), picture(2, 1);
  auto m = MakeMemoryDc();
  m->SelectBitmap(mask);
  m->SetPixel({0, 0}, RGB(0, 0, 0));
  m->SetPixel({1, 0}, RGB(255, 255, 255));
  auto p = MakeMemoryDc();
  p->SelectBitmap(picture);
  p->SetPixel({0, 0}, RGB(10, 200, 30));
  p->SetPixel({1, 0}, RGB(0, 0, 0));
  Canvas canvas(2, 1, 0x808080);
  canvas.dc->BitBlt(0, 0, 2, 1, *m, 0, 0, SRCAND);
  canvas.dc->BitBlt(0, 0, 2, 1, *p, 0, 0, SRCPAINT);
  EXPECT_EQ(canvas.At(0, 0), qRgb(10, 200, 30) & 0xFFFFFF);
  EXPECT_EQ(canvas.At(1, 0), 0x808080u);
}

TEST(GdiRaster, PatBltAndInvert) {
  Canvas canvas(10, 10, 0x102030);
  canvas.dc->PatBlt(1, 1, 6, 6, WHITENESS);
  EXPECT_EQ(canvas.At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(canvas.At(7, 7), 0x102030u);
  canvas.dc->PatBlt(1, 1, 2, 6, DSTINVERT);
  EXPECT_EQ(canvas.At(2, 2), 0u);
  EXPECT_EQ(canvas.At(3, 2), 0xFFFFFFu);
  canvas.dc->InvertRect({0, 0, 1, 1});
  EXPECT_EQ(canvas.At(0, 0), 0xEFDFCFu);
  // A negative width counts to the left of x.
  canvas.dc->PatBlt(9, 9, -2, -1, BLACKNESS);
  EXPECT_EQ(canvas.At(7, 8), 0u);
  EXPECT_EQ(canvas.At(9, 8), 0x102030u);
}

TEST(GdiRaster, LineLeavesOutItsEndPoint) {
  Canvas canvas(8, 8);
  canvas.dc->SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  canvas.dc->MoveTo(1, 1);
  canvas.dc->LineTo(5, 1);
  canvas.dc->LineTo(5, 4);
  canvas.dc->MoveTo(1, 3);
  canvas.dc->LineTo(3, 5);
  EXPECT_EQ(canvas.Picture(0, 0, 7, 6),
            ".......\n"
            ".#####.\n"  // (5,1) is the second line's start
            ".....#.\n"
            ".#...#.\n"
            "..#....\n"
            ".......\n");
  EXPECT_EQ(canvas.dc->GetCurrentPosition(), (Point{3, 5}));
}

// Straight lines far longer than the clip (a page-tall table's border) are
// cut to it: drawn either way, across, into and out of it, they set the same
// pixels as their clipped parts, still without their end points.
TEST(GdiRaster, StraightLinesAreCutToTheClip) {
  Canvas canvas(8, 8);
  canvas.dc->IntersectClipRect({2, 2, 6, 6});
  canvas.dc->SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  const auto line = [&](int x0, int y0, int x1, int y1) {
    canvas.dc->MoveTo(x0, y0);
    canvas.dc->LineTo(x1, y1);
  };
  line(3, -100000, 3, 100000);  // down through the clip
  line(100000, 4, -100000, 4);  // leftwards through it
  line(4, 100000, 4, 4);        // up, ending inside: (4,4) left out
  line(0, 2, 4, 2);             // ending inside: (4,2) left out
  line(5, 6, 5, 9);             // wholly below the clip
  line(5, 5, 5, 5);             // no length: no pixel
  // Away from the clip, from its edge (a frame's side painted with only
  // the rows below it): the start pixel alone.
  line(5, 2, 5, -3);
  line(2, 5, -3, 5);
  EXPECT_EQ(canvas.Picture(0, 0, 8, 8),
            "........\n"
            "........\n"
            "..##.#..\n"
            "...#....\n"
            "..####..\n"
            "..###...\n"
            "........\n"
            "........\n");
}

TEST(GdiRaster, Rop2ModesOnLines) {
  Canvas canvas(6, 3, 0x00FF00);
  canvas.dc->SelectPen({PS_SOLID, 1, RGB(255, 0, 0)});
  canvas.dc->SetROP2(R2_XORPEN);
  canvas.dc->MoveTo(0, 0);
  canvas.dc->LineTo(6, 0);
  EXPECT_EQ(canvas.At(2, 0), 0xFFFF00u);
  canvas.dc->MoveTo(0, 0);
  canvas.dc->LineTo(6, 0);  // a second XOR removes the line
  EXPECT_EQ(canvas.At(2, 0), 0x00FF00u);
  canvas.dc->SetROP2(R2_NOT);  // ignores the pen colour
  canvas.dc->MoveTo(0, 1);
  canvas.dc->LineTo(6, 1);
  EXPECT_EQ(canvas.At(2, 1), 0xFF00FFu);
  canvas.dc->SetROP2(R2_COPYPEN);
  canvas.dc->MoveTo(0, 2);
  canvas.dc->LineTo(6, 2);
  EXPECT_EQ(canvas.At(2, 2), 0xFF0000u);
}

TEST(GdiRaster, RectangleAndEllipseExcludeRightAndBottom) {
  Canvas canvas(12, 12);
  canvas.dc->SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  canvas.dc->SelectBrush(Brush::Hollow());
  canvas.dc->Rectangle({1, 1, 5, 4});
  EXPECT_EQ(canvas.Picture(0, 0, 6, 5),
            "......\n"
            ".####.\n"
            ".#..#.\n"
            ".####.\n"
            "......\n");
  canvas.dc->SelectBrush(Brush::Solid(RGB(0, 0, 0)));
  canvas.dc->Ellipse({2, 6, 10, 12});
  for (int y = 6; y < 12; ++y) EXPECT_FALSE(canvas.IsBlack(10, y)) << y;
  EXPECT_TRUE(canvas.IsBlack(9, 9));
  EXPECT_TRUE(canvas.IsBlack(2, 9));
  EXPECT_TRUE(canvas.IsBlack(6, 11));
  EXPECT_FALSE(canvas.IsBlack(1, 9));
}

TEST(GdiRaster, RectangleFillsWithBrushInsidePen) {
  Canvas canvas(6, 6);
  canvas.dc->SelectPen({PS_SOLID, 1, RGB(0, 0, 255)});
  canvas.dc->SelectBrush(Brush::Solid(RGB(255, 0, 0)));
  canvas.dc->Rectangle({0, 0, 4, 4});
  EXPECT_EQ(canvas.At(0, 0), 0x0000FFu);
  EXPECT_EQ(canvas.At(1, 1), 0xFF0000u);
  EXPECT_EQ(canvas.At(3, 3), 0x0000FFu);
  EXPECT_EQ(canvas.At(4, 4), 0xFFFFFFu);
}

TEST(GdiRaster, ClipWithSaveAndRestore) {
  Canvas canvas(10, 10);
  int saved = canvas.dc->SaveDC();
  canvas.dc->IntersectClipRect({2, 2, 5, 5});
  EXPECT_EQ(canvas.dc->GetClipBox(), (Rect{2, 2, 5, 5}));
  canvas.dc->FillSolidRect({0, 0, 10, 10}, RGB(0, 0, 0));
  EXPECT_EQ(canvas.Picture(1, 1, 6, 6),
            ".....\n"
            ".###.\n"
            ".###.\n"
            ".###.\n"
            ".....\n");
  EXPECT_TRUE(canvas.dc->RestoreDC(saved));
  EXPECT_EQ(canvas.dc->GetClipBox(), (Rect{0, 0, 10, 10}));
  canvas.dc->FillSolidRect({9, 9, 10, 10}, RGB(0, 0, 0));
  EXPECT_TRUE(canvas.IsBlack(9, 9));
  EXPECT_FALSE(canvas.dc->RestoreDC(1)) << "nothing left to restore";
}

TEST(GdiRaster, ViewportOriginMovesLogicalCoordinates) {
  Canvas canvas(10, 10);
  canvas.dc->SetViewportOrg(3, 4);
  canvas.dc->SetPixel({0, 0}, RGB(0, 0, 0));
  EXPECT_TRUE(canvas.IsBlack(3, 4));
  EXPECT_EQ(canvas.dc->GetPixel({0, 0}), RGB(0, 0, 0));
  EXPECT_EQ(canvas.dc->GetClipBox(), (Rect{-3, -4, 7, 6}));
  canvas.dc->IntersectClipRect({0, 0, 2, 2});  // logical, so device 3..5
  canvas.dc->SetViewportOrg(0, 0);
  EXPECT_EQ(canvas.dc->GetClipBox(), (Rect{3, 4, 5, 6}));
}

TEST(GdiRaster, FocusRectTwiceRestores) {
  Canvas canvas(8, 8, 0x445566);
  canvas.dc->DrawFocusRect({1, 1, 7, 6});
  EXPECT_NE(canvas.At(1, 1), 0x445566u);
  EXPECT_EQ(canvas.At(2, 1), 0x445566u) << "dotted: every other pixel";
  EXPECT_EQ(canvas.At(3, 3), 0x445566u) << "inside untouched";
  EXPECT_EQ(canvas.At(7, 5), 0x445566u) << "right edge exclusive";
  canvas.dc->DrawFocusRect({1, 1, 7, 6});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(canvas.At(x, y), 0x445566u) << x << "," << y;
}

TEST(GdiRaster, FocusRectDotsFollowTheBrushOrigin) {
  Canvas canvas(8, 8, 0x445566);
  canvas.dc->SetBrushOrg({0, 1});
  canvas.dc->DrawFocusRect({1, 1, 7, 6});
  EXPECT_EQ(canvas.At(1, 1), 0x445566u) << "the dots moved by one pixel";
  EXPECT_NE(canvas.At(2, 1), 0x445566u);
  EXPECT_NE(canvas.At(1, 2), 0x445566u);
}

TEST(GdiRaster, StretchBltTakesNearestPixelsAndCells) {
  // A 2-cell strip: left cell black, right cell white, each 2 x 2.
  Bitmap strip(4, 2);
  auto mem = MakeMemoryDc();
  mem->SelectBitmap(strip);
  mem->FillSolidRect({2, 0, 4, 2}, RGB(255, 255, 255));
  Canvas canvas(8, 4, 0xFF0000);
  canvas.dc->StretchBlt(0, 0, 4, 4, *mem, 0, 0, 2, 2, SRCCOPY);   // black cell doubled
  canvas.dc->StretchBlt(4, 0, 4, 4, *mem, 2, 0, 2, 2, SRCAND);    // white cell: no change
  EXPECT_EQ(canvas.Picture(0, 0, 8, 4), "####....\n####....\n####....\n####....\n");
  EXPECT_EQ(canvas.At(5, 1), 0xFF0000u);
}

TEST(GdiRaster, BlitWithinOneImageHandlesOverlap) {
  Canvas canvas(6, 1);
  for (int x = 0; x < 6; ++x) canvas.dc->SetPixel({x, 0}, RGB(x * 10, 0, 0));
  canvas.dc->BitBlt(1, 0, 5, 1, *canvas.dc, 0, 0, SRCCOPY);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(canvas.At(x, 0), qRgb((x - 1) * 10, 0, 0) & 0xFFFFFF) << x;
}

TEST(GdiRaster, DibRowsTwentyFourBitAndPalette) {
  // Top row first, blue green red; the second row is padded to 4 bytes.
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, /*row 2*/ 0, 0, 255, 9, 9, 9, 0, 0};
  DibRows rows{2, 2, 24, rgb, 8};
  Canvas canvas(8, 4);
  EXPECT_EQ(canvas.dc->StretchDIBits(0, 0, 4, 2, 0, 0, 2, 2, rows), 2);
  EXPECT_EQ(canvas.At(0, 0), 0x0000FFu);
  EXPECT_EQ(canvas.At(1, 0), 0x0000FFu);  // stretched twice across
  EXPECT_EQ(canvas.At(2, 0), 0x00FF00u);
  EXPECT_EQ(canvas.At(0, 1), 0xFF0000u);
  EXPECT_EQ(canvas.At(3, 1), 0x090909u);

  const uint8_t idx[] = {0, 1, 2, 200};
  const ColorRef palette[] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
  DibRows pal{4, 1, 8, idx, 4, palette, 3};
  canvas.dc->StretchDIBits(0, 3, 4, 1, 0, 0, 4, 1, pal);
  EXPECT_EQ(canvas.At(1, 3), 0x040506u);
  EXPECT_EQ(canvas.At(3, 3), 0u) << "index beyond the palette";

  // Bottom-up rows: the source rectangle counts from the bottom row.
  const uint8_t up[] = {1, 1, 1, 0, 2, 2, 2, 0};
  DibRows bottomUp{1, 2, 24, up, 4};
  bottomUp.bottomUp = true;
  canvas.dc->StretchDIBits(6, 0, 1, 2, 0, 0, 1, 2, bottomUp);
  EXPECT_EQ(canvas.At(6, 0), 0x020202u);
  EXPECT_EQ(canvas.At(6, 1), 0x010101u);
}

TEST(GdiRaster, HollowBrushAndWidePen) {
  Canvas canvas(20, 20, 0x00FF00);
  canvas.dc->SelectBrush(Brush::Hollow());
  canvas.dc->SelectPen({PS_SOLID, 3, RGB(0, 0, 0)});
  canvas.dc->Rectangle({4, 4, 16, 16});
  EXPECT_EQ(canvas.At(10, 10), 0x00FF00u);
  EXPECT_TRUE(canvas.IsBlack(4, 10));
  EXPECT_TRUE(canvas.IsBlack(5, 10));
  canvas.dc->FillRect({0, 0, 20, 20}, Brush::Hollow());
  EXPECT_EQ(canvas.At(0, 0), 0x00FF00u);
}

TEST(GdiRaster, DeviceCapsFollowTheTestDepth) {
  Canvas canvas(4, 3);
  EXPECT_EQ(canvas.dc->GetDeviceCaps(BITSPIXEL), 24);
  EXPECT_EQ(canvas.dc->GetDeviceCaps(LOGPIXELSY), 96);
  EXPECT_EQ(canvas.dc->GetDeviceCaps(HORZRES), 4);
  SetScreenBitsPerPixelForTests(8);
  EXPECT_EQ(canvas.dc->GetDeviceCaps(BITSPIXEL) * canvas.dc->GetDeviceCaps(PLANES), 8);
  EXPECT_TRUE(canvas.dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE);
  SetScreenBitsPerPixelForTests(0);
  EXPECT_EQ(canvas.dc->GetDeviceCaps(BITSPIXEL), 24);
}

}  // namespace

namespace {

TEST(GdiRaster, WindowPaintBufferCoversTheClipBox) {
  QImage buffer;
  auto dc = MakeWindowPaintDc(&buffer, {50, 20, 90, 60}, {200, 100});
  EXPECT_EQ(buffer.size(), QSize(40, 40));
  EXPECT_EQ(dc->GetClipBox(), (Rect{50, 20, 90, 60}));
  EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 200);
  dc->SetViewportOrg(0, 0);  // painting code resets it; window coordinates still hold
  dc->FillSolidRect({0, 0, 200, 100}, RGB(255, 0, 0));
  dc->SetPixel({50, 20}, RGB(0, 0, 0));
  dc->SetViewportOrg(-10, 0);
  dc->SetPixel({99, 59}, RGB(0, 0, 255));  // device (89, 59): the last pixel of the buffer
  dc->SetPixel({100, 60}, RGB(0, 0, 255));  // outside: ignored
  EXPECT_EQ(buffer.pixel(0, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(buffer.pixel(1, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(buffer.pixel(39, 39) & 0xFFFFFF, 0x0000FFu);
}

// Two strips far apart are painted over one clip box, but only the strips
// reach the screen: a rectangle reaching into the gap is not shown whole.
TEST(GdiRaster, WindowPaintShowsOnlyTheAreaAskedFor) {
  QImage buffer;
  const QRegion asked = QRegion(0, 10, 200, 10) + QRegion(0, 50, 200, 10);
  auto dc = MakeWindowPaintDc(&buffer, {0, 10, 200, 60}, {200, 100}, &asked);
  EXPECT_TRUE(dc->ShowsWholeRect({5, 12, 7, 18}));
  EXPECT_FALSE(dc->ShowsWholeRect({5, 12, 7, 25}));
  dc->SetViewportOrg(0, 40);  // logical coordinates: y 12 is window y 52
  EXPECT_TRUE(dc->ShowsWholeRect({5, 12, 7, 18}));
  auto whole = MakeWindowPaintDc(&buffer, {0, 10, 200, 60}, {200, 100});
  EXPECT_TRUE(whole->ShowsWholeRect({5, 12, 7, 25}));
}

}  // namespace

namespace {

TEST(GdiRaster, FarCoordinatesAreClippedNotWalked) {
  Canvas canvas(10, 10);
  canvas.dc->SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  canvas.dc->SelectBrush(Brush::Solid(RGB(0, 0, 0)));
  canvas.dc->Rectangle({2, -1000000000, 3, 1000000000});
  canvas.dc->MoveTo(-1000000000, 5);
  canvas.dc->LineTo(1000000000, 5);
  canvas.dc->DrawFocusRect({-100000000, -100000000, 100000000, 100000000});
  canvas.dc->PatBlt(-1000000000, 8, 2000000000, 1, BLACKNESS);
  EXPECT_TRUE(canvas.IsBlack(2, 0));
  EXPECT_TRUE(canvas.IsBlack(7, 5));
  EXPECT_TRUE(canvas.IsBlack(9, 8));
  EXPECT_FALSE(canvas.IsBlack(7, 2));
}

TEST(GdiRaster, RestoreBringsBackObjectsAndModes) {
  Canvas canvas(4, 4);
  Font before = canvas.dc->GetFont();
  int saved = canvas.dc->SaveDC();
  canvas.dc->SelectFont(Font::Create(30, 0, 0, 0, FW_BOLD, false, false, false, 0, 0, 0, 0, 0, "Arial"));
  canvas.dc->SetTextColor(RGB(1, 2, 3));
  canvas.dc->SetBkMode(TRANSPARENT);
  canvas.dc->SetROP2(R2_XORPEN);
  canvas.dc->SelectPen({PS_NULL, 1, 0});
  canvas.dc->SaveDC();
  canvas.dc->SetViewportOrg(5, 5);
  EXPECT_TRUE(canvas.dc->RestoreDC(saved));  // restores past the inner save too
  EXPECT_TRUE(canvas.dc->GetFont().SameAs(before));
  EXPECT_EQ(canvas.dc->GetTextColor(), RGB(0, 0, 0));
  EXPECT_EQ(canvas.dc->GetBkMode(), OPAQUE);
  EXPECT_EQ(canvas.dc->GetROP2(), R2_COPYPEN);
  EXPECT_EQ(canvas.dc->GetPen().style, PS_SOLID);
  EXPECT_EQ(canvas.dc->GetViewportOrg(), (Point{0, 0}));
  EXPECT_FALSE(canvas.dc->RestoreDC(-1));
}

}  // namespace

namespace {

TEST(GdiRaster, FillOfWholeRowsStopsAtTheirEnds) {
  // White (a byte fill) and a colour of unequal bytes over rows 2 and 3,
  // reaching past both sides.
  for (QRgb colour : {qRgb(255, 255, 255), qRgb(0x33, 0x66, 0xCC)}) {
    Canvas canvas(7, 6, qRgb(1, 2, 3));
    canvas.dc->FillSolidRect({-5, 2, 50, 4}, gditest::Ref(colour));
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 7; ++x)
        EXPECT_EQ(canvas.At(x, y), (y == 2 || y == 3) ? colour & 0xFFFFFF : qRgb(1, 2, 3) & 0xFFFFFF) << x << ", " << y;
  }
}

}  // namespace
