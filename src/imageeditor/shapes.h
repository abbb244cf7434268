// Integer rasterisers of the shape tools. Outlines call a stroke callback
// at every point (so the current brush paints them, or a plotter marks the
// selection mask); fills write the colour into the image rows under the
// area and colour-mask rules, without a brush.
#pragma once

#include "imageeditor/strokes.h"

void DrawLine(CImageView* view, int x0, int y0, int x1, int y1, int red, int green, int blue, StrokeCallback callback,
              int button);
// Four lines with the view's paint callback.
void DrawRectangleFrame(CImageView* view, int x0, int y0, int x1, int y1, int red, int green, int blue, int button);
// Centred on (cx, cy) with radii |x1 - cx| and |y1 - cy|.
void DrawEllipse(CImageView* view, int cx, int cy, int x1, int y1, int red, int green, int blue, StrokeCallback callback,
                 int button);
void FillEllipse(CImageView* view, int cx, int cy, int x1, int y1, int red, int green, int blue);
void DrawRoundedFrame(CImageView* view, int x0, int y0, int x1, int y1, int red, int green, int blue,
                      StrokeCallback callback, int button);
void DrawEllipseCorners(CImageView* view, int left, int top, int right, int bottom, int red, int green, int blue,
                        StrokeCallback callback, int button);
void FillRoundedRectangle(CImageView* view, int x0, int y0, int x1, int y1, int red, int green, int blue,
                          StrokeCallback callback, int button);
void FillRoundedCaps(CImageView* view, int left, int top, int right, int bottom, int red, int green, int blue,
                     StrokeCallback callback, int button);
// Columns x0..x1-1 and rows y0..y1-1 of the ordered corners.
void FillRectangle(CImageView* view, int x0, int y0, int x1, int y1, int red, int green, int blue);
