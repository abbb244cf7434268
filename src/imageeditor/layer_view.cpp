// The parts of image objects that reach the views: hit tests through the
// zoom, moves with their redraws, selection by rectangle and the outline
// bitmap the move tool drags.
#include <cstring>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/row_util.h"

// Carries image objects to the views: it maps handles between image and client coordinates,
// redraws an object around a move, and picks objects by rectangle. Changes travel from the object
// through its owning document to the views, and an object without an owner notifies nobody. The
// rectangle functions walk the document's layer list and drive the view's current object and
// selection. GrabObject goes the other way and turns the view's selected area into a new object.
void CLayer::InvalidateInViews() {
  if (m_owner) m_owner->UpdateAllViews(nullptr, {kHintObjectChanged, 0, 0}, this);
}

void CLayer::Invalidate() {
  InvalidateInViews();
  if (m_owner) m_owner->SetImageModified();
}

// Spans 3 client pixels each way around the handle point and converts back, so a handle keeps its
// screen size at any zoom.
plat::Rect CLayer::GetHandleRect(int handle, CImageView* view) const {
  const plat::Point p = view->ImageToClient(GetHandlePoint(handle));
  return view->ClientRectToImage({p.x - 3, p.y - 3, p.x + 3, p.y + 3});
}

// Unselected objects answer 1 or 0 for the whole rectangle. Selected ones answer a handle number
// from 1, and 0 where no handle is met, even inside the object. The handle test includes all four
// edges, so a rectangle whose left and right come out equal can still be hit.
int CLayer::HitTest(plat::Point point, CImageView* view, bool selected) const {
  if (!selected) return GetRect().Contains(point) ? 1 : 0;
  for (int handle = 1; handle <= GetHandleCount(); ++handle) {
    const plat::Rect r = GetHandleRect(handle, view);
    if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom) return handle;
  }
  return 0;
}

int CLayer::MoveTo(plat::Rect rect, CImageView* view) {
  if (rect == GetRect()) return 1;
  auto redraw = [&] {
    if (view) view->InvalidateObject(this);
    else InvalidateInViews();
  };
  // One redraw before SetRect covers the old place, the one after it the new place; dropping
  // either leaves stale pixels.
  redraw();
  SetRect(rect);
  redraw();
  if (m_owner) m_owner->SetImageModified();
  return 0;
}

namespace {

bool MeetsRect(const CLayer* o, int left, int top, int w, int h) {
  return plat::Rect{left, top, left + w, top + h}.Intersects(o->GetRect());
}

}  // namespace

int SelectObjectsInRect(CImageView* view, int left, int top, int right, int bottom, int clear) {
  if (clear) view->SetCurrentObject(nullptr);
  int matched = 0;
  for (CLayer* o : view->GetImageDocument()->m_layers) {
    if (!(o->m_flags & OBJ_VISIBLE) || (o->m_flags & OBJ_LOCKED)) continue;
    // The bounds are inclusive, hence the + 1: columns 10 to 19 give width 10.
    if (!MeetsRect(o, left, top, right - left + 1, bottom - top + 1)) continue;
    view->SetCurrentObject(o);
    matched = 1;
  }
  return matched;
}

int DeselectObjectsInRect(CImageView* view, int left, int top, int right, int bottom, int clear) {
  if (clear) view->SetCurrentObject(nullptr);
  int matched = 0;
  for (CLayer* o : view->GetImageDocument()->m_layers) {
    if (!(o->m_flags & OBJ_VISIBLE) || (o->m_flags & OBJ_LOCKED)) continue;
    if (!MeetsRect(o, left, top, right - left, bottom - top)) continue;
    // Set before the removal, so the result reports an eligible object in the rectangle even if it
    // was not selected.
    matched = 1;
    if (!view->Selection().Remove(o)) continue;
    if (!view->Selection().IsEmpty()) view->SetCurrentObject(view->Selection().GetHead());
  }
  return matched;
}

MonoBitmap MakeObjectMaskBitmap(CImageView*, const CLayer* o) {
  MonoBitmap b;
  // Both sizes round up to multiples of 16: width 20 gives 32, so 4 bytes per row.
  b.width = (o->m_width + 15) / 16 * 16;
  b.height = (o->m_height + 15) / 16 * 16;
  b.bytesPerRow = b.width / 8;
  b.bits.assign(static_cast<size_t>(b.bytesPerRow) * b.height, 0);
  auto hidden = [o](int x, int y) {
    return x < 0 || y < 0 || x >= o->m_width || y >= o->m_height || (o->m_alpha[y][x] & 0x80);
  };
  for (int y = 0; y < o->m_height; ++y)
    for (int x = 0; x < o->m_width; ++x) {
      const bool border = x == 0 || y == 0 || x == o->m_width - 1 || y == o->m_height - 1;
      bool set;
      if (o->IsTextObject()) set = border;
      else if (!o->m_alpha) set = true;
      else set = !hidden(x, y) && (border || hidden(x - 1, y) || hidden(x + 1, y) || hidden(x, y - 1) || hidden(x, y + 1));
      // The leftmost pixel is the high bit: x = 10 sets 0x20 in byte 1.
      if (set) b.bits[static_cast<size_t>(y) * b.bytesPerRow + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  return b;
}

CLayer* GrabObject(CImageView* view, const std::string& description) {
  CImageDoc* doc = view->GetImageDocument();
  const AreaSelection& a = view->Area();
  if (!doc || !doc->m_image || a.m_areaRight == -1 || a.m_areaRight < a.m_areaLeft || a.m_areaBottom < a.m_areaTop)
    return nullptr;
  const plat::Rect r = plat::Rect{a.m_areaLeft, a.m_areaTop, a.m_areaRight + 1, a.m_areaBottom + 1}.Intersected(
      {0, 0, doc->m_imageWidth, doc->m_imageHeight});
  RowBuffer rows = NewClearedRows(r.Width(), r.Height(), 3);
  RowBuffer alpha = NewClearedRows(r.Width(), r.Height(), 1);
  if (!rows || !alpha) {
    FreeRowBuffer(rows, r.Width(), r.Height());
    FreeRowBuffer(alpha, r.Width(), r.Height());
    return nullptr;
  }
  for (int y = 0; y < r.Height(); ++y) {
    std::memcpy(rows[y], doc->m_image[r.top + y] + r.left * 3, static_cast<size_t>(r.Width()) * 3);
    if (a.HasMask())
      for (int x = 0; x < r.Width(); ++x) alpha[y][x] = a.PixelValue(r.left + x, r.top + y) & MASK_EXCLUDED;
  }
  CLayer* object = doc->NewLayer(r);
  // The object takes over both buffers here, so they must not be freed afterwards.
  object->AdoptRows(rows, alpha, r.Width(), r.Height());
  object->m_x = r.left;
  object->m_y = r.top;
  object->m_flags = OBJ_VISIBLE;
  object->m_description = description;
  view->SetCurrentObject(nullptr);
  view->SetCurrentObject(object);
  return object;
}
