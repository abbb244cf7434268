#include "app/quorin_app.h"

#include <memory>

#include "app/about_dialog.h"
#include "app/child_frame.h"
#include "app/drag_bar.h"
#include "app/main_frame.h"
#include "app/progress.h"
#include "app/settings.h"
#include "app/shared_resources.h"
#include "app/splash_screen.h"
#include "page/view/tag_map_tables.h"
#include "imageeditor/editor_services.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imagefiles/app_palette.h"
#include "imagefiles/batch_convert.h"
#include "platform/secrets/secret_store.h"
#include "site/ftp_batch_dlg.h"
#include "site/ftp_current_file_dlg.h"
#include "site/ftp_dialogs.h"
#include "imagefilters/dialog_support.h"
#include "page/commands/command_context.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/element_dialog.h"
#include "page/dialogs/template_dialogs.h"
#include "page/editing/undo.h"
#include "page/view/quorin_doc.h"
#include "page/source/intl_chars_dlg.h"
#include "page/source/source_view.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/frame_wnd.h"
#include "platform/gdi/font.h"
#include "platform/ini/ini_file.h"
#include "platform/net/http_get.h"
#include "platform/os/temp_file.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"

CQuorinApp g_App;

namespace {

constexpr unsigned ID_APP_CREDITS = 33242;
int g_splashMs = 2000;

// The names the platform layer puts where the program shows itself outside:
// the settings file, downloads, the temporary folder and the clipboard.
constexpr const char* kProductName = "Parvelle";
constexpr const char* kSettingsFile = "Orlenby Co/Parvelle.ini";
constexpr const char* kTempFolderPrefix = "parvelle-net-";
constexpr const char* kClipboardFormatOwner = "parvelle";

// FTP publishing: File > Batch FTP Files, the page view's FTP to Server,
// and the status bar's meter during transfers.
void ConnectFtpServices(MainFrameServices& frame) {
  frame.batchFtp = [] { RunBatchFtp(); };
  GetPageViewServices().ftpToServer = [](const std::string& path) { RunFtpCurrentFile(path); };
  FtpStatusProgress() = [](int code, const std::string& text) { StatusBarProgress(nullptr, code, &text); };
}

void GiveProductNamesToPlatform() {
  plat::SetUserSettingsFile(kSettingsFile);
  plat::SetDefaultUserAgent(kProductName);
  plat::SetTempFolderPrefix(kTempFolderPrefix);
  plat::SetClipboardFormatOwner(kClipboardFormatOwner);
  plat::SetSecretService(kProductName);
  plat::SetApplicationTitle(kProductName);  // the caption of message boxes
}

// A help page: browsed with Navigator rendering, its file's content as the
// view's own text, its path as the address and only history entry.
void ShowHelpPage(plat::View* v, const std::string& path, const std::string& text) {
  if (auto* page = dynamic_cast<CQuorinView*>(v)) page->BrowseHelpPage(path, text);
}

}  // namespace

CQuorinApp* GetQuorinApp() { return dynamic_cast<CQuorinApp*>(plat::GetApp()); }

void CQuorinApp::SetSplashMillisecondsForTests(int ms) { g_splashMs = ms; }

CQuorinApp::CQuorinApp() : plat::WinApp(kProductName) {
  GiveProductNamesToPlatform();
  MapCommand(plat::ID_FILE_OPEN, &CQuorinApp::OnFileOpen);
  MapCommand(plat::ID_APP_ABOUT, &CQuorinApp::OnAppAbout);
  MapCommand(ID_APP_CREDITS, &CQuorinApp::OnAppCredits);
}

CQuorinApp::~CQuorinApp() = default;

int CQuorinApp::GetSettingInt(std::string_view section, std::string_view key, int defaultValue) {
  return plat::UserSettings().GetInt(section, key, defaultValue);
}

bool CQuorinApp::WriteSettingInt(std::string_view section, std::string_view key, int value) {
  return plat::UserSettings().WriteInt(section, key, value);
}

void CQuorinApp::ReadSettings() {
  const char* s = kSettingsSection;
  m_nCursorR = GetSettingInt(s, "cursor_r", 0);
  m_nCursorG = GetSettingInt(s, "cursor_g", 0);
  m_nCursorB = GetSettingInt(s, "cursor_b", 0);
  m_nDialogOnInsert = GetSettingInt(s, "dialog_on_insert", 0);
  m_bValidateOnLoad = GetSettingInt(s, "validate_on_load", 0);
  m_nDefaultBrowser = GetSettingInt(s, "default_browser", 0);
  m_bUseCenterTag = GetSettingInt(s, "use_center_tag", 1);
  m_bAutoOpenSource = GetSettingInt(s, "auto_open_source", 1);
  m_nAutoTile = GetSettingInt(s, "auto_tile", 2);
  m_bDeleteEmptyTags = GetSettingInt(s, "delete_empty_tags_on_cursor_key", 1);
  m_bAutoOpenWelcome = GetSettingInt(s, "auto_open_welcome", 1);
  plat::IniFile& ini = plat::UserSettings();
  m_strIExplorerPath = ini.GetString(s, "iexplorer_path", DefaultIExplorerPath());
  m_strNavigatorPath = ini.GetString(s, "navigator_path", DefaultNavigatorPath());
  m_strCustomPath = ini.GetString(s, "custom_path", "");
  m_bAddMadeBy = GetSettingInt(s, "add_made_by", 1);
}

bool CQuorinApp::CheckDisplay() {
  auto dc = plat::MakeMemoryDc();
  if (dc->GetDeviceCaps(plat::BITSPIXEL) * dc->GetDeviceCaps(plat::PLANES) >= 8) return true;
  plat::MessageBox("Parvelle requires a graphics mode with at least 256 colors.", "ERROR",
                   plat::MB_OK | plat::MB_ICONSTOP);
  return false;
}

void CQuorinApp::LoadAppBitmaps() {
  const unsigned bullets[] = {130, 132, 131};
  const unsigned markers[] = {257, 276, 277};
  for (int i = 0; i < 3; ++i) {
    m_bmpBullet[i] = LoadBitmapResource(bullets[i]);
    m_bmpAnchorMarker[i] = LoadBitmapResource(markers[i]);
  }
}

// Tells the frames and the page document what they need of the other
// subsystems' classes and of the settings.
void CQuorinApp::ConnectServices() {
  MainFrameServices& frame = GetMainFrameServices();
  frame.isPageDocument = [](plat::Document* d) { return dynamic_cast<CQuorinDoc*>(d) != nullptr; };
  frame.isSourceView = [](plat::View* v) { return dynamic_cast<CSourceView*>(v) != nullptr; };
  frame.isPageView = [](plat::View* v) { return dynamic_cast<CQuorinView*>(v) != nullptr; };
  frame.showsOwnBars = [](plat::View* v) {
    return dynamic_cast<CQuorinView*>(v) || dynamic_cast<CSourceView*>(v) || dynamic_cast<CImageView*>(v);
  };
  // A button dragged from a drag-to-insert bar shows in a page view where its
  // element would go, and its drop puts the caret there before the command.
  DragBarServices& drag = GetDragBarServices();
  drag.showInsertionMark = [](plat::View* v, plat::Point client) {
    if (auto* view = dynamic_cast<CQuorinView*>(v)) view->ShowDropCaret(client);
  };
  drag.eraseInsertionMark = [](plat::View* v) {
    if (auto* view = dynamic_cast<CQuorinView*>(v)) view->HideDropCaret();
  };
  drag.placeCaret = [](plat::View* v, plat::Point client) {
    if (auto* view = dynamic_cast<CQuorinView*>(v)) view->PlaceCaretForDrop(client);
  };
  ChildFrameServices& child = GetChildFrameServices();
  child.isImageView = [](plat::View* v) { return dynamic_cast<CImageView*>(v) != nullptr; };
  // A focused browse view's timer plays the page's background sounds.
  PageViewServices& pageView = GetPageViewServices();
  pageView.tickBackgroundSounds = [](CQuorinView& view, PageRecord&) { view.TickBackgroundSound(); };
  // The first tick of a new page view opens the source view beside it.
  pageView.sourceTemplate = []() -> plat::DocTemplate* {
    CQuorinApp* app = GetQuorinApp();
    return app ? app->m_pSourceTemplate : nullptr;
  };
  child.describePageView = [](plat::View* v, PageViewFrameState& state) {
    auto* page = dynamic_cast<CQuorinView*>(v);
    if (!page) return false;
    state.browseMode = page->m_Browse.m_bBrowseMode != 0;
    state.renderMode = page->m_Display.m_nBrowserMode;
    state.hasOwnText = page->m_Page.m_pOwnText && page->m_Page.m_nOwnTextLength > 0;
    state.framesetPage = page->m_Page.m_bFramesetPage != 0;
    CQuorinDoc* doc = page->GetQuorinDoc();
    state.docHasText = doc && doc->m_pText;
    state.pageTitle = page->m_Layout.m_strTitle;
    // The address shown is the history entry at the current position.
    state.historyEntry = page->m_Browse.m_strLocation;
    state.location = page->m_Browse.m_strLocation;
    return true;
  };
  frame.isBrowsingFile = [](plat::View* v, const std::string& path) {
    auto* page = dynamic_cast<CQuorinView*>(v);
    return page && page->m_Browse.m_bBrowseMode && page->m_Browse.m_strLocation == path;
  };
  frame.showHelpPage = &ShowHelpPage;
  // The paragraph style box follows the caret of the active page view.
  PageCommandServices& commands = GetPageCommandServices();
  auto styleBox = []() -> CMainFrame* {
    CQuorinApp* app = GetQuorinApp();
    CMainFrame* f = app ? app->GetMainFrame() : nullptr;
    return f && f->m_wndParaStyleBox ? f : nullptr;
  };
  commands.paraStyleSelection = [styleBox] {
    CMainFrame* f = styleBox();
    return f ? f->m_wndParaStyleBox->GetCurSel() : -1;
  };
  commands.rememberedParaStyle = [styleBox] {
    CMainFrame* f = styleBox();
    return f ? f->m_nLastParaStyle : -1;
  };
  commands.showParaStyle = [styleBox](int index) {
    CMainFrame* f = styleBox();
    if (!f) return;
    // Items 7 and 8 are not in the box: it then shows none.
    const int item = index < f->m_wndParaStyleBox->GetCount() ? index : -1;
    if (f->m_wndParaStyleBox->GetCurSel() != item) f->m_wndParaStyleBox->SetCurSel(item);
    f->m_nLastParaStyle = index;
  };
  commands.fontSizeSelection = [styleBox] {
    CMainFrame* f = styleBox();
    return f && f->m_wndFontSizeBox ? f->m_wndFontSizeBox->GetCurSel() : -1;
  };
  commands.rememberedFontSize = [styleBox] {
    CMainFrame* f = styleBox();
    return f ? f->m_nLastFontSize : -1;
  };
  commands.showFontSize = [styleBox](int index) {
    CMainFrame* f = styleBox();
    if (!f || !f->m_wndFontSizeBox) return;
    if (f->m_wndFontSizeBox->GetCurSel() != index) f->m_wndFontSizeBox->SetCurSel(index);
    f->m_nLastFontSize = index;
  };
  // The element dialogs' colour choosers share the custom colours of the settings.
  PageDialogServices& dialogs = GetPageDialogServices();
  dialogs.loadCustomColors = [](std::array<plat::ColorRef, 16>& c) { LoadCustomColors(c); };
  dialogs.saveCustomColors = [](const std::array<plat::ColorRef, 16>& c) { SaveCustomColors(c); };
  dialogs.framePicture = [](bool threeFrames, int layout) {
    return threeFrames ? g_ThreeFramePictures[layout] : g_TwoFramePictures[layout];
  };
  // So do the filter dialogs; the filters show their progress in the status bar.
  FilterServices& filterServices = GetFilterServices();
  filterServices.loadCustomColors = dialogs.loadCustomColors;
  filterServices.saveCustomColors = dialogs.saveCustomColors;
  filterServices.progress = [](int code, const std::string* text) { return StatusBarProgress(nullptr, code, text); };
  // The image views show and hide the image tool bars by the frame's flags.
  ImageEditorServices& editor = GetImageEditorServices();
  editor.barFlag = [](unsigned barId) -> int* {
    CQuorinApp* app = GetQuorinApp();
    CMainFrame* f = app ? app->GetMainFrame() : nullptr;
    if (!f) return nullptr;
    switch (barId) {
      case IDW_AREA_BAR: return &f->m_nAreaBarFlag;
      case IDW_OBJECT_BAR: return &f->m_nObjectBarFlag;
      case IDW_PAINT_BAR: return &f->m_nPaintBarFlag;
      case IDW_FILTER_BAR: return &f->m_nFilterBarFlag;
      case IDW_CONTEXT_BAR: return &f->m_nContextBarFlag;
      case IDW_SHAPE_BAR: return &f->m_nShapeBarFlag;
      default: return nullptr;
    }
  };
  editor.writeSetting = [](const std::string& key, int value) { WriteSettingInt(kSettingsSection, key, value); };
  editor.readSetting = [](const std::string& key, int value) { return GetSettingInt(kSettingsSection, key, value); };
  editor.readText = [](const std::string& key) { return plat::UserSettings().GetString(kSettingsSection, key); };
  editor.writeText = [](const std::string& key, const std::string& value) {
    plat::UserSettings().WriteString(kSettingsSection, key, value);
  };
  frame.batchConvert = [caption = GetAppName()] { RunBatchConvert(caption); };
  // The new image document takes its pixels from the clipboard's picture.
  frame.pasteAsNewImage = [this] {
    if (!m_pImageTemplate) return;
    g_NewImageRequest.m_bPaste = 1;
    m_pImageTemplate->OpenDocumentFile("");
  };
  ConnectFtpServices(frame);
  ConnectBrowseServices();
  ConnectCheckerServices();
  static DialogTemplatePrompter templatePrompter;
  GetPageDocServices().templatePrompter = &templatePrompter;
  OnSettingsChanged();
}

void CQuorinApp::OnSettingsChanged() {
  PageDocServices& doc = GetPageDocServices();
  doc.validateOnLoad = m_bValidateOnLoad != 0;
  doc.addMadeBy = m_bAddMadeBy != 0;
  PageCommandServices& commands = GetPageCommandServices();
  commands.dialogOnInsert = m_nDialogOnInsert;
  commands.useCenterTag = m_bUseCenterTag;
}

bool CQuorinApp::InitInstance() {
  // Nothing is left over from an earlier start in this process.
  FreeSharedBuffers();
  m_pTextTemplate = m_pTestPageTemplate = m_pRtfTemplate = nullptr;
  m_pBmpTemplate = m_pGifTemplate = m_pJpgTemplate = m_pPcdTemplate = nullptr;
  m_pPcxTemplate = m_pTgaTemplate = m_pTifTemplate = m_pWmfTemplate = nullptr;

  if (!CheckDisplay()) return false;
  AllocateSharedBuffers();
  m_astrFontNames = plat::InstalledFaceNames();
  BuildAppPalette();
  ShowSplash();
  ReadSettings();
  LoadAppBitmaps();
  FillRomanNumerals();
  BuildAlphaTable();
  LoadSharedBitmaps();
  m_nLayerClipboardFormat = RegisterLayerClipboardFormat();
  FillTagMaps();
  InstallPageCommands();
  InstallSourceViewCommands();
  LoadSharedMenus();
  LoadCursors();
  FillOsVersionInfo();
  GetDocManager().LoadRecentFiles(4);
  CreateDocTemplates();
  ConnectServices();

  m_pMainFrame = std::make_unique<CMainFrame>();
  if (!m_pMainFrame->LoadFrame(IDR_MAINFRAME)) {
    m_pMainFrame.reset();
    RemoveSplash();
    return false;
  }
  SetMainWnd(m_pMainFrame.get());
  m_pMainFrame->DragAcceptFiles(true);

  m_cmdInfo = ParseCommandLine(m_bTestArgs ? m_testArgs : GetArguments());
  HoldSplash();

  // Embedded and automated starts leave the main frame hidden.
  if (m_cmdInfo.m_bRunEmbedded || m_cmdInfo.m_bRunAutomated) return true;
  UseWorkingFolder();

  // The main frame is shown before the first document opens: a child window
  // made inside a hidden frame would start with no room in the MDI area.
  plat::WindowPlacement placement = m_pMainFrame->GetWindowPlacement();
  m_pMainFrame->ShowWindow(placement.showCmd == plat::SW_SHOWMAXIMIZED ? plat::SW_SHOWMAXIMIZED
                                                                       : plat::SW_SHOWNORMAL);
  m_pMainFrame->UpdateWindow();
  return OpenFirstDocument();
}

// The working folder lies in the user's data folder unless the
// working_folder setting names another. One that cannot be made is passed
// over: the file dialogs then start in the home folder.
void CQuorinApp::UseWorkingFolder() {
  const std::string moved = plat::UserSettings().GetString(kSettingsSection, "working_folder", "");
  if (!moved.empty() && moved[0] == '/') SetWorkingFolder(moved);
  PrepareWorkingFolder();
}

// The welcome page when no file is named (and the setting asks for it), the
// file named, or the file printed; false ends the program.
bool CQuorinApp::OpenFirstDocument() {
  switch (m_cmdInfo.m_nShellCommand) {
    case CommandLineInfo::FileNew:
      if (m_bAutoOpenWelcome) OpenDocumentFile(GetInstallFolder() + "/help/welcome.htm");
      return true;
    case CommandLineInfo::FileOpen:
      return OpenDocumentFile(m_cmdInfo.m_strFileName, plat::OpenedBy::User) != nullptr;
    case CommandLineInfo::FilePrint:
    case CommandLineInfo::FilePrintTo: {
      plat::Document* doc = OpenDocumentFile(m_cmdInfo.m_strFileName, plat::OpenedBy::User);
      if (doc && doc->GetFirstView()) plat::RouteCommandFrom(doc->GetFirstView(), plat::ID_FILE_PRINT_DIRECT);
      return false;  // the program ends once the file is printed
    }
    case CommandLineInfo::AppUnregister:
      return false;  // nothing is registered with the system
    case CommandLineInfo::FileDDE:
    case CommandLineInfo::FileNothing:
      return true;
  }
  return true;
}

bool CQuorinApp::OnIdle(long count) {
  const bool more = plat::WinApp::OnIdle(count);
  if (count == 0)
    for (plat::Document* doc : GetDocManager().GetDocuments())
      if (auto* page = dynamic_cast<PageDocumentState*>(doc)) {
        PrepareUndoRoom(*page);
        for (plat::View* view : doc->GetViews())
          if (auto* pageView = dynamic_cast<CQuorinView*>(view)) pageView->PrepareEditRoom();
      }
  return more;
}

int CQuorinApp::ExitInstance() {
  int code = plat::WinApp::ExitInstance();
  // Windows go before the menus and buffers they may still use.
  if (m_pMainFrame) {
    GetDocManager().CloseAllDocuments(true);
    if (GetMainWnd() == m_pMainFrame.get()) SetMainWnd(nullptr);
    m_pMainFrame.reset();
  }
  RemoveSplash();
  for (plat::Bitmap& b : m_bmpBullet) b = plat::Bitmap();
  FreeSharedBuffers();
  DestroySharedMenus();
  return code;
}

void CQuorinApp::ShowSplash() {
  g_PictureId = IDB_SPLASH;
  g_BannerPictureId = IDB_BANNER;
  m_pSplash = ShowSplashDialog();
}

// The splash screen stays up for its time, then goes. The held screen takes
// the place of the one shown at the start, which is gone before it appears.
void CQuorinApp::HoldSplash() {
  RemoveSplash();
  if (g_splashMs <= 0) return;
  TimedPictureScreen hold(g_splashMs);
  hold.DoModal();
}

void CQuorinApp::RemoveSplash() { m_pSplash.reset(); }

void CQuorinApp::OnAppAbout() { ShowPictureScreen(IDB_ABOUT); }
void CQuorinApp::OnAppCredits() { ShowPictureScreen(IDB_CREDITS); }
