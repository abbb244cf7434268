#pragma once
// What the mouse shows over the page while a drag runs: the rubber band of
// an image resize or of an image-map area, and the drop caret of a text
// drag-move. The handlers only set this state; the view's paint draws it
// over the page, inverted, so nothing is drawn outside painting.

#include <vector>

#include "platform/gdi/geometry.h"

namespace plat {
class Dc;
}  // namespace plat

struct MouseOverlay {
  enum class Shape { kNone, kFocusRect, kEllipse, kPolyline };
  Shape shape = Shape::kNone;
  plat::Rect box{};                  // focus rectangle or ellipse box (document coordinates, inclusive)
  std::vector<plat::Point> points;   // polyline vertices (document coordinates)
  bool closed = false;               // the polyline returns to its first vertex
  plat::Rect dropCaret{};            // the drop caret in this view (document coordinates); empty: none

  void ClearShape() {
    shape = Shape::kNone;
    points.clear();
    closed = false;
  }
};

// Draws the overlay over the painted page into `dc` (window coordinates);
// `scroll` is the view's scroll position, page minus window coordinates.
void PaintMouseOverlay(const MouseOverlay& overlay, plat::Point scroll, plat::Dc& dc);
