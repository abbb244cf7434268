// The program's file dialog: the common open or save dialog with a preview
// pane, a Preview button and four lines about the selected file. Animated
// GIFs play in the pane, one frame a second; page templates show the picture
// and the lines stored in their header.
#pragma once

#include <string>

#include "imagefiles/row_buffer.h"
#include "platform/ui/common_dialogs.h"

// The extra controls (dialog template 263).
constexpr int IDD_OPEN_PREVIEW = 263;
constexpr int IDC_PREVIEW_TYPE = 1393, IDC_PREVIEW_PANE = 1394, IDC_PREVIEW_BUTTON = 1395,
              IDC_PREVIEW_WIDTH = 1396, IDC_PREVIEW_HEIGHT = 1397, IDC_PREVIEW_SIZE = 1398;
constexpr int kPreviewTimerId = 1;
constexpr int kPreviewTimerMs = 1000;

class CFileOpenWithPreviewDlg : public plat::FileDialog {
 public:
  CFileOpenWithPreviewDlg(bool openDialog, std::string defaultExt = {}, std::string fileName = {},
                          unsigned flags = plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                          std::string filter = {});
  ~CFileOpenWithPreviewDlg() override;

  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;
  void OnTimer(int timerId) override;
  void OnPreview();

  // Rows of the preview pane, one pane-sized picture per frame stacked:
  // frame k is rows k x height to (k + 1) x height - 1 (3 bytes per pixel).
  RowBuffer m_pPreviewRows = nullptr;
  int m_nPreviewWidth = 0;
  int m_nPreviewHeight = 0;
  int m_nFrameCount = 1;
  int m_nCurrentFrame = 0;

 private:
  bool MakePreviewRows(int frames);
  void FreePreviewRows();
  void FillGrey();
  // Scales a picture (rows from the top through `row`) into pane area k.
  template <class RowFn>
  void ScaleIntoArea(int area, int width, int height, RowFn row);
  bool PreviewGif(const std::string& path);
  bool PreviewGeneric(const std::string& path);
  bool PreviewTemplate(const std::string& path);
  int m_nRowsAllocated = 0;
};
