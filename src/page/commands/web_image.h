#pragma once
// Writing an image as a web image: a GIF by the program's own GIF writer
// (imagefiles/palette_gif.h), or a JPEG through the imaging layer.
// Both go through the atomic writer, so a failed write leaves any old file
// at the path as it was.

#include <string>

#include "imagefiles/row_buffer.h"

enum class WebImageFormat { kGif, kJpeg };

// Writes the rows (blue, green, red, top row first). False with the reason
// in `reason` when nothing was written.
bool WriteWebImage(const std::string& path, RowBuffer rows, int width, int height, WebImageFormat format,
                   std::string& reason);
