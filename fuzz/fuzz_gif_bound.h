#pragma once
// What a GIF file claims before any pixel is read. Our reader allocates
// and clears each image's declared area, and the first image may widen the
// logical screen: a few header bytes claim millions of pixels, and filling
// them is most of a target's time. Walking the blocks as the reader does
// finds every claim, so such inputs can be passed over before decoding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "imagefiles/image_limits.h"

// False when the bytes are a GIF whose logical screen, any image, or the
// screen as the first shown image widens it, exceeds `maxPixels`.
inline bool GifClaimsAtMost(std::span<const uint8_t> file, int64_t maxPixels) {
  const size_t size = file.size();
  if (size < 13 || std::memcmp(file.data(), "GIF", 3) != 0) return true;
  auto u16 = [&](size_t at) { return int64_t{file[at]} | (int64_t{file[at + 1]} << 8); };
  int64_t screenWidth = u16(6), screenHeight = u16(8);
  if (screenWidth * screenHeight > maxPixels) return false;
  size_t pos = 13;
  if (file[10] & 0x80) pos += size_t{3} << ((file[10] & 7) + 1);
  auto skipSubBlocks = [&] {
    while (pos < size) {
      const size_t length = file[pos++];
      if (length == 0) return;
      pos += length;
    }
  };
  bool firstShown = true;
  while (pos < size) {
    const uint8_t block = file[pos++];
    if (block == 0x3B) break;
    if (block == 0x21) {
      ++pos;  // the label; the rest, whatever the label, is a chain of sub-blocks
      skipSubBlocks();
      continue;
    }
    if (block != 0x2C) continue;  // stray bytes between blocks are passed over
    if (size - pos < 9) break;
    const int64_t left = u16(pos), top = u16(pos + 2), width = u16(pos + 4), height = u16(pos + 6);
    const uint8_t packed = file[pos + 8];
    pos += 9;
    if (packed & 0x80) pos += size_t{3} << ((packed & 7) + 1);
    const int minCodeSize = pos < size ? file[pos] : 0;
    ++pos;
    skipSubBlocks();
    // Images the reader refuses allocate nothing.
    if (minCodeSize < 1 || minCodeSize > 8 || !ImageSizeAllowed(width, height)) continue;
    if (width * height > maxPixels) return false;
    if (firstShown) {
      // The reader widens the screen only within its own limit.
      const int64_t wider = std::max(screenWidth, left + width), taller = std::max(screenHeight, top + height);
      if (ImageSizeAllowed(wider, taller)) {
        if (wider * taller > maxPixels) return false;
        screenWidth = wider;
        screenHeight = taller;
      }
    }
    if (left < screenWidth && top < screenHeight) firstShown = false;
  }
  return true;
}
