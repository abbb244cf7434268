#include "platform/gdi/image_dc.h"

#include <QGlyphRun>
#include <QRegion>

#include <cmath>
#include <cstring>
#include <optional>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <vector>

#include "platform/gdi/qt_dc.h"
#include "platform/gdi/raster_ops.h"

namespace plat {
namespace {

constexpr quint32 kMask = 0xFFFFFF;

// n pixels of one value (none when n is 0 or less), four at a time.
void FillPixels(quint32* p, qsizetype n, quint32 value) {
  if (n <= 0) return;
  // A value of four equal bytes (white, black) is a byte fill: the C
  // library's, which on long runs writes without reading the lines first.
  if (value == (value & 0xFF) * 0x01010101u) {
    std::memset(p, static_cast<int>(value & 0xFF), static_cast<size_t>(n) * 4);
    return;
  }
  qsizetype i = 0;
#ifdef __SSE2__
  const __m128i four = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
#endif
  for (; i < n; ++i) p[i] = value;
}

// The pixels from a to b, both ends in (QRect(a, b).normalized() leaves
// out the row or column of a when a lies below or right of b).
QRect PixelsBetween(QPoint a, QPoint b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// n pixels of 32-bit rows (the fourth byte ignored) as opaque pixels.
void CopyOpaque(quint32* dst, const uint8_t* src, int n) {
  int i = 0;
#ifdef __SSE2__
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(v, opaque));
  }
#endif
  for (; i < n; ++i) {
    quint32 v;
    std::memcpy(&v, src + i * 4, 4);
    dst[i] = 0xFF000000u | v;
  }
}

QRect Normalized(int x, int y, int w, int h) {
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  return QRect(x, y, w, h);
}

}  // namespace

ImageDc::ImageDc(QImage* target) { Attach(target); }

ImageDc::ImageDc(const Bitmap& bitmap) : bitmap_(bitmap) { Attach(BitmapImage(bitmap_)); }

ImageDc::~ImageDc() = default;

void ImageDc::Attach(QImage* image) {
  textPainter_.reset();
  surface_.image = image;
  if (image->format() != QImage::Format_RGB32) *image = image->convertToFormat(QImage::Format_RGB32);
  if (!banded_) deviceSize_ = {image->width(), image->height()};
}

void ImageDc::SetBand(Point offset, Size deviceSize) {
  banded_ = true;
  surface_.deviceOffset = offset;
  deviceSize_ = deviceSize;
}

Bitmap ImageDc::SelectBitmap(const Bitmap& bitmap) {
  if (bitmap.IsNull()) return Bitmap();
  Bitmap old = bitmap_;
  bitmap_ = bitmap;
  Attach(BitmapImage(bitmap_));
  return old;
}

Size ImageDc::GetSurfaceSize() const { return deviceSize_; }

std::string ImageDc::Describe() const {
  return (bitmap_.IsNull() ? "image " : "memory ") + std::to_string(surface_.image->width()) + "x" +
         std::to_string(surface_.image->height());
}

QPoint ImageDc::ToImage(int x, int y) const {
  return QPoint(x + state_.viewportOrg.x - surface_.deviceOffset.x, y + state_.viewportOrg.y - surface_.deviceOffset.y);
}

QRect ImageDc::ClipRect() const {
  QRect r = surface_.image->rect();
  if (state_.clipped) {
    const Rect& c = state_.clip;
    r &= QRect(c.left - surface_.deviceOffset.x, c.top - surface_.deviceOffset.y, c.Width(), c.Height());
  }
  return r;
}

QRect ImageDc::ImageRectOf(const Rect& logical) const {
  Rect n = logical;
  n.Normalize();
  QPoint tl = ToImage(n.left, n.top);
  return QRect(tl.x(), tl.y(), n.Width(), n.Height());
}

void ImageDc::Plot(int x, int y, quint32 pen, const QRect& clip) {
  if (!clip.contains(x, y)) return;
  quint32& px = Row(y)[x];
  px = 0xFF000000u | (Rop2(state_.rop2, pen, px) & kMask);
}

void ImageDc::Span(int y, int x0, int x1, quint32 color, int rop2, const QRect& clip) {
  if (y < clip.top() || y > clip.bottom()) return;
  x0 = std::max(x0, clip.left());
  x1 = std::min(x1, clip.right() + 1);
  quint32* row = Row(y);
  if (rop2 == R2_COPYPEN) {
    FillPixels(row + x0, x1 - x0, 0xFF000000u | color);
    return;
  }
  for (int x = x0; x < x1; ++x) row[x] = 0xFF000000u | (Rop2(rop2, color, row[x]) & kMask);
}

// Bresenham from a to b; like GDI, the last pixel is left for the next segment.
void ImageDc::Segment(QPoint a, QPoint b, quint32 pen, const QRect& clip) {
  if (!PixelsBetween(a, b).intersects(clip)) return;
  qint64 dx = std::abs(qint64(b.x()) - a.x()), dy = std::abs(qint64(b.y()) - a.y());
  if (std::max(dx, dy) > (1 << 20)) {  // absurdly long: let Qt clip it
    PaintShape(PixelsBetween(a, b) & clip, [&](QPainter& qp) {
      qp.setPen(QPen(Qt::red, 1));
      qp.drawLine(a, b);
    });
    return;
  }
  int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
  int x = a.x(), y = a.y();
  if (dx == 0 && dy == 0) return;  // the last pixel is left out: nothing
  if (dx == 0 || dy == 0) {
    // A rule or a frame's side, often far longer than the clip (a page-tall
    // table's border): only its pixels inside the clip are visited.
    const int last = static_cast<int>(dx == 0 ? y + sy * (dy - 1) : x + sx * (dx - 1));
    const int from = std::min(dx == 0 ? y : x, last), to = std::max(dx == 0 ? y : x, last);
    if (dx == 0) {
      for (int py = std::max(from, clip.top()); py <= std::min(to, clip.bottom()); ++py) Plot(x, py, pen, clip);
    } else {
      for (int px = std::max(from, clip.left()); px <= std::min(to, clip.right()); ++px) Plot(px, y, pen, clip);
    }
    return;
  }
  if (dx >= dy) {
    qint64 err = 2 * dy - dx;
    for (qint64 i = 0; i < dx; ++i) {
      Plot(x, y, pen, clip);
      if (err > 0) y += sy, err -= 2 * dx;
      err += 2 * dy, x += sx;
    }
  } else {
    qint64 err = 2 * dx - dy;
    for (qint64 i = 0; i < dy; ++i) {
      Plot(x, y, pen, clip);
      if (err > 0) x += sx, err -= 2 * dy;
      err += 2 * dx, y += sy;
    }
  }
}

// Wide pens and curved shapes are rasterised by Qt (without antialiasing)
// into a mask: red marks pen pixels, green brush pixels. The mask is then
// combined with the selected ROP2, which QPainter cannot do.
void ImageDc::PaintShape(const QRect& box, const std::function<void(QPainter&)>& paint) {
  int margin = std::max(1, state_.pen.width) + 1;
  QRect area = box.adjusted(-margin, -margin, margin, margin) & ClipRect();
  if (area.isEmpty()) return;
  QImage mask(area.size(), QImage::Format_RGB32);
  mask.fill(0);
  {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(-area.topLeft());
    paint(p);
  }
  ApplyShapeMask(mask, area.topLeft());
}

void ImageDc::ApplyShapeMask(const QImage& mask, QPoint at) {
  quint32 pen = ToPixel(state_.pen.color), brush = ToPixel(state_.brush.color);
  QRect clip = ClipRect();
  for (int y = 0; y < mask.height(); ++y) {
    const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < mask.width(); ++x) {
      if (qRed(m[x]))
        Plot(at.x() + x, at.y() + y, pen, clip);
      else if (qGreen(m[x]))
        Plot(at.x() + x, at.y() + y, brush, clip);
    }
  }
}

void ImageDc::LineTo(Point p) {
  Point from = state_.position;
  Dc::LineTo(p);
  if (state_.pen.style == PS_NULL) return;
  QPoint a = ToImage(from.x, from.y), b = ToImage(p.x, p.y);
  if (state_.pen.width <= 1) {
    Segment(a, b, ToPixel(state_.pen.color), ClipRect());
    return;
  }
  PaintShape(PixelsBetween(a, b), [&](QPainter& qp) {
    qp.setPen(QPen(Qt::red, state_.pen.width, Qt::SolidLine, Qt::RoundCap));
    qp.drawLine(a, b);
  });
}

void ImageDc::Polyline(const std::vector<Point>& points) {
  if (points.empty()) return;
  Point saved = state_.position;
  state_.position = points.front();
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
  state_.position = saved;
}

void ImageDc::Polygon(const std::vector<Point>& points) {
  if (points.size() < 2) return;
  QPolygon poly;
  for (Point p : points) poly << ToImage(p.x, p.y);
  if (!state_.brush.hollow) {
    PaintShape(poly.boundingRect(), [&](QPainter& qp) {
      qp.setPen(Qt::NoPen);
      qp.setBrush(Qt::green);
      qp.drawPolygon(poly, Qt::OddEvenFill);
    });
  }
  std::vector<Point> closed = points;
  closed.push_back(points.front());
  Polyline(closed);
}

void ImageDc::Rectangle(const Rect& logical) {
  QRect r = ImageRectOf(logical);
  if (r.isEmpty()) return;
  QRect clip = ClipRect();
  int x0 = r.left(), y0 = r.top(), x1 = r.left() + r.width(), y1 = r.top() + r.height();  // exclusive
  bool pen = state_.pen.style != PS_NULL;
  if (pen && state_.pen.width > 1) {
    PaintShape(r, [&](QPainter& qp) {
      qp.setPen(QPen(Qt::red, state_.pen.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      qp.setBrush(state_.brush.hollow ? Qt::NoBrush : QBrush(Qt::green));
      qp.drawRect(QRect(x0, y0, r.width() - 1, r.height() - 1));
    });
    return;
  }
  // Without a pen the filled area is one pixel smaller on the right and bottom, as in GDI.
  int inset = pen ? 1 : 0;
  // Rows outside the clip are skipped up front: page rectangles can be very tall.
  const int rowFrom = std::max(y0 + 1, clip.top()), rowTo = std::min(y1 - 1, clip.bottom() + 1);
  if (!state_.brush.hollow)
    for (int y = std::max(y0 + inset, clip.top()); y < rowTo; ++y)
      Span(y, x0 + inset, x1 - 1, ToPixel(state_.brush.color), state_.rop2, clip);
  if (!pen) return;
  quint32 c = ToPixel(state_.pen.color);
  Span(y0, x0, x1, c, state_.rop2, clip);
  if (y1 - 1 > y0) Span(y1 - 1, x0, x1, c, state_.rop2, clip);
  for (int y = rowFrom; y < rowTo; ++y) {
    Plot(x0, y, c, clip);
    if (x1 - 1 > x0) Plot(x1 - 1, y, c, clip);
  }
}

void ImageDc::Ellipse(const Rect& logical) {
  QRect r = ImageRectOf(logical);
  if (r.isEmpty()) return;
  bool pen = state_.pen.style != PS_NULL;
  PaintShape(r, [&](QPainter& qp) {
    qp.setPen(pen ? QPen(Qt::red, std::max(1, state_.pen.width)) : QPen(Qt::NoPen));
    qp.setBrush(state_.brush.hollow ? Qt::NoBrush : QBrush(Qt::green));
    // Qt's aliased outline of a w - 1 by h - 1 box covers exactly w by h pixels.
    qp.drawEllipse(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
  });
}

void ImageDc::FillRect(const Rect& logical, const Brush& brush) {
  if (brush.hollow) return;
  QRect r = ImageRectOf(logical) & ClipRect();
  if (r.isEmpty()) return;
  const QImage& image = *surface_.image;
  if (r.width() == image.width() && image.bytesPerLine() == qsizetype(image.width()) * 4) {
    // Whole rows lying back to back: one fill, which on long runs writes
    // without reading the lines first.
    FillPixels(Row(r.top()), qsizetype(r.width()) * r.height(), 0xFF000000u | ToPixel(brush.color));
    return;
  }
  for (int y = r.top(); y <= r.bottom(); ++y) Span(y, r.left(), r.right() + 1, ToPixel(brush.color), R2_COPYPEN, r);
}

void ImageDc::FrameRect(const Rect& logical, const Brush& brush) {
  if (brush.hollow) return;
  Rect n = logical;
  n.Normalize();
  if (n.IsEmpty()) return;
  FillRect({n.left, n.top, n.right, n.top + 1}, brush);
  FillRect({n.left, n.bottom - 1, n.right, n.bottom}, brush);
  FillRect({n.left, n.top, n.left + 1, n.bottom}, brush);
  FillRect({n.right - 1, n.top, n.right, n.bottom}, brush);
}

void ImageDc::InvertRect(const Rect& logical) {
  Rect n = logical;
  n.Normalize();
  PatBlt(n.left, n.top, n.Width(), n.Height(), DSTINVERT);
}

// A dotted frame inverted on every other pixel, so drawing it twice removes it.
void ImageDc::DrawFocusRect(const Rect& logical) {
  QRect r = ImageRectOf(logical);
  if (r.isEmpty()) return;
  QRect clip = ClipRect();
  auto invert = [&](int x, int y) {
    // The dot pattern is aligned to the brush origin on the device, not to the rectangle.
    int dx = x + surface_.deviceOffset.x - state_.brushOrg.x, dy = y + surface_.deviceOffset.y - state_.brushOrg.y;
    if (((dx + dy) & 1) == 0 && clip.contains(x, y)) Row(y)[x] ^= kMask;
  };
  int x0 = r.left(), x1 = r.right(), y0 = r.top(), y1 = r.bottom();
  for (int x = std::max(x0, clip.left()); x <= std::min(x1, clip.right()); ++x) {
    invert(x, y0);
    if (y1 != y0) invert(x, y1);
  }
  for (int y = std::max(y0 + 1, clip.top()); y < std::min(y1, clip.bottom() + 1); ++y) {
    invert(x0, y);
    if (x1 != x0) invert(x1, y);
  }
}

ColorRef ImageDc::SetPixel(Point p, ColorRef color) {
  QPoint q = ToImage(p.x, p.y);
  if (!ClipRect().contains(q)) return 0xFFFFFFFF;
  Row(q.y())[q.x()] = 0xFF000000u | ToPixel(color);
  return color & kMask;
}

ColorRef ImageDc::GetPixel(Point p) const {
  QPoint q = ToImage(p.x, p.y);
  if (!ClipRect().contains(q)) return 0xFFFFFFFF;
  return FromQRgb(Row(q.y())[q.x()]);
}

template <typename Source>
void ImageDc::ApplyRop3(const QRect& target, uint32_t rop, Source source) {
  QRect r = target & ClipRect();
  quint32 pat = state_.brush.hollow ? 0 : ToPixel(state_.brush.color);
  for (int y = r.top(); y <= r.bottom(); ++y) {
    quint32* row = Row(y);
    for (int x = r.left(); x <= r.right(); ++x) {
      qint64 s = source(x, y);
      if (s < 0) continue;
      row[x] = 0xFF000000u | (Rop3(rop, pat, quint32(s), row[x]) & kMask);
    }
  }
}

bool ImageDc::PatBlt(int x, int y, int w, int h, uint32_t rop) {
  if (Rop3UsesSource(rop)) return false;
  QRect r = Normalized(x, y, w, h);
  QPoint tl = ToImage(r.left(), r.top());
  ApplyRop3(QRect(tl, r.size()), rop, [](int, int) -> qint64 { return 0; });
  return true;
}

bool ImageDc::BitBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, uint32_t rop) {
  return StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

// Nearest pixel: destination column i takes source column sx + i * sw / w;
// a negative width on one side only mirrors.
bool ImageDc::StretchBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, int sw, int sh, uint32_t rop) {
  if (!Rop3UsesSource(rop)) return PatBlt(x, y, w, h, rop);
  DcSurface* s = src.Surface();
  if (!s || !s->image || w == 0 || h == 0 || sw == 0 || sh == 0) return false;
  bool flipX = (w < 0) != (sw < 0), flipY = (h < 0) != (sh < 0);
  QRect d = Normalized(x, y, w, h), sr = Normalized(sx, sy, sw, sh);
  QPoint dtl = ToImage(d.left(), d.top());
  Point so = src.GetViewportOrg();
  QPoint stl(sr.left() + so.x - s->deviceOffset.x, sr.top() + so.y - s->deviceOffset.y);
  // Blitting within one image reads from a copy, so overlapping areas work.
  QImage copy;
  const QImage* from = s->image;
  if (s->image == surface_.image) {
    copy = s->image->copy(QRect(stl, sr.size()));
    from = &copy;
    stl = QPoint(0, 0);
  }
  const int dw = d.width(), dh = d.height(), srw = sr.width(), srh = sr.height();
  const QRect bounds = from->rect();
  ApplyRop3(QRect(dtl, d.size()), rop, [&](int ix, int iy) -> qint64 {
    int i = ix - dtl.x(), j = iy - dtl.y();
    if (flipX) i = dw - 1 - i;
    if (flipY) j = dh - 1 - j;
    int px = stl.x() + int(qint64(i) * srw / dw), py = stl.y() + int(qint64(j) * srh / dh);
    if (!bounds.contains(px, py)) return -1;
    return reinterpret_cast<const quint32*>(from->constScanLine(py))[px] & kMask;
  });
  return true;
}

int ImageDc::StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const DibRows& rows,
                           uint32_t rop) {
  if (!rows.bits || rows.width <= 0 || rows.height <= 0 || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  if (rows.bitsPerPixel != 32 && rows.bitsPerPixel != 24 && rows.bitsPerPixel != 8) return 0;
  QPoint dtl = ToImage(x, y);
  const int rowBytes = rows.RowBytes();
  const bool wide = rows.bitsPerPixel == 32;
  // Colour of pixel `col` of a 32- or 24-bit row.
  auto rgb = [wide](const uint8_t* row, int col) -> quint32 {
    if (wide) {
      quint32 v;
      std::memcpy(&v, row + col * 4, 4);
      return v & kMask;
    }
    const uint8_t* p = row + col * 3;
    return (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
  };
  if (rop == SRCCOPY && rows.bitsPerPixel != 8) {
    // Plain copies of colour rows (every paint of an image view) go row by
    // row with the source columns worked out once; same pixels as below.
    const QRect r = QRect(dtl, QSize(w, h)) & ClipRect();
    std::vector<int> columns(static_cast<size_t>(std::max(0, r.width())));
    for (int ix = r.left(); ix <= r.right(); ++ix)
      columns[size_t(ix - r.left())] = sx + int(qint64(ix - dtl.x()) * sw / w);
    for (int iy = r.top(); iy <= r.bottom(); ++iy) {
      const int fromTop = int(qint64(iy - dtl.y()) * sh / h);
      const int memRow = rows.bottomUp ? sy + sh - 1 - fromTop : sy + fromTop;
      if (memRow < 0 || memRow >= rows.height) continue;
      const uint8_t* src = rows.bits + qint64(memRow) * rowBytes;
      quint32* dst = Row(iy);
      const int first = columns.empty() ? 0 : columns.front(), last = columns.empty() ? -1 : columns.back();
      if (sw == w && first >= 0 && last < rows.width) {
        // Unscaled and inside the rows: consecutive pixels.
        if (wide) {
          CopyOpaque(dst + r.left(), src + first * 4, r.width());
          continue;
        }
        const uint8_t* p = src + first * 3;
        for (int ix = r.left(); ix <= r.right(); ++ix, p += 3)
          dst[ix] = 0xFF000000u | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
        continue;
      }
      for (int ix = r.left(); ix <= r.right(); ++ix) {
        const int col = columns[size_t(ix - r.left())];
        if (col < 0 || col >= rows.width) continue;
        dst[ix] = 0xFF000000u | rgb(src, col);
      }
    }
    return sh;
  }
  auto sample = [&](int ix, int iy) -> qint64 {
    int i = ix - dtl.x(), j = iy - dtl.y();
    int col = sx + int(qint64(i) * sw / w);
    int fromTop = int(qint64(j) * sh / h);
    // Bottom-up rows count the source rectangle from the bottom row, as DIBs do.
    int memRow = rows.bottomUp ? sy + sh - 1 - fromTop : sy + fromTop;
    if (col < 0 || col >= rows.width || memRow < 0 || memRow >= rows.height) return -1;
    const uint8_t* row = rows.bits + qint64(memRow) * rowBytes;
    if (rows.bitsPerPixel != 8) return rgb(row, col);
    int index = row[col];
    return index < rows.paletteSize && rows.palette ? ToPixel(rows.palette[index]) : 0;
  };
  ApplyRop3(QRect(dtl, QSize(w, h)), rop, sample);
  return sh;
}

uint8_t* ImageDc::DirectPixels(const Rect& logical, int* stride) {
  const QRect r = ImageRectOf(logical);
  QImage* image = surface_.image;
  if (r.isEmpty() || !ClipRect().contains(r) || image->format() != QImage::Format_RGB32) return nullptr;
  *stride = static_cast<int>(image->bytesPerLine());
  return image->scanLine(r.top()) + static_cast<ptrdiff_t>(r.left()) * 4;
}

void ImageDc::TextOut(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const FontData& fd = *state_.font.data();
  const TextMetrics& tm = fd.metrics;
  QList<quint32> glyphs(qsizetype(text.size()));
  QList<QPointF> positions(qsizetype(text.size()));
  quint32* glyph = glyphs.data();
  QPointF* position = positions.data();
  int advance = 0;
  for (char c : text) {
    auto code = uint8_t(c);
    *glyph++ = fd.glyphs[code];
    *position++ = QPointF(advance, tm.tmAscent);
    advance += fd.widths[code];
  }
  QGlyphRun run;
  run.setRawFont(fd.rawFont);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  DrawGlyphRuns(x, y, &run, 1, advance);
}

void ImageDc::TextOutCodes(int x, int y, std::u32string_view codes) {
  if (codes.empty()) return;
  const FontData& fd = *state_.font.data();
  const TextMetrics& tm = fd.metrics;
  // One run per stretch of characters drawn from the same font.
  QList<QGlyphRun> runs;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  QRawFont font;
  const auto endRun = [&] {
    if (glyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    runs.append(run);
    glyphs.clear(), positions.clear();
  };
  int advance = 0;
  for (char32_t code : codes) {
    const WideGlyph* wide = code > 255 ? &WideGlyphOf(fd, code) : nullptr;
    const QRawFont& from = wide ? wide->rawFont : fd.rawFont;
    if (glyphs.isEmpty() || from != font) endRun(), font = from;
    glyphs.append(wide ? wide->glyph : fd.glyphs[code]);
    positions.append(QPointF(advance, tm.tmAscent));
    advance += wide ? wide->width : fd.widths[code];
  }
  endRun();
  DrawGlyphRuns(x, y, runs.constData(), runs.size(), advance);
}

void ImageDc::DrawGlyphRuns(int x, int y, const QGlyphRun* runs, qsizetype count, int advance) {
  const FontData& fd = *state_.font.data();
  const TextMetrics& tm = fd.metrics;
  // A painter lives only for the call unless the context keeps it, so the
  // image's owner (or a second context on the same bitmap) may paint on it
  // between calls. A kept one draws as a new one would: the other drawing
  // of the context writes its pixels straight, in the same order.
  std::optional<QPainter> own;
  QPainter* painter = textPainter_.get();
  const QRect clip = ClipRect();
  const QRgb ink = ToQRgb(state_.textColor);
  if (!painter) {
    painter = keepTextPainter_ ? (textPainter_ = std::make_unique<QPainter>(surface_.image)).get()
                               : &own.emplace(surface_.image);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setClipRect(clip);
    painter->setPen(QColor(ink));
    textClip_ = clip, textInk_ = ink;
  } else {
    if (clip != textClip_) {
      painter->resetTransform();  // the clip is in image pixels
      painter->setClipRect(clip);
      textClip_ = clip;
    }
    if (ink != textInk_) painter->setPen(QColor(ink)), textInk_ = ink;
  }
  QPainter& p = *painter;
  const QPoint at = ToImage(x, y);
  p.setTransform(QTransform::fromTranslate(at.x(), at.y()));
  if (fd.logFont.escapement != 0) p.rotate(-fd.logFont.escapement / 10.0);
  if (state_.bkMode == OPAQUE) p.fillRect(QRect(0, 0, advance, tm.tmHeight), QColor(ToQRgb(state_.bkColor)));
  for (qsizetype i = 0; i < count; ++i) p.drawGlyphRun(QPointF(0, 0), runs[i]);
  if (fd.logFont.underline) p.fillRect(QRect(0, tm.tmAscent + fd.underlinePos, advance, fd.lineWidth), QColor(ink));
  if (fd.logFont.strikeOut) p.fillRect(QRect(0, tm.tmAscent - fd.strikeOutPos, advance, fd.lineWidth), QColor(ink));
}

void ImageDc::KeepTextPainter(bool keep) {
  keepTextPainter_ = keep;
  if (!keep) textPainter_.reset();
}

namespace {

class WindowPaintDc : public ImageDc {
 public:
  WindowPaintDc(QImage* buffer, const Rect& clipBox, Size windowSize, const QRegion* shown) : ImageDc(buffer) {
    SetBand(clipBox.TopLeft(), windowSize);
    state_.clipped = true;
    state_.clip = clipBox;
    if (shown) shown_ = *shown;
  }
  bool ShowsWholeRect(const Rect& r) const override {
    if (shown_.isEmpty() || r.IsEmpty()) return true;
    const Point org = GetViewportOrg();
    return (QRegion(r.left + org.x, r.top + org.y, r.Width(), r.Height()) - shown_).isEmpty();
  }

 private:
  QRegion shown_;  // window coordinates; empty: all of the clip box
};

}  // namespace

std::unique_ptr<Dc> MakeImageDc(QImage* target) { return std::make_unique<ImageDc>(target); }

std::unique_ptr<Dc> MakeWindowPaintDc(QImage* buffer, const Rect& clipBox, Size windowSize, const QRegion* shown) {
  Rect box = clipBox;
  box.Normalize();
  QSize size(std::max(1, box.Width()), std::max(1, box.Height()));
  if (buffer->size() != size || buffer->format() != QImage::Format_RGB32) *buffer = QImage(size, QImage::Format_RGB32);
  return std::make_unique<WindowPaintDc>(buffer, box, windowSize, shown);
}
std::unique_ptr<Dc> MakeMemoryDc() { return std::make_unique<ImageDc>(Bitmap(1, 1)); }

}  // namespace plat
