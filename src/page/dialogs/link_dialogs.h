#pragma once
// The link dialogs: the target of a link (a web page, an anchor of this
// page, an e-mail address) or the name of an anchor. Four of them show a
// history as two parallel combo boxes (targets and their descriptions) that
// the user can re-sort; the web page and e-mail dialogs can also edit it.
// They work on copies of the lists; the caller decides what is kept.

#include <cstdint>
#include <string>
#include <vector>

#include "page/dialogs/element_dialog.h"

// Sorts the first strings.size() entries of `indices` (filled with 0..n-1 by
// the caller) so that the strings they select ascend, byte by byte. Ties keep
// no defined order; `strings` itself is not reordered.
void SortIndexByStrings(const std::vector<std::string>& strings, std::vector<uint16_t>& indices);

// The index of the first entry equal to `s` (case counts), -1 for none.
int FindStringInArray(const std::vector<std::string>& list, const std::string& s);

// The results of the Done buttons: keep the edited lists, make no link.
constexpr int IDC_LINK_URL_DONE = 1266, IDC_LINK_EMAIL_DONE = 1263;

// Where a list dialog's controls are (0: the dialog has no such button).
struct LinkListControls {
  int target, description, firstSort;
  int add, remove, removeAll, done;
};

class CLinkListDialog : public CElementDialog {
 public:
  CLinkListDialog(int templateId, const LinkListControls& controls) : CElementDialog(templateId), c_(controls) {}
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void DoDataExchange(plat::DataExchange& dx) override;

  std::string m_strTarget;  // URL, anchor name or e-mail address
  std::string m_strDescription;
  int m_nSortOrder = -1;  // 0 creation order, 1 by target, 2 by description
  std::vector<std::string> m_astrTargets, m_astrDescriptions;

 protected:
  // Fills both combos in the given order (0, 1, 2); -1 leaves them alone.
  void ShowLists(int order);
  void OnAdd();
  void OnDelete();
  void OnDeleteAll();
  virtual void AfterAdd() {}
  // Both fields and their members emptied.
  void ClearFields();
  const LinkListControls c_;
};

// 159 "Link to Web Page": the URL, its frame target and Browse.
class CLinkToWebPageDlg : public CLinkListDialog {
 public:
  static constexpr int IDD = 159;
  CLinkToWebPageDlg() : CLinkListDialog(IDD, {1010, 1212, 1213, 1265, 1217, 1216, IDC_LINK_URL_DONE}) {}
  void OnCommand(int id, int notifyCode) override;
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strLinkTarget;  // the frame, edit 1366
  // For Browse: the chosen file as link text (null: the path as it is).
  const PageLinkContext* m_pLink = nullptr;
  // Link text written as it stands: Browse's, or the address the dialog was opened with.
  std::string m_strTargetAsWritten;
  // The address as link text: a full local path typed in (or chosen from
  // the history) made link text as Browse makes that of a file it picks.
  std::string LinkText() const;
};

// 161 "Link to Anchor in this Page"; 160 "Local Anchor Properties" has the
// same members and code.
class CLinkToAnchorInThisPageDlg : public CLinkListDialog {
 public:
  static constexpr int IDD = 161;
  explicit CLinkToAnchorInThisPageDlg(int templateId = IDD)
      : CLinkListDialog(templateId, {1010, 1212, 1213, 0, 0, 0, 0}) {}
};
class CLocalAnchorPropertiesDlg : public CLinkToAnchorInThisPageDlg {
 public:
  static constexpr int IDD = 160;
  CLocalAnchorPropertiesDlg() : CLinkToAnchorInThisPageDlg(IDD) {}
};

// 211 "Link to Email Address": Add Address empties both fields.
class CLinkToEmailAddressDlg : public CLinkListDialog {
 public:
  static constexpr int IDD = 211;
  CLinkToEmailAddressDlg() : CLinkListDialog(IDD, {1253, 1254, 1255, 1264, 1258, 1259, IDC_LINK_EMAIL_DONE}) {}

 protected:
  void AfterAdd() override;
};

// 145 "Properties of Local Anchor": the anchor's new name; the drop-down
// shows m_astrNames.
class CPropertiesOfLocalAnchorDlg : public CElementDialog {
 public:
  static constexpr int IDD = 145;
  CPropertiesOfLocalAnchorDlg() : CElementDialog(IDD) {}
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strName;
  std::vector<std::string> m_astrNames;
};
