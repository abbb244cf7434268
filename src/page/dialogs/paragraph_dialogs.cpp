/*
 * Binds the controls of the alignment, list, line break, heading and rule dialogs to their
 * members, in the direction the exchange object asks for. A radio call names a group's first
 * button, and its member holds a position counted from there: alignment 2 means the third button.
 */
#include "page/dialogs/paragraph_dialogs.h"

void CAlignmentDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_Radio(dx, 1159, m_nAlignment); }

void COrderedListPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1065, m_strStart);
  plat::DDX_Radio(dx, 1071, m_nType);
}

void CBulletedListPropertiesDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_Radio(dx, 1070, m_nType); }

void CClearBreakDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_Radio(dx, 1119, m_nSide); }

void CHeaderPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Radio(dx, 1122, m_nSize);
  plat::DDX_Radio(dx, 1128, m_nAlignment);
}

void CHorizontalRulePropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1022, m_strWidth);
  plat::DDX_Text(dx, 1021, m_strHeight);
  plat::DDX_Radio(dx, 1024, m_nAlignment);
  plat::DDX_Check(dx, 1027, m_bShadowed);
  plat::DDX_Radio(dx, 1023, m_nWidthUnit);
}
