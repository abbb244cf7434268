// The main frame's bars follow the page view that becomes active: the image
// editor's bars go, the page bars come back as their show flags say, the
// Test View Navigation bar shows only for a browse view with its own page,
// and the font size and paragraph style boxes work only where text can be
// edited.
#include <utility>

#include "page/view/frame_bars.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_view.h"

namespace {

// The page bars with the number of their show flag (PageViewServices::barFlag).
constexpr std::pair<int, unsigned> kFlaggedBars[] = {{0, kFormatBarId}, {1, kElementBarId}, {2, kFormBarId}};
constexpr int kBrowseBarFlag = 3;

}  // namespace

void CQuorinView::OnActivateView(bool activate, plat::View* activateView, plat::View* deactiveView) {
  plat::ScrollView::OnActivateView(activate, activateView, deactiveView);
  if ((activate ? 1 : 0) == m_Display.m_bActive) return;
  m_Display.m_bActive = activate ? 1 : 0;
  if (activate && activateView == deactiveView) Invalidate(true);
  if (activate) ShowBarsForActivation();
}

void CQuorinView::ShowBarsForActivation() {
  plat::MainFrame* main = MainFrameOfView(*this);
  if (!main) return;
  const auto& flag = GetPageViewServices().barFlag;
  const bool browsing = m_Browse.m_bBrowseMode && m_Page.m_pOwnText;
  for (unsigned id : kImageEditorBarIds) ShowFrameBar(*main, id, false);
  for (const auto& [which, id] : kFlaggedBars) ShowFrameBar(*main, id, flag && flag(which) != 0);
  const bool browseBar = flag && flag(kBrowseBarFlag) != 0;
  ShowFrameBar(*main, kBrowseBarId, browsing && browseBar);
  // Any page may open its test view, which shows the Navigation bar: the
  // bar's row stays, greyed, so that the workspace below does not move then.
  if (!browsing && browseBar) KeepFrameBarRow(*main, kBrowseBarId);
  EnableTextStyleBoxes(*main, !browsing && !m_Page.m_bFramesetPage);
}
