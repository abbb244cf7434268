#pragma once
// Helpers for owner-drawn controls: the system colours and the frame of a
// push button, drawn through Dc so owner-draw code stays platform-neutral.
#include "platform/gdi/dc.h"
#include "platform/gdi/geometry.h"

namespace plat {

constexpr int COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
              COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18,
              COLOR_BTNHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22;
// The colour of a display element, from the desktop's current palette.
ColorRef GetSysColor(int index);

constexpr unsigned DFC_BUTTON = 4;
constexpr unsigned DFCS_BUTTONPUSH = 0x10, DFCS_INACTIVE = 0x100, DFCS_PUSHED = 0x200;
// Draws a push-button frame filling `rect` (raised, or sunken when pushed),
// with the face colour inside. Other types draw nothing and return false.
bool DrawFrameControl(Dc& dc, const Rect& rect, unsigned type, unsigned state);

}  // namespace plat
