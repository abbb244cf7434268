#pragma once
// Image-map editing over the selected image: reading the hotspots the layout
// collected, the hotspot hit test, the rubber-shape rules of a drag, the
// coords and tags written back, and the polygon vertex insert and delete.
// Everything works in document pixels; the image's top-left corner is added
// when an entry is read and taken off when coords are written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/editing/primitives.h"
#include "page/engine/page_record.h"

// One area of a map as the layout records it: "shape:coords:offset:href".
struct HotspotEntry {
  std::string shape, coords;
  int offset = 0;  // text offset of the area tag's '<'
  std::string href;
};
HotspotEntry ReadHotspotEntry(std::string_view descriptor);

// The C library's atoi: leading white space, a sign, digits (0 when none).
int ReadLeadingInt(std::string_view s);
// Coordinate values read one by one from the comma list: `count` of them
// (missing ones read 0), or for count 0 every pair while text remains.
std::vector<int> ReadCoordValues(std::string_view coords, size_t count);

enum class AreaShape { kRect, kCircle, kPoly, kOther };
AreaShape ShapeOf(std::string_view shape);

// The selected image as the last pass left it; false when none is selected.
struct ImageBoxRef {
  int x = 0, y = 0, w = 0, h = 0;
};
bool SelectedImage(const PageRecord& page, ImageBoxRef& box);
// The selected area of the selected image's map (none when the index is out
// of the list or there is no list).
std::optional<HotspotEntry> SelectedHotspot(const PageRecord& page);

// A point held inside the selected image: [left, left + width - 1], the same for y.
void ClampIntoImage(const PageRecord& page, int& x, int& y);

// Sets the page's drag kind, selected index, m_rcHotspot, drag start, polygon
// vertices and hotspot href for a press at (x, y).
void HitTestHotspots(PageRecord& page, int x, int y);

// One step of a drag (the point already clamped): the rectangle and circle
// edits, a new circle, the polygon edit (vertex or whole move).
void ApplyRectEdit(PageRecord& page, int x, int y);
void ApplyCircleEdit(PageRecord& page, int x, int y);
void ApplyNewCircle(PageRecord& page, int x, int y);
void ApplyPolyEdit(PageRecord& page, int x, int y);
// Moves corner 1 (left-top) to 4 (right-bottom) of `rect` (left, top, right, bottom).
void MoveRectCorner(int rect[4], int corner, int x, int y);

// The coords text of an area (image-relative numbers): rect from the four
// sides, circle from the box's centre and half its width, poly from the
// page's vertices less the image corner; none for any other shape.
std::optional<std::string> AreaCoordsFor(const PageRecord& page, std::string_view shape, int left, int top,
                                         int right, int bottom);
// The area tag as written: shape, coords, href (left out when empty and
// `keepEmptyHref` is false), then the other attributes of `oldAttrs` quoted.
std::string BuildAreaTag(std::string_view shape, std::string_view coords, std::string_view href,
                         std::string_view oldAttrs, bool keepEmptyHref);

// Replaces the area tag at `offset` by `tag`. The caret and selection end
// stay on the same text. Refused (false, nothing changed) unless an area tag
// stands at the offset.
bool ReplaceAreaTag(const PageEdit& e, int offset, std::string_view tag);
// Inserts `tag` before the map end tag at `offset`, keeping the caret and
// selection on the same text; refused unless "</map" stands there.
bool InsertAreaTagAt(const PageEdit& e, int offset, std::string_view tag);

// Vertices with a new point put on the edge nearest to it (the point becomes
// the only vertex of an empty polygon).
void InsertVertexNear(std::vector<int>& xs, std::vector<int>& ys, int x, int y);
// The index of the vertex whose 4 x 4 handle holds the point (the last such), -1 for none.
int VertexAt(const std::vector<int>& xs, const std::vector<int>& ys, int x, int y);
// The vertices of an entry with the image corner added.
void ReadVertices(const HotspotEntry& entry, const ImageBoxRef& image, std::vector<int>& xs, std::vector<int>& ys);
