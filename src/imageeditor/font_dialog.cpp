/*
 * Runs the font dialog around a private sample text layer, and the smaller dialog that picks an
 * image object as a colour pattern. Control notifications update the dialog's fields, BuildLogFont
 * turns those into the sample's font and the caller's, and RenderSample redraws the layer that
 * OnDrawItem copies to the screen. Each colour button is reached through ButtonOf, which ties its
 * colour, switch, patterns and layer flag together. Notifications are ignored until OnInitDialog
 * has filled the lists.
 */
#include "imageeditor/font_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/object_dialogs.h"
#include "imageeditor/text_render.h"
#include "platform/framework/window.h"
#include "imagefilters/dialog_support.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notify_codes.h"

namespace {

constexpr int kScalable = 1111, kPoints = 1116, kDegrees = 1118, kShadowW = 1120, kShadowH = 1121, kCenter = 1122;
constexpr int kTransparent = 1123, kFore = 1124, kMiddle = 1125, kBack = 1126, kSampleId = 1128;
constexpr int kFace = 1136, kStyle = 1137, kSize = 1138;
constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Copies at most one byte less than the field holds, so a long name is cut and the terminating
// zero stays.
void SetFace(LogFontRecord& lf, const std::string& face) {
  lf.faceName.fill(0);
  std::memcpy(lf.faceName.data(), face.data(), std::min(face.size(), lf.faceName.size() - 1));
}

TextColorSet ColorSetOf(plat::ColorRef c, int alpha) {
  return {plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c), alpha};
}

// An integer edit within a range, with the framework's message.
void IntInRange(plat::DataExchange& dx, int id, int& value, int lo, int hi) {
  plat::DDX_Text(dx, id, value);
  // The range is checked just when values are read from the controls; loading shows whatever the
  // field holds.
  if (dx.m_bSaveAndValidate && (value < lo || value > hi)) {
    plat::MessageBox("Please enter an integer between " + std::to_string(lo) + " and " + std::to_string(hi) + ".",
                     "", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    dx.Fail();
  }
}

}  // namespace

// The result is an index into kTextEffects, where each plain effect is followed by its bold form.
// Style 3 with weight 700 gives 4 + 1 = 5, "Bold 3-D"; style 6 is bold whatever the weight.
// Reordering the table means changing these numbers too.
int EffectIndexOf(int style, int weight) {
  if (style == 6) return 1;
  int index = 0;
  switch (style) {
    case 5: index = 2; break;
    case 3: index = 4; break;
    case 4: index = 6; break;
    case 2: index = 8; break;
    default: index = 0; break;
  }
  return index + (weight > 400 ? 1 : 0);
}

CFontSelectionDlg::CFontSelectionDlg() : plat::Dialog(157), m_Sample(std::make_unique<CTextLayer>()) {
  m_Sample->m_Text = "Abcde";
}

CFontSelectionDlg::~CFontSelectionDlg() = default;

bool CFontSelectionDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  m_Ready = false;
  m_Sample->m_ShadowX = m_ShadowWidth;
  m_Sample->m_ShadowY = m_ShadowHeight;
  m_Sample->m_Style = m_StyleNumber;
  m_Sample->m_ForeColor = ColorSetOf(m_ForeRgb, 0);
  m_Sample->m_MiddleColor = ColorSetOf(m_MiddleRgb, 0);
  m_Sample->m_BackColor = ColorSetOf(m_BackRgb, 0);
  for (int id : {kFore, kMiddle, kBack}) {
    const ColorButton b = ButtonOf(id);
    b.samplePattern->reset(*b.pattern ? (*b.pattern)->Clone() : nullptr);
    // A pattern counts as in use only with both its switch on and an object present; otherwise the
    // flag is cleared and the plain colour applies.
    if (*b.patternOn && *b.pattern) m_Sample->m_flags |= b.flag;
    else m_Sample->m_flags &= ~b.flag;
  }
  // Height and weight come from the caller's record, but the face comes from m_FaceName, which the
  // caller sets separately.
  if (m_pLogFont) {
    m_Sample->m_LogFont = *m_pLogFont;
    m_Size = m_pLogFont->height;
    m_Weight = m_pLogFont->weight;
  }
  FillFaces();
  if (m_FaceName.empty() || FindStringExact(kFace, -1, m_FaceName) < 0) {
    SetCurSel(kFace, 0);
    m_FaceName = GetCount(kFace) > 0 ? GetLBText(kFace, 0) : std::string();
  } else {
    SetCurSel(kFace, FindStringExact(kFace, -1, m_FaceName));
  }
  // Forgetting the listed face makes FillSizes add the standard sizes even if this face was the
  // last one listed.
  m_SizeFace.clear();
  FillSizes();
  // A size missing from the list, such as 13 for a scalable face, is put in as text instead.
  const int at = FindStringExact(kSize, -1, std::to_string(m_Size));
  if (at >= 0)
    SetCurSel(kSize, at);
  else
    SetDlgItemText(kSize, std::to_string(m_Size));
  BuildLogFont();
  // Added in table order, because OnCommand uses the selected position directly as an index into
  // kTextEffects.
  for (const TextEffect& e : kTextEffects) AddString(kStyle, e.text);
  SetCurSel(kStyle, EffectIndexOf(m_StyleNumber, m_Weight));
  RenderSample();
  m_Ready = true;
  return true;
}

void CFontSelectionDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Check(dx, kCenter, m_CenterText);
  IntInRange(dx, kShadowW, m_ShadowWidth, -kMaxTextShadow, kMaxTextShadow);
  IntInRange(dx, kShadowH, m_ShadowHeight, -kMaxTextShadow, kMaxTextShadow);
  plat::DDX_Radio(dx, kPoints, m_Units);
  IntInRange(dx, kDegrees, m_Degrees, -360, 360);
  plat::DDX_Check(dx, kTransparent, m_TransparentBack);
  plat::DDX_Check(dx, kScalable, m_ScalableOnly);
  // The size has no exchange call of its own: OnCommand keeps m_Size current, so only its range is
  // checked here.
  if (dx.m_bSaveAndValidate && (m_Size < 1 || m_Size > kMaxTextHeight)) {
    plat::MessageBox("Please enter an integer between 1 and " + std::to_string(kMaxTextHeight) + ".", "",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    dx.Fail();
  }
  // The rotation is read in this exchange and nowhere else, so the fonts must be rebuilt for it to
  // reach the caller's record.
  if (dx.m_bSaveAndValidate) BuildLogFont();
}

// Lists each face name once and leaves out raster faces while m_ScalableOnly is set. The selection
// is lost with the old content, so callers must select again.
void CFontSelectionDlg::FillFaces() {
  ResetContent(kFace);
  for (const plat::InstalledFace& face : plat::InstalledFaces())
    if (!(face.raster && m_ScalableOnly) && FindStringExact(kFace, -1, face.name) < 0) AddString(kFace, face.name);
}

// A raster member lists its own height; scalable members list the standard
// sizes, once for the face.
void CFontSelectionDlg::FillSizes() {
  ResetContent(kSize);
  std::vector<plat::FaceMember> members = plat::FaceMembers(m_FaceName);
  if (members.empty()) members.push_back({});  // a face we cannot enumerate still gets sizes
  for (const plat::FaceMember& m : members) {
    if (m.raster) {
      if (FindStringExact(kSize, -1, std::to_string(m.height)) < 0) AddString(kSize, std::to_string(m.height));
    } else if (m_SizeFace != m_FaceName) {
      // Marks the standard sizes as listed, so further scalable members don't add them again.
      // Callers clear m_SizeFace first when the same face may need relisting.
      m_SizeFace = m_FaceName;
      for (int size : kStandardSizes) AddString(kSize, std::to_string(size));
    }
  }
  SetCurSel(kSize, 0);
}

void CFontSelectionDlg::BuildLogFont() {
  // The first upright member gives the face; a face with slanted members
  // only leaves the previous face's font.
  const std::vector<plat::FaceMember> members = plat::FaceMembers(m_FaceName);
  // The first upright member is taken, then replaced by any later upright one whose weight equals
  // m_Weight.
  const plat::FaceMember* member = nullptr;
  for (const plat::FaceMember& m : members)
    if (!m.slanted && (!member || m.weight == m_Weight)) member = &m;
  // Leaves both font records untouched. A face with no members at all goes on, with width 0.
  if (!members.empty() && !member) return;
  LogFontRecord& sample = m_Sample->m_LogFont;
  SetFace(sample, m_FaceName);
  // Clamped to half the limit so that the doubled height stays within kMaxTextHeight.
  sample.height = 2 * std::clamp(m_Size, 1, kMaxTextHeight / 2);
  // Raster widths keep the member's proportions: a member 8 wide and 16 high at size 16 gives 8 *
  // 32 / 16 = 16. Width 0 leaves the choice to the font mapper.
  sample.width = member && member->raster && member->height > 0 ? member->width * sample.height / member->height : 0;
  sample.weight = m_Weight;
  // Escapement is in tenths of a degree and turns the other way from m_Degrees. The double modulo
  // keeps it in 0..3590: 30 gives 3300, -90 gives 900, and 0 or 360 gives 0.
  sample.escapement = ((360 - m_Degrees) % 360 + 360) % 360 * 10;
  if (m_pLogFont) {
    *m_pLogFont = sample;
    // Back to the chosen size: 12 is 24 in the sample and 12 for the caller. This happens on every
    // rebuild, not just on OK.
    m_pLogFont->height = sample.height / 2;
  }
}

void CFontSelectionDlg::RenderSample() {
  m_Sample->m_angle = 0;
  m_Sample->m_Center = 0;
  RenderTextObject(nullptr, m_Sample.get(), 1);
  Invalidate(kSampleId);
}

// The pointers lead into this dialog and its sample, so writing through them changes the real
// fields. An id other than kFore or kMiddle gets the background set, so callers check the id
// first.
CFontSelectionDlg::ColorButton CFontSelectionDlg::ButtonOf(int buttonId) {
  if (buttonId == kFore)
    return {&m_ForeRgb, &m_FacePatternOn, &m_FacePatternObj, &m_Sample->m_FacePattern, OBJ_TEXT_FACE_PATTERN};
  if (buttonId == kMiddle)
    return {&m_MiddleRgb, &m_MiddlePatternOn, &m_MiddlePatternObj, &m_Sample->m_MiddlePattern,
            OBJ_TEXT_MIDDLE_PATTERN};
  return {&m_BackRgb, &m_BackPatternOn, &m_BackPatternObj, &m_Sample->m_BackPattern, OBJ_TEXT_BACK_PATTERN};
}

// Ctrl+click on a colour button: an object of the image becomes its pattern,
// or ("Current Pattern") the present pattern takes the chosen method.
void CFontSelectionDlg::PickPattern(int buttonId) {
  const ColorButton b = ButtonOf(buttonId);
  CSelectTextPatternDlg dlg;
  dlg.m_View = m_View;
  dlg.m_Method = PatternMethodOf(b.samplePattern->get());
  if (dlg.DoModal() != plat::IDOK) return;
  if (dlg.m_ChosenObject) {
    // Two separate clones, because the sample and the dialog each own their pattern and the object
    // itself stays with the image.
    b.samplePattern->reset(dlg.m_ChosenObject->Clone());
    b.pattern->reset(dlg.m_ChosenObject->Clone());
  }
  // With "Current Pattern" chosen and no pattern present, nothing is switched on.
  if (*b.samplePattern) {
    m_Sample->m_flags |= b.flag;
    *b.patternOn = 1;
    SetPatternMethod(**b.samplePattern, dlg.m_Method);
    if (*b.pattern) SetPatternMethod(**b.pattern, dlg.m_Method);
  }
  RenderSample();
  Invalidate(buttonId);
}

void CFontSelectionDlg::PickColor(int buttonId) {
  const ColorButton b = ButtonOf(buttonId);
  plat::ColorRef& rgb = *b.rgb;
  plat::ColorRef chosen = rgb;
  if (!ChooseColorKeepingCustom(chosen)) return;
  rgb = chosen;
  m_Sample->m_ForeColor = ColorSetOf(m_ForeRgb, 0);
  m_Sample->m_MiddleColor = ColorSetOf(m_MiddleRgb, 0);
  m_Sample->m_BackColor = ColorSetOf(m_BackRgb, 0);
  // Choosing a colour switches the pattern off but keeps its object, so a later Ctrl+click with
  // "Current Pattern" can bring it back.
  m_Sample->m_flags &= ~b.flag;
  *b.patternOn = 0;
  RenderSample();
  Invalidate(buttonId);
}

// Branches that change the font or sample fall through to the rebuild and redraw at the end; the
// colour buttons redraw for themselves, and everything else goes to the base class.
void CFontSelectionDlg::OnCommand(int id, int notifyCode) {
  // The controls being filled say nothing yet.
  if (!m_Ready) return plat::Dialog::OnCommand(id, notifyCode);
  auto number = [&](int control) { return std::atoi(GetDlgItemText(control).c_str()); };
  if (id == kFace && notifyCode == plat::CBN_SELCHANGE && GetCurSel(kFace) >= 0) {
    m_FaceName = GetLBText(kFace, GetCurSel(kFace));
    // Read before FillSizes, which empties the list and selects its first entry.
    const std::string size = GetDlgItemText(kSize);
    m_SizeFace.clear();
    FillSizes();
    const int at = FindStringExact(kSize, -1, size);
    if (at >= 0) SetCurSel(kSize, at);
    if (std::atoi(size.c_str()) > 0) m_Size = std::atoi(size.c_str());
  } else if (id == kScalable && notifyCode == plat::BN_CLICKED) {
    m_ScalableOnly = IsDlgButtonChecked(kScalable) ? 1 : 0;
    const std::string face = GetDlgItemText(kFace);
    FillFaces();
    const int at = FindStringExact(kFace, -1, face);
    // A face that survives the filter is simply reselected; otherwise the first listed face takes
    // over and its sizes are listed.
    if (at >= 0) {
      SetCurSel(kFace, at);
    } else {
      SetCurSel(kFace, 0);
      m_FaceName = GetCount(kFace) > 0 ? GetLBText(kFace, 0) : std::string();
      m_SizeFace.clear();
      FillSizes();
    }
  } else if (id == kStyle && notifyCode == plat::CBN_SELCHANGE && GetCurSel(kStyle) >= 0) {
    const TextEffect& e = kTextEffects[GetCurSel(kStyle)];
    m_StyleNumber = m_Sample->m_Style = e.style;
    m_Weight = e.weight;
  } else if (id == kSize && notifyCode == plat::CBN_SELCHANGE && GetCurSel(kSize) >= 0) {
    // Win32 reports the new selection before updating the edit text, so the size is taken from the
    // list entry.
    const int size = std::atoi(GetLBText(kSize, GetCurSel(kSize)).c_str());
    if (size > 0) m_Size = size;
  } else if (id == kSize && notifyCode == plat::CBN_EDITCHANGE) {
    // Empty or non-numeric text reads as 0 and leaves the last good size in place while the user
    // types.
    if (number(kSize) > 0) m_Size = number(kSize);
  } else if (id == kShadowW && notifyCode == plat::EN_CHANGE) {
    // Clamps just the stored values, not the typed text, which is checked when the dialog is
    // saved.
    m_ShadowWidth = m_Sample->m_ShadowX = std::clamp(number(kShadowW), -kMaxTextShadow, kMaxTextShadow);
  } else if (id == kShadowH && notifyCode == plat::EN_CHANGE) {
    m_ShadowHeight = m_Sample->m_ShadowY = std::clamp(number(kShadowH), -kMaxTextShadow, kMaxTextShadow);
  } else if ((id == kFore || id == kMiddle || id == kBack) && notifyCode == plat::BN_CLICKED) {
    if (plat::IsKeyDown(plat::VK_CONTROL))
      PickPattern(id);
    else
      PickColor(id);
    return;
  } else {
    plat::Dialog::OnCommand(id, notifyCode);
    return;
  }
  BuildLogFont();
  RenderSample();
}

void CFontSelectionDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (!item.dc) return;
  if (id == kFore || id == kMiddle || id == kBack) {
    // The swatch shows the pattern scaled to the button when it is in use.
    const ColorButton b = ButtonOf(id);
    const CLayer* p = *b.patternOn ? b.samplePattern->get() : nullptr;
    if (!p || !p->m_rows || p->m_width < 1 || p->m_height < 1) {
      item.dc->FillSolidRect(item.rcItem, *b.rgb);
      return;
    }
    const int w = item.rcItem.Width(), h = item.rcItem.Height();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Nearest-pixel scaling: a 10-wide pattern on a 40-wide button takes column 39 * 10 / 40 =
        // 9 for x = 39. Pixels are three bytes, blue first, hence the reversed order below.
        const uint8_t* c = p->m_rows[std::min(y * p->m_height / h, p->m_height - 1)] +
                           std::min(x * p->m_width / w, p->m_width - 1) * 3;
        item.dc->SetPixel({item.rcItem.left + x, item.rcItem.top + y}, plat::RGB(c[2], c[1], c[0]));
      }
    return;
  }
  if (id != kSampleId) return;
  // Grey around the sample, which is centred when smaller than the control.
  item.dc->FillSolidRect(item.rcItem, plat::RGB(128, 128, 128));
  const CTextLayer& s = *m_Sample;
  if (!s.m_rows) return;
  // A sample larger than the control starts at its top-left corner, and the loop bounds cut off
  // the rest.
  const int ox = item.rcItem.left + std::max(0, (item.rcItem.Width() - s.m_width) / 2);
  const int oy = item.rcItem.top + std::max(0, (item.rcItem.Height() - s.m_height) / 2);
  for (int y = 0; y < std::min(s.m_height, item.rcItem.Height()); ++y)
    for (int x = 0; x < std::min(s.m_width, item.rcItem.Width()); ++x) {
      const uint8_t* p = s.m_rows[y] + x * 3;
      item.dc->SetPixel({ox + x, oy + y}, plat::RGB(p[2], p[1], p[0]));
    }
}

namespace {
constexpr int kPatternList = 1080, kTile = 1016;
}

bool CSelectTextPatternDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  AddString(kPatternList, "Current Pattern");
  if (CImageDoc* doc = m_View ? m_View->GetImageDocument() : nullptr) {
    int index = 0;
    // Objects follow the fixed first entry in layer order, so list position n stands for layer n -
    // 1; OnOK relies on this.
    for (CLayer* o : doc->m_layers) {
      char line[64];
      std::snprintf(line, sizeof line, "# %d %d <", o->m_id, index++);
      AddString(kPatternList, line + o->m_description + ">");
    }
  }
  SetCurSel(kPatternList, 0);
  return true;
}

void CSelectTextPatternDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_Radio(dx, kTile, m_Method); }

void CSelectTextPatternDlg::OnOK() {
  m_SelectedIndex = GetCurSel(kPatternList);
  m_ChosenObject = nullptr;
  CImageDoc* doc = m_View ? m_View->GetImageDocument() : nullptr;
  // Position 0 or no selection leaves m_ChosenObject null. Otherwise it points at the document's
  // own layer, which PickPattern clones rather than keeps.
  if (doc && m_SelectedIndex >= 1 && m_SelectedIndex <= doc->m_layers.GetCount())
    m_ChosenObject = doc->m_layers.GetAt(m_SelectedIndex - 1);
  plat::Dialog::OnOK();
}
