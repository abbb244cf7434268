// Painting, filter brushes, shapes and click tools; connected lines.

#include <algorithm>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/shapes.h"
#include "imageeditor/tools.h"

namespace {

using plat::Point;

// Handles three kinds of gesture. Click tools call the paint callback once and take no capture,
// freehand strokes join successive mouse points with lines, and rubber-band shapes show a preview
// until the release draws them.
class CPaintTool : public CImageTool {
 public:
  explicit CPaintTool(int tool) : m_tool(tool) {
    m_click = tool == TOOL_ZOOM || tool == TOOL_FLOOD_FILL || tool == TOOL_MAGIC_WAND || tool == TOOL_TEXT_ADD ||
              tool == TOOL_FLOOD_TRIM;
    m_line = tool == TOOL_LINES;
    // The numbers 26 to 31 come in pairs of outline and filled: 26 and 27 rectangle, 28 and 29
    // ellipse, 30 and 31 rounded rectangle.
    m_rectangle = tool == 26 || tool == 27;
    m_ellipse = tool == 28 || tool == 29;
    m_rounded = tool == 30 || tool == 31;
    m_filled = tool == 27 || tool == 29 || tool == 31;
  }

  void OnLButtonDown(CImageView* view, unsigned flags, Point point) override { Press(view, flags, point, 1); }
  void OnRButtonDown(CImageView* view, unsigned flags, Point point) override { Press(view, flags, point, 3); }
  void OnLButtonUp(CImageView* view, unsigned, Point point) override { Release(view, point, 1); }
  void OnRButtonUp(CImageView* view, unsigned, Point point) override { Release(view, point, 3); }
  void OnMButtonDown(CImageView*, unsigned, Point) override {}
  void OnMButtonUp(CImageView*, unsigned, Point) override {}
  void OnLButtonDblClk(CImageView*, unsigned, Point) override {}

  void OnMouseMove(CImageView* view, unsigned flags, Point point) override {
    if (!view->HasCapture()) {
      if (m_tool == TOOL_TRIM) view->ShowTrimPreview(view->ClientToImage(point));
      return;
    }
    const Point img = view->ClientToImage(point);
    // The first Preview takes the old shape away and so needs the old current point. m_prevX and
    // m_prevY stay at the press point for the whole band, as the shape's fixed corner.
    if (m_rubberBand) {
      Preview(view);
      SetCurrent(view, img);
      Preview(view);
      return;
    }
    // The old current point must be saved before SetCurrent overwrites it; the segment drawn below
    // joins the two, so fast mouse moves leave no gaps.
    m_prevX = m_curImageX, m_prevY = m_curImageY;
    SetCurrent(view, img);
    // With several buttons down, left wins over middle and middle over right, and the winner picks
    // the colour slot. With none, the position is still updated but nothing is drawn.
    const int button = (flags & plat::MK_LBUTTON) ? 1 : (flags & plat::MK_MBUTTON) ? 2 : (flags & plat::MK_RBUTTON) ? 3 : 0;
    if (!button) return;
    const RgbColor c = view->ColorSlot(button);
    DrawLine(view, m_prevX, m_prevY, m_curImageX, m_curImageY, c.red, c.green, c.blue, view->m_paintCallback, button);
  }

 private:
  bool Shape() const { return m_line || m_rectangle || m_rounded || m_ellipse; }

  void SetCurrent(CImageView* view, Point img) {
    m_curImageX = img.x, m_curImageY = img.y;
    // The client point is computed back from the image point instead of taken from the mouse, so
    // previews start and end where image pixels lie on screen.
    const Point c = view->ImageToClient(img);
    m_curX = c.x, m_curY = c.y;
  }

  void BeginUndo(CImageView* view) const {
    // The undo record must match what the tool changes: object, area selection or image.
    if (m_tool == TOOL_TRIM || m_tool == TOOL_BLEND)
      view->BeginObjectUndo();
    else if (m_tool == TOOL_BRUSH_SELECT)
      view->BeginAreaUndo();
    else
      view->BeginToolImageUndo();
  }

  void Press(CImageView* view, unsigned flags, Point point, int button) {
    const Point img = view->ClientToImage(point);
    const RgbColor c = view->ColorSlot(button);
    // The left button opens its undo record here, ahead of the click tools; the right button does
    // so only after they have returned.
    if (button == 1) BeginUndo(view);
    view->m_gestureKeys = flags;
    if (m_click) {
      m_keys = flags;
      if (m_tool == TOOL_MAGIC_WAND) {
        view->BeginAreaUndo();
        // Without Shift or a set area mode, the click starts a new selection, so the old one is
        // emptied before the callback runs.
        if (view->Area().m_areaMode == 0 && !(flags & plat::MK_SHIFT)) view->Area().ExcludeAll();
      } else if (view->m_floodFill) {
        view->BeginToolImageUndo();
      }
      view->m_paintCallback(view, img.x, img.y, c.red, c.green, c.blue, button);
      return;
    }
    m_button = button;
    m_keys = flags;
    view->SetCapture();
    if (button == 3) BeginUndo(view);
    // A plain left stroke replaces the selection, while Shift, Ctrl or a set area mode keeps the
    // old one to work on.
    if (button == 1 && m_tool == TOOL_BRUSH_SELECT && view->Area().m_areaMode == 0 &&
        !(flags & (plat::MK_SHIFT | plat::MK_CONTROL)))
      view->Area().ExcludeAll();
    view->m_strokeStart = 1;
    m_prevX = img.x, m_prevY = img.y;
    SetCurrent(view, img);
    m_anchorX = m_curX, m_anchorY = m_curY;
    // Shift or Ctrl turns a freehand stroke into a straight line: it is banded like a shape, and
    // the callback first runs at the release.
    if ((flags & (plat::MK_SHIFT | plat::MK_CONTROL)) || Shape()) {
      m_rubberBand = true;
      Preview(view);
      return;
    }
    m_rubberBand = false;
    view->m_paintCallback(view, img.x, img.y, c.red, c.green, c.blue, button);
  }

  void Release(CImageView* view, Point point, int button) {
    if (!view->HasCapture()) return;
    if (m_rubberBand) {
      // The preview must go while the current point is still the one it was drawn with; only then
      // does the release point replace it.
      Preview(view);
      SetCurrent(view, view->ClientToImage(point));
      m_rubberBand = false;
      const RgbColor c = view->ColorSlot(button);
      const int x0 = m_prevX, y0 = m_prevY, x1 = m_curImageX, y1 = m_curImageY;
      const StrokeCallback cb = view->m_paintCallback;
      // Each filled variant is tested before its outline. The last branch serves both the line
      // tool and freehand strokes banded by Shift or Ctrl.
      if (m_rectangle && m_filled)
        FillRectangle(view, x0, y0, x1, y1, c.red, c.green, c.blue);
      else if (m_rectangle)
        DrawRectangleFrame(view, x0, y0, x1, y1, c.red, c.green, c.blue, button);
      else if (m_ellipse && m_filled)
        FillEllipse(view, x0, y0, x1, y1, c.red, c.green, c.blue);
      else if (m_ellipse)
        DrawEllipse(view, x0, y0, x1, y1, c.red, c.green, c.blue, cb, button);
      else if (m_rounded && m_filled)
        FillRoundedRectangle(view, x0, y0, x1, y1, c.red, c.green, c.blue, cb, button);
      else if (m_rounded)
        DrawRoundedFrame(view, x0, y0, x1, y1, c.red, c.green, c.blue, cb, button);
      else
        DrawLine(view, x0, y0, x1, y1, c.red, c.green, c.blue, cb, button);
    }
    view->EndToolGesture();
    view->ReleaseCapture();
  }

  // Shows the shape from the anchor to the current point, or takes it away
  // (the same call twice leaves nothing).
  void Preview(CImageView* view) {
    // These outlines are plotted pixel by pixel, with one callback to highlight and its
    // counterpart to undo that. m_previewShown picks between them and flips on each call, so calls
    // must stay paired with unchanged points in between.
    if (m_ellipse || m_rounded) {
      const bool shown = m_previewShown;
      const StrokeCallback plot = m_filled ? (shown ? UnhighlightPixelPlot : HighlightPixelPlot)
                                           : (shown ? UnhighlightBrushPlot : HighlightBrushPlot);
      if (m_ellipse)
        DrawEllipse(view, m_prevX, m_prevY, m_curImageX, m_curImageY, 0, 0, 0, plot, 1);
      else
        DrawRoundedFrame(view, m_prevX, m_prevY, m_curImageX, m_curImageY, 0, 0, 0, plot, 1);
      m_previewShown = !shown;
      return;
    }
    const int width = m_filled ? 1 : view->ZoomedBrushWidth();
    // Outlines are shifted by half the zoomed brush so that the band runs along the middle of the
    // stroke: a brush 8 wide on screen gives ox = 4. Filled shapes use a thin band without a
    // shift.
    const int ox = m_filled ? 0 : view->ZoomedBrushWidth() / 2, oy = m_filled ? 0 : view->ZoomedBrushHeight() / 2;
    const Point a{m_anchorX + ox, m_anchorY + oy}, b{m_curX + ox, m_curY + oy};
    if (m_rectangle)
      view->XorRect({a.x, a.y, b.x, b.y}, width);
    else
      view->XorLine(a, b, width);
  }

  int m_tool;
  bool m_rubberBand = false, m_click = false, m_line = false, m_rectangle = false, m_rounded = false;
  bool m_ellipse = false, m_filled = false, m_previewShown = false;
  int m_button = 0;
  unsigned m_keys = 0;
};

// One gesture spans many clicks: the capture taken at the first press is held between presses,
// which is why the button releases do nothing. Each further press of the same button adds a
// segment, and a press of the other button ends the chain.
class CConnectedLinesTool : public CImageTool {
 public:
  void OnLButtonDown(CImageView* view, unsigned flags, Point point) override { Press(view, flags, point, 1); }
  void OnRButtonDown(CImageView* view, unsigned flags, Point point) override { Press(view, flags, point, 3); }
  void OnMouseMove(CImageView* view, unsigned, Point point) override {
    if (!view->HasCapture()) return;
    // The band must be taken away with the old end point before m_curX and m_curY move.
    RubberLine(view);
    const Point img = view->ClientToImage(point);
    const Point c = view->ImageToClient(img);
    m_curX = c.x, m_curY = c.y;
    RubberLine(view);
  }
  void OnLButtonUp(CImageView*, unsigned, Point) override {}
  void OnRButtonUp(CImageView*, unsigned, Point) override {}
  void OnMButtonDown(CImageView*, unsigned, Point) override {}
  void OnMButtonUp(CImageView*, unsigned, Point) override {}
  void OnLButtonDblClk(CImageView*, unsigned, Point) override {}

 private:
  void RubberLine(CImageView* view) {
    const int ox = view->ZoomedBrushWidth() / 2, oy = view->ZoomedBrushHeight() / 2;
    view->XorLine({m_anchorX + ox, m_anchorY + oy}, {m_curX + ox, m_curY + oy}, view->ZoomedBrushWidth());
  }

  void Press(CImageView* view, unsigned flags, Point point, int button) {
    const Point img = view->ClientToImage(point);
    const Point client = view->ImageToClient(img);
    // The first press only sets the starting point. It opens the single undo record that covers
    // the whole chain.
    if (!view->HasCapture()) {
      m_button = button;
      m_keys = flags;
      view->SetCapture();
      view->BeginToolImageUndo();
      m_prevX = img.x, m_prevY = img.y;
      // Anchor and current point coincide, so the first band has no length; the next move
      // stretches it.
      m_anchorX = m_curX = client.x, m_anchorY = m_curY = client.y;
      RubberLine(view);
      return;
    }
    RubberLine(view);
    // The ending press draws no segment to its own position; the band is already gone at this
    // point.
    if (button != m_button) {
      m_button = 0;
      view->ReleaseCapture();
      return;
    }
    const RgbColor c = view->ColorSlot(button);
    DrawLine(view, m_prevX, m_prevY, img.x, img.y, c.red, c.green, c.blue, view->m_paintCallback, button);
    view->UpdateWindow();
    // The end of this segment becomes the start of the next, so presses at A, B and C draw AB and
    // BC. m_prevX and m_prevY hold it in image coordinates for drawing, the anchor in client
    // coordinates for the band.
    m_prevX = img.x, m_prevY = img.y;
    m_anchorX = m_curX = client.x, m_anchorY = m_curY = client.y;
    RubberLine(view);
  }

  int m_button = 0;
  unsigned m_keys = 0;
};

}  // namespace

std::unique_ptr<CImageTool> MakePaintTool(int tool) { return std::make_unique<CPaintTool>(tool); }
std::unique_ptr<CImageTool> MakeConnectedLinesTool() { return std::make_unique<CConnectedLinesTool>(); }
