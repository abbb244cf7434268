// 24-bit rows as a GIF image object in the application palette: the one
// way every command that writes true colour as GIF (web images, batch
// conversion, the image editor's GIF output) gets its 8-bit pixels.
#pragma once

#include "imagefiles/gif_image.h"
#include "imagefiles/row_buffer.h"

// Makes `gif` a single 8-bit image of the rows (blue, green, red, top row
// first) dithered onto the palette's cube, with g_AppLogPalette as its
// colour table, no transparent colour and not interlaced. False when the
// image cannot be made (no rows, a size beyond the limits, no memory).
bool DitherRowsToAppPaletteGif(RowBuffer rows, int width, int height, ZKTGif& gif);
