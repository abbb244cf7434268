// The FTP session against the loopback server, with MLSD and in its
// LIST-only variant: login, listings, folder and file commands,
// transfers, refusals, names that must never reach the server, Stop,
// and the time-outs that keep a silent server from holding a caller.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/net/ftp_session.h"
#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::FtpResult;

// Each TEST_P body runs twice, once per parameter value. True makes the server offer LIST alone,
// so both ways of listing have to give the same results.
class FtpSessionTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The tree is filled before the server starts, and each test gets its own tree and server, so
    // changes in one test do not reach another.
    pvtest::WriteFile(root.path() / "a.htm", "<p>a</p>");
    fs::create_directory(root.path() / "pub");
    pvtest::WriteFile(root.path() / "pub" / "in pub.txt", "x");
    pvtest::FtpServerOptions options;
    options.listOnly = GetParam();
    // The server turns down this name, which gives the failure test an upload refused by the far
    // side.
    options.refusedNames = {"refused.htm"};
    server = std::make_unique<pvtest::FtpServer>(root.path().string(), options);
  }

  // The start folder is checked on success alone, so tests that expect a refused login can use
  // this helper too.
  FtpResult Connect(plat::FtpSession& session, std::string password = "secret") {
    std::string folder;
    const FtpResult result = session.Connect({"127.0.0.1", server->port(), "tester", password}, &folder);
    if (result == FtpResult::kOk) {
      EXPECT_EQ(folder, "/");
    }
    return result;
  }

  std::vector<std::string> Names(plat::FtpSession& session, const std::string& folder) {
    std::vector<plat::FtpListEntry> entries;
    // ASSERT macros return without a value and so cannot be used in a function that returns one. A
    // failed listing is reported here and the names found so far go back.
    EXPECT_EQ(session.List(folder, &entries), FtpResult::kOk);
    std::vector<std::string> names;
    // Folders get a trailing slash, so one comparison covers both name and kind.
    for (const auto& e : entries) names.push_back(e.name + (e.isFolder ? "/" : ""));
    // The sort frees the tests from the order in which the server lists its entries.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The first folder is the server's disk and the second the client's. The server is declared
  // after both, so it is destroyed before them.
  pvtest::TempDir root, local;
  std::unique_ptr<pvtest::FtpServer> server;
};

TEST_P(FtpSessionTest, ListsAndManagesFoldersAndFiles) {
  plat::FtpSession session;
  ASSERT_EQ(Connect(session), FtpResult::kOk);
  EXPECT_EQ(session.UsesMlsd(), !GetParam());
  EXPECT_EQ(Names(session, "/"), (std::vector<std::string>{"a.htm", "pub/"}));
  // The blank in this file name must come through both listing formats.
  EXPECT_EQ(Names(session, "/pub"), (std::vector<std::string>{"in pub.txt"}));

  EXPECT_EQ(session.MakeFolder("/new folder"), FtpResult::kOk);
  EXPECT_TRUE(fs::is_directory(root.path() / "new folder"));
  EXPECT_EQ(session.Rename("/a.htm", "/new folder/b.htm"), FtpResult::kOk);
  EXPECT_EQ(pvtest::ReadFile(root.path() / "new folder" / "b.htm"), "<p>a</p>");
  EXPECT_EQ(session.RemoveFolder("/new folder"), FtpResult::kRefused);   // not empty
  EXPECT_EQ(session.DeleteFile("/new folder/b.htm"), FtpResult::kOk);
  EXPECT_EQ(session.RemoveFolder("/new folder"), FtpResult::kOk);
  EXPECT_FALSE(fs::exists(root.path() / "new folder"));
  EXPECT_EQ(session.DeleteFile("/none"), FtpResult::kRefused);
  std::vector<plat::FtpListEntry> entries;
  // The test fixes that a missing folder fails, not which result code says so.
  EXPECT_NE(session.List("/no such folder", &entries), FtpResult::kOk);
}

TEST_P(FtpSessionTest, SendsAndReceivesWholeFiles) {
  plat::FtpSession session;
  ASSERT_EQ(Connect(session), FtpResult::kOk);
  std::string bytes;
  // Since 7 and 256 share no factor, the pattern runs through all 256 byte values, CR, LF and NUL
  // among them. A transfer that converted line ends would change the bytes.
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7 % 256);
  pvtest::WriteFile(local.path() / "up.bin", bytes);
  int64_t lastDone = 0, lastTotal = 0;
  const plat::FtpProgress progress = [&](int64_t done, int64_t total) {
    // The highest value seen is kept, so a report with smaller numbers does not undo an earlier
    // one.
    lastDone = std::max(lastDone, done);
    lastTotal = std::max(lastTotal, total);
    return true;
  };
  bool started = false;
  EXPECT_EQ(session.Upload((local.path() / "up.bin").string(), "/pub/up.bin", progress, &started), FtpResult::kOk);
  EXPECT_TRUE(started);
  EXPECT_EQ(pvtest::ReadFile(root.path() / "pub" / "up.bin"), bytes);
  EXPECT_EQ(lastTotal, static_cast<int64_t>(bytes.size()));

  int64_t size = 0;
  EXPECT_EQ(session.FileSize("/pub/up.bin", &size), FtpResult::kOk);
  EXPECT_EQ(size, static_cast<int64_t>(bytes.size()));
  // The upload used the same callback, so without this reset the check after the download could
  // pass on the old count.
  lastDone = 0;
  const std::string target = (local.path() / "down.bin").string();
  // The target already exists, and a finished download must replace it whole.
  pvtest::WriteFile(target, "older");
  EXPECT_EQ(session.Download("/pub/up.bin", target, progress), FtpResult::kOk);
  EXPECT_EQ(pvtest::ReadFile(target), bytes);
  EXPECT_EQ(lastDone, static_cast<int64_t>(bytes.size()));

  pvtest::WriteFile(local.path() / "empty", "");
  EXPECT_EQ(session.Upload((local.path() / "empty").string(), "/empty", progress), FtpResult::kOk);
  EXPECT_TRUE(fs::exists(root.path() / "empty"));
  // An upload of no bytes must still create the file.
  EXPECT_EQ(fs::file_size(root.path() / "empty"), 0u);
}

TEST_P(FtpSessionTest, FailuresLeaveTheLocalFileAndSayWhy) {
  plat::FtpSession session;
  ASSERT_EQ(Connect(session), FtpResult::kOk);
  pvtest::WriteFile(local.path() / "refused.htm", "page");
  // It starts as true, so the check below proves that Upload clears it when the server refuses.
  bool started = true;
  EXPECT_EQ(session.Upload((local.path() / "refused.htm").string(), "/refused.htm", {}, &started),
            FtpResult::kRefused);
  EXPECT_FALSE(started);
  // The local file does not exist, and this has its own result, apart from a refusal by the
  // server.
  EXPECT_EQ(session.Upload((local.path() / "missing").string(), "/missing", {}), FtpResult::kLocalError);

  const std::string keep = (local.path() / "keep.htm").string();
  pvtest::WriteFile(keep, "mine");
  EXPECT_EQ(session.Download("/not there.htm", keep, {}), FtpResult::kRefused);
  EXPECT_EQ(pvtest::ReadFile(keep), "mine");
  // Stopped half way: the old file stays, and no temporary file is left.
  pvtest::WriteFile(root.path() / "big.bin", std::string(4 << 20, 'b'));
  // The callback agrees while nothing has arrived and says no at the first report of bytes. The
  // file has 4194304 bytes, so that report should come well before the end.
  EXPECT_EQ(session.Download("/big.bin", keep, [](int64_t done, int64_t) { return done == 0; }),
            FtpResult::kCancelled);
  EXPECT_EQ(pvtest::ReadFile(keep), "mine");
  // The two entries are refused.htm and keep.htm, both made by this test.
  EXPECT_EQ(std::distance(fs::directory_iterator(local.path()), fs::directory_iterator()), 2);
  // The session goes on after a stop.
  EXPECT_EQ(Names(session, "/pub"), (std::vector<std::string>{"in pub.txt"}));
}

TEST_P(FtpSessionTest, NamesWithControlCharactersNeverReachTheServer) {
  plat::FtpSession session;
  ASSERT_EQ(Connect(session), FtpResult::kOk);
  pvtest::WriteFile(local.path() / "f", "f");
  // The length 14 is needed for the middle name: without it the string would end at the NUL and
  // become the harmless /x. The other two carry a second command after a line end.
  const std::string injected[] = {"/x\r\nDELE /a.htm", std::string("/x\0DELE /a.htm", 14), "/x\nRMD /pub"};
  for (const std::string& name : injected) {
    EXPECT_EQ(session.MakeFolder(name), FtpResult::kBadName);
    EXPECT_EQ(session.DeleteFile(name), FtpResult::kBadName);
    // The first name is good here, so this shows that the new name is checked as well.
    EXPECT_EQ(session.Rename("/a.htm", name), FtpResult::kBadName);
    EXPECT_EQ(session.Upload((local.path() / "f").string(), name, {}), FtpResult::kBadName);
    EXPECT_EQ(session.Download(name, (local.path() / "g").string(), {}), FtpResult::kBadName);
  }
  // Had the DELE in the injected names been run, this file would be gone.
  EXPECT_TRUE(fs::exists(root.path() / "a.htm"));
  EXPECT_TRUE(fs::exists(root.path() / "pub"));
  // A refused remote name must not leave a local file behind either.
  EXPECT_FALSE(fs::exists(local.path() / "g"));
}

TEST_P(FtpSessionTest, LoginRefusedAndHostsThatWouldChangeTheUrl) {
  plat::FtpSession session;
  EXPECT_EQ(Connect(session, "wrong"), FtpResult::kLoginRefused);
  EXPECT_FALSE(session.IsConnected());
  // Pasted into a URL, these would add a login, a path, a fragment or a line end. The port and
  // login are the real ones, so a client that let the first host through could connect, and the
  // expected result is kBadName, not a failed connection.
  for (const char* host : {"tester:secret@127.0.0.1", "127.0.0.1/x", "127.0.0.1#x", "127.0.0.1\r\n"}) {
    std::string folder;
    EXPECT_EQ(session.Connect({host, server->port(), "tester", "secret"}, &folder), FtpResult::kBadName) << host;
  }
  // A password holding URL characters goes through the options untouched.
  pvtest::TempDir other;
  pvtest::FtpServer odd(other.path().string(), "us@r", "p@ss:w/rd#1");
  std::string folder;
  // The same session connects here after several failed tries, so a failure does not use it up.
  EXPECT_EQ(session.Connect({"127.0.0.1", odd.port(), "us@r", "p@ss:w/rd#1"}, &folder), FtpResult::kOk);
}

INSTANTIATE_TEST_SUITE_P(Listings, FtpSessionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ListOnly" : "Mlsd"; });

TEST(FtpSessionTimeouts, ASilentServerFailsWithinTheResponseTimeout) {
  // This socket listens but never accepts. The kernel completes the connection from the backlog,
  // so the client connects and then waits for a greeting that does not come.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // The port stays zero from the initialiser, so bind picks a free one, which getsockname reads
  // back below.
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  plat::FtpTimeouts timeouts;
  timeouts.responseSeconds = 1;
  plat::FtpSession session(timeouts);
  std::string folder;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(session.Connect({"127.0.0.1", ntohs(addr.sin_port), "u", "p"}, &folder), FtpResult::kFailed);
  // The limit is 1 second, and the wide margin of 10 keeps a busy machine from failing the test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  ::close(listener);
}

TEST(FtpUrl, BuiltFromFieldsWithThePathEncoded) {
  // The leading slash is sent as %2F, which makes the path start at the server's root and not at
  // the login folder.
  EXPECT_EQ(plat::FtpUrl("example.org", 21, "/pub/a b.htm", false), "ftp://example.org:21/%2Fpub/a%20b.htm");
  // The last argument marks a folder, whose URL ends in a slash.
  EXPECT_EQ(plat::FtpUrl("example.org", 2121, "/", true), "ftp://example.org:2121/%2F/");
  EXPECT_EQ(plat::FtpUrl("example.org", 21, "rel/x%y?#", false), "ftp://example.org:21/rel/x%25y%3F%23");
  // An IPv6 address needs brackets, or its colons would run into the one before the port.
  EXPECT_EQ(plat::FtpUrl("::1", 21, "/a", false), "ftp://[::1]:21/%2Fa");
  // An empty string means the fields cannot form a URL: here a host with an @, then port 0, then a
  // path with a line end.
  EXPECT_EQ(plat::FtpUrl("a@b", 21, "/a", false), "");
  EXPECT_EQ(plat::FtpUrl("h", 0, "/a", false), "");
  EXPECT_EQ(plat::FtpUrl("h", 21, "/a\nb", false), "");
}

}  // namespace
