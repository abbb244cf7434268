#pragma once
// Real image files for the library tests, written by the imaging library.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/imaging/imaging.h"

namespace libtest {

// A width x height picture of one colour as `format` ("BMP", "JPEG", "GIF", "TIFF").
inline bool WriteSolidImage(const std::filesystem::path& path, const char* format, int width, int height, int red,
                            int green, int blue) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = static_cast<uint8_t>(blue);
    pixels[i + 1] = static_cast<uint8_t>(green);
    pixels[i + 2] = static_cast<uint8_t>(red);
  }
  std::vector<const uint8_t*> rows;
  for (int y = 0; y < height; ++y) rows.push_back(pixels.data() + static_cast<size_t>(y) * width * 3);
  return plat::WriteImage(path.string(), format, rows.data(), width, height, std::string(format) == "GIF" ? 8 : 24);
}

}  // namespace libtest
