/*
 * Runs a modal dialog that shows a local folder beside a remote one and copies single files
 * between them. Commands are offered to the remote side first, then go to the local list and
 * buttons. The local handlers share m_LocalFolder, the folder shown, and m_LocalNames, the names
 * that the data of the list's rows refers to. A handler that changes the folder or its contents
 * therefore ends by listing it again, so that rows and names keep matching the disk.
 */
#include "site/ftp_batch_dlg.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/framework/win_app.h"
#include "platform/framework/window.h"
#include "platform/net/ftp_listing.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "site/ftp_dialogs.h"
#include "site/ftp_lists.h"

namespace fs = std::filesystem;

namespace {

// Renames without ever replacing a file that has the new name.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  // The kernel checks for the new name and renames in one step, so a file created in between is
  // not overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only an unsupported flag or call leads on to the hard link; other errors, such as the new name
  // being taken, are final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: a hard link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  // The file has both names until this succeeds. If it fails, both remain and the result is false.
  return ::unlink(from.c_str()) == 0;
}

// A folder text as the user gives it: empty is the root, and a trailing
// '/' is dropped.
std::string TidyLocalFolder(std::string folder) {
  if (folder.empty()) return "/";
  // The size test keeps "/" whole, while "/home/" becomes "/home".
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

void CBatchFtpDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_FTP_LOCAL_FOLDER, m_LocalFolder);
  plat::DDX_Text(dx, IDC_FTP_DESTINATION, m_DestinationText);
}

bool CBatchFtpDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  LoadFtpIcons(m_ImageList);
  if (plat::ListCtrl* list = GetListCtrl(IDC_FTP_LOCAL_LIST)) SetUpFtpList(*list, m_ImageList);
  if (plat::ListCtrl* list = GetListCtrl(IDC_FTP_REMOTE_LIST)) SetUpFtpList(*list, m_ImageList);
  ListLocalFolder();
  SetDlgItemTip(IDC_FTP_CONNECT, kFtpConnectHelp);
  return true;
}

void CBatchFtpDlg::OnCommand(int id, int notifyCode) {
  // True means the remote side has dealt with the command, and nothing below may handle it again.
  if (OnRemoteCommand(id, notifyCode)) return;
  if (id == IDC_FTP_LOCAL_LIST) {
    if (notifyCode == plat::NM_DBLCLK) OnDblClkLocal();
    // Other notifications from the local list end here and do not reach the base class.
    return;
  }
  if (notifyCode == plat::BN_CLICKED) {
    switch (id) {
      case IDC_FTP_LOCAL_MAKE_DIR: return OnLocalMakeDir();
      case IDC_FTP_LOCAL_DELETE: return OnLocalDelete();
      case IDC_FTP_LOCAL_RENAME: return OnLocalRename();
      case IDC_FTP_LOCAL_CHANGE_DIR: return OnLocalChangeDir();
      case IDC_FTP_SEND: return OnSend();
      case IDC_FTP_RECEIVE: return OnReceive();
      default: break;
    }
  }
  plat::Dialog::OnCommand(id, notifyCode);
}

std::string CBatchFtpDlg::LocalPath(const std::string& name) const { return PathInFolder(m_LocalFolder, name); }

void CBatchFtpDlg::ListLocalFolder() {
  // The local side opens where the file dialogs do. The process's own folder
  // is wherever the program was launched from (a source tree, say), since
  // the program never moves into its working folder.
  std::error_code ec;
  const plat::WinApp* app = plat::GetApp();
  m_LocalFolder = app ? app->GetWorkingFolder() : std::string();
  // With the error code argument neither call throws. A working folder that is empty or no longer
  // a directory gives way to the process's folder, and if that cannot be read either, the root is
  // used.
  if (m_LocalFolder.empty() || !fs::is_directory(m_LocalFolder, ec)) m_LocalFolder = fs::current_path(ec).string();
  if (m_LocalFolder.empty()) m_LocalFolder = "/";
  RelistLocal();
}

// Returns 0 only when the folder cannot be opened. A listing that stops partway still counts as 1,
// with the entries read so far.
int CBatchFtpDlg::FillLocalList(const std::string& folder) {
  plat::ListCtrl* list = GetListCtrl(IDC_FTP_LOCAL_LIST);
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;
  // A range-based for would throw on a read error; increment(ec) reports it instead.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // Has its own error code so that one entry of unreadable type does not end the loop. Such an
    // entry, a dangling link for example, is listed as a file, while a link to a folder is listed
    // as a folder.
    std::error_code typeError;
    const bool folderEntry = it->is_directory(typeError);
    if (list && !AddFtpItem(*list, m_LocalNames, it->path().filename().string(), folderEntry)) break;
  }
  return 1;
}

bool CBatchFtpDlg::RelistLocal() {
  return Relist(IDC_FTP_LOCAL_LIST, m_LocalNames, [&] { return FillLocalList(m_LocalFolder); });
}

void CBatchFtpDlg::OnLocalMakeDir() {
  CNewDirectoryDlg dlg;
  if (dlg.DoModal() != plat::IDOK) return;
  plat::WaitCursor wait;
  std::error_code ec;
  // The error code only keeps a failure from throwing; the fresh listing shows whether the folder
  // is there.
  fs::create_directory(LocalPath(dlg.m_Text), ec);
  RelistLocal();
}

void CBatchFtpDlg::OnLocalDelete() {
  plat::ListCtrl* list = GetListCtrl(IDC_FTP_LOCAL_LIST);
  const intptr_t data = list ? SelectedFtpItem(*list) : -1;
  // Stops both for the -1 of a missing list and for the parent row, which is no entry of this
  // folder.
  if (data <= kFtpParentItem) return;
  plat::WaitCursor wait;
  const std::string path = LocalPath(FtpItemText(data, m_LocalNames));
  if (FtpItemKind(data) == 1) {
    // rmdir refuses a folder that still has entries, so a whole tree is never deleted from here.
    if (::rmdir(path.c_str()) != 0) FtpMessage("Directory must be empty to remove");
  } else {
    ::unlink(path.c_str());
  }
  RelistLocal();
}

void CBatchFtpDlg::OnLocalRename() {
  plat::ListCtrl* list = GetListCtrl(IDC_FTP_LOCAL_LIST);
  const intptr_t data = list ? SelectedFtpItem(*list) : -1;
  if (data <= kFtpParentItem) return;
  if (FtpItemKind(data) == 1) return FtpMessage("Can not rename directories");
  CRenameDlg dlg;
  dlg.m_Text = FtpItemText(data, m_LocalNames);
  // Built before the dialog runs, because dlg.m_Text holds the new name afterwards.
  const std::string from = LocalPath(dlg.m_Text);
  if (dlg.DoModal() != plat::IDOK) return;
  plat::WaitCursor wait;
  RenameWithoutReplacing(from, LocalPath(dlg.m_Text));
  RelistLocal();
}

void CBatchFtpDlg::OnLocalChangeDir() {
  CChangeDirectoryDlg dlg;
  dlg.m_Text = m_LocalFolder;
  if (dlg.DoModal() != plat::IDOK || dlg.m_Text == m_LocalFolder) return;
  plat::WaitCursor wait;
  // RelistLocal reads m_LocalFolder, so the new folder has to be set before it is known to open.
  // The old one is kept to go back to.
  const std::string old = m_LocalFolder;
  m_LocalFolder = TidyLocalFolder(dlg.m_Text);
  if (RelistLocal()) return;
  FtpMessage("Could not change to that directory");
  // The list is filled again after the folder is put back, since the failed attempt was made with
  // the other folder.
  m_LocalFolder = TidyLocalFolder(old);
  RelistLocal();
}

void CBatchFtpDlg::OnDblClkLocal() {
  plat::ListCtrl* list = GetListCtrl(IDC_FTP_LOCAL_LIST);
  const intptr_t data = list ? SelectedFtpItem(*list) : -1;
  if (data < 0) return;
  const std::string old = m_LocalFolder;
  if (data == kFtpParentItem) {
    std::string parent = m_LocalFolder;
    // The root is a folder of its own: "/home" goes up to "/".
    if (StripLastPathComponent(parent)) m_LocalFolder = parent;
    else if (m_LocalFolder.size() > 1 && m_LocalFolder[0] == '/') m_LocalFolder = "/";
    else return FtpMessage("Can not go to parent directory");
  } else if (FtpItemKind(data) == 1 && FtpItemIndex(data) < m_LocalNames.size()) {
    // The bounds check above guards the direct index into m_LocalNames.
    m_LocalFolder = LocalPath(m_LocalNames[FtpItemIndex(data)]);
  }
  // A double-click on a file changes nothing above and ends here without a new listing.
  if (m_LocalFolder == old) return;
  plat::WaitCursor wait;
  RelistLocal();
}

void CBatchFtpDlg::OnSend() {
  if (!IsConnected()) return FtpMessage("Not connected");
  plat::ListCtrl* list = GetListCtrl(IDC_FTP_LOCAL_LIST);
  const intptr_t data = list ? SelectedFtpItem(*list) : -1;
  if (data <= kFtpParentItem) return;
  if (FtpItemKind(data) == 1) return FtpMessage("Can not copy directories");
  const std::string name = FtpItemText(data, m_LocalNames);
  SendFile(LocalPath(name), name);
}

void CBatchFtpDlg::OnReceive() {
  if (!IsConnected()) return FtpMessage("Not connected");
  plat::ListCtrl* list = GetListCtrl(IDC_FTP_REMOTE_LIST);
  const intptr_t data = list ? SelectedFtpItem(*list) : -1;
  if (data <= kFtpParentItem) return;
  if (FtpItemKind(data) == 1) return FtpMessage("Can not copy directories");
  const std::string name = FtpItemText(data, m_RemoteNames);
  // The server chose this name: it must name a file in the local folder
  // and nothing else.
  if (!plat::IsSafeLocalName(name)) return FtpMessage("Can not copy this file name");
  const std::string localPath = LocalPath(name), remotePath = RemotePath(name);
  // A local file of that name is replaced only when the user says so.
  std::error_code ec;
  // symlink_status looks at the name itself and not at a link's target, so even a dangling link of
  // that name brings up the question.
  if (fs::exists(fs::symlink_status(localPath, ec)) &&
      plat::MessageBox(name + " already exists in " + m_LocalFolder + ".\nDo you want to replace it?",
                       plat::ApplicationTitle(), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return;
  plat::WaitCursor wait;
  int64_t size = 0;
  Network([&] { m_Session->FileSize(remotePath, &size); });
  // Starts as failed, so a transfer that ends before Download has returned a result is reported as
  // not received.
  plat::FtpResult result = plat::FtpResult::kFailed;
  CFtpTransferDlg transfer("Receiving File of " + std::to_string(static_cast<long long>(size)) + " bytes",
                           [&](const plat::FtpProgress& progress) {
                             result = m_Session->Download(remotePath, localPath, [&](int64_t done, int64_t total) {
                               // The total given by the transfer goes first, and the size asked
                               // for beforehand stands in when there is none: with total 0 and
                               // size 5000, progress counts towards 5000.
                               return progress(done, total > 0 ? total : size);
                             });
                           });
  transfer.DoModal();
  // A cancelled transfer gets no message, as the user ended it.
  if (result != plat::FtpResult::kOk && result != plat::FtpResult::kCancelled)
    FtpMessage("The file " + name + " was not received");
  // Done whatever the result, so the list shows what is now in the folder.
  RelistLocal();
}

void RunBatchFtp() {
  CBatchFtpDlg dlg;
  dlg.DoModal();
}
