/*
 * Moves the numbers of a frame or of the whole animation between dialog controls and public
 * members, range-checked. The caller presets the members, runs the dialog and reads them back
 * after OK; no document is touched here. Browse swaps the frame's file and takes the new size from
 * the image.
 */
#include "library/anim_dialogs.h"

#include "imagefiles/open_preview_dialog.h"
#include "library/anim_file.h"
#include "library/anim_frame_image.h"
#include "platform/ui/message_box.h"

CAnimationFramePropertiesDlg::CAnimationFramePropertiesDlg() : plat::Dialog(IDD_ANIMATION_FRAME_PROPERTIES) {}

void CAnimationFramePropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_FRAME_FILENAME, m_FileName);
  plat::DDX_Text(dx, IDC_FRAME_LEFT, m_Left);
  // The limit depends on the frame's size, so that left + width stays within 65535: a frame 535
  // wide may start at 65000 at most.
  plat::DDV_MinMaxInt(dx, m_Left, 0, kMaxAnimValue - m_Width);
  plat::DDX_Text(dx, IDC_FRAME_TOP, m_Top);
  plat::DDV_MinMaxInt(dx, m_Top, 0, kMaxAnimValue - m_Height);
  plat::DDX_Text(dx, IDC_FRAME_DELAY, m_Delay);
  plat::DDV_MinMaxInt(dx, m_Delay, 0, kMaxAnimValue);
  // The size goes only from members to controls; nothing typed is read back into it.
  if (!dx.m_bSaveAndValidate) {
    SetDlgItemText(IDC_FRAME_WIDTH, std::to_string(m_Width));
    SetDlgItemText(IDC_FRAME_HEIGHT, std::to_string(m_Height));
  }
  plat::DDX_Radio(dx, IDC_FRAME_DISPOSAL0, m_Disposal);
}

void CAnimationFramePropertiesDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_FRAME_BROWSE && notifyCode == plat::BN_CLICKED) {
    OnBrowse();
    return;
  }
  plat::Dialog::OnCommand(id, notifyCode);
}

void CAnimationFramePropertiesDlg::OnBrowse() {
  // Typed values are saved first, because the closing UpdateData(false) rewrites the controls from
  // the members.
  if (!UpdateData(true)) return;
  CFileOpenWithPreviewDlg open(true, {}, {},
                               plat::OFN_FILEMUSTEXIST | plat::OFN_HIDEREADONLY | plat::OFN_ENABLETEMPLATE,
                               "GIF Files (*.gif)|*.gif|All Files (*.*)|*.*||");
  open.SetTemplate(IDD_OPEN_PREVIEW);
  if (open.DoModal() != plat::IDOK) return;
  const std::string path = open.GetPathName();
  std::shared_ptr<const FrameImage> ignored;
  int width = 0, height = 0;
  // A file without width can still load successfully, so the width is tested too; the old name and
  // size then stay.
  if (!LoadFrameImage(path, ignored, width, height) || width == 0) {
    plat::Beep();
    return;
  }
  m_FileName = path;
  m_Width = width;
  m_Height = height;
  UpdateData(false);
}

CAnimationPropertiesDlg::CAnimationPropertiesDlg() : plat::Dialog(IDD_ANIMATION_PROPERTIES) {}

void CAnimationPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_ANIM_WIDTH, m_Width);
  plat::DDV_MinMaxInt(dx, m_Width, 1, kMaxAnimValue);
  plat::DDX_Text(dx, IDC_ANIM_HEIGHT, m_Height);
  plat::DDV_MinMaxInt(dx, m_Height, 1, kMaxAnimValue);
  plat::DDX_Text(dx, IDC_ANIM_LOOP_COUNT, m_LoopCount);
  plat::DDV_MinMaxInt(dx, m_LoopCount, 0, kMaxAnimValue);
}
