// What the two FTP dialogs share: the connection, the remote panel (list
// 1509 under the destination text 1512) with its commands, and the upload
// of one file with its retry under another name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/ftp_session.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"

constexpr int IDC_FTP_LOCAL_LIST = 1508, IDC_FTP_REMOTE_LIST = 1509, IDC_FTP_RECEIVE = 1510, IDC_FTP_SEND = 1511,
              IDC_FTP_DESTINATION = 1512, IDC_FTP_REMOTE_MAKE_DIR = 1516, IDC_FTP_REMOTE_DELETE = 1517,
              IDC_FTP_REMOTE_RENAME = 1518, IDC_FTP_CONNECT = 1519, IDC_FTP_REMOTE_CHANGE_DIR = 1521;

// A host text may carry a port ("host:2121", "[::1]:2121"); 21 otherwise.
// False when no port-free host remains or the port is not a number 1..65535.
bool SplitFtpHost(const std::string& text, std::string& host, int& port);

class CFtpRemoteDlg : public plat::Dialog {
 public:
  explicit CFtpRemoteDlg(int templateId);
  ~CFtpRemoteDlg() override;

  void OnConnect();
  void OnRemoteMakeDir();
  void OnRemoteDelete();
  void OnRemoteRename();
  void OnRemoteChangeDir();
  void OnDblClkRemote();

  bool IsConnected() const { return m_Session && m_Session->IsConnected(); }
  // The remote path of a name in the remote folder.
  std::string RemotePath(const std::string& name) const;
  // Relists the remote folder `folder`: ".." and the entries, sorted, and
  // shows the members. False when the folder could not be listed.
  bool RelistRemote(const std::string& folder);
  int FillRemoteList(const std::string& folder);

  // Sends the local file as `remoteName` in the remote folder: 0 when the
  // server would not take the name, 1 when the attempt is over (sent, or
  // failed in a way reported here).
  int UploadFile(const std::string& localPath, const std::string& remoteName);
  // UploadFile, then, while the name is refused, asks for another one.
  void SendFile(const std::string& localPath, std::string remoteName);

  std::unique_ptr<plat::FtpSession> m_Session;
  std::string m_Host, m_RemoteFolder, m_DestinationText;
  std::vector<std::string> m_RemoteNames;
  plat::ImageList m_ImageList;

 protected:
  // Routes the remote panel's buttons and double click; true when handled.
  bool OnRemoteCommand(int id, int notifyCode);
  void OnDestroy() override;
  // Runs a network call off the window's thread under the wait cursor.
  void Network(const std::function<void()>& call);
  // Empties list `listId` but "..", lets `fill` add the entries, sorts and
  // shows the members; false when `fill` could not read its folder.
  bool Relist(int listId, std::vector<std::string>& names, const std::function<int()>& fill);
  // Shows the members in the controls (the destination text and, in Batch
  // FTP, the local folder).
  void ShowMembers() { UpdateData(false); }

 private:
  // One round of Connect: Connect to Site, then the login; kCancelled when
  // the user cancelled the question.
  plat::FtpResult ConnectToSite();
};
