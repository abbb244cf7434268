#pragma once
// Insert > Custom Tag: the user's own tags with their descriptions and
// end-tag flags, added, deleted and sorted in the dialog.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CCustomTagDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 212;
  static constexpr int IDC_TAG = 1253, IDC_DESCRIPTION = 1254, IDC_SORT_CREATION = 1255, IDC_DELETE_TAG = 1258,
                       IDC_DELETE_ALL = 1259, IDC_END_TAG = 1260, IDC_DONE = 1261, IDC_ADD_TAG = 1262;
  CCustomTagDlg();
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;

  std::string m_strTag;
  int m_nSortOrder = -1;  // 0 creation order, 1 by tag, 2 by description
  std::string m_strDescription;
  int m_bEndTag = 0;
  std::vector<std::string> m_Tags, m_Descriptions;
  std::vector<uint16_t> m_EndTagFlags;

 private:
  // Both combo boxes in the given order; each item carries its entry's index.
  void FillLists(int order);
  void ClearFields();
  void OnChoose(int id);
  void OnAddTag();
  void OnDeleteTag();
};
