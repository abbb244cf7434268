/*
 * Holds one bitmap in memory as a header with colour table, pixel rows and a palette, and changes
 * its row layout in place. Load lets the subclass fill the fields, supplies a header if none was
 * made, then builds the palette and aligns the rows, while Create makes a zeroed image directly.
 * Rows are either packed or padded to four bytes; m_bRowsAligned records which, and RowStride, and
 * so the row lookups, depend on it. A separate block buffer serves reads of the attached file.
 */
#include "imagefiles/dib_image.h"

#include <algorithm>
#include <cstring>

#include "imagefiles/image_limits.h"
#include "platform/gdi/dc.h"

CDibImage::CDibImage() {
  const int bits = plat::ScreenBitsPerPixel();
  m_nScreenPlanes = 1;
  switch (bits) {
    case 1: m_nScreenDepth = 1; m_nScreenColors = 1 << m_nScreenPlanes; break;
    case 2: m_nScreenDepth = 2; m_nScreenColors = 4; break;
    case 4: m_nScreenDepth = 4; m_nScreenColors = 16; break;
    case 8: m_nScreenDepth = 8; m_nScreenColors = 256; break;
    default: m_nScreenDepth = 0; m_nScreenColors = 0; break;
  }
}

CDibImage::~CDibImage() = default;

void CDibImage::AttachFile(std::unique_ptr<ByteSource> file) {
  // Buffered bytes belong to the old file, so they go before it does.
  CloseReadBuffer();
  m_pFile = std::move(file);
}

void CDibImage::DetachFile() {
  CloseReadBuffer();
  m_pFile.reset();
}

void CDibImage::MakeHeader(int width, int height, int bitCount, int colorEntries) {
  m_pInfo = std::make_unique<BitmapInfo>();
  BitmapInfoHeader& h = m_pInfo->bmiHeader;
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(bitCount);
  h.biCompression = BI_RGB;
  h.biClrUsed = static_cast<uint32_t>(colorEntries);
  h.biClrImportant = static_cast<uint32_t>(colorEntries);
}

int CDibImage::Load(const std::string& path) {
  // Clearing the header first lets the check after LoadFromFile tell whether the subclass made one
  // of its own.
  m_pInfo.reset();
  if (path.empty()) return 0;
  if (LoadFromFile(path) <= 0) return 0;
  if (!m_pInfo) {
    MakeHeader(m_nWidth, m_nHeight, m_nImageDepth, m_nColorEntries);
    m_pInfo->bmiHeader.biPlanes = static_cast<uint16_t>(m_nScreenPlanes);
    m_pInfo->bmiHeader.biSizeImage = static_cast<uint32_t>(m_nHeight) * DibStride(m_nWidth, StorageBits());
  }
  BuildPalette();
  m_nAlignedWidth = (m_nWidth + 3) & ~3;
  AlignRows();
  m_bDepthDiffers = m_nImageDepth != m_nScreenDepth;
  return 1;
}

int CDibImage::Create(int width, int height, int depth) {
  if (depth <= 0 || depth > 32 || !ImageSizeAllowed(width, height)) return 0;
  // Depth 4 is stored at 8 bits per pixel while m_nImageDepth stays 4; depth 16 becomes 24 in
  // both.
  const int bits = depth > 8 ? 24 : 8;
  const int stride = DibStride(width, bits);
  // The pixels are allocated before the other fields change, so running out of memory leaves the
  // old sizes and header in place.
  try {
    m_Bits.assign(static_cast<size_t>(stride) * height, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  m_nImageDepth = depth > 8 ? 24 : depth;
  m_nWidth = width;
  m_nHeight = height;
  m_nAlignedWidth = (width + 3) & ~3;
  m_nColorEntries = depth <= 8 ? 256 : 0;
  MakeHeader(width, height, bits, m_nColorEntries);
  m_bRowsAligned = 1;
  return 1;
}

int CDibImage::BuildPalette() {
  if (!m_pInfo) return 0;
  // Above 8 bits the pixels carry their own colours, so having no palette counts as success.
  if (m_pInfo->bmiHeader.biBitCount > 8) {
    m_pPalette.reset();
    return 1;
  }
  // A biClrUsed of 0 leaves the count to m_nColorEntries. With 16 used and 256 entries, 16 colours
  // are copied but the palette is announced with 256.
  const int used = static_cast<int>(std::min<uint32_t>(m_pInfo->bmiHeader.biClrUsed, 256));
  const int n = used ? used : std::min(m_nColorEntries, 256);
  LogPalette log;
  log.palNumEntries = static_cast<uint16_t>(std::clamp(std::max(used, m_nColorEntries), 1, 256));
  for (int i = 0; i < n; ++i) {
    const RgbQuad& q = m_pInfo->bmiColors[i];
    log.palPalEntry[i] = PaletteEntry{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
  }
  m_pPalette = std::make_unique<ColorPalette>();
  return m_pPalette->CreatePalette(log) ? 1 : 0;
}

int CDibImage::GetColorCount() const {
  if (!m_pInfo) return 0;
  switch (m_pInfo->bmiHeader.biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

int CDibImage::StorageBits() const {
  if (m_pInfo) return m_pInfo->bmiHeader.biBitCount;
  return m_nImageDepth > 8 ? 24 : 8;
}

int CDibImage::RowStride() const {
  const int bits = StorageBits();
  // Five pixels of 24 bits take 15 bytes packed and 16 aligned.
  return m_bRowsAligned ? DibStride(m_nWidth, bits) : static_cast<int>((int64_t{m_nWidth} * bits + 7) / 8);
}

// Moves rows between the packed and the DWORD-aligned layout in place,
// through one temporary row.
int CDibImage::MoveRows(bool toAligned) {
  const int bits = StorageBits();
  const size_t packed = static_cast<size_t>((int64_t{m_nWidth} * bits + 7) / 8);
  const size_t aligned = static_cast<size_t>(DibStride(m_nWidth, bits));
  // Row 0 starts at byte 0 in both layouts, so a single row, or equal strides, needs only the flag
  // changed.
  if (packed == aligned || m_nHeight <= 1) {
    m_bRowsAligned = toAligned;
    return 1;
  }
  // Both directions need the buffer at its aligned size, as it is not resized here; on failure the
  // rows and the flag stay as they were.
  if (m_Bits.size() < aligned * m_nHeight) return 0;
  std::vector<uint8_t> temp(packed);
  if (toAligned) {
    // Widening starts at the last row, because a moved row reaches into the packed place of the
    // next one: with strides 15 and 16, row 1 would end on byte 30, where row 2 begins.
    for (int i = m_nHeight - 1; i >= 1; --i) {
      std::memcpy(temp.data(), m_Bits.data() + i * packed, packed);
      std::memcpy(m_Bits.data() + i * aligned, temp.data(), packed);
    }
  } else {
    // Packing moves rows towards the start, so it runs upwards and overwrites only padding and
    // rows already moved.
    for (int i = 1; i < m_nHeight; ++i) {
      std::memcpy(temp.data(), m_Bits.data() + i * aligned, packed);
      std::memcpy(m_Bits.data() + i * packed, temp.data(), packed);
    }
  }
  m_bRowsAligned = toAligned;
  return 1;
}

int CDibImage::AlignRows() {
  m_nAlignedWidth = (m_nWidth + 3) & ~3;
  if (m_bRowsAligned || m_Bits.empty()) return 1;
  return MoveRows(true);
}

int CDibImage::PackRows() {
  if (!m_bRowsAligned || m_Bits.empty()) return 1;
  return MoveRows(false);
}

int CDibImage::FlipRows() {
  const size_t stride = static_cast<size_t>(RowStride());
  if (m_Bits.size() < stride * m_nHeight) return 0;
  std::vector<uint8_t> temp(stride);
  // The indices meet in the middle, so the centre row of an odd height stays put.
  for (int i = 0, j = m_nHeight - 1; i < j; ++i, --j) {
    uint8_t* a = m_Bits.data() + i * stride;
    uint8_t* b = m_Bits.data() + j * stride;
    std::memcpy(temp.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, temp.data(), stride);
  }
  return 1;
}

int CDibImage::OpenReadBuffer(int blockSize, int fill) {
  CloseReadBuffer();
  if (!m_pFile || blockSize <= 0) return 0;
  m_ReadBlock.assign(static_cast<size_t>(blockSize), 0);
  m_nBlockSize = blockSize;
  // Without the early fill the counts stay 0, and the first ReadBytes fetches the block itself.
  if (fill == 1) FillReadBuffer();
  return 1;
}

int CDibImage::FillReadBuffer() {
  if (!m_pFile || m_nBlockSize == 0) return 0;
  m_nBlockCount = static_cast<int>(m_pFile->Read(m_ReadBlock.data(), static_cast<size_t>(m_nBlockSize)));
  m_nBlockPos = 0;
  return m_nBlockCount;
}

int CDibImage::ReadBytes(void* destination, int count) {
  if (!m_pFile || count <= 0) return 0;
  // A block size of 0 means no buffer is open, so the read goes straight to the file.
  if (m_nBlockSize == 0) return static_cast<int>(m_pFile->Read(destination, static_cast<size_t>(count)));
  auto* out = static_cast<uint8_t*>(destination);
  int done = 0;
  while (done < count) {
    const int take = std::min(count - done, m_nBlockCount - m_nBlockPos);
    if (take > 0) {
      std::memcpy(out + done, m_ReadBlock.data() + m_nBlockPos, static_cast<size_t>(take));
      done += take;
      m_nBlockPos += take;
    }
    // A drained block is refilled even if the request has just been met. At the end of the data
    // the loop stops and the caller gets the shorter count.
    if (m_nBlockPos >= m_nBlockCount && FillReadBuffer() == 0) break;
  }
  return done;
}

// Bytes read ahead but not yet handed out are lost here, as the file already stands past them.
void CDibImage::CloseReadBuffer() {
  m_ReadBlock.clear();
  m_ReadBlock.shrink_to_fit();
  m_nBlockSize = m_nBlockCount = m_nBlockPos = 0;
}

namespace {

// Palette index of pixel x of a stored row of 1, 4 or 8 bits per pixel.
inline int IndexAt(const uint8_t* row, int bits, int x) {
  switch (bits) {
    case 8: return row[x];
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted down by 5.
    default: return (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
}

}  // namespace

bool CDibImage::GetIndexRow(int y, uint8_t* indices) const {
  const int bits = StorageBits();
  if ((bits != 1 && bits != 4 && bits != 8) || y < 0 || y >= m_nHeight ||
      m_Bits.size() < static_cast<size_t>(RowStride()) * m_nHeight)
    return false;
  // Callers count from the top but rows are stored bottom first, so y = 0 of a 10-row image is
  // stored row 9.
  const uint8_t* row = m_Bits.data() + static_cast<size_t>(m_nHeight - 1 - y) * RowStride();
  if (bits == 8) {
    std::memcpy(indices, row, static_cast<size_t>(m_nWidth));
  } else {
    for (int x = 0; x < m_nWidth; ++x) indices[x] = static_cast<uint8_t>(IndexAt(row, bits, x));
  }
  return true;
}

bool CDibImage::GetRgbRow(int y, uint8_t* bgr) const {
  const int bits = StorageBits();
  if (y < 0 || y >= m_nHeight || m_Bits.size() < static_cast<size_t>(RowStride()) * m_nHeight) return false;
  const uint8_t* row = m_Bits.data() + static_cast<size_t>(m_nHeight - 1 - y) * RowStride();
  if (bits == 24) {
    // Only the pixels are copied, not the row padding, so the caller's buffer needs three bytes
    // per pixel.
    std::memcpy(bgr, row, static_cast<size_t>(m_nWidth) * 3);
    return true;
  }
  if (!m_pInfo || (bits != 1 && bits != 4 && bits != 8)) return false;
  for (int x = 0; x < m_nWidth; ++x, bgr += 3) {
    const RgbQuad& q = m_pInfo->bmiColors[IndexAt(row, bits, x)];
    bgr[0] = q.rgbBlue;
    bgr[1] = q.rgbGreen;
    bgr[2] = q.rgbRed;
  }
  return true;
}
