// Where tiling and cascading put MDI children: pure arithmetic, so it can
// be tested without windows.
#pragma once

#include <vector>

#include "platform/gdi/geometry.h"

namespace plat {

// `count` windows tiled in `client`. Vertical tiling puts them side by side:
// floor(sqrt(n)) rows and n / rows columns, column by column, the last
// column taking the windows left over. Horizontal tiling stacks them top to
// bottom: the same arrangement with rows and columns exchanged, row by row,
// the last row taking the windows left over.
std::vector<Rect> TileRects(const Rect& client, int count, bool horizontal);
// Cascade: each window `spacing` further right and down, wrapping after as
// many steps as fit in a third of the height; all the same size.
std::vector<Rect> CascadeRects(const Rect& client, int count, int spacing);

}  // namespace plat
