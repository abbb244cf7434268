/*
 * Changes the pixels of a selected area in place, row by row. Filters that need no other pixel
 * than the one they change hand an op object to RunOnArea. Sharpening, blurring, flipping and
 * tiling have loops of their own because they read from other places, and must not read a pixel
 * they have already changed. Those loops share an order: ask the progress run whether to stop,
 * back up the row, then write to it. A stop leaves the rows done so far changed, so going back is
 * up to the caller's undo.
 */
#include "imagefilters/area_filters.h"

#include <cstring>
#include <utility>
#include <vector>

#include "imagefilters/convolve.h"
#include "imagefilters/filter_driver.h"

namespace filters {

void PosterizeArea(const FilterEnv& env, const AreaPixels& area, int levels) {
  PosterizeOp op(levels);
  RunOnArea(env, area, "Posterizing area", op);
}

void TintArea(const FilterEnv& env, const AreaPixels& area, Rgb foreground) {
  TintOp op(foreground);
  RunOnArea(env, area, "Recoloring area", op);
}

void GrayscaleArea(const FilterEnv& env, const AreaPixels& area) {
  GrayscaleOp op;
  RunOnArea(env, area, "Grayscaling area", op);
}

void FillArea(const FilterEnv& env, const AreaPixels& area, Sweep sweep, int p1, int p2, Rgb c1, Rgb c2) {
  int x0, y0, x1, y1;
  if (!ClipArea(area, x0, y0, x1, y1)) return;
  // The bounds are inclusive, hence the + 1: columns 10 to 19 make a gradient 10 wide. The op
  // needs this size when it is built, so the area is clipped before RunOnArea is called.
  FillOp op(sweep, p1, p2, c1, c2, x1 - x0 + 1, y1 - y0 + 1);
  RunOnArea(env, area, "Filling area", op);
}

void AdjustAreaColor(const FilterEnv& env, const AreaPixels& area, AdjustModel model, Sweep sweep,
                     const ChannelValues& start, const ChannelValues& end) {
  int x0, y0, x1, y1;
  if (!ClipArea(area, x0, y0, x1, y1)) return;
  AdjustOp op(model, sweep, start, end, x1 - x0 + 1, y1 - y0 + 1);
  RunOnArea(env, area, "Adjusting color area", op);
}

namespace {

// Filters in place while reading unfiltered neighbours. The row below has not been reached yet, so
// it is read from the image; the row above may already be changed, so its copy in `previous` is
// used. At the top of the loop `previous` holds the original of row y - 1 exactly when
// previousKept is true. The copies span the full image width because the neighbours may lie
// outside the rectangle.
void ConvolveArea(const FilterEnv& env, const AreaPixels& area, const Kernel3x3& k, const char* text) {
  int x0, y0, x1, y1;
  if (!ClipArea(area, x0, y0, x1, y1)) return;
  const size_t rowBytes = static_cast<size_t>(area.width) * 3;
  // The original of the row above (above the rectangle it never changes)
  // and of the row being changed.
  std::vector<uint8_t> previous(rowBytes), current(rowBytes);
  bool previousKept = false;
  ProgressRun run(env, text);
  for (int y = y0; y <= y1; ++y) {
    if (run.Stop(y - y0, y1 - y0 + 1)) break;
    BackupAreaRow(area, y);
    uint8_t* row = area.image[y];
    const bool hasAbove = y > 0, hasBelow = y < area.height - 1;
    if (!row) {
      // The next row must not use the stale copy. It finds this null row in the image instead and
      // is left unfiltered.
      previousKept = false;
      continue;
    }
    std::memcpy(current.data(), row, rowBytes);
    const uint8_t* mask = area.mask ? area.mask[y] : nullptr;
    const uint8_t* above = hasAbove ? (previousKept ? previous.data() : area.image[y - 1]) : nullptr;
    const uint8_t* below = hasBelow ? area.image[y + 1] : nullptr;
    // A null neighbour at the image's edge is normal and Convolve3x3Row leaves it out of the sum
    // and divisor. A null row inside the image is different: the current row is then skipped.
    const bool missingNeighbourRow = (hasAbove && !above) || (hasBelow && !below);
    if (!missingNeighbourRow && !MaskRowExcluded(mask)) {
      const uint8_t* original = current.data();
      const uint8_t* colorMask = env.colorMask;
      Convolve3x3Row(k, above, original, below, row, area.width, x0, x1 + 1,
                     [&](int x) { return MaskSelects(mask, x) && ColorMaskAllowsPixel(colorMask, original + 3 * x); });
    }
    // Runs for skipped rows too, since the next row still needs this one as its neighbour above.
    // Swapping saves a copy; the old contents are overwritten on the next pass.
    std::swap(previous, current);
    previousKept = true;
  }
}

// Runs `mirror(y, sourceRow)` for each row of the rectangle that may change,
// after keeping the rows it reads and writes for undo.
template <class Mirror>
void FlipArea(const FilterEnv& env, const AreaPixels& area, const char* text, bool vertical, Mirror mirror) {
  int x0, y0, x1, y1;
  if (!ClipArea(area, x0, y0, x1, y1)) return;
  ProgressRun run(env, text);
  for (int y = y0; y <= y1; ++y) {
    if (run.Stop(y - y0, y1 - y0 + 1)) break;
    const int source = vertical ? y0 + y1 - y : y;
    BackupAreaRow(area, y);
    // With rows 10 to 19, row 12 takes row 17 and later row 17 takes row 12, which has changed by
    // then. Reading the saved copies makes this work, provided a second backup of a row keeps its
    // first copy. The source is backed up here because its own turn may still be to come.
    if (vertical) BackupAreaRow(area, source);
    uint8_t* row = area.image[y];
    const uint8_t* saved = area.savedRow ? area.savedRow(source) : nullptr;
    const uint8_t* mask = area.mask ? area.mask[y] : nullptr;
    if (!row || !saved || MaskRowExcluded(mask)) continue;
    // mask[0] is read as a flag for the whole row, not as the first pixel. Without a colour mask
    // there is then nothing to test per pixel.
    if ((!mask || mask[0] != 0) && !env.colorMask) {  // the whole row is selected
      if (vertical) {
        std::memcpy(row + 3 * x0, saved + 3 * x0, static_cast<size_t>(x1 - x0 + 1) * 3);
      } else {
        for (int x = x0; x <= x1; ++x) {
          const uint8_t* from = saved + 3 * mirror(x, x0, x1);
          uint8_t* to = row + 3 * x;
          to[0] = from[0], to[1] = from[1], to[2] = from[2];
        }
      }
      continue;
    }
    for (int x = x0; x <= x1; ++x) {
      if (!MaskSelects(mask, x)) continue;
      const uint8_t* from = saved + 3 * mirror(x, x0, x1);
      if (!ColorMaskAllowsPixel(env.colorMask, from)) continue;
      std::memcpy(row + 3 * x, from, 3);
    }
  }
}

}  // namespace

void SharpenArea(const FilterEnv& env, const AreaPixels& area, int amount) {
  ConvolveArea(env, area, Kernel3x3::Sharpen(amount), "Sharpening area");
}

void BlurArea(const FilterEnv& env, const AreaPixels& area, int amount) {
  ConvolveArea(env, area, Kernel3x3::Blur(amount), "Blurring area");
}

void FlipAreaHorizontally(const FilterEnv& env, const AreaPixels& area) {
  // With columns 4 to 9, column 5 takes 4 + 9 - 5 = 8. The source is the saved copy, so
  // overwriting from left to right loses nothing.
  FlipArea(env, area, "Flipping Horizontally area", false, [](int x, int x0, int x1) { return x0 + x1 - x; });
}

void FlipAreaVertically(const FilterEnv& env, const AreaPixels& area) {
  // Columns stay where they are; FlipArea picks the mirrored row itself.
  FlipArea(env, area, "Flipping Vertically area", true, [](int x, int, int) { return x; });
}

void TileObjectIntoSelection(const FilterEnv& env, const AreaPixels& area, const ObjectPixels& obj) {
  int x0, y0, x1, y1;
  if (!obj.rows || obj.width <= 0 || obj.height <= 0 || !ClipArea(area, x0, y0, x1, y1)) return;
  ProgressRun run(env, "Tiling object");
  for (int y = y0; y <= y1; ++y) {
    if (run.Stop(y - y0, y1 - y0 + 1)) break;
    BackupAreaRow(area, y);
    uint8_t* row = area.image[y];
    const uint8_t* mask = area.mask ? area.mask[y] : nullptr;
    const int ty = (y - y0) % obj.height;
    const uint8_t* source = obj.rows[ty];
    const uint8_t* alpha = obj.alpha ? obj.alpha[ty] : nullptr;
    if (!row || !source || MaskRowExcluded(mask)) continue;
    for (int x = x0; x <= x1; ++x) {
      if (!MaskSelects(mask, x)) continue;
      // Tiles start at the clipped corner: with x0 = 10 and an object 8 wide, column 27 takes
      // object column 17 % 8 = 1.
      const int tx = (x - x0) % obj.width;
      const int a = alpha ? alpha[tx] : 0;
      // Levels from 128 up mean transparent and must be skipped before blending, where 127 - a
      // would be a negative table index. For a = 32, an object value of 200 over 100 gives 149 +
      // 25 = 174.
      if (a & 0x80) continue;
      uint8_t* p = row + 3 * x;
      const uint8_t* s = source + 3 * tx;
      // The alpha level is the weight of the image underneath.
      for (int ch = 0; ch < 3; ++ch) p[ch] = a == 0 ? s[ch] : BlendLevel(127 - a, s[ch], p[ch]);
    }
  }
}

}  // namespace filters
