// Drawing 24-bit rows: untouched on deep displays, dithered to the cube
// on palette displays.
#include <gtest/gtest.h>

#include "imagefiles/app_palette.h"
#include "imagefiles/dither.h"
#include "imagefiles/row_buffer.h"

namespace {

// Holds one 12-pixel row of 24 bits and its header. Each test sets the screen depth first, since
// the depth decides whether that row is drawn as it is or dithered.
class DrawRows : public testing::Test {
 protected:
  void SetUp() override {
    // The palette tests look up their expected colours in g_AppPalette, so it is built before any
    // of them runs.
    BuildAppPalette();
    header_.bmiHeader.biWidth = kWidth;
    header_.bmiHeader.biHeight = 1;
    header_.bmiHeader.biBitCount = 24;
    // 36 bytes are already a multiple of four, so row_ needs no padding.
    header_.bmiHeader.biSizeImage = 3 * kWidth;
    // This header is a global that one of the tests changes, so its width is set again for each
    // test.
    g_PalIndexBitmapInfo.bmiHeader.biWidth = kWidth;
    g_PalIndexBitmapInfo.bmiHeader.biHeight = 1;
    // Three ramps at different speeds make all twelve pixels different. They stay within a byte:
    // at i = 11 blue is 119, green 123 and red 143.
    for (int i = 0; i < kWidth; ++i) {
      row_[3 * i] = uint8_t(20 + 9 * i);       // blue
      row_[3 * i + 1] = uint8_t(200 - 7 * i);  // green
      row_[3 * i + 2] = uint8_t(13 * i);       // red
    }
  }
  // The screen depth is global too and would otherwise carry over into the next test.
  void TearDown() override { plat::SetScreenBitsPerPixelForTests(0); }

  static constexpr int kWidth = 12;
  BitmapInfo header_;
  uint8_t row_[3 * kWidth];
};

plat::ColorRef CubeColor(int index) { return g_AppPalette.Colors()[index]; }

}  // namespace

TEST_F(DrawRows, DeepDisplayGetsTheRowUntouched) {
  plat::SetScreenBitsPerPixelForTests(24);
  auto dc = plat::MakeMemoryDc();
  dc->SelectBitmap(plat::Bitmap(20, 4));
  EXPECT_EQ(DrawRgbRow(*dc, 3, 2, kWidth, 1, 0, 0, 0, 1, row_, &header_, DIB_RGB_COLORS), 1);
  for (int i = 0; i < kWidth; ++i)
    EXPECT_EQ(dc->GetPixel({3 + i, 2}), plat::RGB(row_[3 * i + 2], row_[3 * i + 1], row_[3 * i])) << i;
  // Pixels alone can't show the depth of the rows handed to the dc, so a recording dc is asked for
  // it.
  std::string log;
  auto recording = plat::MakeRecordingDc(&log);
  DrawRgbRow(*recording, 0, 0, kWidth, 1, 0, 0, 0, 1, row_, &header_, DIB_RGB_COLORS);
  EXPECT_NE(log.find("from 24-bit"), std::string::npos) << log;
}

TEST_F(DrawRows, PaletteDisplayDrawsTheDitheredCube) {
  plat::SetScreenBitsPerPixelForTests(8);
  // The dither depends on the position on the destination. An odd and an even start catch a
  // pattern that counts from the start of the row instead.
  for (int x : {3, 4}) {
    SCOPED_TRACE(x);
    auto dc = plat::MakeMemoryDc();
    dc->SelectBitmap(plat::Bitmap(20, 8));
    EXPECT_EQ(DrawRgbRow(*dc, x, 5, kWidth, 1, 0, 0, 0, 1, row_, &header_, DIB_RGB_COLORS), 1);
    for (int i = 0; i < kWidth; ++i) {
      const uint8_t* p = row_ + 3 * i;
      // The position passed is x + i, not i: with x = 3 the first pixel is dithered as column 3 of
      // row 5.
      EXPECT_EQ(dc->GetPixel({x + i, 5}), CubeColor(DitherToCube(p[0], p[1], p[2], x + i, 5))) << i;
    }
  }
  // The caller's index header is left as the caller set it.
  EXPECT_EQ(g_PalIndexBitmapInfo.bmiHeader.biWidth, kWidth);
  std::string log;
  auto recording = plat::MakeRecordingDc(&log);
  // The row handed over is 24-bit, yet the dc must receive palette indices.
  DrawRgbRow(*recording, 0, 0, kWidth, 1, 0, 0, 0, 1, row_, &header_, DIB_RGB_COLORS);
  EXPECT_NE(log.find("from 8-bit"), std::string::npos) << log;
}

TEST_F(DrawRows, StretchedRowOnAPaletteDisplay) {
  plat::SetScreenBitsPerPixelForTests(8);
  auto dc = plat::MakeMemoryDc();
  dc->SelectBitmap(plat::Bitmap(40, 2));
  const int width = 30, sourceWidth = kWidth;
  DrawRgbRowStretched(*dc, 2, 1, width, 1, 0, 0, sourceWidth, 0, 1, row_, &header_, DIB_RGB_COLORS);
  for (int i = 0; i < width; ++i) {
    // Each destination pixel takes the source pixel at i * 12 / 30, rounded down: 0 to 2 take
    // pixel 0, 3 and 4 take pixel 1, and 29 takes pixel 11. Dithering uses the destination column,
    // so copies of one source pixel may still come out in different colours.
    const uint8_t* p = row_ + 3 * (i * sourceWidth / width);
    EXPECT_EQ(dc->GetPixel({2 + i, 1}), CubeColor(DitherToCube(p[0], p[1], p[2], 2 + i, 1))) << i;
  }
}

TEST_F(DrawRows, IndexRowsUseTheirColourTable) {
  plat::SetScreenBitsPerPixelForTests(24);
  BitmapInfo info;
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 8;
  info.bmiColors[7] = RgbQuad{10, 20, 30, 0};
  // Three indices and one byte of padding.
  const uint8_t indices[4] = {7, 200, 7, 0};
  auto dc = plat::MakeMemoryDc();
  dc->SelectBitmap(plat::Bitmap(4, 1));
  DrawRgbRow(*dc, 0, 0, 3, 1, 0, 0, 0, 1, indices, &info, DIB_RGB_COLORS);
  EXPECT_EQ(dc->GetPixel({0, 0}), plat::RGB(30, 20, 10));
  EXPECT_EQ(dc->GetPixel({2, 0}), plat::RGB(30, 20, 10));
  // Palette indices select application palette entries.
  g_PalIndexBitmapInfo.bmiHeader.biWidth = 3;
  // The same bytes are drawn again, but now index 200 is looked up in the application palette and
  // not in the colour table of info.
  DrawRgbRow(*dc, 0, 0, 3, 1, 0, 0, 0, 1, indices, &g_PalIndexBitmapInfo, DIB_PAL_COLORS);
  EXPECT_EQ(dc->GetPixel({1, 0}), CubeColor(200));
}

TEST_F(DrawRows, OneAndFourBitRowsDrawThroughTheirTable) {
  plat::SetScreenBitsPerPixelForTests(24);
  BitmapInfo info;
  info.bmiHeader.biWidth = 5;
  info.bmiHeader.biHeight = 1;
  // Quads are b, g, r, so entry 1 is red and entry 0xA is blue.
  info.bmiColors[1] = RgbQuad{0, 0, 255, 0};
  info.bmiColors[0xA] = RgbQuad{255, 0, 0, 0};
  auto dc = plat::MakeMemoryDc();
  dc->SelectBitmap(plat::Bitmap(5, 1));
  info.bmiHeader.biBitCount = 4;
  // The high half of a byte is the left pixel, giving 1, A, 0, 1, A. The low half of the third
  // byte lies past the width of 5 and isn't drawn.
  const uint8_t four[4] = {0x1A, 0x01, 0xA0, 0};
  DrawRgbRow(*dc, 0, 0, 5, 1, 0, 0, 0, 1, four, &info, DIB_RGB_COLORS);
  const plat::ColorRef red = plat::RGB(255, 0, 0), blue = plat::RGB(0, 0, 255), black = 0;
  EXPECT_EQ(dc->GetPixel({0, 0}), red);
  EXPECT_EQ(dc->GetPixel({1, 0}), blue);
  EXPECT_EQ(dc->GetPixel({2, 0}), black);
  EXPECT_EQ(dc->GetPixel({4, 0}), blue);
  // The same table serves the 1-bit row, where a set bit picks entry 1 and the highest bit is the
  // leftmost pixel.
  info.bmiHeader.biBitCount = 1;
  const uint8_t one[4] = {0x90, 0, 0, 0};  // 1 0 0 1 0
  DrawRgbRow(*dc, 0, 0, 5, 1, 0, 0, 0, 1, one, &info, DIB_RGB_COLORS);
  EXPECT_EQ(dc->GetPixel({0, 0}), red);
  EXPECT_EQ(dc->GetPixel({1, 0}), black);
  EXPECT_EQ(dc->GetPixel({3, 0}), red);
}
