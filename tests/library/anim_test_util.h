// Image files and programs for the animation tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace animtest {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// Writes a w x h picture of one colour as a 24-bit BMP (through the image
// writer) or as a GIF with a two-colour table (through our GIF writer).
bool WriteSolidBmp(const std::string& path, int w, int h, Rgb color);
bool WriteSolidGif(const std::string& path, int w, int h, Rgb color);

}  // namespace animtest
