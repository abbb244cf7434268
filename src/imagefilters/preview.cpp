/*
 * Draws the small previews of the filter dialogs by sampling the source instead of filtering all
 * of it. Each public function passes Render a factory for a visitor; Render finds the source box,
 * fits a sample size to it and builds the visitor for that size. RenderSamples then writes the
 * plain pixel of each sample position and lets the visitor change it. The source image and object
 * are only read, so a preview can be drawn again with other settings.
 */
#include "imagefilters/preview.h"

#include <algorithm>
#include <cstring>

#include "imagefilters/filter_target.h"

namespace filters {

// The longer side of the box fills its side of the preview and the other is scaled: a 200 x 50 box
// in a 100 x 100 preview gives 100 x 25. The min calls keep the sample inside a preview that is
// not square. A very thin box can round down to zero rows or columns, which leaves the preview
// grey.
SampleSize FitSample(int previewW, int previewH, int boxW, int boxH) {
  if (boxW <= 0 || boxH <= 0 || previewW <= 0 || previewH <= 0) return {};
  // The product is taken in 64 bits so that large sizes do not overflow before the division.
  const auto scaled = [](int a, int b, int c) { return static_cast<int>(static_cast<int64_t>(a) * b / c); };
  if (boxH < boxW) return {previewW, std::min(previewH, scaled(previewW, boxH, boxW))};
  if (boxW < boxH) return {std::min(previewW, scaled(previewH, boxW, boxH)), previewH};
  return {std::min(previewW, previewH), previewH};
}

namespace {

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
};

// The source box: the area's rectangle (or the whole image) or the current
// object's rectangle, clipped to the image.
Box SourceBox(const PreviewSource& s, bool forObject) {
  int l, t, r, b;  // exclusive right and bottom
  if (forObject) {
    l = s.objectX, t = s.objectY, r = s.objectX + s.objectWidth, b = s.objectY + s.objectHeight;
  } else if (s.wholeImage) {
    l = 0, t = 0, r = s.imageWidth, b = s.imageHeight;
  } else {
    // The area's bounds are inclusive, so 10..19 becomes 10..20 with an exclusive end, a width of
    // 10.
    l = s.areaLeft, t = s.areaTop, r = s.areaRight + 1, b = s.areaBottom + 1;
  }
  // An object may hang over the image's edge: at x = -5 with width 20 it leaves the box 0..15, and
  // sampling starts at the object's column 5.
  l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, s.imageWidth), b = std::min(b, s.imageHeight);
  if (!s.image || r <= l || b <= t) return {};
  return {l, t, r - l, b - t};
}

void FillGrey(RowBuffer preview, int width, int height) {
  for (int y = 0; y < height; ++y) std::memset(preview[y], kPreviewGrey, static_cast<size_t>(width) * 3);
}

// What one preview shows at a sample: `out` holds the plain preview's pixel,
// (sx, sy) is the image position it came from and `objectPixel` tells
// whether the object's own pixel is shown there.
struct PlainVisitor {
  // Nothing to do, because RenderSamples has already written the plain pixel.
  void BeginRow(int) {}
  void Pixel(uint8_t*, int, int, int, bool) {}
};

template <class Visitor>
void RenderSamples(const PreviewSource& s, bool forObject, RowBuffer preview, int width, int height, const Box& box,
                   const SampleSize& size, Visitor& visitor) {
  // The grey stays wherever no sample is written: outside the fitted sample, on unselected pixels
  // and on missing image rows.
  FillGrey(preview, width, height);
  for (int i = 0; i < size.rows; ++i) {
    // Takes the nearest source row, rounding down: with 200 box rows and 50 sample rows, i = 10
    // reads row 40 of the box. A box smaller than the sample repeats its rows.
    const int sy =
        box.top + std::min(static_cast<int>(static_cast<int64_t>(i) * box.height / size.rows), box.height - 1);
    const uint8_t* imageRow = s.image[sy];
    const uint8_t* mask = !forObject && s.mask ? s.mask[sy] : nullptr;
    // Within the object's rows only when forObject is set, since the box is then clipped to the
    // object's rectangle; otherwise objectRow is null and oy is not used as an index.
    const int oy = sy - s.objectY;
    const uint8_t* objectRow = forObject && s.objectRows ? s.objectRows[oy] : nullptr;
    const uint8_t* alpha = objectRow && s.objectAlpha ? s.objectAlpha[oy] : nullptr;
    visitor.BeginRow(i);
    for (int j = 0; j < size.columns; ++j) {
      const int sx =
          box.left + std::min(static_cast<int>(static_cast<int64_t>(j) * box.width / size.columns), box.width - 1);
      if (!imageRow || !MaskSelects(mask, sx)) continue;
      uint8_t* out = preview[i] + 3 * j;
      // The image pixel goes down first and the object's pixel over it, so the image shows through
      // where the object is transparent.
      std::memcpy(out, imageRow + 3 * sx, 3);
      const int ox = sx - s.objectX;
      const bool objectPixel = objectRow && !(alpha && (alpha[ox] & 0x80));
      if (objectPixel) std::memcpy(out, objectRow + 3 * ox, 3);
      // The visitor gets both positions: j, with the row from BeginRow, places the pixel in a
      // gradient, while sx and sy locate its neighbours or the image pixel beneath.
      visitor.Pixel(out, j, sx, sy, objectPixel);
    }
  }
}

// Sizes the sample, lets `make` build the visitor for it and renders.
template <class Make>
void Render(const PreviewSource& s, bool forObject, RowBuffer preview, int width, int height, Make make) {
  if (!preview || width <= 0 || height <= 0) return;
  const Box box = SourceBox(s, forObject);
  const SampleSize size = FitSample(width, height, box.width, box.height);
  // Built only once the sample size is known, so that a gradient spans the sample and not the grey
  // margin around it. This also runs for an empty box, so a factory must accept an empty size.
  auto visitor = make(size);
  // Width 0 is SourceBox's mark for nothing to show, which includes a null image, so the rows must
  // not be read.
  if (box.width == 0) {
    FillGrey(preview, width, height);
    return;
  }
  RenderSamples(s, forObject, preview, width, height, box, size, visitor);
}

// Applies a pixel operation to the pixels the dialog's preview changes: the
// selected image pixels of an area, the visible pixels of an object; where
// `useColorMask`, pixels the colour mask refuses are shown unchanged.
template <class Op>
struct OpVisitor {
  Op op;
  const PreviewSource& s;
  bool forObject, useColorMask;
  void BeginRow(int i) { op.BeginRow(i); }
  void Pixel(uint8_t* out, int j, int, int, bool objectPixel) {
    // In an object preview the image showing through transparent places is not part of the object
    // and stays as it is.
    if (forObject && !objectPixel) return;
    // The pixel at out is still unfiltered here, so the mask judges the original colour.
    if (useColorMask && !ColorMaskAllowsPixel(s.colorMask, out)) return;
    op.Apply(out, j);
  }
};

// Sharpen or blur of one pixel from its 3 x 3 neighbourhood, neighbours
// beyond the edge taking the nearest edge pixel.
void Filter3x3Clamped(const Kernel3x3& k, RowBuffer rows, int w, int h, int x, int y, uint8_t* out) {
  // The divisor is the sum of the weights, which leaves flat areas unchanged: sharpen by 5 has
  // centre 14 and divisor 6, and for a flat 100 (1400 - 800) / 6 is 100 again.
  const int divisor = k.centre + 8 * k.sign;
  for (int ch = 0; ch < 3; ++ch) {
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        sum += rows[std::clamp(y + dy, 0, h - 1)][3 * std::clamp(x + dx, 0, w - 1) + ch];
      }
    // Sharpening can drive the sum below zero or the quotient above 255, so both ends are limited
    // before the value is narrowed to a byte.
    const int s = k.centre * rows[y][3 * x + ch] + k.sign * sum;
    out[ch] = static_cast<uint8_t>(s <= 0 ? 0 : std::min(255, s / divisor));
  }
}

void RenderKernelPreview(const PreviewSource& s, bool forObject, RowBuffer preview, int width, int height, int amount,
                         const Kernel3x3& k) {
  // Amount 0 needs its own case because its kernel still filters: sharpen would have centre 19 and
  // divisor 11.
  if (ClampAmount(amount) == 0) {
    forObject ? RenderObjectPreview(s, preview, width, height) : RenderAreaPreview(s, preview, width, height);
    return;
  }
  struct Visitor {
    const PreviewSource& s;
    bool forObject;
    Kernel3x3 k;
    void BeginRow(int) {}
    void Pixel(uint8_t* out, int, int sx, int sy, bool objectPixel) {
      if (!ColorMaskAllowsPixel(s.colorMask, out)) {
        // The area preview leaves refused pixels grey, the object preview unchanged.
        if (!forObject) std::memset(out, kPreviewGrey, 3);
        return;
      }
      // Neighbours come from the full-size source and not from the sample, so each sample shows
      // the filter at source scale. In an area preview they may lie outside the selection; in an
      // object preview the coordinates are shifted into the object's own rows.
      if (!forObject)
        Filter3x3Clamped(k, s.image, s.imageWidth, s.imageHeight, sx, sy, out);
      else if (objectPixel)
        Filter3x3Clamped(k, s.objectRows, s.objectWidth, s.objectHeight, sx - s.objectX, sy - s.objectY, out);
    }
  };
  Render(s, forObject, preview, width, height, [&](SampleSize) { return Visitor{s, forObject, k}; });
}

}  // namespace

void RenderAreaPreview(const PreviewSource& s, RowBuffer preview, int width, int height) {
  Render(s, false, preview, width, height, [](SampleSize) { return PlainVisitor{}; });
}

void RenderObjectPreview(const PreviewSource& s, RowBuffer preview, int width, int height) {
  Render(s, true, preview, width, height, [](SampleSize) { return PlainVisitor{}; });
}

void RenderFillPreview(const PreviewSource& s, bool forObject, RowBuffer preview, int width, int height, Sweep sweep,
                       int p1, int p2, Rgb c1, Rgb c2) {
  // The gradient is laid over the sample's columns and rows, so the preview shows its whole course
  // at reduced size.
  Render(s, forObject, preview, width, height, [&](SampleSize size) {
    return OpVisitor<FillOp>{FillOp(sweep, p1, p2, c1, c2, size.columns, size.rows), s, forObject, true};
  });
}

void RenderTransparencyPreview(const PreviewSource& s, RowBuffer preview, int width, int height, Sweep sweep, int p1,
                               int p2) {
  struct Visitor {
    const PreviewSource& s;
    TransparencyLevels levels;
    void BeginRow(int i) { levels.BeginRow(i); }
    void Pixel(uint8_t* out, int j, int sx, int sy, bool objectPixel) {
      if (!objectPixel) return;
      const int k = levels.At(j);
      // The image pixel beneath takes the place the fill colour has in FillOp, blended into the
      // object's pixel at the level for this position. The colour mask is not consulted, as in
      // AdjustTransparencyRows.
      const uint8_t* under = s.image[sy] + 3 * sx;
      for (int ch = 0; ch < 3; ++ch) out[ch] = BlendLevel(k, under[ch], out[ch]);
    }
  };
  Render(s, true, preview, width, height, [&](SampleSize size) {
    return Visitor{s, TransparencyLevels(sweep, p1, p2, size.columns, size.rows)};
  });
}

void RenderSharpenPreview(const PreviewSource& s, bool forObject, RowBuffer preview, int width, int height,
                          int amount) {
  RenderKernelPreview(s, forObject, preview, width, height, amount, Kernel3x3::Sharpen(amount));
}

void RenderBlurPreview(const PreviewSource& s, bool forObject, RowBuffer preview, int width, int height, int amount) {
  RenderKernelPreview(s, forObject, preview, width, height, amount, Kernel3x3::Blur(amount));
}

void RenderPosterizePreview(const PreviewSource& s, bool forObject, RowBuffer preview, int width, int height,
                            int levels) {
  // Posterizing does not depend on position, so the sample size is ignored.
  Render(s, forObject, preview, width, height, [&](SampleSize) {
    return OpVisitor<PosterizeOp>{PosterizeOp(levels), s, forObject, false};
  });
}

void RenderAdjustPreview(const PreviewSource& s, bool forObject, RowBuffer preview, int width, int height, bool adjust,
                         AdjustModel model, Sweep sweep, const ChannelValues& start, const ChannelValues& end) {
  // With adjust off the start and end values are ignored and the plain preview is drawn.
  if (!adjust) {
    forObject ? RenderObjectPreview(s, preview, width, height) : RenderAreaPreview(s, preview, width, height);
    return;
  }
  Render(s, forObject, preview, width, height, [&](SampleSize size) {
    return OpVisitor<AdjustOp>{AdjustOp(model, sweep, start, end, size.columns, size.rows), s, forObject, true};
  });
}

}  // namespace filters
