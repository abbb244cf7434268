/*
 * Allocates, frees and fills images held as a table of row pointers. The contiguous form keeps its
 * pixels in one block that starts at row 0, while the per-row form owns a block for each row, so a
 * buffer must go back to the free function of its own form. Sizes are checked in RowBytes before
 * anything is allocated.
 */
#include "imagefiles/row_buffer.h"

#include <cstdlib>
#include <cstring>

#include "imagefiles/image_limits.h"

namespace {

// Row size in bytes, or -1 when the sizes are negative or beyond the limit.
int64_t RowBytes(int width, int height, int bytesPerPixel) {
  if (width < 0 || height < 0 || bytesPerPixel < 0 || bytesPerPixel > 4) return -1;
  // The product is taken in 64 bits so that it cannot overflow. Width is tested separately because
  // a height of 0 makes the product 0.
  if (int64_t{width} * height > kMaxImagePixels || width > kMaxImagePixels) return -1;
  return int64_t{width} * bytesPerPixel;
}

RowBuffer AllocTable(int height) {
  // At least one null entry is made, so rows[0] can be read even when the height is 0.
  return static_cast<RowBuffer>(std::calloc(height > 0 ? height : 1, sizeof(unsigned char*)));
}

}  // namespace

RowBuffer AllocRowBuffer(int width, int height, int bytesPerPixel) {
  const int64_t rowBytes = RowBytes(width, height, bytesPerPixel);
  if (rowBytes < 0) return nullptr;
  RowBuffer rows = AllocTable(height);
  if (!rows || rowBytes == 0 || height == 0) return rows;
  auto* block = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(rowBytes * height)));
  if (!block) {
    std::free(rows);
    return nullptr;
  }
  // With width 10 and 3 bytes per pixel, row 2 starts at byte 60.
  for (int i = 0; i < height; ++i) rows[i] = block + i * rowBytes;
  return rows;
}

RowBuffer AllocRowBufferRows(int width, int height, int bytesPerPixel) {
  const int64_t rowBytes = RowBytes(width, height, bytesPerPixel);
  if (rowBytes < 0) return nullptr;
  RowBuffer rows = AllocTable(height);
  if (!rows || rowBytes == 0) return rows;
  for (int i = 0; i < height; ++i) {
    rows[i] = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(rowBytes)));
    if (!rows[i]) {
      // Only the i rows already made are freed.
      FreeRowBufferRows(rows, width, i);
      return nullptr;
    }
  }
  return rows;
}

void FreeRowBuffer(RowBuffer rows, int, int) {
  if (!rows) return;
  // Row 0 points to the start of the block, so this frees all the pixels; it must not be changed
  // while the buffer lives.
  std::free(rows[0]);
  std::free(rows);
}

void FreeRowBufferRows(RowBuffer rows, int, int height) {
  if (!rows) return;
  for (int i = 0; i < height; ++i) std::free(rows[i]);
  std::free(rows);
}

void ClearRowBuffer(RowBuffer rows, int width, int height, int bytesPerPixel) {
  const int64_t rowBytes = RowBytes(width, height, bytesPerPixel);
  if (!rows || !rows[0] || rowBytes <= 0) return;
  // Clears all rows in one go, which relies on their lying back to back.
  std::memset(rows[0], 0, static_cast<size_t>(rowBytes * height));
}

void FillRowBuffer(RowBuffer rows, int width, int height, int red, int green, int blue) {
  if (!rows) return;
  // Colours come in as red, green, blue but are stored blue first.
  const unsigned char pixel[3] = {static_cast<unsigned char>(blue), static_cast<unsigned char>(green),
                                  static_cast<unsigned char>(red)};
  for (int y = 0; y < height; ++y) {
    unsigned char* p = rows[y];
    if (!p) continue;
    for (int x = 0; x < width; ++x, p += 3) std::memcpy(p, pixel, 3);
  }
}
