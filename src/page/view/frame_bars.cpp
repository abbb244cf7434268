/*
 * Finds the main frame a view sits in and switches that frame's tool bars and the Formatting bar's
 * boxes; a bar or box the lookup does not find is skipped silently.
 */
#include "page/view/frame_bars.h"

#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/view.h"

plat::MainFrame* MainFrameOfView(plat::View& view) {
  auto* child = dynamic_cast<plat::ChildFrame*>(view.GetParentFrame());
  return child ? child->GetMDIFrame() : nullptr;
}

// ShowControlBar is called only when the bar's state differs, so repeating a call changes nothing.
void ShowFrameBar(plat::MainFrame& main, unsigned barId, bool visible) {
  plat::ToolBar* bar = main.GetToolBar(barId);
  if (bar && bar->IsVisible() != visible) main.ShowControlBar(bar, visible, false);
}

void KeepFrameBarRow(plat::MainFrame& main, unsigned barId) {
  if (plat::ToolBar* bar = main.GetToolBar(barId)) main.KeepControlBarRow(bar);
}

void EnableTextStyleBoxes(plat::MainFrame& main, bool enable) {
  if (plat::ToolBar* format = main.GetToolBar(kFormatBarId))
    for (unsigned box : {kFontSizeBoxId, kParaStyleBoxId})
      if (plat::BarComboBox* combo = format->GetComboBox(box)) combo->EnableWindow(enable);
}
