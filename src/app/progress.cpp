#include "app/progress.h"

#include "platform/framework/main_frame.h"
#include "platform/framework/win_app.h"

namespace {

ProgressMeterState g_Meter;

plat::StatusBar* MainStatusBar() {
  plat::WinApp* app = plat::GetApp();
  plat::MainFrame* frame = app ? app->GetMainWnd() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

void TakePaneRect(plat::StatusBar* bar) {
  plat::Rect r = bar ? bar->GetItemRect(0) : plat::Rect{};
  g_Meter.paneLeft = r.left;
  g_Meter.paneWidth = r.Width();
  g_Meter.paneHeight = r.Height();
  g_Meter.lastX = -1;
  g_Meter.lastPercent = -1;
}

}  // namespace

const ProgressMeterState& GetProgressMeterState() { return g_Meter; }

int StatusBarProgress(plat::Window* /*owner*/, int code, const std::string* text) {
  plat::StatusBar* bar = MainStatusBar();
  if (code == -1) {
    TakePaneRect(bar);
    if (bar) bar->BeginProgress(text ? *text : std::string());
  } else if (code == -2) {
    TakePaneRect(bar);
    if (bar) bar->EndProgress();
  } else if (code >= 0 && code <= 100 && code != g_Meter.lastPercent) {
    g_Meter.lastPercent = code;
    // The band covers the pane up to this column; the status bar paints at
    // once, so long work on this thread still shows its progress.
    g_Meter.lastX = code * g_Meter.paneWidth / 100;
    if (bar && code > 0) bar->SetProgress(code);
  }
  return 0;
}
