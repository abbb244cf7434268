#include "platform/framework/mdi_layout.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Side by side: floor(sqrt(n)) rows and n / rows columns, column by column,
// the last column taking the windows left over.
std::vector<Rect> TileColumns(const Rect& client, int count) {
  std::vector<Rect> out;
  int rows = static_cast<int>(std::sqrt(static_cast<double>(count)));
  int cols = count / rows;
  int xsize = client.Width() / cols;
  int ysize = client.Height() / rows;
  int placed = 0;
  int x = client.left;
  for (int c = 1; c <= cols && placed < count; ++c) {
    if (c == cols) {
      rows = count - placed;
      ysize = client.Height() / rows;
    }
    int y = client.top;
    for (int r = 1; r <= rows && placed < count; ++r, ++placed) {
      out.push_back({x, y, x + xsize, y + ysize});
      y += ysize;
    }
    x += xsize;
  }
  return out;
}

Rect Transposed(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

}  // namespace

std::vector<Rect> TileRects(const Rect& client, int count, bool horizontal) {
  if (count <= 0) return {};
  if (!horizontal) return TileColumns(client, count);
  // Horizontal tiling is the same arrangement turned on its side: rows of
  // wide windows one below another, the last row taking the rest.
  std::vector<Rect> out = TileColumns(Transposed(client), count);
  for (Rect& r : out) r = Transposed(r);
  return out;
}

std::vector<Rect> CascadeRects(const Rect& client, int count, int spacing) {
  std::vector<Rect> out;
  spacing = std::max(1, spacing);
  int stagger = std::max(0, client.Height() / (3 * spacing));
  int w = std::max(1, client.Width() - spacing * stagger);
  int h = std::max(1, client.Height() - spacing * stagger);
  for (int i = 0; i < count; ++i) {
    int off = spacing * (i % (stagger + 1));
    out.push_back({client.left + off, client.top + off, client.left + off + w, client.top + off + h});
  }
  return out;
}

}  // namespace plat
