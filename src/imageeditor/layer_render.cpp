// Drawing objects into the view's off-screen bitmap and pressing them into
// the image: spans with table look-ups only, opaque objects copied by span.
#include <algorithm>
#include <cstring>

#include "imageeditor/blend_table.h"
#include "imageeditor/layer.h"

namespace {

// Mixes `count` object pixels over `dst` by their alpha bytes. `hidden`
// (may be null) tells, per pixel, that a brush hides it.
inline void BlendSpan(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int count, bool invertOdd,
                      const BrushFootprint* brush, int brushX, int brushY) {
  int i = 0;
  while (i < count) {
    int a = alpha[i];
    if (brush && brush->Covers(brushX + i, brushY)) a = 128;
    if (a == 0 && !brush) {
      // Copy the whole opaque run at once.
      int j = i + 1;
      while (j < count && alpha[j] == 0) ++j;
      std::memcpy(dst + i * 3, src + i * 3, static_cast<size_t>(j - i) * 3);
      i = j;
      continue;
    }
    if (a & 0x80) {
      ++i;
      continue;
    }
    uint8_t* d = dst + i * 3;
    const uint8_t* s = src + i * 3;
    if (a == 0) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    } else if (invertOdd && (a & 1)) {
      d[0] = static_cast<uint8_t>(255 - s[0]), d[1] = static_cast<uint8_t>(255 - s[1]),
      d[2] = static_cast<uint8_t>(255 - s[2]);
    } else {
      const auto& below = kBlendTable.rows[a];
      const auto& above = kBlendTable.rows[127 - a];
      d[0] = static_cast<uint8_t>(below[d[0]] + above[s[0]]);
      d[1] = static_cast<uint8_t>(below[d[1]] + above[s[1]]);
      d[2] = static_cast<uint8_t>(below[d[2]] + above[s[2]]);
    }
    ++i;
  }
}

// Whether object pixel (x, y) counts as transparent for outlines.
inline bool Hidden(const CLayer& o, int x, int y, const BrushFootprint* brush, int brushOriginX,
                   int brushOriginY) {
  if (x < 0 || y < 0 || x >= o.m_width || y >= o.m_height) return true;
  if (brush && brush->Covers(o.m_x + x - brushOriginX, o.m_y + y - brushOriginY)) return true;
  return (o.m_alpha[y][x] & 0x80) != 0;
}

}  // namespace

void CLayer::Composite(const LayerCanvas& canvas, const BrushFootprint* brush) const {
  CompositeRows(canvas, brush, false);
}

void CLayer::CompositeRows(const LayerCanvas& canvas, const BrushFootprint* brush, bool invertOddAlpha) const {
  if (!m_rows) return;
  const plat::Rect r = GetRect().Intersected(canvas.rect);
  if (r.IsEmpty()) return;
  const int count = r.Width();
  for (int y = r.top; y < r.bottom; ++y) {
    if (!canvas.HasRow(y)) continue;
    uint8_t* dst = canvas.PixelAt(r.left, y);
    const uint8_t* src = m_rows[y - m_y] + static_cast<size_t>(r.left - m_x) * 3;
    if (!m_alpha) {
      std::memcpy(dst, src, static_cast<size_t>(count) * 3);
      continue;
    }
    BlendSpan(dst, src, m_alpha[y - m_y] + (r.left - m_x), count, invertOddAlpha, brush,
              r.left - canvas.rect.left, y - canvas.rect.top);
  }
}

void CLayer::Flatten(RowBuffer image, plat::Rect imageRect) const {
  if (!m_rows || !image) return;
  const plat::Rect r = GetRect().Intersected(imageRect);
  if (r.IsEmpty()) return;
  const int count = r.Width();
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* dst = image[y - imageRect.top] + static_cast<size_t>(r.left - imageRect.left) * 3;
    const uint8_t* src = m_rows[y - m_y] + static_cast<size_t>(r.left - m_x) * 3;
    if (!m_alpha) std::memcpy(dst, src, static_cast<size_t>(count) * 3);
    else BlendSpan(dst, src, m_alpha[y - m_y] + (r.left - m_x), count, false, nullptr, 0, 0);
  }
}

void CLayer::DrawOutline(const LayerCanvas& canvas, const BrushFootprint* brush, bool useColor, int red, int green,
                         int blue) const {
  if (!m_rows) return;
  const plat::Rect r = GetRect().Intersected(canvas.rect);
  if (r.IsEmpty()) return;
  const bool borderOnly = !m_alpha || IsTextObject();
  auto mark = [&](int x, int y) {
    uint8_t* p = canvas.PixelAt(x, y);
    if (useColor) {
      p[0] = static_cast<uint8_t>(blue), p[1] = static_cast<uint8_t>(green), p[2] = static_cast<uint8_t>(red);
    } else {
      p[0] = static_cast<uint8_t>(~p[0]), p[1] = static_cast<uint8_t>(~p[1]), p[2] = static_cast<uint8_t>(~p[2]);
    }
  };
  const int bx = canvas.rect.left, by = canvas.rect.top;
  for (int y = r.top; y < r.bottom; ++y) {
    if (!canvas.HasRow(y)) continue;
    const int oy = y - m_y;
    const bool edgeRow = oy == 0 || oy == m_height - 1;
    if (borderOnly) {
      if (edgeRow) {
        for (int x = r.left; x < r.right; ++x) mark(x, y);
      } else {
        if (r.left == m_x) mark(r.left, y);
        if (r.right == m_x + m_width) mark(r.right - 1, y);
      }
      continue;
    }
    const uint8_t* a = m_alpha[oy];
    const uint8_t* up = oy > 0 ? m_alpha[oy - 1] : nullptr;
    const uint8_t* down = oy < m_height - 1 ? m_alpha[oy + 1] : nullptr;
    for (int x = r.left; x < r.right; ++x) {
      const int ox = x - m_x;
      if (a[ox] & 0x80) continue;
      bool outline = edgeRow || ox == 0 || ox == m_width - 1 ||
                     ((a[ox - 1] | a[ox + 1] | up[ox] | down[ox]) & 0x80);
      if (brush) {
        // Pixels under the brush count as transparent (the trim tool's preview).
        if (Hidden(*this, ox, oy, brush, bx, by)) continue;
        outline = outline || Hidden(*this, ox - 1, oy, brush, bx, by) || Hidden(*this, ox + 1, oy, brush, bx, by) ||
                  Hidden(*this, ox, oy - 1, brush, bx, by) || Hidden(*this, ox, oy + 1, brush, bx, by);
      }
      if (outline) mark(x, y);
    }
  }
}

void CLayer::DrawSizingFrame(const LayerCanvas& canvas, int red, int green, int blue) const {
  const int W = m_width + 8, H = m_height + 8;
  const int cx = std::min(W / 3, 32), cy = std::min(H / 3, 32);
  const plat::Rect box{m_x - 4, m_y - 4, m_x - 4 + W, m_y - 4 + H};
  const plat::Rect r = box.Intersected(canvas.rect);
  for (int y = r.top; y < r.bottom; ++y) {
    if (!canvas.HasRow(y)) continue;
    const int row = y - box.top;
    for (int x = r.left; x < r.right; ++x) {
      const int col = x - box.left;
      int b, g, rd;
      const bool outerRing = row == 0 || row == H - 1 || col == 0 || col == W - 1;
      const bool objectRing = ((row == 4 || row == H - 5) && col >= 4 && col <= W - 5) ||
                              ((col == 4 || col == W - 5) && row >= 4 && row <= H - 5);
      const bool inBand = row < 4 || row > H - 5 || col < 4 || col > W - 5;
      if (outerRing || objectRing) {
        b = g = rd = 0;
      } else if (inBand) {
        const bool topOrBottom = row < 4 || row > H - 5;
        const bool middle = topOrBottom ? (cx < col && col < W - cx) : (cy < row && row < H - cy);
        if (middle) b = g = rd = 128;
        else b = blue, g = green, rd = red;
      } else {
        continue;  // the object's own pixels
      }
      uint8_t* p = canvas.PixelAt(x, y);
      p[0] = static_cast<uint8_t>(b), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(rd);
    }
  }
}
