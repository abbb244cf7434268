// Data exchange between dialog members and controls.
#include "platform/ui/dialog_impl.h"
#include "platform/ui/ui_text.h"

namespace plat {
namespace {

// Failures speak with the application's name as caption, as the
// framework's own message boxes do.
void Complain(const std::string& text) {
  MessageBox(text, ApplicationTitle(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// In all exchange functions m_bSaveAndValidate set means control to member, clear means member to
// control. A DDV_ check takes no control id, so it must directly follow the DDX_ call of the
// control it checks.
void DDX_Text(DataExchange& dx, int id, std::string& value) {
  dx.PrepareCtrl(id);
  if (dx.m_bSaveAndValidate) value = dx.dialog().GetDlgItemText(id);
  else dx.dialog().SetDlgItemText(id, value);
}

void DDX_Text(DataExchange& dx, int id, int& value) {
  dx.PrepareCtrl(id);
  if (!dx.m_bSaveAndValidate) {
    dx.dialog().SetDlgItemInt(id, value);
    return;
  }
  int parsed = 0;
  if (!ParseDialogInt(dx.dialog().GetDlgItemText(id), true, parsed)) {
    Complain("Please enter an integer.");
    // Fail throws, so the assignment below is skipped and `value` keeps its old number.
    dx.Fail();
  }
  value = parsed;
}

// `value` is the position among the radio buttons of the group that starts at firstId. Other
// controls in between are not counted: with radio, label, radio, checking the second radio gives
// 1. An unknown firstId leaves `value` alone.
void DDX_Radio(DataExchange& dx, int firstId, int& value) {
  dx.PrepareCtrl(firstId);
  Dialog::Impl* impl = dx.dialog().impl();
  auto it = impl->byId.find(firstId);
  if (it == impl->byId.end()) return;
  const size_t first = it->second;
  // Starts one past the first control, as that one normally carries kGroup itself and would end
  // the search at once.
  size_t last = first + 1;
  while (last < impl->controls.size() && !(impl->controls[last].tmpl.styles & kGroup)) ++last;
  // Stays -1 when no button is checked; loading -1 likewise unchecks the whole group.
  if (dx.m_bSaveAndValidate) value = -1;
  int index = 0;
  for (size_t i = first; i < last; ++i) {
    const Control& c = impl->controls[i];
    if (c.tmpl.kind != ControlKind::Radio) continue;
    if (dx.m_bSaveAndValidate) {
      if (dx.dialog().IsDlgButtonChecked(c.tmpl.id) == BST_CHECKED) value = index;
    } else {
      dx.dialog().CheckDlgButton(c.tmpl.id, index == value ? BST_CHECKED : BST_UNCHECKED);
    }
    ++index;
  }
}

void DDX_Check(DataExchange& dx, int id, int& value) {
  dx.PrepareCtrl(id);
  if (dx.m_bSaveAndValidate) value = dx.dialog().IsDlgButtonChecked(id);
  else dx.dialog().CheckDlgButton(id, value);
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
  dx.PrepareCtrl(id);
  if (dx.m_bSaveAndValidate) index = dx.dialog().GetCurSel(id);
  else dx.dialog().SetCurSel(id, index);
}

void DDX_CBString(DataExchange& dx, int id, std::string& value) {
  dx.PrepareCtrl(id);
  if (dx.m_bSaveAndValidate) {
    value = dx.dialog().GetDlgItemText(id);
  } else if (dx.dialog().SelectString(id, -1, value) < 0) {
    dx.dialog().SetDlgItemText(id, value);   // ignored by drop-down lists
  }
}

void DDX_LBIndex(DataExchange& dx, int id, int& index) {
  dx.PrepareCtrl(id);
  if (dx.m_bSaveAndValidate) index = dx.dialog().GetCurSel(id);
  else dx.dialog().SetCurSel(id, index);
}

// Loading limits what can be typed, saving checks the result. The length is counted in UTF-16
// units, not bytes: "é" is two bytes in `value` but counts as one.
void DDV_MaxChars(DataExchange& dx, const std::string& value, int maxChars) {
  if (!dx.m_bSaveAndValidate) {
    if (dx.LastCtrl()) dx.dialog().LimitText(dx.LastCtrl(), maxChars);
    return;
  }
  if (QString::fromStdString(value).size() > maxChars) {
    Complain("Please enter no more than " + std::to_string(maxChars) + " characters.");
    dx.Fail();
  }
}

void DDV_MinMaxInt(DataExchange& dx, int value, int minimum, int maximum) {
  // Both bounds are allowed: with 1 and 10, the value 10 passes and 11 is refused. Values being
  // loaded are not checked.
  if (!dx.m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  Complain("Please enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) + ".");
  dx.Fail();
}

}  // namespace plat
