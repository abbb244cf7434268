// The image map of the selected image under the mouse: the hotspot hit
// test, the drags that move and reshape areas and draw new ones, the area
// tags written back, polygon vertices added and removed, and Delete Shape.
#include <algorithm>

#include "page/editing/image_map.h"
#include "page/engine/tag_scanner.h"
#include "page/engine/tag_text.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/ui/message_box.h"

namespace {

// The map end of the selected image's map, where new areas go (-1: unknown).
int MapEndOffset(const PageRecord& page) {
  const auto it = page.m_MapAreas.find(page.m_strSelImageMap);
  return it == page.m_MapAreas.end() ? -1 : it->second;
}

int AreaCount(const PageRecord& page) {
  return page.m_pEditedArea ? static_cast<int>(page.m_pEditedArea->size()) : 0;
}

// The rubber band of an image-map drag after a step: the area being edited
// or drawn, from the page's hotspot box and polygon.
void SetAreaOverlay(MouseOverlay& o, const PageRecord& page) {
  o.ClearShape();
  const int* r = page.m_rcHotspot;
  o.box = {r[0], r[1], r[2], r[3]};
  if (page.m_nRectEdit || page.m_bAddRectArea) {
    o.shape = MouseOverlay::Shape::kFocusRect;
  } else if (page.m_nCircleEdit || page.m_bAddCircleArea) {
    o.shape = MouseOverlay::Shape::kEllipse;
  } else if (page.m_nPolyEdit || page.m_bAddPolygonArea) {
    o.shape = MouseOverlay::Shape::kPolyline;
    for (size_t k = 0; k < page.m_PolyX.size() && k < page.m_PolyY.size(); ++k)
      o.points.push_back({page.m_PolyX[k], page.m_PolyY[k]});
    // An area being edited is always closed; one being drawn from its third vertex on.
    o.closed = page.m_nPolyEdit ? true : o.points.size() >= 3;
  }
}

}  // namespace

void CQuorinView::HitTestHotspots(int x, int y) { ::HitTestHotspots(m_Page, x, y); }

void CQuorinView::RewriteAreaTagWith(int offset, const std::string& attrs, const std::string* coords) {
  if (IsEditingLocked()) return;
  std::string shape, oldCoords, href;
  FindListValue(attrs, "shape", shape);
  FindListValue(attrs, "coords", oldCoords);
  FindListValue(attrs, "href", href);
  const std::string tag = BuildAreaTag(shape, coords ? *coords : oldCoords, href, attrs, true);
  const PageEdit e = MainPageEdit();
  if (!TextHasAt(e.view(), offset, "<area")) return;  // a layout older than the text
  SaveUndoSnapshot();
  if (ReplaceAreaTag(e, offset, tag)) UpdateAllViewsFull();
}

void CQuorinView::RewriteAreaTag(int offset, const std::string& attrs, int left, int top, int right, int bottom) {
  std::string shape;
  FindListValue(attrs, "shape", shape);
  const auto coords = AreaCoordsFor(m_Page, shape, left, top, right, bottom);
  RewriteAreaTagWith(offset, attrs, coords ? &*coords : nullptr);
}

void CQuorinView::InsertAreaTag(int offset, std::string_view shape, std::string_view coords, std::string_view href) {
  if (IsEditingLocked()) return;
  const PageEdit e = MainPageEdit();
  if (!TextHasAt(e.view(), offset, "</map")) return;
  SaveUndoSnapshot();
  if (InsertAreaTagAt(e, offset, BuildAreaTag(shape, coords, href, {}, false))) UpdateAllViewsFull();
}

namespace {

// The attribute list of the area tag at `offset` (false when none stands there).
bool AreaTagAttrs(CQuorinView& view, int offset, std::string& attrs) {
  int length = 0;
  const char* text = view.ViewText(&length);
  if (!text || !TextHasAt(std::string_view(text, static_cast<size_t>(length)), offset, "<area")) return false;
  std::string name;
  ScanTagAt(text, length, offset, name, attrs);
  return true;
}

}  // namespace

void CQuorinView::InsertPolygonPoint(int x, int y) {
  const auto entry = SelectedHotspot(m_Page);
  ImageBoxRef image;
  std::string attrs;
  if (!entry || !SelectedImage(m_Page, image) || !AreaTagAttrs(*this, entry->offset, attrs)) return;
  ReadVertices(*entry, image, m_Page.m_PolyX, m_Page.m_PolyY);
  InsertVertexNear(m_Page.m_PolyX, m_Page.m_PolyY, x, y);
  // Only a polygon takes the vertex into its coords; other shapes keep theirs.
  const auto coords = ShapeOf(entry->shape) == AreaShape::kPoly
                          ? AreaCoordsFor(m_Page, "poly", 0, 0, 0, 0)
                          : std::nullopt;
  RewriteAreaTagWith(entry->offset, attrs, coords ? &*coords : nullptr);
}

int CQuorinView::DeletePolygonPoint(int x, int y) {
  const auto entry = SelectedHotspot(m_Page);
  ImageBoxRef image;
  std::string attrs;
  if (!entry || !SelectedImage(m_Page, image) || !AreaTagAttrs(*this, entry->offset, attrs)) return 0;
  ReadVertices(*entry, image, m_Page.m_PolyX, m_Page.m_PolyY);
  const int k = VertexAt(m_Page.m_PolyX, m_Page.m_PolyY, x, y);
  // No vertex there, or the only one left: a polygon keeps at least one.
  if (k < 0 || m_Page.m_PolyX.size() <= 1) {
    plat::Beep();
    return 0;
  }
  m_Page.m_PolyX.erase(m_Page.m_PolyX.begin() + k);
  m_Page.m_PolyY.erase(m_Page.m_PolyY.begin() + k);
  const auto coords = ShapeOf(entry->shape) == AreaShape::kPoly
                          ? AreaCoordsFor(m_Page, "poly", 0, 0, 0, 0)
                          : std::nullopt;
  RewriteAreaTagWith(entry->offset, attrs, coords ? &*coords : nullptr);
  return 1;
}

void CQuorinView::DeleteSelectedHotspot() {
  const auto entry = SelectedHotspot(m_Page);
  if (!entry || IsEditingLocked()) return;
  const PageEdit e = MainPageEdit();
  if (!TextHasAt(e.view(), entry->offset, "<area")) return;
  PageRecord& page = m_Page;
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd, before = e.length();
  SaveUndoSnapshot();
  page.m_nCaret = entry->offset;
  if (!::DeleteTagAtCaret(e)) return;
  MarkDocumentModified();
  const int removed = before - e.length();
  page.m_nSelHotspot = 0;
  page.m_nCaret = caret >= entry->offset ? caret - removed : caret;
  page.m_nSelEnd = selEnd != -1 && caret >= entry->offset ? selEnd - removed : selEnd;
  UpdateAllViewsFull();
}

bool CQuorinView::ImageMapButtonDown(int x, int y) {
  PageRecord& page = m_Page;
  if (page.m_nRectEdit || page.m_nCircleEdit || page.m_nPolyEdit) {
    m_Mouse.m_bAreaDrag = 1;
    SetAreaOverlay(m_Mouse.m_Overlay, page);
    // A vertex drag shows nothing until the pointer moves.
    if (page.m_nPolyEdit >= 2) m_Mouse.m_Overlay.ClearShape();
    Invalidate(true);
    return true;
  }
  if (!page.m_bAddRectArea && !page.m_bAddCircleArea && !page.m_bAddPolygonArea) return false;
  ClampIntoImage(page, x, y);
  m_Mouse.m_bAreaDrag = 1;
  if (page.m_bAddRectArea || page.m_bAddCircleArea) {
    for (int k = 0; k < 4; ++k) page.m_rcHotspot[k] = k % 2 ? y : x;
  } else {
    // The first vertex twice: the last one follows the pointer.
    const int copies = page.m_PolyX.empty() ? 2 : 1;
    for (int k = 0; k < copies; ++k) page.m_PolyX.push_back(x), page.m_PolyY.push_back(y);
  }
  SetAreaOverlay(m_Mouse.m_Overlay, page);
  Invalidate(true);
  return true;
}

bool CQuorinView::ImageMapMouseMove(int x, int y) {
  PageRecord& page = m_Page;
  if (!m_Mouse.m_bAreaDrag) return false;
  ClampIntoImage(page, x, y);
  if (page.m_nRectEdit) {
    ApplyRectEdit(page, x, y);
  } else if (page.m_nCircleEdit) {
    ApplyCircleEdit(page, x, y);
  } else if (page.m_bAddRectArea) {
    page.m_rcHotspot[2] = x, page.m_rcHotspot[3] = y;
  } else if (page.m_bAddCircleArea) {
    ApplyNewCircle(page, x, y);
  } else if (page.m_bAddPolygonArea) {
    if (page.m_PolyX.empty()) return true;
    page.m_PolyX.back() = x, page.m_PolyY.back() = y;
  } else if (page.m_nPolyEdit) {
    ApplyPolyEdit(page, x, y);
  }
  SetAreaOverlay(m_Mouse.m_Overlay, page);
  Invalidate(true);
  return true;
}

bool CQuorinView::ImageMapButtonUp(int x, int y) {
  PageRecord& page = m_Page;
  if (!m_Mouse.m_bAreaDrag) return false;
  if (page.m_bAddPolygonArea && !page.m_nRectEdit && !page.m_nCircleEdit && !page.m_nPolyEdit)
    return true;  // vertices come with presses; the right button ends the polygon
  m_Mouse.m_bAreaDrag = 0;
  ClampIntoImage(page, x, y);
  ImageBoxRef image;
  SelectedImage(page, image);
  const int* r = page.m_rcHotspot;
  const auto entry = SelectedHotspot(page);
  std::string attrs;
  auto rewrite = [&] {
    if (entry && AreaTagAttrs(*this, entry->offset, attrs))
      RewriteAreaTag(entry->offset, attrs, r[0] - image.x, r[1] - image.y, r[2] - image.x, r[3] - image.y);
  };
  m_Mouse.m_Overlay.ClearShape();
  Invalidate(true);
  if (page.m_nRectEdit) {
    ApplyRectEdit(page, x, y);
    page.m_nRectEdit = 0;
    rewrite();
  } else if (page.m_nCircleEdit) {
    ApplyCircleEdit(page, x, y);
    page.m_nCircleEdit = 0;
    rewrite();
  } else if (page.m_nPolyEdit) {
    ApplyPolyEdit(page, x, y);
    page.m_nPolyEdit = 0;
    rewrite();
  } else if (page.m_bAddRectArea) {
    page.m_rcHotspot[2] = x, page.m_rcHotspot[3] = y;
    const auto coords = AreaCoordsFor(page, "rect", std::min(r[0], r[2]) - image.x, std::min(r[1], r[3]) - image.y,
                                      std::max(r[0], r[2]) - image.x, std::max(r[1], r[3]) - image.y);
    const int end = MapEndOffset(page);
    if (end < 0) return true;  // no map end known: the mode stays for another try
    page.m_nSelHotspot = AreaCount(page);
    page.m_bAddRectArea = 0;
    InsertAreaTag(end, "rect", *coords, {});
  } else if (page.m_bAddCircleArea) {
    ApplyNewCircle(page, x, y);
    page.m_bAddCircleArea = 0;
    const auto coords = AreaCoordsFor(page, "circle", r[0] - image.x, r[1] - image.y, r[2] - image.x, r[3] - image.y);
    const int end = MapEndOffset(page);
    if (end < 0) return true;
    page.m_nSelHotspot = AreaCount(page);
    InsertAreaTag(end, "circle", *coords, {});
  }
  return true;
}

bool CQuorinView::FinishNewPolygon(int x, int y) {
  PageRecord& page = m_Page;
  if (!page.m_bAddPolygonArea) return false;
  // Before the first vertex there is no polygon to finish.
  if (page.m_PolyX.empty()) return true;
  ClampIntoImage(page, x, y);
  page.m_PolyX.back() = x, page.m_PolyY.back() = y;
  m_Mouse.m_Overlay.ClearShape();
  Invalidate(true);
  const auto coords = AreaCoordsFor(page, "poly", 0, 0, 0, 0);
  const int end = MapEndOffset(page);
  page.m_bAddPolygonArea = 0;
  m_Mouse.m_bAreaDrag = 0;
  ReleaseCapture();
  if (end >= 0 && coords) {
    page.m_nSelHotspot = AreaCount(page);
    InsertAreaTag(end, "poly", *coords, {});
  }
  return true;
}
