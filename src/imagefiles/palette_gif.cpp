#include "imagefiles/palette_gif.h"

#include "imagefiles/app_palette.h"
#include "imagefiles/dither.h"

bool DitherRowsToAppPaletteGif(RowBuffer rows, int width, int height, ZKTGif& gif) {
  if (!rows || !gif.Create(width, height, 8)) return false;
  if (g_AppLogPalette.palNumEntries == 0) BuildAppPalette();
  gif.SetColorEntries(256);
  RgbQuad* colors = gif.GetColorTable();
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = g_AppLogPalette.palPalEntry[static_cast<size_t>(i)];
    colors[i] = RgbQuad{e.peBlue, e.peGreen, e.peRed, 0};
  }
  for (int y = 0; y < height; ++y) DitherRowToCube(rows[y], width, 0, y, gif.ScanLine(height - 1 - y));
  gif.m_nTransparentIndex = -1;
  gif.m_nInterlace = 0;
  return true;
}
