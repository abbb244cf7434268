// Moving, sizing and rotating objects, and selecting them with a rubber band.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/text_layer.h"
#include "imageeditor/tools.h"
#include "platform/ui/message_box.h"

namespace {

using plat::Point;

// Both ends count, so touching zones share their border pixels and the order of the tests decides.
bool Within(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

// The sizing handle (1 top, 2 bottom, 3 left, 4 right, 5 top-left,
// 6 top-right, 7 bottom-left, 8 bottom-right) at image point p, or 0.
int HitSizingHandle(const CLayer& o, Point p) {
  const int x0 = o.m_x, y0 = o.m_y, w = o.m_width, h = o.m_height;
  // A corner zone reaches a quarter of the side inwards, but at most 32: a width of 80 gives 20
  // and a width of 200 gives 32.
  const int ax = w <= 96 ? w / 4 : 32, ay = h <= 96 ? h / 4 : 32;
  const int x = p.x, y = p.y;
  // Corners come before edges because their ranges meet. On a 200 by 100 object at (0, 0), the
  // point (168, 102) fits both corner 8 and edge 2, and the corner wins.
  if ((Within(x, x0 + w - ax, x0 + w + 4) && Within(y, y0 + h, y0 + h + 4)) ||
      (Within(x, x0 + w, x0 + w + 4) && Within(y, y0 + h - ay, y0 + h + 4)))
    return 8;
  if ((Within(x, x0 + w - ax, x0 + w + 4) && Within(y, y0 - 4, y0)) ||
      (Within(x, x0 + w, x0 + w + 4) && Within(y, y0, y0 + ay)))
    return 6;
  if ((Within(x, x0 - 4, x0 + ax) && Within(y, y0 - 4, y0)) || (Within(x, x0 - 4, x0) && Within(y, y0, y0 + ay)))
    return 5;
  if ((Within(x, x0 - 4, x0 + ax) && Within(y, y0 + h, y0 + h + 4)) ||
      (Within(x, x0 - 4, x0) && Within(y, y0 + h - ay, y0 + h + 4)))
    return 7;
  if (Within(x, x0 - 4, x0) && Within(y, y0 + ay, y0 + h - ay)) return 3;
  if (Within(x, x0 + w, x0 + w + 4) && Within(y, y0 + ay, y0 + h - ay)) return 4;
  if (Within(x, x0 + ax, x0 + w - ax) && Within(y, y0 - 4, y0)) return 1;
  if (Within(x, x0 + ax, x0 + w - ax) && Within(y, y0 + h, y0 + h + 4)) return 2;
  return 0;
}

// The new working size of a drag of handle `mode` by (dx, dy): symmetric
// about the centre, corners keeping the proportions of the size at the press.
void SizeForHandleDrag(int mode, int dx, int dy, int pressW, int pressH, int& w, int& h) {
  switch (mode) {
    // Image y grows downwards, so the top handle pulled up by 5 has dy = -5 and adds 10: the
    // centre stays put and both sides move.
    case 1: h += 2 * -dy; break;
    case 2: h += 2 * dy; break;
    case 3: w += 2 * -dx; break;
    case 4: w += 2 * dx; break;
    default:
      // The axis with the larger movement leads and the other side follows from the press
      // proportions. From 200 by 100, handle 8 moved by (10, 4) gives w = 220 and h = 100 * 220 /
      // 200 = 110. The product is taken in long long so that large sizes do not overflow.
      if (std::abs(dy) < std::abs(dx)) {
        w += (mode == 5 || mode == 7) ? -2 * dx : 2 * dx;
        w = std::max(w, 1);
        h = pressW > 0 ? static_cast<int>(static_cast<long long>(pressH) * w / pressW) : h;
      } else {
        h += (mode == 5 || mode == 6) ? -2 * dy : 2 * dy;
        h = std::max(h, 1);
        w = pressH > 0 ? static_cast<int>(static_cast<long long>(pressW) * h / pressH) : w;
      }
  }
  // The proportional division can round down to 0, as 100 * 1 / 200 does, and edge drags have no
  // clamp before this one.
  w = std::max(w, 1);
  h = std::max(h, 1);
}

namespace {

// One gesture runs from press to release, and m_mode fixes its kind at the press: -1 selects with
// a rubber band, 0 moves the selection, 1 to 8 size or rotate by that handle. Objects stay
// unchanged until the release; until then only the outline drawn by Feedback moves.
class CObjectTool : public CImageTool {
 public:
  void OnLButtonDown(CImageView* view, unsigned flags, Point point) override {
    m_keys = flags;
    const Point img = view->ClientToImage(point);
    const int tool = view->m_toolNumber;
    CLayer* current = view->GetCurrentObject();
    const bool sizing = tool == TOOL_SIZE || tool == TOOL_ROTATE;
    int handle = 0;
    if (current && sizing) handle = HitSizingHandle(*current, img);
    if (handle) {
      // Returning before SetCapture means no gesture starts: moves and the release check for the
      // capture and do nothing.
      if ((current->m_flags & OBJ_LOCKED) || (current->m_flags & 0x70000)) {
        plat::Beep();
        return;
      }
      m_mode = handle;
    } else {
      const bool shiftOrCtrl = flags & (plat::MK_SHIFT | plat::MK_CONTROL);
      // Shift or Ctrl toggles an object in the selection and starts no drag.
      if (shiftOrCtrl && !sizing) {
        view->ToggleObjectAt(img);
        return;
      }
      // A press that hits an object but no handle starts a move, with the size and rotate tools
      // too. A locked object gets no drag.
      if (view->HitSelect(img.x, img.y)) {
        current = view->GetCurrentObject();
        if (!current || (current->m_flags & OBJ_LOCKED)) return;
        m_mode = 0;
      } else {
        if (sizing) return;
        if (view->Area().m_areaMode == 0 && !shiftOrCtrl) view->SetCurrentObject(nullptr);
        m_mode = -1;
        current = nullptr;
      }
    }
    if (m_mode >= 0 && current) {
      // The working size starts from the target size where that is positive, otherwise from the
      // current width or height.
      m_workW = m_pressW = current->m_targetWidth > 0 ? current->m_targetWidth : current->m_width;
      m_workH = m_pressH = current->m_targetHeight > 0 ? current->m_targetHeight : current->m_height;
      m_objectX = current->m_x, m_objectY = current->m_y;
    }
    view->SetCapture();
    m_press = m_last = img;
    if (m_mode >= 1 && current) {
      // One flip reverses the sense of rotation and two cancel out. The release applies the same
      // sign changes, which turns the angle back into its stored form.
      m_angle = current->m_angle;
      if (current->m_flags & OBJ_FLIPPED_H) m_angle = -m_angle;
      if (current->m_flags & OBJ_FLIPPED_V) m_angle = -m_angle;
      m_centre = {current->m_x + current->m_width / 2, current->m_y + current->m_height / 2};
      m_pointerAngle = std::atan2(img.y - m_centre.y, img.x - m_centre.x);
    }
    Feedback(view);
  }

  void OnMouseMove(CImageView* view, unsigned flags, Point point) override {
    if (!view->HasCapture() || !(flags & plat::MK_LBUTTON)) return;
    // This call takes the old outline away, so it must run before m_last, the working size or
    // m_angle changes; otherwise it would compute a different figure and leave the old one on
    // screen.
    Feedback(view);
    const Point img = view->ClientToImage(point);
    if (m_mode >= 1 && view->m_toolNumber == TOOL_ROTATE) {
      const double a = std::atan2(img.y - m_centre.y, img.x - m_centre.x);
      // Only the change of the pointer's direction is added, so the object does not jump to the
      // pointer at the press. Where atan2 wraps from pi to -pi, m_angle shifts by a full turn,
      // which is the same direction.
      m_angle += a - m_pointerAngle;
      m_pointerAngle = a;
    } else if (m_mode >= 1) {
      // The deltas run from the last point, not from the press, because m_workW and m_workH carry
      // the growth of earlier moves.
      SizeForHandleDrag(m_mode, img.x - m_last.x, img.y - m_last.y, m_pressW, m_pressH, m_workW, m_workH);
    }
    m_last = img;
    Feedback(view);
  }

  void OnLButtonUp(CImageView* view, unsigned, Point) override {
    if (!view->HasCapture()) return;
    view->ReleaseCapture();
    // The outline goes before anything is applied, since it is computed from the positions of the
    // objects as they were during the drag.
    Feedback(view);
    if (m_mode == 0) {
      view->MoveSelectedObjects(m_last.x - m_press.x, m_last.y - m_press.y);
    } else if (m_mode == -1) {
      const int left = std::min(m_press.x, m_last.x), right = std::max(m_press.x, m_last.x);
      const int top = std::min(m_press.y, m_last.y), bottom = std::max(m_press.y, m_last.y);
      // Ctrl deselects even with Shift held; area mode 2 deselects unless Shift is held.
      if ((m_keys & plat::MK_CONTROL) || (view->Area().m_areaMode == 2 && !(m_keys & plat::MK_SHIFT)))
        DeselectObjectsInRect(view, left, top, right, bottom, 0);
      else
        SelectObjectsInRect(view, left, top, right, bottom, 0);
    } else if (CLayer* o = view->GetCurrentObject()) {
      view->BeginObjectUndo();
      double angle = m_angle;
      if (o->m_flags & OBJ_FLIPPED_H) angle = -angle;
      if (o->m_flags & OBJ_FLIPPED_V) angle = -angle;
      o->m_angle = angle;
      view->ApplyObjectSize(o, m_workW, m_workH);
      // ApplyObjectSize must come first, because the new m_width and m_height place the object
      // around the centre kept from the press: centre 50 and width 30 give m_x = 35.
      o->m_x = m_centre.x - o->m_width / 2;
      o->m_y = m_centre.y - o->m_height / 2;
      if (CImageDoc* doc = view->GetImageDocument()) doc->SetModifiedFlag(true);
    }
    view->Area().m_areaMode = 0;
    view->InvalidateImageRect(nullptr, true);
    view->UpdateWindow();
  }

  void OnLButtonDblClk(CImageView*, unsigned, Point) override {}
  void OnRButtonDown(CImageView*, unsigned, Point) override {}
  void OnRButtonUp(CImageView*, unsigned, Point) override {}
  void OnMButtonDown(CImageView*, unsigned, Point) override {}
  void OnMButtonUp(CImageView*, unsigned, Point) override {}

 private:
  // Shows or takes away the feedback of the gesture.
  void Feedback(CImageView* view) {
    if (m_mode == -1) {
      const Point a = view->ImageToClient(m_press), b = view->ImageToClient(m_last);
      view->XorRect({a.x, a.y, b.x, b.y}, 1);
    } else if (m_mode == 0) {
      const int dx = m_last.x - m_press.x, dy = m_last.y - m_press.y;
      for (CLayer* o : view->Selection()) {
        const Point a = view->ImageToClient({o->m_x + dx, o->m_y + dy});
        const Point b = view->ImageToClient({o->m_x + dx + o->m_width, o->m_y + dy + o->m_height});
        view->XorRect({a.x, a.y, b.x, b.y}, 1);
      }
    } else {
      const CLayer* o = view->GetCurrentObject();
      const double angle = view->m_toolNumber == TOOL_ROTATE || !o ? m_angle : o->m_angle;
      view->XorRotatedRect(m_centre, m_workW, m_workH, angle);
    }
  }

  int m_mode = 0;
  unsigned m_keys = 0;
  double m_angle = 0, m_pointerAngle = 0;
  Point m_centre, m_press, m_last;
  int m_objectX = 0, m_objectY = 0;
  int m_workW = 1, m_workH = 1, m_pressW = 1, m_pressH = 1;
};

}  // namespace

std::unique_ptr<CImageTool> MakeObjectTool() { return std::make_unique<CObjectTool>(); }
