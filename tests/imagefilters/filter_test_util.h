// Small pictures for filter tests: rows of 3-byte (blue, green, red) or
// 1-byte pixels held in vectors, with the row table filters take.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <vector>

#include "imagefilters/filter_target.h"
#include "imagefilters/pixel_ops.h"

namespace filtertest {

struct Pixels {
  Pixels(int w, int h, int bpp, uint8_t fill = 0)
      : width(w), height(h), bytesPerPixel(bpp), bytes(static_cast<size_t>(w) * h * bpp, fill), table(h) {
    Relink();
  }
  // Copies get a row table of their own.
  Pixels(const Pixels& other)
      : width(other.width), height(other.height), bytesPerPixel(other.bytesPerPixel), bytes(other.bytes),
        table(other.height) {
    Relink();
  }
  Pixels& operator=(const Pixels&) = delete;
  void Relink() {
    for (int y = 0; y < height; ++y) table[y] = bytes.data() + static_cast<size_t>(y) * width * bytesPerPixel;
  }
  RowBuffer rows() { return table.data(); }
  uint8_t* at(int x, int y) { return table[y] + x * bytesPerPixel; }
  void SetRgb(int x, int y, filters::Rgb c) {
    uint8_t* p = at(x, y);
    p[0] = static_cast<uint8_t>(c.b), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.r);
  }
  filters::Rgb Rgb(int x, int y) {
    const uint8_t* p = at(x, y);
    return {p[2], p[1], p[0]};
  }
  void FillRgb(filters::Rgb c) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) SetRgb(x, y, c);
  }
  int width, height, bytesPerPixel;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> table;
};

// A picture whose every pixel differs, so that moved or mixed-up pixels show.
inline Pixels Varied(int w, int h) {
  Pixels p(w, h, 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetRgb(x, y, {(x * 53 + y * 17 + 11) % 256, (x * 29 + y * 71 + 5) % 256, (x * 13 + y * 97 + 200) % 256});
  return p;
}

// The undo copies an area filter keeps: every row it touched, as it was.
struct RowBackups {
  std::map<int, std::vector<uint8_t>> rows;
  int calls = 0;
};

// The image as an area target with its rectangle, undo hooks and mask.
inline filters::AreaPixels AreaOf(Pixels& image, int left, int top, int right, int bottom, RowBackups& backups,
                                  Pixels* mask = nullptr) {
  filters::AreaPixels area;
  area.image = image.rows();
  area.width = image.width;
  area.height = image.height;
  area.mask = mask ? mask->rows() : nullptr;
  area.left = left, area.top = top, area.right = right, area.bottom = bottom;
  const size_t rowBytes = static_cast<size_t>(image.width) * 3;
  area.backupRow = [&image, &backups, rowBytes](int y) {
    ++backups.calls;
    if (!backups.rows.count(y)) backups.rows[y].assign(image.table[y], image.table[y] + rowBytes);
  };
  area.savedRow = [&backups](int y) -> const uint8_t* {
    auto it = backups.rows.find(y);
    return it == backups.rows.end() ? nullptr : it->second.data();
  };
  return area;
}

// A selection mask of image-height rows, width + 1 bytes, everything selected.
inline Pixels SelectAllMask(int w, int h) {
  Pixels mask(w + 1, h, 1, 0);
  for (int y = 0; y < h; ++y) mask.at(0, y)[0] = 1;
  return mask;
}

// A colour-mask table that lets only the given colours through.
inline std::vector<uint8_t> ColorMaskOf(std::initializer_list<filters::Rgb> colors) {
  std::vector<uint8_t> table(4096, 0);
  for (const filters::Rgb& c : colors) {
    const int n = (c.r >> 3) * 1024 + (c.g >> 3) * 32 + (c.b >> 3);
    table[n >> 3] = static_cast<uint8_t>(table[n >> 3] | (1 << (n & 7)));
  }
  return table;
}


}  // namespace filtertest

namespace filters {
inline void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }
inline bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
}  // namespace filters
