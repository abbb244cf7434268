// The colour filters on the selected area of an image: each works on the
// rows and columns of the area's rectangle, changes the pixels the selection
// mask selects and the colour mask accepts, keeps every row for undo before
// touching it (AreaPixels::backupRow) and runs the progress meter. Gradients
// span the rectangle. The caller begins the image undo before and redraws
// after.
#pragma once

#include "imagefilters/adjust_color.h"
#include "imagefilters/filter_target.h"
#include "imagefilters/pixel_ops.h"

namespace filters {

void PosterizeArea(const FilterEnv& env, const AreaPixels& area, int levels);
void TintArea(const FilterEnv& env, const AreaPixels& area, Rgb foreground);
void GrayscaleArea(const FilterEnv& env, const AreaPixels& area);
// Neighbours are taken from the whole image, also outside the rectangle and
// the selection, as they were before the filter.
void SharpenArea(const FilterEnv& env, const AreaPixels& area, int amount);
void BlurArea(const FilterEnv& env, const AreaPixels& area, int amount);
// Mirror the rectangle's content from the undo copies (AreaPixels::savedRow):
// a selected pixel takes the pixel mirrored onto it when the colour mask
// accepts the arriving colour.
void FlipAreaHorizontally(const FilterEnv& env, const AreaPixels& area);
void FlipAreaVertically(const FilterEnv& env, const AreaPixels& area);
void FillArea(const FilterEnv& env, const AreaPixels& area, Sweep sweep, int p1, int p2, Rgb c1, Rgb c2);
void AdjustAreaColor(const FilterEnv& env, const AreaPixels& area, AdjustModel model, Sweep sweep,
                     const ChannelValues& start, const ChannelValues& end);

// Stamp into Selection: the object's rows repeat from the rectangle's
// top-left corner into the selected pixels; transparent object pixels leave
// the image alone, blended ones mix with it. The colour mask plays no part.
void TileObjectIntoSelection(const FilterEnv& env, const AreaPixels& area, const ObjectPixels& obj);

}  // namespace filters
