/*
 * Runs the dialogs for frames and framesets. The linked-page dialogs add size, name, border and
 * margins to a link list and fill the URL from a file dialog. The frameset dialog recounts its
 * sizes as they are typed. In the wizard a click on a picture stores its index in the page and
 * ends the sheet, after which RunFramesWizard copies the results of both pages out.
 */
#include "page/dialogs/frame_dialogs.h"

#include "page/engine/frameset_text.h"
#include "platform/gdi/dc.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/notify_codes.h"

namespace {

constexpr int IDC_FRAME_BROWSE = 1321, IDC_FRAME_SPIN = 1280, IDC_FRAME_SIZE = 1279;
constexpr int IDC_AMOUNTS = 1290, IDC_AMOUNT_COUNT = 1289;

}  // namespace

// ---- Frame Linked to Web Page

void CFrameLinkedToWebPageDlg::DoDataExchange(plat::DataExchange& dx) {
  CLinkListDialog::DoDataExchange(dx);
  plat::DDX_Radio(dx, 1281, m_nSizeUnit);
  plat::DDX_Text(dx, IDC_FRAME_SIZE, m_strSize);
  plat::DDX_Text(dx, 1356, m_strName);
  plat::DDX_Check(dx, 1364, m_bNoBorder);
  plat::DDX_Check(dx, 1365, m_bAllowScroll);
}

void CFrameLinkedToWebPageIEDlg::DoDataExchange(plat::DataExchange& dx) {
  CFrameLinkedToWebPageDlg::DoDataExchange(dx);
  plat::DDX_Text(dx, 1358, m_strMarginHeight);
  plat::DDX_Text(dx, 1357, m_strMarginWidth);
}

bool CFrameLinkedToWebPageDlg::OnInitDialog() {
  const bool focusFirst = CLinkListDialog::OnInitDialog();
  SetRange(IDC_FRAME_SPIN, 1, 9999);
  return focusFirst;
}

void CFrameLinkedToWebPageDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_FRAME_BROWSE && notifyCode == plat::BN_CLICKED) {
    // Typed values are read into the members first; otherwise the UpdateData(false) below would
    // put the old values back over them.
    if (!UpdateData(true)) return;
    plat::FileDialog files(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                           "Web Page Files (*.htm,html)|*.htm;*.html|All Files (*.*)|*.*||");
    if (files.DoModal() != plat::IDOK) return;
    const std::string path = files.GetPathName();
    m_strDescription.clear();
    // m_strUrl is a reference to the base's m_strTarget, so this sets the list dialog's target
    // too.
    m_strUrl = m_pLink && m_pLink->makeRelativePath ? m_pLink->makeRelativePath(path) : path;
    UpdateData(false);
    return;
  }
  CLinkListDialog::OnCommand(id, notifyCode);
}

// ---- Frameset Properties

void CFramesetPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_AMOUNTS, m_strAmounts);
  plat::DDX_Text(dx, IDC_AMOUNT_COUNT, m_strCount);
  plat::DDX_Radio(dx, 1286, m_nDirection);
}

bool CFramesetPropertiesDlg::OnInitDialog() {
  CElementDialog::OnInitDialog();
  // Needs the controls to exist, so it follows the base call; a count the caller left in
  // m_strCount is replaced here.
  ShowCount();
  return true;
}

void CFramesetPropertiesDlg::ShowCount() {
  m_strCount = std::to_string(ParseFramesetSizeList(m_strAmounts).count());
  SetDlgItemText(IDC_AMOUNT_COUNT, m_strCount);
}

void CFramesetPropertiesDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_AMOUNTS && notifyCode == plat::EN_CHANGE) {
    // Reads this one edit instead of exchanging the whole dialog, and ShowCount writes to the
    // count control alone, so the edit being typed in is never rewritten.
    m_strAmounts = GetDlgItemText(IDC_AMOUNTS);
    ShowCount();
    return;
  }
  CElementDialog::OnCommand(id, notifyCode);
}

// ---- New Frame

void CNewFrameDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_Radio(dx, 1267, m_nChoice); }

// ---- The frames wizard

void CFramePicturePage::OnCommand(int id, int notifyCode) {
  // The button ids of a page run on from its first one: on the two-frame page, starting at 1284,
  // id 1286 gives layout 2.
  const int layout = id - firstButton_;
  if (notifyCode != plat::BN_CLICKED || layout < 0 || layout > 5) return plat::PropertyPage::OnCommand(id, notifyCode);
  m_nLayout = layout;
  Invalidate(id);
  // The layout must be stored before this, as it is what the wizard's caller gets once the sheet
  // has ended.
  if (plat::PropertySheet* sheet = GetParentSheet()) sheet->EndDialog(plat::IDOK);
}

void CFramePicturePage::OnDrawItem(int id, plat::DrawItemStruct& item) {
  // An id outside the six shows the page's last picture.
  int layout = id - firstButton_;
  if (layout < 0 || layout > 5) layout = 5;
  const auto& picture = GetPageDialogServices().framePicture;
  const plat::Bitmap bitmap = picture ? picture(threeFrames_, layout) : plat::Bitmap();
  if (!item.dc || bitmap.IsNull()) return;
  auto memory = plat::MakeMemoryDc();
  const plat::Bitmap old = memory->SelectBitmap(bitmap);
  const plat::Rect& r = item.rcItem;
  item.dc->BitBlt(r.left, r.top, r.Width(), r.Height(), *memory, 0, 0,
                  (item.itemState & plat::ODS_SELECTED) ? plat::NOTSRCCOPY : plat::SRCCOPY);
  // GDI wants the old bitmap back in the memory DC before the DC or the picture goes away.
  memory->SelectBitmap(old);
}

bool CFrameStyleSheet::OnInitDialog() {
  ShowWindow(plat::IDOK, false);
  return plat::PropertySheet::OnInitDialog();
}

// The outputs are written on OK alone. The page that was not clicked still holds -1, so the third
// picture of the two-frame page gives 2 and -1.
bool RunFramesWizard(int& twoFrameLayout, int& threeFrameLayout, bool plainButtons) {
  CFrameStyleSheet sheet("New Frame Page", 0);
  CTwoFramePage two;
  CThreeFramePage three;
  if (plainButtons) {
    sheet.m_bHasHelp = false, two.m_bHasHelp = false, three.m_bHasHelp = false;
    sheet.m_bNoApplyNow = true;
  }
  sheet.AddPage(&two);
  sheet.AddPage(&three);
  if (GetElementDialogRunner().Run(sheet) != plat::IDOK) return false;
  twoFrameLayout = two.m_nLayout;
  threeFrameLayout = three.m_nLayout;
  return true;
}
