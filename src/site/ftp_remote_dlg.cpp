/*
 * Holds the server connection and the remote list that the FTP dialogs share. Connecting goes from
 * the stored history through the login dialog to the session, which supplies the first remote
 * folder. From then on remote paths are built from m_RemoteFolder, session calls for commands run
 * through Network, and each change is followed by a fresh listing. Item data in the list indexes
 * m_RemoteNames, so the two are cleared and refilled together.
 */
#include "site/ftp_remote_dlg.h"

#include <sys/stat.h>

#include <charconv>

#include "platform/files/whole_file.h"
#include "platform/framework/window.h"
#include "platform/ui/background_work.h"
#include "platform/ui/list_ctrl.h"
#include "site/ftp_dialogs.h"
#include "site/ftp_history.h"
#include "site/ftp_lists.h"

#include <unistd.h>

// Accepts "host", "host:port" and "[address]:port": "ftp.example.com:2121" gives port 2121,
// "[::1]" gives host "::1" and port 21. An address with colons needs the brackets, since otherwise
// the text after its first colon is taken as the port. host and port may have been changed even
// when the result is false.
bool SplitFtpHost(const std::string& text, std::string& host, int& port) {
  port = 21;
  std::string portText;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos) return false;
    host = text.substr(1, close - 1);
    if (close + 1 < text.size()) {
      if (text[close + 1] != ':') return false;
      portText = text.substr(close + 2);
    }
  } else {
    const size_t colon = text.find(':');
    host = text.substr(0, colon);
    if (colon != std::string::npos) portText = text.substr(colon + 1);
  }
  // The second test sends "host:" into the number check, where the empty port fails. After a
  // bracketed address an empty port keeps 21.
  if (!portText.empty() || (text.find(':') != std::string::npos && text[0] != '[')) {
    int value = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    // The end pointer must reach the end of the text, so "21x" is refused; a number too large for
    // int shows up in ec.
    if (ec != std::errc() || end != portText.data() + portText.size() || value < 1 || value > 65535) return false;
    port = value;
  }
  return plat::IsSafeFtpHost(host);
}

CFtpRemoteDlg::CFtpRemoteDlg(int templateId)
    : plat::Dialog(templateId), m_Session(std::make_unique<plat::FtpSession>()), m_ImageList(16, 16) {}

CFtpRemoteDlg::~CFtpRemoteDlg() = default;

void CFtpRemoteDlg::OnDestroy() {
  // Closing the dialog ends the connection.
  if (m_Session) m_Session->Disconnect();
}

// Callers pass lambdas that write to their local variables and read those right afterwards, so
// this must not return before the call has finished. The call runs off the UI thread and should
// leave the controls alone.
void CFtpRemoteDlg::Network(const std::function<void()>& call) {
  plat::WaitCursor wait;
  plat::RunOffUiThread(call);
}

// True means the command is used up and the derived dialog must not handle it again. That holds
// for list notifications of any code, though a double click is the one acted on.
bool CFtpRemoteDlg::OnRemoteCommand(int id, int notifyCode) {
  if (id == IDC_FTP_REMOTE_LIST) {
    if (notifyCode == plat::NM_DBLCLK) OnDblClkRemote();
    return true;
  }
  if (notifyCode != plat::BN_CLICKED) return false;
  switch (id) {
    case IDC_FTP_CONNECT: OnConnect(); return true;
    case IDC_FTP_REMOTE_MAKE_DIR: OnRemoteMakeDir(); return true;
    case IDC_FTP_REMOTE_DELETE: OnRemoteDelete(); return true;
    case IDC_FTP_REMOTE_RENAME: OnRemoteRename(); return true;
    case IDC_FTP_REMOTE_CHANGE_DIR: OnRemoteChangeDir(); return true;
    default: return false;
  }
}

std::string CFtpRemoteDlg::RemotePath(const std::string& name) const { return PathInFolder(m_RemoteFolder, name); }

// Returns 1 when the folder was read and 0 when it was not or there is no connection. A listing
// cut short because the list is full still counts as read. The entries are added behind the ".."
// that Relist has put in.
int CFtpRemoteDlg::FillRemoteList(const std::string& folder) {
  plat::ListCtrl* list = GetListCtrl(IDC_FTP_REMOTE_LIST);
  std::vector<plat::FtpListEntry> entries;
  plat::FtpResult result = plat::FtpResult::kFailed;
  if (IsConnected()) Network([&] { result = m_Session->List(folder, &entries); });
  if (result != plat::FtpResult::kOk) return 0;
  if (list)
    for (const plat::FtpListEntry& entry : entries)
      if (!AddFtpItem(*list, m_RemoteNames, entry.name, entry.isFolder)) break;
  return 1;
}

// The reset must come before the fill, because AddFtpItem takes each index from the current length
// of the names. When the remote fill fails, ".." alone remains. The remote commands set
// m_DestinationText before they get here, so it is current when ShowMembers runs.
bool CFtpRemoteDlg::Relist(int listId, std::vector<std::string>& names, const std::function<int()>& fill) {
  plat::ListCtrl* list = GetListCtrl(listId);
  if (list) ResetFtpList(*list, names);
  const bool listed = fill() != 0;
  if (list) SortFtpList(*list, names);
  ShowMembers();
  return listed;
}

bool CFtpRemoteDlg::RelistRemote(const std::string& folder) {
  return Relist(IDC_FTP_REMOTE_LIST, m_RemoteNames, [&] { return FillRemoteList(folder); });
}

// Success, Cancel and other failures end the loop. Each round loads the history again, so the host
// and user name just tried are filled in.
void CFtpRemoteDlg::OnConnect() {
  // A login the server refused asks again, so that the user name or the
  // password can be typed anew.
  while (ConnectToSite() == plat::FtpResult::kLoginRefused) {
  }
}

plat::FtpResult CFtpRemoteDlg::ConnectToSite() {
  FtpHostHistory history;
  LoadFtpHostHistory(history);
  CConnectToSiteDlg dlg;
  dlg.m_HostList = history.hosts;
  dlg.m_UserList = history.users;
  dlg.m_PasswordList = history.passwords;
  dlg.m_Host = history.lastHost;
  dlg.m_UserName = history.lastUser;
  dlg.m_Password = history.lastPassword;
  // Cancel returns before the disconnect below, so an existing connection and its list survive.
  if (dlg.DoModal() != plat::IDOK) return plat::FtpResult::kCancelled;
  plat::WaitCursor wait;
  // Remembered before connecting, so that a failed connect is remembered too.
  SaveFtpHostHistory({dlg.m_HostList, dlg.m_UserList, dlg.m_PasswordList, dlg.m_Host, dlg.m_UserName, dlg.m_Password});
  // The old connection, its items and their names go together, before the outcome of the new
  // connect is known.
  m_Session->Disconnect();
  if (plat::ListCtrl* list = GetListCtrl(IDC_FTP_REMOTE_LIST)) list->DeleteAllItems();
  m_RemoteNames.clear();
  plat::FtpLogin login;
  login.user = dlg.m_UserName;
  login.password = dlg.m_Password;
  std::string folder;
  // This value stands when SplitFtpHost rejects the text; no connect is tried then, and the user
  // gets the general message.
  plat::FtpResult result = plat::FtpResult::kBadName;
  if (SplitFtpHost(dlg.m_Host, login.host, login.port))
    Network([&] { result = m_Session->Connect(login, &folder); });
  if (result != plat::FtpResult::kOk) {
    FtpMessage(result == plat::FtpResult::kLoginRefused
                   ? "Could not connect: the server refused the user name or password"
                   : "Could not connect");
    return result;
  }
  // Set only after success. The host keeps its port as typed, so the destination reads like
  // "ftp.example.com:2121/pub".
  m_Host = dlg.m_Host;
  m_RemoteFolder = folder;
  m_DestinationText = m_Host + m_RemoteFolder;
  RelistRemote(m_RemoteFolder);
  return result;
}

void CFtpRemoteDlg::OnRemoteMakeDir() {
  if (!IsConnected()) return FtpMessage("Not connected");
  CNewDirectoryDlg dlg;
  if (dlg.DoModal() != plat::IDOK) return;
  m_DestinationText = m_Host + m_RemoteFolder;
  const std::string path = RemotePath(dlg.m_Text);
  // The result is not examined here; the new listing shows what the server holds.
  Network([&] { m_Session->MakeFolder(path); });
  RelistRemote(m_RemoteFolder);
}

void CFtpRemoteDlg::OnRemoteDelete() {
  if (!IsConnected()) return FtpMessage("Not connected");
  plat::ListCtrl* list = GetListCtrl(IDC_FTP_REMOTE_LIST);
  const intptr_t data = list ? SelectedFtpItem(*list) : -1;
  // Covers both -1 for no selection and 0 for "..", so the parent entry can't be deleted.
  if (data <= kFtpParentItem) return;
  m_DestinationText = m_Host + m_RemoteFolder;
  // The path is taken before relisting, which clears the names that the item data points into.
  const std::string path = RemotePath(FtpItemText(data, m_RemoteNames));
  const bool folder = FtpItemKind(data) == 1;
  Network([&] { folder ? m_Session->RemoveFolder(path) : m_Session->DeleteFile(path); });
  RelistRemote(m_RemoteFolder);
}

void CFtpRemoteDlg::OnRemoteRename() {
  if (!IsConnected()) return FtpMessage("Not connected");
  plat::ListCtrl* list = GetListCtrl(IDC_FTP_REMOTE_LIST);
  const intptr_t data = list ? SelectedFtpItem(*list) : -1;
  if (data <= kFtpParentItem) return;
  if (FtpItemKind(data) == 1) return FtpMessage("Can not rename directories");
  CRenameDlg dlg;
  dlg.m_Text = FtpItemText(data, m_RemoteNames);
  // Built before the dialog runs, because the edited name comes back in the same m_Text.
  const std::string from = RemotePath(dlg.m_Text);
  if (dlg.DoModal() != plat::IDOK) return;
  m_DestinationText = m_Host + m_RemoteFolder;
  const std::string to = RemotePath(dlg.m_Text);
  Network([&] { m_Session->Rename(from, to); });
  RelistRemote(m_RemoteFolder);
}

// Switches to the new folder first and lets the listing decide whether it exists. From
// "/pub/html", "../img" tries "/pub/img"; an empty text means the root. If the listing fails, the
// old folder is restored.
void CFtpRemoteDlg::OnRemoteChangeDir() {
  CChangeDirectoryDlg dlg;
  dlg.m_Text = m_RemoteFolder;
  if (dlg.DoModal() != plat::IDOK || dlg.m_Text == m_RemoteFolder) return;
  const std::string old = m_RemoteFolder;
  m_RemoteFolder = dlg.m_Text.empty() ? std::string("/") : ResolveRemoteFolder(old, dlg.m_Text);
  m_DestinationText = m_Host + m_RemoteFolder;
  if (RelistRemote(m_RemoteFolder)) return;
  FtpMessage("Could not change to that directory");
  m_RemoteFolder = old;
  m_DestinationText = m_Host + m_RemoteFolder;
  // The failed attempt has already emptied the list, so the old folder has to be read again.
  RelistRemote(m_RemoteFolder);
}

// Opens a folder or goes up through "..". A double click on a file changes nothing and ends at the
// comparison with the old folder. At "/" or with an empty folder, going up gives a message
// instead.
void CFtpRemoteDlg::OnDblClkRemote() {
  plat::ListCtrl* list = GetListCtrl(IDC_FTP_REMOTE_LIST);
  const intptr_t data = list ? SelectedFtpItem(*list) : -1;
  if (data < 0) return;
  const std::string old = m_RemoteFolder;
  if (data == kFtpParentItem) {
    if (m_RemoteFolder.size() <= 1) return FtpMessage("Can not go to parent directory");
    RemoteParentPath(m_RemoteFolder);
  } else if (FtpItemKind(data) == 1 && FtpItemIndex(data) < m_RemoteNames.size()) {
    m_RemoteFolder = RemotePath(m_RemoteNames[FtpItemIndex(data)]);
  }
  if (m_RemoteFolder == old) return;
  m_DestinationText = m_Host + m_RemoteFolder;
  RelistRemote(m_RemoteFolder);
}

// Returns 0 only to make SendFile ask for another name. 1 means there is nothing more to try,
// which includes a cancel and failures already reported to the user.
int CFtpRemoteDlg::UploadFile(const std::string& localPath, const std::string& remoteName) {
  plat::WaitCursor wait;
  const std::string remotePath = RemotePath(remoteName);
  m_DestinationText = m_Host + m_RemoteFolder;
  // Opened just to find out whether the file can be read and how large it is; Upload is given the
  // path, not this descriptor.
  const int fd = plat::OpenRegularFile(localPath);
  if (fd < 0) {
    FtpMessage("Could not read the file " + localPath);
    return 1;
  }
  struct stat st {};
  ::fstat(fd, &st);
  ::close(fd);
  // The store replaces a server file of that name, as publishing always
  // does; the status line says so while it runs.
  bool replaces = false;
  // Affects the status text alone: with any result other than kOk the note is left out and the
  // upload goes ahead.
  Network([&] { replaces = m_Session->FileSize(remotePath, nullptr) == plat::FtpResult::kOk; });
  std::string text = "Sending File of " + std::to_string(static_cast<long long>(st.st_size)) + " bytes";
  if (replaces) text += ", replacing the server's copy";
  plat::FtpResult result = plat::FtpResult::kFailed;
  bool started = false;
  CFtpTransferDlg transfer(text, [&](const plat::FtpProgress& progress) {
    result = m_Session->Upload(localPath, remotePath, progress, &started);
  });
  // Returns after the work has ended, so result and started, which the work sets by reference, can
  // be read below.
  transfer.DoModal();
  switch (result) {
    case plat::FtpResult::kOk:
    case plat::FtpResult::kCancelled:
      return 1;
    case plat::FtpResult::kLocalError:
      FtpMessage("Could not read the file " + localPath);
      return 1;
    default:
      // A store the server refused asks for another name; one that broke
      // off on the way is reported.
      if (!started) return 0;
      FtpMessage("The file " + remoteName + " was not sent completely");
      return 1;
  }
}

// After a refusal the dialog offers the name last tried, and the loop runs until a name is
// accepted, the upload ends otherwise or the user cancels. The folder is listed once at the end
// whatever happened, since even a broken transfer may have left a file there.
void CFtpRemoteDlg::SendFile(const std::string& localPath, std::string remoteName) {
  int r = UploadFile(localPath, remoteName);
  while (r == 0) {
    CResaveWithNewFilenameDlg dlg;
    dlg.m_Text = remoteName;
    if (dlg.DoModal() != plat::IDOK) break;
    remoteName = dlg.m_Text;
    r = UploadFile(localPath, remoteName);
  }
  RelistRemote(m_RemoteFolder);
}
