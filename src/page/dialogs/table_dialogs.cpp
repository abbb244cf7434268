/*
 * Exchanges the fields of the table and cell dialogs and runs their colour rows and background
 * image choice. The table dialogs share the fields exchanged by CTableDialog and add their own
 * after it. Colour rows are kept in rows_, set up by the constructors; commands and drawing are
 * passed to shared helpers that work on that table, so another colour needs a row there and a line
 * in DoDataExchange.
 */
#include "page/dialogs/table_dialogs.h"

#include "platform/ui/owner_draw.h"

namespace {
constexpr plat::ColorRef kNoColorGrey = plat::RGB(192, 192, 192);
}

const char* const kBackgroundImageFilter = "GIF Files (*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg|All Files (*.*)|*.*||";

void CTableDialog::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Check(dx, 1032, m_bBorderShown);
  plat::DDX_Text(dx, 1033, m_strBorderSize);
  plat::DDX_Text(dx, 1035, m_strCellPadding);
  plat::DDX_Text(dx, 1034, m_strCellSpacing);
  plat::DDX_Radio(dx, 1029, m_nAlignment);
  plat::DDX_Text(dx, 1135, m_strHeight);
  plat::DDX_Text(dx, 1134, m_strWidth);
  plat::DDX_Radio(dx, 1331, m_nWidthUnit);
  plat::DDX_Radio(dx, 1431, m_nSurroundingAlignment);
}

void CNewTablePropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  CTableDialog::DoDataExchange(dx);
  plat::DDX_Text(dx, 1368, m_strColumns);
  plat::DDX_Text(dx, 1367, m_strRows);
}

CMicrosoftTablePropertiesDlg::CMicrosoftTablePropertiesDlg() : CTableDialog(IDD) {
  // Every row holds the address of a member of this very object, so a copy of the dialog would
  // carry rows pointing into the one it was copied from.
  rows_ = {{1223, 1226, IDC_BG_COLOR, &m_strBgColor, kNoColorGrey},
           {1233, 1228, IDC_BORDER_COLOR, &m_strBorderColor, kNoColorGrey},
           {1234, 1230, IDC_LIGHT_COLOR, &m_strLightBorderColor, kNoColorGrey},
           {1235, 1232, IDC_DARK_COLOR, &m_strDarkBorderColor, kNoColorGrey}};
}

void CMicrosoftTablePropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  CTableDialog::DoDataExchange(dx);
  plat::DDX_Text(dx, IDC_BG_IMAGE, m_strBackground);
  plat::DDX_Text(dx, IDC_BG_COLOR, m_strBgColor);
  plat::DDX_Text(dx, IDC_BORDER_COLOR, m_strBorderColor);
  plat::DDX_Text(dx, IDC_DARK_COLOR, m_strDarkBorderColor);
  plat::DDX_Text(dx, IDC_LIGHT_COLOR, m_strLightBorderColor);
}

void CMicrosoftTablePropertiesDlg::OnCommand(int id, int notifyCode) {
  // The colour rows see each command first; what they report as handled goes no further.
  if (HandleColorRowCommand(*this, rows_, id, notifyCode)) return;
  if (id == IDC_BROWSE && notifyCode == plat::BN_CLICKED) {
    const std::string chosen = BrowseForLinkedFile(*this, m_pView, kBackgroundImageFilter, {});
    // An empty result keeps the present background.
    if (!chosen.empty()) {
      m_strBackground = chosen;
      UpdateData(false);
    }
    return;
  }
  CTableDialog::OnCommand(id, notifyCode);
}

void CMicrosoftTablePropertiesDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  // The swatch is drawn after the base class has had the item, and so lands on top of anything
  // drawn there.
  CTableDialog::OnDrawItem(id, item);
  DrawColorRowSwatch(rows_, id, item);
}

CCellPropertiesDlg::CCellPropertiesDlg() : CCellPropertiesDlg(IDD) {}

CCellPropertiesDlg::CCellPropertiesDlg(int templateId) : CElementDialog(templateId) {
  m_bPlainParent = true;
  // The background colour is the first row for derived dialogs too, which append theirs behind it.
  rows_ = {{1238, 1240, 1239, &m_strBgColor, kNoColorGrey}};
}

void CCellPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1012, m_nColumnSpan);
  plat::DDX_Text(dx, 1011, m_nRowSpan);
  plat::DDX_Radio(dx, 1016, m_nHorizontalAlignment);
  plat::DDX_Radio(dx, 1013, m_nVerticalAlignment);
  // These controls are exchanged here only for this class's own template. A dialog derived with
  // another template gets just the spans and alignments from this method and exchanges the rest
  // itself.
  if (templateId() == IDD) {
    plat::DDX_Check(dx, 1347, m_bHeader);
    plat::DDX_Text(dx, 1239, m_strBgColor);
    plat::DDX_Text(dx, 1372, m_strWidth);
    plat::DDX_Radio(dx, 1373, m_nWidthUnit);
  }
}

void CCellPropertiesDlg::OnCommand(int id, int notifyCode) {
  if (HandleColorRowCommand(*this, rows_, id, notifyCode)) return;
  CElementDialog::OnCommand(id, notifyCode);
}

void CCellPropertiesDlg::OnDrawItem(int id, plat::DrawItemStruct& item) { DrawColorRowSwatch(rows_, id, item); }

CCellPropertiesIEDlg::CCellPropertiesIEDlg() : CCellPropertiesDlg(IDD) {
  // Appended to the background row from the base constructor, making four. The base class's
  // command and drawing code goes through rows_, so it serves these three without further code.
  rows_.push_back({1241, 1247, 1244, &m_strBorderColor, kNoColorGrey});
  rows_.push_back({1242, 1248, 1245, &m_strLightBorderColor, kNoColorGrey});
  rows_.push_back({1243, 1249, 1246, &m_strDarkBorderColor, kNoColorGrey});
}

void CCellPropertiesIEDlg::DoDataExchange(plat::DataExchange& dx) {
  // The spans and alignments first, then the texts in this dialog's order.
  CCellPropertiesDlg::DoDataExchange(dx);
  // In the border colours the ids and the calls run in different orders: dark is 1246 and light
  // 1245, matching the rows set up in the constructor. Keep both places in step.
  plat::DDX_Text(dx, IDC_BG_IMAGE, m_strBackground);
  plat::DDX_Text(dx, 1239, m_strBgColor);
  plat::DDX_Text(dx, 1244, m_strBorderColor);
  plat::DDX_Text(dx, 1246, m_strDarkBorderColor);
  plat::DDX_Text(dx, 1245, m_strLightBorderColor);
  plat::DDX_Check(dx, 1347, m_bHeader);
  plat::DDX_Text(dx, 1372, m_strWidth);
}

void CCellPropertiesIEDlg::OnCommand(int id, int notifyCode) {
  // Only Browse is dealt with here; colour buttons and the rest reach the base class, which tries
  // the rows first.
  if (id == IDC_BROWSE && notifyCode == plat::BN_CLICKED) {
    const std::string chosen = BrowseForLinkedFile(*this, m_pView, kBackgroundImageFilter, {});
    if (!chosen.empty()) {
      m_strBackground = chosen;
      UpdateData(false);
    }
    return;
  }
  CCellPropertiesDlg::OnCommand(id, notifyCode);
}
