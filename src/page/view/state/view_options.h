#pragma once
// What the program's settings give a new page view.

#include <string>

#include "page/engine/render_mode.h"
#include "platform/gdi/geometry.h"

struct ViewOptions {
  int browserMode = kRenderNavigator;
  plat::ColorRef caretColor = 0;
  std::string installFolder;  // holds help/
};

// The settings' values as a view takes them: default_browser 1 renders in
// Internet Explorer mode, any other value in Navigator mode; the caret colour
// from its red, green and blue parts.
ViewOptions ViewOptionsFromSettings(int defaultBrowser, int red, int green, int blue);
