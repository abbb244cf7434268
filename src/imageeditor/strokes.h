// The paint callbacks of the image view's tools: one call does the whole
// effect of one brush dab (or one click) at an image point. Brushes paint
// the document's rows; trim and blend change the current object's alpha;
// the plotters change the selection mask.
#pragma once

#include "imagefiles/row_buffer.h"

class CImageView;
class CLayer;

// (view, image x, image y, red, green, blue, button 1 left / 2 middle / 3 right)
using StrokeCallback = void (*)(CImageView* view, int x, int y, int red, int green, int blue, int button);

// ---- Brushes (the dab's top-left corner is at the point)
void PaintDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void AirbrushDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void GrabColorDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void RecolorDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void BlurDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void SharpenDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void GrayscaleDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void PosterizeDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void AdjustColorDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void SmudgeDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void ShuffleDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void StampObjectDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void StampRecolorDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void TextureObjectDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void TextureRecolorDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
// Right button: UntrimDab / UnblendDab.
void TrimDab(CImageView* view, int x, int y, int red, int green, int blue, int button);
void BlendDab(CImageView* view, int x, int y, int red, int green, int blue, int button);

// ---- Click actions
void ZoomClick(CImageView* view, int x, int y, int red, int green, int blue, int button);
// The 4-connected region of the seed's colour, bounded by the area.
void FloodFill(CImageView* view, int x, int y, int red, int green, int blue, int button);
// Makes transparent the smooth region of the current object around the point.
void FloodTrimPlot(CImageView* view, int x, int y, int red, int green, int blue, int button);
void TextAddPlot(CImageView* view, int x, int y, int red, int green, int blue, int button);

// ---- Selection-mask plotters (the colour is not used)
void HighlightBrushPlot(CImageView* view, int x, int y, int red, int green, int blue, int button);
void UnhighlightBrushPlot(CImageView* view, int x, int y, int red, int green, int blue, int button);
void HighlightPixelPlot(CImageView* view, int x, int y, int red, int green, int blue, int button);
void UnhighlightPixelPlot(CImageView* view, int x, int y, int red, int green, int blue, int button);
void FreehandPathPlot(CImageView* view, int x, int y, int red, int green, int blue, int button);
void BrushSelectPlot(CImageView* view, int x, int y, int red, int green, int blue, int button);
void MagicWandPlot(CImageView* view, int x, int y, int red, int green, int blue, int button);

// The current object's alpha rows, made (opaque) when it has none.
RowBuffer EnsureObjectAlpha(CLayer* object);

// The shuffle and texture brushes draw from this generator (0..32767);
// tests seed it for repeatable pixels.
void SeedStrokeRandom(unsigned seed);
