/*
 * Starts a Python server as a child process and learns its port from the first line it prints. The
 * base constructor forks, waits for that line and then tries connections until one is accepted,
 * all under one deadline, so a finished object has had a server answer. The derived constructors
 * only turn their arguments into a command line. stop() ends the child and reaps it, and the
 * destructor calls it.
 */
#include "support/test_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace pvtest {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(20);

bool Answers(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

// Reads the first line the server prints (its port), or gives up at the deadline.
std::string ReadFirstLine(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string line;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Short waits bring the loop back to the deadline check about every 100 ms while the server is
    // silent.
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    ssize_t n = read(fd, &c, 1);
    // End of file before a newline drops the partial text, and the caller gets an empty line.
    if (n <= 0) break;
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

}  // namespace

ServerProcess::ServerProcess(std::string scheme, const std::vector<std::string>& args)
    : scheme_(std::move(scheme)) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // If the parent kept this end open, a child that died without printing would not show as end of
  // file.
  close(out[1]);
  auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  std::string line = ReadFirstLine(out[0], deadline);
  close(out[0]);
  // No line leaves port 0, which skips the connection loop and goes straight to the failure below.
  port_ = line.empty() ? 0 : std::stoi(line);
  while (port_ > 0 && !Answers(port_) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (port_ <= 0 || !Answers(port_)) {
    // A constructor that throws gets no destructor call, so the child has to be ended here.
    stop();
    throw std::runtime_error("test server did not start: " + args.back());
  }
}

ServerProcess::~ServerProcess() { stop(); }

void ServerProcess::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status;
  waitpid(pid_, &status, 0);
  // A second call, such as the destructor's after an explicit stop, then returns at once instead
  // of signalling an id already reaped.
  pid_ = -1;
}

std::string ServerProcess::url() const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_);
}

HttpServer::HttpServer(const std::string& root, const std::string& scriptJson)
    : ServerProcess("http", [&] {
        std::vector<std::string> args{"/usr/bin/python3", PV_TEST_SERVERS "/http_server.py",
                                      "--root", root};
        if (!scriptJson.empty()) {
          args.push_back("--script");
          args.push_back(scriptJson);
        }
        return args;
      }()) {}

FtpServer::FtpServer(const std::string& root, const std::string& user, const std::string& password)
    : ServerProcess("ftp", {"/usr/bin/python3", PV_TEST_SERVERS "/ftp_server.py", "--root", root,
                            "--user", user, "--password", password}) {}

FtpServer::FtpServer(const std::string& root, const FtpServerOptions& options)
    : ServerProcess("ftp", [&] {
        std::vector<std::string> args{"/usr/bin/python3", PV_TEST_SERVERS "/ftp_server.py", "--root", root};
        if (options.listOnly) args.push_back("--list-only");
        if (!options.listingFile.empty()) {
          args.push_back("--listing");
          args.push_back(options.listingFile);
        }
        // 0 is passed on as a real limit; a negative value leaves the option out.
        if (options.breakStoreAfter >= 0) {
          args.push_back("--break-after");
          args.push_back(std::to_string(options.breakStoreAfter));
        }
        for (const std::string& name : options.refusedNames) {
          args.push_back("--refuse");
          args.push_back(name);
        }
        return args;
      }()) {}

}  // namespace pvtest
