#pragma once
// Real HTTP and FTP servers on 127.0.0.1 for tests. Each runs as a child
// process on a port the system picks, is ready when the constructor
// returns, and is stopped by its process id when the object goes.
#include <string>
#include <vector>

namespace pvtest {

class ServerProcess {
 public:
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" or "ftp://127.0.0.1:<port>".
  std::string url() const;
  void stop();

 protected:
  ServerProcess(std::string scheme, const std::vector<std::string>& args);

 private:
  std::string scheme_;
  int pid_ = -1;
  int port_ = 0;
};

// Serves the files of `root`; `scriptJson`, when given, is a JSON file of
// scripted replies by request path (see tests/servers/http_server.py).
class HttpServer : public ServerProcess {
 public:
  explicit HttpServer(const std::string& root, const std::string& scriptJson = "");
};

// The variants of the loopback FTP server (see tests/servers/ftp_server.py).
struct FtpServerOptions {
  bool listOnly = false;          // no MLSD: listings in the LIST format
  std::string listingFile;        // every listing answers with this file's bytes
  std::vector<std::string> refusedNames;   // stores of these names are refused
  long breakStoreAfter = -1;      // a store breaks off after this many bytes (-1: never)
};

// One user with full rights on `root`.
class FtpServer : public ServerProcess {
 public:
  FtpServer(const std::string& root, const std::string& user = "tester",
            const std::string& password = "secret");
  FtpServer(const std::string& root, const FtpServerOptions& options);
};

}  // namespace pvtest
