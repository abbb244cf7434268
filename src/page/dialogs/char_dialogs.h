#pragma once
// The dialogs of character and paragraph formatting: Font Color, Font Face,
// Paragraph Properties, Character Properties (one per browser mode) and
// Marquee Properties. The caller writes the members, runs the dialog and
// reads them after OK (Marquee Properties also after Parent).

#include <string>
#include <vector>

#include "page/dialogs/element_dialog.h"
#include "page/engine/render_mode.h"

// The sixteen colour names of the colour lists, in list order.
extern const char* const kColorListNames[16];

// Text > Color: choice 0 by name, 1 by value.
class CFontColorDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 188;
  CFontColorDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;
  // The colour text the swatch and Pick start from.
  std::string ShownColor() const;
  int m_nChoice = -1;
  std::string m_strName;
  std::string m_strValue;
};

// Text > Face: the face combo holds the faces list (a default three when empty).
class CFontFaceDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 190;
  CFontFaceDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  std::string m_strFace;
  std::vector<std::string> m_Faces;
};

// Text > Paragraph Properties. Alignment: 0 none, 1 left, 2 center, 3 right
// (-1 after OK when no item is chosen). Style: the paragraph style box's index.
class CParagraphPropertiesDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 222;
  CParagraphPropertiesDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  int m_nAlignment = -1;
  int m_nStyle = -1;
  std::string m_strNote;
  int m_nBrowserMode = kRenderNavigator;
};

// Text > Character Properties in Internet Explorer mode; the Navigator
// dialog adds Blink and the sizes "Big" and "Small" (7 and 8).
class CCharacterPropertiesDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 225;
  CCharacterPropertiesDlg() : CCharacterPropertiesDlg(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;
  int m_bBold = 0, m_bFixedWidth = 0, m_bItalic = 0, m_bStrikeThrough = 0, m_bSubscript = 0, m_bSuperscript = 0,
      m_bUnderline = 0, m_bBlink = 0;
  int m_nSize = -1;
  std::string m_strColor;
  std::string m_strFace;

 protected:
  explicit CCharacterPropertiesDlg(int templateId) : plat::Dialog(templateId) {}
  virtual bool HasBlink() const { return false; }
};

class CCharacterPropertiesNavigatorDlg : public CCharacterPropertiesDlg {
 public:
  static constexpr int IDD = 224;
  CCharacterPropertiesNavigatorDlg() : CCharacterPropertiesDlg(IDD) {}

 protected:
  bool HasBlink() const override { return true; }
};

// Text > Marquee and a marquee's properties.
class CMarqueePropertiesDlg : public CElementDialog {
 public:
  static constexpr int IDD = 195;
  CMarqueePropertiesDlg() : CElementDialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;
  std::string m_strWidth, m_strHeight, m_strHspace, m_strVspace, m_strDelay, m_strAmount, m_strLoopCount,
      m_strBgColor;
  int m_nWidthUnit = -1, m_nHeightUnit = -1, m_nLoop = -1, m_nDirection = -1, m_nBehavior = -1;
};
