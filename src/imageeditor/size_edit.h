// The proportional size editing the Size/Rotate, Object Attributes and
// Resize Image dialogs share: pixels and percentages of a reference size
// kept in step as the user types, plain arithmetic without a window.
#pragma once

class CLayer;

struct SizeFields {
  int refWidth = 1, refHeight = 1;  // what 100 percent stands for (never 0)
  int widthPixels = 0, heightPixels = 0;
  int widthScale = 100, heightScale = 100;
  int angle = 0;  // whole degrees
  bool proportional = true;

  // The object's angle and sizes: references from its original and target
  // sizes (its current size where one of them is 0).
  static SizeFields ForObject(const CLayer& object);
  // A plain reference size at 100 percent.
  static SizeFields ForSize(int width, int height);

  // Each returns false when the typed value changed nothing else.
  bool WidthPixelsTyped(int pixels);
  bool WidthScaleTyped(int scale);
  bool HeightPixelsTyped(int pixels);
  bool HeightScaleTyped(int scale);
  void RotateBy90(bool clockwise);
};

// Degrees of an object's angle (truncated) and back.
int DegreesOfRadians(double radians);
double RadiansOfDegrees(int degrees);
