/*
 * Moves values between the controls of the Insert dialogs and their members. Each DoDataExchange
 * pairs control ids with members and serves both directions, loading the controls and reading them
 * back; the embedded file dialog also runs it by hand around a browse.
 */
#include "page/source/source_dialogs.h"

#include "platform/ui/common_dialogs.h"

void CEmbeddedFileDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1473, m_strSource);
  plat::DDX_Text(dx, 1475, m_strWidth);
  plat::DDX_Text(dx, 1476, m_strHeight);
}

void CEmbeddedFileDlg::OnCommand(int id, int notifyCode) {
  if (id == 1474) return OnBrowse();
  plat::Dialog::OnCommand(id, notifyCode);
}

void CEmbeddedFileDlg::OnBrowse() {
  plat::FileDialog files(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, "All Files (*.*)|*.*||");
  if (files.DoModal() != plat::IDOK) return;
  // Reads the controls first, so a width or height typed before browsing is in the members when
  // UpdateData(false) writes all three fields back.
  UpdateData(true);
  // Without a makeLink function the chosen path is used as it is.
  m_strSource = makeLink ? makeLink(files.GetPathName()) : files.GetPathName();
  UpdateData(false);
}

void CAppletDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1464, m_strCodebase);
  plat::DDX_Text(dx, 1465, m_strCode);
  plat::DDX_Text(dx, 1466, m_strName);
  plat::DDX_Text(dx, 1467, m_strWidth);
  plat::DDX_Text(dx, 1468, m_strHeight);
  plat::DDX_Text(dx, 1469, m_strAltText);
  // m_nAlignment starts at -1, which is none of the three choices.
  plat::DDX_Radio(dx, 1470, m_nAlignment);
}

void CMetaTagParameterDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1462, m_strName);
  plat::DDX_Text(dx, 1463, m_strContent);
}

void CObjectBlockDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1457, m_strBorder);
  plat::DDX_Text(dx, 1436, m_strClassId);
  plat::DDX_Text(dx, 1435, m_strCodebase);
  plat::DDX_Text(dx, 1448, m_strCodeType);
  plat::DDX_Text(dx, 1445, m_strData);
  plat::DDX_Check(dx, 1453, m_bDeclare);
  plat::DDX_Text(dx, 1442, m_strHeight);
  // Height and width each have their own unit, so one can be a percentage while the other is in
  // pixels.
  plat::DDX_Radio(dx, 1443, m_nHeightUnit);
  plat::DDX_Text(dx, 1437, m_strId);
  plat::DDX_Radio(dx, 1450, m_nAlignment);
  plat::DDX_Text(dx, 1438, m_strName);
  plat::DDX_Check(dx, 1454, m_bShapes);
  plat::DDX_Text(dx, 1449, m_strStandby);
  plat::DDX_Text(dx, 1446, m_strType);
  plat::DDX_Text(dx, 1456, m_strVSpace);
  plat::DDX_Text(dx, 1439, m_strWidth);
  plat::DDX_Radio(dx, 1441, m_nWidthUnit);
  plat::DDX_Text(dx, 1455, m_strHSpace);
}

void CObjectParameterDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1458, m_strName);
  plat::DDX_Text(dx, 1459, m_strValue);
}
