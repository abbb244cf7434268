// The preview dialogs of the colour filters: Fill, Adjust Transparency,
// Sharpen, Blur and Posterize. The commands set the members, run the dialog
// and read the members after OK.
#pragma once

#include "imagefilters/dialog_support.h"
#include "platform/gdi/geometry.h"

// Controls of the two gradient dialogs (Fill and Adjust Transparency).
struct GradientDialogIds {
  int preview, update, evenly, gradient, horizontal, vertical, circular;
  int leftScroll, rightScroll, leftPercent, rightPercent, leftLabel, rightLabel, marker;
};

// Evenly or a gradient between two percentages; collapsed to the first
// column while evenly.
class CGradientPercentDlg : public CFilterPreviewDlg {
 public:
  CGradientPercentDlg(int templateId, const GradientDialogIds& ids);

  int m_Mode = 0;       // 0 evenly, 1 gradient
  int m_Direction = 0;  // 0 horizontal, 1 vertical, 2 circular
  int m_LeftScroll = 0, m_RightScroll = 0;
  int m_LeftPercent = 0, m_RightPercent = 0;
  plat::Size m_CollapsedSize, m_ExpandedSize;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnHScroll(int id, int code, int pos) override;

 protected:
  const GradientDialogIds ids_;

 private:
  void SetColumnLabels();
};

class CFillDlg : public CGradientPercentDlg {
 public:
  enum { IDD = 138, IDC_PREVIEW = 1029, IDC_UPDATE = 1030, IDC_LEFT_COLOR = 1031, IDC_RIGHT_COLOR = 1032 };
  static const GradientDialogIds kIds;
  CFillDlg();

  plat::ColorRef m_LeftColor = plat::RGB(255, 0, 0);
  plat::ColorRef m_RightColor = plat::RGB(0, 0, 255);

  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;

 protected:
  void RenderPreview() override;
};

class CAdjustTransparencyDlg : public CGradientPercentDlg {
 public:
  enum { IDD = 147, IDC_PREVIEW = 1081, IDC_UPDATE = 1082 };
  static const GradientDialogIds kIds;
  CAdjustTransparencyDlg();

 protected:
  void RenderPreview() override;
};

// Sharpen and Blur: an amount of 0..10.
class CAmountDlg : public CFilterPreviewDlg {
 public:
  CAmountDlg(int templateId, int previewId, int updateId, int scrollId, int editId);

  int m_AmountScroll = 0;
  int m_Amount = 0;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnHScroll(int id, int code, int pos) override;

 private:
  int updateId_, scrollId_, editId_;
};

class CSharpenDlg : public CAmountDlg {
 public:
  enum { IDD = 136, IDC_AMOUNT_SCROLL = 1021, IDC_AMOUNT = 1022, IDC_PREVIEW = 1023, IDC_UPDATE = 1024 };
  CSharpenDlg() : CAmountDlg(IDD, IDC_PREVIEW, IDC_UPDATE, IDC_AMOUNT_SCROLL, IDC_AMOUNT) {}

 protected:
  void RenderPreview() override;
};

class CBlurDlg : public CAmountDlg {
 public:
  enum { IDD = 137, IDC_AMOUNT_SCROLL = 1026, IDC_AMOUNT = 1027, IDC_PREVIEW = 1025, IDC_UPDATE = 1028 };
  CBlurDlg() : CAmountDlg(IDD, IDC_PREVIEW, IDC_UPDATE, IDC_AMOUNT_SCROLL, IDC_AMOUNT) {}

 protected:
  void RenderPreview() override;
};

class CPosterizeDlg : public CFilterPreviewDlg {
 public:
  enum { IDD = 135, IDC_PREVIEW = 1013, IDC_FIRST_LEVEL = 1014, IDC_LAST_LEVEL = 1020 };
  CPosterizeDlg() : CFilterPreviewDlg(IDD, IDC_PREVIEW) {}

  int m_Levels = 0;  // the radio's index, 0 ("8 Colors") to 6 ("4096 Colors")

  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;

 protected:
  void RenderPreview() override;
};
