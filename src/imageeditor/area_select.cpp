// What the area tools do to the selection mask: boxes, inversion, brush
// selection, the magic wand and the freehand fill, and the colour mask.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/selection_mask.h"

// Adds the colour of each image pixel in the box to the colour mask. Both corners are inclusive
// and the box is clipped to the image, so left = -3 and right = 4 reads columns 0 to 4. Without an
// image nothing changes.
void AreaSelection::AddBoxColorsToMask(int left, int top, int right, int bottom) {
  if (!image_) return;
  for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y)
    for (int x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) {
      const uint8_t* p = image_[y] + x * 3;
      m_colorMask.Add(p[2], p[1], p[0]);
    }
}

// Counterpart of AddBoxColorsToMask with the same clipping. The mask is queried by colour, not
// position, so a colour removed here also affects pixels outside the box that share it.
void AreaSelection::RemoveBoxColorsFromMask(int left, int top, int right, int bottom) {
  if (!image_) return;
  for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y)
    for (int x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) {
      const uint8_t* p = image_[y] + x * 3;
      m_colorMask.Remove(p[2], p[1], p[0]);
    }
}

// Selects or excludes one pixel, and changes its colour in the colour mask too when that is being
// edited. The exclusion bit has the inverse sense: set means not selected. Other bits, such as
// candidate marks, are kept. The caller must have expanded the row and must pass the byte that
// belongs to (x, y).
void AreaSelection::SetPixelSelected(uint8_t* pixel, int x, int y, bool include) {
  const uint8_t f = ExclusionBit();
  *pixel = static_cast<uint8_t>(include ? (*pixel & ~f) : (*pixel | f));
  if (m_editColorMask && image_) {
    const uint8_t* c = image_[y] + x * 3;
    if (include) m_colorMask.Add(c[2], c[1], c[0]);
    else m_colorMask.Remove(c[2], c[1], c[0]);
  }
}

void AreaSelection::ExcludeAllOutlined() {
  if (!CreateSelectionMask()) return;
  m_wholeImage = 0;
  if (m_editColorMask) m_colorMask.Fill(0xFF);
  const uint8_t f = ExclusionBit();
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = mask_[y];
    std::memset(row + 1, f, static_cast<size_t>(width_));
    // Byte 0 of a row is its flag and pixel x lives at byte x + 1. A nonzero flag marks the row as
    // uniform; zero means that each pixel byte counts.
    row[0] = static_cast<uint8_t>(f + 1);
    row[1] |= MASK_OUTLINE;
    row[width_] |= MASK_OUTLINE;
  }
  // The rows stay uniformly excluded; their bytes only carry the border
  // outline the view draws.
  std::memset(mask_[0] + 1, MASK_OUTLINE, static_cast<size_t>(width_));
  std::memset(mask_[height_ - 1] + 1, MASK_OUTLINE, static_cast<size_t>(width_));
  SetBoundsToImage();
}

// Flips the exclusion bit of every pixel. A selection of the whole image takes the shorter path
// through ExcludeAllOutlined.
void AreaSelection::InvertArea() {
  if (!CreateSelectionMask()) return;
  if (m_wholeImage) {
    ExcludeAllOutlined();
    return;
  }
  if (m_editColorMask) m_colorMask.Invert();
  const uint8_t f = ExclusionBit();
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = mask_[y];
    // A uniform row's pixel bytes may not hold its real state, so they are filled in before being
    // flipped.
    ExpandMaskRow(row, width_);
    for (int x = 1; x <= width_; ++x) row[x] ^= f;
  }
  // The new selection can lie anywhere, so the bounds restart from the full image before they are
  // shrunk.
  SetBoundsToImage();
  ShrinkSelectionBounds();
  if (m_wholeImage) SelectWholeImage();
}

// Makes the box the entire area. Columns are written without clipping, so the caller must pass
// left and right inside the image with left <= right.
void AreaSelection::ReplaceAreaWithBox(int left, int top, int right, int bottom) {
  if (!CreateSelectionMask()) return;
  if (m_editColorMask) AddBoxColorsToMask(left, top, right, bottom);
  const uint8_t f = ExclusionBit();
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = mask_[y];
    std::memset(row + 1, f, static_cast<size_t>(width_));
    row[0] = static_cast<uint8_t>(f + 1);
    if (y < top || y > bottom) continue;
    row[0] = 0;
    const bool edgeRow = y == top || y == bottom;
    // The top and bottom rows are outline throughout, inner rows only at their ends: with left = 2
    // and right = 4, bytes 3 to 5 are written and bytes 3 and 5 get the outline.
    std::memset(row + 1 + left, edgeRow ? MASK_OUTLINE : 0, static_cast<size_t>(right - left + 1));
    row[1 + left] = row[1 + right] = MASK_OUTLINE;
  }
  m_areaLeft = left, m_areaTop = top, m_areaRight = right, m_areaBottom = bottom;
  m_wholeImage = 0;
}

namespace {

// The union of the area bounds and a box (inclusive), bounds of -1 ignored.
void UniteBounds(AreaSelection& a, int left, int top, int right, int bottom) {
  // A negative right edge means there is no area yet, so the box alone becomes the bounds.
  // Otherwise columns 2..5 united with 4..9 give 2..9.
  if (a.m_areaRight < 0) {
    a.m_areaLeft = left, a.m_areaTop = top, a.m_areaRight = right, a.m_areaBottom = bottom;
    return;
  }
  a.m_areaLeft = std::min(a.m_areaLeft, left);
  a.m_areaTop = std::min(a.m_areaTop, top);
  a.m_areaRight = std::max(a.m_areaRight, right);
  a.m_areaBottom = std::max(a.m_areaBottom, bottom);
}

}  // namespace

// Clears the exclusion bit inside the box and leaves the rest of the area alone. The box is not
// clipped here, so it must already lie within the image.
void AreaSelection::AddBoxToArea(int left, int top, int right, int bottom) {
  if (!CreateSelectionMask()) return;
  if (m_editColorMask) AddBoxColorsToMask(left, top, right, bottom);
  const uint8_t f = ExclusionBit();
  for (int y = top; y <= bottom; ++y) {
    ExpandMaskRow(mask_[y], width_);
    for (int x = left; x <= right; ++x) mask_[y][1 + x] = static_cast<uint8_t>(mask_[y][1 + x] & ~f);
  }
  UniteBounds(*this, left, top, right, bottom);
  m_wholeImage = 0;
  ShrinkSelectionBounds();
}

// Sets the exclusion bit inside the box, which has to lie within the image as for AddBoxToArea.
// The bounds are widened to take in the box before they are shrunk.
void AreaSelection::SubtractBoxFromArea(int left, int top, int right, int bottom) {
  if (!CreateSelectionMask()) return;
  if (m_editColorMask) RemoveBoxColorsFromMask(left, top, right, bottom);
  const uint8_t f = ExclusionBit();
  for (int y = top; y <= bottom; ++y) {
    ExpandMaskRow(mask_[y], width_);
    for (int x = left; x <= right; ++x) mask_[y][1 + x] |= f;
  }
  UniteBounds(*this, left, top, right, bottom);
  ShrinkSelectionBounds();
  if (m_wholeImage) SelectWholeImage();
}

namespace {

template <class Op>
void ChangeFootprint(RowBuffer mask, int imageWidth, int imageHeight, int x, int y, int w, int h,
                     const MaskBrush& brush, Op op) {
  // Only the loop range is clipped; the brush is still asked in its own coordinates. With x = -2
  // and w = 5, columns 0 to 2 are visited as brush columns 2 to 4, so a brush cut off by the image
  // edge keeps its shape. A 1 x 1 footprint does not consult the brush.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, imageWidth), y1 = std::min(y + h, imageHeight);
  if (x0 >= x1 || y0 >= y1) return;
  for (int iy = y0; iy < y1; ++iy) {
    ExpandMaskRow(mask[iy], imageWidth);
    for (int ix = x0; ix < x1; ++ix)
      if ((w == 1 && h == 1) || brush.Inside(ix - x, iy - y)) op(mask[iy][1 + ix]);
  }
}

}  // namespace

void AreaSelection::OrMaskBits(int x, int y, uint8_t bits, int w, int h, const MaskBrush& brush) {
  if (!CreateSelectionMask()) return;
  ChangeFootprint(mask_, width_, height_, x, y, w, h, brush, [bits](uint8_t& p) { p |= bits; });
}

// Keeps just the bits that are set in value, so clearing a bit takes its complement.
void AreaSelection::AndMaskBits(int x, int y, uint8_t value, int w, int h, const MaskBrush& brush) {
  if (!CreateSelectionMask()) return;
  ChangeFootprint(mask_, width_, height_, x, y, w, h, brush, [value](uint8_t& p) { p &= value; });
}

plat::Rect AreaSelection::BrushSelect(int x, int y, const MaskBrush& brush, bool ctrl, bool shift) {
  if (!CreateSelectionMask()) return {};
  // Shift wins over Ctrl: with both held the brush adds, even in mode 2. Without Shift, either
  // mode 2 or Ctrl makes it subtract.
  const bool add = (m_areaMode != 2 && !ctrl) || shift;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + brush.width, width_), y1 = std::min(y + brush.height, height_);
  if (x0 >= x1 || y0 >= y1) return {};
  for (int iy = y0; iy < y1; ++iy) {
    ExpandMaskRow(mask_[iy], width_);
    for (int ix = x0; ix < x1; ++ix) {
      if (!brush.Inside(ix - x, iy - y)) continue;
      if (image_) {
        const uint8_t* c = image_[iy] + ix * 3;
        // Pixels whose colour the mask does not allow are left as they are, whether adding or
        // subtracting.
        if (!ColorMaskAllows(c[2], c[1], c[0])) continue;
      }
      SetPixelSelected(&mask_[iy][1 + ix], ix, iy, add);
    }
  }
  // Changing a pixel can alter the outline of its neighbours, so the rectangle grows by one pixel
  // within the image. It is half-open while MarkOutline takes inclusive corners: x0 = 10 and x1 =
  // 15 give 9 to 16, passed on as 9 to 15.
  const plat::Rect grown{std::max(x0 - 1, 0), std::max(y0 - 1, 0), std::min(x1 + 1, width_),
                         std::min(y1 + 1, height_)};
  MarkOutline(grown.left, grown.top, grown.right - 1, grown.bottom - 1);
  return grown;
}

// Commits can change pixels anywhere, so the bounds are rebuilt from the full image instead of
// adjusted.
void AreaSelection::EndCommit() {
  SetBoundsToImage();
  ShrinkSelectionBounds();
  if (m_wholeImage) SelectWholeImage();
}

// Turns marked pixels into selected ones, or excluded ones in mode 2, and wipes the candidate and
// highlight marks in the same pass.
void AreaSelection::CommitCandidates() {
  if (!CreateSelectionMask()) return;
  const bool subtract = m_areaMode == 2;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = mask_[y];
    // Rows are expanded before a mark is put in them, so a row that is still uniform holds none.
    if (row[0]) continue;
    for (int x = 0; x < width_; ++x) {
      uint8_t* p = &row[1 + x];
      if (*p & MASK_CANDIDATE) SetPixelSelected(p, x, y, !subtract);
      *p = static_cast<uint8_t>(*p & ~(MASK_CANDIDATE | MASK_HIGHLIGHT));
    }
  }
  EndCommit();
}

// Commits every pixel the fill did not mark. After MarkExterior that is the enclosed inside
// together with the highlighted outline, which stopped the fill and so never became a candidate.
// Unlike CommitCandidates it cannot skip uniform rows, since an unmarked row must be committed
// whole.
void AreaSelection::CommitNonCandidates() {
  if (!CreateSelectionMask()) return;
  const bool subtract = m_areaMode == 2;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = mask_[y];
    ExpandMaskRow(row, width_);  // a uniform row's pixels are its flag's value
    for (int x = 0; x < width_; ++x) {
      uint8_t* p = &row[1 + x];
      if (!(*p & MASK_CANDIDATE)) SetPixelSelected(p, x, y, !subtract);
      *p = static_cast<uint8_t>(*p & ~(MASK_CANDIDATE | MASK_HIGHLIGHT));
    }
  }
  EndCommit();
}

void AreaSelection::ClearMarks() {
  if (!mask_) return;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = mask_[y];
    if (row[0]) continue;
    for (int x = 1; x <= width_; ++x) row[x] = static_cast<uint8_t>(row[x] & ~(MASK_CANDIDATE | MASK_HIGHLIGHT));
  }
}

namespace {

// gx^2 + gy^2 of one channel over the 3 x 3 neighbourhood of an inner pixel.
int SobelMagnitude(RowBuffer rows, int x, int y, int channel) {
  auto v = [&](int dx, int dy) { return int(rows[y + dy][(x + dx) * 3 + channel]); };
  const int gx = (v(1, -1) + 2 * v(1, 0) + v(1, 1)) - (v(-1, -1) + 2 * v(-1, 0) + v(-1, 1));
  const int gy = (v(-1, -1) + 2 * v(0, -1) + v(1, -1)) - (v(-1, 1) + 2 * v(0, 1) + v(1, 1));
  return gx * gx + gy * gy;
}

// Compared with the squared gradient, which saves a square root. Across a straight vertical edge
// gx is four times the step: a step of 11 gives 44 * 44 = 1936 and passes, while 12 gives 2304 and
// counts as an edge.
constexpr int kEdgeThreshold = 2000;

}  // namespace

// Returns 1 when the wand may spread through the pixel, and then leaves marking it to ScanFill.
// Edge and image-border pixels are marked here but return 0, so they join the selection without
// the fill going past them. Marked pixels return 0, which also stops the fill from visiting them
// again.
int AreaSelection::WandTest(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  uint8_t* row = mask_[y];
  ExpandMaskRow(row, width_);
  uint8_t& p = row[1 + x];
  if (p & MASK_CANDIDATE) return 0;
  // The gradient reads all eight neighbours, so border pixels must be dealt with before it.
  if (x == 0 || y == 0 || x == width_ - 1 || y == height_ - 1 || !image_) {
    p |= MASK_CANDIDATE;
    return 0;
  }
  for (int channel = 0; channel < 3; ++channel)
    if (SobelMagnitude(image_, x, y, channel) > kEdgeThreshold) {
      p |= MASK_CANDIDATE;
      return 0;
    }
  return 1;
}

// Scan-line fill from (x, y): runs are pushed at their rightmost pixel and
// filled leftwards, then the rows below and above are scanned for new runs.
// `testPopped` tests each popped pixel (the exterior fill); otherwise the
// popped pixel passed its test when it was pushed.
template <class Test>
void AreaSelection::ScanFill(int x, int y, bool testPopped, Test test) {
  std::vector<plat::Point> stack;
  int xr = x;
  if (testPopped) {
    while (xr < width_ && test(xr, y)) ++xr;
    // The loop stops one column past the run. If column 0 fails at once, the clamp keeps the index
    // valid and the test after popping rejects it.
    stack.push_back({std::max(xr - 1, 0), y});
  } else {
    while (xr + 1 < width_ && test(xr + 1, y)) ++xr;
    stack.push_back({xr, y});
  }
  auto mark = [this](int px, int py) { mask_[py][1 + px] |= MASK_CANDIDATE; };
  while (!stack.empty()) {
    const plat::Point at = stack.back();
    stack.pop_back();
    // A run can be pushed from more than one neighbouring row, so one that has been filled
    // meanwhile is dropped here.
    if (testPopped ? !test(at.x, at.y) : (mask_[at.y][1 + at.x] & MASK_CANDIDATE) != 0) continue;
    mark(at.x, at.y);
    int left = at.x;
    while (left - 1 >= 0 && test(left - 1, at.y)) mark(--left, at.y);
    // The fill spreads only through shared edges: a one-pixel outline drawn
    // in diagonal steps must hold it. The pixels touching the run only at a
    // corner are still tested, so the wand marks the edge pixels there (the
    // image's corners among them), but nothing spreads from them.
    for (int ny : {at.y + 1, at.y - 1}) {
      if (ny < 0 || ny >= height_) continue;
      // Each open stretch touching the run is pushed once, at its right end, which may lie beyond
      // the run. For a run over 3..10 and open pixels 5..12 below, c = 10 extends to r = 12, that
      // point is pushed, and c then drops to 4 to look for another stretch.
      int c = at.x;
      while (c >= left) {
        if (!test(c, ny)) {
          --c;
          continue;
        }
        int r = c;
        while (r + 1 < width_ && test(r + 1, ny)) ++r;
        stack.push_back({r, ny});
        while (c >= left && test(c, ny)) --c;
      }
      if (!testPopped) {
        if (left > 0) test(left - 1, ny);
        if (at.x + 1 < width_) test(at.x + 1, ny);
      }
    }
  }
}

void AreaSelection::MagicWand(int x, int y) {
  if (!CreateSelectionMask()) return;
  // A failing start pixel may just have been marked by the test itself, hence the clean-up.
  // Clicking an edge or the image border therefore selects nothing.
  if (!WandTest(x, y)) {
    ClearMarks();  // nothing is committed, so no mark may linger
    return;
  }
  ScanFill(x, y, false, [this](int px, int py) { return WandTest(px, py); });
  CommitCandidates();
}

// Marks everything reachable from (x, y) without crossing a highlighted or already marked pixel.
// Nothing is selected yet; CommitNonCandidates can then take what was not reached. This test does
// not mark pixels as WandTest does, so popped pixels are tested again.
void AreaSelection::MarkExterior(int x, int y) {
  if (!CreateSelectionMask()) return;
  ScanFill(x, y, true, [this](int px, int py) {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return false;
    // Expanding here also prepares the row for ScanFill, which writes marks straight into its
    // bytes.
    ExpandMaskRow(mask_[py], width_);
    return (mask_[py][1 + px] & (MASK_CANDIDATE | MASK_HIGHLIGHT)) == 0;
  });
}
