// Device-independent bitmap headers, colour tables and palettes, laid out
// as the BMP file format and the drawing calls expect them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/geometry.h"

constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;
// Colour use of a drawing call: the header's colours are RGB quads, or
// 16-bit indices into the application palette.
constexpr unsigned DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;
constexpr uint8_t PC_NOCOLLAPSE = 0x04;

// The 40-byte header of a BMP file and of a bitmap drawn to a device.
// A positive height means rows are stored bottom row first.
struct BitmapInfoHeader {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = BI_RGB;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// One colour-table entry: blue, green, red, reserved.
struct RgbQuad {
  uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
  friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// A header with room for a full 256-entry colour table. Drawing with
// DIB_PAL_COLORS reads bmiIndices instead of bmiColors.
struct BitmapInfo {
  BitmapInfoHeader bmiHeader;
  std::array<RgbQuad, 256> bmiColors{};
  std::array<uint16_t, 256> bmiIndices{};
};

struct PaletteEntry {
  uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

struct LogPalette {
  uint16_t palVersion = 0x300;
  uint16_t palNumEntries = 0;
  std::array<PaletteEntry, 256> palPalEntry{};
};

// A realised palette: the colours a device draws palette index i with.
class ColorPalette {
 public:
  bool CreatePalette(const LogPalette& log);
  int GetEntryCount() const { return count_; }
  PaletteEntry GetEntry(int i) const { return entries_[i]; }
  // Entries as 0x00BBGGRR colours, for drawing 8-bit index rows.
  const plat::ColorRef* Colors() const { return colors_.data(); }

 private:
  int count_ = 0;
  std::array<PaletteEntry, 256> entries_{};
  std::array<plat::ColorRef, 256> colors_{};
};
