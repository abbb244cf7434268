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

// Colour i of the many-coloured pictures below: distinct for each i below
// 256, most of them outside the application palette's cube.
Rgb ManyColour(int i);
// A w x h picture whose pixel x, y is ManyColour((x + w * y) % colours): a
// GIF of that table (all 256 entries) with `transparent` as its transparent
// index (-1: none), or a 24-bit BMP.
bool WriteManyColourGif(const std::string& path, int w, int h, int colours, int transparent);
bool WriteManyColourBmp(const std::string& path, int w, int h, int colours);

}  // namespace animtest
