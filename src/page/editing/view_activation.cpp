// The main frame's bars follow the page view that becomes active: the image
// editor's bars go, the page bars come back as their show flags say, the
// Test View Navigation bar shows only for a browse view with its own page,
// and the font size and paragraph style boxes work only where text can be
// edited.
#include <utility>

#include "page/view/page_view_timer.h"
#include "page/view/quorin_view.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"

namespace {

// Window ids of the main frame's bars and of the two boxes of the Formatting bar.
constexpr unsigned kFormatBarId = 198, kElementBarId = 202, kFormBarId = 206, kBrowseBarId = 208;
constexpr unsigned kImageEditorBars[] = {230, 227, 231, 235, 233, 142};  // context, area, objects, paint, filter, shapes
constexpr std::pair<int, unsigned> kFlaggedBars[] = {{0, kFormatBarId}, {1, kElementBarId}, {2, kFormBarId}};
constexpr int kBrowseBarFlag = 3;
constexpr unsigned kFontSizeBoxId = 1092, kParaStyleBoxId = 1093;

}  // namespace

void CQuorinView::OnActivateView(bool activate, plat::View* activateView, plat::View* deactiveView) {
  plat::ScrollView::OnActivateView(activate, activateView, deactiveView);
  if ((activate ? 1 : 0) == m_bActive) return;
  m_bActive = activate ? 1 : 0;
  if (activate && activateView == deactiveView) Invalidate(true);
  if (activate) ShowBarsForActivation();
}

void CQuorinView::ShowBarsForActivation() {
  auto* child = dynamic_cast<plat::ChildFrame*>(GetParentFrame());
  plat::MainFrame* main = child ? child->GetMDIFrame() : nullptr;
  if (!main) return;
  auto show = [main](unsigned id, bool visible) {
    plat::ToolBar* bar = main->GetToolBar(id);
    if (bar && bar->IsVisible() != visible) main->ShowControlBar(bar, visible, false);
  };
  const auto& flag = GetPageViewServices().barFlag;
  const bool browsing = m_bBrowseMode && m_Page.m_pOwnText;
  for (unsigned id : kImageEditorBars) show(id, false);
  for (const auto& [which, id] : kFlaggedBars) show(id, flag && flag(which) != 0);
  show(kBrowseBarId, browsing && flag && flag(kBrowseBarFlag) != 0);
  const bool boxesWork = !browsing && !m_Page.m_bFramesetPage;
  if (plat::ToolBar* format = main->GetToolBar(kFormatBarId))
    for (unsigned box : {kFontSizeBoxId, kParaStyleBoxId})
      if (plat::BarComboBox* combo = format->GetComboBox(box)) combo->EnableWindow(boxesWork);
}
