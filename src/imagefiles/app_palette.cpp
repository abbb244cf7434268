/*
 * Builds the global tables for 8-bit drawing. BuildAppPalette fills the logical palette and the
 * index header, then passes the logical palette to CreatePalette, which derives the realised
 * colours from it.
 */
#include "imagefiles/app_palette.h"

ColorPalette g_AppPalette;
LogPalette g_AppLogPalette;
BitmapInfo g_PalIndexBitmapInfo;

bool ColorPalette::CreatePalette(const LogPalette& log) {
  // A rejected palette leaves the previous entries and colours untouched.
  if (log.palNumEntries == 0 || log.palNumEntries > entries_.size()) return false;
  count_ = log.palNumEntries;
  // Clearing first keeps entries of a longer earlier palette from showing past the new count.
  entries_ = {};
  colors_ = {};
  for (int i = 0; i < count_; ++i) {
    entries_[i] = log.palPalEntry[i];
    colors_[i] = plat::RGB(entries_[i].peRed, entries_[i].peGreen, entries_[i].peBlue);
  }
  return true;
}

void BuildAppPalette() {
  g_AppLogPalette = LogPalette{};
  g_AppLogPalette.palVersion = 0x300;
  g_AppLogPalette.palNumEntries = 256;

  BitmapInfoHeader& h = g_PalIndexBitmapInfo.bmiHeader;
  h = BitmapInfoHeader{};
  h.biSize = 40;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = BI_RGB;
  h.biXPelsPerMeter = 1;
  h.biYPelsPerMeter = 1;
  h.biClrUsed = 256;
  h.biClrImportant = 0;
  for (int i = 0; i < 256; ++i) g_PalIndexBitmapInfo.bmiIndices[i] = static_cast<uint16_t>(i);

  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r) {
        PaletteEntry& e = g_AppLogPalette.palPalEntry[CubeIndex(r, g, b)];
        // Six levels in steps of 51 span 0 to 255: red 1, green 2, blue 3 gives 51, 102, 153 in
        // entry 20 + 108 + 12 + 1 = 141.
        e.peRed = static_cast<uint8_t>(51 * r);
        e.peGreen = static_cast<uint8_t>(51 * g);
        e.peBlue = static_cast<uint8_t>(51 * b);
        e.peFlags = PC_NOCOLLAPSE;
      }
  g_AppPalette.CreatePalette(g_AppLogPalette);
}
