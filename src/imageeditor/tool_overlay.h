// Rubber bands and outlines of the mouse tools: figures kept by the view and
// painted inverted over the rendered image on every paint. Drawing a figure
// that is already shown takes it away again, as inverting twice would.
#pragma once

#include <vector>

#include "platform/gdi/geometry.h"

struct OverlayFigure {
  std::vector<plat::Point> points;  // client coordinates; closed when `closed`
  bool closed = false;
  int penWidth = 1;
  friend bool operator==(const OverlayFigure&, const OverlayFigure&) = default;
  plat::Rect Bounds() const;
};

class ToolOverlay {
 public:
  // Shows the figure, or takes it away when it is shown; returns the client
  // rectangle to repaint.
  plat::Rect Toggle(const OverlayFigure& figure);
  void Clear() { figures_.clear(); }
  const std::vector<OverlayFigure>& Figures() const { return figures_; }

 private:
  std::vector<OverlayFigure> figures_;
};
