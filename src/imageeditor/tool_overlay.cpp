/*
 * Keeps the shown figures unique by toggling on value equality, and works out the padded area that
 * each toggle makes stale.
 */
#include "imageeditor/tool_overlay.h"

#include <algorithm>

plat::Rect OverlayFigure::Bounds() const {
  if (points.empty()) return {};
  plat::Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const plat::Point& p : points) {
    r.left = std::min(r.left, p.x), r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x), r.bottom = std::max(r.bottom, p.y);
  }
  // A penWidth of 5 gives a pad of 4, half the pen plus two spare pixels.
  const int pad = penWidth / 2 + 2;
  return {r.left - pad, r.top - pad, r.right + pad, r.bottom + pad};
}

plat::Rect ToolOverlay::Toggle(const OverlayFigure& figure) {
  auto it = std::find(figures_.begin(), figures_.end(), figure);
  if (it != figures_.end())
    figures_.erase(it);
  else
    figures_.push_back(figure);
  return figure.Bounds();
}
