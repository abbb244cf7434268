/*
 * Writes the solid and many-coloured pictures that tests load back. BMPs go through a three-byte
 * row buffer, which is freed whether or not the write succeeds, while GIFs are built as 8-bit
 * indices over a 256-entry colour table. Both many-coloured writers take their colours from
 * ManyColour by the same index formula, so equal arguments describe the same picture.
 */
#include "anim_test_util.h"

#include "imagefiles/gif_image.h"
#include "imagefiles/row_buffer.h"
#include "imagefiles/toolkit_image.h"

namespace animtest {

bool WriteSolidBmp(const std::string& path, int w, int h, Rgb color) {
  RowBuffer rows = AllocRowBuffer(w, h, 3);
  if (!rows) return false;
  FillRowBuffer(rows, w, h, color.r, color.g, color.b);
  const bool ok = WriteImageFile(path, rows, w, h, kFileTypeBmp, 24) != 0;
  FreeRowBuffer(rows, w, h);
  return ok;
}

bool WriteSolidGif(const std::string& path, int w, int h, Rgb color) {
  ZKTGif gif;
  if (!gif.Create(w, h, 8)) return false;
  gif.SetColorEntries(256);
  // Only entry 1 is set, since every pixel uses index 1.
  gif.GetColorTable()[1] = RgbQuad{color.b, color.g, color.r, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) gif.ScanLine(y)[x] = 1;
  return gif.Save(path) != 0;
}

Rgb ManyColour(int i) { return {uint8_t(i), uint8_t(255 - i), uint8_t(i * 37 % 256)}; }

bool WriteManyColourGif(const std::string& path, int w, int h, int colours, int transparent) {
  ZKTGif gif;
  if (!gif.Create(w, h, 8)) return false;
  gif.SetColorEntries(256);
  for (int i = 0; i < 256; ++i) {
    const Rgb c = ManyColour(i);
    gif.GetColorTable()[i] = RgbQuad{c.b, c.g, c.r, 0};
  }
  // The remainder keeps indices below `colours`: with w = 4 and 5 colours, pixel (1, 1) gets 5 % 5
  // = 0. A `colours` of zero would divide by zero.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) gif.ScanLine(h - 1 - y)[x] = uint8_t((x + w * y) % colours);
  gif.m_nTransparentIndex = transparent;
  return gif.Save(path) != 0;
}

bool WriteManyColourBmp(const std::string& path, int w, int h, int colours) {
  RowBuffer rows = AllocRowBuffer(w, h, 3);
  if (!rows) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = ManyColour((x + w * y) % colours);
      rows[y][3 * x] = c.b, rows[y][3 * x + 1] = c.g, rows[y][3 * x + 2] = c.r;
    }
  const bool ok = WriteImageFile(path, rows, w, h, kFileTypeBmp, 24) != 0;
  FreeRowBuffer(rows, w, h);
  return ok;
}

}  // namespace animtest
