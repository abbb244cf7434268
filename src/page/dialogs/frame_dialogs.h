#pragma once
// The dialogs of frames and framesets: a frame linked to a web page (with
// its size in the frameset, its name, border and scrolling, and in the
// Internet Explorer variant its margins), the frameset's direction and
// sizes, the choice for an empty frame, and the frames wizard whose
// pictures each stand for one frameset layout.

#include <string>
#include <vector>

#include "page/dialogs/link_dialogs.h"
#include "platform/ui/property_sheet.h"

// The Done button of the frame dialogs: keeps the edited URL list, leaves the page.
constexpr int IDC_FRAME_URL_DONE = 1270;

// 214 "Frame Linked to Web Page" (Navigator); 253 is the same with margins.
class CFrameLinkedToWebPageDlg : public CLinkListDialog {
 public:
  static constexpr int IDD = 214;
  explicit CFrameLinkedToWebPageDlg(int templateId = IDD)
      : CLinkListDialog(templateId, {1274, 1275, 1276, 1271, 1272, 1273, IDC_FRAME_URL_DONE}) {}
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void DoDataExchange(plat::DataExchange& dx) override;

  // The URL and its list are the list dialog's target and targets.
  std::string& m_strUrl = m_strTarget;
  std::vector<std::string>& m_astrUrls = m_astrTargets;
  int m_nSizeUnit = -1;  // 0 pixels, 1 percent, 2 fractions of the remainder
  std::string m_strSize;
  std::string m_strName;
  int m_bNoBorder = 0;
  int m_bAllowScroll = 0;
  // For Browse: the chosen file as link text (null: the path as it is).
  const PageLinkContext* m_pLink = nullptr;

 protected:
  void AfterAdd() override { ClearFields(); }
};

// 253: the Internet Explorer variant.
class CFrameLinkedToWebPageIEDlg : public CFrameLinkedToWebPageDlg {
 public:
  static constexpr int IDD = 253;
  CFrameLinkedToWebPageIEDlg() : CFrameLinkedToWebPageDlg(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strMarginHeight, m_strMarginWidth;
};

// 221 "Frameset Properties": the direction and the amounts as typed, with
// the number of entries they make shown at every keystroke.
class CFramesetPropertiesDlg : public CElementDialog {
 public:
  static constexpr int IDD = 221;
  CFramesetPropertiesDlg() : CElementDialog(IDD) { m_bPlainParent = true; }
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strAmounts;
  std::string m_strCount;
  int m_nDirection = -1;  // 0 rows, 1 columns

 private:
  void ShowCount();
};

// 213 "New Frame": what goes into an empty frame.
class CNewFrameDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 213;
  CNewFrameDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  int m_nChoice = -1;  // 0 a link, 1 more frames horizontally, 2 more frames vertically
};

// The frames wizard: two pages of six pictures; a click on one ends the
// sheet with OK at once.
class CFramePicturePage : public plat::PropertyPage {
 public:
  CFramePicturePage(int templateId, int firstButton, bool threeFrames)
      : plat::PropertyPage(templateId), firstButton_(firstButton), threeFrames_(threeFrames) {}
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;
  int m_nLayout = -1;  // the clicked picture, 0 to 5

 private:
  int firstButton_;
  bool threeFrames_;
};
class CTwoFramePage : public CFramePicturePage {
 public:
  static constexpr int IDD = 219;
  CTwoFramePage() : CFramePicturePage(IDD, 1284, false) {}
};
class CThreeFramePage : public CFramePicturePage {
 public:
  static constexpr int IDD = 220;
  CThreeFramePage() : CFramePicturePage(IDD, 1285, true) {}
};
class CFrameStyleSheet : public plat::PropertySheet {
 public:
  using plat::PropertySheet::PropertySheet;
  // The OK button is hidden: a picture ends the sheet.
  bool OnInitDialog() override;
};

// Runs the wizard ("New Frame Page"); false unless it ended with OK. The
// new frame page shows neither Help nor Apply Now (`plainButtons`).
bool RunFramesWizard(int& twoFrameLayout, int& threeFrameLayout, bool plainButtons);
