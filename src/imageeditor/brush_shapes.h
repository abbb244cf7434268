// The brush shapes of the paint tools: 24 footprints of up to 24 x 24 cells
// anchored at their top-left corner.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct BrushShape {
  std::array<uint8_t, 24 * 24> mask{};  // row-major, 24 bytes a row; nonzero = inside
  int width = 0;
  int height = 0;
  bool Covers(int dx, int dy) const { return mask[static_cast<size_t>(dy * 24 + dx)] != 0; }
};

constexpr int kBrushShapeCount = 24;
// The brush a new view starts with ("Round4").
constexpr int kDefaultBrush = 3;

const std::array<BrushShape, kBrushShapeCount>& BrushShapes();
