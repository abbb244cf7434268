// The progress meter long operations draw into the status bar's message
// pane, and the state it keeps between its start and end calls.
#pragma once

#include <string>

namespace plat {
class Window;
}

// `code` -1 starts the meter showing `text`, 0..100 sets the percentage,
// -2 ends it (the idle message comes back). `owner` is not read. Always 0:
// the meter offers no way to cancel.
int StatusBarProgress(plat::Window* owner, int code, const std::string* text = nullptr);

// What the meter last drew (tests and callers that want to know).
struct ProgressMeterState {
  int paneLeft = 0, paneWidth = 0, paneHeight = 0;
  int lastX = -1;        // last filled column, relative to the pane's left edge
  int lastPercent = -1;  // last percentage shown
};
const ProgressMeterState& GetProgressMeterState();
