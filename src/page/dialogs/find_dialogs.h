#pragma once
// The Find and Replace dialogs, shared by the page view and the source view.
// Each is run modally with its calling view as owner; while it is open its
// Find Next and Replace buttons act on the owner through the hooks the owner
// sets, so the user can search and replace repeatedly before closing it.

#include <functional>
#include <string>

#include "platform/ui/dialog.h"

constexpr int IDD_FIND = 172, IDC_FIND_TEXT = 1104, IDC_FIND_MATCH_CASE = 1106, IDC_FIND_SCOPE = 1174,
              IDC_FIND_NEXT = 1175;
constexpr int IDD_REPLACE = 183, IDC_REPLACE_FIND_TEXT = 1131, IDC_REPLACE_WITH = 1132, IDC_REPLACE_SCOPE = 1164,
              IDC_REPLACE_FIND_NEXT = 1163, IDC_REPLACE_ALL = 1133;
// Scope entries.
constexpr int kFindScopeAll = 0, kFindScopeDown = 1, kFindScopeUp = 2;

// Where a dialog's Find Next starts: one after a selection, which goes, or
// at the start of the text for scope "All".
void StartOfNextSearch(int& caret, int& selEnd, int scope);

// The searches' message boxes: `format` holds one %s for the find text.
void ShowFindMessage(const char* format, const std::string& findText);

class CFindDlg : public plat::Dialog {
 public:
  CFindDlg();
  int m_bMatchCase = 0;
  std::string m_strFindText;
  int m_nScope = -1;
  int m_nSeriesStart = -1;
  std::string m_strPreviousFind;
  // Find Next with an owner; `newSeries` when the find text changed. Empty: no owner.
  std::function<void(CFindDlg&, bool newSeries)> onFindNext;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnFindNext();
};

class CReplaceDlg : public plat::Dialog {
 public:
  CReplaceDlg();
  std::string m_strReplacement;
  std::string m_strFindText;
  int m_nScope = -1;
  int m_nSeriesStart = -1;
  // The owner's Find Next and Replace; empty: no owner (the dialog ends with IDOK).
  std::function<void(CReplaceDlg&)> onFindNext;
  std::function<void(CReplaceDlg&)> onReplace;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnOK() override;  // Replace
  void OnFindNext();
  void OnReplaceAll();
};
