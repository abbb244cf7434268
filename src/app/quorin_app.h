#pragma once
// The application object: start-up in its fixed order, the settings every
// subsystem reads, the document templates and the installed font faces.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "platform/framework/win_app.h"
#include "platform/gdi/dc.h"

class CMainFrame;
class CQuorinView;
class PictureScreenDlg;

class CQuorinApp : public plat::WinApp {
 public:
  CQuorinApp();
  ~CQuorinApp() override;

  bool InitInstance() override;
  int ExitInstance() override;
  // Idle work besides the bars': the pages' undo room for the next edit.
  bool OnIdle(long count) override;

  // Integer settings as decimal text; a missing key gives the default, text
  // without digits 0. Writing returns false when the file cannot be written.
  static int GetSettingInt(std::string_view section, std::string_view key, int defaultValue);
  static bool WriteSettingInt(std::string_view section, std::string_view key, int value);
  // Reads every start-up setting into the members below.
  void ReadSettings();
  // Passes the settings members on to the subsystems that keep their own
  // copy (the page document's loading and saving); call after changing them.
  void OnSettingsChanged();

  // File > Open: the file dialog listing every template's file type.
  void OnFileOpen();
  // Help > About and Help > Credits.
  void OnAppAbout();
  void OnAppCredits();

  // List bullets (kinds 0, 1, 2) and the edit view's anchor marker (two
  // variants and the mask).
  plat::Bitmap m_bmpBullet[3];
  plat::Bitmap m_bmpAnchorMarker[3];

  // The document templates (owned by the document manager once added).
  plat::DocTemplate* m_pPageTemplate = nullptr;        // 129
  plat::DocTemplate* m_pTextTemplate = nullptr;        // 168
  plat::DocTemplate* m_pTestPageTemplate = nullptr;    // 189
  plat::DocTemplate* m_pRtfTemplate = nullptr;         // 191
  plat::DocTemplate* m_pTemTemplate = nullptr;         // 266
  plat::DocTemplate* m_pFramePageTemplate = nullptr;   // 153
  plat::DocTemplate* m_pSourceTemplate = nullptr;      // 130
  plat::DocTemplate* m_pImageTemplate = nullptr;       // 139
  plat::DocTemplate* m_pBmpTemplate = nullptr;         // 140
  plat::DocTemplate* m_pGifTemplate = nullptr;         // 143
  plat::DocTemplate* m_pJpgTemplate = nullptr;         // 142
  plat::DocTemplate* m_pPcdTemplate = nullptr;         // 144
  plat::DocTemplate* m_pPcxTemplate = nullptr;         // 145
  plat::DocTemplate* m_pTgaTemplate = nullptr;         // 141
  plat::DocTemplate* m_pTifTemplate = nullptr;         // 146
  plat::DocTemplate* m_pWmfTemplate = nullptr;         // 147
  plat::DocTemplate* m_pThumbTemplate = nullptr;       // 159
  plat::DocTemplate* m_pReportTemplate = nullptr;      // 257
  plat::DocTemplate* m_pSiteTreeTemplate = nullptr;    // 194
  plat::DocTemplate* m_pSiteListTemplate = nullptr;    // 200
  plat::DocTemplate* m_pSiteDetailTemplate = nullptr;  // 268
  plat::DocTemplate* m_pAnimLibTemplate = nullptr;     // 236
  plat::DocTemplate* m_pAnimViewTemplate = nullptr;    // 250

  // Settings (keys in ReadSettings).
  int m_nCursorR = 0;
  int m_nCursorG = 0;
  int m_nCursorB = 0;
  int m_nDialogOnInsert = 0;
  int m_bValidateOnLoad = 0;
  int m_nDefaultBrowser = 0;
  int m_bUseCenterTag = 1;
  int m_bDeleteEmptyTags = 1;
  int m_bAutoOpenWelcome = 1;
  uint16_t m_nLayerClipboardFormat = 0;
  int m_bAutoOpenSource = 1;
  int m_bAddMadeBy = 1;
  int m_nAutoTile = 2;
  std::string m_strIExplorerPath;
  std::string m_strNavigatorPath;
  std::string m_strCustomPath;

  // The installed font faces, in the order the system lists them.
  std::vector<std::string> m_astrFontNames;

  // The command line as start-up read it.
  CommandLineInfo m_cmdInfo;

  // The main frame (null before start-up made it and after shut-down).
  CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }

  // How long the splash screen stays up (tests shorten it).
  static void SetSplashMillisecondsForTests(int ms);
  // Start-up reads these in place of the process's arguments.
  void SetArgumentsForTests(std::vector<std::string> args) { m_testArgs = std::move(args); m_bTestArgs = true; }

 private:
  bool CheckDisplay();
  void LoadAppBitmaps();
  void CreateDocTemplates();
  CQuorinView* NewPageView() const;
  void ConnectServices();
  bool OpenFirstDocument();
  void UseWorkingFolder();
  void ShowSplash();
  void HoldSplash();
  void RemoveSplash();

  std::unique_ptr<CMainFrame> m_pMainFrame;
  std::unique_ptr<PictureScreenDlg> m_pSplash;
  std::vector<std::string> m_testArgs;
  bool m_bTestArgs = false;
};

// The one application object.
extern CQuorinApp g_App;
// The application object running now (g_App, or one a test made).
CQuorinApp* GetQuorinApp();

// Plugs the main frame's address box and Browse Web dialog into the page
// views' browse mode (browse_services.cpp).
void ConnectBrowseServices();
// The HTML checker for the page loader and the page view (checker_services.cpp).
void ConnectCheckerServices();
