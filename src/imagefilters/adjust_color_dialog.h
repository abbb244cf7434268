// The Adjust Color dialog: evenly or a gradient, the colour model, the
// direction and three channel values per side, each from a scroll bar or
// typed, with a preview rendered on Update.
#pragma once

#include <array>

#include "imagefilters/dialog_support.h"

class CAdjustColorDlg : public CFilterPreviewDlg {
 public:
  enum {
    IDD = 139,
    IDC_PREVIEW = 1049,
    IDC_UPDATE = 1050,
    IDC_LEFT_LABEL = 1051,
    IDC_RIGHT_LABEL = 1052,
    IDC_ROW_LABEL1 = 1053,
    IDC_EVENLY = 1058,
    IDC_GRADIENT = 1059,
    IDC_RGB = 1060,
    IDC_HSL = 1061,
    IDC_HSC = 1062,
    IDC_HORIZONTAL = 1063,
    IDC_VERTICAL = 1064,
    IDC_CIRCULAR = 1065,
    IDC_LEFT_SCROLL1 = 1066,
    IDC_RIGHT_SCROLL1 = 1069,
    IDC_LEFT_VALUE1 = 1072,
    IDC_RIGHT_VALUE1 = 1075,
    IDC_MARKER = 1078,
  };
  CAdjustColorDlg();

  int m_Mode = -1;       // 0 evenly, 1 gradient, -1 none chosen
  int m_Model = -1;      // 0 RGB, 1 HSL, 2 HSC
  int m_Direction = -1;  // 0 horizontal, 1 vertical, 2 circular
  std::array<int, 3> m_LeftScrolls{}, m_RightScrolls{};
  // The values the commands use; typed values are not limited.
  std::array<int, 3> m_LeftValues{}, m_RightValues{};
  plat::Size m_CollapsedSize, m_ExpandedSize;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnHScroll(int id, int code, int pos) override;
  // One scroll code applied to a position of -100..100.
  static int StepChannel(int position, int code, int thumb);

 protected:
  void RenderPreview() override;

 private:
  void SetColumnLabels();
};
