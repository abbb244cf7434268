#pragma once
// The table and cell dialogs: a new table, an existing table and a cell,
// the latter two in a Navigator and an Internet Explorer variant (the
// Explorer ones with background images and border colours). Members are set
// before the dialog runs and read after OK or Parent; only the cell spans
// are checked (they must be integers).

#include <string>
#include <vector>

#include "page/dialogs/color_swatch.h"
#include "page/dialogs/element_dialog.h"

// What the three table dialogs share. Alignment 0 Normal, 1 Left, 2 Right;
// width unit 0 Percent, 1 Pixels; surrounding alignment 0 Default, 1 Left,
// 2 Center, 3 Right.
class CTableDialog : public CElementDialog {
 public:
  explicit CTableDialog(int templateId) : CElementDialog(templateId) {}
  void DoDataExchange(plat::DataExchange& dx) override;

  int m_bBorderShown = 0;
  std::string m_strBorderSize;
  std::string m_strCellPadding;
  std::string m_strCellSpacing;
  int m_nAlignment = -1;
  std::string m_strHeight;
  std::string m_strWidth;
  int m_nWidthUnit = -1;
  int m_nSurroundingAlignment = -1;
};

// Insert > Table > New Table: also the rows and columns to start with.
class CNewTablePropertiesDlg : public CTableDialog {
 public:
  static constexpr int IDD = 252;
  CNewTablePropertiesDlg() : CTableDialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strColumns;
  std::string m_strRows;
};

class CTablePropertiesDlg : public CTableDialog {
 public:
  static constexpr int IDD = 152;
  CTablePropertiesDlg() : CTableDialog(IDD) {}
};

class CMicrosoftTablePropertiesDlg : public CTableDialog {
 public:
  static constexpr int IDD = 198;
  enum : int { IDC_BG_IMAGE = 1222, IDC_BROWSE = 1225, IDC_BG_COLOR = 1224, IDC_BORDER_COLOR = 1227,
               IDC_DARK_COLOR = 1231, IDC_LIGHT_COLOR = 1229 };
  CMicrosoftTablePropertiesDlg();
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;

  std::string m_strBackground;
  std::string m_strBgColor;
  std::string m_strBorderColor;
  std::string m_strDarkBorderColor;
  std::string m_strLightBorderColor;
  const PageLinkContext* m_pView = nullptr;

 private:
  std::vector<ColorRowBinding> rows_;
};

// Cells: spans, horizontal alignment 0 Left, 1 Middle, 2 Right, vertical
// alignment 0 Top, 1 Middle, 2 Bottom; the Parent button is a plain
// "Table Properties" button.
class CCellPropertiesDlg : public CElementDialog {
 public:
  static constexpr int IDD = 146;
  CCellPropertiesDlg();
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;

  int m_nColumnSpan = 0;
  int m_nRowSpan = 0;
  int m_nHorizontalAlignment = -1;
  int m_nVerticalAlignment = -1;
  int m_bHeader = 0;
  std::string m_strBgColor;
  std::string m_strWidth;
  int m_nWidthUnit = -1;

 protected:
  explicit CCellPropertiesDlg(int templateId);
  std::vector<ColorRowBinding> rows_;
};

// The Explorer variant: background image and border colours; the width is
// written as typed (no unit choice).
class CCellPropertiesIEDlg : public CCellPropertiesDlg {
 public:
  static constexpr int IDD = 199;
  enum : int { IDC_BG_IMAGE = 1236, IDC_BROWSE = 1237 };
  CCellPropertiesIEDlg();
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;

  std::string m_strBackground;
  std::string m_strBorderColor;
  std::string m_strDarkBorderColor;
  std::string m_strLightBorderColor;
  const PageLinkContext* m_pView = nullptr;
};

// The file filter of the background image Browse buttons.
extern const char* const kBackgroundImageFilter;
