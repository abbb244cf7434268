/*
 * Runs the Find and Replace dialogs, which leave the searching itself to callbacks. Each command
 * first exchanges the data, so a callback finds current values in the dialog it is given. With a
 * callback set the dialog stays open for further searches; without one it closes with IDOK and the
 * caller acts on the members.
 */
#include "page/dialogs/find_dialogs.h"

#include "platform/ui/message_box.h"

namespace {

void FillScopes(plat::Dialog& dlg, int id) {
  // The order matters, as the scope is exchanged by index: All is 0, Down 1, Up 2.
  for (const char* scope : {"All", "Down", "Up"}) dlg.AddString(id, scope);
}

}  // namespace

void StartOfNextSearch(int& caret, int& selEnd, int scope) {
  if (selEnd > caret) {
    // A selection is taken as the last match, and the search resumes one character into it: caret
    // 10 with end 14 becomes 11 and -1, so overlapping matches are found.
    ++caret;
    selEnd = -1;
  } else if (scope == kFindScopeAll) {
    caret = 0;
  }
}

void ShowFindMessage(const char* format, const std::string& findText) {
  std::string text = format;
  // The format must contain "%s", or replace throws. The search text goes in literally, so percent
  // signs in it are harmless.
  text.replace(text.find("%s"), 2, findText);
  plat::MessageBox(text, plat::ApplicationTitle(), plat::MB_OK);
}

CFindDlg::CFindDlg() : plat::Dialog(IDD_FIND) {}

bool CFindDlg::OnInitDialog() {
  // Filled before the base class loads the data, since an index cannot be selected in an empty
  // list.
  FillScopes(*this, IDC_FIND_SCOPE);
  plat::Dialog::OnInitDialog();
  SetFocus(IDC_FIND_TEXT);
  return false;
}

void CFindDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Check(dx, IDC_FIND_MATCH_CASE, m_bMatchCase);
  plat::DDX_Text(dx, IDC_FIND_TEXT, m_strFindText);
  plat::DDX_CBIndex(dx, IDC_FIND_SCOPE, m_nScope);
}

void CFindDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_FIND_NEXT) return OnFindNext();
  plat::Dialog::OnCommand(id, notifyCode);
}

void CFindDlg::OnFindNext() {
  if (!UpdateData(true)) return;
  // A series is new when the text differs from the last one searched; changing case matching or
  // scope does not start one.
  const bool newSeries = m_strFindText != m_strPreviousFind;
  if (newSeries) m_strPreviousFind = m_strFindText;
  if (!onFindNext) return EndDialog(plat::IDOK);
  onFindNext(*this, newSeries);
}

CReplaceDlg::CReplaceDlg() : plat::Dialog(IDD_REPLACE) {}

bool CReplaceDlg::OnInitDialog() {
  FillScopes(*this, IDC_REPLACE_SCOPE);
  plat::Dialog::OnInitDialog();
  SetFocus(IDC_REPLACE_FIND_TEXT);
  return false;
}

void CReplaceDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_REPLACE_WITH, m_strReplacement);
  plat::DDX_Text(dx, IDC_REPLACE_FIND_TEXT, m_strFindText);
  plat::DDX_CBIndex(dx, IDC_REPLACE_SCOPE, m_nScope);
}

void CReplaceDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_REPLACE_FIND_NEXT) return OnFindNext();
  if (id == IDC_REPLACE_ALL) return OnReplaceAll();
  plat::Dialog::OnCommand(id, notifyCode);
}

void CReplaceDlg::OnFindNext() {
  if (!UpdateData(true)) return;
  if (!onFindNext) return EndDialog(plat::IDOK);
  onFindNext(*this);
}

void CReplaceDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (!onReplace) return EndDialog(plat::IDOK);
  onReplace(*this);
}

void CReplaceDlg::OnReplaceAll() {
  if (!UpdateData(true)) return;
  // Closes with its own id, so the caller can tell it from the other results and do the replacing.
  EndDialog(IDC_REPLACE_ALL);
}
