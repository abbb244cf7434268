// Small helpers over row buffers that the editor's objects, masks and undo share.
#pragma once

#include <cstring>

#include "imagefiles/row_buffer.h"

// A contiguous buffer with every byte 0; null when the size is refused or
// memory is short (a zero-sized buffer is null too).
inline RowBuffer NewClearedRows(int width, int height, int bytesPerPixel) {
  if (width <= 0 || height <= 0) return nullptr;
  RowBuffer rows = AllocRowBuffer(width, height, bytesPerPixel);
  if (rows) ClearRowBuffer(rows, width, height, bytesPerPixel);
  return rows;
}

// A contiguous copy of any row buffer of that size, or null.
inline RowBuffer CopyRows(const RowBuffer source, int width, int height, int bytesPerPixel) {
  if (!source || width <= 0 || height <= 0) return nullptr;
  RowBuffer rows = AllocRowBuffer(width, height, bytesPerPixel);
  if (!rows) return nullptr;
  for (int y = 0; y < height; ++y)
    std::memcpy(rows[y], source[y], static_cast<size_t>(width) * bytesPerPixel);
  return rows;
}
