#include "app/main_frame.h"

#include <string>
#include <vector>

#include "app/drag_bar.h"
#include "app/settings.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/win_app.h"
#include "platform/ini/ini_file.h"

namespace {

constexpr const char* kSettings = kSettingsSection;
// The name the bars' docking state is saved under.
constexpr const char* kBarStateName = "Parvelle";

int ReadFlag(const char* key, int defaultValue) {
  return plat::UserSettings().GetInt(kSettings, key, defaultValue);
}

}  // namespace

MainFrameServices& GetMainFrameServices() {
  static MainFrameServices services;
  return services;
}

CMainFrame::CMainFrame() {
  MapCommand(ID_VIEW_SOURCE, &CMainFrame::OnViewSource);
  MapCommand(ID_VIEW_PREVIEW, &CMainFrame::OnViewPreview);
  MapCommand(ID_PREFERENCES, &CMainFrame::OnPreferences);
  for (unsigned id : {ID_HELP_PAGE, plat::ID_HELP_FINDER, plat::ID_CONTEXT_HELP, plat::ID_HELP,
                      plat::ID_DEFAULT_HELP})
    MapCommand(id, &CMainFrame::OnHelpPage);
  MapCommand(ID_HELP_IMAGES, &CMainFrame::OnHelpImages);
  MapCommand(ID_HELP_THUMBERY, &CMainFrame::OnHelpThumbery);
  MapCommand(ID_HELP_SITE_TREE, &CMainFrame::OnHelpSiteTree);
  MapCommand(ID_SCAN_IMAGE, &CMainFrame::OnScanImage);
  MapCommand(ID_PASTE_AS_NEW_IMAGE, &CMainFrame::OnPasteAsNewImage);
  MapUpdate(ID_PASTE_AS_NEW_IMAGE, &CMainFrame::OnUpdatePasteAsNewImage);
  MapCommand(ID_BATCH_CONVERT, &CMainFrame::OnBatchConvert);
  MapCommand(ID_BATCH_FTP, &CMainFrame::OnBatchFtp);
  // Commands whose work lives in a later subsystem are off until it plugs in.
  AddUpdate(ID_BATCH_CONVERT, ID_BATCH_CONVERT,
            [](plat::CmdUI& ui) { ui.Enable(static_cast<bool>(GetMainFrameServices().batchConvert)); });
  AddUpdate(ID_BATCH_FTP, ID_BATCH_FTP,
            [](plat::CmdUI& ui) { ui.Enable(static_cast<bool>(GetMainFrameServices().batchFtp)); });
  for (unsigned id : {ID_INDICATOR_MODULE, ID_INDICATOR_MASK, ID_INDICATOR_DOWNLOAD, ID_INDICATOR_CARET})
    MapUpdate(id, &CMainFrame::OnUpdateIndicator);
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate() {
  if (plat::MainFrame::OnCreate() == -1) return -1;
  ReadWindowPos();
  if (!CreateBars()) return -1;
  if (!CreateStatusBar({plat::ID_SEPARATOR, ID_INDICATOR_MODULE, ID_INDICATOR_CARET, ID_INDICATOR_MASK,
                        ID_INDICATOR_DOWNLOAD}))
    return -1;
  m_wndStatusBar = GetStatusBar();

  EnableDocking(plat::CBRS_ALIGN_ANY);
  for (plat::ToolBar* bar : DockOrder()) DockControlBar(bar, plat::CBRS_ALIGN_TOP);
  LoadBarState(kBarStateName);
  // Only the Standard bar stays up; views show the bars they use.
  for (plat::ToolBar* bar : DockOrder())
    if (bar != m_wndToolBar) ShowControlBar(bar, false, false);
  SetTimer(kScanTimerId, kScanTimerMs);
  return 0;
}

// The bars follow the active window: page, source and image views show the
// ones they use as they become active; a library, an animation or a site
// window, or no window at all, leaves only the Standard bar.
void CMainFrame::OnActiveViewChanged(plat::View* view) {
  // Without the application's answer to which views show bars (a frame on
  // its own, as in tests of the bars) the bars stay as they are.
  const auto& showsOwnBars = GetMainFrameServices().showsOwnBars;
  if (!showsOwnBars || (view && showsOwnBars(view))) return;
  for (plat::ToolBar* bar : DockOrder())
    if (bar && bar != m_wndToolBar && bar->IsVisible()) ShowControlBar(bar, false, false);
}

std::vector<plat::ToolBar*> CMainFrame::DockOrder() const {
  return {m_wndToolBar,   m_wndBrowseBar, m_wndFormBar,   m_wndElementBar, m_wndFormatBar, m_wndContextBar,
          m_wndAreaBar,   m_wndObjectBar, m_wndPaintBar, m_wndFilterBar,  m_wndShapeBar};
}

plat::ToolBar* CMainFrame::CreateBar(unsigned windowId, unsigned resourceId, std::string_view caption,
                                     const char* flagKey, int* flag) {
  plat::ToolBar* bar = CreateToolBar(windowId, resourceId, caption);
  if (bar && flagKey) *flag = ReadFlag(flagKey, *flag);
  return bar;
}

plat::ToolBar* CMainFrame::CreateDragBar(unsigned windowId, std::string_view caption, const char* flagKey, int* flag) {
  auto dragBar = std::make_unique<CDragBar>();
  plat::ToolBar* bar = dragBar->Create(*this, windowId, windowId, caption);
  if (!bar) return nullptr;
  m_dragBars.push_back(std::move(dragBar));
  *flag = ReadFlag(flagKey, *flag);
  return bar;
}

bool CMainFrame::CreateBars() {
  m_wndToolBar = CreateBar(plat::AFX_IDW_TOOLBAR, IDR_MAINFRAME, "Standard", nullptr, nullptr);
  if (!m_wndToolBar || !CreateBrowseBar()) return false;
  m_wndFormBar = CreateDragBar(IDW_FORM_BAR, "Forms", "FormBarFlag", &m_nFormBarFlag);
  m_wndElementBar = CreateDragBar(IDW_ELEMENT_BAR, "Elements", "ElementBarFlag", &m_nElementBarFlag);
  if (!m_wndFormBar || !m_wndElementBar || !CreateFormatBar()) return false;
  m_wndContextBar = CreateBar(IDW_CONTEXT_BAR, IDW_CONTEXT_BAR, "Context", "ContextBarFlag", &m_nContextBarFlag);
  m_wndAreaBar = CreateBar(IDW_AREA_BAR, IDW_AREA_BAR, "Area Selection", "AreaBarFlag", &m_nAreaBarFlag);
  m_wndObjectBar = CreateBar(IDW_OBJECT_BAR, IDW_OBJECT_BAR, "Objects", "ObjectBarFlag", &m_nObjectBarFlag);
  m_wndPaintBar = CreateDragBar(IDW_PAINT_BAR, "Paint", "PaintBarFlag", &m_nPaintBarFlag);
  m_wndFilterBar = CreateBar(IDW_FILTER_BAR, IDW_FILTER_BAR, "Filter", "FilterBarFlag", &m_nFilterBarFlag);
  m_wndShapeBar = CreateBar(IDW_SHAPE_BAR, IDR_SHAPE_BAR, "Shapes", "ShapeBarFlag", &m_nShapeBarFlag);
  return m_wndContextBar && m_wndAreaBar && m_wndObjectBar && m_wndPaintBar && m_wndFilterBar && m_wndShapeBar;
}

bool CMainFrame::CreateBrowseBar() {
  m_wndBrowseBar = CreateBar(IDW_BROWSE_BAR, IDW_BROWSE_BAR, "Test View Navigation", "BrowseBarFlag",
                             &m_nBrowseBarFlag);
  if (!m_wndBrowseBar) return false;
  // The address box takes the place of the separator at index 5.
  constexpr int kWidth = 396;
  m_wndBrowseBar->SetButtonInfo(5, IDC_URL_BOX, kWidth);
  m_wndUrlBox = m_wndBrowseBar->CreateComboBox(5, IDC_URL_BOX, kWidth * 12 / 396, kWidth * 372 / 396, 200, true);
  if (!m_wndUrlBox) return false;
  // Enter goes to the active page view as NM_RETURN from the bar, never into the text.
  m_wndUrlBox->SetReturnNotifyId(IDW_BROWSE_BAR);
  // One read of the file; a damaged count is cut at the keys present.
  for (const std::string& url : plat::UserSettings().ReadList(kSettings, "BrowseURLs", "BrowseURL"))
    m_wndUrlBox->AddString(url);
  return true;
}

bool CMainFrame::CreateFormatBar() {
  m_wndFormatBar = CreateDragBar(IDW_FORMAT_BAR, "Formatting", "FormatToolBarFlag", &m_nFormatBarFlag);
  if (!m_wndFormatBar) return false;
  // The two boxes take the place of the separator at index 2.
  constexpr int kWidth = 162;
  m_wndFormatBar->SetButtonInfo(2, IDC_FONT_SIZE_BOX, kWidth);
  m_wndFontSizeBox =
      m_wndFormatBar->CreateComboBox(2, IDC_FONT_SIZE_BOX, kWidth * 12 / 162, kWidth * 42 / 162, 200, false);
  m_wndParaStyleBox =
      m_wndFormatBar->CreateComboBox(2, IDC_PARA_STYLE_BOX, kWidth * 52 / 162, kWidth * 88 / 162, 200, false);
  if (!m_wndFontSizeBox || !m_wndParaStyleBox) return false;
  for (const char* size : {" 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 7 "}) m_wndFontSizeBox->AddString(size);
  for (const char* style : {"Normal", "Heading 1", "Heading 2", "Heading 3", "Heading 4", "Heading 5", "Heading 6",
                            "Address", "Formatted"})
    m_wndParaStyleBox->AddString(style);
  // Nothing is selected until a page view says what the caret is in.
  m_wndFontSizeBox->SetCurSel(-1);
  m_wndParaStyleBox->SetCurSel(-1);
  return true;
}

void CMainFrame::ReadWindowPos() {
  plat::WindowPlacement placement;
  std::string text = plat::UserSettings().GetString(kSettings, "WindowPos");
  if (text.empty() || !ParseWindowPos(text, placement)) return;
  // A frame closed minimised comes back restored.
  if (placement.showCmd == unsigned(plat::SW_MINIMIZE)) placement.showCmd = plat::SW_RESTORE;
  SetWindowPlacement(placement);
}

void CMainFrame::WriteWindowPos() const {
  plat::WindowPlacement placement = GetWindowPlacement();
  placement.flags = 0;
  if (placement.showCmd == unsigned(plat::SW_SHOWMAXIMIZED)) {
    placement.flags = plat::WPF_RESTORETOMAXIMIZED;
  } else if (placement.showCmd == unsigned(plat::SW_SHOWMINIMIZED) || placement.showCmd == unsigned(plat::SW_MINIMIZE)) {
    placement.showCmd = plat::SW_SHOWNORMAL;
  }
  plat::UserSettings().WriteString(kSettings, "WindowPos", FormatWindowPos(placement));
}

void CMainFrame::OnClose() {
  SaveBarState(kBarStateName);
  WriteWindowPos();
  plat::MainFrame::OnClose();
}

void CMainFrame::OnUpdateIndicator(plat::CmdUI& ui) {
  ui.SetText("");
  ui.Enable(true);
}
