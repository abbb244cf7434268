#include "page/dialogs/link_dialogs.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "page/engine/tag_text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notify_codes.h"

void SortIndexByStrings(const std::vector<std::string>& strings, std::vector<uint16_t>& indices) {
  size_t n = std::min(strings.size(), indices.size());
  // Indices outside the string array would read past it: they sort last.
  auto key = [&](uint16_t i) -> const std::string* { return i < strings.size() ? &strings[i] : nullptr; };
  std::sort(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(n), [&](uint16_t a, uint16_t b) {
    const std::string* sa = key(a);
    const std::string* sb = key(b);
    if (!sa || !sb) return sa && !sb;
    return std::strcmp(sa->c_str(), sb->c_str()) < 0;
  });
}

int FindStringInArray(const std::vector<std::string>& list, const std::string& s) {
  const auto it = std::find(list.begin(), list.end(), s);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

namespace {

// The combo's entry beginning with `text` (case aside) is selected; with
// none, the text stands in the edit field. Every entry begins with an empty
// text: nothing preset leaves the field empty, so that what the user types
// is not added to the last link's words.
void SelectOrShow(plat::Dialog& dlg, int id, const std::string& text) {
  if (text.empty() || dlg.SelectString(id, -1, text) < 0) dlg.SetDlgItemText(id, text);
}

}  // namespace

void CLinkListDialog::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_CBString(dx, c_.target, m_strTarget);
  plat::DDX_CBString(dx, c_.description, m_strDescription);
  plat::DDX_Radio(dx, c_.firstSort, m_nSortOrder);
}

bool CLinkListDialog::OnInitDialog() {
  CElementDialog::OnInitDialog();
  // The lists in their own order, whatever the sort order says.
  ShowLists(0);
  SelectOrShow(*this, c_.target, m_strTarget);
  SelectOrShow(*this, c_.description, m_strDescription);
  SetFocus(c_.target);
  return false;  // the focus was set here
}

void CLinkListDialog::ShowLists(int order) {
  if (order < 0 || order > 2) return;
  const std::vector<std::string>& by = order == 2 ? m_astrDescriptions : m_astrTargets;
  std::vector<uint16_t> index(order == 0 ? m_astrTargets.size() : by.size());
  std::iota(index.begin(), index.end(), uint16_t{0});
  if (order != 0) SortIndexByStrings(by, index);
  ResetContent(c_.target);
  ResetContent(c_.description);
  for (uint16_t i : index) {
    AddString(c_.target, i < m_astrTargets.size() ? m_astrTargets[i] : std::string());
    AddString(c_.description, i < m_astrDescriptions.size() ? m_astrDescriptions[i] : std::string());
  }
}

void CLinkListDialog::OnCommand(int id, int notifyCode) {
  if (notifyCode == plat::CBN_SELCHANGE && (id == c_.target || id == c_.description)) {
    // An entry and its description stand at the same index in both combos.
    SetCurSel(id == c_.target ? c_.description : c_.target, GetCurSel(id));
    return;
  }
  if (notifyCode == plat::BN_CLICKED) {
    if (id >= c_.firstSort && id < c_.firstSort + 3) {
      CElementDialog::OnCommand(id, notifyCode);
      ShowLists(id - c_.firstSort);
      return;
    }
    if (id && id == c_.add) return OnAdd();
    if (id && id == c_.remove) return OnDelete();
    if (id && id == c_.removeAll) return OnDeleteAll();
    if (id && id == c_.done) {
      UpdateData(true);  // a failed check does not keep the dialog open
      EndDialog(id);
      return;
    }
  }
  CElementDialog::OnCommand(id, notifyCode);
}

void CLinkListDialog::OnAdd() {
  if (!UpdateData(true)) return;
  if (m_strTarget.empty() || FindStringInArray(m_astrTargets, m_strTarget) >= 0) return plat::Beep();
  m_astrTargets.push_back(m_strTarget);
  m_astrDescriptions.resize(m_astrTargets.size() - 1);
  m_astrDescriptions.push_back(m_strDescription);
  AfterAdd();
  ShowLists(m_nSortOrder);
}

void CLinkToEmailAddressDlg::AfterAdd() { ClearFields(); }

void CLinkListDialog::ClearFields() {
  m_strTarget.clear();
  m_strDescription.clear();
  // Written as text: an empty prefix would select the first entry.
  for (int id : {c_.target, c_.description}) {
    SetCurSel(id, -1);
    SetDlgItemText(id, "");
  }
}

void CLinkListDialog::OnDelete() {
  if (!UpdateData(true)) return;
  const int sel = GetCurSel(c_.target);
  // Only the entry shown and not edited since is removed.
  if (sel >= 0 && GetLBText(c_.target, sel) == m_strTarget) {
    const int at = FindStringInArray(m_astrTargets, m_strTarget);
    if (at >= 0) {
      m_astrTargets.erase(m_astrTargets.begin() + at);
      if (at < static_cast<int>(m_astrDescriptions.size())) m_astrDescriptions.erase(m_astrDescriptions.begin() + at);
    }
    ShowLists(0);
  }
  ClearFields();
}

void CLinkListDialog::OnDeleteAll() {
  ResetContent(c_.target);
  ResetContent(c_.description);
  m_astrTargets.clear();
  m_astrDescriptions.clear();
  ClearFields();
}

void CLinkToWebPageDlg::DoDataExchange(plat::DataExchange& dx) {
  CLinkListDialog::DoDataExchange(dx);
  plat::DDX_Text(dx, 1366, m_strLinkTarget);
}

void CLinkToWebPageDlg::OnCommand(int id, int notifyCode) {
  if (id == 1327 && notifyCode == plat::BN_CLICKED) {
    plat::FileDialog files(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                           "Web Pages (*.htm,*.html)|*.htm;*.html|All Files (*.*)|*.*||");
    if (files.DoModal() != plat::IDOK) return;
    const std::string path = files.GetPathName();
    m_strTarget = m_pLink && m_pLink->makeRelativePath ? m_pLink->makeRelativePath(path) : path;
    m_strTargetAsWritten = m_strTarget;
    UpdateData(false);
    return;
  }
  CLinkListDialog::OnCommand(id, notifyCode);
}

std::string CLinkToWebPageDlg::LinkText() const {
  const std::string& typed = m_strTarget;
  const bool fullLocalPath = typed.size() > 1 && typed[0] == '/' && typed[1] != '/';
  if (!fullLocalPath || typed == m_strTargetAsWritten || !m_pLink || !m_pLink->makeRelativePath) return typed;
  return m_pLink->makeRelativePath(typed);
}

bool CPropertiesOfLocalAnchorDlg::OnInitDialog() {
  CElementDialog::OnInitDialog();
  for (const std::string& name : m_astrNames) AddString(1010, name);
  SetDlgItemText(1010, m_strName);
  SetFocus(1010);
  return false;
}

void CPropertiesOfLocalAnchorDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_CBString(dx, 1010, m_strName); }
