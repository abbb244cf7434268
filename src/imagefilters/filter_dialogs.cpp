/*
 * Runs the dialogs for fill, transparency, sharpen, blur and posterize on top of the shared
 * preview dialog. The gradient and amount dialogs hold a setting both as a scroll position and as
 * a number, and whichever the user changes is copied to the other before UpdateData(false)
 * refreshes the controls. Their preview waits for the Update button, while posterize renders on a
 * click of a level. The derived dialogs mostly add a RenderPreview that passes the members on, so
 * these must be current and within range by then.
 */
#include "imagefilters/filter_dialogs.h"

#include <algorithm>
#include <vector>

#include "imagefilters/filter_blend.h"
#include "platform/ui/common_dialogs.h"

using filters::Rgb;

// The base class is built before ids_, so the preview id has to come from the parameter.
CGradientPercentDlg::CGradientPercentDlg(int templateId, const GradientDialogIds& ids)
    : CFilterPreviewDlg(templateId, ids.preview), ids_(ids) {}

void CGradientPercentDlg::DoDataExchange(plat::DataExchange& dx) {
  DDX_Radio(dx, ids_.evenly, m_Mode);
  DDX_Radio(dx, ids_.horizontal, m_Direction);
  DdxScrollPos(dx, ids_.leftScroll, m_LeftScroll);
  DdxScrollPos(dx, ids_.rightScroll, m_RightScroll);
  DdxIntText(dx, ids_.leftPercent, m_LeftPercent);
  DdxIntText(dx, ids_.rightPercent, m_RightPercent);
  if (dx.m_bSaveAndValidate) {
    // A typed percentage beyond 0..100 would index outside the blend table.
    m_LeftPercent = filters::ClampPercent(m_LeftPercent);
    // The clamp changes the member, not the text: a typed 150 is stored as 100 and the box shows
    // 100 once UpdateData(false) runs.
    m_RightPercent = filters::ClampPercent(m_RightPercent);
  }
}

// Takes the direction from m_Direction, so the radio buttons have to be transferred before this is
// called.
void CGradientPercentDlg::SetColumnLabels() {
  SetDlgItemText(ids_.leftLabel, StartLabel(m_Direction));
  SetDlgItemText(ids_.rightLabel, EndLabel(m_Direction));
}

bool CGradientPercentDlg::OnInitDialog() {
  // Set before the base class call, so that the ranges are in place for any starting position it
  // transfers.
  SetRange(ids_.leftScroll, 0, 100);
  SetRange(ids_.rightScroll, 0, 100);
  CFilterPreviewDlg::OnInitDialog();
  m_ExpandedSize = GetDialogSize();
  const plat::Rect marker = GetDlgItemRect(ids_.marker);
  m_CollapsedSize = {marker.right, marker.bottom};
  // Done for a gradient as well, since this is what hides the marker; the expansion below does
  // not. The sizes above have to be read while the dialog still has its full size.
  CollapseDialog(true, *this, ids_.marker, m_CollapsedSize, m_ExpandedSize);
  if (m_Mode == 1) {
    CollapseDialog(false, *this, ids_.marker, m_CollapsedSize, m_ExpandedSize);
    SetColumnLabels();
  } else {
    SetDlgItemText(ids_.leftLabel, "");
  }
  return true;
}

// The ids are members set at construction, not constants, so they are compared one by one instead
// of in a switch.
void CGradientPercentDlg::OnCommand(int id, int notifyCode) {
  if (id == ids_.update && notifyCode == plat::BN_CLICKED) {
    UpdatePreview();
  } else if (id == ids_.evenly && notifyCode == plat::BN_CLICKED) {
    if (!UpdateData(true)) return;
    CollapseDialog(true, *this, ids_.marker, m_CollapsedSize, m_ExpandedSize);
    SetDlgItemText(ids_.leftLabel, "");
  } else if (id == ids_.gradient && notifyCode == plat::BN_CLICKED) {
    if (!UpdateData(true)) return;
    CollapseDialog(false, *this, ids_.marker, m_CollapsedSize, m_ExpandedSize);
    SetColumnLabels();
  } else if ((id == ids_.horizontal || id == ids_.vertical || id == ids_.circular) && notifyCode == plat::BN_CLICKED) {
    if (!UpdateData(true)) return;
    SetColumnLabels();
  } else if ((id == ids_.leftPercent || id == ids_.rightPercent) && notifyCode == plat::EN_CHANGE) {
    // UpdateData(true) replaces both percentages, so the old ones are kept to see whether the
    // edited one really changed. Going from 15 to a typed 150 stores 100, moves the scroll bar
    // there and rewrites the box. Without the test, text that still reads as the same number would
    // be rewritten while the user types.
    const int left = m_LeftPercent, right = m_RightPercent;
    if (!UpdateData(true)) return;
    if (id == ids_.leftPercent && m_LeftPercent != left) {
      m_LeftScroll = m_LeftPercent;
      UpdateData(false);
    } else if (id == ids_.rightPercent && m_RightPercent != right) {
      m_RightScroll = m_RightPercent;
      UpdateData(false);
    }
  } else {
    CFilterPreviewDlg::OnCommand(id, notifyCode);
  }
}

void CGradientPercentDlg::OnHScroll(int id, int code, int pos) {
  if (id == ids_.leftScroll) {
    // The percentage is taken from the stepped position, which is already within 0..100, so it
    // needs no clamp of its own.
    m_LeftScroll = PercentScrollStep(m_LeftScroll, code, pos);
    m_LeftPercent = m_LeftScroll;
  } else if (id == ids_.rightScroll) {
    m_RightScroll = PercentScrollStep(m_RightScroll, code, pos);
    m_RightPercent = m_RightScroll;
  } else {
    return;
  }
  UpdateData(false);
}

// The values fill GradientDialogIds by position, so their order must follow its declaration. Two
// swapped ids would still compile but connect the wrong controls.
const GradientDialogIds CFillDlg::kIds = {1029, 1030, 1038, 1039, 1040, 1041, 1042,
                                          1043, 1044, 1045, 1046, 1033, 1034, 1048};

CFillDlg::CFillDlg() : CGradientPercentDlg(IDD, kIds) {}

void CFillDlg::OnCommand(int id, int notifyCode) {
  if ((id == IDC_LEFT_COLOR || id == IDC_RIGHT_COLOR) && notifyCode == plat::BN_CLICKED) {
    plat::ColorRef& color = id == IDC_LEFT_COLOR ? m_LeftColor : m_RightColor;
    // The chooser works on copies. Cancelling returns before either is stored, so the colour and
    // the saved custom colours stay as they were. Without a load service the custom colours start
    // out as zeros, which is black.
    std::array<plat::ColorRef, 16> custom{};
    FilterServices& services = GetFilterServices();
    if (services.loadCustomColors) services.loadCustomColors(custom);
    plat::ColorRef chosen = color;
    if (!plat::ChooseColor(chosen, custom)) return;
    if (services.saveCustomColors) services.saveCustomColors(custom);
    color = chosen;
    // Repaints the colour button only; the preview keeps the old colour until Update is clicked.
    Invalidate(id);
    return;
  }
  CGradientPercentDlg::OnCommand(id, notifyCode);
}

void CFillDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if ((id == IDC_LEFT_COLOR || id == IDC_RIGHT_COLOR) && item.dc) {
    const Rgb c = RgbOfColorRef(id == IDC_LEFT_COLOR ? m_LeftColor : m_RightColor);
    const int width = item.rcItem.Width();
    if (width <= 0) return;
    // One row of the colour is enough, because PaintRows repeats it down the button. Bytes are
    // stored blue, green, red, so the colour 0xFF, pure red, becomes 0, 0, 255.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x)
      row[3 * x] = static_cast<uint8_t>(c.b), row[3 * x + 1] = static_cast<uint8_t>(c.g),
              row[3 * x + 2] = static_cast<uint8_t>(c.r);
    uint8_t* rows[1] = {row.data()};
    PaintRows(*item.dc, item.rcItem, rows, width, true);
    return;
  }
  CGradientPercentDlg::OnDrawItem(id, item);
}

void CFillDlg::RenderPreview() {
  filters::RenderFillPreview(m_View, m_ForObject != 0, m_Preview, m_PreviewWidth, m_PreviewHeight,
                             FillSweep(m_Mode, m_Direction), m_LeftPercent, m_RightPercent, RgbOfColorRef(m_LeftColor),
                             RgbOfColorRef(m_RightColor));
}

const GradientDialogIds CAdjustTransparencyDlg::kIds = {1081, 1082, 1088, 1089, 1090, 1091, 1092,
                                                        1093, 1094, 1095, 1096, 1084, 1085, 1083};

CAdjustTransparencyDlg::CAdjustTransparencyDlg() : CGradientPercentDlg(IDD, kIds) {}

// Passes no m_ForObject, unlike the other previews here. TransparencySweep also differs from the
// fill's mapping when no direction is chosen.
void CAdjustTransparencyDlg::RenderPreview() {
  filters::RenderTransparencyPreview(m_View, m_Preview, m_PreviewWidth, m_PreviewHeight,
                                     TransparencySweep(m_Mode, m_Direction), m_LeftPercent, m_RightPercent);
}

CAmountDlg::CAmountDlg(int templateId, int previewId, int updateId, int scrollId, int editId)
    : CFilterPreviewDlg(templateId, previewId), updateId_(updateId), scrollId_(scrollId), editId_(editId) {}

void CAmountDlg::DoDataExchange(plat::DataExchange& dx) {
  DdxScrollPos(dx, scrollId_, m_AmountScroll);
  DdxIntText(dx, editId_, m_Amount);
  // A typed amount beyond 0..10 would let the sharpen divisor reach zero.
  if (dx.m_bSaveAndValidate) m_Amount = filters::ClampAmount(m_Amount);
}

bool CAmountDlg::OnInitDialog() {
  CFilterPreviewDlg::OnInitDialog();
  SetRange(scrollId_, 0, 10);
  // The range is set after the base class call here, so the position is set again now that 0..10
  // applies.
  SetPos(scrollId_, m_AmountScroll);
  return true;
}

void CAmountDlg::OnCommand(int id, int notifyCode) {
  if (id == updateId_ && notifyCode == plat::BN_CLICKED) {
    UpdatePreview();
  } else if (id == editId_ && notifyCode == plat::EN_CHANGE) {
    // Compared after the clamp in DoDataExchange: extending 1 to 12 stores 10, which differs from
    // 1, so the scroll bar moves to 10 and the box is rewritten.
    const int before = m_Amount;
    if (!UpdateData(true)) return;
    if (m_Amount != before) {
      m_AmountScroll = m_Amount;
      UpdateData(false);
    }
  } else {
    CFilterPreviewDlg::OnCommand(id, notifyCode);
  }
}

// A page moves by 1 like a line, as the range has just eleven positions. A step at either end, or
// a code not listed, leaves v unchanged and returns before the controls are rewritten.
void CAmountDlg::OnHScroll(int id, int code, int pos) {
  if (id != scrollId_) return;
  int v = m_AmountScroll;
  switch (code) {
    case plat::SB_LINELEFT:
    case plat::SB_PAGELEFT:
      v = v > 0 ? v - 1 : v;
      break;
    case plat::SB_LINERIGHT:
    case plat::SB_PAGERIGHT:
      v = v < 10 ? v + 1 : v;
      break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK:
      v = std::clamp(pos, 0, 10);
      break;
    case plat::SB_TOP:
      v = 0;
      break;
    case plat::SB_BOTTOM:
      v = 10;
      break;
    default:
      break;
  }
  if (v == m_AmountScroll) return;
  // Both copies change together; otherwise UpdateData(false) would show a number that disagrees
  // with the scroll bar.
  m_AmountScroll = m_Amount = v;
  UpdateData(false);
}

void CSharpenDlg::RenderPreview() {
  // m_Amount is the value clamped to 0..10 on transfer, which keeps the sharpen divisor away from
  // zero.
  filters::RenderSharpenPreview(m_View, m_ForObject != 0, m_Preview, m_PreviewWidth, m_PreviewHeight, m_Amount);
}

void CBlurDlg::RenderPreview() {
  filters::RenderBlurPreview(m_View, m_ForObject != 0, m_Preview, m_PreviewWidth, m_PreviewHeight, m_Amount);
}

// m_Levels holds the zero-based index of the chosen button, not a number of levels.
void CPosterizeDlg::DoDataExchange(plat::DataExchange& dx) { DDX_Radio(dx, IDC_FIRST_LEVEL, m_Levels); }

void CPosterizeDlg::OnCommand(int id, int notifyCode) {
  if (id >= IDC_FIRST_LEVEL && id <= IDC_LAST_LEVEL && notifyCode == plat::BN_CLICKED) {
    // Taken straight from the id, so no transfer is needed before rendering. The button ids must
    // stay consecutive: the third one, IDC_FIRST_LEVEL + 2, gives index 2.
    m_Levels = id - IDC_FIRST_LEVEL;
    UpdatePreview();
    return;
  }
  CFilterPreviewDlg::OnCommand(id, notifyCode);
}

void CPosterizeDlg::RenderPreview() {
  // The index has to go through PosterizeLevelsOfIndex, since the filter expects the level count.
  filters::RenderPosterizePreview(m_View, m_ForObject != 0, m_Preview, m_PreviewWidth, m_PreviewHeight,
                                  filters::PosterizeLevelsOfIndex(m_Levels));
}
