// Image objects (layers): small 24-bit pictures with a transparency byte per
// pixel that float over an image document, and lists of them.
//
// Alpha bytes: bit 7 set = transparent (never drawn); 0 = opaque; 1..127 =
// the weight of what lies below out of 127. An object without alpha rows is
// opaque everywhere. The working rows are what is drawn; the original rows
// are what resizing and rotating start again from, so repeated operations
// never accumulate losses. Both may be the very same buffers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "imagefiles/row_buffer.h"
#include "platform/archive/archive.h"
#include "platform/gdi/geometry.h"

class CImageDoc;
class CImageView;

constexpr int OBJ_VISIBLE = 0x01;
constexpr int OBJ_LOCKED = 0x02;
constexpr int OBJ_FLIPPED_H = 0x04;
constexpr int OBJ_FLIPPED_V = 0x08;

// A bottom-up bitmap covering an image rectangle, four bytes a pixel: blue,
// green, red and a fourth byte always 255, so the rows go to a 32-bit
// screen as they are. A reduced view keeps only every rowStep-th image row
// and every colStep-th column from the top-left (RowCount rows of
// ColumnCount pixels); drawing skips the others. Image row y lies at bitmap
// row (RowCount() - 1 - (y - rect.top) / rowStep), image column x at pixel
// (x - rect.left) / colStep. A negative stride lays the rows out top row
// first (bits then points at the bottom row).
struct LayerCanvas {
  static constexpr int kPixelBytes = 4;
  uint8_t* bits = nullptr;
  int stride = 0;
  plat::Rect rect;
  int rowStep = 1;
  int colStep = 1;
  // Rectangles that opaque objects are drawn over afterwards: what lies
  // under them is never seen, so drawing passes them over.
  std::span<const plat::Rect> covered = {};
  // These are asked for every row drawn: at 1:1 (steps of 1) they divide
  // nothing, a division costing more than the rest of them.
  static int Divide(int v, int step) { return step == 1 ? v : v / step; }
  static int Remainder(int v, int step) { return step == 1 ? 0 : v % step; }
  int RowCount() const { return Divide(rect.Height() + rowStep - 1, rowStep); }
  int ColumnCount() const { return Divide(rect.Width() + colStep - 1, colStep); }
  bool HasRow(int y) const { return Remainder(y - rect.top, rowStep) == 0; }
  bool HasColumn(int x) const { return Remainder(x - rect.left, colStep) == 0; }
  // The first kept column at or right of x, row at or below y (inside the
  // rectangle).
  int FirstColumnFrom(int x) const {
    const int past = Remainder(x - rect.left, colStep);
    return past == 0 ? x : x + colStep - past;
  }
  int FirstRowFrom(int y) const {
    const int past = Remainder(y - rect.top, rowStep);
    return past == 0 ? y : y + rowStep - past;
  }
  // Kept columns from `from` (a kept one) up to `to`, excluded.
  int ColumnsBetween(int from, int to) const { return to > from ? Divide(to - from + colStep - 1, colStep) : 0; }
  uint8_t* PixelAt(int x, int y) const {
    const int row = RowCount() - 1 - Divide(y - rect.top, rowStep);
    return bits + static_cast<ptrdiff_t>(row) * stride +
           static_cast<ptrdiff_t>(Divide(x - rect.left, colStep)) * kPixelBytes;
  }
  // Calls draw(from, to) for each stretch of image row y within [left,
  // right) that no rectangle of `covered` holds.
  template <typename Draw>
  void ForEachShown(int y, int left, int right, Draw draw) const;
  // The image rows from `top` (a kept one, inside the rectangle) up to
  // `bottom` as a canvas of their own over the same pixels.
  LayerCanvas Band(int top, int bottom) const {
    LayerCanvas band = *this;
    band.rect.top = top;
    band.rect.bottom = std::min(bottom, rect.bottom);
    band.bits = PixelAt(rect.left, top + (band.RowCount() - 1) * rowStep);
    return band;
  }
};

template <typename Draw>
void LayerCanvas::ForEachShown(int y, int left, int right, Draw draw) const {
  // Few rectangles cross a row: their stretches sorted by where they start.
  std::pair<int, int> spans[16];
  size_t count = 0;
  for (const plat::Rect& c : covered) {
    if (y < c.top || y >= c.bottom || c.right <= left || c.left >= right) continue;
    if (count == std::size(spans)) return draw(left, right);  // too many to sort out: all drawn
    spans[count++] = {c.left, c.right};
  }
  if (count == 0) return draw(left, right);
  std::sort(spans, spans + count);
  int x = left;
  for (size_t i = 0; i < count && x < right; ++i) {
    if (spans[i].first > x) draw(x, std::min(spans[i].first, right));
    x = std::max(x, spans[i].second);
  }
  if (x < right) draw(x, right);
}

// Copies `count` 3-byte pixels (blue, green, red), taking every `step`-th
// one from `src`, into canvas pixels at `dst`.
void CopyToCanvas(uint8_t* dst, const uint8_t* src, int count, int step);
// Fills `count` canvas pixels at `dst` with `pixel` (its bytes blue, green,
// red, 255 in memory order).
void FillCanvas(uint8_t* dst, size_t count, uint32_t pixel);
// Asks for `count` bytes to be brought into the cache while other work goes
// on: the rows drawn next (drawing waits on memory more than on arithmetic).
void FetchAhead(const uint8_t* bytes, size_t count);
// How many kept rows ahead of the one drawn FetchAhead asks for: at 1:1 a
// row is drawn in less time than memory takes to answer, so two; a reduced
// view's kept rows lie far apart already.
inline int RowsFetchedAhead(int rowStep) { return rowStep == 1 ? 2 : 1; }

// Scans over rows of one byte a pixel, many bytes at a time. The first index
// of from, from + step, ... below `to` whose byte has any of `bits`, or `to`.
int NextByteWithBits(const uint8_t* row, int from, int to, uint8_t bits, int step = 1);
// The first index i of from, from + step, ... below `to` of an alpha row
// whose pixel is shown and has a hidden one beside it: left (alpha[i - 1]),
// right (alpha[i + 1]), above (up[i]) or below (down[i]); or else the first
// of them at or past `to`. alpha[from - 1] and alpha[to] must be readable.
int NextShownBesideHidden(const uint8_t* alpha, const uint8_t* up, const uint8_t* down, int from, int to,
                          int step = 1);

// A brush footprint: rows of 24 bytes, nonzero = inside; anchored at the
// canvas rectangle's top-left.
struct BrushFootprint {
  const uint8_t* rows = nullptr;
  int width = 0;
  int height = 0;
  bool Covers(int dx, int dy) const {
    return rows && dx >= 0 && dy >= 0 && dx < width && dy < height && rows[dy * 24 + dx] != 0;
  }
};

class CLayer : public plat::Serializable {
 public:
  CLayer();
  // From a rectangle (normalised): position and all three sizes; no rows.
  explicit CLayer(const plat::Rect& rect);
  ~CLayer() override;
  CLayer(const CLayer&) = delete;
  CLayer& operator=(const CLayer&) = delete;

  std::string_view ArchiveClassName() const override { return "CLayer"; }
  uint16_t ArchiveSchema() const override { return 0; }
  // The object record of object files and the layer clipboard format.
  void Serialize(plat::Archive& ar) override;

  virtual bool IsTextObject() const { return false; }
  // Whether Composite writes every pixel of the object's rectangle, so that
  // nothing below it shows there.
  bool IsOpaque() const { return m_rows && !m_alpha; }
  int GetHandleCount() const { return 8; }
  plat::Point GetHandlePoint(int handle) const;
  plat::Rect GetRect() const { return {m_x, m_y, m_x + m_width, m_y + m_height}; }
  // Position and working size only; the rows are untouched.
  void SetRect(plat::Rect rect);
  bool Intersects(plat::Rect rect) const;
  // Without `selected`: 1 when the point is inside (right and bottom edges
  // outside). With it: the first handle whose handle box holds the point.
  int HitTest(plat::Point point, CImageView* view, bool selected) const;
  plat::Rect GetHandleRect(int handle, CImageView* view) const;
  // Moves to `rect`; 1 when nothing changed, else 0 after redrawing both places.
  int MoveTo(plat::Rect rect, CImageView* view);
  void MoveHandle(int handle, plat::Point point, CImageView* view);
  void Invalidate();
  void InvalidateInViews();

  // Draws into the canvas; with a brush, pixels under it are hidden.
  virtual void Composite(const LayerCanvas& canvas, const BrushFootprint* brush = nullptr) const;
  // Presses the object into image rows covering `imageRect`.
  virtual void Flatten(RowBuffer image, plat::Rect imageRect) const;
  // Marks the object's outermost visible pixels; inverts them unless `useColor`.
  void DrawOutline(const LayerCanvas& canvas, const BrushFootprint* brush, bool useColor, int red, int green,
                   int blue) const;
  void DrawSizingFrame(const LayerCanvas& canvas, int red, int green, int blue) const;

  // A deep copy keeping the id (undo finds the source by it).
  virtual CLayer* Clone() const;
  void CopyTo(CLayer& destination) const;
  void Delete() { delete this; }

  void SetSize(int width, int height) { Resample(width, height); }
  // Rebuild the working rows from the originals (nearest neighbour; turned
  // by m_angle). A target of 0 or less means the current size.
  void Resample(int width, int height);
  void Rotate(int targetWidth, int targetHeight);
  void FlipHorizontal();
  void FlipVertical();
  // Gives the working rows their own buffers when they share the originals.
  void MakePrivate();

  bool SharesRows() const { return m_rows == m_origRows && m_alpha == m_origAlpha; }
  // Replaces every row buffer (freeing the old ones); the originals share the
  // working rows.
  void AdoptRows(RowBuffer rows, RowBuffer alpha, int width, int height);

  CImageDoc* m_owner = nullptr;
  RowBuffer m_rows = nullptr;
  RowBuffer m_alpha = nullptr;
  RowBuffer m_origRows = nullptr;
  RowBuffer m_origAlpha = nullptr;
  int32_t m_x = 0, m_y = 0;
  int32_t m_width = 0, m_height = 0;
  int32_t m_origWidth = 0, m_origHeight = 0;
  int32_t m_targetWidth = 0, m_targetHeight = 0;
  double m_angle = 0;
  int32_t m_id = 0;
  int32_t m_flags = OBJ_VISIBLE;
  std::string m_name;
  std::string m_description;

 protected:
  void CompositeRows(const LayerCanvas& canvas, const BrushFootprint* brush, bool invertOddAlpha) const;
  void SerializeRecord(plat::Archive& ar);
  void FreeWorkingRows();
  void FreeAllRows();
};

// An ordered list of objects (head = bottom). Whether it owns its objects
// depends on its use: a document's list and an undo list do, a view's
// selection does not.
class CLayerList {
 public:
  using iterator = std::vector<CLayer*>::iterator;
  using const_iterator = std::vector<CLayer*>::const_iterator;
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  int GetCount() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  CLayer* GetHead() const { return items_.empty() ? nullptr : items_.front(); }
  CLayer* GetTail() const { return items_.empty() ? nullptr : items_.back(); }
  CLayer* GetAt(int index) const { return items_[static_cast<size_t>(index)]; }
  void SetAt(int index, CLayer* object) { items_[static_cast<size_t>(index)] = object; }
  void AddTail(CLayer* object) { items_.push_back(object); }
  // 0-based position, or -1.
  int IndexOf(const CLayer* object) const;
  bool Contains(const CLayer* object) const { return IndexOf(object) >= 0; }
  // Removes the first occurrence; false when absent.
  bool Remove(const CLayer* object);
  void RemoveAll() { items_.clear(); }
  // Deletes every object, then empties the list.
  void DeleteAll();

  // Count, then each object with its class. Loading accepts only image and
  // text objects, refuses nulls and back-references and bounds every count
  // by the bytes left; on failure the list is left empty.
  void Serialize(plat::Archive& ar);

 private:
  std::vector<CLayer*> items_;
};

// The classes an object file or the layer clipboard format may hold.
const plat::ArchiveClassList& LayerArchiveClasses();

// Selection helpers of the view (edges of the rectangle included when
// selecting, right and bottom excluded when deselecting). Nonzero when any
// object matched.
int SelectObjectsInRect(CImageView* view, int left, int top, int right, int bottom, int clear);
int DeselectObjectsInRect(CImageView* view, int left, int top, int right, int bottom, int clear);

// The monochrome edge picture of an object, rows of width/8 bytes (width and
// height rounded up to 16), most significant bit leftmost.
struct MonoBitmap {
  int width = 0, height = 0, bytesPerRow = 0;
  std::vector<uint8_t> bits;
  bool At(int x, int y) const { return (bits[static_cast<size_t>(y) * bytesPerRow + x / 8] >> (7 - x % 8)) & 1; }
};
MonoBitmap MakeObjectMaskBitmap(CImageView* view, const CLayer* object);

// A new object from the selected area's rectangle, described as given (the
// Describe Object dialog's text): the image pixels, opaque inside the area
// and transparent outside it. It becomes the only selected object. None when
// there is no valid area. The object is made only once its description is
// known, so a cancelled dialog leaves nothing behind.
CLayer* GrabObject(CImageView* view, const std::string& description);
