// Helpers shared by the image file tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imagefiles/gif_image.h"

namespace imgtest {

using Bytes = std::vector<uint8_t>;

// Frame `index`'s pixels, top row first, packed (empty when it has none).
Bytes FramePixels(const ZKTGif& gif, size_t index);
// An image's palette indices, top row first, packed.
Bytes ImageIndices(const CDibImage& image);
// Colours as 0xRRGGBB.
uint32_t Rgb(const RgbQuad& q);
// Simple deterministic noise.
Bytes NoisePixels(size_t count, int colors, uint32_t seed);

// What giflib makes of a file: the reference the codec is checked against.
struct PeerFrame {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlace = false;
  Bytes pixels;                  // top row first
  std::vector<uint32_t> colors;  // the table the frame is drawn with
  int delay = 0, disposal = 0, transparent = -1;
  bool userInput = false;
};
struct PeerGif {
  int width = 0, height = 0, background = 0;
  int loopCount = 1;  // 1 when the file has no loop extension
  std::vector<PeerFrame> frames;
};
bool DecodeWithGiflib(const Bytes& file, PeerGif* out);
// Frame `index` of our decode has giflib's place, size, interlace, pixels,
// transparency and colours (gtest expectations).
void ExpectFrameLikePeer(const ZKTGif& gif, size_t index, const PeerFrame& peer);

}  // namespace imgtest
