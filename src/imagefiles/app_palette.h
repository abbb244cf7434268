// The application palette shared by everything that draws or writes 8-bit
// images: a 6 x 6 x 6 colour cube in entries 20 to 235.
#pragma once

#include "imagefiles/bitmap_info.h"

// Index of the cube colour with the given levels (each 0 to 5).
constexpr int CubeIndex(int redLevel, int greenLevel, int blueLevel) {
  return 20 + 36 * blueLevel + 6 * greenLevel + redLevel;
}

extern ColorPalette g_AppPalette;
// The logical palette g_AppPalette is made from; image writers take it as
// the palette of 8-bit output.
extern LogPalette g_AppLogPalette;
// Header for drawing rows of palette indices with DIB_PAL_COLORS: index i
// selects entry i. Users set width, height and image size before drawing.
extern BitmapInfo g_PalIndexBitmapInfo;

// Fills the three tables above. Start-up calls it once; calling it again
// rebuilds the same tables. Linux displays have no system palette, so the
// entries outside the cube are black.
void BuildAppPalette();
