/*
 * Keeps a bitmap handle over a shared Qt image. Construction, loading and BitmapFromImage each
 * leave that image in Format_RGB32, which is what lets GetMonochromeBits read its rows as QRgb
 * values. Copies of a handle share pixels, so a change made through BitmapImage shows in all of
 * them, while Load gives its own handle new pixels.
 */
#include <QPainter>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/qt_dc.h"

namespace plat {

Bitmap::Bitmap() = default;

Bitmap::Bitmap(int width, int height) : d_(std::make_shared<BitmapData>()) {
  // Sizes below 1 are raised to 1, so a 0 x 0 request still gives an image that is not null.
  d_->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  d_->image.fill(Qt::black);
}

bool Bitmap::IsNull() const { return !d_ || d_->image.isNull(); }

Size Bitmap::GetSize() const { return IsNull() ? Size{} : Size{d_->image.width(), d_->image.height()}; }

bool Bitmap::Load(const std::string& path) {
  QImage image(QString::fromStdString(path));
  if (image.isNull()) return false;
  d_ = std::make_shared<BitmapData>();
  d_->image = image.convertToFormat(QImage::Format_RGB32);
  return true;
}

ColorRef Bitmap::GetPixel(int x, int y) const {
  if (IsNull() || !d_->image.rect().contains(x, y)) return 0xFFFFFFFF;
  return FromQRgb(d_->image.pixel(x, y));
}

std::vector<uint8_t> Bitmap::GetMonochromeBits(int* bytesPerRow) const {
  Size s = GetSize();
  // A width of 10 takes (10 + 7) / 8 = 2 bytes; pixel 9 is then bit 0x40 of byte 1.
  int stride = (s.cx + 7) / 8;
  if (bytesPerRow) *bytesPerRow = stride;
  std::vector<uint8_t> bits(size_t(stride) * s.cy, 0);
  for (int y = 0; y < s.cy; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(d_->image.constScanLine(y));
    for (int x = 0; x < s.cx; ++x)
      if (std::max({qRed(row[x]), qGreen(row[x]), qBlue(row[x])}) >= 128) bits[size_t(y) * stride + x / 8] |= 0x80 >> (x & 7);
  }
  return bits;
}

QImage* BitmapImage(const Bitmap& bitmap) { return bitmap.IsNull() ? nullptr : &bitmap.data()->image; }

Bitmap BitmapFromImage(const QImage& image) {
  Bitmap b(1, 1);
  b.data()->image = image.convertToFormat(QImage::Format_RGB32);
  return b;
}

const QFont& QtFont(const Font& font) { return font.data()->qfont; }

}  // namespace plat
