// The image view's side of the mouse tools: choosing tools and brushes,
// forwarding the mouse, the rubber-band overlay and the small operations
// the tools ask of the view.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "imageeditor/brush_shapes.h"
#include "imageeditor/text_render.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/tools.h"
#include "platform/gdi/dc.h"

namespace {

// Decides which kind of tool object MakeImageTool creates; several tool numbers share a kind and
// differ in their callback.
enum class ToolClass { Paint, ConnectedLines, DragBox, Object, DragFreehand };

// One row per tool. SelectTool copies the callback and the brush switch into the view, where the
// switch governs both the cursor and the brush shape bar.
struct ToolEntry {
  int number;
  ToolClass kind;
  StrokeCallback callback;
  bool brushCursor;  // the brush's own cursor (else the arrow) and the brush bar
};

// The numbers have gaps (12 is followed by 15), so a row is found by its number and never by its
// position.
constexpr ToolEntry kTools[] = {
    {1, ToolClass::Paint, PaintDab, true},
    {2, ToolClass::DragBox, PaintDab, false},
    {3, ToolClass::Object, PaintDab, false},
    {4, ToolClass::Paint, ZoomClick, false},
    {5, ToolClass::Paint, AirbrushDab, true},
    {6, ToolClass::Paint, GrabColorDab, true},
    {7, ToolClass::Paint, RecolorDab, true},
    {8, ToolClass::Paint, BlurDab, true},
    {9, ToolClass::Paint, SharpenDab, true},
    {10, ToolClass::Paint, GrayscaleDab, true},
    {11, ToolClass::Paint, PosterizeDab, true},
    {12, ToolClass::Paint, AdjustColorDab, true},
    {15, ToolClass::Paint, SmudgeDab, true},
    {16, ToolClass::Paint, ShuffleDab, true},
    {17, ToolClass::Paint, StampObjectDab, true},
    {18, ToolClass::Paint, StampRecolorDab, true},
    {19, ToolClass::Paint, TextureObjectDab, true},
    {20, ToolClass::Paint, TextureRecolorDab, true},
    {21, ToolClass::Paint, TrimDab, true},
    {22, ToolClass::Paint, BlendDab, true},
    {23, ToolClass::Paint, PaintDab, true},
    {24, ToolClass::ConnectedLines, PaintDab, true},
    {25, ToolClass::Paint, FloodFill, false},
    {26, ToolClass::Paint, PaintDab, true},
    {27, ToolClass::Paint, PaintDab, false},
    {28, ToolClass::Paint, PaintDab, true},
    {29, ToolClass::Paint, PaintDab, false},
    {30, ToolClass::Paint, PaintDab, true},
    {31, ToolClass::Paint, PaintDab, false},
    {32, ToolClass::Paint, BrushSelectPlot, true},
    {33, ToolClass::Paint, MagicWandPlot, false},
    {34, ToolClass::DragFreehand, FreehandPathPlot, false},
    {35, ToolClass::Object, PaintDab, false},
    {36, ToolClass::Object, PaintDab, false},
    {37, ToolClass::Object, PaintDab, false},
    {65, ToolClass::Paint, TextAddPlot, false},
    {67, ToolClass::Paint, FloodTrimPlot, false},
};

// Null means the number is no tool; MakeImageTool and SelectTool both rely on that.
const ToolEntry* FindTool(int number) {
  for (const ToolEntry& e : kTools)
    if (e.number == number) return &e;
  return nullptr;
}

// Cursor resources of the brush shapes, by brush index.
constexpr unsigned kBrushCursors[kBrushShapeCount] = {130, 121, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113,
                                                      114, 115, 116, 117, 118, 119, 120, 122, 123, 124, 125, 126};

}  // namespace

// The caller owns the new tool, and an unknown number gives null. Only the paint kind is told its
// number, since many tools share it.
std::unique_ptr<CImageTool> MakeImageTool(int tool) {
  const ToolEntry* e = FindTool(tool);
  if (!e) return nullptr;
  switch (e->kind) {
    case ToolClass::Paint: return MakePaintTool(tool);
    case ToolClass::ConnectedLines: return MakeConnectedLinesTool();
    case ToolClass::DragBox: return MakeDragBoxTool();
    case ToolClass::Object: return MakeObjectTool();
    case ToolClass::DragFreehand: return MakeDragFreehandTool();
  }
  return nullptr;
}

// Maps 0..255 through a power curve: with gamma 0.8, 128 becomes 0.5^0.8 * 256, about 147. A gamma
// below 1 brightens. The cap matters when the power reaches 1, which would give 256.
void BuildGammaTables(std::array<int, 256>& table, double gamma) {
  for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = std::min(255, static_cast<int>(std::pow(i / 256.0, gamma) * 256));
}

void CImageView::InitToolState() {
  // Integer division leaves 16 levels, each rounded down to a multiple of 16: 200 becomes 192, and
  // the highest level is 240.
  for (int v = 0; v < 256; ++v) m_posterizeTable[static_cast<size_t>(v)] = v / 16 * 16;
  for (auto* t : {&m_gammaRed, &m_gammaGreen, &m_gammaBlue}) BuildGammaTables(*t, 0.8);
  // Set before SelectBrush, which compares m_cursor with the brush cursor to decide whether to
  // change it.
  m_cursor = plat::IDC_ARROW;
  SelectBrush(kDefaultBrush);
}

// Clears the state of the old tool before checking the new number, so an unknown number still ends
// the old tool. For a valid one, the tool object, number, callback and cursor are then set
// together.
void CImageView::SelectTool(int tool) {
  const ToolEntry* e = FindTool(tool);
  m_tool.reset();
  m_floodFill = 0;
  m_area.m_areaMode = 0;
  m_toolUsesBrush = 0;
  m_overlay.Clear();
  // Asks about the tool being left, so it must come before m_toolNumber is changed.
  if (m_toolNumber == TOOL_SIZE || m_toolNumber == TOOL_ROTATE) InvalidateImageRect(nullptr, false);
  if (!e) return;  // not a tool: no tool object, the previous number and callback stay
  m_tool = MakeImageTool(tool);
  m_toolNumber = tool;
  m_paintCallback = e->callback;
  m_floodFill = tool == TOOL_FLOOD_FILL;
  m_toolUsesBrush = e->brushCursor;
  m_cursor = e->brushCursor ? m_brushCursor : plat::IDC_ARROW;
  SetCursor(m_cursor);
  if (tool == TOOL_SIZE) InvalidateImageRect(nullptr, false);
  if (tool == TOOL_ROTATE) InvalidateImageRect(nullptr, true);
  // Comes last because it reads m_toolUsesBrush to decide whether the brush shape bar is shown.
  OnToolChanged();
}

// A number out of range changes nothing and returns the present brush cursor.
unsigned CImageView::SelectBrush(int brush) {
  if (brush < 0 || brush >= kBrushShapeCount) return m_brushCursor;
  const BrushShape& s = BrushShapes()[static_cast<size_t>(brush)];
  // Must be read before m_brushCursor changes. If the view shows the arrow, as it does for flood
  // fill, choosing a brush leaves the arrow in place.
  const bool followed = m_cursor == m_brushCursor;
  m_brushNumber = brush;
  m_brushMask = s.mask;
  m_brushWidth = s.width;
  m_brushHeight = s.height;
  m_brushCursor = kBrushCursors[brush];
  if (followed) {
    m_cursor = m_brushCursor;
    SetCursor(m_cursor);
  }
  return m_brushCursor;
}

// The left button reaches the tool only while the view is active; the right button handlers below
// do not ask for that.
void CImageView::OnLButtonDown(unsigned flags, plat::Point point) {
  if (m_active && m_tool) m_tool->OnLButtonDown(this, flags, point);
}
void CImageView::OnLButtonUp(unsigned flags, plat::Point point) {
  if (m_active && m_tool) m_tool->OnLButtonUp(this, flags, point);
}
void CImageView::OnLButtonDblClk(unsigned flags, plat::Point point) {
  if (m_active && m_tool) m_tool->OnLButtonDblClk(this, flags, point);
}
void CImageView::OnRButtonDown(unsigned flags, plat::Point point) {
  if (m_tool) m_tool->OnRButtonDown(this, flags, point);
}
void CImageView::OnRButtonUp(unsigned flags, plat::Point point) {
  if (m_tool) m_tool->OnRButtonUp(this, flags, point);
}

// Without a document the undo step begins with a height of 0.
void CImageView::BeginToolImageUndo() {
  CImageDoc* doc = GetImageDocument();
  m_undo.BeginImage(doc ? doc->m_imageHeight : 0);
}

// Mask editing with show mode 1 or 2 needs the whole image redrawn once the gesture ends; other
// gestures only reset the area mode.
void CImageView::EndToolGesture() {
  if (m_area.m_editColorMask && (m_maskShowMode == 1 || m_maskShowMode == 2)) InvalidateImageRect(nullptr, true);
  m_area.m_areaMode = 0;
}

int CImageView::ScaleForZoomOf(int v) const { return ScaleForZoom(v, m_zoom); }

// Takes client points. Nothing is drawn here: the overlay list changes, the rectangle it returns
// is invalidated, and DrawOverlay paints the figures later. The pen is at least one pixel wide.
void CImageView::XorLine(plat::Point a, plat::Point b, int penWidth) {
  InvalidateRect(m_overlay.Toggle({{a, b}, false, std::max(penWidth, 1)}), false);
}

void CImageView::XorRect(plat::Rect r, int penWidth) {
  // The corners run round the rectangle in order, and the closed flag makes DrawOverlay add the
  // last side.
  const OverlayFigure f{{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, true,
                        std::max(penWidth, 1)};
  InvalidateRect(m_overlay.Toggle(f), false);
}

// The centre and size are in image pixels and the angle in radians. Corners are rotated about the
// centre first and converted to client points afterwards, because the overlay holds client points.
void CImageView::XorRotatedRect(plat::Point centre, int width, int height, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  OverlayFigure f;
  f.closed = true;
  // Half sizes are whole numbers, so a width of 5 gives corners at -2 and 2.
  const int hw = width / 2, hh = height / 2;
  for (const plat::Point d : {plat::Point{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}) {
    // For a 40 by 20 box at 0.5 radians the corner (-20, -10) turns to (-12.76, -18.36), and the
    // cast cuts that to (-12, -18).
    const int x = static_cast<int>(d.x * c - d.y * s), y = static_cast<int>(d.x * s + d.y * c);
    f.points.push_back(ImagePointToClient(centre.x + x, centre.y + y));
  }
  InvalidateRect(m_overlay.Toggle(f), false);
}

void CImageView::DrawOverlay(plat::Dc& dc) {
  if (m_overlay.Figures().empty()) return;
  // R2_NOT inverts the pixels under the pen, so the lines show on light and dark images alike and
  // the pen's colour does not matter.
  const int oldRop = dc.SetROP2(plat::R2_NOT);
  for (const OverlayFigure& f : m_overlay.Figures()) {
    const plat::Pen old = dc.SelectPen({plat::PS_SOLID, f.penWidth, plat::RGB(255, 255, 255)});
    // Figures hold client points while this dc draws in scrolled coordinates: at scroll position
    // (100, 50) the client point (10, 20) is drawn at (110, 70).
    const plat::Point origin = GetScrollPosition();
    auto at = [&](plat::Point p) { return plat::Point{p.x + origin.x, p.y + origin.y}; };
    dc.MoveTo(at(f.points.front()));
    for (size_t i = 1; i < f.points.size(); ++i) dc.LineTo(at(f.points[i]));
    if (f.closed) dc.LineTo(at(f.points.front()));
    // LineTo leaves out its end pixel, so a figure shrunk to one point would not show; a single
    // pixel is set for it.
    if (f.points.size() == 1 || f.points.front() == f.points.back()) dc.SetPixel(at(f.points.front()), plat::RGB(255, 255, 255));
    dc.SelectPen(old);
  }
  // The dc belongs to the caller, so its drawing mode is put back, as the pen was after each
  // figure.
  dc.SetROP2(oldRop);
}

void CImageView::InvalidateAreaBounds() {
  // A negative left edge means there is no area, and so nothing to redraw.
  if (m_area.m_areaLeft < 0) return;
  // The area's bounds include their last pixel and a Rect's do not, hence the + 1: columns 10 to
  // 19 become 10 to 20.
  const plat::Rect r{m_area.m_areaLeft, m_area.m_areaTop, m_area.m_areaRight + 1, m_area.m_areaBottom + 1};
  InvalidateImageRect(&r, false);
}

// Scrolls one step towards a mouse point outside the window; repeated calls are needed to keep
// going. The two axes are handled separately, so a point beyond a corner scrolls diagonally.
void CImageView::AutoScroll(plat::Point client) {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  const plat::Rect view = GetClientRect();
  const plat::Point pos = GetScrollPosition();
  const int totalW = ScaleForZoom(doc->m_imageWidth, m_zoom), totalH = ScaleForZoom(doc->m_imageHeight, m_zoom);
  const int maxX = std::max(0, totalW - view.Width()), maxY = std::max(0, totalH - view.Height());
  plat::Point next = pos;
  // At most 8 pixels a step, and less near the end: at 95 of 100 the step is 5. The right edge
  // itself already counts as outside, since a Rect excludes it.
  if (client.x >= view.right && pos.x < maxX) next.x += std::min(8, maxX - pos.x);
  else if (client.x < view.left && pos.x > 0) next.x -= std::min(8, pos.x);
  if (client.y >= view.bottom && pos.y < maxY) next.y += std::min(8, maxY - pos.y);
  else if (client.y < view.top && pos.y > 0) next.y -= std::min(8, pos.y);
  // No redraw when the end has been reached or the point is inside the window.
  if (next != pos) {
    ScrollToPosition(next);
    Invalidate(false);
  }
}

// x and y are image pixels. The zoom and the scroll sizes are set first, because all the scaling
// below works with the new zoom.
void CImageView::ZoomAt(int zoom, int x, int y) {
  CImageDoc* doc = GetImageDocument();
  m_zoom = zoom;
  ScrollSizesForZoom();
  if (doc) {
    const plat::Rect client = GetClientRect();
    const int totalW = ScaleForZoom(doc->m_imageWidth, m_zoom), totalH = ScaleForZoom(doc->m_imageHeight, m_zoom);
    // Both sides must fill the window, or an upper limit passed to clamp would fall below 0.
    if (totalW >= client.Width() && totalH >= client.Height()) {
      // Centres the point as far as the edges allow: a scaled x of 500 in a window 300 wide asks
      // for 350, but an image 600 wide limits it to 300.
      const int cx = std::clamp(ScaleForZoom(x, m_zoom) - client.Width() / 2, 0, totalW - client.Width());
      const int cy = std::clamp(ScaleForZoom(y, m_zoom) - client.Height() / 2, 0, totalH - client.Height());
      ScrollToPosition({cx, cy});
    }
  }
  InvalidateImageRect(nullptr, false);
}

// Invalidates the old and the new place of the brush preview. The brush size is already zoomed
// because both rectangles are in client pixels.
void CImageView::ShowTrimPreview(plat::Point image) {
  const plat::Rect brush{0, 0, ZoomedBrushWidth(), ZoomedBrushHeight()};
  // An x of -1 means no preview has been shown yet, so there is no old place to redraw.
  if (m_previewX != -1) {
    const plat::Point at = ImageToClient({m_previewX, m_previewY});
    InvalidateRect({at.x, at.y, at.x + brush.right, at.y + brush.bottom}, false);
  }
  m_previewX = image.x, m_previewY = image.y;
  const plat::Point at = ImageToClient(image);
  InvalidateRect({at.x, at.y, at.x + brush.right, at.y + brush.bottom}, false);
}

void CImageView::ToggleObjectAt(plat::Point image) {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  CLayer* hit = nullptr;
  // The search does not stop at the first match, so where objects overlap the last one in the
  // layer list is chosen. Hidden and locked objects are passed over.
  for (CLayer* o : doc->m_layers)
    if ((o->m_flags & OBJ_VISIBLE) && !(o->m_flags & OBJ_LOCKED) && o->HitTest(image, this, false)) hit = o;
  if (!hit) return;
  if (m_selection.Contains(hit)) {
    InvalidateObject(hit);
    m_selection.Remove(hit);
    // When the current object leaves the selection, the last one remaining takes its place, or
    // none if the selection is now empty.
    if (m_currentObject == hit) m_currentObject = m_selection.IsEmpty() ? nullptr : m_selection.GetAt(m_selection.GetCount() - 1);
  } else {
    m_selection.AddTail(hit);
    m_currentObject = hit;
  }
  InvalidateImageRect(nullptr, false);
}

// A zero move returns before the undo step is begun, so a plain click leaves no empty step behind.
void CImageView::MoveSelectedObjects(int dx, int dy) {
  if (m_selection.IsEmpty() || (dx == 0 && dy == 0)) return;
  BeginObjectUndo();
  // Every object is recorded before the first one moves. The current object is left out here
  // because BeginObjectUndo alone covers it, as in FloodTrimAt.
  for (CLayer* o : m_selection)
    if (o != m_currentObject) AddObjectToUndo(o);
  for (CLayer* o : m_selection) {
    const plat::Rect r = o->GetRect();
    o->MoveTo({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, this);
  }
  if (CImageDoc* doc = GetImageDocument()) doc->SetModifiedFlag(true);
}

// Sizes below 1 are raised to 1. Text takes a route of its own through the font, while other
// objects are resized directly.
void CImageView::ApplyObjectSize(CLayer* object, int width, int height) {
  width = std::max(width, 1), height = std::max(height, 1);
  if (!object->IsTextObject()) {
    object->Rotate(width, height);
    return;
  }
  // A text object is never resampled: its font is scaled and it is rendered again.
  auto* text = static_cast<CTextLayer*>(object);
  LogFontRecord& lf = text->m_LogFont;
  // Both are divisors below, so a text object with no size yet must not give 0.
  const int oldW = std::max(object->m_width, 1), oldH = std::max(object->m_height, 1);
  if (lf.height == 0) lf.height = 48;
  // Scales the font with the box: height 48 in a box going from 100 to 150 becomes 72. The product
  // is formed in 64 bits so that it cannot overflow, and a negative height keeps its sign.
  lf.height = static_cast<int32_t>(std::clamp<long long>(static_cast<long long>(lf.height) * height / oldH, -kMaxTextHeight, kMaxTextHeight));
  // A strong reduction can divide down to 0 (1 * 10 / 100), which the next call would take as
  // unset and replace by 48.
  if (lf.height == 0) lf.height = 1;
  // A width of 0 stays 0, which lets the font keep its natural proportions.
  lf.width = static_cast<int32_t>(std::clamp<long long>(static_cast<long long>(lf.width) * width / oldW, 0, kMaxTextHeight));
  RenderTextObject(this, text, m_toolNumber == TOOL_EDIT_TEXT ? 1 : 0);
}

void CImageView::OnColorsChanged() {
  OnToolChanged();
  PaintColorSwatches();
}

// x and y are image pixels. Pixels are only marked during the fill; their alpha is changed
// afterwards in one pass. Without a current object that has pixel rows and lies under the point,
// nothing happens.
void CImageView::FloodTrimAt(int x, int y) {
  CLayer* o = GetCurrentObject();
  if (!o || !o->m_rows || !o->GetRect().Contains({x, y})) return;
  BeginObjectUndo();
  const int w = o->m_width, h = o->m_height;
  RowBuffer alpha = EnsureObjectAlpha(o);
  // Edges stop the fill: a Sobel magnitude above 2000 in any channel, or the
  // object's border. Such pixels are trimmed with the region they bound. As
  // with the magic wand, the fill steps diagonally too, so the corners of a
  // smooth object are reached.
  auto magnitude = [&](int px, int py, int c) {
    // Pixels are three bytes each and c picks the channel. Neighbours are read without a bounds
    // check, so callers must keep off the object's border.
    auto v = [&](int dx, int dy) { return static_cast<int>(o->m_rows[py + dy][(px + dx) * 3 + c]); };
    // The squared sum is compared with 2000, so no root is taken. A straight vertical step of 12
    // gives gx 48 and 2304, which stops the fill; a step of 11 gives 44 and 1936, which lets it
    // pass.
    const int gx = (v(1, -1) + 2 * v(1, 0) + v(1, 1)) - (v(-1, -1) + 2 * v(-1, 0) + v(-1, 1));
    const int gy = (v(-1, -1) + 2 * v(0, -1) + v(1, -1)) - (v(-1, 1) + 2 * v(0, 1) + v(1, 1));
    return gx * gx + gy * gy;
  };
  std::vector<uint8_t> marked(static_cast<size_t>(w) * h, 0);
  // The start point is changed from image to object coordinates, which the fill uses throughout.
  std::deque<plat::Point> queue{{x - o->m_x, y - o->m_y}};
  while (!queue.empty()) {
    const plat::Point p = queue.front();
    queue.pop_front();
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
    uint8_t& m = marked[static_cast<size_t>(p.y) * w + p.x];
    // A pixel can be queued by several neighbours. The mark lets it be handled only once, and this
    // is what ends the loop.
    if (m) continue;
    m = 1;
    // Must come before the magnitude test, which reads all eight neighbours. Border pixels are
    // marked but not spread from.
    if (p.x == 0 || p.y == 0 || p.x == w - 1 || p.y == h - 1) continue;
    if (magnitude(p.x, p.y, 0) > 2000 || magnitude(p.x, p.y, 1) > 2000 || magnitude(p.x, p.y, 2) > 2000) continue;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) queue.push_back({p.x + dx, p.y + dy});
  }
  // Setting bit 0x80 trims the pixel and keeps its lower seven bits: 0x25 becomes 0xA5.
  for (int iy = 0; iy < h; ++iy)
    for (int ix = 0; ix < w; ++ix)
      if (marked[static_cast<size_t>(iy) * w + ix]) alpha[iy][ix] |= 0x80;
  if (CImageDoc* doc = GetImageDocument()) doc->SetModifiedFlag(true);
  InvalidateImageRect(nullptr, true);
}
