// What a page view needs of the main frame: the address box of the Test
// View Navigation bar (its text, its list kept in the settings), the four
// bars the page view shows and hides, the Browse Web dialog, the browser
// programs and the page template.
#include <vector>

#include "app/main_frame.h"
#include "app/quorin_app.h"
#include "app/settings.h"
#include "app/small_shared.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_view.h"
#include "platform/framework/main_frame.h"
#include "platform/ini/ini_file.h"

namespace {

CMainFrame* BrowseBarFrame() {
  CQuorinApp* app = GetQuorinApp();
  CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
  return frame && frame->m_wndUrlBox ? frame : nullptr;
}

// The address is shown; a new one joins the list, which is written out whole.
void ShowAddress(CQuorinView&, const std::string& address, bool addToList) {
  CMainFrame* frame = BrowseBarFrame();
  if (!frame) return;
  plat::BarComboBox& box = *frame->m_wndUrlBox;
  if (addToList && box.FindStringExact(-1, address) < 0) {
    box.AddString(address);
    std::vector<std::string> items;
    for (int i = 0; i < box.GetCount(); ++i) items.push_back(box.GetLBText(i));
    plat::UserSettings().WriteList(kSettingsSection, "BrowseURLs", "BrowseURL", items);
  }
  box.SetWindowText(address);
  if (frame->m_wndBrowseBar) frame->ShowControlBar(frame->m_wndBrowseBar, frame->m_nBrowseBarFlag != 0, false);
}

std::string AddressText(bool selectedOnly) {
  CMainFrame* frame = BrowseBarFrame();
  if (!frame) return {};
  const plat::BarComboBox& box = *frame->m_wndUrlBox;
  if (const int sel = box.GetCurSel(); sel >= 0) return box.GetLBText(sel);
  return selectedOnly ? std::string() : box.GetWindowText();
}

struct PageBar {
  plat::ToolBar* CMainFrame::*bar;
  int CMainFrame::*flag;
  const char* key;
};
// The bars a page view toggles, in the order of the bar services.
constexpr PageBar kPageBars[] = {
    {&CMainFrame::m_wndFormatBar, &CMainFrame::m_nFormatBarFlag, "FormatToolBarFlag"},
    {&CMainFrame::m_wndElementBar, &CMainFrame::m_nElementBarFlag, "ElementBarFlag"},
    {&CMainFrame::m_wndFormBar, &CMainFrame::m_nFormBarFlag, "FormBarFlag"},
    {&CMainFrame::m_wndBrowseBar, &CMainFrame::m_nBrowseBarFlag, "BrowseBarFlag"},
};

CMainFrame* MainFrame() {
  CQuorinApp* app = GetQuorinApp();
  return app ? app->GetMainFrame() : nullptr;
}

int BarFlag(int which) {
  CMainFrame* frame = MainFrame();
  if (!frame || which < 0 || which > 3) return 0;
  return frame->*kPageBars[which].flag;
}

void ToggleBar(int which) {
  CMainFrame* frame = MainFrame();
  if (!frame || which < 0 || which > 3) return;
  const PageBar& b = kPageBars[which];
  int& flag = frame->*b.flag;
  flag = flag == 0 ? 1 : 0;
  plat::UserSettings().WriteString(kSettingsSection, b.key, std::to_string(flag));
  if (plat::ToolBar* bar = frame->*b.bar) frame->ShowControlBar(bar, flag != 0, false);
}

}  // namespace

void ConnectBrowseServices() {
  PageViewServices& services = GetPageViewServices();
  services.showLocation = &ShowAddress;
  services.barFlag = &BarFlag;
  services.toggleBar = &ToggleBar;
  services.addressText = &AddressText;
  services.askWebAddress = [](std::string& address) {
    CBrowseWebDlg dlg;
    dlg.m_strUrl = address;
    if (dlg.DoModal() != plat::IDOK) return false;
    address = dlg.m_strUrl;
    return true;
  };
  services.browserProgram = [](int which) {
    CQuorinApp* app = GetQuorinApp();
    if (!app) return std::string();
    return which == 0 ? app->m_strIExplorerPath : which == 1 ? app->m_strNavigatorPath : app->m_strCustomPath;
  };
  services.pageTemplate = []() -> plat::DocTemplate* {
    CQuorinApp* app = GetQuorinApp();
    return app ? app->m_pPageTemplate : nullptr;
  };
}
