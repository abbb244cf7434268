// One image held as a device-independent bitmap: a 40-byte header with its
// colour table and the pixel rows, bottom row first. The base of the image
// file objects; each subclass opens and saves one kind of file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "imagefiles/bitmap_info.h"
#include "imagefiles/byte_io.h"
#include "platform/archive/archive.h"

class CDibImage : public plat::Serializable {
 public:
  CDibImage();
  virtual ~CDibImage();
  CDibImage(const CDibImage&) = delete;
  CDibImage& operator=(const CDibImage&) = delete;

  // Stores or loads the image as a BMP file image.
  void Serialize(plat::Archive& ar) override;
  // Nonzero on success; a subclass reads or writes its own kind of file.
  virtual int SaveToFile(const std::string& path) = 0;
  virtual int LoadFromFile(const std::string& path) = 0;

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int Save(const std::string& path) { return SaveToFile(path); }
  // Loads through LoadFromFile, then builds the palette and aligns the rows.
  int Load(const std::string& path);
  // An empty image: depth 8 or less holds one byte per pixel with a
  // 256-entry colour table; above 8 holds 3-byte blue, green, red pixels.
  int Create(int width, int height, int depth);
  int BuildPalette();
  // Colour-table size by the header's bit count (1: 2, 4: 16, 8: 256, else 0).
  int GetColorCount() const;
  int AlignRows();
  int PackRows();
  int FlipRows();

  // Buffered reading of the attached file.
  int OpenReadBuffer(int blockSize, int fill);
  int FillReadBuffer();
  int ReadBytes(void* destination, int count);
  void CloseReadBuffer();

  // Reads a BMP file image; every header field is checked against the
  // data's length first. Nonzero on success.
  int ReadBmp(ByteSource& file);
  // The BMP file image Serialize stores (rows aligned first).
  std::vector<uint8_t> WriteBmp();

  // --- The image as the drawing and editing code reads it
  int GetImageDepth() const { return m_nImageDepth; }
  int GetAlignedWidth() const { return m_nAlignedWidth; }
  int GetColorEntries() const { return m_nColorEntries; }
  void SetColorEntries(int entries) { m_nColorEntries = entries; }
  bool RowsAligned() const { return m_bRowsAligned != 0; }
  bool DepthDiffers() const { return m_bDepthDiffers != 0; }
  int GetScreenDepth() const { return m_nScreenDepth; }
  int GetScreenColors() const { return m_nScreenColors; }
  int m_nSaveDepth = 24;
  int m_nSaveQuality = 0;
  // Bits per stored pixel: the header's bit count (1, 4, 8 or 24).
  int StorageBits() const;
  // Bytes from one stored row to the next in the current layout.
  int RowStride() const;
  uint8_t* GetBits() { return m_Bits.empty() ? nullptr : m_Bits.data(); }
  const uint8_t* GetBits() const { return m_Bits.empty() ? nullptr : m_Bits.data(); }
  // Stored row i (bottom row first).
  uint8_t* ScanLine(int i) { return m_Bits.data() + static_cast<size_t>(i) * RowStride(); }
  BitmapInfo* GetBitmapInfo() { return m_pInfo.get(); }
  const BitmapInfo* GetBitmapInfo() const { return m_pInfo.get(); }
  RgbQuad* GetColorTable() { return m_pInfo ? m_pInfo->bmiColors.data() : nullptr; }
  const ColorPalette* GetPalette() const { return m_pPalette.get(); }
  // Row y counted from the top as 3-byte blue, green, red pixels, whatever
  // the stored depth; false when there is no such row.
  bool GetRgbRow(int y, uint8_t* bgr) const;
  // Row y counted from the top as one palette index per pixel (8 bits or fewer).
  bool GetIndexRow(int y, uint8_t* indices) const;

 protected:
  void AttachFile(std::unique_ptr<ByteSource> file);
  void DetachFile();
  void MakeHeader(int width, int height, int bitCount, int colorEntries);

  int m_nImageDepth = 0;
  int m_nScreenDepth = 0;
  int m_nScreenPlanes = 1;
  int m_bRowsAligned = 0;
  int m_nAlignedWidth = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nColorEntries = 0;
  int m_nScreenColors = 0;
  int m_bDepthDiffers = 0;
  std::unique_ptr<ColorPalette> m_pPalette;
  std::unique_ptr<ByteSource> m_pFile;
  std::vector<uint8_t> m_Bits;
  std::unique_ptr<BitmapInfo> m_pInfo;

 private:
  int MoveRows(bool toAligned);
  std::vector<uint8_t> m_ReadBlock;
  int m_nBlockSize = 0;
  int m_nBlockCount = 0;
  int m_nBlockPos = 0;
};

// The layout a BMP file's headers declare, checked against the file's
// length: `error` says what is wrong, empty when the file can be read.
struct BmpLayout {
  std::string error;
  uint32_t pixelOffset = 0, headerSize = 0, compression = 0, colorsUsed = 0, tableStart = 0;
  int width = 0, height = 0, bits = 0;
  bool topDown = false;
  std::array<uint32_t, 3> masks{};  // red, green, blue for 16 and 32 bits
  uint64_t stride = 0;              // bytes per row in the file
};
// `head` holds the file's first bytes: at least the file header and the
// first 40 bytes of the info header; the masks of a 40-byte header with bit
// fields follow it.
BmpLayout ParseBmpHeader(std::span<const uint8_t> head, uint64_t fileLength);

// DWORD-aligned length of a row of width pixels of bits each.
inline int DibStride(int width, int bits) { return static_cast<int>(((int64_t{width} * bits + 31) / 32) * 4); }
