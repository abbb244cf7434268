// Batch FTP: a local folder on the left, after Connect a remote folder on
// the right, and single files copied either way.
#pragma once

#include <string>
#include <vector>

#include "site/ftp_remote_dlg.h"

constexpr int IDC_FTP_LOCAL_MAKE_DIR = 1513, IDC_FTP_LOCAL_DELETE = 1514, IDC_FTP_LOCAL_RENAME = 1515,
              IDC_FTP_LOCAL_CHANGE_DIR = 1520, IDC_FTP_LOCAL_FOLDER = 1529;

class CBatchFtpDlg : public CFtpRemoteDlg {
 public:
  CBatchFtpDlg() : CFtpRemoteDlg(293) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;

  void OnLocalMakeDir();
  void OnLocalDelete();
  void OnLocalRename();
  void OnLocalChangeDir();
  void OnDblClkLocal();
  void OnSend();
  void OnReceive();

  // Lists the process's current folder.
  void ListLocalFolder();
  // Relists `m_LocalFolder`; false when it could not be read.
  bool RelistLocal();
  int FillLocalList(const std::string& folder);
  std::string LocalPath(const std::string& name) const;

  std::string m_LocalFolder;
  std::vector<std::string> m_LocalNames;
};

// File > Batch FTP Files.
void RunBatchFtp();
