// The application palette, the cube dither rule and row buffers.
#include <gtest/gtest.h>

#include "imagefiles/app_palette.h"
#include "imagefiles/dither.h"
#include "imagefiles/image_limits.h"
#include "imagefiles/row_buffer.h"

TEST(AppPalette, CubeInTheMiddleBlackAround) {
  BuildAppPalette();
  EXPECT_EQ(g_AppLogPalette.palVersion, 0x300);
  EXPECT_EQ(g_AppLogPalette.palNumEntries, 256);
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = g_AppLogPalette.palPalEntry[i];
    if (i < 20 || i > 235) {
      EXPECT_EQ(e, (PaletteEntry{0, 0, 0, 0})) << i;
      continue;
    }
    // Red changes fastest, then green, then blue. Entry 25 has c = 5, so red is at level 5 (255)
    // and the rest at 0; entry 235 has c = 215, all three at level 5, which is white.
    const int c = i - 20;
    EXPECT_EQ(e, (PaletteEntry{uint8_t(51 * (c % 6)), uint8_t(51 * (c / 6 % 6)), uint8_t(51 * (c / 36)), PC_NOCOLLAPSE}))
        << i;
  }
  EXPECT_EQ(CubeIndex(5, 0, 0), 25);
  EXPECT_EQ(CubeIndex(0, 0, 5), 200);
  EXPECT_EQ(g_AppPalette.GetEntryCount(), 256);
  EXPECT_EQ(g_AppPalette.Colors()[235], plat::RGB(255, 255, 255));
  EXPECT_EQ(g_AppPalette.Colors()[25], plat::RGB(255, 0, 0));

  const BitmapInfoHeader& h = g_PalIndexBitmapInfo.bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biXPelsPerMeter, 1);
  EXPECT_EQ(h.biClrUsed, 256u);
  EXPECT_EQ(h.biClrImportant, 0u);
  // The indices map each pixel value to the palette entry of the same number.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(g_PalIndexBitmapInfo.bmiIndices[i], i);
}

TEST(CubeDither, TablesHoldTheLevelsAndThresholds) {
  // Table 0 gives the remainder of value / 51; tables 1 to 3 give the level times 36, 6 and 1, the
  // cube weights of blue, green and red. So 102 is level 2, and table 2 holds 2 * 6 = 12.
  EXPECT_EQ(g_CubeLevels[0][255], 0);
  EXPECT_EQ(g_CubeLevels[0][50], 50);
  EXPECT_EQ(g_CubeLevels[1][255], 180);
  EXPECT_EQ(g_CubeLevels[2][102], 12);
  EXPECT_EQ(g_CubeLevels[3][101], 1);
  EXPECT_EQ(g_DitherThresholds[0][0][0], 19);
  EXPECT_EQ(g_DitherThresholds[1][7][0], 0);
  EXPECT_EQ(g_DitherThresholds[2][2][4], 49);
  EXPECT_EQ(g_DitherThresholds[0][2][5], 50);
}

TEST(CubeDither, EdgeValues) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // 255 is level 5 with remainder 0, so no threshold can push it past the top of the cube.
      EXPECT_EQ(DitherToCube(255, 255, 255, x, y), 235);
      EXPECT_EQ(DitherToCube(0, 0, 0, x, y), 20);
      // 51 is exactly level 1: a zero remainder never rounds up.
      EXPECT_EQ(DitherToCube(51, 51, 51, x, y), CubeIndex(1, 1, 1));
      // 50 is level 0 with remainder 50: up wherever the threshold is below 50.
      const int blue = g_DitherThresholds[0][y][x] < 50 ? 1 : 0;
      // At (0, 0) the threshold is 19, so blue 50 goes up to level 1, index 20 + 36 = 56.
      EXPECT_EQ(DitherToCube(50, 0, 0, x, y), CubeIndex(0, 0, blue)) << x << "," << y;
    }
  // Blue 50 at (5, 2) meets the threshold 50 and stays at level 0.
  EXPECT_EQ(DitherToCube(50, 0, 0, 5, 2), 20);
}

TEST(CubeDither, PatternFollowsTheDestinationColumn) {
  uint8_t row[3 * 8];
  for (int i = 0; i < 8; ++i) {
    row[3 * i] = 30;       // blue
    row[3 * i + 1] = 130;  // green
    row[3 * i + 2] = 200;  // red
  }
  uint8_t at3[8], at4[8];
  DitherRowToCube(row, 8, 3, 0, at3);
  DitherRowToCube(row, 8, 4, 0, at4);
  EXPECT_EQ(at3[0], DitherToCube(30, 130, 200, 3, 0));
  EXPECT_NE(std::vector<uint8_t>(at3, at3 + 8), std::vector<uint8_t>(at4, at4 + 8));
  // The row has one colour throughout, so only the column can change the result. Pixel i + 1 drawn
  // from column 3 and pixel i drawn from column 4 both land on column 4 + i.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(at3[i + 1], at4[i]);
}

TEST(RowBuffers, ContiguousAndPerRow) {
  RowBuffer rows = AllocRowBuffer(4, 3, 3);
  ASSERT_NE(rows, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i], rows[0] + 12 * i);
  FillRowBuffer(rows, 4, 3, 255, 0, 0);
  // Twelve pixels are walked from rows[0] alone, which works because the three rows of 4 lie end
  // to end with no padding.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(rows[0][3 * i], 0) << i;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(rows[0][3 * i + 2], 255) << i;
  ClearRowBuffer(rows, 4, 3, 3);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(rows[0][i], 0);
  FreeRowBuffer(rows, 4, 3);

  RowBuffer empty = AllocRowBuffer(0, 5, 3);
  // Zero width still gives an array of row pointers, each null, and that array has to be freed
  // too.
  ASSERT_NE(empty, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(empty[i], nullptr);
  FreeRowBuffer(empty, 0, 5);
  FreeRowBuffer(nullptr, 0, 0);

  RowBuffer separate = AllocRowBufferRows(2, 2, 3);
  ASSERT_NE(separate, nullptr);
  FillRowBuffer(separate, 2, 2, 1, 2, 3);
  // The fill takes red, green, blue but stores blue first: byte 3 is the second pixel's blue (3),
  // byte 5 its red (1).
  EXPECT_EQ(separate[1][3], 3);
  EXPECT_EQ(separate[1][5], 1);
  FreeRowBufferRows(separate, 2, 2);
  FreeRowBufferRows(nullptr, 0, 0);
}

TEST(RowBuffers, SizesBeyondTheLimitAreRefused) {
  // These sizes do not fit in 32 bits: 70000 * 70000 is 4.9 billion, and 2^20 * 2^20 would wrap to
  // 0 and look like a tiny request.
  EXPECT_EQ(AllocRowBuffer(70000, 70000, 3), nullptr);
  EXPECT_EQ(AllocRowBufferRows(1 << 20, 1 << 20, 1), nullptr);
  EXPECT_EQ(AllocRowBuffer(-1, 3, 3), nullptr);
}
