#pragma once
// The form dialogs: a new form, and the fields of a form. Members are set
// before the dialog runs and read after OK or Parent; nothing typed is
// checked. The field dialogs' Parent button is a plain "Form Properties"
// button, and they open with the focus in the name edit.

#include <string>

#include "page/dialogs/element_dialog.h"

// Method 0 Post, 1 Get.
class CFormPropertiesDlg : public CElementDialog {
 public:
  static constexpr int IDD = 164;
  CFormPropertiesDlg() : CElementDialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strAction;
  int m_nMethod = -1;
};

// A field dialog: the plain Parent button and the focus on the name edit.
class CFormFieldDialog : public CElementDialog {
 public:
  CFormFieldDialog(int templateId, int nameEditId);
  bool OnInitDialog() override;

 private:
  int nameEdit_;
};

class CTextAreaPropertiesDlg : public CFormFieldDialog {
 public:
  static constexpr int IDD = 163;
  CTextAreaPropertiesDlg() : CFormFieldDialog(IDD, 1072) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strName;
  std::string m_strRows;
  std::string m_strColumns;
  std::string m_strContents;  // CR LF line breaks
};

class CSelectPropertiesDlg : public CFormFieldDialog {
 public:
  static constexpr int IDD = 165;
  CSelectPropertiesDlg() : CFormFieldDialog(IDD, 1078) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  int m_bMultiple = 0;
  std::string m_strName;
  std::string m_strSize;
  std::string m_strContents;  // one option a line, CR LF line breaks
};

// Type 0 Text, 1 Password, 2 Checkbox, 3 Radio, 4 Reset, 5 Submit.
class CInputDlg : public CFormFieldDialog {
 public:
  static constexpr int IDD = 166;
  CInputDlg() : CFormFieldDialog(IDD, 1081) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  int m_bChecked = 0;
  std::string m_strMaxLength;
  std::string m_strName;
  std::string m_strSize;
  int m_nType = -1;
  std::string m_strValue;
};

// Text and password fields (175, 176).
class CTextInputFieldDlg : public CFormFieldDialog {
 public:
  static constexpr int IDD = 175;
  explicit CTextInputFieldDlg(int templateId = IDD) : CFormFieldDialog(templateId, 1109) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strMaxLength;
  std::string m_strName;
  std::string m_strSize;
  std::string m_strValue;
};

class CPasswordInputFieldDlg : public CTextInputFieldDlg {
 public:
  static constexpr int IDD = 176;
  CPasswordInputFieldDlg() : CTextInputFieldDlg(IDD) {}
};

// Check boxes and radio buttons (177, 178).
class CCheckboxFieldDlg : public CFormFieldDialog {
 public:
  static constexpr int IDD = 177;
  explicit CCheckboxFieldDlg(int templateId = IDD) : CFormFieldDialog(templateId, 1113) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  int m_bChecked = 0;
  std::string m_strName;
};

class CRadioBoxFieldDlg : public CCheckboxFieldDlg {
 public:
  static constexpr int IDD = 178;
  CRadioBoxFieldDlg() : CCheckboxFieldDlg(IDD) {}
};

// Reset and submit buttons (179, 180).
class CResetButtonDlg : public CFormFieldDialog {
 public:
  static constexpr int IDD = 179;
  explicit CResetButtonDlg(int templateId = IDD) : CFormFieldDialog(templateId, 1115) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strName;
  std::string m_strValue;
};

class CSubmitButtonDlg : public CResetButtonDlg {
 public:
  static constexpr int IDD = 180;
  CSubmitButtonDlg() : CResetButtonDlg(IDD) {}
};
