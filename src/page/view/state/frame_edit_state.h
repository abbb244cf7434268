#pragma once
// Editing a frameset page by mouse and the frame commands: the frame at the
// caret and the last frameset hit test.

#include "platform/gdi/geometry.h"

struct FrameEditState {
  int m_nFramesetPos = -1, m_nCaretFrameIndex = -1;
  plat::Point m_ptFramesetClick{};
  plat::Rect m_rcFramesetHit{};
};
