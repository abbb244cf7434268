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
  gif.GetColorTable()[1] = RgbQuad{color.b, color.g, color.r, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) gif.ScanLine(y)[x] = 1;
  return gif.Save(path) != 0;
}


}  // namespace animtest
