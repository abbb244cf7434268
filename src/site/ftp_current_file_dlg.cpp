/*
 * Lets the user upload one local file into the folder of the connected server. RunFtpCurrentFile
 * stores the path before the modal loop starts, the base class handles connecting and the remote
 * list, and Send passes the path on to SendFile.
 */
#include "site/ftp_current_file_dlg.h"

#include "platform/ui/list_ctrl.h"
#include "site/ftp_dialogs.h"
#include "site/ftp_lists.h"

void CFtpCurrentFileDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_FTP_DESTINATION, m_DestinationText);
  plat::DDX_Text(dx, IDC_FTP_FILE_PATH, m_FilePath);
}

bool CFtpCurrentFileDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  LoadFtpIcons(m_ImageList);
  if (plat::ListCtrl* list = GetListCtrl(IDC_FTP_REMOTE_LIST)) SetUpFtpList(*list, m_ImageList);
  // No connection yet: the list stays empty until Connect.
  SetDlgItemTip(IDC_FTP_CONNECT, kFtpConnectHelp);
  return true;
}

void CFtpCurrentFileDlg::OnCommand(int id, int notifyCode) {
  // The base class goes first and takes list notifications whatever their code.
  if (OnRemoteCommand(id, notifyCode)) return;
  if (id == IDC_FTP_SEND && notifyCode == plat::BN_CLICKED) return OnSend();
  plat::Dialog::OnCommand(id, notifyCode);
}

void CFtpCurrentFileDlg::OnSend() {
  if (!IsConnected()) return FtpMessage("Not connected");
  // "/home/web/a.htm" is sent as "a.htm"; a path without '/' is sent under its whole text.
  const size_t slash = m_FilePath.find_last_of('/');
  SendFile(m_FilePath, slash == std::string::npos ? m_FilePath : m_FilePath.substr(slash + 1));
}

void RunFtpCurrentFile(const std::string& path) {
  CFtpCurrentFileDlg dlg;
  dlg.m_FilePath = path;
  dlg.DoModal();
}
