// Where tiling and cascading put MDI children: pure arithmetic, so it can
// be tested without windows.
#pragma once

#include <vector>

#include "platform/gdi/geometry.h"

namespace plat {

// `count` windows tiled in `client`. Vertical tiling (side by side) uses
// floor(sqrt(n)) rows and n / rows columns; horizontal tiling swaps the two;
// the last column takes the windows left over. Order: column by column.
std::vector<Rect> TileRects(const Rect& client, int count, bool horizontal);
// Cascade: each window `spacing` further right and down, wrapping after as
// many steps as fit in a third of the height; all the same size.
std::vector<Rect> CascadeRects(const Rect& client, int count, int spacing);

}  // namespace plat
