// Painting the image view: the invalid rectangle is composed at image
// resolution in one off-screen bitmap (image, colour-mask display, area
// outline and highlight, objects, brush preview) and sent to the screen in
// one scaled transfer.
#include <algorithm>
#include <cstring>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/tools.h"
#include "platform/gdi/dc.h"

namespace {

struct Offscreen {
  std::vector<uint8_t> bits;
  int stride = 0;
  plat::Rect rect;
  int rowStep = 1;
  LayerCanvas Canvas() { return {bits.data(), stride, rect, rowStep}; }
};

// Composes the image rectangle; with a row step only the rows a reduced
// view shows (every rowStep-th from the top) are made.
Offscreen Compose(CImageView& view, CImageDoc& doc, plat::Rect r, bool preview, const CLayer* trimmed,
                  int rowStep = 1) {
  Offscreen off;
  off.rect = r;
  off.rowStep = rowStep;
  off.stride = (r.Width() * 3 + 3) / 4 * 4;
  LayerCanvas canvas = off.Canvas();
  off.bits.assign(static_cast<size_t>(off.stride) * canvas.RowCount(), 127);
  canvas.bits = off.bits.data();
  const AreaSelection& area = view.Area();
  RowBuffer mask = area.Mask();
  const plat::Rect inImage = r.Intersected({0, 0, doc.m_imageWidth, doc.m_imageHeight});
  const bool showMask = area.m_editColorMask && view.m_maskShowMode != 0;
  for (int y = inImage.top; y < inImage.bottom; ++y) {
    if (!canvas.HasRow(y)) continue;
    uint8_t* dst = canvas.PixelAt(inImage.left, y);
    std::memcpy(dst, doc.m_image[y] + inImage.left * 3, static_cast<size_t>(inImage.Width()) * 3);
    if (showMask)
      for (int x = inImage.left; x < inImage.right; ++x) {
        uint8_t* p = dst + (x - inImage.left) * 3;
        if (area.ColorInMask(p[2], p[1], p[0]) == (view.m_maskShowMode == 1)) p[0] = p[1] = p[2] = 255;
      }
    if (!mask) continue;
    // The outline is drawn only for an explicit area.
    const uint8_t marks = area.m_wholeImage ? MASK_HIGHLIGHT : (MASK_HIGHLIGHT | MASK_OUTLINE);
    const uint8_t* maskRow = mask[y] + 1;
    for (int x = inImage.left; x < inImage.right; ++x) {
      const uint8_t m = maskRow[x];
      if (!(m & marks)) continue;
      uint8_t* p = dst + (x - inImage.left) * 3;
      if (m & marks & MASK_OUTLINE) {
        const RgbColor& c = ((x + y) & 4) ? view.m_antsColor1 : view.m_antsColor2;
        p[0] = static_cast<uint8_t>(c.blue), p[1] = static_cast<uint8_t>(c.green), p[2] = static_cast<uint8_t>(c.red);
      }
      if (m & MASK_HIGHLIGHT) p[0] -= 128, p[1] -= 128, p[2] -= 128;
    }
  }
  CLayer* current = view.GetCurrentObject();
  const BrushFootprint brush{view.m_brushMask.data(), view.m_brushWidth, view.m_brushHeight};
  for (CLayer* o : doc.m_layers) {
    if (!(o->m_flags & OBJ_VISIBLE) || !o->GetRect().Intersects(r)) continue;
    if (!preview && (o == current || view.Selection().Contains(o))) {
      o->Composite(canvas);
      if (view.m_outlineCurrent) {
        const RgbColor& c = view.m_currentOutlineColor;
        o->DrawOutline(canvas, nullptr, true, c.red, c.green, c.blue);
      }
    } else {
      o->Composite(canvas, o == trimmed ? &brush : nullptr);
      if (view.m_outlineAll) {
        const RgbColor& c = view.m_otherOutlineColor;
        o->DrawOutline(canvas, o == trimmed ? &brush : nullptr, true, c.red, c.green, c.blue);
      }
    }
    if (o == current && (view.m_toolNumber == 35 || view.m_toolNumber == 36)) o->DrawSizingFrame(canvas, 255, 255, 0);
  }
  if (preview) {
    for (int dy = 0; dy < std::min(view.m_brushHeight, r.Height()); ++dy)
      for (int dx = 0; dx < std::min(view.m_brushWidth, r.Width()); ++dx)
        if ((view.m_brushMask[static_cast<size_t>(dy * 24 + dx)] & 0x80) && canvas.HasRow(r.top + dy)) {
          uint8_t* p = canvas.PixelAt(r.left + dx, r.top + dy);
          p[0] -= 128, p[1] -= 128, p[2] -= 128;
        }
  }
  return off;
}

// Palette displays: each screen row goes through DrawRgbRow, which dithers
// to the application palette.
void DrawOnPalette(plat::Dc& dc, const LayerCanvas& canvas, int zoom, int x1, int y1, int x2, int y2) {
  const plat::Rect& r = canvas.rect;
  BitmapInfo info;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 24;
  auto draw = [&](int x, int y, const uint8_t* row, int width) {
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biSizeImage = static_cast<uint32_t>((width * 3 + 3) / 4 * 4);
    DrawRgbRow(dc, x, y, width, 1, 0, 0, 0, 1, row, &info, DIB_RGB_COLORS);
  };
  std::vector<uint8_t> row;
  if (zoom == 1) {
    for (int y = y1; y < y2; ++y) draw(x1, y, canvas.PixelAt(x1, y), x2 - x1);
  } else if (zoom > 1) {
    // Every pixel repeated zoom times, and the widened row drawn zoom times.
    row.resize(static_cast<size_t>(r.Width()) * zoom * 3);
    for (int y = r.top; y < r.bottom; ++y) {
      const uint8_t* src = canvas.PixelAt(r.left, y);
      for (int x = 0; x < r.Width(); ++x)
        for (int i = 0; i < zoom; ++i) std::memcpy(&row[(size_t(x) * zoom + i) * 3], src + x * 3, 3);
      for (int i = 0; i < zoom; ++i) draw(r.left * zoom, y * zoom + i, row.data(), r.Width() * zoom);
    }
  } else {
    // Every k-th pixel of every k-th row.
    const int k = -zoom;
    row.resize(static_cast<size_t>(std::max(0, x2 - x1)) * 3);
    for (int y = y1; y < y2; ++y) {
      const int imageRow = y * k;
      if (imageRow < r.top || imageRow >= r.bottom || !canvas.HasRow(imageRow)) continue;
      const uint8_t* src = canvas.PixelAt(r.left, imageRow);
      for (int x = 0; x < x2 - x1; ++x) std::memcpy(&row[size_t(x) * 3], src + size_t(x) * k * 3, 3);
      draw(x1, y, row.data(), x2 - x1);
    }
  }
}

}  // namespace

std::vector<uint8_t> CImageView::ComposeImageRect(plat::Rect imageRect, bool preview, const CLayer* trimmed) {
  CImageDoc* doc = GetImageDocument();
  if (!doc || imageRect.IsEmpty()) return {};
  Offscreen off = Compose(*this, *doc, imageRect, preview, trimmed);
  std::vector<uint8_t> rows(static_cast<size_t>(imageRect.Width()) * imageRect.Height() * 3);
  for (int y = imageRect.top; y < imageRect.bottom; ++y)
    std::memcpy(rows.data() + static_cast<size_t>(y - imageRect.top) * imageRect.Width() * 3,
                off.Canvas().PixelAt(imageRect.left, y), static_cast<size_t>(imageRect.Width()) * 3);
  return rows;
}

void CImageView::RenderImage(plat::Dc& dc, int x1, int y1, int x2, int y2, bool preview, const CLayer* trimmed) {
  CImageDoc* doc = GetImageDocument();
  if (!doc || !doc->m_image) return;
  SyncAreaImage();
  plat::Rect r;
  if (m_zoom >= 1) {
    const int k = m_zoom;
    r = {x1 / k, y1 / k, (x2 + k - 1) / k, (y2 + k - 1) / k};
  } else {
    const int k = -m_zoom;
    const int reducedW = doc->m_imageWidth / k, reducedH = doc->m_imageHeight / k;
    // Beyond the reduced image the window is white.
    if (x2 > reducedW) dc.FillSolidRect({std::max(x1, reducedW), y1, x2, y2}, plat::RGB(255, 255, 255));
    if (y2 > reducedH) dc.FillSolidRect({x1, std::max(y1, reducedH), std::min(x2, reducedW), y2}, plat::RGB(255, 255, 255));
    x2 = std::min(x2, reducedW);
    y2 = std::min(y2, reducedH);
    r = {x1 * k, y1 * k, x2 * k, y2 * k};
  }
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // A reduced view shows every k-th row only, so only those rows are made.
  const int k = m_zoom < 0 ? -m_zoom : 1;
  Offscreen off = Compose(*this, *doc, r, preview, trimmed, k);
  if (dc.GetDeviceCaps(plat::BITSPIXEL) * dc.GetDeviceCaps(plat::PLANES) <= 8) {
    DrawOnPalette(dc, off.Canvas(), m_zoom, x1, y1, x2, y2);
    return;
  }
  plat::DibRows rows;
  rows.width = r.Width();
  rows.height = off.Canvas().RowCount();
  rows.bits = off.bits.data();
  rows.stride = off.stride;
  rows.bottomUp = true;
  const int w = r.Width(), h = r.Height();
  if (m_zoom == 1) dc.StretchDIBits(x1, y1, x2 - x1, y2 - y1, 0, 0, x2 - x1, y2 - y1, rows);
  else if (m_zoom > 1) dc.StretchDIBits(r.left * m_zoom, r.top * m_zoom, w * m_zoom, h * m_zoom, 0, 0, w, h, rows);
  else dc.StretchDIBits(r.left / k, r.top / k, w / k, h / k, 0, 0, w, rows.height, rows);
}

void CImageView::OnDraw(plat::Dc& dc) {
  const plat::Rect clip = dc.GetClipBox();
  RenderImage(dc, clip.left, clip.top, clip.right, clip.bottom, false, nullptr);
  // The trim tool shows its brush over the current object where the pointer
  // rests: what a press there would cut away.
  const CLayer* current = m_toolNumber == TOOL_TRIM && m_previewX != -1 && !HasCapture() ? GetCurrentObject() : nullptr;
  if (current) {
    const int left = ScaleForZoom(m_previewX, m_zoom), top = ScaleForZoom(m_previewY, m_zoom);
    const plat::Rect footprint{left, top, left + ZoomedBrushWidth(), top + ZoomedBrushHeight()};
    if (footprint.Intersects(clip))
      RenderImage(dc, footprint.left, footprint.top, footprint.right, footprint.bottom, true, current);
  }
  DrawOverlay(dc);
}
