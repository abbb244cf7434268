// The one rule that turns a 24-bit pixel into an application palette index:
// an ordered dither onto the 6 x 6 x 6 cube. Everything that converts
// 24-bit pixels to the palette (drawing on 8-bit displays, GIF output of
// 24-bit images, thumbnails, animation frames) goes through DitherToCube.
#pragma once

#include <cstdint>

struct DitherTables {
  // [0][v] = v mod 51; [1][v] = 36 x (v div 51) (blue); [2][v] = 6 x (v div 51)
  // (green); [3][v] = v div 51 (red).
  int cubeLevels[4][256];
  // Blue, green and red threshold matrices, [row & 7][column & 7], 0 to 50.
  int thresholds[3][8][8];
};

extern const DitherTables g_DitherTables;
inline constexpr const int (&g_CubeLevels)[4][256] = g_DitherTables.cubeLevels;
inline constexpr const int (&g_DitherThresholds)[3][8][8] = g_DitherTables.thresholds;

// Palette index (20 to 235) of the pixel blue, green, red drawn at column x
// and row y of the destination.
inline uint8_t DitherToCube(uint8_t blue, uint8_t green, uint8_t red, int x, int y) {
  const int row = y & 7, col = x & 7;
  const int* rem = g_DitherTables.cubeLevels[0];
  int index = 20 + g_DitherTables.cubeLevels[1][blue] + g_DitherTables.cubeLevels[2][green] +
              g_DitherTables.cubeLevels[3][red];
  if (g_DitherTables.thresholds[0][row][col] < rem[blue]) index += 36;
  if (g_DitherTables.thresholds[1][row][col] < rem[green]) index += 6;
  if (g_DitherTables.thresholds[2][row][col] < rem[red]) index += 1;
  return static_cast<uint8_t>(index);
}

// Converts width pixels of 3-byte blue, green, red to palette indices; the
// first pixel lands at destination column x of row y.
void DitherRowToCube(const uint8_t* bgr, int width, int x, int y, uint8_t* out);
