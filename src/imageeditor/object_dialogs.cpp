/*
 * Moves values between the object dialogs' controls and their members, and keeps dependent
 * controls in step while the user types. The size dialogs share one SizeFields: OnCommand feeds it
 * a typed value, and Refresh writes the results to the other controls. CSelectObjectDlg relies on
 * list rows matching the order of the document's layers, both when filling the list and when
 * reading it back. The outline colour dialog holds its colours as text and parses them again for
 * the chooser and for painting the swatches.
 */
#include "imageeditor/object_dialogs.h"

#include <cstdio>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imagefilters/dialog_support.h"
#include "page/engine/color_text.h"
#include "platform/gdi/dc.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/notify_codes.h"

namespace {

// The five edit ids must stay consecutive, because OnCommand recognises typing by the range kAngle
// to kHeightPixels.
constexpr int kAngle = 1000, kWidthScale = 1001, kHeightScale = 1002, kWidthPixels = 1003, kHeightPixels = 1004;
constexpr int kPlus90 = 1005, kMinus90 = 1006, kProportional = 1008;
constexpr int kOriginalW = 1009, kOriginalH = 1010, kCurrentW = 1011, kCurrentH = 1012;
constexpr int kDescription = 1079, kObjectList = 1080, kLoad = 1038;

}  // namespace

bool CDescribeObjectDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetWindowText(m_Title);
  // The focus is placed here, so the method returns false, which by the usual dialog convention
  // keeps the default focus from replacing it.
  SetFocus(kDescription);
  return false;
}

void CDescribeObjectDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_Text(dx, kDescription, m_Description); }

void CSizeDialog::FillFromObject(const CLayer& o) {
  m_Fields = SizeFields::ForObject(o);
  m_OriginalWidthText = std::to_string(o.m_origWidth);
  m_OriginalHeightText = std::to_string(o.m_origHeight);
  m_CurrentWidthText = std::to_string(o.m_width);
  m_CurrentHeightText = std::to_string(o.m_height);
}

bool CSizeDialog::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Set only after the base class has initialised the dialog, so change notifications from the
  // first filling of the edits are not taken for typing.
  m_Ready = true;
  return true;
}

void CSizeDialog::DoDataExchange(plat::DataExchange& dx) {
  if (HasAngle()) DdxIntText(dx, kAngle, m_Fields.angle);
  DdxIntText(dx, kWidthScale, m_Fields.widthScale);
  DdxIntText(dx, kHeightScale, m_Fields.heightScale);
  DdxIntText(dx, kWidthPixels, m_Fields.widthPixels);
  DdxIntText(dx, kHeightPixels, m_Fields.heightPixels);
  // The check box exchange works on an int, so the flag goes through a local in both directions.
  int proportional = m_Fields.proportional ? 1 : 0;
  plat::DDX_Check(dx, kProportional, proportional);
  m_Fields.proportional = proportional != 0;
  // These texts are display only: they are written when the dialog is filled and never read back.
  // Without an angle, the current size is left out as well.
  if (!dx.m_bSaveAndValidate) {
    SetDlgItemText(kOriginalW, m_OriginalWidthText);
    SetDlgItemText(kOriginalH, m_OriginalHeightText);
    if (HasAngle()) {
      SetDlgItemText(kCurrentW, m_CurrentWidthText);
      SetDlgItemText(kCurrentH, m_CurrentHeightText);
    }
  }
}

// While an edit is being typed, its id stands in m_EditingField, so OnCommand does not treat the
// changes made here as new typing. That edit is skipped because rewriting it would replace the
// user's half-finished entry. An id of 0 matches no control, so everything is written.
void CSizeDialog::Refresh(int skipId) {
  m_EditingField = skipId;
  // Works from a copy, so a notification that changes m_Fields midway cannot mix old and new
  // values on screen.
  const SizeFields f = m_Fields;
  auto put = [&](int id, int v) {
    if (id != skipId) SetDlgItemText(id, std::to_string(v));
  };
  if (HasAngle()) put(kAngle, f.angle);
  put(kWidthScale, f.widthScale);
  put(kHeightScale, f.heightScale);
  put(kWidthPixels, f.widthPixels);
  put(kHeightPixels, f.heightPixels);
  CheckDlgButton(kProportional, f.proportional ? 1 : 0);
  m_EditingField = 0;
}

void CSizeDialog::OnCommand(int id, int notifyCode) {
  const bool typed = notifyCode == plat::EN_CHANGE && id >= kAngle && id <= kHeightPixels;
  if (typed && m_Ready && m_EditingField == 0) {
    // An empty edit or one without leading digits counts as 0.
    const int value = std::atoi(GetDlgItemText(id).c_str());
    // Read before the handlers below run, so they work with the check box as it stands now.
    m_Fields.proportional = IsDlgButtonChecked(kProportional) != 0;
    bool changed = false;
    switch (id) {
      case kWidthPixels: changed = m_Fields.WidthPixelsTyped(value); break;
      case kWidthScale: changed = m_Fields.WidthScaleTyped(value); break;
      case kHeightPixels: changed = m_Fields.HeightPixelsTyped(value); break;
      case kHeightScale: changed = m_Fields.HeightScaleTyped(value); break;
      // The angle is only stored; changed stays false, so no other control is rewritten.
      default: m_Fields.angle = value; break;
    }
    if (changed) Refresh(id);
    return;
  }
  if (notifyCode == plat::BN_CLICKED && (id == kPlus90 || id == kMinus90) && HasAngle()) {
    // Takes the angle from the edit first, so the quarter turn starts from what is displayed.
    m_Fields.angle = std::atoi(GetDlgItemText(kAngle).c_str());
    m_Fields.RotateBy90(id == kPlus90);
    Refresh(0);
    return;
  }
  if (notifyCode == plat::BN_CLICKED && id == kProportional) {
    m_Fields.proportional = IsDlgButtonChecked(kProportional) != 0;
    return;
  }
  plat::Dialog::OnCommand(id, notifyCode);
}

void CObjectAttributesDlg::DoDataExchange(plat::DataExchange& dx) {
  CSizeDialog::DoDataExchange(dx);
  plat::DDX_Text(dx, 1129, m_Description);
  DdxIntText(dx, 1131, m_X);
  DdxIntText(dx, 1132, m_Y);
  DdxIntText(dx, 1134, m_Level);
  plat::DDX_Check(dx, 1135, m_Locked);
  plat::DDX_Check(dx, 1136, m_Visible);
  // File name, serial number and level label are shown only; OK does not read them back.
  if (!dx.m_bSaveAndValidate) {
    SetDlgItemText(1130, m_FileName);
    SetDlgItemText(1133, m_SerialNumber);
    SetDlgItemText(1139, m_LevelLabel);
  }
}

bool CSelectObjectDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  ResetContent(kObjectList);
  CImageDoc* doc = m_View ? m_View->GetImageDocument() : nullptr;
  m_CurrentIndex = -1;
  if (doc) {
    int index = 0;
    for (CLayer* o : doc->m_layers) {
      char line[64];
      // Object id 7 in the first row, described as sky, reads "#   7   0 <sky>".
      std::snprintf(line, sizeof line, "# %3d %3d <", o->m_id, index);
      AddString(kObjectList, line + o->m_description + ">");
      if (o == m_CurrentObject) m_CurrentIndex = index;
      // The index is both the list row and the layer position; OnOK depends on the two being
      // equal.
      if (m_Selection.Contains(o)) SetSel(kObjectList, index, true);
      ++index;
    }
  }
  SetWindowText(m_Title);
  ShowWindow(kLoad, false);
  return true;
}

// Rebuilds the result from the selected rows. With several selected, the last one becomes the
// current object. When bit 2 of m_SingleChoice is set, m_Selection stays empty and only
// m_CurrentObject carries the choice. The pointers still belong to the document.
void CSelectObjectDlg::OnOK() {
  CImageDoc* doc = m_View ? m_View->GetImageDocument() : nullptr;
  m_CurrentIndex = -1;
  m_CurrentObject = nullptr;
  m_Selection.RemoveAll();
  if (doc)
    for (int i = 0; i < GetCount(kObjectList) && i < doc->m_layers.GetCount(); ++i) {
      if (!GetSel(kObjectList, i)) continue;
      m_CurrentObject = doc->m_layers.GetAt(i);
      if (!(m_SingleChoice & 2)) m_Selection.AddTail(m_CurrentObject);
    }
  plat::Dialog::OnOK();
}

bool ChooseColorKeepingCustom(plat::ColorRef& color) {
  std::array<plat::ColorRef, 16> custom{};
  const FilterServices& services = GetFilterServices();
  // Both services are optional; without a loader the custom colours start out as zeros.
  if (services.loadCustomColors) services.loadCustomColors(custom);
  if (!plat::ChooseColor(color, custom)) return false;
  if (services.saveCustomColors) services.saveCustomColors(custom);
  return true;
}

namespace {
constexpr int kFirstSwatch = 1495, kFirstText = 1496, kFirstPick = 1497;
constexpr int kSecondSwatch = 1498, kSecondText = 1499, kSecondPick = 1500;

// The colour of a colour text, or the fallback when it is none.
plat::ColorRef ColorOfText(const std::string& text, plat::ColorRef fallback) {
  if (!IsColorText(text)) return fallback;
  int r = 0, g = 0, b = 0;
  ParseColorText(text, r, g, b);
  return plat::RGB(r, g, b);
}
}  // namespace

void CColorsOfAreaOutlineDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, kFirstText, m_FirstColorText);
  plat::DDX_Text(dx, kSecondText, m_SecondColorText);
}

void CColorsOfAreaOutlineDlg::OnCommand(int id, int notifyCode) {
  if ((id != kFirstPick && id != kSecondPick) || notifyCode != plat::BN_CLICKED)
    return plat::Dialog::OnCommand(id, notifyCode);
  // Fetches both texts first: the chooser then starts at what was typed, and the UpdateData(false)
  // below does not overwrite unsaved typing in the other edit.
  UpdateData(true);
  std::string& text = id == kFirstPick ? m_FirstColorText : m_SecondColorText;
  plat::ColorRef color = ColorOfText(text, plat::RGB(0, 0, 0));
  if (!ChooseColorKeepingCustom(color)) return;
  text.clear();
  FormatColorText(text, plat::GetRValue(color), plat::GetGValue(color), plat::GetBValue(color));
  UpdateData(false);
  Invalidate(id == kFirstPick ? kFirstSwatch : kSecondSwatch);
}

void CColorsOfAreaOutlineDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (!item.dc || (id != kFirstSwatch && id != kSecondSwatch)) return;
  // A text that is no colour paints white in the first swatch and black in the second.
  const plat::ColorRef color = id == kFirstSwatch ? ColorOfText(m_FirstColorText, plat::RGB(255, 255, 255))
                                                  : ColorOfText(m_SecondColorText, plat::RGB(0, 0, 0));
  // A framed block: black along the top and left, white along the bottom and right.
  const plat::Rect& r = item.rcItem;
  item.dc->FillSolidRect(r, color);
  item.dc->FillSolidRect({r.left, r.top, r.right, r.top + 1}, plat::RGB(0, 0, 0));
  item.dc->FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, plat::RGB(0, 0, 0));
  // Drawn after the left line, so the bottom left corner ends up white; the right line starts one
  // pixel down and leaves the top right corner black.
  item.dc->FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, plat::RGB(255, 255, 255));
  item.dc->FillSolidRect({r.right - 1, r.top + 1, r.right, r.bottom}, plat::RGB(255, 255, 255));
}
