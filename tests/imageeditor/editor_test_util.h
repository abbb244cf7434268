// Small images and objects for the image editor's tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "imageeditor/layer.h"
#include "imageeditor/row_util.h"

namespace edtest {

struct Bgr {
  uint8_t b = 0, g = 0, r = 0;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};

// Rows of one colour.
inline RowBuffer SolidRows(int w, int h, Bgr c) {
  RowBuffer rows = AllocRowBuffer(w, h, 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[y][x * 3] = c.b, rows[y][x * 3 + 1] = c.g, rows[y][x * 3 + 2] = c.r;
  return rows;
}

inline Bgr At(RowBuffer rows, int x, int y) { return {rows[y][x * 3], rows[y][x * 3 + 1], rows[y][x * 3 + 2]}; }

// An object of one colour at (x, y); alpha rows filled with `alpha` unless negative.
inline CLayer* SolidObject(int x, int y, int w, int h, Bgr c, int alpha) {
  auto* o = new CLayer(plat::Rect{x, y, x + w, y + h});
  RowBuffer a = nullptr;
  if (alpha >= 0) {
    a = AllocRowBuffer(w, h, 1);
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) a[i][j] = static_cast<uint8_t>(alpha);
  }
  o->AdoptRows(SolidRows(w, h, c), a, w, h);
  o->m_x = x;
  o->m_y = y;
  return o;
}

// A bottom-up canvas over an image rectangle.
struct TestCanvas {
  std::vector<uint8_t> bits;
  LayerCanvas canvas;
  // With a step, only every step-th row and column from the top-left is
  // kept, as in a reduced view.
  TestCanvas(plat::Rect r, Bgr fill, int step = 1) {
    canvas = {nullptr, 0, r, step, step};
    canvas.stride = canvas.ColumnCount() * LayerCanvas::kPixelBytes;
    bits.assign(static_cast<size_t>(canvas.stride) * canvas.RowCount(), 0);
    canvas.bits = bits.data();
    for (int y = r.top; y < r.bottom; y += step)
      for (int x = r.left; x < r.right; x += step) Set(x, y, fill);
  }
  void Set(int x, int y, Bgr c) {
    uint8_t* p = canvas.PixelAt(x, y);
    p[0] = c.b, p[1] = c.g, p[2] = c.r;
  }
  Bgr Get(int x, int y) const {
    const uint8_t* p = canvas.PixelAt(x, y);
    return {p[0], p[1], p[2]};
  }
};

}  // namespace edtest
