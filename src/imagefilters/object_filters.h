// The colour filters on an object's rows: each changes, in place, the pixels
// whose alpha byte (if any) is not transparent and whose colour the colour
// mask accepts, with the progress meter running. Positions of gradients
// count in the rows given, over their width and height.
#pragma once

#include "imagefilters/adjust_color.h"
#include "imagefilters/filter_target.h"
#include "imagefilters/pixel_ops.h"

namespace filters {

void PosterizeRows(const FilterEnv& env, const ObjectPixels& obj, int levels);
// Takes the hue and saturation of `foreground`.
void TintRows(const FilterEnv& env, const ObjectPixels& obj, Rgb foreground);
void GrayscaleRows(const FilterEnv& env, const ObjectPixels& obj);
void SharpenRows(const FilterEnv& env, const ObjectPixels& obj, int amount);
void BlurRows(const FilterEnv& env, const ObjectPixels& obj, int amount);
// p1 and c1 belong to the start (left, top or centre), p2 and c2 to the end;
// evenly uses p1 and c1 alone.
void FillRows(const FilterEnv& env, const ObjectPixels& obj, Sweep sweep, int p1, int p2, Rgb c1, Rgb c2);
void AdjustColorRows(const FilterEnv& env, const ObjectPixels& obj, AdjustModel model, Sweep sweep,
                     const ChannelValues& start, const ChannelValues& end);
// Only the alpha rows change (they must exist): every byte other than 255
// keeps bit 7 and takes the level of the percentage in its low bits. The
// colour mask plays no part.
void AdjustTransparencyRows(const FilterEnv& env, const ObjectPixels& obj, Sweep sweep, int p1, int p2);

// The progress texts of the object filters.
const char* AdjustObjectColorText(AdjustModel model, Sweep sweep);

}  // namespace filters
