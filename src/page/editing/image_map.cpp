/*
 * Turns the text records of an image's clickable areas into shapes on the page, lets a press and
 * drag change them, and writes them back as area tags. HitTestHotspots reads entries into the
 * page's shared rectangle or vertex lists and sets an edit kind for the shape; the edit functions
 * then interpret that kind, the geometry and the last drag point, so the hit test has to come
 * first. AreaCoordsFor and BuildAreaTag make the text that ReplaceAreaTag or InsertAreaTagAt puts
 * into the document.
 */
#include "page/editing/image_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "page/engine/ascii_text.h"
#include "page/engine/tag_text.h"

namespace {

// Coordinates from pages are bounded: no polygon of more vertices is read.
constexpr size_t kMaxVertices = 5000;

// The 4 x 4 handle square of a point: X-2 <= x < X+2, the same for y.
bool InHandle(int hx, int hy, int x, int y) { return x >= hx - 2 && x < hx + 2 && y >= hy - 2 && y < hy + 2; }

bool InHalfOpen(int x, int y, int left, int top, int right, int bottom) {
  return left <= x && x < right && top <= y && y < bottom;
}

void SetHotspot(PageRecord& page, int left, int top, int right, int bottom) {
  page.m_rcHotspot[0] = left, page.m_rcHotspot[1] = top, page.m_rcHotspot[2] = right, page.m_rcHotspot[3] = bottom;
}

void StartMove(PageRecord& page, int x, int y) { page.m_ptLastDrag[0] = x, page.m_ptLastDrag[1] = y; }

// Reads the entry's geometry into the page (rectangle or circle box, or the
// polygon's vertices); the shape it was.
AreaShape LoadEntry(PageRecord& page, const HotspotEntry& entry, const ImageBoxRef& image) {
  // The href and geometry are overwritten even by an entry that is only tried, so after a miss the
  // edit kinds, not this data, tell that nothing was grabbed.
  page.m_strHotspotHref = entry.href;
  const AreaShape shape = ShapeOf(entry.shape);
  if (shape == AreaShape::kRect) {
    const std::vector<int> v = ReadCoordValues(entry.coords, 4);
    SetHotspot(page, v[0] + image.x, v[1] + image.y, v[2] + image.x, v[3] + image.y);
  } else if (shape == AreaShape::kCircle) {
    const std::vector<int> v = ReadCoordValues(entry.coords, 3);
    const int cx = v[0] + image.x, cy = v[1] + image.y, r = v[2];
    // A circle is kept as its bounding box, so it shares the move routine of rectangles: 50,40,10
    // on an image at the origin becomes 40,30,60,50.
    SetHotspot(page, cx - r, cy - r, cx + r, cy + r);
  } else if (shape == AreaShape::kPoly) {
    ReadVertices(entry, image, page.m_PolyX, page.m_PolyY);
  }
  return shape;
}

bool InsidePolygonBox(const PageRecord& page, int x, int y) {
  // minmax_element gives the end iterator for an empty range, which must not be dereferenced.
  if (page.m_PolyX.empty()) return false;
  const auto [minX, maxX] = std::minmax_element(page.m_PolyX.begin(), page.m_PolyX.end());
  const auto [minY, maxY] = std::minmax_element(page.m_PolyY.begin(), page.m_PolyY.end());
  return InHalfOpen(x, y, *minX, *minY, *maxX, *maxY);
}

// The selected entry tried with its handles: true when it set a kind.
bool HitSelectedEntry(PageRecord& page, const HotspotEntry& entry, const ImageBoxRef& image, int x, int y) {
  const int* r = page.m_rcHotspot;
  switch (LoadEntry(page, entry, image)) {
    case AreaShape::kRect: {
      // The order gives the kind: 1 left-top, 2 right-top, 3 left-bottom, 4 right-bottom, the
      // numbers MoveRectCorner expects. Handles are tried before the body because they overlap it.
      const int handles[4][2] = {{r[0], r[1]}, {r[2], r[1]}, {r[0], r[3]}, {r[2], r[3]}};
      for (int k = 0; k < 4; ++k)
        if (InHandle(handles[k][0], handles[k][1], x, y)) return page.m_nRectEdit = k + 1, true;
      if (!InHalfOpen(x, y, r[0], r[1], r[2], r[3])) return false;
      // Only a whole move needs the start point; a grabbed corner follows the pointer's absolute
      // position.
      page.m_nRectEdit = 5;
      StartMove(page, x, y);
      return true;
    }
    case AreaShape::kCircle: {
      const int cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2, rad = (r[2] - r[0]) / 2;
      // Kinds 1 to 4 are top, left, right and bottom; ApplyCircleEdit relies on 1 and 4 being the
      // vertical ones. For the box 40,30,60,50 handle 3 stands at 60,40 and takes x from 58 to 61.
      const int handles[4][2] = {{cx, cy - rad}, {cx - rad, cy}, {cx + rad, cy}, {cx, cy + rad}};
      for (int k = 0; k < 4; ++k)
        if (InHandle(handles[k][0], handles[k][1], x, y)) return page.m_nCircleEdit = k + 1, true;
      if (!InHalfOpen(x, y, r[0], r[1], r[2], r[3])) return false;
      page.m_nCircleEdit = 5;
      StartMove(page, x, y);
      return true;
    }
    case AreaShape::kPoly: {
      const int vertex = VertexAt(page.m_PolyX, page.m_PolyY, x, y);
      // Kind 0 means no edit and 1 is the whole move, so vertex k is stored as k + 2 and
      // ApplyPolyEdit subtracts 2 again.
      if (vertex >= 0) return page.m_nPolyEdit = vertex + 2, true;
      if (!InsidePolygonBox(page, x, y)) return false;
      page.m_nPolyEdit = 1;
      StartMove(page, x, y);
      return true;
    }
    case AreaShape::kOther:
      return false;
  }
  return false;
}

// Any entry tried without its handles: true when the point lies inside it.
bool HitEntryBody(PageRecord& page, const HotspotEntry& entry, const ImageBoxRef& image, int x, int y) {
  const int* r = page.m_rcHotspot;
  switch (LoadEntry(page, entry, image)) {
    case AreaShape::kRect:
      if (!InHalfOpen(x, y, r[0], r[1], r[2], r[3])) return false;
      page.m_nRectEdit = 5;
      return true;
    case AreaShape::kCircle:
      if (!InHalfOpen(x, y, r[0], r[1], r[2], r[3])) return false;
      page.m_nCircleEdit = 5;
      return true;
    case AreaShape::kPoly:
      if (!InsidePolygonBox(page, x, y)) return false;
      page.m_nPolyEdit = 1;
      return true;
    case AreaShape::kOther:
      return false;
  }
  return false;
}

bool BoxInsideImage(const ImageBoxRef& image, int left, int top, int right, int bottom) {
  return left >= image.x && right < image.x + image.w && top >= image.y && bottom < image.y + image.h;
}

// Kind 5 of a rectangle or circle: the box follows the pointer's movement
// when it stays inside the image; the last point is kept only then.
void MoveHotspotBox(PageRecord& page, const ImageBoxRef& image, int x, int y) {
  // Movement is measured from the last accepted point. With a box from 80 to 95, an image 100 wide
  // at 0 and the last point 50, x 60 is refused (right side 105), then x 53 moves the box by 3 to
  // 83 and 98.
  const int dx = x - page.m_ptLastDrag[0], dy = y - page.m_ptLastDrag[1];
  const int* r = page.m_rcHotspot;
  if (!BoxInsideImage(image, r[0] + dx, r[1] + dy, r[2] + dx, r[3] + dy)) return;
  SetHotspot(page, r[0] + dx, r[1] + dy, r[2] + dx, r[3] + dy);
  StartMove(page, x, y);
}

void SetCircleIfInside(PageRecord& page, const ImageBoxRef& image, int cx, int cy, int r) {
  if (BoxInsideImage(image, cx - r, cy - r, cx + r, cy + r)) SetHotspot(page, cx - r, cy - r, cx + r, cy + r);
}

}  // namespace

int ReadLeadingInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long v = 0;
  // The cap at 1 << 30 is applied after each digit, so however many digits follow, neither the
  // next step in long long nor the int returned can overflow, with either sign.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min<long long>(v * 10 + (s[i] - '0'), 1 << 30);
  return static_cast<int>(negative ? -v : v);
}

std::vector<int> ReadCoordValues(std::string_view coords, size_t count) {
  std::vector<int> out;
  // Takes one value off the front. Once the text is used up it yields 0, so "10,20" read with
  // count 4 gives 10, 20, 0, 0.
  auto next = [&coords] {
    const size_t comma = coords.find(',');
    const int v = ReadLeadingInt(coords.substr(0, comma));
    coords = comma == std::string_view::npos ? std::string_view() : coords.substr(comma + 1);
    return v;
  };
  if (count > 0) {
    for (size_t i = 0; i < count; ++i) out.push_back(next());
    return out;
  }
  // Values are added in pairs, so the length stays even: "1,2,3" gives 1, 2, 3, 0. The limit is
  // tested before each pair.
  while (!coords.empty() && out.size() < 2 * kMaxVertices) {
    out.push_back(next());
    out.push_back(coords.empty() ? 0 : next());
  }
  return out;
}

HotspotEntry ReadHotspotEntry(std::string_view d) {
  HotspotEntry e;
  auto field = [&d] {
    const size_t colon = d.find(':');
    std::string_view f = d.substr(0, colon);
    d = colon == std::string_view::npos ? std::string_view() : d.substr(colon + 1);
    return f;
  };
  e.shape = field();
  e.coords = field();
  e.offset = ReadLeadingInt(field());
  // The href is whatever remains after the third colon, so its own colons survive:
  // "rect:1,2,3,4:57:a:b" gives offset 57 and href a:b.
  e.href = d;
  return e;
}

AreaShape ShapeOf(std::string_view shape) {
  if (EqualsNoCase(shape, "rect")) return AreaShape::kRect;
  if (EqualsNoCase(shape, "circle")) return AreaShape::kCircle;
  if (EqualsNoCase(shape, "poly")) return AreaShape::kPoly;
  return AreaShape::kOther;
}

bool SelectedImage(const PageRecord& page, ImageBoxRef& box) {
  // The box is filled even when the result is false; callers that ignore the result rely on that.
  box = {page.m_SelImageBox[0], page.m_SelImageBox[1], page.m_SelImageBox[2], page.m_SelImageBox[3]};
  return box.w != 0 && box.h != 0;
}

std::optional<HotspotEntry> SelectedHotspot(const PageRecord& page) {
  if (!page.m_pEditedArea || page.m_nSelHotspot < 0 ||
      page.m_nSelHotspot >= static_cast<int>(page.m_pEditedArea->size()))
    return std::nullopt;
  return ReadHotspotEntry((*page.m_pEditedArea)[static_cast<size_t>(page.m_nSelHotspot)]);
}

void ClampIntoImage(const PageRecord& page, int& x, int& y) {
  ImageBoxRef image;
  SelectedImage(page, image);
  // std::clamp needs an upper bound not below the lower one; counting the size as at least 1
  // ensures that for a width of zero, where x becomes image.x.
  x = std::clamp(x, image.x, image.x + std::max(1, image.w) - 1);
  y = std::clamp(y, image.y, image.y + std::max(1, image.h) - 1);
}

void ReadVertices(const HotspotEntry& entry, const ImageBoxRef& image, std::vector<int>& xs, std::vector<int>& ys) {
  xs.clear(), ys.clear();
  const std::vector<int> v = ReadCoordValues(entry.coords, 0);
  for (size_t k = 0; k + 1 < v.size(); k += 2) xs.push_back(v[k] + image.x), ys.push_back(v[k + 1] + image.y);
}

void HitTestHotspots(PageRecord& page, int x, int y) {
  ImageBoxRef image;
  if (!page.m_pEditedArea || page.m_pEditedArea->empty() || !SelectedImage(page, image)) return;
  page.m_nRectEdit = page.m_nCircleEdit = page.m_nPolyEdit = 0;
  // The selected entry goes first: only it offers handles, and it wins over entries earlier in the
  // list that overlap it.
  if (const auto selected = SelectedHotspot(page); selected && HitSelectedEntry(page, *selected, image, x, y)) return;
  const auto& areas = *page.m_pEditedArea;
  for (size_t i = 0; i < areas.size(); ++i) {
    if (!HitEntryBody(page, ReadHotspotEntry(areas[i]), image, x, y)) continue;
    StartMove(page, x, y);
    page.m_nSelHotspot = static_cast<int>(i);
    return;
  }
}

void MoveRectCorner(int rect[4], int corner, int x, int y) {
  if (corner == 1 || corner == 3) rect[0] = x;
  if (corner == 2 || corner == 4) rect[2] = x;
  if (corner == 1 || corner == 2) rect[1] = y;
  if (corner == 3 || corner == 4) rect[3] = y;
}

void ApplyRectEdit(PageRecord& page, int x, int y) {
  ImageBoxRef image;
  SelectedImage(page, image);
  // A corner takes the point as it is. Only the whole move is tested against the image, because a
  // side of the box can leave it while the pointer is still inside.
  if (page.m_nRectEdit >= 1 && page.m_nRectEdit <= 4) MoveRectCorner(page.m_rcHotspot, page.m_nRectEdit, x, y);
  if (page.m_nRectEdit == 5) MoveHotspotBox(page, image, x, y);
}

void ApplyCircleEdit(PageRecord& page, int x, int y) {
  ImageBoxRef image;
  SelectedImage(page, image);
  if (page.m_nCircleEdit == 5) return MoveHotspotBox(page, image, x, y);
  const int* r = page.m_rcHotspot;
  const int cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2;
  const int kind = page.m_nCircleEdit;
  if (kind < 1 || kind > 4) return;
  // Only the handle's own axis counts. With centre 50,40 and kind 3, x 65 gives radius 15 and the
  // box 35,25,65,55.
  const int radius = kind == 1 || kind == 4 ? std::abs(y - cy) : std::abs(x - cx);
  SetCircleIfInside(page, image, cx, cy, radius);
}

void ApplyNewCircle(PageRecord& page, int x, int y) {
  ImageBoxRef image;
  SelectedImage(page, image);
  const int* r = page.m_rcHotspot;
  const int cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2;
  // The radius is the pointer's distance from the centre cut to a whole number: centre 50,40 and
  // point 53,44 give 5. The squares are taken in double so that they cannot overflow int.
  const double dx = x - cx, dy = y - cy;
  SetCircleIfInside(page, image, cx, cy, static_cast<int>(std::sqrt(dx * dx + dy * dy)));
}

void ApplyPolyEdit(PageRecord& page, int x, int y) {
  ImageBoxRef image;
  SelectedImage(page, image);
  auto& xs = page.m_PolyX;
  auto& ys = page.m_PolyY;
  if (page.m_nPolyEdit == 1) {
    const int dx = x - page.m_ptLastDrag[0], dy = y - page.m_ptLastDrag[1];
    // All vertices are tested before the first is shifted, so a refused step leaves the outline
    // undistorted and the last point unchanged.
    for (size_t k = 0; k < xs.size(); ++k)
      if (!InHalfOpen(xs[k] + dx, ys[k] + dy, image.x, image.y, image.x + image.w, image.y + image.h)) return;
    for (size_t k = 0; k < xs.size(); ++k) xs[k] += dx, ys[k] += dy;
    StartMove(page, x, y);
  } else if (page.m_nPolyEdit >= 2) {
    const size_t k = static_cast<size_t>(page.m_nPolyEdit - 2);
    if (k < xs.size() && k < ys.size()) xs[k] = x, ys[k] = y;
  }
}

std::optional<std::string> AreaCoordsFor(const PageRecord& page, std::string_view shape, int left, int top,
                                         int right, int bottom) {
  // Rect and circle use the sides as passed, so the caller has to take off the image corner; only
  // the polygon branch subtracts it here.
  switch (ShapeOf(shape)) {
    case AreaShape::kRect:
      return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
             std::to_string(bottom);
    case AreaShape::kCircle:
      // A box drawn from right to left has a negative width, hence abs; 10,20,50,60 gives
      // "30,40,20".
      return std::to_string((left + right) / 2) + "," + std::to_string((top + bottom) / 2) + "," +
             std::to_string(std::abs(right - left) / 2);
    case AreaShape::kPoly: {
      const size_t n = std::min(page.m_PolyX.size(), page.m_PolyY.size());
      if (n == 0) return std::nullopt;
      const int ix = page.m_SelImageBox[0], iy = page.m_SelImageBox[1];
      std::string out;
      for (size_t k = 0; k < n; ++k)
        out += (k ? "," : "") + std::to_string(page.m_PolyX[k] - ix) + "," + std::to_string(page.m_PolyY[k] - iy);
      return out;
    }
    case AreaShape::kOther:
      break;
  }
  return std::nullopt;
}

std::string BuildAreaTag(std::string_view shape, std::string_view coords, std::string_view href,
                         std::string_view oldAttrs, bool keepEmptyHref) {
  std::string tag = "<area shape=\"" + QuoteValue(shape) + "\" coords=\"" + QuoteValue(coords) + "\"";
  if (keepEmptyHref || !href.empty()) tag += " href=\"" + QuoteValue(href) + "\"";
  AppendKeptAttributes(tag, oldAttrs, {"shape", "coords", "href"});
  return tag + ">";
}

bool ReplaceAreaTag(const PageEdit& e, int offset, std::string_view tag) {
  PageRecord& page = e.page;
  if (!TextHasAt(e.view(), offset, "<area")) return false;
  // Saved first because the deletion works at the caret and also shifts the selection end; both
  // are recomputed from these old values.
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd, before = e.length();
  page.m_nCaret = offset;
  if (!DeleteTagAtCaret(e)) return page.m_nCaret = caret, false;
  int at = offset;
  InsertText(e, tag, at);
  // The length difference covers the removed and the inserted bytes: 30 bytes replaced by 42 give
  // 12, so a caret at 200 behind the tag goes to 212.
  const int growth = e.length() - before;
  // Caret and selection end stay on their text: they move only when they
  // stood behind the tag.
  page.m_nCaret = caret > offset ? caret + growth : caret;
  page.m_nSelEnd = selEnd > offset ? selEnd + growth : selEnd;
  ClampSelection(page, e.length());
  return true;
}

bool InsertAreaTagAt(const PageEdit& e, int offset, std::string_view tag) {
  PageRecord& page = e.page;
  if (!TextHasAt(e.view(), offset, "</map")) return false;
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd;
  int at = offset;
  if (!InsertText(e, tag, at)) return false;
  const int growth = static_cast<int>(tag.size());
  // An offset equal to the insertion point moves too: the end tag there is pushed back, and a
  // caret in front of it goes along.
  page.m_nCaret = caret >= offset ? caret + growth : caret;
  page.m_nSelEnd = selEnd >= offset ? selEnd + growth : selEnd;
  return true;
}

void InsertVertexNear(std::vector<int>& xs, std::vector<int>& ys, int x, int y) {
  const size_t n = std::min(xs.size(), ys.size());
  xs.resize(n), ys.resize(n);
  // An edge's cost is the sum of the squared distances to its two ends, not the distance to the
  // line. In the square 0,0 10,0 10,10 0,10 the point 5,1 costs 52 on the first edge and 132 on
  // the second, so it goes in at index 1.
  auto d2 = [&](size_t k) {
    const long long dx = xs[k] - x, dy = ys[k] - y;
    return dx * dx + dy * dy;
  };
  long long best = 999999999;
  size_t at = n;
  for (size_t k = 1; k < n; ++k)
    if (const long long cost = d2(k - 1) + d2(k); cost < best) best = cost, at = k;
  // The closing edge runs from the last vertex to the first, so a point on it is appended.
  if (n > 0 && d2(n - 1) + d2(0) < best) at = n;
  xs.insert(xs.begin() + static_cast<std::ptrdiff_t>(at), x);
  ys.insert(ys.begin() + static_cast<std::ptrdiff_t>(at), y);
}

int VertexAt(const std::vector<int>& xs, const std::vector<int>& ys, int x, int y) {
  int found = -1;
  // The scan runs on after a match, so of overlapping handles the later vertex wins.
  for (size_t k = 0; k < xs.size() && k < ys.size(); ++k)
    if (InHandle(xs[k], ys[k], x, y)) found = static_cast<int>(k);
  return found;
}
