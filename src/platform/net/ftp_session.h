// One FTP login over libcurl: the folder listing, the folder and file
// commands and the transfers that publishing needs. Every call blocks until
// the server has answered or a time-out has passed, so callers run it on a
// worker thread; one session serves one call at a time.
//
// Nothing the user or the server gives can change what a command does:
// the URL is built from the host and port fields (user and password go
// through libcurl's options, never into the URL), and a host, name or path
// with a control character is refused before any command is built.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/ftp_listing.h"

namespace plat {

struct FtpLogin {
  std::string host;
  int port = 21;
  std::string user;
  std::string password;
};

struct FtpTimeouts {
  long connectMs = 15000;
  // How long the server may take to answer one command.
  long responseSeconds = 30;
  // A transfer fails when fewer than lowSpeedBytes a second move for lowSpeedSeconds.
  long lowSpeedBytes = 1;
  long lowSpeedSeconds = 30;
};

enum class FtpResult {
  kOk,
  kRefused,      // the server answered the command with an error
  kFailed,       // no connection, lost connection, time-out
  kLoginRefused, // the server refused the user name or password
  kCancelled,    // the progress callback asked to stop
  kBadName,      // a host, name or path refused before anything was sent
  kLocalError,   // the local file could not be read or written
};

// Called on the worker with the bytes moved so far and the whole size (0
// when unknown); false stops the transfer.
using FtpProgress = std::function<bool(int64_t done, int64_t total)>;

class FtpSession {
 public:
  explicit FtpSession(FtpTimeouts timeouts = {});
  ~FtpSession();
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;

  // Logs in, asks for the current folder and for the server's features.
  FtpResult Connect(const FtpLogin& login, std::string* currentFolder);
  bool IsConnected() const;
  void Disconnect();
  // True when the server offered MLSD at the last connect.
  bool UsesMlsd() const;

  FtpResult List(const std::string& folder, std::vector<FtpListEntry>* entries);
  FtpResult MakeFolder(const std::string& path);
  FtpResult RemoveFolder(const std::string& path);
  FtpResult DeleteFile(const std::string& path);
  FtpResult Rename(const std::string& from, const std::string& to);
  // The size the server reports for a file (SIZE), 64-bit.
  FtpResult FileSize(const std::string& path, int64_t* size);

  // Sends the local file. `started` tells, on failure, whether the server
  // had accepted the store before it failed (false: the name was refused).
  FtpResult Upload(const std::string& localPath, const std::string& remotePath, const FtpProgress& progress,
                   bool* started = nullptr);
  // Receives into a temporary file beside `localPath`, renamed over it only
  // when the whole file came; on any failure `localPath` is left as it was.
  FtpResult Download(const std::string& remotePath, const std::string& localPath, const FtpProgress& progress);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The URL of a remote path on a host, with every character of the path
// that is not plain percent-encoded and an absolute path kept absolute.
// Empty when the host or path is refused. `folder`: ends with '/' so that
// libcurl takes it as a folder.
std::string FtpUrl(const std::string& host, int port, const std::string& path, bool folder);

}  // namespace plat
