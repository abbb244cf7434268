// FTP current file: sends the page being edited to a folder of a server
// the user connects to, and manages that folder's files.
#pragma once

#include <string>

#include "site/ftp_remote_dlg.h"

constexpr int IDC_FTP_FILE_PATH = 1526;

class CFtpCurrentFileDlg : public CFtpRemoteDlg {
 public:
  CFtpCurrentFileDlg() : CFtpRemoteDlg(295) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnSend();

  // The full path of the file to send, set before the dialog runs.
  std::string m_FilePath;
};

// File > FTP to Server of a page: the dialog with the document's file.
void RunFtpCurrentFile(const std::string& path);
