// The small dialogs of FTP publishing: Connect to Site with its host
// history, the four one-field dialogs, and the progress of one transfer
// with its Stop button.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/background_job.h"
#include "platform/ui/dialog.h"

constexpr int IDD_NEW_DIRECTORY = 289, IDD_RENAME = 290, IDD_CONNECT_TO_SITE = 291, IDD_BATCH_FTP = 293,
              IDD_CHANGE_DIRECTORY = 294, IDD_FTP_CURRENT_FILE = 295, IDD_RESAVE_WITH_NEW_FILENAME = 296,
              IDD_FTP_TRANSFER = 9005;
constexpr int IDC_FTP_USER = 1523, IDC_FTP_PASSWORD = 1524, IDC_FTP_HOST = 1531, IDC_FTP_ANONYMOUS = 1532;
constexpr int IDC_FTP_TRANSFER_BAR = 9006, IDC_FTP_TRANSFER_TEXT = 9007;

// The help lines of the Host box and of the Connect buttons.
inline constexpr const char* kFtpHostHelp =
    "FTP server name or address; type host:port (for example ftp.example.com:2121) for a server on another port";
inline constexpr const char* kFtpConnectHelp =
    "Connect to an FTP site; the Host box takes host:port for a server on another port";

class CConnectToSiteDlg : public plat::Dialog {
 public:
  CConnectToSiteDlg() : plat::Dialog(IDD_CONNECT_TO_SITE) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id, int notifyCode) override;
  void OnSelChangeHost();
  void OnAnonymous();

  std::string m_Password, m_UserName, m_Host;
  std::vector<std::string> m_HostList, m_PasswordList, m_UserList;
};

// A dialog of one text field: the text comes back exactly as typed.
class COneFieldDlg : public plat::Dialog {
 public:
  COneFieldDlg(int templateId, int editId) : plat::Dialog(templateId), m_EditId(editId) {}
  void DoDataExchange(plat::DataExchange& dx) override { plat::DDX_Text(dx, m_EditId, m_Text); }
  std::string m_Text;

 private:
  int m_EditId;
};

struct CNewDirectoryDlg : COneFieldDlg {
  CNewDirectoryDlg() : COneFieldDlg(IDD_NEW_DIRECTORY, 1520) {}
};
struct CRenameDlg : COneFieldDlg {
  CRenameDlg() : COneFieldDlg(IDD_RENAME, 1521) {}
};
struct CChangeDirectoryDlg : COneFieldDlg {
  CChangeDirectoryDlg() : COneFieldDlg(IDD_CHANGE_DIRECTORY, 1520) {}
};
struct CResaveWithNewFilenameDlg : COneFieldDlg {
  CResaveWithNewFilenameDlg() : COneFieldDlg(IDD_RESAVE_WITH_NEW_FILENAME, 1521) {}
};

// Runs one transfer as a background job while showing what moves: the
// text, a bar and the status bar's meter. Stop (or Escape) asks the
// transfer to end; the dialog closes once the work has returned.
class CFtpTransferDlg : public plat::Dialog {
 public:
  // `work` gets the progress callback to hand to the transfer.
  using Work = std::function<void(const std::function<bool(int64_t, int64_t)>& progress)>;
  CFtpTransferDlg(std::string text, Work work);
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}

 private:
  void ShowProgress(int64_t moved, int64_t total);
  void OnTransferEnded(bool stopped);
  std::string m_Text;
  Work m_Work;
  int m_LastPercent = -1;
  // Last, so that it goes first: a dialog that goes mid-transfer stops and
  // waits for the work while the rest of it is still whole.
  plat::BackgroundJob m_Job;
};

// The status bar's progress meter (-1 with a text starts it, 0..100 sets
// it, -2 ends it), given by the application.
std::function<void(int code, const std::string& text)>& FtpStatusProgress();
