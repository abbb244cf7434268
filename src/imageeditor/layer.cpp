/*
 * Manages the pixel buffers and geometry of floating image objects and the lists that hold them.
 * Each object has working rows, which are drawn, and original rows, which Resample and Rotate read
 * to build new working rows before applying the flip flags again. The two sets may be the same
 * buffers, so freeing compares the pointers and flipping first makes the working rows private.
 * Buffers are freed with the stored sizes, so new sizes are written only after the old rows are
 * gone.
 */
#include "imageeditor/layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/row_util.h"
#include "imagefiles/image_limits.h"

CLayer::CLayer() = default;

CLayer::CLayer(const plat::Rect& rect) {
  plat::Rect r = rect;
  r.Normalize();
  m_x = r.left;
  m_y = r.top;
  m_width = m_origWidth = m_targetWidth = r.Width();
  m_height = m_origHeight = m_targetHeight = r.Height();
}

CLayer::~CLayer() { FreeAllRows(); }

// Frees only buffers the originals don't share, but clears both pointers either way. Callers that
// still need to know whether colour or alpha existed must look before calling.
void CLayer::FreeWorkingRows() {
  if (m_rows && m_rows != m_origRows) FreeRowBuffer(m_rows, m_width, m_height);
  if (m_alpha && m_alpha != m_origAlpha) FreeRowBuffer(m_alpha, m_width, m_height);
  m_rows = nullptr;
  m_alpha = nullptr;
}

void CLayer::FreeAllRows() {
  // Working rows go first, while the original pointers can still show which buffers are shared. In
  // the other order a shared buffer would be freed twice.
  FreeWorkingRows();
  FreeRowBuffer(m_origRows, m_origWidth, m_origHeight);
  FreeRowBuffer(m_origAlpha, m_origWidth, m_origHeight);
  m_origRows = nullptr;
  m_origAlpha = nullptr;
}

// Takes ownership of both buffers, which must not be the ones the object already holds, as those
// are freed first. Angle and flip flags stay as they were.
void CLayer::AdoptRows(RowBuffer rows, RowBuffer alpha, int width, int height) {
  FreeAllRows();
  m_rows = m_origRows = rows;
  m_alpha = m_origAlpha = alpha;
  m_width = m_origWidth = m_targetWidth = width;
  m_height = m_origHeight = m_targetHeight = height;
}

// Handles run clockwise from the top-left corner: odd numbers are corners, even ones edge middles.
// Any number outside 2 to 8 gives the top-left. Middles round down: edges at 10 and 21 give 15.
plat::Point CLayer::GetHandlePoint(int handle) const {
  plat::Rect r = GetRect();
  const int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
  switch (handle) {
    case 2: return {cx, r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, cy};
    case 5: return {r.right, r.bottom};
    case 6: return {cx, r.bottom};
    case 7: return {r.left, r.bottom};
    case 8: return {r.left, cy};
    default: return {r.left, r.top};
  }
}

void CLayer::SetRect(plat::Rect rect) {
  rect.Normalize();
  m_x = rect.left;
  m_y = rect.top;
  m_width = rect.Width();
  m_height = rect.Height();
}

bool CLayer::Intersects(plat::Rect rect) const {
  rect.Normalize();
  return rect.Intersects(GetRect());
}

// Moves only the edges that the handle touches, numbered as in GetHandlePoint. Dragging past the
// opposite edge gives an inverted rectangle, which goes to MoveTo as it is.
void CLayer::MoveHandle(int handle, plat::Point p, CImageView* view) {
  plat::Rect r = GetRect();
  switch (handle) {
    case 2: r.top = p.y; break;
    case 3: r.right = p.x; r.top = p.y; break;
    case 4: r.right = p.x; break;
    case 5: r.right = p.x; r.bottom = p.y; break;
    case 6: r.bottom = p.y; break;
    case 7: r.left = p.x; r.bottom = p.y; break;
    case 8: r.left = p.x; break;
    default: r.left = p.x; r.top = p.y; break;
  }
  MoveTo(r, view);
}

CLayer* CLayer::Clone() const {
  auto* copy = new CLayer(GetRect());
  CopyTo(*copy);
  return copy;
}

// The destination must be a different object, since its rows are freed before anything is copied.
void CLayer::CopyTo(CLayer& d) const {
  d.FreeAllRows();
  d.m_owner = m_owner;
  d.m_rows = CopyRows(m_rows, m_width, m_height, 3);
  d.m_alpha = CopyRows(m_alpha, m_width, m_height, 1);
  // Sharing is carried over: one copy serves as both working and original rows, so the pair is not
  // allocated twice and SharesRows gives the same answer for the copy.
  if (SharesRows()) {
    d.m_origRows = d.m_rows;
    d.m_origAlpha = d.m_alpha;
  } else {
    d.m_origRows = CopyRows(m_origRows, m_origWidth, m_origHeight, 3);
    d.m_origAlpha = CopyRows(m_origAlpha, m_origWidth, m_origHeight, 1);
  }
  d.m_x = m_x;
  d.m_y = m_y;
  d.m_width = m_width;
  d.m_height = m_height;
  d.m_origWidth = m_origWidth;
  d.m_origHeight = m_origHeight;
  d.m_targetWidth = m_targetWidth;
  d.m_targetHeight = m_targetHeight;
  d.m_angle = m_angle;
  d.m_id = m_id;
  d.m_flags = m_flags;
  d.m_name = m_name;
  d.m_description = m_description;
}

void CLayer::MakePrivate() {
  if (m_rows && m_rows == m_origRows) m_rows = CopyRows(m_origRows, m_width, m_height, 3);
  if (m_alpha && m_alpha == m_origAlpha) m_alpha = CopyRows(m_origAlpha, m_width, m_height, 1);
}

// Flips the working rows in place and leaves m_flags alone. Unless the matching flag is set too,
// the next Resample or Rotate starts from the unflipped originals and the flip is lost.
void CLayer::FlipHorizontal() {
  MakePrivate();
  for (int y = 0; y < m_height; ++y) {
    if (m_rows) {
      uint8_t* row = m_rows[y];
      // Whole pixels change places, so the blue, green, red order holds. With a width of 5,
      // columns 0 and 4 then 1 and 3 are swapped, and column 2 stays.
      for (int a = 0, b = m_width - 1; a < b; ++a, --b)
        for (int c = 0; c < 3; ++c) std::swap(row[a * 3 + c], row[b * 3 + c]);
    }
    if (m_alpha) std::reverse(m_alpha[y], m_alpha[y] + m_width);
  }
}

void CLayer::FlipVertical() {
  MakePrivate();
  for (int a = 0, b = m_height - 1; a < b; ++a, --b) {
    if (m_rows) std::swap_ranges(m_rows[a], m_rows[a] + m_width * 3, m_rows[b]);
    if (m_alpha) std::swap_ranges(m_alpha[a], m_alpha[a] + m_width, m_alpha[b]);
  }
}

namespace {

// A target of 0 or less keeps the current size; every size is at least 1.
int SaneSize(int requested, int current) {
  if (requested <= 0) requested = current;
  return std::max(1, requested);
}

}  // namespace

void CLayer::Resample(int width, int height) {
  width = SaneSize(width, m_width);
  height = SaneSize(height, m_height);
  // Refused before anything is freed, so the object keeps its rows and sizes.
  if (!ImageSizeAllowed(width, height)) return;
  const bool hadColor = m_rows != nullptr, hadAlpha = m_alpha != nullptr;
  FreeWorkingRows();
  if (hadColor && m_origRows && m_origWidth > 0 && m_origHeight > 0) {
    m_rows = NewClearedRows(width, height, 3);
    if (hadAlpha && m_origAlpha) m_alpha = NewClearedRows(width, height, 1);
    // Source columns are worked out once for all rows, multiplying in 64 bits to avoid overflow.
    // Stretching 4 columns to 6 picks 0, 0, 1, 2, 2, 3.
    std::vector<int> sourceColumn(static_cast<size_t>(width));
    for (int j = 0; j < width; ++j)
      sourceColumn[j] = std::min(static_cast<int>(int64_t{j} * m_origWidth / width), m_origWidth - 1);
    for (int i = 0; m_rows && i < height; ++i) {
      const int sy = std::min(static_cast<int>(int64_t{i} * m_origHeight / height), m_origHeight - 1);
      for (int j = 0; j < width; ++j) {
        std::memcpy(m_rows[i] + j * 3, m_origRows[sy] + sourceColumn[j] * 3, 3);
        if (m_alpha) m_alpha[i][j] = m_origAlpha[sy][sourceColumn[j]];
      }
    }
  }
  m_width = m_targetWidth = width;
  m_height = m_targetHeight = height;
  // The flips loop over m_width and m_height, so they must come after the new sizes are stored.
  if (m_flags & OBJ_FLIPPED_V) FlipVertical();
  if (m_flags & OBJ_FLIPPED_H) FlipHorizontal();
}

void CLayer::Rotate(int targetWidth, int targetHeight) {
  constexpr double kPi = 3.141593, kTwoPi = 6.283186;
  if (m_angle <= -kPi) m_angle += kTwoPi;
  else if (m_angle >= kPi) m_angle -= kTwoPi;
  // Angles within 0.01 radians of zero count as unturned and take the plain resize.
  if (m_angle > -0.01 && m_angle < 0.01) {
    Resample(targetWidth, targetHeight);
    return;
  }
  // Falls back on the target size, not m_width, which after a turn is the size of the enclosing
  // box; otherwise the object would grow with each turn.
  targetWidth = SaneSize(targetWidth, m_targetWidth);
  targetHeight = SaneSize(targetHeight, m_targetHeight);
  const int ow = std::max(1, m_origWidth), oh = std::max(1, m_origHeight);
  const double sx = static_cast<double>(targetWidth) / ow, sy = static_cast<double>(targetHeight) / oh;
  const double hw = ow * 0.5, hh = oh * 0.5, c = std::cos(m_angle), s = std::sin(m_angle);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  // Turns the four corners about the centre, then scales them, to find the enclosing box. A 100 by
  // 100 object at 45 degrees reaches about 70.7 each way, rounded out to -71 and 71, which makes
  // 143 pixels counting both ends.
  for (double dx : {-hw, hw})
    for (double dy : {-hh, hh}) {
      const double x = (dx * c - dy * s) * sx, y = (dx * s + dy * c) * sy;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  minX = std::floor(minX), maxX = std::ceil(maxX), minY = std::floor(minY), maxY = std::ceil(maxY);
  const int W = static_cast<int>(maxX - minX + 1), H = static_cast<int>(maxY - minY + 1);
  if (!ImageSizeAllowed(W, H)) return;  // a turn that would not fit is refused
  const bool hadColor = m_rows != nullptr, hadAlpha = m_alpha != nullptr;
  FreeWorkingRows();
  if (hadColor && m_origRows) {
    m_rows = NewClearedRows(W, H, 3);
    if (hadAlpha && m_origAlpha) m_alpha = NewClearedRows(W, H, 1);
    // Column tables sized to the turned width.
    std::vector<int> x0(static_cast<size_t>(W)), y0(static_cast<size_t>(W));
    // Works backwards from each result pixel: undo the scale, turn back, add the centre. The
    // column's share is tabulated here and the row's share added below; each is cut to an integer
    // separately, so the pick can differ slightly from rounding the sum.
    for (int j = 0; j < W; ++j) {
      const double u = (minX + j) / sx;
      x0[j] = static_cast<int>(hw + c * u);
      y0[j] = static_cast<int>(hh - s * u);
    }
    for (int i = 0; m_rows && i < H; ++i) {
      const double v = (minY + i) / sy;
      const int addX = static_cast<int>(s * v), addY = static_cast<int>(c * v);
      for (int j = 0; j < W; ++j) {
        const int px = x0[j] + addX, py = y0[j] + addY;
        const bool inside = px >= 0 && py >= 0 && px < m_origWidth && py < m_origHeight;
        uint8_t* d = m_rows[i] + j * 3;
        if (inside) std::memcpy(d, m_origRows[py] + px * 3, 3);
        else d[0] = d[1] = d[2] = 0;
        // Corners of the box outside the original get 255, which has bit 7 set and so is
        // transparent.
        if (m_alpha) m_alpha[i][j] = inside ? (m_origAlpha ? m_origAlpha[py][px] : 0) : 255;
      }
    }
  }
  m_width = W;
  m_height = H;
  if (m_flags & OBJ_FLIPPED_V) FlipVertical();
  if (m_flags & OBJ_FLIPPED_H) FlipHorizontal();
  m_targetWidth = targetWidth;
  m_targetHeight = targetHeight;
}

int CLayerList::IndexOf(const CLayer* object) const {
  auto it = std::find(items_.begin(), items_.end(), object);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Only unlinks the pointer; the object itself is not deleted.
bool CLayerList::Remove(const CLayer* object) {
  auto it = std::find(items_.begin(), items_.end(), object);
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

// For lists that own their objects only. On a view's selection it would delete layers the document
// still holds.
void CLayerList::DeleteAll() {
  for (CLayer* object : items_) object->Delete();
  items_.clear();
}
