// A context drawing into a QImage with GDI's pixel rules (platform-internal).
#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <memory>

#include "platform/gdi/gdi_internal.h"

namespace plat {

class ImageDc : public Dc {
 public:
  explicit ImageDc(QImage* target);           // paints into an existing image
  explicit ImageDc(const Bitmap& bitmap);     // memory context with this bitmap selected
  ~ImageDc() override;

  Bitmap SelectBitmap(const Bitmap& bitmap) override;
  void LineTo(Point p) override;
  void Rectangle(const Rect& r) override;
  void Ellipse(const Rect& r) override;
  void Polyline(const std::vector<Point>& points) override;
  void Polygon(const std::vector<Point>& points) override;
  void FillRect(const Rect& r, const Brush& brush) override;
  void FrameRect(const Rect& r, const Brush& brush) override;
  void InvertRect(const Rect& r) override;
  void DrawFocusRect(const Rect& r) override;
  ColorRef SetPixel(Point p, ColorRef color) override;
  ColorRef GetPixel(Point p) const override;
  bool PatBlt(int x, int y, int w, int h, uint32_t rop) override;
  bool BitBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, uint32_t rop) override;
  bool StretchBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, int sw, int sh, uint32_t rop) override;
  int StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const DibRows& rows,
                    uint32_t rop) override;
  void TextOut(int x, int y, std::string_view text) override;
  void TextOutCodes(int x, int y, std::u32string_view codes) override;
  void KeepTextPainter(bool keep) override;
  uint8_t* DirectPixels(const Rect& r, int* stride) override;
  Size GetSurfaceSize() const override;
  DcSurface* Surface() override {
    textPainter_.reset();  // whoever takes the surface may paint on it
    return &surface_;
  }
  std::string Describe() const override;

 protected:
  // Printer bands: device pixel `offset` is the image's (0, 0); the device
  // is `deviceSize` large.
  void SetBand(Point offset, Size deviceSize);

 private:
  void Attach(QImage* image);
  // Image coordinates of a logical point, and the clip in image coordinates.
  QPoint ToImage(int x, int y) const;
  QRect ClipRect() const;
  QRect ImageRectOf(const Rect& logical) const;  // normalized, unclipped
  // Asked afresh each time: should the owner share the image meanwhile, the
  // write detaches it instead of changing the other copy.
  quint32* Row(int y) const { return reinterpret_cast<quint32*>(surface_.image->scanLine(y)); }
  void Plot(int x, int y, quint32 pen, const QRect& clip);
  void Span(int y, int x0, int x1, quint32 color, int rop2, const QRect& clip);
  void Segment(QPoint a, QPoint b, quint32 pen, const QRect& clip);  // end point excluded
  void ApplyShapeMask(const QImage& mask, QPoint at);
  // `count` glyph runs whose positions start at (0, ascent), `advance` wide in
  // all, drawn with the selected font's background, colour and lines.
  void DrawGlyphRuns(int x, int y, const QGlyphRun* runs, qsizetype count, int advance);
  void PaintShape(const QRect& box, const std::function<void(QPainter&)>& paint);
  // Applies a ternary op over an image rectangle; `source(x, y)` gives the
  // source pixel of image pixel (x, y), or -1 where there is none.
  template <typename Source>
  void ApplyRop3(const QRect& target, uint32_t rop, Source source);

  DcSurface surface_;
  Bitmap bitmap_;  // the selected bitmap of a memory context
  Size deviceSize_;
  bool banded_ = false;
  // The painter TextOut keeps open while asked to, with the clip and the
  // text colour it has set (last: it ends before the bitmap it paints on goes).
  bool keepTextPainter_ = false;
  std::unique_ptr<QPainter> textPainter_;
  QRect textClip_;
  QRgb textInk_ = 0;
};

}  // namespace plat
