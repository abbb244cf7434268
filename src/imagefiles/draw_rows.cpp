// Drawing rows of 24-bit pixels, dithered to the application palette's
// cube on displays of 8 bits per pixel or fewer.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "imagefiles/app_palette.h"
#include "imagefiles/dib_image.h"
#include "imagefiles/dither.h"
#include "imagefiles/row_buffer.h"

namespace {

bool PaletteDisplay(plat::Dc& dc) {
  return dc.GetDeviceCaps(plat::BITSPIXEL) * dc.GetDeviceCaps(plat::PLANES) <= 8;
}

// The colours an 8-bit row's indices stand for under a colour use.
void PaletteColors(const BitmapInfo& info, unsigned colorUse, plat::ColorRef* colors) {
  for (int i = 0; i < 256; ++i) {
    if (colorUse == DIB_PAL_COLORS) {
      colors[i] = g_AppPalette.Colors()[info.bmiIndices[i] & 0xFF];
    } else {
      const RgbQuad& q = info.bmiColors[i];
      colors[i] = plat::RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
  }
}

// Scratch rows of palette indices: drawing happens on the UI thread, so
// these serve every call without allocating per row. Dithered rows and
// spread-out rows may be in use at once, hence two.
enum ScratchUse { kSpread, kDither };
std::vector<uint8_t>& Scratch(ScratchUse use, size_t bytes) {
  static thread_local std::vector<uint8_t> scratch[2];
  if (scratch[use].size() < bytes) scratch[use].resize(bytes);
  return scratch[use];
}

int DrawDib(plat::Dc& dc, int x, int y, int w, int h, int sx, int sy, int sw, int firstScan, int scanCount,
            const unsigned char* bits, const BitmapInfo& info, unsigned colorUse) {
  const BitmapInfoHeader& header = info.bmiHeader;
  plat::ColorRef colors[256];
  plat::DibRows rows;
  rows.width = std::abs(header.biWidth);
  rows.height = scanCount;
  rows.bitsPerPixel = header.biBitCount;
  rows.bits = bits;
  rows.bottomUp = header.biHeight > 0;
  if (header.biBitCount == 1 || header.biBitCount == 4) {
    // The device takes 8-bit index rows; wider ones are spread out first.
    const int in = DibStride(rows.width, header.biBitCount), out = DibStride(rows.width, 8);
    std::vector<uint8_t>& spread = Scratch(kSpread, static_cast<size_t>(out) * scanCount);
    for (int m = 0; m < scanCount; ++m)
      for (int i = 0; i < rows.width; ++i) {
        const uint8_t* row = bits + static_cast<size_t>(m) * in;
        spread[static_cast<size_t>(m) * out + i] = header.biBitCount == 4
                                                       ? ((i & 1) ? (row[i >> 1] & 0x0F) : (row[i >> 1] >> 4))
                                                       : ((row[i >> 3] >> (7 - (i & 7))) & 1);
      }
    rows.bits = spread.data();
    rows.bitsPerPixel = 8;
  }
  if (rows.bitsPerPixel == 8) {
    PaletteColors(info, colorUse, colors);
    rows.palette = colors;
    rows.paletteSize = 256;
  }
  return dc.StretchDIBits(x, y, w, h, sx, sy - firstScan, sw, h, rows);
}

// Destination row of memory row m of the scan lines held in bits.
int DestinationRow(const BitmapInfoHeader& header, int y, int h, int sy, int firstScan, int m) {
  return header.biHeight > 0 ? y + (sy + h - 1 - (firstScan + m)) : y + (firstScan + m - sy);
}

}  // namespace

int DrawRgbRow(plat::Dc& dc, int x, int y, int width, int height, int sourceX, int sourceY, int firstScan,
               int scanCount, const unsigned char* bits, const BitmapInfo* info, unsigned colorUse) {
  if (!info || !bits || width <= 0 || height <= 0 || scanCount <= 0) return 0;
  if (!PaletteDisplay(dc) || info->bmiHeader.biBitCount != 24)
    return DrawDib(dc, x, y, width, height, sourceX, sourceY, width, firstScan, scanCount, bits, *info, colorUse);
  // Every pixel is dithered for the device position it lands on.
  const int rowWidth = std::abs(info->bmiHeader.biWidth);
  const size_t inStride = static_cast<size_t>(DibStride(rowWidth, 24));
  const size_t outStride = static_cast<size_t>(DibStride(rowWidth, 8));
  std::vector<uint8_t>& indices = Scratch(kDither, outStride * scanCount);
  for (int m = 0; m < scanCount; ++m) {
    const int row = DestinationRow(info->bmiHeader, y, height, sourceY, firstScan, m);
    DitherRowToCube(bits + m * inStride, rowWidth, x - sourceX, row, indices.data() + m * outStride);
  }
  BitmapInfo& pal = g_PalIndexBitmapInfo;
  const BitmapInfoHeader saved = pal.bmiHeader;
  pal.bmiHeader.biWidth = rowWidth;
  pal.bmiHeader.biHeight = info->bmiHeader.biHeight;
  const int result = DrawDib(dc, x, y, width, height, sourceX, sourceY, width, firstScan, scanCount,
                             indices.data(), pal, DIB_PAL_COLORS);
  pal.bmiHeader = saved;
  return result;
}

int DrawRgbRowStretched(plat::Dc& dc, int x, int y, int width, int height, int sourceX, int sourceY,
                        int sourceWidth, int firstScan, int scanCount, const unsigned char* bits,
                        const BitmapInfo* info, unsigned colorUse) {
  if (!info || !bits || width <= 0 || height <= 0 || sourceWidth <= 0 || scanCount <= 0) return 0;
  if (!PaletteDisplay(dc) || info->bmiHeader.biBitCount != 24)
    return DrawDib(dc, x, y, width, height, sourceX, sourceY, sourceWidth, firstScan, scanCount, bits, *info,
                   colorUse);
  // Destination pixel i shows source pixel i x sourceWidth / width of the
  // first scan line, dithered at its own column.
  const int rowWidth = std::abs(info->bmiHeader.biWidth);
  std::vector<uint8_t>& indices = Scratch(kDither, static_cast<size_t>(DibStride(width, 8)));
  int64_t sum = 0;
  for (int i = 0; i < width; ++i, sum += sourceWidth) {
    int s = sourceX + static_cast<int>(std::min<int64_t>(sum / width, sourceWidth - 1));
    s = std::clamp(s, 0, rowWidth - 1);
    const unsigned char* p = bits + 3 * s;
    indices[i] = DitherToCube(p[0], p[1], p[2], x + i, y);
  }
  BitmapInfo& pal = g_PalIndexBitmapInfo;
  const BitmapInfoHeader saved = pal.bmiHeader;
  pal.bmiHeader.biWidth = width;
  pal.bmiHeader.biHeight = 1;
  const int result = DrawDib(dc, x, y, width, height, 0, 0, width, 0, 1, indices.data(), pal, DIB_PAL_COLORS);
  pal.bmiHeader = saved;
  return result;
}
