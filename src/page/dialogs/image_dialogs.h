#pragma once
// The property dialogs of an img tag: Image Properties for a picture and
// Movie Properties for an inline movie. Both show the element's alignment
// as six picture buttons (the chosen one drawn inverted) and turn a file
// chosen with Browse into link text of the page.

#include <string>

#include "page/dialogs/element_dialog.h"
#include "platform/gdi/dc.h"

// The alignment buttons 1006 to 1011: codes 0 top, 1 middle, 2 bottom, 3
// absbottom, 4 left, 5 right.
constexpr int IDC_ALIGN_FIRST = 1006, kAlignButtons = 6;

// What both dialogs share: the alignment buttons and their pictures.
class CImageAlignmentDialog : public CElementDialog {
 public:
  using CElementDialog::CElementDialog;
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;

  int m_nAlignment = -1;
  // For Browse (null: the chosen path as it is).
  const PageLinkContext* m_pView = nullptr;

 protected:
  // Shows the file dialog; the chosen file as link text of the page, or
  // empty when cancelled.
  std::string BrowseFile(const std::string& filter, const std::string& initialName);

 private:
  plat::Bitmap m_Pictures[kAlignButtons];
};

class CImagePropertiesDlg : public CImageAlignmentDialog {
 public:
  static constexpr int IDD = 142;
  CImagePropertiesDlg() : CImageAlignmentDialog(IDD) {}
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void DoDataExchange(plat::DataExchange& dx) override;

  std::string m_strFileName;
  std::string m_strWidth, m_strHeight;
  std::string m_strWidthWas, m_strHeightWas;  // "Pixels (was %d)" or empty
  std::string m_strHSpace, m_strVSpace;
  std::string m_strMapName;
  std::string m_strAltText;
  std::string m_strBorder;
  // The image lies in a link: the Parent button's window text says so.
  int m_bParentIsLink = 0;
};

class CMoviePropertiesDlg : public CImageAlignmentDialog {
 public:
  static constexpr int IDD = 193;
  CMoviePropertiesDlg() : CImageAlignmentDialog(IDD) {}
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void DoDataExchange(plat::DataExchange& dx) override;

  std::string m_strImageFile;  // the still image
  std::string m_strMovieFile;
  std::string m_strWidth, m_strHeight;
  std::string m_strHSpace, m_strVSpace;
  std::string m_strAltText;
  int m_bControls = 0;
  int m_nLoop = -1;  // 0 Once, 1 Play #, 2 Infinite
  std::string m_strLoopCount;
  int m_nStart = -1;  // 0 when downloaded, 1 when the mouse passes over
};

// The "Pixels (was %d)" label of a size.
std::string PixelsWasLabel(int pixels);
