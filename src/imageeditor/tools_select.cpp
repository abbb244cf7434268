// Area selection by a dragged box and by a freehand outline.

#include <algorithm>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/shapes.h"
#include "imageeditor/tools.h"

namespace {

using plat::Point;

// The band's fixed corner is kept in image coordinates and its moving corner in client
// coordinates, so the fixed corner stays on its pixel when the view scrolls. The area itself
// changes only at the release.
class CDragBoxTool : public CImageTool {
 public:
  void OnLButtonDown(CImageView* view, unsigned flags, Point point) override {
    m_keys = flags;
    view->SetCapture();
    AreaSelection& area = view->Area();
    // The flag is saved because a replacing drag sets it to 1 for its duration; the release puts
    // it back.
    view->Undo().m_undoWholeImage = area.m_wholeImage;
    m_replace = area.m_areaMode == 0 && !(flags & (plat::MK_SHIFT | plat::MK_CONTROL));
    if (m_replace) {
      view->InvalidateAreaBounds();
      area.m_wholeImage = 1;
      view->UpdateWindow();
    }
    m_anchor = view->ClientToImage(point);
    m_current = point;
    Band(view);
  }

  void OnMouseMove(CImageView* view, unsigned flags, Point point) override {
    if (!view->HasCapture() || !(flags & plat::MK_LBUTTON)) return;
    // The band must go before AutoScroll, since scrolling changes where the anchor lies on screen
    // and the same rectangle could no longer be computed.
    Band(view);
    view->AutoScroll(point);
    m_current = point;
    Band(view);
  }

  void OnLButtonUp(CImageView* view, unsigned, Point point) override {
    if (!view->HasCapture()) return;
    view->ReleaseCapture();
    // Taken away ahead of the document check, so that no band stays behind when there is no
    // document.
    Band(view);
    CImageDoc* doc = view->GetImageDocument();
    if (!doc) return;
    const Point end = view->ClientToImage(point);
    // Corners outside the image are pulled to its last pixels: in an image 100 wide, a drag from
    // -20 to 150 covers 0 to 99, both included.
    auto clampX = [&](int v) { return std::clamp(v, 0, doc->m_imageWidth - 1); };
    auto clampY = [&](int v) { return std::clamp(v, 0, doc->m_imageHeight - 1); };
    const int left = std::min(clampX(m_anchor.x), clampX(end.x)), right = std::max(clampX(m_anchor.x), clampX(end.x));
    const int top = std::min(clampY(m_anchor.y), clampY(end.y)), bottom = std::max(clampY(m_anchor.y), clampY(end.y));
    AreaSelection& area = view->Area();
    // Restored before BeginAreaUndo, so that the undo step starts from the state before the press.
    area.m_wholeImage = view->Undo().m_undoWholeImage;
    // The points are compared unclamped. With Shift, Ctrl or a set area mode, a mere click goes on
    // below as a box of one pixel.
    if (m_replace && end == m_anchor) {
      // A click without a drag encloses no area, and an area that becomes
      // empty turns into the whole-image state: nothing stays selected
      // explicitly, so later strokes reach the whole image.
      view->BeginAreaUndo();
      if (area.m_editColorMask) view->BeginMaskUndo();
      area.SelectWholeImage();
      view->InvalidateImageRect(nullptr, area.m_editColorMask && view->m_maskShowMode != 0);
      area.m_areaMode = 0;
      return;
    }
    view->BeginAreaUndo();
    if (area.m_editColorMask) view->BeginMaskUndo();
    area.m_wholeImage = 0;
    if (m_replace) area.ExcludeAll();
    // Ctrl subtracts even with Shift held; area mode 2 subtracts unless Shift is held.
    if ((m_keys & plat::MK_CONTROL) || (area.m_areaMode == 2 && !(m_keys & plat::MK_SHIFT)))
      area.SubtractBoxFromArea(left, top, right, bottom);
    else if (m_replace)
      area.ReplaceAreaWithBox(left, top, right, bottom);
    else
      area.AddBoxToArea(left, top, right, bottom);
    view->InvalidateImageRect(nullptr, area.m_editColorMask && view->m_maskShowMode != 0);
    area.m_areaMode = 0;
  }

  void OnRButtonDown(CImageView*, unsigned, Point) override {}
  void OnRButtonUp(CImageView*, unsigned, Point) override {}
  void OnMButtonDown(CImageView*, unsigned, Point) override {}
  void OnMButtonUp(CImageView*, unsigned, Point) override {}
  void OnLButtonDblClk(CImageView*, unsigned, Point) override {}

 private:
  void Band(CImageView* view) {
    const Point a = view->ImageToClient(m_anchor);
    view->XorRect({a.x, a.y, m_current.x, m_current.y}, 1);
  }

  unsigned m_keys = 0;
  bool m_replace = false;
  Point m_anchor, m_current;
};

// The outline grows across presses: dragging with the left button draws freely, releasing it keeps
// the capture, and a further left press adds a straight edge. A right press closes the outline and
// ends the gesture.
class CDragFreehandTool : public CImageTool {
 public:
  void OnLButtonDown(CImageView* view, unsigned flags, Point point) override {
    const Point img = view->ClientToImage(point);
    AreaSelection& area = view->Area();
    if (view->HasCapture()) {
      // Plot moves both ends of the rubber line, so the old line is taken away first and a new one
      // shown after.
      RubberLine(view);
      Plot(view, img);
      RubberLine(view);
      return;
    }
    m_keys = flags;
    view->SetCapture();
    view->BeginAreaUndo();
    if (area.m_editColorMask) view->BeginMaskUndo();
    m_first = m_last = img;
    m_pointer = view->ImageToClient(img);
    // This test needs the mode from before the gesture, so it must precede the assignments below.
    if (area.m_areaMode == 0 && !(flags & (plat::MK_SHIFT | plat::MK_CONTROL))) area.ExcludeAll();
    m_savedMode = area.m_areaMode;
    // The modifier of the first press is stored as the area mode until the outline closes, so the
    // key need not stay down. Shift wins over Ctrl.
    if (flags & plat::MK_SHIFT)
      area.m_areaMode = 1;
    else if (flags & plat::MK_CONTROL)
      area.m_areaMode = 2;
    FreehandPathPlot(view, img.x, img.y, 0, 0, 0, 1);
    RubberLine(view);
  }

  void OnMouseMove(CImageView* view, unsigned flags, Point point) override {
    if (!view->HasCapture()) return;
    RubberLine(view);
    if (flags & plat::MK_LBUTTON) {
      view->AutoScroll(point);
      Plot(view, view->ClientToImage(point));
    }
    // After a plotted segment this replaces the end set by Plot with the mouse position itself.
    m_pointer = point;
    RubberLine(view);
  }

  void OnRButtonDown(CImageView* view, unsigned, Point) override {
    if (!view->HasCapture()) return;
    RubberLine(view);
    // Joins the last point to the first, since a gap would leave the outline open.
    Plot(view, m_first);
    AreaSelection& area = view->Area();
    area.m_areaLeft = 0, area.m_areaTop = 0;
    area.m_areaRight = area.ImageWidth() - 1, area.m_areaBottom = area.ImageHeight() - 1;
    // All four corners are marked because an outline touching the image's edges can cut one corner
    // off from another.
    area.MarkExterior(0, 0);
    area.MarkExterior(area.ImageWidth() - 1, 0);
    area.MarkExterior(0, area.ImageHeight() - 1);
    area.MarkExterior(area.ImageWidth() - 1, area.ImageHeight() - 1);
    area.CommitNonCandidates();
    view->InvalidateImageRect(nullptr, true);
    view->ReleaseCapture();
    // Cleared last, so the closing line and the commit still run under the mode of the gesture.
    area.m_areaMode = 0;
  }

  void OnLButtonUp(CImageView*, unsigned, Point) override {}
  void OnRButtonUp(CImageView*, unsigned, Point) override {}
  void OnMButtonDown(CImageView*, unsigned, Point) override {}
  void OnMButtonUp(CImageView*, unsigned, Point) override {}
  void OnLButtonDblClk(CImageView*, unsigned, Point) override {}

 private:
  void Plot(CImageView* view, Point to) {
    DrawLine(view, m_last.x, m_last.y, to.x, to.y, 0, 0, 0, FreehandPathPlot, 1);
    m_last = to;
    m_pointer = view->ImageToClient(to);
  }
  // m_last is converted anew at each call, so the line must be taken away before m_last changes or
  // the view scrolls.
  void RubberLine(CImageView* view) { view->XorLine(view->ImageToClient(m_last), m_pointer, 1); }

  unsigned m_keys = 0;
  int m_savedMode = 0;
  Point m_first, m_last, m_pointer;
};

}  // namespace

std::unique_ptr<CImageTool> MakeDragBoxTool() { return std::make_unique<CDragBoxTool>(); }
std::unique_ptr<CImageTool> MakeDragFreehandTool() { return std::make_unique<CDragFreehandTool>(); }
