/*
 * Makes a GIF in memory in two steps: RowsToGif converts the rows, then the result is encoded with
 * a logical screen matching the image.
 */
#include "imageeditor/gif_export.h"

#include "imagefiles/palette_gif.h"

std::vector<uint8_t> EncodePaletteGif(RowBuffer rows, int width, int height, bool interlaced,
                                      const std::function<bool(int x, int y)>& transparent) {
  ZKTGif gif;
  if (!RowsToGif(rows, width, height, gif, transparent)) return {};
  gif.m_nInterlace = interlaced ? 1 : 0;
  gif.m_nLogicalWidth = width;
  gif.m_nLogicalHeight = height;
  return gif.EncodeToBytes();
}
