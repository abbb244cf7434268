// The loopback servers every network test stands on: they start, answer a
// real client and stop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

// Sends `request` (if any) and reads until the peer closes or `until` appears.
std::string Talk(int port, const std::string& request, const std::string& until = "") {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Limits each wait for data to five seconds. A silent server then makes recv fail, and the
  // caller gets what has arrived so far instead of hanging.
  timeval tv{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  if (!request.empty()) {
    EXPECT_EQ(send(fd, request.data(), request.size(), 0), (ssize_t)request.size());
  }
  std::string reply;
  char buf[4096];
  ssize_t n;
  // Zero means the peer closed and a negative value means an error or the timeout; both end the
  // loop.
  while ((n = recv(fd, buf, sizeof buf, 0)) > 0) {
    reply.append(buf, n);
    // Searches the whole reply, not just the new piece, because the awaited text may be split
    // between two reads.
    if (!until.empty() && reply.find(until) != std::string::npos) break;
  }
  close(fd);
  return reply;
}

TEST(TestServers, HttpServesFilesAndScriptedReplies) {
  pvtest::TempDir root;
  pvtest::WriteFile(root / "index.htm", "<p>hello</p>");
  // The script answers /moved, a path with no file behind it, so the 302 can come from nowhere
  // else.
  pvtest::WriteFile(root / "script.json", R"({"/moved": {"status": 302, "headers": {"Location": "/index.htm"}}})");
  pvtest::HttpServer server(root.path().string(), (root / "script.json").string());
  EXPECT_EQ(server.url(), "http://127.0.0.1:" + std::to_string(server.port()));

  // Talk is given no end text here, so it reads until the server closes the connection, as it does
  // after an HTTP/1.0 request.
  std::string page = Talk(server.port(), "GET /index.htm HTTP/1.0\r\n\r\n");
  EXPECT_NE(page.find("200"), std::string::npos);
  EXPECT_NE(page.find("<p>hello</p>"), std::string::npos);

  std::string moved = Talk(server.port(), "GET /moved HTTP/1.0\r\n\r\n");
  // Finding the text at position 0 makes this a test of how the reply begins.
  EXPECT_EQ(moved.rfind("HTTP/1.1 302", 0), 0u) << moved;
  EXPECT_NE(moved.find("Location: /index.htm"), std::string::npos);

  // A client that keeps its connection gets its next answer on it, as from
  // a web server, instead of a connection closed under its next request.
  std::string twice = Talk(server.port(),
                           "GET /index.htm HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                           "GET /moved HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  EXPECT_NE(twice.find("<p>hello</p>"), std::string::npos) << twice;
  // The second answer arrives on the same socket, and "Connection: close" in that request lets
  // Talk finish without waiting for its timeout.
  EXPECT_NE(twice.find("HTTP/1.1 302"), std::string::npos) << twice;

  // Read while the server still runs, for the connection attempt after stop().
  int port = server.port();
  server.stop();
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_NE(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << "server still up after stop";
  close(fd);
}

TEST(TestServers, FtpGreetsAndLogsIn) {
  pvtest::TempDir root;
  pvtest::FtpServer server(root.path().string(), "alice", "pw");
  // The three commands go out in one write, and reading ends at the 221 that answers QUIT. The 220
  // greeting must come first, and 230 confirms the login.
  std::string dialogue = Talk(server.port(), "USER alice\r\nPASS pw\r\nQUIT\r\n", "221");
  EXPECT_EQ(dialogue.rfind("220", 0), 0u) << dialogue;
  EXPECT_NE(dialogue.find("230"), std::string::npos) << dialogue;
}

TEST(TestEnvironment, EachProgramHasAPrivateHome) {
  std::string home = std::getenv("HOME");
  // The home directory lies under /tmp, so settings written by a test stay away from the user's
  // own.
  EXPECT_EQ(home.rfind("/tmp/pvhome-", 0), 0u);
  EXPECT_EQ(std::string(std::getenv("XDG_CONFIG_HOME")), home + "/.config");
  // With this platform plugin Qt needs no display.
  EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
}

}  // namespace
