// The dialogs and the command of File > Batch Convert Images.
#include <algorithm>

#include "imagefiles/batch_convert.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notify_codes.h"

namespace {

// Each entry is a shown text and its pattern, separated by bars, and a double bar ends the list.
constexpr const char* kBatchFilter =
    "BMP Files (*.bmp)|*.bmp|EPS Files (*.eps)|*.eps|GIF Files (*.gif)|*.gif|JPG Files (*.jpg)|*.jpg|"
    "PCX Files (*.pcx)|*.pcx|TGA Files (*.tga)|*.tga|TIF Files (*.tif)|*.tif||";
constexpr int kProgressTimerId = 1;

}  // namespace

CBatchConvert::CBatchConvert(bool openDialog, std::string defaultExt, std::string fileName, unsigned flags,
                             std::string filter)
    : plat::FileDialog(openDialog, std::move(defaultExt), std::move(fileName), flags, std::move(filter)) {}

bool CBatchConvert::OnInitDialog() {
  // The base dialog is set up first; the fields are then copied into the controls, so values set
  // before DoModal appear as the starting choices.
  plat::FileDialog::OnInitDialog();
  SetOkButtonText("Convert");
  CheckDlgButton(IDC_BATCH_CHANGE_TYPE, m_nChangeType);
  CheckDlgButton(IDC_BATCH_RENAME, m_nRename);
  SetDlgItemText(IDC_BATCH_RENAME_START, m_strRenameStart);
  SetDlgItemText(IDC_BATCH_DESTINATION, m_strDestination);
  ResetContent(IDC_BATCH_TARGET);
  // Entries are added in table order, so the selected position can serve directly as the target
  // index.
  for (const BatchTarget& t : g_BatchTargets) AddString(IDC_BATCH_TARGET, t.listText);
  SetCurSel(IDC_BATCH_TARGET, m_nTargetIndex);
  ResetContent(IDC_BATCH_LIST);
  for (const std::string& path : m_FileList) AddString(IDC_BATCH_LIST, path);
  return true;
}

// The fields follow the controls as the user changes them, so they hold
// the user's choice however the dialog closes.
void CBatchConvert::OnCommand(int id, int notifyCode) {
  switch (id) {
    case IDC_BATCH_ADD: OnAdd(); return;
    case IDC_BATCH_REMOVE: OnRemove(); return;
    case IDC_BATCH_BROWSE: OnBrowse(); return;
    case IDC_BATCH_LIST:
      if (notifyCode == plat::LBN_DBLCLK) OnRemove();
      return;
    case IDC_BATCH_CHANGE_TYPE: m_nChangeType = IsDlgButtonChecked(id); return;
    case IDC_BATCH_RENAME: m_nRename = IsDlgButtonChecked(id); return;
    case IDC_BATCH_RENAME_START:
      if (notifyCode == plat::EN_CHANGE) m_strRenameStart = GetDlgItemText(id);
      return;
    case IDC_BATCH_DESTINATION:
      if (notifyCode == plat::EN_CHANGE) m_strDestination = GetDlgItemText(id);
      return;
    case IDC_BATCH_TARGET:
      // A negative position, meaning no selection, is stored as the first target.
      if (notifyCode == plat::CBN_SELCHANGE) m_nTargetIndex = std::max(0, GetCurSel(id));
      return;
    // Commands that are not part of the batch controls go on to the file dialog.
    default: plat::FileDialog::OnCommand(id, notifyCode);
  }
}

int CBatchConvert::DoModal() {
  const int result = plat::FileDialog::DoModal();
  // The file chosen at Convert is added after the dialog has returned, so it need not have been
  // added by hand.
  if (result == plat::IDOK) OnFileNameOK();
  return result;
}

void CBatchConvert::OnAdd() {
  const std::string path = GetPathName();
  // A path already listed is ignored. Otherwise pressing Add and then Convert on the same file
  // would convert it twice.
  if (path.empty() || std::find(m_FileList.begin(), m_FileList.end(), path) != m_FileList.end()) return;
  // DoModal also gets here after the dialog has run, so the list box is updated only if it is
  // there; the path is stored either way.
  if (HasControl(IDC_BATCH_LIST)) AddString(IDC_BATCH_LIST, path);
  m_FileList.push_back(path);
}

// List box and m_FileList hold the same files in the same order, so one index removes from both.
// With no selection the index is negative and nothing happens.
void CBatchConvert::OnRemove() {
  const int index = GetCurSel(IDC_BATCH_LIST);
  if (index < 0 || index >= static_cast<int>(m_FileList.size())) return;
  DeleteString(IDC_BATCH_LIST, index);
  m_FileList.erase(m_FileList.begin() + index);
}

void CBatchConvert::OnBrowse() {
  std::string folder = m_strDestination;
  // The dialog works on a copy, so a cancelled choice leaves the destination as it was.
  if (!plat::BrowseForFolder("Select directory to copy to", folder)) return;
  m_strDestination = folder;
  SetDlgItemText(IDC_BATCH_DESTINATION, folder);
}

void CBatchConvert::OnFileNameOK() { OnAdd(); }

BatchOptions CBatchConvert::Options() const {
  BatchOptions options;
  // The public index field can be set from outside, so it is held to 0 to 7 here.
  options.targetIndex = std::clamp(m_nTargetIndex, 0, kBatchTargetCount - 1);
  options.rename = m_nRename != 0;
  options.renameStart = m_strRenameStart;
  options.destination = m_strDestination;
  options.fullColour = m_nFullColour != 0;
  return options;
}

// Only a reference to the conversion is kept, so it must outlive this dialog.
CBatchProgressDlg::CBatchProgressDlg(CBatchConversion& work) : plat::Dialog(IDD_BATCH_PROGRESS), m_Work(work) {}

bool CBatchProgressDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // The upper end is at least 1, so the bar has a real range even with no files.
  SetRange(IDC_BATCH_PROGRESS_BAR, 0, std::max(1, m_Work.Count()));
  ShowProgress();
  // One file per tick keeps the window answering between files.
  SetTimer(kProgressTimerId, 1);
  return true;
}

void CBatchProgressDlg::ShowProgress() {
  SetPos(IDC_BATCH_PROGRESS_BAR, m_Work.Position());
  // The position counts finished files, so 1 is added for the current one and the sum is capped:
  // of three files the text runs from 1 to 3 and stays at 3 when all are done.
  SetDlgItemText(IDC_BATCH_PROGRESS_TEXT, "Converting file " + std::to_string(std::min(m_Work.Position() + 1, m_Work.Count())) +
                                              " of " + std::to_string(m_Work.Count()));
}

void CBatchProgressDlg::OnTimer(int timerId) {
  // A tick that arrives after the dialog has ended must not start another file.
  if (timerId != kProgressTimerId || IsEnded()) return;
  // A step may ask whether to replace a file; the ticks wait for the answer
  // rather than start further steps (and questions) behind it.
  KillTimer(kProgressTimerId);
  m_Work.Step();
  ShowProgress();
  // A Cancel answer inside the step has already marked the rest as stopped, so Done is true then
  // as well and the dialog closes.
  if (m_Work.Done()) EndDialog(plat::IDOK);
  else if (!IsEnded()) SetTimer(kProgressTimerId, 1);
}

void CBatchProgressDlg::OnCancel() {
  // The timer goes first so no further tick starts a file; Stop then records the remaining ones
  // for the report.
  KillTimer(kProgressTimerId);
  m_Work.Stop();
  plat::Dialog::OnCancel();
}

void RunBatchConvert(const std::string& caption) {
  CBatchConvert dialog(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, kBatchFilter);
  dialog.SetTemplate(IDD_BATCH_CONVERT);
  dialog.m_nTargetIndex = kBatchGifTarget;
  dialog.m_title = "Batch File Conversion";
  // Leaving the dialog without Convert, or with an empty list, ends the command with no report.
  if (dialog.DoModal() != plat::IDOK || dialog.m_FileList.empty()) return;
  // The conversion takes the list and the options as they stand now and lives until the report has
  // been shown, longer than the progress dialog that refers to it.
  CBatchConversion work(dialog.m_FileList, dialog.Options());
  CBatchProgressDlg progress(work);
  progress.DoModal();
  // Whatever ended the dialog, nothing is left half-done or unreported.
  if (!work.Done()) work.Stop();
  plat::MessageBox(work.Report(), caption, plat::MB_OK);
}
