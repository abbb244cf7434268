#pragma once
// GIF files of 24-bit rows (their own colours where they fit, else dithered
// to the application palette: imagefiles/palette_gif.h): saved images and
// the transparent GIFs of an object or of the selected area.

#include <cstdint>
#include <functional>
#include <vector>

#include "imagefiles/row_buffer.h"

// The file's bytes; empty when the image could not be made. Pixels for
// which `transparent` says so get index 0, which is then the transparent
// colour; without it the file has no transparent colour.
std::vector<uint8_t> EncodePaletteGif(RowBuffer rows, int width, int height, bool interlaced,
                                      const std::function<bool(int x, int y)>& transparent = {});
