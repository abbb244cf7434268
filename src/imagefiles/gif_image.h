// GIF image files: read with every frame (GIF87a and GIF89a) and written as
// GIF89a, with the program's own LZW codec.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imagefiles/dib_image.h"

// A frame's transparentIndex when it takes the object's m_nTransparentIndex.
constexpr int kObjectTransparency = -2;

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  // Bottom-up, DWORD-aligned rows of one palette index per pixel. Empty
  // when the frame is the object's own image (see ZKTGif::FrameBits).
  std::vector<uint8_t> bits;
  int interlace = 0;
  int delay = 0;  // hundredths of a second
  int userInput = 0;
  int disposal = 0;
  // -1: none; kObjectTransparency: the object's; else the index.
  int transparentIndex = kObjectTransparency;
  // The frame's own colour table; empty: the object's.
  std::vector<RgbQuad> colors;
};

class ZKTGif : public CDibImage {
 public:
  ZKTGif();
  std::string_view ArchiveClassName() const override { return "ZKTGif"; }
  uint16_t ArchiveSchema() const override { return 1; }

  // 1 when the file held at least one frame. Afterwards the object's image
  // is the frame for a single-frame file, else the logical screen showing
  // frame 0 over the background colour; m_Frames holds every frame.
  int LoadFromFile(const std::string& path) override;
  int LoadFromBytes(std::span<const uint8_t> bytes);
  // Writes m_Frames (or, when empty, the object's own image as the only
  // frame) as GIF89a; 0 when the image has more than 8 bits per pixel, no
  // pixels, or the file could not be written (an old file stays intact).
  int SaveToFile(const std::string& path) override;
  // The file image SaveToFile writes; empty when refused.
  std::vector<uint8_t> EncodeToBytes();

  // Frame i's rows. A file of one frame holds its pixels once: that frame
  // keeps no rows of its own and its rows are the object's image, so it
  // shows (and is written with) whatever the image holds. Empty when frame
  // i has no rows that fit its size.
  std::span<const uint8_t> FrameBits(size_t i) const;
  // The colour table and transparent index frame i is drawn with.
  const RgbQuad* FrameColorTable(size_t i) const;
  int FrameTransparentIndex(size_t i) const;

  int m_bGif87a = 0;
  int m_nBackgroundIndex = 0;
  int m_nAspectRatio = 0;
  int m_nLogicalWidth = 0, m_nLogicalHeight = 0;
  // The current frame (the only one when m_Frames is empty).
  int m_nLeft = 0, m_nTop = 0;
  int m_nDelay = 0, m_nUserInput = 0, m_nDisposal = 0, m_nInterlace = 0;
  // 1: no loop extension; 0: repeat for ever; else the stored count.
  int m_nLoopCount = 1;
  int m_nTransparentIndex = -1;
  std::vector<GifFrame> m_Frames;

 private:
  friend class GifReader;
};

// Order in which an interlaced image's rows are stored: 0, 8, 16, ..., then
// 4, 12, ..., then 2, 6, ..., then 1, 3, ...; any height.
std::vector<int> InterlacedRowOrder(int height);

// Registration of ZKTGif for archives that may hold GIF image objects.
plat::ArchiveClass ZKTGifArchiveClass();
