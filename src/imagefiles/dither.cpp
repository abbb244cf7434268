/*
 * Builds the dithering tables at compile time and turns rows of blue, green, red pixels into one
 * byte each. DitherRowToCube only walks the row; DitherToCube makes each byte from the pixel's
 * channels and position.
 */
#include "imagefiles/dither.h"

namespace {

constexpr DitherTables MakeTables() {
  DitherTables t{};
  for (int v = 0; v < 256; ++v) {
    // Steps of 51 split 0..255 into levels 0 to 5: v = 130 leaves remainder 28 and level 2, stored
    // as 72, 12 and 2. With these weights, three levels add up to a distinct number in 0..215.
    t.cubeLevels[0][v] = v % 51;
    t.cubeLevels[1][v] = 36 * (v / 51);
    t.cubeLevels[2][v] = 6 * (v / 51);
    t.cubeLevels[3][v] = v / 51;
  }
  // The matrices are tuned data, one per channel so that the three
  // channels never round up in step.
  constexpr int kThresholds[3][8][8] = {
      {{19, 41, 16, 47, 21, 44, 18, 45},
       {29, 3, 35, 10, 31, 6, 37, 12},
       {13, 48, 22, 41, 15, 50, 25, 38},
       {32, 6, 25, 0, 34, 9, 28, 2},
       {21, 43, 17, 45, 20, 42, 17, 46},
       {30, 5, 37, 11, 29, 4, 36, 10},
       {14, 49, 24, 39, 13, 49, 23, 40},
       {33, 8, 27, 2, 33, 7, 26, 1}},
      {{36, 8, 33, 14, 38, 11, 35, 12},
       {46, 20, 2, 27, 48, 23, 4, 29},
       {30, 15, 39, 8, 32, 17, 42, 5},
       {49, 23, 42, 17, 1, 26, 45, 19},
       {38, 10, 34, 12, 37, 9, 34, 13},
       {47, 22, 4, 28, 46, 21, 3, 27},
       {31, 16, 41, 6, 30, 16, 40, 7},
       {0, 25, 44, 19, 0, 24, 43, 18}},
      {{3, 25, 0, 31, 5, 28, 2, 29},
       {13, 37, 19, 44, 15, 40, 21, 46},
       {47, 32, 6, 25, 49, 34, 9, 25},
       {18, 40, 9, 34, 18, 43, 12, 36},
       {5, 27, 1, 29, 4, 26, 1, 30},
       {14, 39, 21, 45, 13, 38, 20, 44},
       {48, 33, 8, 23, 47, 33, 7, 24},
       {17, 42, 11, 36, 17, 41, 10, 35}},
  };
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) t.thresholds[c][r][k] = kThresholds[c][r][k];
  return t;
}

}  // namespace

constinit const DitherTables g_DitherTables = MakeTables();

void DitherRowToCube(const uint8_t* bgr, int width, int x, int y, uint8_t* out) {
  // Passing x + i gives a row handed over in pieces the same positions as a whole one.
  for (int i = 0; i < width; ++i, bgr += 3) out[i] = DitherToCube(bgr[0], bgr[1], bgr[2], x + i, y);
}
