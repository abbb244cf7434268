// Images outside a device-independent bitmap: a table of row pointers, top
// row first, each row width x bytes-per-pixel bytes (3 = blue, green, red;
// 1 = alpha or mask) with no padding. Width, height and bytes per pixel
// travel beside the table.
#pragma once

#include "platform/gdi/dc.h"
#include "imagefiles/bitmap_info.h"

using RowBuffer = unsigned char**;

// Contiguous form: one table and one pixel block (row i at i x width x bpp).
// Pixels are not initialised; with a zero row size every pointer is null.
// Null when memory is short or the size is beyond the image limit.
RowBuffer AllocRowBuffer(int width, int height, int bytesPerPixel);
// Per-row form: one allocation per row.
RowBuffer AllocRowBufferRows(int width, int height, int bytesPerPixel);
void FreeRowBuffer(RowBuffer rows, int width, int height);
void FreeRowBufferRows(RowBuffer rows, int width, int height);
// Contiguous buffers only.
void ClearRowBuffer(RowBuffer rows, int width, int height, int bytesPerPixel);
// 3-byte rows of either form.
void FillRowBuffer(RowBuffer rows, int width, int height, int red, int green, int blue);

// Draws rows the way SetDIBitsToDevice does: the width x height source
// rectangle at (sourceX, sourceY) of a DIB whose bits hold scan lines
// firstScan to firstScan + scanCount - 1. On displays of 8 bits or fewer a
// 24-bit row is dithered to the application palette's cube first and drawn
// through g_PalIndexBitmapInfo. Returns the number of scan lines drawn.
int DrawRgbRow(plat::Dc& dc, int x, int y, int width, int height, int sourceX, int sourceY, int firstScan,
               int scanCount, const unsigned char* bits, const BitmapInfo* info, unsigned colorUse);
// As DrawRgbRow, but on palette displays source pixel floor(i x sourceWidth /
// width) is drawn at destination column i.
int DrawRgbRowStretched(plat::Dc& dc, int x, int y, int width, int height, int sourceX, int sourceY,
                        int sourceWidth, int firstScan, int scanCount, const unsigned char* bits,
                        const BitmapInfo* info, unsigned colorUse);
