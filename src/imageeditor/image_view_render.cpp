// Painting the image view: the invalid rectangle is composed at image
// resolution (only the pixels shown when reduced) in one off-screen 32-bit
// bitmap kept by the view, or at 1:1 and reduced straight into the window
// where its pixels can be written (image,
// colour-mask display, area outline and highlight, objects, brush preview),
// band of rows by band of rows, passing over whatever an opaque object
// covers; a bitmap is sent to the screen in one scaled transfer.
#include <algorithm>
#include <cstring>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/tools.h"
#include "platform/gdi/dc.h"

namespace {

constexpr uint32_t kBeyondImage = 0xFF7F7F7Fu;  // grey where the image ends
constexpr uint32_t kBeyondReduced = 0xFFFFFFFFu;  // white where a reduced image ends

// `count` canvas pixels of the grey beyond the image.
void FillBeyond(uint8_t* dst, int count) { FillCanvas(dst, static_cast<size_t>(count), kBeyondImage); }

// The marks of the area on one canvas row: the outline's ants and the
// highlight. A kept pixel x of the row lies at dst + 4 (x - left) / step.
void DrawAreaMarks(const CImageView& view, uint8_t* dst, const uint8_t* maskRow, int left, int right, int step,
                   int y) {
  const AreaSelection& area = view.Area();
  // The outline is drawn only for an explicit area.
  const uint8_t marks = area.m_wholeImage ? MASK_HIGHLIGHT : (MASK_HIGHLIGHT | MASK_OUTLINE);
  // Rows are mostly unmarked: the mask is passed over many bytes at a time.
  for (int x = NextByteWithBits(maskRow, left, right, marks, step); x < right;
       x = NextByteWithBits(maskRow, x + step, right, marks, step)) {
    const uint8_t m = maskRow[x];
    uint8_t* p = dst + (x - left) / step * LayerCanvas::kPixelBytes;
    if (m & marks & MASK_OUTLINE) {
      const RgbColor& c = ((x + y) & 4) ? view.m_antsColor1 : view.m_antsColor2;
      p[0] = static_cast<uint8_t>(c.blue), p[1] = static_cast<uint8_t>(c.green), p[2] = static_cast<uint8_t>(c.red);
    }
    if (m & MASK_HIGHLIGHT) p[0] -= 128, p[1] -= 128, p[2] -= 128;
  }
}

// Image rows composed per band: a band's pixels stay in the processor's
// cache while the image, the area's marks and every object go over them.
constexpr int kBandRows = 16;

// Composes the image rectangle into `direct` (top row first, `directStride`
// bytes apart) or else into the view's paint buffer; with steps only the
// rows and columns a reduced view shows (every step-th from the top-left)
// are made. Image pixels an opaque object covers are not made at all.
LayerCanvas Compose(CImageView& view, CImageDoc& doc, plat::Rect r, bool preview, const CLayer* trimmed,
                    int step = 1, uint8_t* direct = nullptr, int directStride = 0) {
  LayerCanvas canvas{nullptr, 0, r, step, step};
  if (direct) {
    canvas.bits = direct + static_cast<ptrdiff_t>(canvas.RowCount() - 1) * directStride;
    canvas.stride = -directStride;
  } else {
    canvas.stride = canvas.ColumnCount() * LayerCanvas::kPixelBytes;
    const size_t size = static_cast<size_t>(canvas.stride) * canvas.RowCount();
    // Kept between paints: a fresh buffer each time costs more than filling it.
    if (view.m_paintBuffer.size() < size) view.m_paintBuffer.resize(size);
    canvas.bits = view.m_paintBuffer.data();
  }
  const AreaSelection& area = view.Area();
  RowBuffer mask = area.Mask();
  const plat::Rect inImage = r.Intersected({0, 0, doc.m_imageWidth, doc.m_imageHeight});
  const bool showMask = area.m_editColorMask && view.m_maskShowMode != 0;
  const int columns = canvas.ColumnCount();
  const int first = inImage.IsEmpty() ? r.right : canvas.FirstColumnFrom(inImage.left);
  const int before = canvas.ColumnsBetween(r.left, first);
  const int inside = inImage.IsEmpty() ? 0 : canvas.ColumnsBetween(first, inImage.right);

  // The objects drawn, bottom to top, and the rectangles of the opaque ones:
  // the pixels of anything drawn before one of those under it are not made.
  std::vector<CLayer*> drawn;
  std::vector<plat::Rect> covers;
  std::vector<size_t> coversAbove;  // for each drawn object, the first cover above it
  for (CLayer* o : doc.m_layers) {
    if (!(o->m_flags & OBJ_VISIBLE) || !o->GetRect().Intersects(r)) continue;
    drawn.push_back(o);
    if (o->IsOpaque()) covers.push_back(o->GetRect());
    coversAbove.push_back(covers.size());
  }
  // Per band, the covers reaching its rows (most rows cross few of them),
  // and for each count of covers how many of those are kept.
  std::vector<plat::Rect> bandCovers;
  std::vector<size_t> keptBefore(covers.size() + 1);
  // The image's pixels in [from, to) of row y (`from` a kept column) with
  // the colour-mask display and the area's marks over them.
  auto imageSpan = [&](int from, int to, int y) {
    from = canvas.FirstColumnFrom(from);
    const int count = canvas.ColumnsBetween(from, to);
    if (count == 0) return;
    uint8_t* dst = canvas.PixelAt(from, y);
    const int ahead = y + step * RowsFetchedAhead(step);
    if (ahead < inImage.bottom) {
      // The same stretch of a kept row ahead is drawn soon.
      const size_t reach = static_cast<size_t>(count - 1) * step + 1;
      FetchAhead(doc.m_image[ahead] + from * 3, reach * 3);
      if (mask) FetchAhead(mask[ahead] + 1 + from, reach);
    }
    CopyToCanvas(dst, doc.m_image[y] + from * 3, count, step);
    if (showMask)
      for (int i = 0; i < count; ++i) {
        uint8_t* p = dst + i * LayerCanvas::kPixelBytes;
        if (area.ColorInMask(p[2], p[1], p[0]) == (view.m_maskShowMode == 1)) p[0] = p[1] = p[2] = 255;
      }
    if (mask) DrawAreaMarks(view, dst, mask[y] + 1, from, to, step, y);
  };

  CLayer* current = view.GetCurrentObject();
  const BrushFootprint brush{view.m_brushMask.data(), view.m_brushWidth, view.m_brushHeight};
  // The trim tool's brush is anchored at the canvas's top-left: its small
  // rectangle is one band.
  const int bandRows = trimmed ? r.Height() : kBandRows * step;
  for (int top = r.top; top < r.bottom; top += bandRows) {
    const LayerCanvas band = canvas.Band(top, top + bandRows);
    bandCovers.clear();
    for (size_t c = 0; c < covers.size(); ++c) {
      if (covers[c].top < band.rect.bottom && covers[c].bottom > band.rect.top) bandCovers.push_back(covers[c]);
      keptBefore[c + 1] = bandCovers.size();
    }
    LayerCanvas underObjects = band;
    underObjects.covered = bandCovers;
    for (int y = top; y < band.rect.bottom; y += step) {
      uint8_t* row = canvas.PixelAt(r.left, y);
      if (inside == 0 || y < inImage.top || y >= inImage.bottom) {
        FillBeyond(row, columns);
        continue;
      }
      FillBeyond(row, before);
      FillBeyond(row + (before + inside) * LayerCanvas::kPixelBytes, columns - before - inside);
      underObjects.ForEachShown(y, first, inImage.right, [&](int from, int to) { imageSpan(from, to, y); });
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
      CLayer* o = drawn[i];
      const bool sizing = o == current && (view.m_toolNumber == 35 || view.m_toolNumber == 36);
      // The sizing frame reaches four pixels beyond the object.
      plat::Rect reach = o->GetRect();
      if (sizing) reach.Inflate(4, 4);
      if (!reach.Intersects(band.rect)) continue;
      LayerCanvas objectBand = band;
      objectBand.covered = std::span<const plat::Rect>(bandCovers).subspan(keptBefore[coversAbove[i]]);
      if (!preview && (o == current || view.Selection().Contains(o))) {
        o->Composite(objectBand);
        if (view.m_outlineCurrent) {
          const RgbColor& c = view.m_currentOutlineColor;
          o->DrawOutline(objectBand, nullptr, true, c.red, c.green, c.blue);
        }
      } else {
        const BrushFootprint* under = o == trimmed ? &brush : nullptr;
        o->Composite(objectBand, under);
        if (view.m_outlineAll) {
          const RgbColor& c = view.m_otherOutlineColor;
          o->DrawOutline(objectBand, under, true, c.red, c.green, c.blue);
        }
      }
      if (sizing) o->DrawSizingFrame(objectBand, 255, 255, 0);
    }
  }
  if (preview) {
    for (int dy = 0; dy < std::min(view.m_brushHeight, r.Height()); ++dy)
      for (int dx = 0; dx < std::min(view.m_brushWidth, r.Width()); ++dx)
        if ((view.m_brushMask[static_cast<size_t>(dy * 24 + dx)] & 0x80) && canvas.HasRow(r.top + dy) &&
            canvas.HasColumn(r.left + dx)) {
          uint8_t* p = canvas.PixelAt(r.left + dx, r.top + dy);
          p[0] -= 128, p[1] -= 128, p[2] -= 128;
        }
  }
  return canvas;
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
  // Canvas pixel i of `src`, each repeated `repeat` times, as 3-byte pixels.
  std::vector<uint8_t> row;
  auto widen = [&](const uint8_t* src, int count, int repeat) {
    row.resize(static_cast<size_t>(count) * repeat * 3);
    for (int x = 0; x < count; ++x)
      for (int i = 0; i < repeat; ++i)
        std::memcpy(&row[(size_t(x) * repeat + i) * 3], src + x * LayerCanvas::kPixelBytes, 3);
    return row.data();
  };
  if (zoom == 1) {
    for (int y = y1; y < y2; ++y) draw(x1, y, widen(canvas.PixelAt(x1, y), x2 - x1, 1), x2 - x1);
  } else if (zoom > 1) {
    // Every pixel repeated zoom times, and the widened row drawn zoom times.
    for (int y = r.top; y < r.bottom; ++y) {
      const uint8_t* wide = widen(canvas.PixelAt(r.left, y), r.Width(), zoom);
      for (int i = 0; i < zoom; ++i) draw(r.left * zoom, y * zoom + i, wide, r.Width() * zoom);
    }
  } else {
    // The canvas keeps every k-th pixel of every k-th row.
    const int k = -zoom;
    for (int y = y1; y < y2; ++y) {
      const int imageRow = y * k;
      if (imageRow < r.top || imageRow >= r.bottom || !canvas.HasRow(imageRow)) continue;
      draw(x1, y, widen(canvas.PixelAt(r.left, imageRow), x2 - x1, 1), x2 - x1);
    }
  }
}

}  // namespace

std::vector<uint8_t> CImageView::ComposeImageRect(plat::Rect imageRect, bool preview, const CLayer* trimmed) {
  CImageDoc* doc = GetImageDocument();
  if (!doc || imageRect.IsEmpty()) return {};
  const LayerCanvas canvas = Compose(*this, *doc, imageRect, preview, trimmed);
  const int width = imageRect.Width();
  std::vector<uint8_t> rows(static_cast<size_t>(width) * imageRect.Height() * 3);
  for (int y = imageRect.top; y < imageRect.bottom; ++y) {
    const uint8_t* src = canvas.PixelAt(imageRect.left, y);
    uint8_t* dst = rows.data() + static_cast<size_t>(y - imageRect.top) * width * 3;
    for (int x = 0; x < width; ++x) std::memcpy(dst + x * 3, src + x * LayerCanvas::kPixelBytes, 3);
  }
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
  }
  const bool palette = dc.GetDeviceCaps(plat::BITSPIXEL) * dc.GetDeviceCaps(plat::PLANES) <= 8;
  // Unscaled or reduced onto a 32-bit surface every composed pixel is one
  // window pixel: the view is composed where it shows.
  int directStride = 0;
  uint8_t* direct = m_zoom <= 1 && !palette ? dc.DirectPixels({x1, y1, x2, y2}, &directStride) : nullptr;
  if (m_zoom < 0) {
    const int k = -m_zoom;
    const int reducedW = doc->m_imageWidth / k, reducedH = doc->m_imageHeight / k;
    // Beyond the reduced image the window is white: the rows below it, then
    // the rest right of it.
    const plat::Rect below{x1, std::max(y1, reducedH), x2, y2};
    const plat::Rect right{std::max(x1, reducedW), y1, x2, std::min(y2, reducedH)};
    for (const plat::Rect& white : {below, right}) {
      if (white.IsEmpty()) continue;
      if (!direct) {
        dc.FillSolidRect(white, plat::RGB(255, 255, 255));
        continue;
      }
      uint8_t* row = direct + static_cast<ptrdiff_t>(white.top - y1) * directStride +
                     static_cast<ptrdiff_t>(white.left - x1) * LayerCanvas::kPixelBytes;
      for (int y = white.top; y < white.bottom; ++y, row += directStride)
        FillCanvas(row, static_cast<size_t>(white.Width()), kBeyondReduced);
    }
    x2 = std::min(x2, reducedW);
    y2 = std::min(y2, reducedH);
    r = {x1 * k, y1 * k, x2 * k, y2 * k};
  }
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // A reduced view shows every k-th pixel of every k-th row only, so only
  // those are made.
  const int k = m_zoom < 0 ? -m_zoom : 1;
  if (direct) {
    Compose(*this, *doc, r, preview, trimmed, k, direct, directStride);
    return;
  }
  const LayerCanvas canvas = Compose(*this, *doc, r, preview, trimmed, k);
  if (palette) {
    DrawOnPalette(dc, canvas, m_zoom, x1, y1, x2, y2);
    return;
  }
  plat::DibRows rows;
  rows.width = canvas.ColumnCount();
  rows.height = canvas.RowCount();
  rows.bitsPerPixel = 32;
  rows.bits = canvas.bits;
  rows.stride = canvas.stride;
  rows.bottomUp = true;
  const int w = r.Width(), h = r.Height();
  if (m_zoom == 1) dc.StretchDIBits(x1, y1, x2 - x1, y2 - y1, 0, 0, x2 - x1, y2 - y1, rows);
  else if (m_zoom > 1) dc.StretchDIBits(r.left * m_zoom, r.top * m_zoom, w * m_zoom, h * m_zoom, 0, 0, w, h, rows);
  else dc.StretchDIBits(r.left / k, r.top / k, rows.width, rows.height, 0, 0, rows.width, rows.height, rows);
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
