#pragma once
// The small dialogs of paragraphs, lists, rules and breaks. Members are set
// by the caller before the dialog runs and read after OK or Parent; nothing
// typed is checked.

#include <string>

#include "page/dialogs/element_dialog.h"

// Text > Division: alignment 0 Left, 1 Center, 2 Right.
class CAlignmentDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 192;
  CAlignmentDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  int m_nAlignment = -1;
};

// Ordered lists and their items: type 0 Default, 1 "A, B, C", 2 "a, b, c",
// 3 "I, II, III", 4 "i, ii, iii", 5 "1, 2, 3".
class COrderedListPropertiesDlg : public CElementDialog {
 public:
  static constexpr int IDD = 154;
  COrderedListPropertiesDlg() : CElementDialog(IDD, "Ordered List Properties") {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strStart;
  int m_nType = -1;
};

// Bulleted lists and their items: type 0 Default, 1 Square, 2 Filled Square, 3 Disc.
class CBulletedListPropertiesDlg : public CElementDialog {
 public:
  static constexpr int IDD = 162;
  CBulletedListPropertiesDlg() : CElementDialog(IDD, "Bulletted List Properties") {}
  void DoDataExchange(plat::DataExchange& dx) override;
  int m_nType = -1;
};

// Text > Clear Line Break: side 0 Left Side, 1 Both Sides, 2 Right Side.
class CClearBreakDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 181;
  CClearBreakDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  int m_nSide = -1;
};

// An existing heading: size 0..5 for h1..h6, alignment 0 Left, 1 Center, 2 Right.
class CHeaderPropertiesDlg : public CElementDialog {
 public:
  static constexpr int IDD = 182;
  CHeaderPropertiesDlg() : CElementDialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  int m_nSize = -1;
  int m_nAlignment = -1;
};

// Horizontal rules: alignment 0 Left, 1 Center, 2 Right; width unit 0
// Percent, 1 Pixels.
class CHorizontalRulePropertiesDlg : public CElementDialog {
 public:
  static constexpr int IDD = 149;
  CHorizontalRulePropertiesDlg() : CElementDialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strWidth;
  std::string m_strHeight;
  int m_nAlignment = -1;
  int m_bShadowed = 0;
  int m_nWidthUnit = -1;
};
