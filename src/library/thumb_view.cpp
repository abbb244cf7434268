// The thumbnail view: every item as its thumbnail with its file name below,
// selection by click, and drags that move an item, copy it into another
// library or insert its image into a page.
#include <array>

#include "imagefiles/app_palette.h"
#include "library/library_commands.h"
#include "library/thumb_doc.h"
#include "platform/gdi/dc.h"
#include "platform/os/cp1252.h"

namespace {

constexpr plat::ColorRef kSelectedBack = 0x7F0000;

// The application palette as colours for drawing thumbnails.
const std::array<plat::ColorRef, 256>& ThumbColors() {
  // The table is refilled on each call, so a change to the application palette shows at the next
  // draw. Being static, it outlives the call, and the returned reference stays valid.
  static std::array<plat::ColorRef, 256> colors;
  for (size_t i = 0; i < colors.size(); ++i) {
    const PaletteEntry& e = g_AppLogPalette.palPalEntry[i];
    colors[i] = plat::RGB(e.peRed, e.peGreen, e.peBlue);
  }
  return colors;
}

plat::Rect CellRect(plat::Point p) { return {p.x, p.y, p.x + kThumbSize, p.y + kThumbSize}; }

}  // namespace

CThumbView::CThumbView() {
  // The three hooks read the client width when they are called, not when the view is built, so a
  // resized window counts with its present width. An entry may come without a run or an update
  // function; just the ones given are mapped.
  MapLibraryCommands(*this, LibraryViewHooks{[this] { return GetClientRect().right; },
                                             [this] { return GetClientRect().right; },
                                             [this] { return GetClientRect().right; }, false},
                     [this](unsigned id, std::function<void()> run, std::function<void(plat::CmdUI&)> update) {
                       if (run) AddEntry(id, id, [run](unsigned) { run(); return true; });
                       if (update) AddUpdate(id, id, std::move(update));
                     });
}

CThumbView::~CThumbView() = default;

void CThumbView::UpdateScrollSizes() {
  CThumbDoc* doc = GetDocument();
  if (!doc) return;
  // The extents are inclusive, hence the added 1: from -50 to 149 the scroll width is 200.
  SetScrollSizes({doc->m_MaxX - doc->m_MinX + 1, doc->m_MaxY - doc->m_MinY + 1});
}

void CThumbView::OnInitialUpdate() {
  plat::ScrollView::OnInitialUpdate();
  UpdateScrollSizes();
}

void CThumbView::OnUpdate(plat::View*, const plat::UpdateHint&, void*) {
  // The layout comes first because the scroll sizes are taken from the document's extents.
  if (CThumbDoc* doc = GetDocument()) doc->RecalcLayout();
  UpdateScrollSizes();
  Invalidate(true);
}

void CThumbView::OnDraw(plat::Dc& dc) {
  CThumbDoc* doc = GetDocument();
  if (!doc) return;
  const auto& colors = ThumbColors();
  for (int i = 0; i < doc->Count(); ++i) {
    const int x = doc->m_ItemX[i], y = doc->m_ItemY[i];
    plat::DibRows rows;
    // The rows borrow the item's own block and the shared colour table without copying, so both
    // must stay in place until StretchDIBits returns.
    rows.width = rows.height = kThumbSize;
    rows.bitsPerPixel = 8;
    rows.bits = doc->m_Thumbnails[i].data();
    rows.stride = kThumbSize;
    rows.palette = colors.data();
    rows.paletteSize = static_cast<int>(colors.size());
    dc.StretchDIBits(x, y, kThumbSize, kThumbSize, 0, 0, kThumbSize, kThumbSize, rows, plat::SRCCOPY);
    // Both non-zero values, 1 and 2, are drawn the same way.
    const bool selected = doc->m_Selected[i] != 0;
    dc.SetTextColor(selected ? 0xFFFFFF : 0x000000);
    dc.SetBkColor(selected ? kSelectedBack : 0xFFFFFF);
    if (!doc->m_Paths[i].empty()) {
      plat::Rect label = ThumbLabelRect(x, y);
      dc.DrawText(plat::Utf8ToCp1252(doc->GetItemLabel(i)), label, plat::DT_CENTER | plat::DT_WORDBREAK);
    }
  }
  // The drag rectangle is drawn last so that no thumbnail or label covers it.
  if (m_bShowDragRect) dc.DrawFocusRect(CellRect(m_DragRectPos));
}

int CThumbView::HitTest(int x, int y) const {
  const CThumbDoc* doc = GetDocument();
  if (!doc) return -1;
  // The right and bottom edges are exclusive: an item at x 10 is hit from 10 to 73 and missed at
  // 74. The label below the thumbnail does not count, and the lowest index wins where items
  // overlap.
  for (int i = 0; i < doc->Count(); ++i)
    if (doc->m_ItemX[i] <= x && x < doc->m_ItemX[i] + kThumbSize && doc->m_ItemY[i] <= y &&
        y < doc->m_ItemY[i] + kThumbSize)
      return i;
  return -1;
}

plat::View* CThumbView::FindViewUnderCursor(plat::Point point) const {
  // The window under the cursor may be a child of a view, so the search climbs through the parents
  // to the nearest view. Null means the cursor is over no view.
  for (plat::Window* w = plat::Window::WindowFromPoint(ClientToScreen(point)); w; w = w->GetParent())
    if (auto* view = dynamic_cast<plat::View*>(w)) return view;
  return nullptr;
}

namespace {

// A client point of `from` in the logical coordinates of `to`.
plat::Point LogicalIn(const plat::Window& from, const plat::View& to, plat::Point client) {
  plat::Point p = to.ScreenToClient(from.ClientToScreen(client));
  if (auto* scroll = dynamic_cast<const plat::ScrollView*>(&to)) p = scroll->DeviceToLogical(p);
  return p;
}

plat::Point Offset(plat::Point p, plat::Point d) { return {p.x + d.x, p.y + d.y}; }

}  // namespace

// Only library views draw the focus rectangle of a drag; over other views
// the drop point is still followed.
void CThumbView::ShowDragRect(plat::View* view, bool show, plat::Point logical) {
  // The cast also turns a null view into null, so callers may pass a drop view that was not found.
  auto* thumbs = dynamic_cast<CThumbView*>(view);
  if (!thumbs) return;
  if (thumbs->m_bShowDragRect) thumbs->Invalidate(false);
  thumbs->m_bShowDragRect = show;
  thumbs->m_DragRectPos = logical;
  if (show) thumbs->Invalidate(false);
}

void CThumbView::OnLButtonDown(unsigned, plat::Point point) {
  SetFocus();
  CThumbDoc* doc = GetDocument();
  if (!doc) return;
  const plat::Point p = DeviceToLogical(point);
  // Selection by click is single: every flag is cleared before the hit test, so a press on empty
  // space deselects everything and starts no drag.
  for (uint16_t& flag : doc->m_Selected) flag = 0;
  m_DragItem = HitTest(p.x, p.y);
  if (m_DragItem < 0) {
    Invalidate(true);
    doc->UpdateAllViews(nullptr);
    return;
  }
  doc->m_Selected[m_DragItem] = 1;
  // The report shows the new selection at once: a drag that ends on a page
  // or outside any view leaves it as the press made it.
  doc->UpdateAllViews(this);
  Invalidate(true);
  UpdateWindow();
  m_DropView = this;
  // With the mouse captured, moves and the release still arrive here while the cursor is over
  // another view.
  SetCapture();
  m_bDragging = true;
  m_DragPos = {doc->m_ItemX[m_DragItem], doc->m_ItemY[m_DragItem]};
  // The offset leads from the press point to the item's corner, so the item does not jump to the
  // cursor. An item at (100, 50) pressed at (110, 70) gives (-10, -20); moving to (200, 200) then
  // puts the corner at (190, 180).
  m_DragOffset = {m_DragPos.x - p.x, m_DragPos.y - p.y};
  ShowDragRect(this, true, m_DragPos);
}

void CThumbView::OnMouseMove(unsigned, plat::Point point) {
  if (!m_bDragging || m_DragItem < 0) return;
  plat::View* old = m_DropView;
  m_DropView = FindViewUnderCursor(point);
  // The point is taken in the coordinates of the view under the cursor, since that view draws the
  // rectangle; outside any view this view's own coordinates serve.
  const plat::Point p = m_DropView ? LogicalIn(*this, *m_DropView, point) : DeviceToLogical(point);
  // The rectangle is switched off in the view that held it before the position changes, or a drag
  // into another library would leave one behind.
  ShowDragRect(old, false, m_DragPos);
  m_DragPos = Offset(p, m_DragOffset);
  ShowDragRect(m_DropView, true, m_DragPos);
}

void CThumbView::OnLButtonUp(unsigned, plat::Point point) {
  if (!m_bDragging) return;
  // The flag is cleared before the capture is released, so a cancel arriving from then on finds no
  // drag to end.
  m_bDragging = false;
  ReleaseCapture();
  CThumbDoc* doc = GetDocument();
  if (m_DragItem < 0 || !doc || !doc->Valid(m_DragItem)) return;
  plat::View* target = m_DropView;
  const plat::Point p = target ? LogicalIn(*this, *target, point) : DeviceToLogical(point);
  ShowDragRect(target, false, m_DragPos);
  if (!target) return;
  // A page takes the drop in its own client coordinates, not in the logical ones of p, and a true
  // result ends the drop here.
  if (DropOnPage(*target, doc->m_Paths[m_DragItem], target->ScreenToClient(ClientToScreen(point)))) return;
  auto* thumbs = dynamic_cast<CThumbView*>(target);
  CThumbDoc* targetDoc = thumbs ? thumbs->GetDocument() : nullptr;
  if (!targetDoc) return;
  const plat::Point place = Offset(p, m_DragOffset);
  // Both sides are compared after clamping: an item at x 32767 dropped at x 40000 with y unchanged
  // has not moved, and no undo copy is made.
  if (targetDoc == doc) {
    // A click that moves nothing keeps the undo copy of the last change.
    if (doc->m_ItemX[m_DragItem] != ClampThumbPosition(place.x) ||
        doc->m_ItemY[m_DragItem] != ClampThumbPosition(place.y))
      doc->SaveUndoState();
    doc->MoveItem(m_DragItem, place.x, place.y);
    // The last position is read back from the arrays, not from the drop point, so it matches what
    // the move stored.
    doc->m_LastX = doc->m_ItemX[m_DragItem];
    doc->m_LastY = doc->m_ItemY[m_DragItem];
    doc->UpdateAllViews(nullptr);
    return;
  }
  // A drop on another library copies: the source item stays, and the target's undo copy is made
  // before the insertion so that it lacks the new item.
  ThumbItem item = doc->Item(m_DragItem);
  item.x = place.x;
  item.y = place.y;
  targetDoc->SaveUndoState();
  targetDoc->InsertItem(item);
  targetDoc->UpdateAllViews(nullptr);
}

// Cancelling hides the rectangle but changes neither the item's position nor the selection made by
// the press.
void CThumbView::OnCancelMode() {
  if (!m_bDragging) return;
  m_bDragging = false;
  ReleaseCapture();
  ShowDragRect(m_DropView, false, m_DragPos);
}

void CThumbView::OnRButtonDown(unsigned, plat::Point point) { ShowLibraryMenu(*this, ClientToScreen(point)); }
