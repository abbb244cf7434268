// Server replies reach the download workers through libcurl: any status
// line, headers, redirect target and body, cut off anywhere. A loopback
// server in this process answers every request with the input; all traffic
// is sent to it as a proxy, so a redirect to any host still ends here and
// nothing leaves the machine. The workers must end, report honestly and
// keep their limits.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "fuzz_temp.h"
#include "page/download/download_request.h"

namespace {

std::mutex g_ReplyLock;
std::string g_Reply;
int g_Port = 0;

// Reports which property failed, then stops the run.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "%s:%d: property does not hold\n", __FILE__, line);
  __builtin_trap();
}

// Reads the request head (or what comes within a moment), then answers.
void Serve(int client) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 500) <= 0) break;
    const ssize_t n = ::read(client, buffer, sizeof buffer);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  std::string reply;
  {
    std::lock_guard<std::mutex> lock(g_ReplyLock);
    reply = g_Reply;
  }
  for (size_t at = 0; at < reply.size();) {
    const ssize_t n = ::send(client, reply.data() + at, reply.size() - at, MSG_NOSIGNAL);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  ::shutdown(client, SHUT_WR);
  ::close(client);
}

void StartServer() {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
    std::abort();
  g_Port = ntohs(addr.sin_port);
  std::thread([listener] {
    for (;;) {
      const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) Serve(client);
    }
  }).detach();
  const std::string proxy = "http://127.0.0.1:" + std::to_string(g_Port);
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
    setenv(name, proxy.c_str(), 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartServer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 256 * 1024) return 0;
  const uint8_t mode = data[0];
  {
    std::lock_guard<std::mutex> lock(g_ReplyLock);
    g_Reply.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  }
  auto request = std::make_shared<DownloadRequest>();
  request->m_strUrl = std::string((mode & 2) ? "HTTP" : "http") + "://127.0.0.1:" + std::to_string(g_Port) + "/p.htm";
  request->m_nMaxBytes = (mode & 4) ? 100 : kDownloadSizeCap;
  const bool toFile = mode & 1;
  if (toFile) {
    request->m_strAllowedFolder = FuzzTempFolder();
    request->m_strLocalFile = FuzzTempFolder() + "/download.bin";
    DownloadFileThreadProc(request);
  } else {
    DownloadTextThreadProc(request);
  }
  Check(request->m_bDone.load() == 1);
  const int received = request->m_nBytesReceived.load();
  Check(received >= 0 && received <= request->m_nMaxBytes);
  Check(request->m_nTotalLength.load() >= 0);
  if (toFile) {
    struct stat st;
    if (request->m_bSuccess.load()) Check(::stat(request->m_strLocalFile.c_str(), &st) == 0 && st.st_size == received);
  } else {
    Check(request->m_strReceivedText.find('\0') == std::string::npos);
    Check(request->m_strReceivedText.size() <= static_cast<size_t>(received));
  }
  return 0;
}
