/*
 * Carries the program-wide options between the application object, the dialog's controls and the
 * settings file. AppPreferences takes a copy, RunPreferences loads it into the dialog and, on OK,
 * reads it back and stores it, and SetAppPreferences then hands it to the running program. The
 * caret colour is three numbers everywhere except in the dialog, where it is editable text. A new
 * option has to be added to each of these copying steps and to CQuorinApp::ReadSettings.
 */
#include "app/preferences_dialog.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/quorin_app.h"
#include "app/settings.h"
#include "page/dialogs/color_swatch.h"
#include "page/engine/color_text.h"
#include "platform/gdi/dc.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/common_dialogs.h"

namespace {

// The colour of a colour text; black when the text is no colour.
void ColorOfText(const std::string& text, int& r, int& g, int& b) {
  // Set before the check because callers pass in uninitialised variables.
  r = g = b = 0;
  if (!text.empty() && IsColorText(text)) ParseColorText(text, r, g, b);
}

}  // namespace

CPreferencesDlg::CPreferencesDlg() : plat::Dialog(IDD) {}

// Serves both directions: UpdateData(true) brings the controls into the members, UpdateData(false)
// shows the members in the controls.
void CPreferencesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_COLOR_TEXT, m_strCursorColor);
  plat::DDX_Radio(dx, IDC_BROWSER_NAVIGATOR, m_nDefaultBrowser);
  plat::DDX_Check(dx, IDC_VALIDATE, m_bValidateOnLoad);
  plat::DDX_Radio(dx, IDC_INSERT_DIALOG, m_nInsertMode);
  plat::DDX_Radio(dx, IDC_TILE_CASCADE, m_nTiling);
  plat::DDX_Check(dx, IDC_OPEN_SOURCE, m_bOpenSource);
  plat::DDX_Check(dx, IDC_DELETE_EMPTY, m_bDeleteEmptyTags);
  plat::DDX_Check(dx, IDC_WELCOME, m_bWelcomePage);
  plat::DDX_Text(dx, IDC_CUSTOM_PATH, m_strCustomPath);
  plat::DDX_Text(dx, IDC_IEXPLORER_PATH, m_strIExplorerPath);
  plat::DDX_Text(dx, IDC_NAVIGATOR_PATH, m_strNavigatorPath);
  plat::DDX_Check(dx, IDC_MADE_BY, m_bAddMadeBy);
}

void CPreferencesDlg::OnCommand(int id, int notifyCode) {
  if (notifyCode == plat::BN_CLICKED) {
    switch (id) {
      case IDC_PICK: OnPick(); return;
      case IDC_BROWSE_NAVIGATOR: OnBrowseNavigator(); return;
      case IDC_BROWSE_IEXPLORER: OnBrowseIExplorer(); return;
      case IDC_BROWSE_CUSTOM: OnBrowseCustom(); return;
      default: break;
    }
  }
  // Whatever is not one of the four buttons, OK and Cancel included, is left to the base class.
  plat::Dialog::OnCommand(id, notifyCode);
}

void CPreferencesDlg::OnPick() {
  // Reads every control first; otherwise the UpdateData(false) below would overwrite unsaved edits
  // in the other fields with old member values.
  if (!UpdateData(true)) return;
  int r, g, b;
  ColorOfText(m_strCursorColor, r, g, b);
  plat::ColorRef color = plat::RGB(r, g, b);
  CustomColors custom{};
  LoadCustomColors(custom);
  if (!plat::ChooseColor(color, custom)) return;
  SaveCustomColors(custom);
  m_strCursorColor.clear();
  // A ColorRef holds red in its lowest byte: RGB(255, 128, 0) is 0x0080FF, which comes apart again
  // as 255, 128 and 0.
  FormatColorText(m_strCursorColor, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  UpdateData(false);
  // Must follow UpdateData(false), since OnDrawItem takes the swatch's colour from the text
  // control.
  Invalidate(IDC_COLOR_SAMPLE);
}

void CPreferencesDlg::BrowseProgram(std::string& path) {
  // The path refers to one of the dialog's own members, so this call also refreshes it, and the
  // file dialog starts from what the user has typed.
  if (!UpdateData(true)) return;
  plat::FileDialog dlg(true, {}, path, plat::OFN_HIDEREADONLY | plat::OFN_FILEMUSTEXIST,
                       "Programs (*)|*|All Files (*.*)|*.*||");
  if (dlg.DoModal() != plat::IDOK) return;
  path = dlg.GetPathName();
  UpdateData(false);
}

// The caret colour's swatch shows what the typed text names (black for no colour).
void CPreferencesDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (id != IDC_COLOR_SAMPLE || !item.dc) return;
  int r, g, b;
  // Read from the control itself, because m_strCursorColor is only as recent as the last
  // UpdateData(true).
  ColorOfText(GetDlgItemText(IDC_COLOR_TEXT), r, g, b);
  DrawColorSwatch(*item.dc, item.rcItem, r, g, b, 100);
}

void WritePreferenceSettings(const PreferenceValues& v) {
  plat::IniFile& ini = plat::UserSettings();
  const char* s = kSettingsSection;
  ini.WriteString(s, "navigator_path", v.navigatorPath);
  ini.WriteString(s, "iexplorer_path", v.iexplorerPath);
  ini.WriteString(s, "custom_path", v.customPath);
  // The keys must match those in CQuorinApp::ReadSettings; an option stored under another name
  // would be back at its old or default value on the next start.
  const std::pair<const char*, int> ints[] = {
      {"auto_open_welcome", v.autoOpenWelcome}, {"dialog_on_insert", v.dialogOnInsert},
      {"default_browser", v.defaultBrowser},    {"validate_on_load", v.validateOnLoad},
      {"auto_open_source", v.autoOpenSource},   {"auto_tile", v.autoTile},
      {"delete_empty_tags_on_cursor_key", v.deleteEmptyTags},
      {"cursor_r", v.cursorR}, {"cursor_g", v.cursorG}, {"cursor_b", v.cursorB},
      {"add_made_by", v.addMadeBy}};
  for (const auto& [key, value] : ints) ini.WriteInt(s, key, value);
}

int RunPreferences(PreferenceValues& v) {
  CPreferencesDlg dlg;
  FormatColorText(dlg.m_strCursorColor, v.cursorR, v.cursorG, v.cursorB);
  dlg.m_nDefaultBrowser = v.defaultBrowser;
  dlg.m_bValidateOnLoad = v.validateOnLoad;
  dlg.m_nInsertMode = v.dialogOnInsert;
  dlg.m_nTiling = v.autoTile;
  dlg.m_bOpenSource = v.autoOpenSource;
  dlg.m_bDeleteEmptyTags = v.deleteEmptyTags;
  dlg.m_bWelcomePage = v.autoOpenWelcome;
  dlg.m_strCustomPath = v.customPath;
  dlg.m_strIExplorerPath = v.iexplorerPath;
  dlg.m_strNavigatorPath = v.navigatorPath;
  dlg.m_bAddMadeBy = v.addMadeBy;
  int result = dlg.DoModal();
  if (result != plat::IDOK) return result;
  v.navigatorPath = dlg.m_strNavigatorPath;
  v.iexplorerPath = dlg.m_strIExplorerPath;
  v.customPath = dlg.m_strCustomPath;
  v.autoOpenWelcome = dlg.m_bWelcomePage;
  v.dialogOnInsert = dlg.m_nInsertMode;
  v.defaultBrowser = dlg.m_nDefaultBrowser;
  v.validateOnLoad = dlg.m_bValidateOnLoad;
  v.autoOpenSource = dlg.m_bOpenSource;
  v.autoTile = dlg.m_nTiling;
  v.deleteEmptyTags = dlg.m_bDeleteEmptyTags;
  v.addMadeBy = dlg.m_bAddMadeBy;
  // Text that is no colour keeps the caret colour as it was.
  if (!dlg.m_strCursorColor.empty() && IsColorText(dlg.m_strCursorColor))
    ParseColorText(dlg.m_strCursorColor, v.cursorR, v.cursorG, v.cursorB);
  // Comes after the colour is settled, so the stored numbers are either the newly parsed ones or
  // those passed in. The application object is still unchanged at this point.
  WritePreferenceSettings(v);
  return result;
}

// Every field has to be copied. One left out would reach the dialog with the struct's default,
// such as 2 for autoTile, and OK would then store that over the user's choice.
PreferenceValues AppPreferences(const CQuorinApp& app) {
  PreferenceValues v;
  v.cursorR = app.m_nCursorR;
  v.cursorG = app.m_nCursorG;
  v.cursorB = app.m_nCursorB;
  v.defaultBrowser = app.m_nDefaultBrowser;
  v.validateOnLoad = app.m_bValidateOnLoad;
  v.dialogOnInsert = app.m_nDialogOnInsert;
  v.autoTile = app.m_nAutoTile;
  v.autoOpenSource = app.m_bAutoOpenSource;
  v.deleteEmptyTags = app.m_bDeleteEmptyTags;
  v.autoOpenWelcome = app.m_bAutoOpenWelcome;
  v.addMadeBy = app.m_bAddMadeBy;
  v.navigatorPath = app.m_strNavigatorPath;
  v.iexplorerPath = app.m_strIExplorerPath;
  v.customPath = app.m_strCustomPath;
  return v;
}

// Changes only the running program and writes no settings. OnSettingsChanged stays last because it
// passes on the members assigned here.
void SetAppPreferences(CQuorinApp& app, const PreferenceValues& v) {
  app.m_nCursorR = v.cursorR;
  app.m_nCursorG = v.cursorG;
  app.m_nCursorB = v.cursorB;
  app.m_nDefaultBrowser = v.defaultBrowser;
  app.m_bValidateOnLoad = v.validateOnLoad;
  app.m_nDialogOnInsert = v.dialogOnInsert;
  app.m_nAutoTile = v.autoTile;
  app.m_bAutoOpenSource = v.autoOpenSource;
  app.m_bDeleteEmptyTags = v.deleteEmptyTags;
  app.m_bAutoOpenWelcome = v.autoOpenWelcome;
  app.m_bAddMadeBy = v.addMadeBy;
  app.m_strNavigatorPath = v.navigatorPath;
  app.m_strIExplorerPath = v.iexplorerPath;
  app.m_strCustomPath = v.customPath;
  // The page document keeps its own copy of the load and save switches.
  app.OnSettingsChanged();
}
