/*
 * Applies the colour filters to an object's rows in place. Filters that need only a pixel's own
 * colour and position build an operation and hand it to RunOnObject, which walks the rows, tests
 * alpha and the colour mask and runs the meter. Sharpen and blur share a separate loop because
 * they read neighbouring rows; the transparency filter has its own because it writes alpha bytes
 * instead of colours. A stop request ends a loop between rows, and the rows already done stay
 * changed.
 */
#include "imagefilters/object_filters.h"

#include <cstring>
#include <utility>
#include <vector>

#include "imagefilters/convolve.h"
#include "imagefilters/filter_driver.h"

namespace filters {

void PosterizeRows(const FilterEnv& env, const ObjectPixels& obj, int levels) {
  PosterizeOp op(levels);
  RunOnObject(env, obj, "Posterizing object", op);
}

void TintRows(const FilterEnv& env, const ObjectPixels& obj, Rgb foreground) {
  TintOp op(foreground);
  RunOnObject(env, obj, "Tinting object", op);
}

void GrayscaleRows(const FilterEnv& env, const ObjectPixels& obj) {
  GrayscaleOp op;
  RunOnObject(env, obj, "Grayscaling object", op);
}

namespace {

// Keeps copies of the original row above and of the row being changed, so
// every neighbour is read as it was before the filter.
void ConvolveObject(const FilterEnv& env, const ObjectPixels& obj, const Kernel3x3& k, const char* text) {
  if (!obj.rows || obj.width <= 0 || obj.height <= 0) return;
  const size_t rowBytes = static_cast<size_t>(obj.width) * 3;
  std::vector<uint8_t> previous(rowBytes), current(rowBytes);
  ProgressRun run(env, text);
  for (int i = 0; i < obj.height; ++i) {
    if (run.Stop(i, obj.height)) break;
    uint8_t* row = obj.rows[i];
    std::memcpy(current.data(), row, rowBytes);
    // Row i - 1 has already been overwritten, so its original comes from the copy, while row i + 1
    // is still untouched and is read in place. This holds only while the rows run from top to
    // bottom.
    const uint8_t* above = i > 0 ? previous.data() : nullptr;
    const uint8_t* below = i < obj.height - 1 ? obj.rows[i + 1] : nullptr;
    const uint8_t* alpha = obj.alpha ? obj.alpha[i] : nullptr;
    const uint8_t* colorMask = env.colorMask;
    const uint8_t* original = current.data();
    Convolve3x3Row(k, above, original, below, row, obj.width, 0, obj.width, [&](int x) {
      return !(alpha && (alpha[x] & 0x80)) && ColorMaskAllowsPixel(colorMask, original + 3 * x);
    });
    // Hands this row's original to the next pass as the row above without copying; the other
    // buffer is refilled by the next memcpy.
    std::swap(previous, current);
  }
}

}  // namespace

void SharpenRows(const FilterEnv& env, const ObjectPixels& obj, int amount) {
  ConvolveObject(env, obj, Kernel3x3::Sharpen(amount), "Sharpening object");
}

void BlurRows(const FilterEnv& env, const ObjectPixels& obj, int amount) {
  ConvolveObject(env, obj, Kernel3x3::Blur(amount), "Bluring object");
}

void FillRows(const FilterEnv& env, const ObjectPixels& obj, Sweep sweep, int p1, int p2, Rgb c1, Rgb c2) {
  FillOp op(sweep, p1, p2, c1, c2, obj.width, obj.height);
  RunOnObject(env, obj, "Filling object", op);
}

const char* AdjustObjectColorText(AdjustModel model, Sweep sweep) {
  return model == AdjustModel::Hsc && sweep == Sweep::Circular ? "Adjusting color of object" : "Adjusting object color";
}

void AdjustColorRows(const FilterEnv& env, const ObjectPixels& obj, AdjustModel model, Sweep sweep,
                     const ChannelValues& start, const ChannelValues& end) {
  AdjustOp op(model, sweep, start, end, obj.width, obj.height);
  RunOnObject(env, obj, AdjustObjectColorText(model, sweep), op);
}

void AdjustTransparencyRows(const FilterEnv& env, const ObjectPixels& obj, Sweep sweep, int p1, int p2) {
  if (!obj.alpha || obj.width <= 0 || obj.height <= 0) return;
  TransparencyLevels levels(sweep, p1, p2, obj.width, obj.height);
  ProgressRun run(env, "Adjusting object transparency");
  for (int i = 0; i < obj.height; ++i) {
    if (run.Stop(i, obj.height)) break;
    uint8_t* alpha = obj.alpha[i];
    if (!alpha) continue;
    levels.BeginRow(i);
    // A byte 0x9A with level 0x20 becomes 0x80 | 0x20 = 0xA0, so a transparent pixel stays
    // transparent.
    for (int x = 0; x < obj.width; ++x)
      if (alpha[x] != 255) alpha[x] = static_cast<uint8_t>((alpha[x] & 0x80) | levels.At(x));
  }
}

}  // namespace filters
