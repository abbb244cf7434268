/*
 * Keeps a row of small pictures of one nominal size and hands them out as pixmaps or icons by
 * index. Pictures come in either cut from a bitmap strip or as raw BGR rows scaled to size. Icons
 * are made from the pixmaps when ImageIcon first needs them and then kept, so code that changes a
 * picture must also drop its icon.
 */
#include "platform/ui/image_list.h"

#include <QImage>
#include <QPixmap>

#include <vector>

#include "platform/ui/qt_ui.h"

namespace plat {

struct ImageList::Impl {
  int cx, cy;
  std::vector<QPixmap> images;
  // May be shorter than `images`; a null entry means not made yet.
  std::vector<QIcon> icons;  // one per picture, made when first asked for
};

namespace {

QImage FromBgr(int width, int height, const uint8_t* rows) {
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    // Source rows are packed while QImage pads its rows to 4 bytes, so each side finds its own row
    // start: at width 3 the source steps 9 bytes, the image 12.
    const uint8_t* src = rows + static_cast<size_t>(y) * width * 3;
    uchar* dst = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  return image;
}

}  // namespace

// Sizes below 1 become 1; a width of 0 would keep the strip loop from advancing.
ImageList::ImageList(int cx, int cy) : impl_(std::make_unique<Impl>(Impl{std::max(1, cx), std::max(1, cy), {}, {}})) {}
ImageList::~ImageList() = default;

Size ImageList::ImageSize() const { return {impl_->cx, impl_->cy}; }
int ImageList::GetImageCount() const { return static_cast<int>(impl_->images.size()); }

int ImageList::AddBitmapStrip(std::string_view path, ColorRef maskColor) {
  QImage strip(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
  if (strip.isNull()) return 0;
  // Gives every pixel 32 bits with alpha, which the row access below relies on.
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  const QRgb mask = qRgb(GetRValue(maskColor), GetGValue(maskColor), GetBValue(maskColor));
  for (int y = 0; y < strip.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x) {
      // Alpha is left out of the comparison; 0 is fully transparent.
      if ((row[x] & 0xFFFFFF) == (mask & 0xFFFFFF)) row[x] = 0;
    }
  }
  int added = 0;
  // A remainder narrower than one image is dropped: width 40 with cx 16 gives images at 0 and 16.
  for (int x = 0; x + impl_->cx <= strip.width(); x += impl_->cx) {
    impl_->images.push_back(QPixmap::fromImage(strip.copy(x, 0, impl_->cx, std::min(impl_->cy, strip.height()))));
    ++added;
  }
  return added;
}

int ImageList::AddBgrRows(int width, int height, const uint8_t* rows) {
  if (width <= 0 || height <= 0 || !rows) return -1;
  impl_->images.push_back(QPixmap::fromImage(
      FromBgr(width, height, rows).scaled(impl_->cx, impl_->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  return GetImageCount() - 1;
}

bool ImageList::ReplaceBgrRows(int index, int width, int height, const uint8_t* rows) {
  if (index < 0 || index >= GetImageCount() || width <= 0 || height <= 0 || !rows) return false;
  impl_->images[index] = QPixmap::fromImage(
      FromBgr(width, height, rows).scaled(impl_->cx, impl_->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  // The kept icon still shows the old picture; a null one makes ImageIcon build it anew.
  if (static_cast<size_t>(index) < impl_->icons.size()) impl_->icons[index] = QIcon();
  return true;
}

void ImageList::RemoveAll() {
  impl_->images.clear();
  impl_->icons.clear();
}

QPixmap ImagePixmap(const ImageList& images, int index) {
  const auto& v = images.impl()->images;
  return index >= 0 && index < static_cast<int>(v.size()) ? v[index] : QPixmap();
}

QIcon ImageIcon(const ImageList& images, int index) {
  ImageList::Impl& d = *images.impl();
  if (index < 0 || index >= static_cast<int>(d.images.size())) return QIcon();
  // Catches up with pictures added since the last call; icons already made stay.
  if (d.icons.size() < d.images.size()) d.icons.resize(d.images.size());
  QIcon& icon = d.icons[static_cast<size_t>(index)];
  if (icon.isNull()) icon = QIcon(d.images[static_cast<size_t>(index)]);
  return icon;
}

}  // namespace plat
