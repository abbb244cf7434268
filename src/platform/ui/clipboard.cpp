// The system clipboard through Qt: text, 24-bit images and private formats.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>

#include "platform/ui/clipboard.h"

namespace plat {
namespace {

// Built on first use and returned by reference, so SetClipboardFormatOwner can replace it in
// place.
std::string& FormatOwner() {
  static std::string owner = "plat";
  return owner;
}

// Private formats travel under a MIME type made from their name.
QString MimeOf(std::string_view format) {
  // Lower case and the dashes below make names differing only in case or punctuation share one
  // type: under "plat", both "My Format" and "my_format" become application/x-plat-my-format.
  QString name = QString::fromUtf8(format.data(), static_cast<qsizetype>(format.size())).toLower();
  QString out = "application/x-" + QString::fromStdString(FormatOwner()) + "-";
  for (QChar c : name) out += (c.isLetterOrNumber() ? c : QChar('-'));
  return out;
}

// May be null, so every caller tests it before use.
QClipboard* Board() { return QGuiApplication::clipboard(); }

// Needs an image that passed Valid. Copies row by row because QImage pads its scan lines while
// bgrRows is packed, and swaps the first and third bytes to turn BGR into RGB.
QImage ToQImage(const ClipboardImage& image) {
  QImage out(image.width, image.height, QImage::Format_RGB888);
  for (int y = 0; y < image.height; ++y) {
    // The cast comes first so the row offset is computed in size_t, not int.
    const uint8_t* src = image.bgrRows.data() + static_cast<size_t>(y) * image.width * 3;
    uint8_t* dst = out.scanLine(y);
    for (int x = 0; x < image.width; ++x) {
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  return out;
}

ClipboardImage FromQImage(const QImage& source) {
  // Whatever the source's depth, the loop below can then count on three bytes a pixel;
  // transparency is lost here.
  const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
  ClipboardImage out;
  out.width = rgb.width();
  out.height = rgb.height();
  out.bgrRows.resize(static_cast<size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    const uchar* src = rgb.constScanLine(y);
    uint8_t* dst = out.bgrRows.data() + static_cast<size_t>(y) * out.width * 3;
    for (int x = 0; x < out.width; ++x) {
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  return out;
}

// The sign tests come first, since a negative size would turn huge as size_t. A 2 by 2 image needs
// 12 bytes; surplus bytes are allowed.
bool Valid(const ClipboardImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.bgrRows.size() >= static_cast<size_t>(image.width) * image.height * 3;
}

// Little-endian on any host. The top byte is widened before its shift so it does not run into the
// sign bit of int.
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}

}  // namespace

bool SetClipboardText(std::string_view text) {
  if (!Board()) return false;
  Board()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return true;
}

std::optional<std::string> GetClipboardText() {
  const QMimeData* data = Board() ? Board()->mimeData() : nullptr;
  if (!data || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

bool ClipboardHasText() { return GetClipboardText().has_value(); }

bool SetClipboardMarkup(std::string_view markup) {
  if (!Board()) return false;
  const QString text = QString::fromUtf8(markup.data(), static_cast<qsizetype>(markup.size()));
  // The clipboard takes ownership in setMimeData, so nothing here deletes it.
  auto* data = new QMimeData;
  data->setHtml(text);
  // The same markup again as plain text: a program that takes no HTML pastes the tags themselves.
  data->setText(text);
  Board()->setMimeData(data);
  return true;
}

std::optional<std::string> GetClipboardHtml() {
  const QMimeData* data = Board() ? Board()->mimeData() : nullptr;
  if (!data || !data->hasHtml()) return std::nullopt;
  return data->html().toStdString();
}

bool SetClipboardImage(const ClipboardImage& image) { return SetClipboardData({}, &image); }

std::optional<ClipboardImage> GetClipboardImage() {
  const QMimeData* data = Board() ? Board()->mimeData() : nullptr;
  if (!data || !data->hasImage()) return std::nullopt;
  const QImage image = qvariant_cast<QImage>(data->imageData());
  // The clipboard can offer an image that does not convert to a QImage; that counts as none.
  if (image.isNull()) return std::nullopt;
  return FromQImage(image);
}

bool ClipboardHasImage() {
  const QMimeData* data = Board() ? Board()->mimeData() : nullptr;
  return data && data->hasImage();
}

bool SetClipboardData(const std::vector<ClipboardEntry>& entries, const ClipboardImage* alsoImage) {
  if (!Board()) return false;
  // Tested before anything is built, so a refused image leaves the clipboard as it was.
  if (alsoImage && !Valid(*alsoImage)) return false;
  auto* data = new QMimeData;
  // Everything goes into one QMimeData because setMimeData replaces the whole contents. Of two
  // entries with the same MIME name, the later one stays.
  for (const ClipboardEntry& e : entries)
    data->setData(MimeOf(e.format), QByteArray(reinterpret_cast<const char*>(e.bytes.data()),
                                               static_cast<qsizetype>(e.bytes.size())));
  if (alsoImage) data->setImageData(ToQImage(*alsoImage));
  Board()->setMimeData(data);
  return true;
}

std::optional<std::vector<uint8_t>> GetClipboardData(std::string_view format) {
  const QMimeData* data = Board() ? Board()->mimeData() : nullptr;
  const QString mime = MimeOf(format);
  if (!data || !data->hasFormat(mime)) return std::nullopt;
  const QByteArray bytes = data->data(mime);
  // A format present without bytes gives an empty vector, distinct from nullopt.
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool ClipboardHasFormat(std::string_view format) {
  const QMimeData* data = Board() ? Board()->mimeData() : nullptr;
  return data && data->hasFormat(MimeOf(format));
}

std::vector<uint8_t> DibFromImage(const ClipboardImage& image) {
  if (!Valid(image)) return {};
  // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, stored as 16.
  const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
  std::vector<uint8_t> dib;
  dib.reserve(40 + static_cast<size_t>(rowBytes) * image.height);
  // The header's fields must keep this order and these widths; ImageFromDib reads them back by
  // fixed offset.
  Put32(dib, 40);
  Put32(dib, static_cast<uint32_t>(image.width));
  Put32(dib, static_cast<uint32_t>(image.height));   // positive: bottom-up
  Put16(dib, 1);
  Put16(dib, 24);
  Put32(dib, 0);                                     // BI_RGB
  Put32(dib, rowBytes * static_cast<uint32_t>(image.height));
  Put32(dib, 2835);
  Put32(dib, 2835);
  Put32(dib, 0);
  Put32(dib, 0);
  // The last row goes first, as the positive height announces.
  for (int y = image.height - 1; y >= 0; --y) {
    const uint8_t* row = image.bgrRows.data() + static_cast<size_t>(y) * image.width * 3;
    dib.insert(dib.end(), row, row + image.width * 3);
    dib.resize(dib.size() + (rowBytes - image.width * 3), 0);
  }
  return dib;
}

std::optional<ClipboardImage> ImageFromDib(const std::vector<uint8_t>& dib) {
  // Covers every fixed offset read below.
  if (dib.size() < 40) return std::nullopt;
  const uint32_t headerSize = Read32(&dib[0]);
  const int32_t width = static_cast<int32_t>(Read32(&dib[4]));
  const int32_t rawHeight = static_cast<int32_t>(Read32(&dib[8]));
  const int bits = dib[14] | (dib[15] << 8);
  const uint32_t compression = Read32(&dib[16]);
  uint32_t colorsUsed = Read32(&dib[32]);
  if (headerSize < 40 || headerSize > dib.size() || compression != 0) return std::nullopt;
  if (bits != 24 && bits != 8) return std::nullopt;
  // INT32_MIN is refused because negating it for the height would overflow.
  if (width <= 0 || width > 65536 || rawHeight == 0 || rawHeight == INT32_MIN) return std::nullopt;
  const bool bottomUp = rawHeight > 0;
  const int height = bottomUp ? rawHeight : -rawHeight;
  if (height > 65536) return std::nullopt;
  // A count of 0 stands for the full table of 256 colours.
  if (bits == 8 && (colorsUsed == 0 || colorsUsed > 256)) colorsUsed = 256;
  const size_t paletteBytes = bits == 8 ? static_cast<size_t>(colorsUsed) * 4 : 0;
  // Rounds the row's bits up to whole 32-bit words: a width of 5 at 8 bits is 40 bits, so 8 bytes.
  const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t offset = headerSize + paletteBytes;
  // The offset test must come first or the subtraction would wrap; dividing instead of multiplying
  // avoids overflow. The last row needs its padding too.
  if (offset > dib.size() || (dib.size() - offset) / rowBytes < static_cast<size_t>(height)) return std::nullopt;
  ClipboardImage out;
  out.width = width;
  out.height = height;
  out.bgrRows.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // Output is top-down: with three bottom-up rows, y = 0 reads stored row 2.
    const uint8_t* src = &dib[offset + rowBytes * static_cast<size_t>(bottomUp ? height - 1 - y : y)];
    uint8_t* dst = out.bgrRows.data() + static_cast<size_t>(y) * width * 3;
    if (bits == 24) {
      std::memcpy(dst, src, static_cast<size_t>(width) * 3);
      continue;
    }
    for (int x = 0; x < width; ++x) {
      // An index beyond the palette takes entry 0, which keeps the lookup inside the table: with
      // 16 colours, pixel value 200 becomes 0.
      const uint32_t index = src[x] < colorsUsed ? src[x] : 0;
      // Palette entries are four bytes in blue, green, red order; the fourth is ignored.
      const uint8_t* entry = &dib[headerSize + index * 4];
      dst[x * 3] = entry[0];
      dst[x * 3 + 1] = entry[1];
      dst[x * 3 + 2] = entry[2];
    }
  }
  return out;
}

// Data already placed under the former owner's name is no longer found by GetClipboardData.
void SetClipboardFormatOwner(std::string owner) { FormatOwner() = std::move(owner); }

}  // namespace plat
