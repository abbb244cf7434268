/*
 * Turns shapes into integer points and horizontal spans. Outlines walk a line or an ellipse and
 * hand each point to a stroke callback, which does the painting; fills skip the callback and write
 * rows through FillSpan, which clips, backs the row up and applies the area and colour-mask tests.
 * Ellipses and rounded corners share StepEllipse, which yields one quadrant for the callers to
 * mirror. A point or row can come up more than once in one shape, so callbacks and fills have to
 * tolerate repeats.
 */
#include "imageeditor/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"

namespace {

// The midpoint ellipse stepping with radii a and b: `step(x, y)` for every
// point of the first quadrant (x from 0 up, y from b down), duplicates
// included.
template <class Step>
void StepEllipse(int a, int b, Step&& step) {
  // A zero b yields the centre point alone, whatever a is. A zero a needs no such case: a = 0, b =
  // 3 gives (0, 3), (0, 2), (0, 1), (0, 0).
  if (b == 0) {
    step(0, 0);
    return;
  }
  const long long A = static_cast<long long>(a) * a, B = static_cast<long long>(b) * b;
  long long x = 0, y = b;
  // d sums the ellipse equation's error at the two candidates for the next column, y and y - 1; d
  // >= 0 picks the lower one. The values are 64-bit because the terms grow with the fourth power
  // of the radii.
  long long d = 2 * A * (b - 1) * b + 2 * B * (1 - A) + A;
  long long u = 4 * A * b, w = 6 * B;
  // While the curve is flatter than 45 degrees, x advances on each step and y drops only when d
  // says so. Radii 2 and 2 give (0, 2) and (1, 2) here, then (2, 1) and (2, 0) in the second loop.
  while (B * x < A * y) {
    step(static_cast<int>(x), static_cast<int>(y));
    if (d >= 0) {
      y -= 1;
      d += w + 4 * A - u;
      u -= 4 * A;
    } else {
      d += w;
    }
    x += 1;
    w += 4 * B;
  }
  // On the steep part the roles swap: y drops on each step down to the axis and x advances only
  // for d <= 0. d is set up afresh because the candidates are now x and x + 1 on the next row.
  d = 2 * B * x * (x + 1) + 2 * A * (y * (y - 2) + 1) + (1 - 2 * A) * B;
  long long v = 4 * B * x, k = 2 * A * (3 - 2 * y);
  while (y >= 0) {
    step(static_cast<int>(x), static_cast<int>(y));
    k += 4 * A;
    y -= 1;
    if (d <= 0) {
      x += 1;
      d += k + v + 4 * B;
      v += 4 * B;
    } else {
      d += k;
    }
  }
}

// Which colour the colour mask judges: the pixel as it is now, or its undo copy, which painting
// earlier in the same stroke has not changed.
enum class FillTest { Current, BeforeStroke };

// Fills columns x0..x1 (clamped) of row y under the area and colour-mask rules.
void FillSpan(CImageView* view, int y, int x0, int x1, const uint8_t bgr[3], FillTest test) {
  CImageDoc* doc = view->GetImageDocument();
  if (!doc || !doc->m_image || y < 0 || y >= doc->m_imageHeight) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, doc->m_imageWidth - 1);
  if (x0 > x1) return;
  // Comes before the first write and before the undo copy is looked up below, so that BeforeStroke
  // can find the old colours.
  view->BackupRowForUndo(y);
  const AreaSelection& area = view->Area();
  const uint8_t* maskRow = area.Mask() ? area.Mask()[y] : nullptr;
  if (maskRow && (maskRow[0] & MASK_EXCLUDED)) return;
  // Only a zero row flag makes the pixel bytes valid. A uniform row that is not excluded needs no
  // test per pixel.
  const bool perPixel = maskRow && maskRow[0] == 0;
  const auto& saved = view->Undo().m_undoRows;
  const uint8_t* before = test == FillTest::BeforeStroke && static_cast<size_t>(y) < saved.size() &&
                                  !saved[static_cast<size_t>(y)].empty()
                              ? saved[static_cast<size_t>(y)].data()
                              : doc->m_image[y];
  uint8_t* row = doc->m_image[y];
  for (int x = x0; x <= x1; ++x) {
    if (perPixel && (maskRow[1 + x] & MASK_EXCLUDED)) continue;
    const uint8_t* t = (test == FillTest::Current ? row : before) + x * 3;
    if (!area.ColorMaskAllows(t[2], t[1], t[0])) continue;
    std::memcpy(row + x * 3, bgr, 3);
  }
  doc->SetImageModified();
}

void Invalidate(CImageView* view, int left, int top, int right, int bottom) {
  const plat::Rect r{left, top, right, bottom};
  view->InvalidateImageRect(&r, true);
}

// Whether right and bottom are painted depends on the caller: the rounded shapes include them,
// FillRectangle stops one short.
struct Corners {
  int left, top, right, bottom;
};

Corners Order(int x0, int y0, int x1, int y1) {
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

}  // namespace

void DrawLine(CImageView* view, int x0, int y0, int x1, int y1, int red, int green, int blue, StrokeCallback callback,
              int button) {
  // Bresenham's line: the longer axis moves one pixel per step and e decides when the shorter one
  // follows. (0, 0) to (4, 2) starts with e = 0 and gives (0, 0), (1, 0), (2, 1), (3, 1), (4, 2).
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
  int x = x0, y = y0;
  if (dy < dx) {
    int e = 2 * dy - dx;
    for (;;) {
      callback(view, x, y, red, green, blue, button);
      if (x == x1) break;
      x += sx;
      if (e > 0) {
        y += sy;
        e += 2 * dy - 2 * dx;
      } else {
        e += 2 * dy;
      }
    }
  } else {
    int e = 2 * dx - dy;
    for (;;) {
      callback(view, x, y, red, green, blue, button);
      // Tested after the callback and before the step, so the end point is drawn and a line of no
      // length still gets one call.
      if (y == y1) break;
      if (e > 0) {
        x += sx;
        e += 2 * dx - 2 * dy;
      } else {
        e += 2 * dx;
      }
      y += sy;
    }
  }
}

void DrawRectangleFrame(CImageView* view, int x0, int y0, int x1, int y1, int red, int green, int blue, int button) {
  const StrokeCallback cb = view->m_paintCallback;
  // Each line starts where the last one ended and includes both end points, so each corner reaches
  // the callback twice.
  DrawLine(view, x0, y0, x1, y0, red, green, blue, cb, button);
  DrawLine(view, x1, y0, x1, y1, red, green, blue, cb, button);
  DrawLine(view, x1, y1, x0, y1, red, green, blue, cb, button);
  DrawLine(view, x0, y1, x0, y0, red, green, blue, cb, button);
}

void DrawEllipse(CImageView* view, int cx, int cy, int x1, int y1, int red, int green, int blue, StrokeCallback callback,
                 int button) {
  // On the axes, where x or y is 0, mirrored points coincide and the callback gets the same point
  // again.
  StepEllipse(std::abs(x1 - cx), std::abs(y1 - cy), [&](int x, int y) {
    callback(view, cx + x, cy + y, red, green, blue, button);
    callback(view, cx + x, cy - y, red, green, blue, button);
    callback(view, cx - x, cy + y, red, green, blue, button);
    callback(view, cx - x, cy - y, red, green, blue, button);
  });
}

void FillEllipse(CImageView* view, int cx, int cy, int x1, int y1, int red, int green, int blue) {
  const int a = std::abs(x1 - cx), b = std::abs(y1 - cy);
  Invalidate(view, cx - a, cy - b, cx + a, cy + b);
  const uint8_t bgr[3] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red)};
  // Where the curve is flat, several steps share a y and fill the same row with ever wider spans.
  // A pixel already filled is then rewritten with the same colour or left alone.
  StepEllipse(a, b, [&](int x, int y) {
    FillSpan(view, cy + y, cx - x, cx + x, bgr, FillTest::Current);
    FillSpan(view, cy - y, cx - x, cx + x, bgr, FillTest::Current);
  });
}

void DrawRoundedFrame(CImageView* view, int x0, int y0, int x1, int y1, int red, int green, int blue,
                      StrokeCallback callback, int button) {
  // Ordering comes first so that the radii, a tenth of each side rounded down, are not negative.
  // Sides of 100 and 50 give rx = 10 and ry = 5; the lines stop that far short of the corners,
  // where the arcs take over.
  const Corners c = Order(x0, y0, x1, y1);
  const int rx = (c.right - c.left) / 10, ry = (c.bottom - c.top) / 10;
  DrawLine(view, c.left + rx, c.top, c.right - rx, c.top, red, green, blue, callback, button);
  DrawLine(view, c.left + rx, c.bottom, c.right - rx, c.bottom, red, green, blue, callback, button);
  DrawLine(view, c.left, c.top + ry, c.left, c.bottom - ry, red, green, blue, callback, button);
  DrawLine(view, c.right, c.top + ry, c.right, c.bottom - ry, red, green, blue, callback, button);
  DrawEllipseCorners(view, c.left, c.top, c.right, c.bottom, red, green, blue, callback, button);
}

void DrawEllipseCorners(CImageView* view, int left, int top, int right, int bottom, int red, int green, int blue,
                        StrokeCallback callback, int button) {
  // Expects ordered corners. The radii must match those of DrawRoundedFrame, or arcs and sides no
  // longer meet: x = 0, y = ry lands on (left + rx, top), where the top side starts.
  const int rx = (right - left) / 10, ry = (bottom - top) / 10;
  StepEllipse(rx, ry, [&](int x, int y) {
    callback(view, right - rx + x, bottom - ry + y, red, green, blue, button);
    callback(view, right - rx + x, top + ry - y, red, green, blue, button);
    callback(view, left + rx - x, bottom - ry + y, red, green, blue, button);
    callback(view, left + rx - x, top + ry - y, red, green, blue, button);
  });
}

void FillRoundedRectangle(CImageView* view, int x0, int y0, int x1, int y1, int red, int green, int blue,
                          StrokeCallback callback, int button) {
  const Corners c = Order(x0, y0, x1, y1);
  FillRoundedCaps(view, c.left, c.top, c.right, c.bottom, red, green, blue, callback, button);
  // The fill includes the right column and the bottom row, so the rectangle ends one past them.
  Invalidate(view, c.left, c.top, c.right + 1, c.bottom + 1);
  const int ry = (c.bottom - c.top) / 10;
  const uint8_t bgr[3] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red)};
  // With top 0 and bottom 40, ry is 4: the caps cover rows 0..4 and 36..40, this loop 4..36. The
  // shared rows are simply filled again.
  for (int y = c.top + ry; y <= c.bottom - ry; ++y) FillSpan(view, y, c.left, c.right, bgr, FillTest::Current);
}

void FillRoundedCaps(CImageView* view, int left, int top, int right, int bottom, int red, int green, int blue,
                     StrokeCallback, int) {
  const int rx = (right - left) / 10, ry = (bottom - top) / 10;
  const uint8_t bgr[3] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red)};
  StepEllipse(rx, ry, [&](int x, int y) {
    // The span runs from the left arc to the right one, so the straight part between the corners
    // is filled with them.
    FillSpan(view, top + ry - y, left + rx - x, right - rx + x, bgr, FillTest::Current);
    FillSpan(view, bottom - ry + y, left + rx - x, right - rx + x, bgr, FillTest::Current);
  });
}

void FillRectangle(CImageView* view, int x0, int y0, int x1, int y1, int red, int green, int blue) {
  const Corners c = Order(x0, y0, x1, y1);
  CImageDoc* doc = view->GetImageDocument();
  if (!doc) return;
  // Right and bottom are exclusive here, so they are clamped to the image size and FillSpan, whose
  // end is inclusive, gets right - 1. Equal corners paint nothing.
  const int top = std::max(c.top, 0), bottom = std::min(c.bottom, doc->m_imageHeight);
  const int left = std::max(c.left, 0), right = std::min(c.right, doc->m_imageWidth);
  if (left >= right || top >= bottom) return;
  const uint8_t bgr[3] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red)};
  for (int y = top; y < bottom; ++y) FillSpan(view, y, left, right - 1, bgr, FillTest::BeforeStroke);
  Invalidate(view, c.left, c.top, c.right, c.bottom);
}
