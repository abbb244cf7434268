/*
 * Runs the Image and Movie Properties dialogs on a shared base. The base loads six alignment
 * pictures, keeps the clicked one in m_nAlignment and draws it inverted. Browse in either dialog
 * goes through BrowseFile, which turns the chosen path into link text, and the result reaches the
 * edits through the data exchange. The alignment is not part of that exchange: clicks change the
 * member directly.
 */
#include "page/dialogs/image_dialogs.h"

#include "page/engine/page_record.h"

namespace {

// The pictures of the alignment buttons, in button order (Top, Mid, Bot,
// ABot, Left, Right).
constexpr int kAlignPictureIds[kAlignButtons] = {240, 241, 242, 245, 243, 244};

constexpr const char* kImageFilter = "GIF Files (*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg|All Files (*.*)|*.*||";
constexpr const char* kMovieFilter = "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*||";

constexpr int IDC_IMAGE_FILE = 1000, IDC_IMAGE_BROWSE = 1001, IDC_MOVIE_FILE = 1165, IDC_MOVIE_BROWSE = 1311,
              IDC_LOOP_SPIN = 1176;

}  // namespace

std::string PixelsWasLabel(int pixels) { return "Pixels (was " + std::to_string(pixels) + ")"; }

bool CImageAlignmentDialog::OnInitDialog() {
  CElementDialog::OnInitDialog();
  // Pictures are stored by alignment code, so drawing can index them with the same number as
  // m_nAlignment: code 3 loads 245.png.
  for (int k = 0; k < kAlignButtons; ++k)
    m_Pictures[k].Load(":/res/bitmaps/" + std::to_string(kAlignPictureIds[k]) + ".png");
  return true;
}

void CImageAlignmentDialog::OnCommand(int id, int notifyCode) {
  if (notifyCode == plat::BN_CLICKED && id >= IDC_ALIGN_FIRST && id < IDC_ALIGN_FIRST + kAlignButtons) {
    const int previous = m_nAlignment;
    m_nAlignment = id - IDC_ALIGN_FIRST;
    // The button chosen before must be redrawn as well, or two would look inverted; with -1 there
    // is none to redraw.
    if (previous >= 0 && previous < kAlignButtons) Invalidate(IDC_ALIGN_FIRST + previous);
    Invalidate(id);
    return;
  }
  CElementDialog::OnCommand(id, notifyCode);
}

void CImageAlignmentDialog::OnDrawItem(int id, plat::DrawItemStruct& item) {
  const int k = id - IDC_ALIGN_FIRST;
  // Other owner-drawn controls are left to the base class.
  if (k < 0 || k >= kAlignButtons) return CElementDialog::OnDrawItem(id, item);
  if (!item.dc || m_Pictures[k].IsNull()) return;
  auto memory = plat::MakeMemoryDc();
  const plat::Bitmap old = memory->SelectBitmap(m_Pictures[k]);
  const plat::Rect& r = item.rcItem;
  // The choice shows through the raster operation alone, so one bitmap serves both states.
  item.dc->BitBlt(r.left, r.top, r.Width(), r.Height(), *memory, 0, 0,
                  k == m_nAlignment ? plat::NOTSRCCOPY : plat::SRCCOPY);
  memory->SelectBitmap(old);
}

std::string CImageAlignmentDialog::BrowseFile(const std::string& filter, const std::string& initialName) {
  // The page was offered saving when the element was made: no question here.
  const std::string path = BrowseForLinkedFile(*this, nullptr, filter, initialName);
  // An empty path means the dialog was cancelled and must stay empty for the callers' test, so it
  // is returned before any conversion.
  if (path.empty() || !m_pView || !m_pView->makeRelativePath) return path;
  return m_pView->makeRelativePath(path);
}

bool CImagePropertiesDlg::OnInitDialog() {
  CImageAlignmentDialog::OnInitDialog();
  // Follows the base call because the button has to exist before its text can be set.
  if (m_bParentIsLink) SetDlgItemText(IDC_PARENT, "Link Properties");
  return true;
}

void CImagePropertiesDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_IMAGE_BROWSE && notifyCode == plat::BN_CLICKED) {
    // Keeps what was typed in the other fields, since UpdateData(false) below rewrites them all
    // from the members.
    if (!UpdateData(true)) return;
    // The name alone is proposed: the folder part of link text means nothing here.
    const size_t slash = m_strFileName.rfind('/');
    // "images/cat.gif" proposes "cat.gif"; a name whose last slash is its first character, such as
    // "/cat.gif", is proposed whole.
    const std::string initial =
        slash == std::string::npos || slash == 0 ? m_strFileName : m_strFileName.substr(slash + 1);
    const std::string chosen = BrowseFile(kImageFilter, initial);
    if (chosen.empty()) return;
    m_strFileName = chosen;
    UpdateData(false);
    return;
  }
  CImageAlignmentDialog::OnCommand(id, notifyCode);
}

void CImagePropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_IMAGE_FILE, m_strFileName);
  plat::DDX_Text(dx, 1002, m_strWidth);
  plat::DDX_Text(dx, 1003, m_strHeight);
  plat::DDX_Text(dx, 1460, m_strWidthWas);
  plat::DDX_Text(dx, 1461, m_strHeightWas);
  plat::DDX_Text(dx, 1004, m_strHSpace);
  plat::DDX_Text(dx, 1005, m_strVSpace);
  plat::DDX_Text(dx, 1136, m_strMapName);
  plat::DDX_Text(dx, 1312, m_strAltText);
  plat::DDX_Text(dx, 1499, m_strBorder);
}

bool CMoviePropertiesDlg::OnInitDialog() {
  CImageAlignmentDialog::OnInitDialog();
  SetRange(IDC_LOOP_SPIN, 1, 9999);
  if (!g_ParentButtonText.empty()) SetDlgItemText(IDC_PARENT, g_ParentButtonText);
  return true;
}

void CMoviePropertiesDlg::OnCommand(int id, int notifyCode) {
  if ((id == IDC_IMAGE_BROWSE || id == IDC_MOVIE_BROWSE) && notifyCode == plat::BN_CLICKED) {
    // Both Browse buttons share this path; the id picks the filter and the member that receives
    // the file.
    const bool movie = id == IDC_MOVIE_BROWSE;
    const std::string chosen = BrowseFile(movie ? kMovieFilter : kImageFilter, {});
    if (chosen.empty()) return;
    (movie ? m_strMovieFile : m_strImageFile) = chosen;
    UpdateData(false);
    return;
  }
  CImageAlignmentDialog::OnCommand(id, notifyCode);
}

void CMoviePropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_IMAGE_FILE, m_strImageFile);
  plat::DDX_Text(dx, IDC_MOVIE_FILE, m_strMovieFile);
  plat::DDX_Text(dx, 1002, m_strWidth);
  plat::DDX_Text(dx, 1003, m_strHeight);
  plat::DDX_Text(dx, 1004, m_strHSpace);
  plat::DDX_Text(dx, 1005, m_strVSpace);
  plat::DDX_Text(dx, 1312, m_strAltText);
  plat::DDX_Check(dx, 1170, m_bControls);
  // A radio group is exchanged through the id of its first button, and the member holds the
  // zero-based position in the group.
  plat::DDX_Radio(dx, 1166, m_nLoop);
  plat::DDX_Text(dx, 1168, m_strLoopCount);
  plat::DDX_Radio(dx, 1171, m_nStart);
}
