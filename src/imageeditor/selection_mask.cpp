// The selection mask's bookkeeping: creation, uniform rows, the outline and
// the bounds of the area.
#include "imageeditor/selection_mask.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/row_util.h"

// Keeps a selection mask with one flag byte in front of each row's pixels, and derives the area's
// bounds and outline from it. A nonzero flag means the row is uniform and its value is the flag
// without bit 0; a zero flag means the pixel bytes count. Code that changes single pixels must
// therefore expand the row first. Methods that need the mask create it on demand, fully selected,
// and do nothing if that fails.
void ExpandMaskRow(uint8_t* row, int width) {
  if (!row[0]) return;
  std::memset(row + 1, row[0] & 0xFE, static_cast<size_t>(width));
  row[0] = 0;
}

AreaSelection::~AreaSelection() { FreeMask(); }

void AreaSelection::FreeMask() {
  // The buffer is one byte wider than the image because of the flag byte.
  FreeRowBuffer(mask_, width_ + 1, height_);
  mask_ = nullptr;
}

void AreaSelection::SetImage(RowBuffer image, int width, int height) {
  // Must come before the new sizes are stored, since FreeMask releases the buffer by the old ones.
  if (width != width_ || height != height_) FreeMask();
  image_ = image;
  width_ = width;
  height_ = height;
}

RowBuffer AreaSelection::CreateSelectionMask() {
  if (mask_ || width_ <= 0 || height_ <= 0) return mask_;
  mask_ = NewClearedRows(width_ + 1, height_, 1);
  // Flag 1 makes a row uniform with value 0, which is selected.
  if (mask_)
    for (int y = 0; y < height_; ++y) mask_[y][0] = 1;
  return mask_;
}

// Needs an existing mask and a position inside the image; neither is checked here.
uint8_t AreaSelection::PixelValue(int x, int y) const {
  const uint8_t* row = mask_[y];
  return row[0] ? static_cast<uint8_t>(row[0] & 0xFE) : row[1 + x];
}

void AreaSelection::SetBoundsToImage() {
  m_areaLeft = 0;
  m_areaTop = 0;
  m_areaRight = width_ - 1;
  m_areaBottom = height_ - 1;
}

// Marks a selected pixel as outline when it lies on the image's edge or has an excluded neighbour
// left, right, above or below. Old outline bits in the rectangle are cleared on the way. The rows
// it covers end up expanded.
void AreaSelection::MarkOutline(int left, int top, int right, int bottom) {
  if (!CreateSelectionMask()) return;
  const uint8_t f = ExclusionBit();
  left = std::max(left, 0);
  top = std::min(std::max(top, 0), height_ - 1);
  bottom = std::min(bottom, height_ - 1);
  left = std::min(left, width_ - 1);
  right = std::min(right, width_ - 1);
  // Pixel bytes of a neighbouring row: its own, or its flag's value spread
  // out when the row is uniform.
  std::vector<uint8_t> spreadAbove(static_cast<size_t>(width_)), spreadBelow(static_cast<size_t>(width_));
  auto bytesOf = [&](int y, std::vector<uint8_t>& spread) -> const uint8_t* {
    const uint8_t* row = mask_[y];
    if (!row[0]) return row + 1;
    std::fill(spread.begin(), spread.end(), static_cast<uint8_t>(row[0] & 0xFE));
    return spread.data();
  };
  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = mask_[y];
    ExpandMaskRow(row, width_);
    const bool above = y > 0 && !(mask_[y - 1][0] & f);
    const bool below = y < height_ - 1 && !(mask_[y + 1][0] & f);
    // Null stands for a missing or wholly excluded row, which makes every selected pixel of this
    // row outline.
    const uint8_t* up = above ? bytesOf(y - 1, spreadAbove) : nullptr;
    const uint8_t* down = below ? bytesOf(y + 1, spreadBelow) : nullptr;
    uint8_t* px = row + 1;
    for (int x = left; x <= right; ++x) {
      uint8_t p = static_cast<uint8_t>(px[x] & ~MASK_OUTLINE);
      if (!(p & f)) {
        const bool interior = up && down && x > 0 && x < width_ - 1 &&
                              !((px[x - 1] | px[x + 1] | up[x] | down[x]) & f);
        if (!interior) p = static_cast<uint8_t>(p | MASK_OUTLINE);
      }
      px[x] = p;
    }
  }
}

void AreaSelection::ShrinkSelectionBounds() {
  if (!CreateSelectionMask()) return;
  const uint8_t f = ExclusionBit();
  if (m_areaRight < 0) SetBoundsToImage();
  const int x0 = std::max(m_areaLeft, 0), x1 = std::min(m_areaRight, width_ - 1);
  const int y0 = std::max(m_areaTop, 0), y1 = std::min(m_areaBottom, height_ - 1);
  // First and last selected column of row y inside the box; false when none.
  auto span = [&](int y, int* first, int* last) {
    const uint8_t* row = mask_[y];
    if (row[0]) {
      if (row[0] & f) return false;
      *first = x0, *last = x1;
      return x0 <= x1;
    }
    int a = x0, b = x1;
    while (a <= x1 && (row[1 + a] & f)) ++a;
    if (a > x1) return false;
    while (row[1 + b] & f) --b;
    *first = a, *last = b;
    return true;
  };
  // The starting values lie outside the box, so the first span replaces them: with columns 2 to 9,
  // left starts at 10 and right at 1.
  int top = -1, bottom = -1, left = x1 + 1, right = x0 - 1, a = 0, b = 0;
  for (int y = y0; y <= y1 && top < 0; ++y)
    if (span(y, &a, &b)) top = y;
  // With nothing selected in the box, the bounds go back to the image and the mask bytes stay as
  // they are.
  if (top < 0) {
    SetBoundsToImage();
    m_wholeImage = 1;
    return;
  }
  for (int y = y0; y <= y1; ++y) {
    uint8_t* row = mask_[y];
    // Clears the outline over the whole old box, since MarkOutline below only visits the smaller
    // new one and would leave old marks outside it.
    if (!row[0])
      for (int x = x0; x <= x1; ++x) row[1 + x] = static_cast<uint8_t>(row[1 + x] & ~MASK_OUTLINE);
  }
  m_wholeImage = 0;
  for (int y = y1; y >= top && bottom < 0; --y)
    if (span(y, &a, &b)) bottom = y;
  for (int y = top; y <= bottom; ++y)
    if (span(y, &a, &b)) left = std::min(left, a), right = std::max(right, b);
  m_areaLeft = left, m_areaTop = top, m_areaRight = right, m_areaBottom = bottom;
  MarkOutline(left, top, right, bottom);
}

void AreaSelection::ExcludeAll() {
  if (!CreateSelectionMask()) return;
  if (m_editColorMask) m_colorMask.Fill(0);
  const uint8_t v = ExclusionBit();
  for (int y = 0; y < height_; ++y) {
    std::memset(mask_[y] + 1, v, static_cast<size_t>(width_));
    // Adding 1 marks the row uniform and keeps the value: 0x80 would give 0x81, which reads back
    // as 0x80.
    mask_[y][0] = static_cast<uint8_t>(v + 1);
  }
  SetBoundsToImage();
  m_wholeImage = 0;
}

void AreaSelection::SelectWholeImage() {
  if (!CreateSelectionMask()) return;
  for (int y = 0; y < height_; ++y) {
    std::memset(mask_[y] + 1, 0, static_cast<size_t>(width_));
    mask_[y][0] = 1;
  }
  SetBoundsToImage();
  m_wholeImage = 1;
}
