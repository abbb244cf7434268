// A frame image of an animation as the preview draws it: an image file
// turned into indices of the application palette (ordered dither onto the
// colour cube), 8 bits per pixel, rows padded to 4 bytes, bottom row first,
// at the file's own size. The animated GIF takes each frame's file in its
// own colours instead (LoadGifFrame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imagefiles/gif_image.h"

struct FrameImage {
  int width = 0, height = 0;
  int stride = 0;              // DibStride(width, 8)
  std::vector<uint8_t> bits;   // stride x height bytes, bottom row first
};

// Reads `path` into a new frame image. On success sets width and height and,
// when the image has pixels, `pixels`; on failure leaves all three as they
// were, so callers preset `pixels` to null. Images wider or higher than an
// animation can be (65535) count as unreadable.
bool LoadFrameImage(const std::string& path, std::shared_ptr<const FrameImage>& pixels, int& width, int& height);

// Reads `path` as a frame of an animated GIF, at 0, 0: in its own colours
// where they fit, else dithered, with its own colour table
// (imagefiles/palette_gif.h); a GIF file's transparent pixels stay
// transparent. False when the file gives no pixels.
bool LoadGifFrame(const std::string& path, GifFrame& frame);
