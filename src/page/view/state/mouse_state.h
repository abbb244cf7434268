#pragma once
// The drags a mouse press starts and the context menu.

#include <functional>
#include <string>

#include "page/view/input/mouse_overlay.h"
#include "platform/gdi/geometry.h"

class CQuorinView;

struct MouseState {
  int m_bDragSelecting = 0;
  // Rubber bands and the drop caret, painted over the page.
  MouseOverlay m_Overlay;
  CQuorinView* m_pDropTarget = nullptr;  // the page view under a text drag-move
  int m_bAreaDrag = 0;                   // a press on the selected image started an image-map drag
  unsigned m_nContextMenuShown = 0;      // resource id of the last context menu shown
  // Inserts the first local file of a desktop drop at the drop point.
  std::function<void(const std::string& path, plat::Point point)> m_DropFileHandler;
};
