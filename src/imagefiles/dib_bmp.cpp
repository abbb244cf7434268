// BMP file images of a CDibImage: what Serialize stores and loads.
#include <algorithm>
#include <cstring>

#include "imagefiles/dib_image.h"
#include "imagefiles/image_limits.h"
#include "platform/archive/archive.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
// How many times more pixels than its runs could set a run-length picture
// may hold (the rest left at colour 0 by early row ends and jumps).
constexpr uint64_t kMostBlankPerRunPixel = 256;

int ColorEntriesForBits(int bits) {
  switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

// Reads the BMP bytes an archive holds at its position, and no further.
class ArchiveSource : public ByteSource {
 public:
  explicit ArchiveSource(plat::Archive& ar) : ar_(ar), length_(ar.Remaining()) {}
  size_t Read(void* destination, size_t n) override {
    n = std::min(n, ar_.Remaining());
    ar_.ReadBytes(std::span<uint8_t>(static_cast<uint8_t*>(destination), n));
    return n;
  }
  uint64_t Length() const override { return length_; }

 private:
  plat::Archive& ar_;
  uint64_t length_;
};

}  // namespace

BmpLayout ParseBmpHeader(std::span<const uint8_t> head, uint64_t fileLength) {
  BmpLayout l;
  auto fail = [&l](const char* why) {
    l.error = why;
    return l;
  };
  if (head.size() < kFileHeaderSize || head[0] != 'B' || head[1] != 'M') return fail("it is not a BMP file");
  if (head.size() < kFileHeaderSize + 40) return fail("its header is cut short");
  l.pixelOffset = GetU32(head.data() + 10);
  const uint8_t* h = head.data() + kFileHeaderSize;
  l.headerSize = GetU32(h);
  l.width = static_cast<int32_t>(GetU32(h + 4));
  const int32_t rawHeight = static_cast<int32_t>(GetU32(h + 8));
  l.bits = GetU16(h + 14);
  l.compression = GetU32(h + 16);
  l.colorsUsed = GetU32(h + 32);
  // Headers of 40 bytes and the longer ones (V2 to V5) begin alike.
  if (l.headerSize < 40 || l.headerSize > 1024) return fail("its header is of an unknown kind");
  if (l.pixelOffset < kFileHeaderSize + l.headerSize || l.pixelOffset > fileLength)
    return fail("its pixel data lies outside the file");
  const bool runLengths = l.compression == BI_RLE8 || l.compression == BI_RLE4;
  if (l.compression != BI_RGB && !runLengths && l.compression != BI_BITFIELDS && l.compression != BI_ALPHABITFIELDS)
    return fail("its pixels are compressed in a way the program does not read");
  const bool masked = l.compression == BI_BITFIELDS || l.compression == BI_ALPHABITFIELDS;
  const bool paletted = l.bits == 1 || l.bits == 4 || l.bits == 8;
  if (!(paletted || l.bits == 16 || l.bits == 24 || l.bits == 32) || (masked && l.bits != 16 && l.bits != 32))
    return fail("its colour depth is not one the program reads");
  if ((l.compression == BI_RLE8 && l.bits != 8) || (l.compression == BI_RLE4 && l.bits != 4))
    return fail("its pixels are compressed in a way the program does not read");
  if (rawHeight == INT32_MIN || l.width <= 0 || rawHeight == 0) return fail("its picture size is not valid");
  l.topDown = rawHeight < 0;
  l.height = l.topDown ? -rawHeight : rawHeight;
  if (!ImageSizeAllowed(l.width, l.height)) return fail("its picture size is too large");

  // The colour masks sit in the longer headers, or follow a 40-byte one.
  l.tableStart = kFileHeaderSize + l.headerSize;
  if (masked) {
    const uint32_t maskBytes = l.compression == BI_ALPHABITFIELDS ? 16 : 12;
    uint32_t maskAt = kFileHeaderSize + 40;
    if (l.headerSize < 40 + maskBytes) l.tableStart = maskAt + maskBytes;
    if (l.tableStart > l.pixelOffset || head.size() < maskAt + 12) return fail("its colour masks are missing");
    for (int i = 0; i < 3; ++i) l.masks[i] = GetU32(head.data() + maskAt + 4 * i);
  } else if (l.bits == 16) {
    l.masks = {0x7C00, 0x03E0, 0x001F};
  } else if (l.bits == 32) {
    l.masks = {0xFF0000, 0xFF00, 0xFF};
  }
  l.stride = static_cast<uint64_t>(DibStride(l.width, l.bits));
  // Run lengths hold no fixed number of bytes; what they leave out stays
  // colour 0.
  if (!runLengths && l.stride * static_cast<uint64_t>(l.height) > fileLength - l.pixelOffset)
    return fail("its pixel data is cut short");
  // But what they can reach is little: each two bytes end at most one row
  // and a jump (four bytes) passes at most 255, and each two bytes set at
  // most 255 pixels. Rows ended early and jumps leave stretches at colour 0,
  // yet a picture taller than its data could ever reach, or many times
  // larger than all its runs could set, is a claim no writer makes, only a
  // few hundred bytes asking for a blank picture of hundreds of megabytes.
  // The bound is the data the file holds, whatever its header says of it.
  if (runLengths) {
    const uint64_t units = (fileLength - l.pixelOffset) / 2 + 1;
    const uint64_t area = static_cast<uint64_t>(l.width) * static_cast<uint64_t>(l.height);
    if (static_cast<uint64_t>(l.height) > 256 * units || area > kMostBlankPerRunPixel * 255 * units)
      return fail("its run-length data is far too short for the picture size it claims");
  }
  return l;
}

namespace {

// One channel of a masked pixel scaled to 0..255.
struct MaskChannel {
  explicit MaskChannel(uint32_t mask) : mask(mask) {
    if (!mask) return;
    while (!((mask >> shift) & 1)) ++shift;
    maximum = mask >> shift;
  }
  uint8_t operator()(uint32_t pixel) const {
    if (!mask) return 0;
    return static_cast<uint8_t>((uint64_t{(pixel & mask) >> shift} * 255 + maximum / 2) / maximum);
  }
  uint32_t mask, shift = 0, maximum = 1;
};

// 16- and 32-bit rows through their masks into 24-bit rows (alpha is not
// taken: the program's images are opaque).
std::vector<uint8_t> UnmaskRows(const BmpLayout& l, const std::vector<uint8_t>& file) {
  const MaskChannel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  const size_t outStride = static_cast<size_t>(DibStride(l.width, 24));
  std::vector<uint8_t> out(outStride * static_cast<size_t>(l.height));
  const int bytes = l.bits / 8;
  for (int y = 0; y < l.height; ++y) {
    const uint8_t* in = file.data() + static_cast<size_t>(y) * l.stride;
    uint8_t* o = out.data() + static_cast<size_t>(y) * outStride;
    for (int x = 0; x < l.width; ++x, in += bytes, o += 3) {
      const uint32_t px = bytes == 2 ? GetU16(in) : GetU32(in);
      o[0] = blue(px), o[1] = green(px), o[2] = red(px);
    }
  }
  return out;
}

// Rows of 8- or 4-bit indices, bottom row first as the file counts them,
// from run-length data: runs of one index (two alternating ones at 4 bits),
// literal stretches, and escapes for the end of a row, of the picture, and
// a jump ahead. Pixels no run reaches keep index 0.
std::vector<uint8_t> ExpandRunLengths(const BmpLayout& l, std::span<const uint8_t> data) {
  std::vector<uint8_t> rows(static_cast<size_t>(l.stride) * static_cast<size_t>(l.height), 0);
  const bool four = l.compression == BI_RLE4;
  int64_t x = 0, y = 0;
  auto put = [&](uint8_t index) {
    if (x < l.width && y < l.height) {
      uint8_t& b = rows[static_cast<size_t>(y) * l.stride + static_cast<size_t>(four ? x / 2 : x)];
      b = four ? static_cast<uint8_t>(x % 2 ? (b & 0xF0) | (index & 0x0F) : (b & 0x0F) | (index << 4)) : index;
    }
    ++x;
  };
  size_t i = 0;
  while (i + 1 < data.size() && y < l.height) {
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      for (int k = 0; k < count; ++k) put(four ? (k % 2 ? value & 0x0F : value >> 4) : value);
    } else if (value == 0) {
      x = 0, ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (i + 1 >= data.size()) break;
      x += data[i], y += data[i + 1];
      i += 2;
    } else {
      // `value` literal pixels, their bytes padded to an even count.
      const size_t bytes = four ? (value + 1u) / 2 : value;
      if (i + bytes > data.size()) break;
      for (int k = 0; k < value; ++k) put(four ? (k % 2 ? data[i + k / 2] & 0x0F : data[i + k / 2] >> 4) : data[i + k]);
      i += bytes + (bytes & 1);
    }
  }
  return rows;
}

}  // namespace

int CDibImage::ReadBmp(ByteSource& file) {
  const uint64_t length = file.Length();
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(length, kFileHeaderSize + 40)));
  if (file.Read(head.data(), head.size()) != head.size()) return 0;
  if (head.size() >= kFileHeaderSize + 4) {
    // Everything up to the pixels: the header, masks and colour table.
    const uint64_t offset = GetU32(head.data() + 10);
    if (offset > head.size() && offset <= length && offset <= (1u << 20)) {
      const size_t have = head.size();
      head.resize(static_cast<size_t>(offset));
      if (file.Read(head.data() + have, head.size() - have) != head.size() - have) return 0;
    }
  }
  const BmpLayout l = ParseBmpHeader(head, length);
  if (!l.error.empty() || head.size() != l.pixelOffset) return 0;

  const int entries = ColorEntriesForBits(l.bits);
  auto info = std::make_unique<BitmapInfo>();
  std::memcpy(&info->bmiHeader, head.data() + kFileHeaderSize, 40);
  info->bmiHeader.biSize = 40;
  info->bmiHeader.biHeight = l.height;
  info->bmiHeader.biCompression = BI_RGB;
  // Only the entries the file holds between header and pixels are taken;
  // the rest stay black.
  const int present = static_cast<int>(std::min<size_t>(entries, (l.pixelOffset - l.tableStart) / 4));
  for (int i = 0; i < present; ++i) {
    const uint8_t* q = head.data() + l.tableStart + 4 * i;
    info->bmiColors[i] = RgbQuad{q[0], q[1], q[2], 0};
  }
  if (info->bmiHeader.biClrUsed > static_cast<uint32_t>(entries)) info->bmiHeader.biClrUsed = entries;

  std::vector<uint8_t> pixels;
  try {
    if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
      // The run data is what the file holds (the header's image size may
      // say less of it): even a run per pixel (two bytes each) and an escape
      // per row fit in `most`.
      const uint64_t most = 4 * l.stride * static_cast<uint64_t>(l.height) + 4 * static_cast<uint64_t>(l.height) + 16;
      std::vector<uint8_t> runs(static_cast<size_t>(std::min(length - l.pixelOffset, most)));
      runs.resize(file.Read(runs.data(), runs.size()));
      pixels = ExpandRunLengths(l, runs);
      info->bmiHeader.biSizeImage = static_cast<uint32_t>(pixels.size());
    } else {
      pixels.resize(static_cast<size_t>(l.stride * static_cast<uint64_t>(l.height)));
      if (file.Read(pixels.data(), pixels.size()) != pixels.size()) return 0;
    }
    if (l.bits == 16 || l.bits == 32) pixels = UnmaskRows(l, pixels);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const int storedBits = l.bits == 16 || l.bits == 32 ? 24 : l.bits;
  info->bmiHeader.biBitCount = static_cast<uint16_t>(storedBits);

  m_pInfo = std::move(info);
  m_Bits = std::move(pixels);
  m_bRowsAligned = 1;
  m_nWidth = l.width;
  m_nHeight = l.height;
  m_nImageDepth = storedBits;
  m_nAlignedWidth = (l.width + 3) & ~3;
  m_nColorEntries = entries;
  if (l.topDown) FlipRows();
  return 1;
}

std::vector<uint8_t> CDibImage::WriteBmp() {
  std::vector<uint8_t> out;
  if (!m_pInfo || m_Bits.empty()) return out;
  AlignRows();
  const int bits = StorageBits();
  const uint32_t colors = static_cast<uint32_t>(GetColorCount());
  const uint32_t stride = static_cast<uint32_t>(DibStride(m_nWidth, bits));
  const uint32_t pixelBytes = stride * static_cast<uint32_t>(m_nHeight);
  const uint32_t offset = kFileHeaderSize + 40 + 4 * colors;
  if (m_Bits.size() < pixelBytes) return out;
  out.reserve(offset + pixelBytes);
  PutU8(out, 'B');
  PutU8(out, 'M');
  PutU32(out, offset + pixelBytes);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU32(out, offset);
  BitmapInfoHeader h = m_pInfo->bmiHeader;
  h.biSize = 40;
  h.biWidth = m_nWidth;
  h.biHeight = m_nHeight;
  h.biSizeImage = 0;
  const auto* hp = reinterpret_cast<const uint8_t*>(&h);
  out.insert(out.end(), hp, hp + 40);
  for (uint32_t i = 0; i < colors; ++i) {
    const RgbQuad& q = m_pInfo->bmiColors[i];
    out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved});
  }
  out.insert(out.end(), m_Bits.begin(), m_Bits.begin() + pixelBytes);
  return out;
}

void CDibImage::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) {
    const std::vector<uint8_t> bmp = WriteBmp();
    if (bmp.empty()) plat::Archive::Fail("image without pixels");
    ar.WriteBytes(bmp);
    return;
  }
  ArchiveSource source(ar);
  if (!ReadBmp(source)) plat::Archive::Fail("not a valid bitmap image");
  BuildPalette();
}
