#pragma once
// The small dialogs of the source view's Insert commands. Members are set by
// the command before the dialog runs and read after OK; nothing typed is
// checked: an empty member leaves its attribute out.

#include <functional>
#include <string>

#include "platform/ui/dialog.h"

// Insert > Embedded File. Browse turns the chosen file into link text
// through `makeLink` when the command set it.
class CEmbeddedFileDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 280;
  CEmbeddedFileDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnBrowse();
  std::string m_strSource, m_strWidth, m_strHeight;
  std::function<std::string(const std::string&)> makeLink;
};

// Insert > Java Applet: alignment 0 Left, 1 Center, 2 Right.
class CAppletDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 279;
  CAppletDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strCodebase, m_strCode, m_strName, m_strWidth, m_strHeight, m_strAltText;
  int m_nAlignment = -1;
};

// Insert > Meta Tag.
class CMetaTagParameterDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 278;
  CMetaTagParameterDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strName, m_strContent;
};

// Insert > Object Block: units 0 Percent, 1 Pixels; alignment 0 Left, 1 Center, 2 Right.
class CObjectBlockDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 272;
  CObjectBlockDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strBorder, m_strClassId, m_strCodebase, m_strCodeType, m_strData, m_strHeight, m_strId,
      m_strName, m_strStandby, m_strType, m_strVSpace, m_strWidth, m_strHSpace;
  int m_bDeclare = 0, m_bShapes = 0;
  int m_nHeightUnit = -1, m_nWidthUnit = -1, m_nAlignment = -1;
};

// Insert > Object Parameter.
class CObjectParameterDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 273;
  CObjectParameterDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strName, m_strValue;
};

// The text each dialog's answer inserts.
std::string BuildEmbedText(const CEmbeddedFileDlg& d);
std::string BuildAppletText(const CAppletDlg& d);
std::string BuildMetaText(const CMetaTagParameterDlg& d);
std::string BuildObjectText(const CObjectBlockDlg& d);
std::string BuildParamText(const CObjectParameterDlg& d);
