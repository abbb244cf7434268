// Copying and filling rectangles of 8-bit bottom-up bitmaps whose rows are
// padded to 4 bytes, addressed from the top: the animation player composes
// its frames with them. Both clip to the destination and, for copies, to the
// source, so a frame that does not fit (a damaged file, a frame file that
// changed size) never writes or reads outside either bitmap.
#pragma once

#include <cstdint>

// Copies the w x h source (bottom-up, stride DibStride(w, 8)) into the
// dstWidth x dstHeight destination so that the source's top row lands on
// destination row y counted from the top, starting at column x. Returns the
// source stride.
int CopyDib8Rect(uint8_t* dst, int dstWidth, int dstHeight, const uint8_t* src, int x, int y, int w, int h);
// Fills the w x h rectangle whose top-left corner is (x, y) with `index`.
void FillDib8Rect(uint8_t* dst, int dstWidth, int dstHeight, int index, int x, int y, int w, int h);
