#include "imageeditor/gif_export.h"

#include "imagefiles/app_palette.h"
#include "imagefiles/dither.h"
#include "imagefiles/gif_image.h"

std::vector<uint8_t> EncodePaletteGif(RowBuffer rows, int width, int height, bool interlaced,
                                      const std::function<bool(int x, int y)>& transparent) {
  ZKTGif gif;
  if (!rows || !gif.Create(width, height, 8)) return {};
  RgbQuad* colors = gif.GetColorTable();
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = g_AppLogPalette.palPalEntry[size_t(i)];
    colors[i].rgbRed = e.peRed, colors[i].rgbGreen = e.peGreen, colors[i].rgbBlue = e.peBlue;
  }
  for (int y = 0; y < height; ++y) {
    uint8_t* out = gif.ScanLine(height - 1 - y);
    DitherRowToCube(rows[y], width, 0, y, out);
    if (transparent)
      for (int x = 0; x < width; ++x)
        if (transparent(x, y)) out[x] = 0;
  }
  gif.m_nTransparentIndex = transparent ? 0 : -1;
  gif.m_nInterlace = interlaced ? 1 : 0;
  gif.m_nLogicalWidth = width;
  gif.m_nLogicalHeight = height;
  return gif.EncodeToBytes();
}
