/*
 * Derives a document window's title and menu from the state of its active view. Both ask the hooks
 * in one shared ChildFrameServices object on each call, so nothing about the view is cached here.
 * Where a hook is unset or does not recognise the view, the plain document title and the
 * template's menu remain.
 */
#include "app/child_frame.h"
#include "page/engine/render_mode.h"

#include "app/shared_resources.h"
#include "platform/framework/document.h"
#include "platform/framework/main_frame.h"

ChildFrameServices& GetChildFrameServices() {
  static ChildFrameServices services;
  return services;
}

CChildFrame::CChildFrame() = default;

std::string CChildFrame::ComposeTitle() const {
  plat::Document* doc = GetActiveDocument();
  if (!doc) return {};
  std::string title;
  PageViewFrameState page;
  auto& describe = GetChildFrameServices().describePageView;
  if (describe && GetActiveView() && describe(GetActiveView(), page)) {
    // Browse mode without text of its own falls through to the preview titles below, which keep
    // the window number and the modified mark.
    if (page.browseMode && page.hasOwnText) {
      // A page being browsed shows what it shows, with no number or mark.
      title = page.renderMode == kRenderExplorer ? "Internet Explorer Test - " : page.renderMode == kRenderNavigator ? "Navigator Test - " : "Test - ";
      if (!page.pageTitle.empty()) return title + page.pageTitle;
      return title + (page.docHasText ? page.historyEntry : page.location);
    }
    title = page.renderMode == kRenderExplorer ? "Internet Explorer Preview - " : page.renderMode == kRenderNavigator ? "Navigator Preview - " : "Preview - ";
  }
  return title + plat::DocumentWindowTitle(doc->GetTitle(), m_nWindow, doc->IsModified());
}

void CChildFrame::OnUpdateFrameTitle(bool addToTitle) {
  if (plat::MainFrame* main = GetMDIFrame()) main->OnUpdateFrameTitle(addToTitle);
  if (!addToTitle || !GetActiveDocument()) return;
  SetWindowText(ComposeTitle());
}

plat::Menu* CChildFrame::ChooseMenu() const {
  auto& services = GetChildFrameServices();
  plat::View* view = GetActiveView();
  if (!view) return nullptr;
  PageViewFrameState page;
  if (services.describePageView && services.describePageView(view, page)) {
    // The order decides: a page being browsed gets the test menu even if it is a frameset page,
    // and a frameset page gets its own menu whatever its rendering mode.
    if (page.browseMode && page.hasOwnText) return g_TestMenu.get();
    if (page.framesetPage) return g_FramesetMenu.get();
    if (page.renderMode == kRenderExplorer) return g_ExplorerPreviewMenu.get();
    if (page.renderMode == kRenderNavigator) return g_NavigatorPreviewMenu.get();
    return nullptr;
  }
  if (services.isImageView && services.isImageView(view)) return g_ImageMenu.get();
  return nullptr;
}

void CChildFrame::OnUpdateFrameMenu(bool activate) {
  // Runs first because the shared menu, if there is one, has to replace the template's.
  plat::ChildFrame::OnUpdateFrameMenu(activate);  // the template's menu
  if (plat::Menu* shared = ChooseMenu()) SetFrameMenu(shared);
}
