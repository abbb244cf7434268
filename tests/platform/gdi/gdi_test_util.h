// Small helpers for the pixel tests: a white canvas and pixel reads.
#pragma once

#include <QImage>

#include <memory>
#include <string>

#include "platform/gdi/qt_dc.h"

namespace gditest {

inline plat::ColorRef Ref(QRgb c) { return plat::RGB(qRed(c), qGreen(c), qBlue(c)); }

struct Canvas {
  QImage image;
  std::unique_ptr<plat::Dc> dc;
  Canvas(int w, int h, QRgb fill = qRgb(255, 255, 255)) : image(w, h, QImage::Format_RGB32) {
    image.fill(fill);
    dc = plat::MakeImageDc(&image);
  }
  QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
  bool IsBlack(int x, int y) const { return At(x, y) == 0; }
  // Rows of '#' (black) and '.' (anything else) over a box, for readable expectations.
  std::string Picture(int x0, int y0, int x1, int y1) const {
    std::string s;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) s += IsBlack(x, y) ? '#' : '.';
      s += '\n';
    }
    return s;
  }
};

}  // namespace gditest
