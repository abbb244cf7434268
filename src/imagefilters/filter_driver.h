// The loops every colour filter runs: the progress meter, the rows of an
// object or of the selected area, and the pixels each may change.
#pragma once

#include <algorithm>
#include <string>

#include "imagefilters/filter_target.h"

namespace filters {

// Starts the meter on construction and ends it on destruction.
class ProgressRun {
 public:
  ProgressRun(const FilterEnv& env, const char* text) : env_(env) {
    if (env_.progress) {
      const std::string t = text;
      env_.progress(-1, &t);
    }
  }
  ~ProgressRun() {
    if (env_.progress) env_.progress(-2, nullptr);
  }
  ProgressRun(const ProgressRun&) = delete;
  ProgressRun& operator=(const ProgressRun&) = delete;
  // Reports step of steps; true when the meter asks to stop.
  bool Stop(int step, int steps) const { return env_.progress && env_.progress(step * 100 / steps, nullptr) != 0; }

 private:
  const FilterEnv& env_;
};

// The operation on `count` pixels from `row`, the first at position
// `first`: a whole run at once where the operation knows how.
template <class Op>
void ApplyToRun(Op& op, uint8_t* row, int first, int count) {
  if constexpr (requires { op.ApplyRow(row, count); }) {
    op.ApplyRow(row, count);
  } else {
    for (int x = 0; x < count; ++x) op.Apply(row + 3 * x, first + x);
  }
}

// An object's pixels change only where the alpha byte (if any) is not
// transparent and the colour mask accepts the colour.
template <class Op>
void RunOnObject(const FilterEnv& env, const ObjectPixels& obj, const char* text, Op& op) {
  if (!obj.rows || obj.width <= 0 || obj.height <= 0) return;
  ProgressRun run(env, text);
  for (int i = 0; i < obj.height; ++i) {
    if (run.Stop(i, obj.height)) break;
    uint8_t* row = obj.rows[i];
    const uint8_t* alpha = obj.alpha ? obj.alpha[i] : nullptr;
    if (!row) continue;
    op.BeginRow(i);
    if (!alpha && !env.colorMask) {  // every pixel changes: no test per pixel
      ApplyToRun(op, row, 0, obj.width);
      continue;
    }
    for (int x = 0; x < obj.width; ++x) {
      uint8_t* p = row + 3 * x;
      if ((alpha && (alpha[x] & 0x80)) || !ColorMaskAllowsPixel(env.colorMask, p)) continue;
      op.Apply(p, x);
    }
  }
}

// The area's rectangle, clipped to the image; false when nothing is left.
inline bool ClipArea(const AreaPixels& area, int& x0, int& y0, int& x1, int& y1) {
  x0 = std::max(area.left, 0);
  y0 = std::max(area.top, 0);
  x1 = std::min(area.right, area.width - 1);
  y1 = std::min(area.bottom, area.height - 1);
  return area.image && x0 <= x1 && y0 <= y1;
}

inline void BackupAreaRow(const AreaPixels& area, int y) {
  if (area.backupRow) area.backupRow(y);
}

// An area's pixels change where the selection mask selects them and the
// colour mask accepts their colour; positions count from the rectangle's
// top-left corner. Each row is kept for undo before it is touched.
template <class Op>
void RunOnArea(const FilterEnv& env, const AreaPixels& area, const char* text, Op& op) {
  int x0, y0, x1, y1;
  if (!ClipArea(area, x0, y0, x1, y1)) return;
  ProgressRun run(env, text);
  for (int y = y0; y <= y1; ++y) {
    if (run.Stop(y - y0, y1 - y0 + 1)) break;
    BackupAreaRow(area, y);
    uint8_t* row = area.image[y];
    const uint8_t* mask = area.mask ? area.mask[y] : nullptr;
    if (!row || MaskRowExcluded(mask)) continue;
    op.BeginRow(y - y0);
    if ((!mask || mask[0] != 0) && !env.colorMask) {  // the whole row is selected
      ApplyToRun(op, row + 3 * x0, 0, x1 - x0 + 1);
      continue;
    }
    for (int x = x0; x <= x1; ++x) {
      uint8_t* p = row + 3 * x;
      if (!MaskSelects(mask, x) || !ColorMaskAllowsPixel(env.colorMask, p)) continue;
      op.Apply(p, x - x0);
    }
  }
}

}  // namespace filters
