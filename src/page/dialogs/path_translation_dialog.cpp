/*
 * Edits two parallel arrays, local and server paths, through a list and a pair of fields. Each row
 * carries its entry index as item data, so rows can be sorted while the arrays keep creation
 * order. Selecting a row copies its entry into the fields; each change in a field goes straight
 * back through OnEdit into the arrays and the row's texts. One extra row, whose index equals the
 * entry count, stands for the pair not yet made. While writing_ is above zero, notifications
 * caused by the dialog's own writing are ignored.
 */
#include "page/dialogs/path_translation_dialog.h"

#include <algorithm>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/list_ctrl.h"

namespace {
constexpr int kNumberColumnWidth = 50;
}

bool CPathTranslationDlg::OnInitDialog() {
  // Filling the combo and the list must not count as editing: the current entry and row are set
  // only further down.
  ++writing_;
  plat::Dialog::OnInitDialog();
  ResetContent(IDC_LOCAL);
  for (const std::string& folder : m_ReferencedFolders) AddString(IDC_LOCAL, folder);
  if (plat::ListCtrl* list = GetListCtrl(IDC_LIST)) {
    list->SetSingleSelection(true);
    // A client width of 450 leaves (450 - 50) / 2 = 200 for each path column; below 50 the result
    // is held at 0.
    const int half = std::max(0, (list->GetClientRect().Width() - kNumberColumnWidth) / 2);
    list->InsertColumn(0, "Number", plat::LVCFMT_LEFT, kNumberColumnWidth);
    list->InsertColumn(1, "Local", plat::LVCFMT_LEFT, half);
    list->InsertColumn(2, "Server", plat::LVCFMT_LEFT, half);
    // The bound is inclusive to add the empty row: three entries give rows 0 to 3, the last
    // carrying index 3.
    for (int i = 0; i <= EntryCount(); ++i) InsertRow(i, i);
    list->SetNotifyHandler([this](plat::ListNotify& n) { OnListNotify(n); });
  }
  --writing_;
  // The dialog opens on the empty row, so typing at once adds a pair. Row and entry agree here
  // because nothing is sorted yet.
  m_nCurrentEntry = m_nCurrentRow = EntryCount();
  m_strCurrentNumber = std::to_string(EntryCount() + 1);
  m_strLocalPath.clear(), m_strServerPath.clear();
  ShowMembers();
  return true;
}

void CPathTranslationDlg::DoDataExchange(plat::DataExchange& dx) {
  if (!dx.m_bSaveAndValidate) {
    // Written as they are: the combo box's prefix selection would put a
    // longer referenced folder in place of the entry's own.
    SetDlgItemText(IDC_PTL_PATH, m_strPtlPath);
    SetDlgItemText(IDC_NUMBER, m_strCurrentNumber);
    SetDlgItemText(IDC_LOCAL, m_strLocalPath);
    SetDlgItemText(IDC_SERVER, m_strServerPath);
    return;
  }
  plat::DDX_Text(dx, IDC_PTL_PATH, m_strPtlPath);
  plat::DDX_Text(dx, IDC_NUMBER, m_strCurrentNumber);
  plat::DDX_CBString(dx, IDC_LOCAL, m_strLocalPath);
  plat::DDX_Text(dx, IDC_SERVER, m_strServerPath);
}

void CPathTranslationDlg::ShowMembers() {
  // A counter instead of a flag lets this run inside another guarded stretch without ending that
  // guard early.
  ++writing_;
  UpdateData(false);
  --writing_;
}

void CPathTranslationDlg::InsertRow(int row, int entry) {
  plat::ListCtrl* list = GetListCtrl(IDC_LIST);
  if (!list) return;
  list->InsertItem(row, std::to_string(entry + 1));
  // The index has to be stored before ShowRowTexts, which reads it back to find the entry.
  list->SetItemData(row, entry);
  ShowRowTexts(row);
}

void CPathTranslationDlg::ShowRowTexts(int row) {
  plat::ListCtrl* list = GetListCtrl(IDC_LIST);
  if (!list || row < 0 || row >= list->GetItemCount()) return;
  const int entry = static_cast<int>(list->GetItemData(row));
  // The empty row fails this test, so it shows its number with two blank paths.
  const bool real = entry >= 0 && entry < EntryCount();
  list->SetItemText(row, 0, std::to_string(entry + 1));
  list->SetItemText(row, 1, real ? m_LocalPaths[static_cast<size_t>(entry)] : std::string());
  list->SetItemText(row, 2, real ? m_ServerPaths[static_cast<size_t>(entry)] : std::string());
}

void CPathTranslationDlg::ShowRow(int row) {
  plat::ListCtrl* list = GetListCtrl(IDC_LIST);
  if (!list || row < 0 || row >= list->GetItemCount()) return;
  m_nCurrentRow = row;
  m_nCurrentEntry = static_cast<int>(list->GetItemData(row));
  m_strCurrentNumber = std::to_string(m_nCurrentEntry + 1);
  const bool real = m_nCurrentEntry < EntryCount();
  m_strLocalPath = real ? m_LocalPaths[static_cast<size_t>(m_nCurrentEntry)] : std::string();
  m_strServerPath = real ? m_ServerPaths[static_cast<size_t>(m_nCurrentEntry)] : std::string();
  ShowMembers();
}

void CPathTranslationDlg::OnListNotify(plat::ListNotify& n) {
  plat::ListCtrl* list = GetListCtrl(IDC_LIST);
  if (!list || writing_) return;
  // Moving the selection also reports the row that lost it; only a row newly selected, and alone
  // in being so, is loaded into the fields.
  if (n.code == plat::LVN_ITEMCHANGED && (n.newState & plat::LVIS_SELECTED) && !(n.oldState & plat::LVIS_SELECTED) &&
      list->GetSelectedCount() == 1)
    ShowRow(n.item);
  else if (n.code == plat::LVN_KEYDOWN && n.key == plat::VK_DELETE_KEY)
    DeleteSelectedEntry();
  else if (n.code == plat::LVN_COLUMNCLICK)
    SortRows(n.subItem);
}

void CPathTranslationDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_LOCAL && notifyCode == plat::CBN_SELCHANGE) {
    // The edit text is not updated yet: the chosen item's text is taken.
    if (writing_) return;
    const int sel = GetCurSel(IDC_LOCAL);
    if (sel >= 0) {
      ++writing_;
      // The chosen text is put into the edit field first because OnEdit reads the control, not the
      // combo's selection.
      SetDlgItemText(IDC_LOCAL, GetLBText(IDC_LOCAL, sel));
      --writing_;
    }
    return OnEdit();
  }
  if ((id == IDC_LOCAL && notifyCode == plat::CBN_EDITCHANGE) || (id == IDC_SERVER && notifyCode == plat::EN_CHANGE))
    return OnEdit();
  if (notifyCode != plat::BN_CLICKED) return plat::Dialog::OnCommand(id, notifyCode);
  if (id == IDC_SAVE) {
    if (UpdateData(true)) EndDialog(plat::IDOK);
    return;
  }
  if (id == IDC_SAVE_AS) return OnSaveAs();
  plat::Dialog::OnCommand(id, notifyCode);
}

void CPathTranslationDlg::OnEdit() {
  if (writing_ || !UpdateData(true)) return;
  plat::ListCtrl* list = GetListCtrl(IDC_LIST);
  // The current entry exists already: its pair is overwritten in place and no row is added.
  if (m_nCurrentEntry < EntryCount()) {
    m_LocalPaths[static_cast<size_t>(m_nCurrentEntry)] = m_strLocalPath;
    m_ServerPaths[static_cast<size_t>(m_nCurrentEntry)] = m_strServerPath;
    ShowRowTexts(m_nCurrentRow);
    return;
  }
  // The first keystroke in the empty row makes the entry; the row shows it
  // from now on and a new empty row follows.
  m_LocalPaths.push_back(m_strLocalPath);
  m_ServerPaths.push_back(m_strServerPath);
  // Both arrays have grown by now, so the old count held in m_nCurrentEntry is a real index: with
  // three entries it was 3, and entry 3 now exists. The new empty row then gets index 4.
  ShowRowTexts(m_nCurrentRow);
  if (list) {
    ++writing_;
    InsertRow(list->GetItemCount(), EntryCount());
    --writing_;
  }
}

void CPathTranslationDlg::DeleteSelectedEntry() {
  plat::ListCtrl* list = GetListCtrl(IDC_LIST);
  const int row = list ? list->GetNextItem(-1, plat::LVNI_SELECTED) : -1;
  if (row < 0) return;
  const int entry = static_cast<int>(list->GetItemData(row));
  if (entry < 0 || entry >= EntryCount()) return;  // the empty row stays
  m_LocalPaths.erase(m_LocalPaths.begin() + entry);
  m_ServerPaths.erase(m_ServerPaths.begin() + entry);
  ++writing_;
  list->DeleteItem(row);
  for (int r = 0; r < list->GetItemCount(); ++r) {
    const int data = static_cast<int>(list->GetItemData(r));
    // Indices above the erased one move down with the arrays. Deleting entry 1 of three turns 2
    // into 1 and the empty row's 3 into 2, which is the new count again.
    if (data > entry) list->SetItemData(r, data - 1);
    ShowRowTexts(r);
  }
  --writing_;
  // The former current entry may be gone or renumbered, so the first row is made current; the
  // empty row ensures that there is one.
  ShowRow(0);
}

void CPathTranslationDlg::SortRows(int column) {
  plat::ListCtrl* list = GetListCtrl(IDC_LIST);
  if (!list || column < 0 || column > 2) return;
  m_nSortColumn = column;
  const int count = EntryCount();
  // Taken before sorting, since afterwards m_nCurrentRow may point at a different entry.
  const int current = static_cast<int>(list->GetItemData(m_nCurrentRow));
  ++writing_;
  list->SortItems([this, column, count](intptr_t a, intptr_t b) {
    // The empty row stays last.
    if (a >= count || b >= count) return static_cast<int>(a >= count) - static_cast<int>(b >= count);
    // Entry indices follow the order of creation, so their difference restores it.
    if (column == 0) return static_cast<int>(a - b);
    const auto& texts = column == 1 ? m_LocalPaths : m_ServerPaths;
    return texts[static_cast<size_t>(a)].compare(texts[static_cast<size_t>(b)]);
  });
  --writing_;
  // The current entry keeps being current, in its new row.
  for (int r = 0; r < list->GetItemCount(); ++r)
    if (list->GetItemData(r) == current) m_nCurrentRow = r;
}

void CPathTranslationDlg::OnOK() {
  const int focus = GetFocusId();
  if (focus == IDC_LOCAL) return SetFocus(IDC_SERVER);
  if (focus != IDC_SERVER) return;
  plat::ListCtrl* list = GetListCtrl(IDC_LIST);
  if (!list || list->GetItemCount() == 0) return;
  // The remainder wraps around: with four rows, Enter on row 3 goes to row 0.
  ShowRow((m_nCurrentRow + 1) % list->GetItemCount());
  SetFocus(IDC_LOCAL);
}

void CPathTranslationDlg::OnSaveAs() {
  // The fields are read first because ShowMembers later writes every member back. Cancelling the
  // file choice leaves the dialog open and the list's name unchanged.
  if (!UpdateData(true)) return;
  plat::FileDialog files(false, "PTL", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT | plat::OFN_PATHMUSTEXIST,
                         "Path Translation List Files (*.ptl)|*.ptl|All Files (*.*)|*.*||");
  if (files.DoModal() != plat::IDOK || files.GetPathName().empty()) return;
  m_strPtlPath = files.GetPathName();
  ShowMembers();
  EndDialog(plat::IDOK);
}
