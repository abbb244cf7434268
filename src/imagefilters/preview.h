// The small previews of the filter dialogs: a nearest-neighbour sample of the
// selected area or of the current object, drawn into the top-left corner of
// a preview picture (grey elsewhere), with the dialog's operation applied to
// the pixels a plain preview shows.
#pragma once

#include <cstdint>

#include "imagefiles/row_buffer.h"
#include "imagefilters/adjust_color.h"
#include "imagefilters/pixel_ops.h"

namespace filters {

// What a preview reads of the image view.
struct PreviewSource {
  RowBuffer image = nullptr;
  int imageWidth = 0, imageHeight = 0;
  RowBuffer mask = nullptr;  // selection mask, null when the view has none
  int wholeImage = 1;
  int areaLeft = 0, areaTop = 0, areaRight = -1, areaBottom = -1;  // inclusive
  const uint8_t* colorMask = nullptr;                              // null while the mask is off
  // The current object (object previews).
  RowBuffer objectRows = nullptr;
  RowBuffer objectAlpha = nullptr;
  int objectX = 0, objectY = 0, objectWidth = 0, objectHeight = 0;
};

// The columns and rows of a sample of a w x h box inside a W x H preview.
struct SampleSize {
  int columns = 0, rows = 0;
};
SampleSize FitSample(int previewW, int previewH, int boxW, int boxH);

// The grey of everything a preview does not show.
constexpr uint8_t kPreviewGrey = 192;

// Plain previews: the selected pixels of the area; the image under the
// object with the object's visible pixels over it (blend levels not shown).
void RenderAreaPreview(const PreviewSource& source, RowBuffer preview, int width, int height);
void RenderObjectPreview(const PreviewSource& source, RowBuffer preview, int width, int height);

void RenderFillPreview(const PreviewSource& source, bool forObject, RowBuffer preview, int width, int height,
                       Sweep sweep, int p1, int p2, Rgb c1, Rgb c2);
// Objects only: the look of the object once its alpha takes the level.
void RenderTransparencyPreview(const PreviewSource& source, RowBuffer preview, int width, int height, Sweep sweep,
                               int p1, int p2);
// Amount 0 shows the plain preview; otherwise each shown pixel is filtered at
// full resolution, neighbours beyond the edge taking the nearest edge pixel.
void RenderSharpenPreview(const PreviewSource& source, bool forObject, RowBuffer preview, int width, int height,
                          int amount);
void RenderBlurPreview(const PreviewSource& source, bool forObject, RowBuffer preview, int width, int height,
                       int amount);
void RenderPosterizePreview(const PreviewSource& source, bool forObject, RowBuffer preview, int width, int height,
                            int levels);
// `adjust` false (no mode chosen yet) shows the plain preview.
void RenderAdjustPreview(const PreviewSource& source, bool forObject, RowBuffer preview, int width, int height,
                         bool adjust, AdjustModel model, Sweep sweep, const ChannelValues& start,
                         const ChannelValues& end);

}  // namespace filters
