#pragma once
// How the view shows its page: the rendering mode, the view options, its
// activation and its timer.

#include <string>

#include "page/engine/render_mode.h"

struct DisplayState {
  int m_nBrowserMode = kRenderNavigator;  // any other value: the program's own map
  int m_bFramesShown = 1;                 // 0: framesets laid out as their noframes content
  int m_bShowLineBreaks = 1;
  std::string m_strInstallFolder;  // set by the application (holds help/)
  int m_bActive = 0;      // the view is its frame's active one: its bars are shown
  int m_nTimerTicks = 0;  // ticks of the view's timer: the first opens the source view, the caret blinks by them
};
