#pragma once
// The editor of a path translation list: pairs of a local folder and the
// server path it is published under, one row each, edited one at a time in
// the two fields below the list. Typing into the empty last row adds a pair.
// The dialog reads and writes no file; Save As only chooses the name.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace plat {
struct ListNotify;
}

class CPathTranslationDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 286;
  static constexpr int IDC_PTL_PATH = 1500, IDC_LIST = 1501, IDC_NUMBER = 1502, IDC_SERVER = 1504,
                       IDC_SAVE_AS = 1505, IDC_LOCAL = 1506, IDC_SAVE = 1528;
  CPathTranslationDlg() : plat::Dialog(IDD) {}

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  // Enter: from the local path to the server path, from the server path to
  // the next row's local path; it never closes the dialog.
  void OnOK() override;

  std::string m_strPtlPath, m_strCurrentNumber, m_strLocalPath, m_strServerPath;
  std::vector<std::string> m_ReferencedFolders, m_LocalPaths, m_ServerPaths;
  int m_nSortColumn = 0;   // 0 creation order, 1 local path, 2 server path
  int m_nCurrentEntry = 0;  // the entry count while the empty row is current
  int m_nCurrentRow = 0;

 private:
  void OnListNotify(plat::ListNotify& n);
  int EntryCount() const { return static_cast<int>(m_LocalPaths.size()); }
  void InsertRow(int row, int entry);
  void ShowRowTexts(int row);
  // Makes `row` current and shows its entry in the fields.
  void ShowRow(int row);
  void OnEdit();
  void DeleteSelectedEntry();
  void SortRows(int column);
  void OnSaveAs();
  // Writes the members to the controls; the change notifications that
  // writing sends are not taken as edits.
  void ShowMembers();
  int writing_ = 0;
};
