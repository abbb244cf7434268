#pragma once
// The page view's state, one struct per concern, as the page record is built
// from its pen, table and font states. The view holds one of each; the code
// of a concern reads and writes its own struct.

#include <functional>
#include <string>

#include "page/engine/render_mode.h"
#include "page/view/input/mouse_overlay.h"
#include "platform/gdi/geometry.h"

class CQuorinView;

// What the program's settings give a new page view.
struct ViewOptions {
  int browserMode = kRenderNavigator;
  plat::ColorRef caretColor = 0;
  std::string installFolder;  // holds help/
};

// The settings' values as a view takes them: default_browser 1 renders in
// Internet Explorer mode, any other value in Navigator mode; the caret colour
// from its red, green and blue parts.
ViewOptions ViewOptionsFromSettings(int defaultBrowser, int red, int green, int blue);

// How the view shows its page: the rendering mode and the view options.
struct DisplayState {
  int m_nBrowserMode = kRenderNavigator;  // any other value: the program's own map
  int m_bFramesShown = 1;                 // 0: framesets laid out as their noframes content
  int m_bShowLineBreaks = 1;
  std::string m_strInstallFolder;  // set by the application (holds help/)
};

// Editing a frameset page by mouse and the frame commands: the frame at the
// caret and the last frameset hit test.
struct FrameEditState {
  int m_nFramesetPos = -1, m_nCaretFrameIndex = -1;
  plat::Point m_ptFramesetClick{};
  plat::Rect m_rcFramesetHit{};
};

// The drags a mouse press starts and the context menu.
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
