/*
 * Edits the inputs of a colour adjustment and shows its preview. A channel value lives twice, as a
 * scroll position and as a number: OnHScroll copies the position to the number, OnCommand copies a
 * typed number to the position, and both then push the members back to the controls with
 * UpdateData(false). Choosing a mode, model or direction changes the layout or labels but not the
 * preview, which waits for the Update button. RenderPreview reads the members, so changes in the
 * controls must have been transferred to them first.
 */
#include "imagefilters/adjust_color_dialog.h"

#include <algorithm>

CAdjustColorDlg::CAdjustColorDlg() : CFilterPreviewDlg(IDD, IDC_PREVIEW) {}

void CAdjustColorDlg::DoDataExchange(plat::DataExchange& dx) {
  for (int n = 0; n < 3; ++n) {
    DdxScrollPos(dx, IDC_LEFT_SCROLL1 + n, m_LeftScrolls[n]);
    DdxScrollPos(dx, IDC_RIGHT_SCROLL1 + n, m_RightScrolls[n]);
  }
  DDX_Radio(dx, IDC_EVENLY, m_Mode);
  DDX_Radio(dx, IDC_RGB, m_Model);
  DDX_Radio(dx, IDC_HORIZONTAL, m_Direction);
  for (int n = 0; n < 3; ++n) {
    DdxIntText(dx, IDC_LEFT_VALUE1 + n, m_LeftValues[n]);
    DdxIntText(dx, IDC_RIGHT_VALUE1 + n, m_RightValues[n]);
  }
}

// Reads m_Direction, so after a click UpdateData(true) has to run first or the labels show the
// previous direction.
void CAdjustColorDlg::SetColumnLabels() {
  SetDlgItemText(IDC_LEFT_LABEL, StartLabel(m_Direction));
  SetDlgItemText(IDC_RIGHT_LABEL, EndLabel(m_Direction));
}

bool CAdjustColorDlg::OnInitDialog() {
  // Negative positions need the -100..100 range in place before anything sets them, so this
  // precedes the base class call.
  for (int n = 0; n < 3; ++n) {
    SetRange(IDC_LEFT_SCROLL1 + n, -100, 100);
    SetRange(IDC_RIGHT_SCROLL1 + n, -100, 100);
  }
  CFilterPreviewDlg::OnInitDialog();
  m_ExpandedSize = GetDialogSize();
  const plat::Rect marker = GetDlgItemRect(IDC_MARKER);
  m_CollapsedSize = {marker.right, marker.bottom};
  // Collapsing runs even for a gradient, because it hides the marker and expanding does not. Both
  // sizes are measured before it resizes the dialog.
  CollapseDialog(true, *this, IDC_MARKER, m_CollapsedSize, m_ExpandedSize);
  if (m_Mode == 1) {
    CollapseDialog(false, *this, IDC_MARKER, m_CollapsedSize, m_ExpandedSize);
    SetColumnLabels();
  } else {
    SetDlgItemText(IDC_LEFT_LABEL, "");
  }
  return true;
}

void CAdjustColorDlg::OnCommand(int id, int notifyCode) {
  static const char* const kRowLabels[3][3] = {{"R", "G", "B"}, {"H", "S", "L"}, {"H", "S", "C"}};
  if (id == IDC_UPDATE && notifyCode == plat::BN_CLICKED) {
    UpdatePreview();
    return;
  }
  if (id >= IDC_EVENLY && id <= IDC_CIRCULAR && notifyCode == plat::BN_CLICKED) {
    if (!UpdateData(true)) return;
    if (id == IDC_EVENLY) {
      CollapseDialog(true, *this, IDC_MARKER, m_CollapsedSize, m_ExpandedSize);
      SetDlgItemText(IDC_LEFT_LABEL, "");
    } else if (id == IDC_GRADIENT) {
      CollapseDialog(false, *this, IDC_MARKER, m_CollapsedSize, m_ExpandedSize);
      SetColumnLabels();
    } else if (id >= IDC_RGB && id <= IDC_HSC) {
      // The model buttons have consecutive ids, so IDC_HSC gives row 1062 - 1060 = 2: H, S, C.
      for (int n = 0; n < 3; ++n) SetDlgItemText(IDC_ROW_LABEL1 + n, kRowLabels[id - IDC_RGB][n]);
    } else {
      SetColumnLabels();
    }
    return;
  }
  const bool leftBox = id >= IDC_LEFT_VALUE1 && id < IDC_LEFT_VALUE1 + 3;
  const bool rightBox = id >= IDC_RIGHT_VALUE1 && id < IDC_RIGHT_VALUE1 + 3;
  if ((leftBox || rightBox) && notifyCode == plat::EN_CHANGE) {
    const int n = id - (leftBox ? IDC_LEFT_VALUE1 : IDC_RIGHT_VALUE1);
    std::array<int, 3>& values = leftBox ? m_LeftValues : m_RightValues;
    // UpdateData(true) overwrites the number, so the old one is kept for comparison. A lone "-"
    // reads as 0; if the value was 0 already, the box is not rewritten and typing can go on.
    const int before = values[n];
    if (!UpdateData(true)) return;
    if (values[n] != before) {
      (leftBox ? m_LeftScrolls : m_RightScrolls)[n] = values[n];
      UpdateData(false);
    }
    return;
  }
  CFilterPreviewDlg::OnCommand(id, notifyCode);
}

// Steps stop at the ends: a page right from 95 gives 100, not 105. Codes not listed return the
// position unchanged, which OnHScroll then ignores.
int CAdjustColorDlg::StepChannel(int position, int code, int thumb) {
  switch (code) {
    case plat::SB_LINELEFT:
      return std::max(-100, position - 1);
    case plat::SB_LINERIGHT:
      return std::min(100, position + 1);
    case plat::SB_PAGELEFT:
      return std::max(-100, position - 10);
    case plat::SB_PAGERIGHT:
      return std::min(100, position + 10);
    case plat::SB_TOP:
      return -100;
    case plat::SB_BOTTOM:
      return 100;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK:
      return std::clamp(thumb, -100, 100);
    default:
      return position;
  }
}

void CAdjustColorDlg::OnHScroll(int id, int code, int pos) {
  const bool left = id >= IDC_LEFT_SCROLL1 && id < IDC_LEFT_SCROLL1 + 3;
  const bool right = id >= IDC_RIGHT_SCROLL1 && id < IDC_RIGHT_SCROLL1 + 3;
  if (!left && !right) return;
  const int n = id - (left ? IDC_LEFT_SCROLL1 : IDC_RIGHT_SCROLL1);
  int& position = (left ? m_LeftScrolls : m_RightScrolls)[n];
  const int before = position;
  position = StepChannel(position, code, pos);
  if (position == before) return;
  (left ? m_LeftValues : m_RightValues)[n] = position;
  UpdateData(false);
}

void CAdjustColorDlg::RenderPreview() {
  // The numbers are passed rather than the scroll positions, since typed ones may lie beyond
  // -100..100.
  filters::RenderAdjustPreview(m_View, m_ForObject != 0, m_Preview, m_PreviewWidth, m_PreviewHeight, m_Mode != -1,
                               AdjustModelOf(m_Model), AdjustSweep(m_Mode, m_Direction),
                               {m_LeftValues[0], m_LeftValues[1], m_LeftValues[2]},
                               {m_RightValues[0], m_RightValues[1], m_RightValues[2]});
}
