// 24-bit rows as a GIF's 8-bit pixels: the one way every command that writes
// true colour as GIF (saved images, web images, batch conversion, the
// frames of an animation, transparent GIFs of objects and areas) gets them.
//
// The colour table is laid out as the application palette. A picture whose
// colours fit in it (with the transparent colour, when there is one) keeps
// exactly its colours: each colour the palette's cube holds stays at its
// place in the cube, each other colour takes a place the picture leaves
// free; so a picture in the cube's colours is written with the palette
// itself, and the same picture saved again gives the same file. A picture
// of more colours is dithered onto the cube (DitherToCube).
#pragma once

#include <functional>

#include "imagefiles/gif_image.h"
#include "imagefiles/row_buffer.h"

// Whether the pixel at column x of row y (top row first) is transparent.
using TransparentPixel = std::function<bool(int x, int y)>;

// Makes `frame` the rows (blue, green, red, top row first) at 0, 0: its own
// 256-entry table, bottom-up DWORD-aligned rows. With `transparent` the
// pixels it names take index 0, the frame's transparent colour; without it
// the frame has none. False when the rows are missing or too large.
bool RowsToGifFrame(RowBuffer rows, int width, int height, GifFrame& frame, const TransparentPixel& transparent = {});

// The same as a single 8-bit image: `gif` is made of the size, with the
// table and the transparent colour as above, not interlaced.
bool RowsToGif(RowBuffer rows, int width, int height, ZKTGif& gif, const TransparentPixel& transparent = {});
