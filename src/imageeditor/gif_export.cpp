#include "imageeditor/gif_export.h"

#include "imagefiles/palette_gif.h"

std::vector<uint8_t> EncodePaletteGif(RowBuffer rows, int width, int height, bool interlaced,
                                      const std::function<bool(int x, int y)>& transparent) {
  ZKTGif gif;
  if (!DitherRowsToAppPaletteGif(rows, width, height, gif)) return {};
  if (transparent)
    for (int y = 0; y < height; ++y) {
      uint8_t* out = gif.ScanLine(height - 1 - y);
      for (int x = 0; x < width; ++x)
        if (transparent(x, y)) out[x] = 0;
    }
  gif.m_nTransparentIndex = transparent ? 0 : -1;
  gif.m_nInterlace = interlaced ? 1 : 0;
  gif.m_nLogicalWidth = width;
  gif.m_nLogicalHeight = height;
  return gif.EncodeToBytes();
}
