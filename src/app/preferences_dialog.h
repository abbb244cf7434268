// File > Preferences: the program-wide options, edited in one dialog and
// stored in the settings when the user confirms.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CQuorinApp;

// The options the dialog edits, as the application object holds them.
struct PreferenceValues {
  int cursorR = 0, cursorG = 0, cursorB = 0;  // caret colour over background images
  int defaultBrowser = 0;
  int validateOnLoad = 0;
  int dialogOnInsert = 0;
  int autoTile = 2;
  int autoOpenSource = 1;
  int deleteEmptyTags = 1;
  int autoOpenWelcome = 1;
  int addMadeBy = 1;
  std::string navigatorPath, iexplorerPath, customPath;
};

class CPreferencesDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 197;
  enum : int {
    IDC_COLOR_SAMPLE = 1208, IDC_COLOR_TEXT = 1209, IDC_PICK = 1210, IDC_VALIDATE = 1218,
    IDC_BROWSER_NAVIGATOR = 1219, IDC_INSERT_DIALOG = 1291, IDC_OPEN_SOURCE = 1350,
    IDC_TILE_CASCADE = 1352, IDC_DELETE_EMPTY = 1355, IDC_WELCOME = 1375, IDC_NAVIGATOR_PATH = 1425,
    IDC_IEXPLORER_PATH = 1426, IDC_CUSTOM_PATH = 1427, IDC_BROWSE_NAVIGATOR = 1428,
    IDC_BROWSE_IEXPLORER = 1429, IDC_BROWSE_CUSTOM = 1430, IDC_MADE_BY = 1507,
  };
  CPreferencesDlg();

  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;

  void OnPick();
  void OnBrowseNavigator() { BrowseProgram(m_strNavigatorPath); }
  void OnBrowseIExplorer() { BrowseProgram(m_strIExplorerPath); }
  void OnBrowseCustom() { BrowseProgram(m_strCustomPath); }

  std::string m_strCursorColor;
  int m_nDefaultBrowser = -1;
  int m_bValidateOnLoad = 0;
  int m_nInsertMode = -1;
  int m_nTiling = -1;
  int m_bOpenSource = 0;
  int m_bDeleteEmptyTags = 0;
  int m_bWelcomePage = 0;
  std::string m_strCustomPath;
  std::string m_strIExplorerPath;
  std::string m_strNavigatorPath;
  int m_bAddMadeBy = 0;

 private:
  void BrowseProgram(std::string& path);
};

// Both Preferences handlers: runs the dialog over `values` (the caret colour
// comes in and, when the typed text is a colour, goes out in cursorR/G/B).
// On OK copies the options back, writes every setting and returns IDOK;
// any other result changes nothing and is returned as it is.
int RunPreferences(PreferenceValues& values);
// Writes the options to the settings in their fixed order.
void WritePreferenceSettings(const PreferenceValues& values);

// The options as the application object holds them, and back.
PreferenceValues AppPreferences(const CQuorinApp& app);
void SetAppPreferences(CQuorinApp& app, const PreferenceValues& values);
