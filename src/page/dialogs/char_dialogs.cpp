/*
 * Carries values between the members of the formatting dialogs and their controls, fills the lists
 * and keeps the colour swatches in step. DoDataExchange works both ways: UpdateData(true) reads
 * controls into members, UpdateData(false) writes members out. A Pick button therefore reads,
 * changes the colour member, then writes. OnDrawItem paints a swatch from the member, not from the
 * control, so a new colour has to be in the member before Invalidate asks for the repaint.
 */
#include "page/dialogs/char_dialogs.h"
#include "page/engine/render_mode.h"

#include "page/dialogs/color_swatch.h"
#include "platform/gdi/dc.h"
#include "platform/ui/dialog.h"

// In these dialogs the item's text, not its index, becomes the colour, so a name must stay
// readable as a colour.
const char* const kColorListNames[16] = {"Black", "White", "Red",  "Green",  "Blue", "Maroon", "Olive",  "Navy",
                                         "Purple", "Gray", "Yellow", "Teal", "Lime", "Aqua",  "Fuchsia", "Silver"};

namespace {

// The by-value radio button, 1154, has no name here; Font Color reaches it as IDC_COLOR_BY_NAME +
// 1, so the two ids must stay adjacent.
enum : int {
  IDC_COLOR_SWATCH = 1152, IDC_COLOR_BY_NAME = 1153, IDC_COLOR_NAME = 1155, IDC_COLOR_VALUE = 1156,
  IDC_COLOR_PICK = 1157, IDC_FACE = 1158,
  IDC_PARA_STYLE = 1293, IDC_PARA_ALIGN = 1294, IDC_PARA_NOTE = 1295,
  IDC_CHAR_SWATCH = 1296, IDC_CHAR_COLOR = 1298, IDC_CHAR_PICK = 1299, IDC_CHAR_SIZE = 1300, IDC_CHAR_BOLD = 1301,
  IDC_CHAR_ITALIC = 1302, IDC_CHAR_FIXED = 1303, IDC_CHAR_STRIKE = 1304, IDC_CHAR_SUPER = 1305, IDC_CHAR_SUB = 1306,
  IDC_CHAR_BLINK = 1307, IDC_CHAR_UNDERLINE = 1308, IDC_CHAR_FACE = 1309,
  IDC_MQ_WIDTH = 1189, IDC_MQ_HEIGHT = 1190, IDC_MQ_HSPACE = 1191, IDC_MQ_VSPACE = 1192, IDC_MQ_DELAY = 1193,
  IDC_MQ_AMOUNT = 1194, IDC_MQ_LOOP = 1195, IDC_MQ_COUNT = 1198, IDC_MQ_SPIN = 1199, IDC_MQ_DIRECTION = 1200,
  IDC_MQ_BEHAVIOR = 1202, IDC_MQ_SWATCH = 1205, IDC_MQ_BGCOLOR = 1206, IDC_MQ_PICK = 1207, IDC_MQ_WIDTH_UNIT = 1333,
  IDC_MQ_HEIGHT_UNIT = 1335,
};

void DrawSwatchOf(plat::DrawItemStruct& item, const std::string& text, plat::ColorRef fallback) {
  if (!item.dc) return;
  const plat::ColorRef c = SwatchColorOf(text, fallback);
  DrawColorSwatch(*item.dc, item.rcItem, plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c));
}

// Fills a combo box and shows `text` in it: the matching item selected, else
// the text in its edit field.
void FillAndShow(plat::Dialog& d, int id, const std::vector<std::string>& items, const std::string& text) {
  d.ResetContent(id);
  for (const std::string& item : items) d.AddString(id, item);
  // A text outside the list, say the face "Verdana" on a page that offers only Arial, goes into
  // the edit field instead, so opening the dialog and pressing OK does not lose it.
  const int at = d.FindStringExact(id, -1, text);
  if (at >= 0) d.SetCurSel(id, at);
  else d.SetDlgItemText(id, text);
}

// A colour combo's notifications: an edit, or a choice whose item text becomes the colour.
bool FollowColorCombo(plat::Dialog& d, int id, int notifyCode, std::string& member) {
  if (notifyCode == plat::CBN_EDITCHANGE) {
    // When the controls cannot be read, the members are written back, which returns the controls
    // to the last values held.
    if (!d.UpdateData(true)) d.UpdateData(false);
    return true;
  }
  // On Windows the edit field still holds the old text when this notification arrives. Going from
  // "Red" to "Blue", UpdateData may read "Red" into the member, so the list's text is stored after
  // it; the other order would bring the old colour back.
  if (notifyCode == plat::CBN_SELCHANGE) {
    if (!d.UpdateData(true)) d.UpdateData(false);
    const int sel = d.GetCurSel(id);
    if (sel >= 0) member = d.GetLBText(id, sel);
    return true;
  }
  (void)id;
  return false;
}

}  // namespace

// ---- Font Color

void CFontColorDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Radio(dx, IDC_COLOR_BY_NAME, m_nChoice);
  plat::DDX_CBString(dx, IDC_COLOR_NAME, m_strName);
  plat::DDX_Text(dx, IDC_COLOR_VALUE, m_strValue);
}

bool CFontColorDlg::OnInitDialog() {
  // The list is filled before the members go into the controls.
  ResetContent(IDC_COLOR_NAME);
  for (const char* name : kColorListNames) AddString(IDC_COLOR_NAME, name);
  return plat::Dialog::OnInitDialog();
}

// With no choice made (-1) the name counts, as it does for 0.
std::string CFontColorDlg::ShownColor() const { return m_nChoice == 1 ? m_strValue : m_strName; }

void CFontColorDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_COLOR_PICK && notifyCode == plat::BN_CLICKED) {
    if (!UpdateData(true)) return;
    std::string color = ShownColor();
    if (!PickColorText(color)) return;
    // A picked colour need not have a name, so it goes in as a value and the choice moves to 1.
    // The name is kept for a switch back.
    m_nChoice = 1, m_strValue = color;
    UpdateData(false);
    Invalidate(IDC_COLOR_SWATCH);
    return;
  }
  const bool radio = (id == IDC_COLOR_BY_NAME || id == IDC_COLOR_BY_NAME + 1) && notifyCode == plat::BN_CLICKED;
  const bool value = id == IDC_COLOR_VALUE && notifyCode == plat::EN_CHANGE;
  if (radio || value || (id == IDC_COLOR_NAME && FollowColorCombo(*this, id, notifyCode, m_strName))) {
    // The combo is left out because FollowColorCombo has already done its exchange; a second read
    // could put the old edit text over the new choice.
    if ((radio || value) && !UpdateData(true)) UpdateData(false);
    Invalidate(IDC_COLOR_SWATCH);
    return;
  }
  plat::Dialog::OnCommand(id, notifyCode);
}

void CFontColorDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (id == IDC_COLOR_SWATCH) DrawSwatchOf(item, ShownColor(), plat::RGB(0, 0, 0));
}

// ---- Font Face

void CFontFaceDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_CBString(dx, IDC_FACE, m_strFace); }

bool CFontFaceDlg::OnInitDialog() {
  // The base class runs before the list is filled, the reverse of Font Color, so FillAndShow has
  // to show m_strFace itself.
  plat::Dialog::OnInitDialog();
  // The default faces are stored in the member, so the caller finds them there afterwards.
  if (m_Faces.empty()) m_Faces = {"Arial", "Lucida Sans", "Times Roman"};
  FillAndShow(*this, IDC_FACE, m_Faces, m_strFace);
  return true;
}

// ---- Paragraph Properties

namespace {
constexpr const char* kAlignmentNames[4] = {"Default", "Left", "Center", "Right"};
}

void CParagraphPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_CBIndex(dx, IDC_PARA_STYLE, m_nStyle);
  // Only reading is handled here; OnInitDialog makes the selection, once the list exists. The text
  // is compared because the list depends on the browser mode: outside Navigator mode it is
  // Default, Center, so place 1 is Center and must give 2, not 1.
  if (dx.m_bSaveAndValidate) {
    // The member names the chosen item's meaning, not its place in the list.
    const int sel = GetCurSel(IDC_PARA_ALIGN);
    m_nAlignment = -1;
    const std::string chosen = sel >= 0 ? GetLBText(IDC_PARA_ALIGN, sel) : std::string();
    for (int k = 0; k < 4; ++k)
      if (chosen == kAlignmentNames[k]) m_nAlignment = k;
  }
}

bool CParagraphPropertiesDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  ResetContent(IDC_PARA_STYLE);
  for (const char* s : {"Normal", "Heading 1", "Heading 2", "Heading 3", "Heading 4", "Heading 5", "Heading 6",
                        "Address", "Formatted"})
    AddString(IDC_PARA_STYLE, s);
  SetCurSel(IDC_PARA_STYLE, m_nStyle);
  ResetContent(IDC_PARA_ALIGN);
  AddString(IDC_PARA_ALIGN, "Default");
  if (m_nBrowserMode == kRenderNavigator) AddString(IDC_PARA_ALIGN, "Left");
  AddString(IDC_PARA_ALIGN, "Center");
  if (m_nBrowserMode == kRenderNavigator) AddString(IDC_PARA_ALIGN, "Right");
  // Left (1) or Right (3) outside Navigator mode is not in the list, so nothing is selected, and
  // OK then returns -1 unless the user chooses an item.
  SetCurSel(IDC_PARA_ALIGN,
            m_nAlignment >= 0 && m_nAlignment < 4 ? FindStringExact(IDC_PARA_ALIGN, -1, kAlignmentNames[m_nAlignment])
                                                  : -1);
  SetDlgItemText(IDC_PARA_NOTE, m_strNote);
  return true;
}

// ---- Character Properties

void CCharacterPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Check(dx, IDC_CHAR_BOLD, m_bBold);
  plat::DDX_Check(dx, IDC_CHAR_FIXED, m_bFixedWidth);
  plat::DDX_Check(dx, IDC_CHAR_ITALIC, m_bItalic);
  plat::DDX_Check(dx, IDC_CHAR_STRIKE, m_bStrikeThrough);
  plat::DDX_Check(dx, IDC_CHAR_SUB, m_bSubscript);
  plat::DDX_Check(dx, IDC_CHAR_SUPER, m_bSuperscript);
  plat::DDX_Check(dx, IDC_CHAR_UNDERLINE, m_bUnderline);
  // Without the Blink box the member is not exchanged and keeps what the caller wrote.
  if (HasBlink()) plat::DDX_Check(dx, IDC_CHAR_BLINK, m_bBlink);
  // The size is the place in the list, one less than the number shown: "3" is stored as 2.
  plat::DDX_CBIndex(dx, IDC_CHAR_SIZE, m_nSize);
  plat::DDX_CBString(dx, IDC_CHAR_COLOR, m_strColor);
  plat::DDX_CBString(dx, IDC_CHAR_FACE, m_strFace);
}

bool CCharacterPropertiesDlg::OnInitDialog() {
  // The lists are filled before the members go into the controls.
  ResetContent(IDC_CHAR_SIZE);
  for (const char* s : {"1", "2", "3", "4", "5", "6", "7"}) AddString(IDC_CHAR_SIZE, s);
  // Added at the end, so that places 0 to 6 mean the same sizes in both dialogs.
  if (HasBlink()) AddString(IDC_CHAR_SIZE, "Big"), AddString(IDC_CHAR_SIZE, "Small");
  ResetContent(IDC_CHAR_COLOR);
  // Choosing this item puts the word "Default" itself into m_strColor, and readers of the member
  // have to expect it.
  AddString(IDC_CHAR_COLOR, "Default");
  for (const char* name : kColorListNames) AddString(IDC_CHAR_COLOR, name);
  plat::Dialog::OnInitDialog();
  FillAndShow(*this, IDC_CHAR_FACE, {"Arial", "Courier New", "Times New Roman"}, m_strFace);
  return true;
}

void CCharacterPropertiesDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_CHAR_PICK && notifyCode == plat::BN_CLICKED) {
    // All controls are read first because UpdateData(false) below writes all the members out. A
    // Bold box ticked since the dialog opened is not yet in m_bBold, and would be unticked again
    // without this.
    if (!UpdateData(true)) return;
    if (!PickColorText(m_strColor)) return;
    UpdateData(false);
    Invalidate(IDC_CHAR_SWATCH);
    return;
  }
  if (id == IDC_CHAR_COLOR && FollowColorCombo(*this, id, notifyCode, m_strColor)) {
    Invalidate(IDC_CHAR_SWATCH);
    return;
  }
  plat::Dialog::OnCommand(id, notifyCode);
}

void CCharacterPropertiesDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (id == IDC_CHAR_SWATCH) DrawSwatchOf(item, m_strColor, plat::RGB(0, 0, 0));
}

// ---- Marquee Properties

void CMarqueePropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  // Sizes, delay and counts travel as text, so an empty field stays empty instead of becoming 0;
  // whether they are numbers is not checked here.
  plat::DDX_Text(dx, IDC_MQ_AMOUNT, m_strAmount);
  plat::DDX_Text(dx, IDC_MQ_BGCOLOR, m_strBgColor);
  plat::DDX_Text(dx, IDC_MQ_DELAY, m_strDelay);
  plat::DDX_Text(dx, IDC_MQ_HEIGHT, m_strHeight);
  plat::DDX_Text(dx, IDC_MQ_HSPACE, m_strHspace);
  plat::DDX_Radio(dx, IDC_MQ_DIRECTION, m_nDirection);
  plat::DDX_Radio(dx, IDC_MQ_LOOP, m_nLoop);
  plat::DDX_Text(dx, IDC_MQ_COUNT, m_strLoopCount);
  plat::DDX_Radio(dx, IDC_MQ_BEHAVIOR, m_nBehavior);
  plat::DDX_Text(dx, IDC_MQ_VSPACE, m_strVspace);
  plat::DDX_Text(dx, IDC_MQ_WIDTH, m_strWidth);
  plat::DDX_Radio(dx, IDC_MQ_WIDTH_UNIT, m_nWidthUnit);
  plat::DDX_Radio(dx, IDC_MQ_HEIGHT_UNIT, m_nHeightUnit);
}

bool CMarqueePropertiesDlg::OnInitDialog() {
  CElementDialog::OnInitDialog();
  // The range binds the spin button's steps; a count typed by hand is exchanged as plain text and
  // can lie outside it.
  SetRange(IDC_MQ_SPIN, 1, 9999);
  return true;
}

void CMarqueePropertiesDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_MQ_BGCOLOR && notifyCode == plat::EN_CHANGE) {
    // Just this field is read on each keystroke, so typing a colour does not exchange the rest of
    // the dialog.
    m_strBgColor = GetDlgItemText(IDC_MQ_BGCOLOR);
    Invalidate(IDC_MQ_SWATCH);
    return;
  }
  if (id == IDC_MQ_PICK && notifyCode == plat::BN_CLICKED) {
    if (!UpdateData(true)) return;
    if (!PickColorText(m_strBgColor)) return;
    UpdateData(false);
    Invalidate(IDC_MQ_SWATCH);
    return;
  }
  CElementDialog::OnCommand(id, notifyCode);
}

void CMarqueePropertiesDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  // The swatch falls back to light grey, where the font dialogs use black. Other items go on to
  // the base class, which may have drawn controls of its own.
  if (id == IDC_MQ_SWATCH) DrawSwatchOf(item, m_strBgColor, plat::RGB(192, 192, 192));
  else CElementDialog::OnDrawItem(id, item);
}
