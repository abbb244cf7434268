/*
 * Moves texts, check marks and radio choices between the controls of the form dialogs and their
 * members. Each dialog pairs control ids with members once, and the exchange object decides which
 * way the values go. The field dialogs share a base that opens them with the focus in the name
 * edit.
 */
#include "page/dialogs/form_dialogs.h"

void CFormPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1077, m_strAction);
  plat::DDX_Radio(dx, 1075, m_nMethod);
}

CFormFieldDialog::CFormFieldDialog(int templateId, int nameEditId)
    : CElementDialog(templateId), nameEdit_(nameEditId) {
  m_bPlainParent = true;
}

bool CFormFieldDialog::OnInitDialog() {
  CElementDialog::OnInitDialog();
  // The proposed name has the focus, ready to be typed over.
  SetFocus(nameEdit_);
  // False tells the dialog code that the focus is already placed; true would let it go to the
  // first control instead.
  return false;
}

void CTextAreaPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1072, m_strName);
  plat::DDX_Text(dx, 1073, m_strRows);
  plat::DDX_Text(dx, 1074, m_strColumns);
  plat::DDX_Text(dx, 1117, m_strContents);
}

void CSelectPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Check(dx, 1080, m_bMultiple);
  plat::DDX_Text(dx, 1078, m_strName);
  plat::DDX_Text(dx, 1079, m_strSize);
  plat::DDX_Text(dx, 1118, m_strContents);
}

void CInputDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Check(dx, 1091, m_bChecked);
  plat::DDX_Text(dx, 1089, m_strMaxLength);
  plat::DDX_Text(dx, 1081, m_strName);
  plat::DDX_Text(dx, 1088, m_strSize);
  plat::DDX_Radio(dx, 1082, m_nType);
  plat::DDX_Text(dx, 1090, m_strValue);
}

// Also serves the password dialog, which differs by its template alone, so templates 175 and 176
// must use the same control ids.
void CTextInputFieldDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1111, m_strMaxLength);
  plat::DDX_Text(dx, 1109, m_strName);
  plat::DDX_Text(dx, 1110, m_strSize);
  plat::DDX_Text(dx, 1112, m_strValue);
}

void CCheckboxFieldDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Check(dx, 1114, m_bChecked);
  plat::DDX_Text(dx, 1113, m_strName);
}

void CResetButtonDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1115, m_strName);
  plat::DDX_Text(dx, 1116, m_strValue);
}
