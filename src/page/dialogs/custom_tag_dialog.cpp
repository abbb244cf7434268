/*
 * Keeps a list of user-defined tags in three parallel vectors and shows it in two combo boxes, one
 * for the tags and one for the descriptions. Both boxes are filled in the same order, so a row
 * number means the same entry in either, and the item data leads from the row to the entry's place
 * in the vectors. Adding and deleting must change the three vectors together and then refill the
 * boxes.
 */
#include "page/dialogs/custom_tag_dialog.h"

#include <algorithm>
#include <numeric>

#include "platform/ui/message_box.h"
#include "platform/ui/notify_codes.h"

CCustomTagDlg::CCustomTagDlg() : plat::Dialog(IDD) {}

bool CCustomTagDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  FillLists(0);
  // A value that is in neither list still has to appear, so it is put in as plain text.
  for (auto [id, text] : {std::pair{IDC_TAG, m_strTag}, std::pair{IDC_DESCRIPTION, m_strDescription}})
    if (SelectString(id, -1, text) < 0) SetDlgItemText(id, text);
  SetFocus(IDC_TAG);
  return false;
}

void CCustomTagDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_CBString(dx, IDC_TAG, m_strTag);
  plat::DDX_Radio(dx, IDC_SORT_CREATION, m_nSortOrder);
  plat::DDX_CBString(dx, IDC_DESCRIPTION, m_strDescription);
  plat::DDX_Check(dx, IDC_END_TAG, m_bEndTag);
}

void CCustomTagDlg::FillLists(int order) {
  // Sorting moves indexes, not entries, so the vectors keep creation order. With tags "b", "a" and
  // order 1 the index becomes 1, 0: row 0 shows "a" and carries entry 1. Any order but 1 or 2,
  // including the initial -1, gives creation order.
  std::vector<int> index(m_Tags.size());
  std::iota(index.begin(), index.end(), 0);
  if (order == 1 || order == 2) {
    const auto& keys = order == 1 ? m_Tags : m_Descriptions;
    std::sort(index.begin(), index.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
  }
  for (int id : {IDC_TAG, IDC_DESCRIPTION}) {
    // ResetContent also empties the edit part, so the typed text is saved here and put back after
    // the refill.
    const std::string text = GetDlgItemText(id);
    ResetContent(id);
    for (int i : index) {
      const int at = InsertString(id, -1, id == IDC_TAG ? m_Tags[i] : m_Descriptions[i]);
      SetItemData(id, at, i);
    }
    SetDlgItemText(id, text);
  }
}

void CCustomTagDlg::ClearFields() {
  m_strTag.clear();
  m_strDescription.clear();
  m_bEndTag = 0;
  for (int id : {IDC_TAG, IDC_DESCRIPTION}) {
    SetCurSel(id, -1);
    SetDlgItemText(id, "");
  }
  CheckDlgButton(IDC_END_TAG, 0);
}

void CCustomTagDlg::OnChoose(int id) {
  const int row = GetCurSel(id);
  const int other = id == IDC_TAG ? IDC_DESCRIPTION : IDC_TAG;
  SetCurSel(other, row);
  // With no row selected the entry is -1, which unchecks the end-tag box.
  const intptr_t entry = row >= 0 ? GetItemData(id, row) : -1;
  CheckDlgButton(IDC_END_TAG, entry >= 0 && entry < static_cast<intptr_t>(m_EndTagFlags.size()) && m_EndTagFlags[entry]);
}

void CCustomTagDlg::OnAddTag() {
  if (!UpdateData(true)) return;
  // An empty tag or an exact, case-sensitive duplicate is refused with a beep, and the fields stay
  // as typed.
  if (m_strTag.empty() || std::find(m_Tags.begin(), m_Tags.end(), m_strTag) != m_Tags.end()) return plat::Beep();
  m_Tags.push_back(m_strTag);
  m_Descriptions.push_back(m_strDescription);
  m_EndTagFlags.push_back(static_cast<uint16_t>(m_bEndTag ? 1 : 0));
  ClearFields();
  FillLists(m_nSortOrder);
}

void CCustomTagDlg::OnDeleteTag() {
  if (!UpdateData(true)) return;
  const int row = GetCurSel(IDC_TAG);
  if (row >= 0 && GetLBText(IDC_TAG, row) == m_strTag) {
    const auto found = std::find(m_Tags.begin(), m_Tags.end(), m_strTag);
    // The position is taken before the erase, which invalidates the iterator, and then serves the
    // other two vectors.
    const size_t i = static_cast<size_t>(found - m_Tags.begin());
    if (found != m_Tags.end()) {
      m_Tags.erase(found);
      m_Descriptions.erase(m_Descriptions.begin() + i);
      m_EndTagFlags.erase(m_EndTagFlags.begin() + i);
      FillLists(0);
    }
  }
  ClearFields();
}

void CCustomTagDlg::OnCommand(int id, int notifyCode) {
  if ((id == IDC_TAG || id == IDC_DESCRIPTION) && notifyCode == plat::CBN_SELCHANGE) return OnChoose(id);
  if (notifyCode == plat::BN_CLICKED) {
    switch (id) {
      case IDC_SORT_CREATION:
      case IDC_SORT_CREATION + 1:
      case IDC_SORT_CREATION + 2:
        // The three radio buttons have consecutive ids, so 1255, 1256 and 1257 give orders 0, 1
        // and 2.
        m_nSortOrder = id - IDC_SORT_CREATION;
        CheckDlgButton(IDC_END_TAG, 0);
        return FillLists(m_nSortOrder);
      case IDC_ADD_TAG: return OnAddTag();
      case IDC_DELETE_TAG: return OnDeleteTag();
      case IDC_DELETE_ALL:
        m_Tags.clear(), m_Descriptions.clear(), m_EndTagFlags.clear();
        FillLists(0);
        return ClearFields();
      case IDC_DONE:
        if (UpdateData(true)) EndDialog(IDC_DONE);
        return;
      default: break;
    }
  }
  plat::Dialog::OnCommand(id, notifyCode);
}
