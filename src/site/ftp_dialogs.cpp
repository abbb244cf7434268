/*
 * Asks for the host and login of a connection, and runs a transfer in the background while its
 * progress is shown. The connect dialog works on three lists in which one index means one host, so
 * a choice in the drop-down fills all fields. The transfer dialog gives the work a callback that
 * carries progress out and the Stop request back in, and it closes from the job's end handler.
 */
#include "site/ftp_dialogs.h"

#include <algorithm>

#include "site/ftp_history.h"

// Empty until a function is assigned through the returned reference, so callers test it before
// each call.
std::function<void(int code, const std::string& text)>& FtpStatusProgress() {
  static std::function<void(int, const std::string&)> progress;
  return progress;
}

// ---- Connect to Site

void CConnectToSiteDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_FTP_PASSWORD, m_Password);
  plat::DDX_Text(dx, IDC_FTP_USER, m_UserName);
  plat::DDX_Text(dx, IDC_FTP_HOST, m_Host);
}

bool CConnectToSiteDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Positions in the drop-down list are history indexes, so it is never sorted.
  ResetContent(IDC_FTP_HOST);
  for (const std::string& host : m_HostList) AddString(IDC_FTP_HOST, host);
  SetDlgItemText(IDC_FTP_HOST, m_Host);
  SetDlgItemTip(IDC_FTP_HOST, kFtpHostHelp);
  return true;
}

void CConnectToSiteDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_FTP_HOST && notifyCode == plat::CBN_SELCHANGE) return OnSelChangeHost();
  if (id == IDC_FTP_ANONYMOUS && notifyCode == plat::BN_CLICKED) return OnAnonymous();
  plat::Dialog::OnCommand(id, notifyCode);
}

void CConnectToSiteDlg::OnSelChangeHost() {
  UpdateData(true);
  const int i = GetCurSel(IDC_FTP_HOST);
  // An index outside the host list leaves the fields as they are.
  if (i < 0 || static_cast<size_t>(i) >= m_HostList.size()) return;
  m_Host = m_HostList[i];
  // User or password lists shorter than the host list give an empty field instead of a read past
  // their end.
  m_UserName = i < static_cast<int>(m_UserList.size()) ? m_UserList[i] : std::string();
  m_Password = i < static_cast<int>(m_PasswordList.size()) ? m_PasswordList[i] : std::string();
  UpdateData(false);
}

void CConnectToSiteDlg::OnAnonymous() {
  // The typed host has to be read first, because UpdateData(false) writes all three fields back.
  UpdateData(true);
  m_UserName = "anonymous";
  m_Password = FtpAnonymousPassword();
  UpdateData(false);
}

void CConnectToSiteDlg::OnOK() {
  if (!UpdateData(true)) return;
  // A host already in the history keeps its stored user name and password.
  if (std::find(m_HostList.begin(), m_HostList.end(), m_Host) == m_HostList.end()) {
    // The three lists grow together, so that the new host's index also finds its user name and
    // password.
    m_HostList.push_back(m_Host);
    m_UserList.push_back(m_UserName);
    m_PasswordList.push_back(m_Password);
  }
  EndDialog(plat::IDOK);
}

// ---- Transfer progress

CFtpTransferDlg::CFtpTransferDlg(std::string text, Work work)
    : plat::Dialog(IDD_FTP_TRANSFER), m_Text(std::move(text)), m_Work(std::move(work)) {}

bool CFtpTransferDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetWindowText(plat::ApplicationTitle());
  SetDlgItemText(IDC_FTP_TRANSFER_TEXT, m_Text);
  SetRange(IDC_FTP_TRANSFER_BAR, 0, 100);
  if (auto& meter = FtpStatusProgress()) meter(-1, m_Text);
  // The job holds its own copy of the work. The callback returns false once a cancel was
  // requested, which is how Stop reaches a running transfer.
  const bool started = m_Job.Start(
      [work = m_Work](plat::JobControl& job) {
        work([&job](int64_t moved, int64_t total) {
          job.Progress(moved, total);
          return !job.Cancelled();
        });
      },
      {[this](int64_t moved, int64_t total) { ShowProgress(moved, total); },
       [this](bool stopped) { OnTransferEnded(stopped); }});
  if (!started) OnTransferEnded(true);  // nothing was moved
  return true;
}

void CFtpTransferDlg::ShowProgress(int64_t moved, int64_t total) {
  // Progress that arrives after the end must not set the meter again.
  if (IsEnded()) return;
  // 512 of 2048 bytes gives 25; a total of 0 gives 0 and avoids the division.
  const int percent = total > 0 ? static_cast<int>(std::clamp<int64_t>(moved * 100 / total, 0, 100)) : 0;
  // m_LastPercent starts at -1, so a first report of 0 still gets through; repeats of one
  // percentage are dropped.
  if (percent == m_LastPercent) return;
  m_LastPercent = percent;
  SetPos(IDC_FTP_TRANSFER_BAR, percent);
  if (auto& meter = FtpStatusProgress()) meter(percent, m_Text);
}

void CFtpTransferDlg::OnTransferEnded(bool stopped) {
  if (auto& meter = FtpStatusProgress()) meter(-2, m_Text);
  EndDialog(stopped ? plat::IDCANCEL : plat::IDOK);
}

// The dialog stays until the work has seen the request and returned.
void CFtpTransferDlg::OnCancel() { m_Job.Cancel(); }
