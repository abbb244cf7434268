/*
 * Lets the user edit an item's file name and description, and runs a batch of steps behind a modal
 * progress window. The window is driven by a timer that is armed again only after a step has
 * returned, so steps run one at a time, in order, with messages handled between them. The count of
 * steps begun outlives the window's closing and is the result of the run.
 */
#include "library/thumb_dialogs.h"

#include <algorithm>

#include "platform/ui/common_dialogs.h"

const char* const kThumbImageFilter =
    "Image Files (*.bmp;*.eps;*.gif;*.jpg;*.pcx;*.tga;*.tif)|*.bmp;*.eps;*.gif;*.jpg;*.pcx;*.tga;*.tif|"
    "BMP Files (*.bmp)|*.bmp|EPS Files (*.eps)|*.eps|GIF Files (*.gif)|*.gif|JPG Files (*.jpg)|*.jpg|"
    "PCX Files (*.pcx)|*.pcx|TGA Files (*.tga)|*.tga|TIF Files (*.tif)|*.tif|All Files (*.*)|*.*||";

CThumberyItemPropertiesDlg::CThumberyItemPropertiesDlg() : plat::Dialog(IDD) {}

void CThumberyItemPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_FILENAME, m_strFileName);
  plat::DDX_Text(dx, IDC_DESCRIPTION, m_strDescription);
}

void CThumberyItemPropertiesDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_BROWSE) return OnBrowse();
  plat::Dialog::OnCommand(id, notifyCode);
}

void CThumberyItemPropertiesDlg::OnBrowse() {
  // Takes the typed text into the members first; otherwise the UpdateData(false) below would
  // overwrite a newly typed description with the old one.
  UpdateData(true);
  plat::FileDialog dlg(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, kThumbImageFilter);
  if (dlg.DoModal() != plat::IDOK || dlg.GetPathName().empty()) return;
  m_strFileName = dlg.GetPathName();
  UpdateData(false);
  SetFocus(IDC_DESCRIPTION);
}

namespace {

constexpr unsigned kStepTimer = 1;

class CThumbProgressDlg : public plat::Dialog {
 public:
  CThumbProgressDlg(int count, const std::function<bool(int)>& step)
      : plat::Dialog(IDD_THUMB_PROGRESS), m_nCount(count), m_Step(step) {}
  bool OnInitDialog() override {
    plat::Dialog::OnInitDialog();
    SetRange(IDC_THUMB_PROGRESS_BAR, 0, std::max(1, m_nCount));
    ShowProgress();
    SetTimer(kStepTimer, 1);
    return true;
  }
  void OnTimer(int timerId) override {
    if (timerId != static_cast<int>(kStepTimer) || IsEnded() || m_bInStep) return;
    if (m_nDone < m_nCount) {
      // A file that is no image shows a message; no tick may start the
      // next file meanwhile.
      m_bInStep = true;
      KillTimer(kStepTimer);
      // Counted before the step runs, so a step that returns false is included in Done().
      const bool goOn = m_Step(m_nDone++);
      m_bInStep = false;
      // The dialog may have been ended while the step ran; the timer must not be started again
      // then.
      if (IsEnded()) return;
      if (!goOn) return EndDialog(plat::IDCANCEL);
      SetTimer(kStepTimer, 1);
    }
    ShowProgress();
    if (m_nDone >= m_nCount) {
      KillTimer(kStepTimer);
      EndDialog(plat::IDOK);
    }
  }
  void OnCancel() override {
    KillTimer(kStepTimer);
    plat::Dialog::OnCancel();
  }
  int Done() const { return m_nDone; }

 private:
  void ShowProgress() {
    SetPos(IDC_THUMB_PROGRESS_BAR, m_nDone);
    // After the last of 5 steps m_nDone is 5; the minimum keeps the text at "file 5 of 5" instead
    // of 6.
    SetDlgItemText(IDC_THUMB_PROGRESS_TEXT, "Reading file " + std::to_string(std::min(m_nDone + 1, m_nCount)) +
                                                " of " + std::to_string(m_nCount));
  }
  int m_nCount;
  // Held by reference: the caller's function must outlive the dialog, which it does as DoModal
  // returns first.
  const std::function<bool(int)>& m_Step;
  int m_nDone = 0;
  bool m_bInStep = false;
};

}  // namespace

int RunThumbSteps(int count, const std::function<bool(int)>& step) {
  if (count <= 0) return 0;
  CThumbProgressDlg dialog(count, step);
  dialog.DoModal();
  return dialog.Done();
}
