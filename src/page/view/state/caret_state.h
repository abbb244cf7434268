#pragma once
// The caret as it is drawn: blink phase, whether it is drawn by inverting,
// and its colour.

#include "platform/gdi/geometry.h"

struct CaretState {
  int m_bBlinkOn = 1;
  int m_bInvertCaret = 1;  // 0: filled with the caret colour (a page with a background image)
  plat::ColorRef m_crCaret = 0;
};
