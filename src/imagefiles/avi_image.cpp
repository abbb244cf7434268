/*
 * Turns one video frame into an 8-bit bitmap. LoadFromFile reads the frame and passes it to
 * LoadFromFrame, which checks the size, allocates the bitmap, copies the palette into its colour
 * table and dithers the rows.
 */
#include "imagefiles/avi_image.h"

#include "imagefiles/app_palette.h"
#include "imagefiles/dither.h"
#include "imagefiles/image_limits.h"
#include "imagefiles/toolkit_image.h"
#include "platform/video/video_frame.h"

ZKTAVI::ZKTAVI() { m_nSaveQuality = 2; }

ZKTAVI::~ZKTAVI() = default;

int ZKTAVI::LoadFromFile(const std::string& path) {
  plat::VideoFrame frame;
  return !path.empty() && plat::ReadFirstKeyFrame(path, frame) ? LoadFromFrame(frame) : 0;
}

int ZKTAVI::LoadFromFrame(const plat::VideoFrame& frame) {
  if (!ImageSizeAllowed(frame.width, frame.height)) return 0;
  // No entries means the palette has not been built yet, and the colour table below would come out
  // black.
  if (g_AppLogPalette.palNumEntries == 0) BuildAppPalette();
  if (!Create(frame.width, frame.height, 8)) return 0;
  m_nFileType = kFileTypeAvi;
  m_nImageDepth = 8;
  m_bRowsAligned = 1;
  m_nColorEntries = 256;
  // The stride and height used here are those of the bitmap Create has just made.
  m_pInfo->bmiHeader.biSizeImage = static_cast<uint32_t>(RowStride()) * m_nHeight;
  RgbQuad* colors = GetColorTable();
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = g_AppLogPalette.palPalEntry[i];
    // The colour table stores blue first, while palette entries store red first.
    colors[i] = RgbQuad{e.peBlue, e.peGreen, e.peRed, 0};
  }
  // The frame in the application palette, by the one dither rule; the
  // object keeps the bottom row first.
  for (int y = 0; y < m_nHeight; ++y) DitherRowToCube(frame.Row(y), m_nWidth, 0, y, ScanLine(m_nHeight - 1 - y));
  return 1;
}

int ZKTAVI::SaveToFile(const std::string&) { return 1; }

plat::ArchiveClass ZKTAVIArchiveClass() {
  return plat::ArchiveClass{"ZKTAVI", {1}, [] { return std::make_unique<ZKTAVI>(); }};
}
