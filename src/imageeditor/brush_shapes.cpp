/*
 * Builds the table of paint footprints once and hands out a reference to it. Three small builders
 * fill masks for round, rectangular and diagonal figures, and the table's order is what brush
 * numbers index. Masks start zeroed, so the builders write just the covered cells.
 */
#include "imageeditor/brush_shapes.h"

#include <initializer_list>

namespace {

// A disc (or any centred figure) given by its row lengths; each row is
// centred in the brush width.
BrushShape Disc(int width, std::initializer_list<int> rows) {
  BrushShape s;
  s.width = width;
  s.height = static_cast<int>(rows.size());
  int y = 0;
  for (int n : rows) {
    const int start = (width - n) / 2;
    // The row stride is 24 whatever the width, as in Covers. Disc(3, {1, 3, 1}) starts its first
    // row at (3 - 1) / 2 = 1, the middle cell.
    for (int x = start; x < start + n; ++x) s.mask[static_cast<size_t>(y * 24 + x)] = 0xFF;
    ++y;
  }
  return s;
}

BrushShape Box(int width, int height) {
  BrushShape s;
  s.width = width;
  s.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.mask[static_cast<size_t>(y * 24 + x)] = 0xFF;
  return s;
}

BrushShape Diagonal(bool rising) {
  BrushShape s;
  s.width = s.height = 16;
  for (int i = 0; i < 16; ++i) s.mask[static_cast<size_t>((rising ? 15 - i : i) * 24 + i)] = 0xFF;
  return s;
}

// Positions matter: kDefaultBrush (3) picks the 11-wide disc, so inserting or reordering entries
// changes which brush a number means.
std::array<BrushShape, kBrushShapeCount> MakeShapes() {
  return {
      Disc(3, {1, 3, 1}),
      Disc(5, {3, 5, 5, 5, 3}),
      Disc(7, {3, 5, 7, 7, 7, 5, 3}),
      Disc(11, {5, 7, 9, 11, 11, 11, 11, 11, 9, 7, 5}),
      Disc(15, {5, 9, 11, 13, 13, 15, 15, 15, 15, 15, 13, 13, 11, 9, 5}),
      Disc(17, {5, 9, 11, 13, 15, 15, 17, 17, 17, 17, 17, 15, 15, 13, 11, 9, 5}),
      Disc(19, {7, 11, 13, 15, 17, 17, 19, 19, 19, 19, 19, 19, 19, 17, 17, 15, 13, 11, 7}),
      Disc(21, {7, 11, 13, 15, 17, 19, 19, 21, 21, 21, 21, 21, 21, 21, 19, 19, 17, 15, 13, 11, 7}),
      Box(2, 2),
      Box(6, 6),
      Box(10, 10),
      Box(14, 14),
      Box(16, 16),
      Box(20, 20),
      Diagonal(true),
      Diagonal(false),
      Box(2, 1),
      Box(4, 1),
      Box(12, 1),
      Box(16, 1),
      Box(1, 1),
      Box(1, 4),
      Box(1, 12),
      Box(1, 16),
  };
}

}  // namespace

const std::array<BrushShape, kBrushShapeCount>& BrushShapes() {
  static const std::array<BrushShape, kBrushShapeCount> shapes = MakeShapes();
  return shapes;
}
