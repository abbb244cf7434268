/*
 * Keeps pixel sizes and percentages in step while one of them is edited. The two factories set a
 * reference size of at least 1, which the percentages divide by; each Typed method stores the
 * typed value, derives its partner on the same axis and, when proportional, the other axis from
 * the reference ratio. Results are truncated, so a value that already fits is kept rather than
 * recomputed.
 */
#include "imageeditor/size_edit.h"

#include <algorithm>
#include <cstdlib>

#include "imageeditor/layer.h"

namespace {

// The reference must not be 0. The result is truncated: 1 of 3 gives 33.
int Percent(int pixels, int reference) { return static_cast<int>(static_cast<double>(pixels) / reference * 100); }

// Two percentages count as proportional within 4 % of the larger one.
bool CloseEnough(int a, int b) { return std::abs(a - b) * 100 <= std::max(a, b) * 4; }

// The reference of one axis: original x current / target, or the current
// size where the original or the target is 0 (never 0 itself).
int Reference(int original, int current, int target) {
  // Original 800, current 300 and target 400 give 600, so the object shows as 50 percent. The
  // product is 64-bit because two sizes multiplied can overflow an int.
  const long long r = original > 0 && target > 0 ? static_cast<long long>(original) * current / target : current;
  return static_cast<int>(std::max<long long>(r, 1));
}

}  // namespace

// The factor is slightly above 180 / pi, so an exact quarter turn gives about 90.00008 and
// truncates to 90, not 89.
int DegreesOfRadians(double radians) { return static_cast<int>(radians * 57.29582790879778); }
double RadiansOfDegrees(int degrees) { return degrees * 0.01745327777777778; }

SizeFields SizeFields::ForObject(const CLayer& o) {
  SizeFields f;
  f.refWidth = Reference(o.m_origWidth, o.m_width, o.m_targetWidth);
  f.refHeight = Reference(o.m_origHeight, o.m_height, o.m_targetHeight);
  f.widthPixels = o.m_width;
  f.heightPixels = o.m_height;
  f.widthScale = Percent(f.widthPixels, f.refWidth);
  f.heightScale = Percent(f.heightPixels, f.refHeight);
  f.angle = DegreesOfRadians(o.m_angle);
  f.proportional = CloseEnough(f.widthScale, f.heightScale);
  return f;
}

SizeFields SizeFields::ForSize(int width, int height) {
  SizeFields f;
  f.refWidth = std::max(width, 1);
  f.refHeight = std::max(height, 1);
  f.widthPixels = width;
  f.heightPixels = height;
  return f;
}

bool SizeFields::WidthPixelsTyped(int pixels) {
  widthPixels = pixels;
  const int scale = Percent(pixels, refWidth);
  // With a reference of 1000 x 500, going from 500 to 501 stays at 50 percent and the height does
  // not follow; 750 gives 75 percent and a height of 375.
  if (scale == widthScale) return false;
  widthScale = scale;
  const int h = static_cast<int>(static_cast<long long>(pixels) * refHeight / refWidth);
  if (proportional && h != heightPixels) {
    heightPixels = h;
    heightScale = Percent(h, refHeight);
  }
  return true;
}

bool SizeFields::WidthScaleTyped(int scale) {
  widthScale = scale;
  // 501 of 1000 already reads 50 percent, so typing 50 keeps 501 instead of replacing it with 500.
  if (Percent(widthPixels, refWidth) == scale) return false;
  const int w = static_cast<int>(refWidth * (scale * 0.01));
  // A small reference can map a new percentage to the same pixels: 50 percent of 3 is still 1.
  if (w == widthPixels) return false;
  widthPixels = w;
  const int h = static_cast<int>(static_cast<long long>(w) * refHeight / refWidth);
  if (proportional && h != heightPixels) {
    heightPixels = h;
    heightScale = Percent(h, refHeight);
  }
  return true;
}

bool SizeFields::HeightPixelsTyped(int pixels) {
  heightPixels = pixels;
  heightScale = Percent(pixels, refHeight);
  // The height that the present width stands for; typing it keeps the width. With reference 1000 x
  // 333 and width 500 it is 166, while converting 166 back would give 498.
  const int matching = static_cast<int>(static_cast<long long>(refHeight) * widthPixels / refWidth);
  if (!proportional || pixels == matching) return true;
  widthPixels = static_cast<int>(static_cast<long long>(pixels) * refWidth / refHeight);
  widthScale = Percent(widthPixels, refWidth);
  return true;
}

bool SizeFields::HeightScaleTyped(int scale) {
  heightScale = scale;
  if (Percent(heightPixels, refHeight) == scale) return false;
  const int h = static_cast<int>(refHeight * (scale * 0.01));
  if (h == heightPixels) return false;
  heightPixels = h;
  const int matching = static_cast<int>(static_cast<long long>(refHeight) * widthPixels / refWidth);
  if (proportional && h != matching) {
    widthPixels = static_cast<int>(static_cast<long long>(h) * refWidth / refHeight);
    widthScale = Percent(widthPixels, refWidth);
  }
  return true;
}

// An angle in 0..359 stays in that range: 270 clockwise gives 0, and 0 the other way gives 270.
void SizeFields::RotateBy90(bool clockwise) {
  if (clockwise)
    angle = angle + 90 >= 360 ? angle - 270 : angle + 90;
  else
    angle = angle - 90 < 0 ? angle + 270 : angle - 90;
}
