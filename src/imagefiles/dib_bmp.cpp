// BMP file images of a CDibImage: what Serialize stores and loads.
#include <algorithm>
#include <cstring>

#include "imagefiles/dib_image.h"
#include "imagefiles/image_limits.h"
#include "platform/archive/archive.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;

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

int CDibImage::ReadBmp(ByteSource& file) {
  const uint64_t length = file.Length();
  uint8_t fileHeader[kFileHeaderSize];
  if (file.Read(fileHeader, kFileHeaderSize) != kFileHeaderSize || fileHeader[0] != 'B' || fileHeader[1] != 'M')
    return 0;
  const uint64_t offset = GetU32(fileHeader + 10);
  // The header, the colour table and the pixels must all lie in the data.
  if (offset < kFileHeaderSize + 40 || offset > length) return 0;
  std::vector<uint8_t> header(static_cast<size_t>(offset - kFileHeaderSize));
  if (file.Read(header.data(), header.size()) != header.size()) return 0;

  const uint32_t headerSize = GetU32(header.data());
  const int32_t width = static_cast<int32_t>(GetU32(header.data() + 4));
  const int32_t rawHeight = static_cast<int32_t>(GetU32(header.data() + 8));
  const int bits = GetU16(header.data() + 14);
  const uint32_t compression = GetU32(header.data() + 16);
  if (headerSize < 40 || headerSize > header.size()) return 0;
  if (rawHeight == INT32_MIN || compression != BI_RGB) return 0;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
  const bool topDown = rawHeight < 0;
  const int height = topDown ? -rawHeight : rawHeight;
  if (!ImageSizeAllowed(width, height)) return 0;
  const uint64_t stride = static_cast<uint64_t>(DibStride(width, bits));
  const uint64_t pixelBytes = stride * static_cast<uint64_t>(height);
  if (pixelBytes > length - offset) return 0;

  const int entries = ColorEntriesForBits(bits);
  auto info = std::make_unique<BitmapInfo>();
  std::memcpy(&info->bmiHeader, header.data(), 40);
  info->bmiHeader.biSize = 40;
  info->bmiHeader.biHeight = height;
  // Only the entries the file holds between header and pixels are taken;
  // the rest stay black.
  const size_t tableBytes = header.size() - headerSize;
  const int present = static_cast<int>(std::min<size_t>(entries, tableBytes / 4));
  for (int i = 0; i < present; ++i) {
    const uint8_t* q = header.data() + headerSize + 4 * i;
    info->bmiColors[i] = RgbQuad{q[0], q[1], q[2], 0};
  }
  if (info->bmiHeader.biClrUsed > static_cast<uint32_t>(entries)) info->bmiHeader.biClrUsed = entries;

  std::vector<uint8_t> pixels;
  try {
    pixels.resize(static_cast<size_t>(pixelBytes));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (file.Read(pixels.data(), pixels.size()) != pixels.size()) return 0;

  m_pInfo = std::move(info);
  m_Bits = std::move(pixels);
  m_bRowsAligned = 1;
  m_nWidth = width;
  m_nHeight = height;
  m_nImageDepth = bits;
  m_nAlignedWidth = (width + 3) & ~3;
  m_nColorEntries = entries;
  if (topDown) FlipRows();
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
