// The mouse tools of the image view. The view owns one tool object and
// hands it every press, move and release; the tool turns them into rubber
// bands, undo records, calls of the view's paint callback at image points,
// area-selection changes and object moves, resizes and rotations.
#pragma once

#include <memory>

#include "platform/gdi/geometry.h"

class CImageView;

// Tool numbers (the tool commands' order).
enum ImageToolNumber {
  TOOL_FREEHAND = 1,
  TOOL_DRAG_BOX = 2,
  TOOL_MOVE_OBJECT = 3,
  TOOL_ZOOM = 4,
  TOOL_AIRBRUSH = 5,
  TOOL_GRAB_COLOR = 6,
  TOOL_TRIM = 21,
  TOOL_BLEND = 22,
  TOOL_LINES = 23,
  TOOL_CONNECTED_LINES = 24,
  TOOL_FLOOD_FILL = 25,
  TOOL_BRUSH_SELECT = 32,
  TOOL_MAGIC_WAND = 33,
  TOOL_DRAG_FREEHAND = 34,
  TOOL_SIZE = 35,
  TOOL_ROTATE = 36,
  TOOL_EDIT_TEXT = 37,
  TOOL_TEXT_ADD = 65,
  TOOL_FLOOD_TRIM = 67,
};

class CImageTool {
 public:
  virtual ~CImageTool() = default;
  virtual void OnLButtonDown(CImageView* view, unsigned flags, plat::Point point) = 0;
  virtual void OnLButtonUp(CImageView* view, unsigned flags, plat::Point point) = 0;
  virtual void OnMouseMove(CImageView* view, unsigned flags, plat::Point point) = 0;
  virtual void OnMButtonDown(CImageView* view, unsigned flags, plat::Point point) = 0;
  virtual void OnMButtonUp(CImageView* view, unsigned flags, plat::Point point) = 0;
  virtual void OnRButtonDown(CImageView* view, unsigned flags, plat::Point point) = 0;
  virtual void OnRButtonUp(CImageView* view, unsigned flags, plat::Point point) = 0;
  virtual void OnLButtonDblClk(CImageView* view, unsigned flags, plat::Point point) = 0;

 protected:
  // Anchor (client), previous point (image), current point (client and image).
  int m_anchorX = 0, m_anchorY = 0;
  int m_prevX = 0, m_prevY = 0;
  int m_curX = 0, m_curY = 0;
  int m_curImageX = 0, m_curImageY = 0;
};

// The tool object a tool number makes, with its flags set; null for the
// numbers that are not tools.
std::unique_ptr<CImageTool> MakeImageTool(int tool);

// The five tool classes (each in its own file).
std::unique_ptr<CImageTool> MakePaintTool(int tool);
std::unique_ptr<CImageTool> MakeConnectedLinesTool();
std::unique_ptr<CImageTool> MakeDragBoxTool();
std::unique_ptr<CImageTool> MakeObjectTool();
std::unique_ptr<CImageTool> MakeDragFreehandTool();

// Object-tool geometry: the sizing handle at an image point (1 top,
// 2 bottom, 3 left, 4 right, 5..8 the corners top-left, top-right,
// bottom-left, bottom-right; 0 none), and the working size after a handle
// moved by (dx, dy) (symmetric about the centre; corners keep the press
// proportions; never below 1).
class CLayer;
int HitSizingHandle(const CLayer& object, plat::Point imagePoint);
void SizeForHandleDrag(int handle, int dx, int dy, int pressWidth, int pressHeight, int& width, int& height);
