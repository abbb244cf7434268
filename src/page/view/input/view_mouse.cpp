// The page view's pointer: the conversions between window and page
// coordinates, the hit test of frameset pages, and the left button: the
// click that places the caret, the drag that selects, the text drag-move
// within a page or into another page view, and the image resize.
#include <algorithm>
#include <cstdlib>

#include "page/editing/hit_test.h"
#include "page/editing/image_map.h"
#include "page/view/quorin_doc.h"
#include "page/editing/tokens.h"
#include "page/engine/entities.h"
#include "page/engine/tag_scanner.h"
#include "page/view/input/pointer_choices.h"
#include "page/view/quorin_view.h"
#include "platform/ui/message_box.h"

namespace {

bool BeginsWith(std::string_view text, int pos, std::string_view prefix) { return TextHasAt(text, pos, prefix); }

}  // namespace

void CQuorinView::ClientToDoc(plat::Point& p) const {
  const plat::Point pos = GetScrollPosition();
  p.x += pos.x, p.y += pos.y;
}

void CQuorinView::DocToClient(plat::Point& p) const {
  const plat::Point pos = GetScrollPosition();
  p.x -= pos.x, p.y -= pos.y;
}

void CQuorinView::ClientToDocRect(plat::Rect& r) const {
  plat::Point a{r.left, r.top}, b{r.right, r.bottom};
  ClientToDoc(a), ClientToDoc(b);
  r = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CQuorinView::DocToClientRect(plat::Rect& r) const {
  plat::Point a{r.left, r.top}, b{r.right, r.bottom};
  DocToClient(a), DocToClient(b);
  r = {a.x, a.y, b.x, b.y};
}

void CQuorinView::ScrollCaretToTop() {
  LayOutPastCaret();
  const CaretContext c = MainCaretContext();
  const bool caretEnd = m_Page.m_nSelEnd == -1 || m_Page.m_bActiveEndIsStart;
  const int k = TokenAt(m_Page, c.text, caretEnd ? m_Page.m_nCaret : m_Page.m_nSelEnd);
  if (k < 0) return plat::Beep();
  const int top = k < static_cast<int>(m_Page.m_TokenTop.size()) ? m_Page.m_TokenTop[k] : m_Page.m_TokenY[k];
  ScrollToPosition({0, top});
  Invalidate(true);
}

void CQuorinView::HitTestFrameset(PageRecord& page, int x, int y, int& onBorder, int& leftOrTop) {
  onBorder = 0, leftOrTop = 0;
  page.m_nHitFrame = -1;
  m_FrameEdit.m_ptFramesetClick = {x, y};
  int length = 0;
  const char* raw = page.m_pPageText ? page.m_pPageText : ViewText(&length);
  if (page.m_pPageText) length = page.m_nPageTextLength;
  const std::string_view text(raw ? raw : "", static_cast<size_t>(raw ? length : 0));
  bool framesetBorder = false;
  const int n = TokenCountOf(page);
  for (int k = 0; k < n; ++k) {
    const int pos = page.m_TokenStart[k];
    const int left = page.m_TokenX[k], top = page.m_TokenY[k];
    const int right = left + page.m_TokenWidth[k], bottom = top + page.m_TokenHeight[k];
    if (x < left || x >= right || y < top || y >= bottom) continue;
    if (BeginsWith(text, pos, "<noframes") || BeginsWith(text, pos, "</frameset")) continue;
    page.m_nCaret = pos, page.m_nSelEnd = page.m_TokenEnd[k];
    m_FrameEdit.m_rcFramesetHit = {left, top, right, bottom};
    const bool inside = x >= left + 2 && x < right - 2 && y >= top + 2 && y < bottom - 2;
    if (BeginsWith(text, pos, "<frameset")) {
      if (!inside) framesetBorder = true, onBorder = 0;
    } else if (BeginsWith(text, pos, "<frame")) {
      if (inside) {
        const int frames = std::min({page.m_nFrameCount, static_cast<int>(page.m_FrameX.size()),
                                     static_cast<int>(page.m_FrameY.size()), static_cast<int>(page.m_FrameWidth.size()),
                                     static_cast<int>(page.m_FrameHeight.size())});
        for (int f = 0; f < frames; ++f) {
          const int fx = page.m_FrameX[f], fy = page.m_FrameY[f];
          if (x < fx || x >= fx + page.m_FrameWidth[f] || y < fy || y >= fy + page.m_FrameHeight[f]) continue;
          PageRecord* sub = GetPage(&page, f);
          if (sub && sub != &page) {
            const int scroll = f < static_cast<int>(page.m_FrameScrollPos.size()) ? page.m_FrameScrollPos[f] : 0;
            const int sx = x - fx, sy = y - fy + scroll;
            int subBorder = 0, subSide = 0;
            if (sub->m_bFramesetPage) {
              HitTestFrameset(*sub, sx, sy, subBorder, subSide);
            } else {
              const std::string_view subText(sub->m_pPageText ? sub->m_pPageText : "",
                                             static_cast<size_t>(sub->m_pPageText ? sub->m_nPageTextLength : 0));
              ::HitTestText(subText, *sub, sx, sy, HitMode::kPlaceCaret);
            }
          }
          page.m_nHitFrame = f;
          break;
        }
      } else if (!framesetBorder) {
        onBorder = 1;
        leftOrTop = x < left + 2 || y < top + 2 ? 1 : 0;
      }
    }
  }
  Invalidate(true);
}

namespace {

// Browse view with its own text: the mouse only moves the caret.
bool ShowsOwnText(const CQuorinView& view) {
  return view.m_Browse.m_bBrowseMode && view.m_Page.m_pOwnText && view.m_Page.m_nOwnTextLength > 0;
}

// The resize handle under the point: 1 top-left, 2 top-right, 3 bottom-left,
// 4 bottom-right (8 x 8 squares at the image's corners), 0 for none.
int ResizeCornerAt(const ImageBoxRef& b, int x, int y) {
  const bool left = x >= b.x && x < b.x + 8, right = x >= b.x + b.w - 8 && x < b.x + b.w;
  const bool top = y >= b.y && y < b.y + 8, bottom = y >= b.y + b.h - 8 && y < b.y + b.h;
  if (top && left) return 1;
  if (top && right) return 2;
  if (bottom && left) return 3;
  if (bottom && right) return 4;
  return 0;
}

plat::Rect RectOf(const int r[4]) { return {r[0], r[1], r[2], r[3]}; }

}  // namespace

CQuorinView* CQuorinView::DropTargetAt(plat::Point screen) {
  // A view with no window on screen (only its handlers run: a page laid out
  // for a check or a print) is under no pointer: what is dragged in it lands
  // in it, never in whichever window shows at the same screen point.
  CQuorinView* target = host() ? dynamic_cast<CQuorinView*>(plat::Window::WindowFromPoint(screen)) : this;
  // A browse view or a frameset page takes no drop.
  if (target && (target->m_Browse.m_bBrowseMode || target->IsEditingLocked())) return nullptr;
  return target;
}

void CQuorinView::ShowDropCaret(plat::Point client) {
  HideDropCaret();
  ClientToDoc(client);
  HitTestText(m_Page, client.x, client.y, 2);
  const int* r = m_Page.m_rcCaret;
  if (r[2] == 0) return;
  m_Mouse.m_Overlay.dropCaret = {r[0], r[1], r[0] + r[2], r[1] + r[3]};
  Invalidate(true);
}

void CQuorinView::HideDropCaret() {
  if (m_Mouse.m_Overlay.dropCaret.IsEmpty()) return;
  m_Mouse.m_Overlay.dropCaret = {};
  Invalidate(true);
}

void CQuorinView::PlaceCaretForDrop(plat::Point client) {
  HideDropCaret();
  ClientToDoc(client);
  HitTestText(m_Page, client.x, client.y, 0);
  UpdateOtherViews();
}

void CQuorinView::OnLButtonDown(unsigned, plat::Point point) {
  RunPendingLayout();
  EndUndoRunOfKeys();
  SetFocus();
  SetCapture();
  plat::Point p = point;
  ClientToDoc(p);
  if (ShowsOwnText(*this)) {
    if (m_Page.m_bFramesetPage) {
      int onBorder = 0, side = 0;
      HitTestFrameset(m_Page, p.x, p.y, onBorder, side);
    } else {
      HitTestText(m_Page, p.x, p.y, 0);
      UpdateOtherViews();
    }
    return;
  }
  if (m_Page.m_bFramesetPage) return FramesetButtonDown(p.x, p.y);
  ImageBoxRef image;
  if (SelectedImage(m_Page, image)) {
    PageRecord& page = m_Page;
    const bool creating = page.m_bAddRectArea || page.m_bAddCircleArea || page.m_bAddPolygonArea;
    if (!creating && page.m_bAddPolyPoint) {
      InsertPolygonPoint(p.x, p.y);
      ReleaseCapture();
      page.m_bAddPolyPoint = 0;
      return;
    }
    if (!creating && page.m_bDeletePolyPoint) {
      ReleaseCapture();
      if (DeletePolygonPoint(p.x, p.y)) page.m_bDeletePolyPoint = 0;
      return;
    }
    if (!creating) {
      page.m_nResizeCorner = ResizeCornerAt(image, p.x, p.y);
      if (!page.m_nResizeCorner && page.m_pEditedArea) HitTestHotspots(p.x, p.y);
    }
    if (page.m_nResizeCorner) {
      page.m_rcResize[0] = image.x, page.m_rcResize[1] = image.y;
      page.m_rcResize[2] = image.x + image.w - 1, page.m_rcResize[3] = image.y + image.h - 1;
      m_Mouse.m_Overlay.shape = MouseOverlay::Shape::kFocusRect;
      m_Mouse.m_Overlay.box = RectOf(page.m_rcResize);
      Invalidate(true);
      return;
    }
    if (ImageMapButtonDown(p.x, p.y)) return;
  }
  const int start = m_Page.m_nCaret, end = m_Page.m_nSelEnd;
  HitTestText(m_Page, p.x, p.y, 0);
  if (m_Page.m_nCaret < 0) {
    // No line at the point on a page never clicked (an empty body, the top
    // margin): the caret starts at the start of the body.
    StartCaretForEditing();
    m_Page.m_nHitPos = m_Page.m_nCaret;
  }
  if (end != -1 && m_Page.m_nCaret >= start && m_Page.m_nCaret < end) {
    // A press inside the selection starts a drag-move of it.
    m_Page.m_nCaret = start, m_Page.m_nSelEnd = end;
    m_Page.m_bActiveEndIsStart = 0;
    m_Page.m_bDragMove = 1;
    m_Page.m_rcCaret[2] = 0;
    m_Mouse.m_pDropTarget = nullptr;
    SetCursor(kPageDragCursor);
  } else {
    m_Mouse.m_bDragSelecting = 1;
  }
  UpdateOtherViews();
}

void CQuorinView::OnMouseMove(unsigned, plat::Point point) {
  plat::Point at = point;
  ClientToDoc(at);
  SetCursor(CursorAt(m_Page, m_Browse, at));
  if (ShowsOwnText(*this) || plat::Window::GetCapture() != this || m_Page.m_bFramesetPage) return;
  RunPendingLayout();
  plat::Point p = point;
  ClientToDoc(p);
  PageRecord& page = m_Page;
  if (page.m_bDragMove) {
    // The drop caret moves to the view under the pointer.
    if (m_Mouse.m_pDropTarget) m_Mouse.m_pDropTarget->HideDropCaret();
    const plat::Point screen = ClientToScreen(point);
    m_Mouse.m_pDropTarget = DropTargetAt(screen);
    if (m_Mouse.m_pDropTarget) m_Mouse.m_pDropTarget->ShowDropCaret(m_Mouse.m_pDropTarget->ScreenToClient(screen));
    return;
  }
  if (page.m_nResizeCorner) {
    MoveRectCorner(page.m_rcResize, page.m_nResizeCorner, p.x, p.y);
    m_Mouse.m_Overlay.box = RectOf(page.m_rcResize);
    Invalidate(true);
    return;
  }
  if (ImageMapMouseMove(p.x, p.y)) return;
  if (m_Mouse.m_bDragSelecting) HitTestText(page, p.x, p.y, 1);
}

void CQuorinView::OnLButtonUp(unsigned, plat::Point point) {
  if (plat::Window::GetCapture() != this) return;
  PageRecord& page = m_Page;
  // A polygon being drawn keeps the capture until the right button ends it.
  if (!page.m_bAddPolygonArea) ReleaseCapture();
  const bool selecting = m_Mouse.m_bDragSelecting != 0;
  m_Mouse.m_bDragSelecting = 0;
  plat::Point p = point;
  ClientToDoc(p);
  if (page.m_bFramesetPage) return FramesetButtonUp(p.x, p.y);
  if (ShowsOwnText(*this)) return BrowseButtonUp(p.x, p.y);
  if (page.m_bDragMove) return DropDraggedText(point);
  if (page.m_nResizeCorner) {
    MoveRectCorner(page.m_rcResize, page.m_nResizeCorner, p.x, p.y);
    page.m_nResizeCorner = 0;
    m_Mouse.m_Overlay.ClearShape();
    Invalidate(true);
    std::string name, attrs;
    int length = 0;
    const char* text = ViewText(&length);
    if (!text || page.m_nCaret < 0 || page.m_nCaret >= length || text[page.m_nCaret] != '<') return;
    ScanTagAt(text, length, page.m_nCaret, name, attrs);
    // The band is normalised, and an image keeps at least one pixel each way.
    const int* r = page.m_rcResize;
    ResizeImageTag(name, attrs, std::abs(r[2] - r[0]) + 1, std::abs(r[3] - r[1]) + 1);
    return;
  }
  if (ImageMapButtonUp(p.x, p.y)) return;
  if (selecting) HitTestText(page, p.x, p.y, 1);
  UpdateOtherViews();
}

void CQuorinView::BrowseButtonUp(int x, int y) {
  PageRecord& page = m_Page;
  HitTestText(page, x, y, 0);
  HitTestText(page, x, y, 1);
  // The repaint lays the page out at the new caret: the link state there is known.
  Invalidate(true);
  UpdateWindow();
  // Caret and selection end both stand at the point here, so the caret's
  // own style tells whether it is on a link.
  if (CaretOnFollowedLink(page)) {
    // A copy (following the link lays out another page over these fields),
    // with its references read as the characters they stand for.
    const std::string link = PageTextToAddress(page.m_strLinkAtCaret);
    return FollowLink(link);
  }
  if (page.m_pEditedArea) {
    HitTestHotspots(x, y);
    if (page.m_nRectEdit || page.m_nCircleEdit || page.m_nPolyEdit) {
      page.m_nRectEdit = page.m_nCircleEdit = page.m_nPolyEdit = 0;
      const std::string link = PageTextToAddress(page.m_strHotspotHref);
      return FollowLink(link);
    }
  }
  UpdateOtherViews();
}

void CQuorinView::DropDraggedText(plat::Point point) {
  PageRecord& page = m_Page;
  page.m_bDragMove = 0;
  const plat::Point screen = ClientToScreen(point);
  if (m_Mouse.m_pDropTarget) m_Mouse.m_pDropTarget->HideDropCaret();
  m_Mouse.m_pDropTarget = DropTargetAt(screen);
  CQuorinView* target = m_Mouse.m_pDropTarget;
  if (!target || IsEditingLocked()) return;
  CQuorinDoc* doc = GetQuorinDoc();
  CQuorinDoc* targetDoc = target->GetQuorinDoc();
  const int start = page.m_nCaret, end = page.m_nSelEnd, length = end - start;
  if (start < 0 || end <= start || end > doc->m_nLength) return;
  const std::string moved(doc->m_pText + start, static_cast<size_t>(length));
  plat::Point tp = target->ScreenToClient(screen);
  target->ClientToDoc(tp);
  target->HitTestText(target->m_Page, tp.x, tp.y, 0);
  int h = target->m_Page.m_nCaret;
  const bool sameDoc = targetDoc == doc;
  if (target == this && h >= start && h < end) {
    // A click inside the selection without a move.
    page.m_nSelEnd = -1;
    return UpdateOtherViews();
  }
  if (sameDoc) {
    if (h >= end) h -= length;
    else if (h >= start) {
      page.m_nCaret = start, page.m_nSelEnd = -1;
      return UpdateOtherViews();
    }
  }
  // One undo step per document: the snapshot of this document covers the
  // drop into any of its views.
  page.m_nCaret = start, page.m_nSelEnd = end;
  SaveUndoSnapshot();
  if (!sameDoc) target->SaveUndoSnapshot();
  DeleteSelectionRaw(page);
  MarkDocumentModified();
  PageRecord& tpage = target->m_Page;
  tpage.m_nCaret = h, tpage.m_nSelEnd = -1;
  target->InsertText(tpage, moved, tpage.m_nCaret);
  tpage.m_nCaret = h, tpage.m_nSelEnd = h + length;
  if (sameDoc && target != this && h <= page.m_nCaret) page.m_nCaret += length;
  target->UpdateAllViewsFull();
  if (!sameDoc) UpdateAllViewsFull();
}

void PaintMouseOverlay(const MouseOverlay& o, plat::Point scroll, plat::Dc& dc) {
  if (o.shape == MouseOverlay::Shape::kNone && o.dropCaret.IsEmpty()) return;
  auto client = [scroll](plat::Point q) { return plat::Point{q.x - scroll.x, q.y - scroll.y}; };
  auto clientRect = [scroll](const plat::Rect& r) {
    return plat::Rect{r.left - scroll.x, r.top - scroll.y, r.right - scroll.x, r.bottom - scroll.y};
  };
  if (!o.dropCaret.IsEmpty()) {
    const plat::Rect r = clientRect(o.dropCaret);
    dc.PatBlt(r.left, r.top, r.Width(), r.Height(), plat::DSTINVERT);
  }
  if (o.shape == MouseOverlay::Shape::kNone) return;
  const plat::Pen oldPen = dc.SelectPen({plat::PS_SOLID, 1, plat::RGB(255, 255, 255)});
  const plat::Brush oldBrush = dc.SelectBrush(plat::Brush::Hollow());
  const int oldRop = dc.SetROP2(plat::R2_NOT);
  plat::Rect box = o.box;
  box.Normalize();
  box = clientRect(box);
  if (o.shape == MouseOverlay::Shape::kFocusRect) {
    dc.DrawFocusRect({box.left, box.top, box.right + 1, box.bottom + 1});
  } else if (o.shape == MouseOverlay::Shape::kEllipse) {
    dc.Ellipse(box);
  } else if (!o.points.empty()) {
    std::vector<plat::Point> line;
    for (const plat::Point& q : o.points) line.push_back(client(q));
    if (o.closed) line.push_back(line.front());
    dc.Polyline(line);
  }
  dc.SetROP2(oldRop);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

void CQuorinView::OnDropFiles(const std::vector<std::string>& paths, plat::Point point) {
  // The platform hands over the local files of the drop; further files are ignored.
  if (!paths.empty() && m_Mouse.m_DropFileHandler) m_Mouse.m_DropFileHandler(paths.front(), point);
}
