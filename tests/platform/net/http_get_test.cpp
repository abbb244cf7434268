// The HTTP client against a loopback server: status rules, the one
// redirect, the size cap, cancelling, failures, and the private folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <vector>
#include <filesystem>

#include "platform/files/file_identity.h"
#include "platform/net/http_get.h"
#include "platform/net/http_multi.h"
#include "platform/os/temp_file.h"
#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh server that answers from two sources: files below root, and the scripted
// paths for redirects, errors and delays.
class HttpGetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pvtest::WriteFile(root / "a.txt", "hello");
    // Its size of 4000 bytes is also the exact cap used in the cap test, so change both together.
    pvtest::WriteFile(root / "big.txt", std::string(4000, 'z'));
    // The script lies in its own folder, outside the tree that is served.
    pvtest::WriteFile(script.path() / "s.json", R"({
      "/r1": {"status": 302, "headers": {"Location": "/a.txt"}, "body": "moved"},
      "/r303": {"status": 303, "headers": {"Location": "/a.txt"}},
      "/rel": {"status": 301, "headers": {"Location": "a.txt"}},
      "/r2": {"status": 302, "headers": {"Location": "/r1"}},
      "/r404": {"status": 302, "headers": {"Location": "/none"}},
      "/nolocation": {"status": 302},
      "/ftp": {"status": 302, "headers": {"Location": "ftp://127.0.0.1/a.txt"}},
      "/auth": {"status": 401, "body": "who are you"},
      "/oops": {"status": 500, "body": "server error body"},
      "/slow": {"status": 200, "body": "late", "delay": 5.0},
      "/drip": {"status": 200, "body": "drip drip drip", "trickle": 1.0}
    })");
    server = std::make_unique<pvtest::HttpServer>(root.path().string(), (script.path() / "s.json").string());
  }

  struct Result {
    plat::HttpOutcome outcome;
    std::string body;
    // The start value -2 is no possible length, so it shows that onLength was not called.
    int64_t length = -2;
    int status = 0;
  };
  // Runs one request and collects what the callbacks were given. They hold references to the local
  // result, which works because HttpGet delivers the outcome as its return value, with the
  // transfer over by then.
  Result Get(const std::string& path, plat::HttpGetOptions options = {}, std::function<bool()> cancelled = {}) {
    Result r;
    plat::HttpGetCallbacks cb;
    cb.cancelled = std::move(cancelled);
    cb.onLength = [&r](int64_t n) { r.length = n; };
    cb.onData = [&r](const char* d, size_t n) {
      r.body.append(d, n);
      return true;
    };
    r.outcome = plat::HttpGet(server->url() + path, options, cb, &r.status);
    return r;
  }

  pvtest::TempDir root, script;
  std::unique_ptr<pvtest::HttpServer> server;
};

TEST_F(HttpGetTest, StatusAndRedirectRules) {
  using O = plat::HttpOutcome;
  const struct {
    const char* path;
    O outcome;
    // This is what reached onData, not what the server sent. The first answer of /r1 has the body
    // "moved" and /auth has one too, yet neither may show up here.
    const char* body;
  } cases[] = {
      {"/a.txt", O::kComplete, "hello"},
      {"/oops", O::kComplete, "server error body"},  // any other status: its body is read
      {"/r1", O::kComplete, "hello"},                // one redirect
      {"/r303", O::kComplete, "hello"},
      {"/rel", O::kComplete, "hello"},               // a relative Location is joined to the address
      {"/r2", O::kFailed, ""},                       // a second redirect is not followed
      {"/r404", O::kFailed, ""},                     // after a redirect only 200 counts
      {"/nolocation", O::kFailed, ""},
      {"/ftp", O::kFailed, ""},                      // only to http or https
      {"/auth", O::kFailed, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Result r = Get(c.path);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.body, c.body);
  }
  // The length handed to onLength matches the 5 bytes of hello.
  EXPECT_EQ(Get("/a.txt").length, 5);
}

TEST_F(HttpGetTest, CapCancelAndFailures) {
  plat::HttpGetOptions capped;
  // 1000 is below the 4000 bytes of the file, so the transfer must end as too large. The cap of
  // 4000 further down equals the size and passes, so the limit itself is allowed.
  capped.maxBodyBytes = 1000;
  EXPECT_EQ(Get("/big.txt", capped).outcome, plat::HttpOutcome::kTooLarge);
  capped.maxBodyBytes = 4000;
  EXPECT_EQ(Get("/big.txt", capped).outcome, plat::HttpOutcome::kComplete);

  std::atomic<bool> stop{false};
  int polls = 0;
  // The fourth poll says stop. The server holds this answer back for 5 seconds, so the question
  // has to be asked while no data is arriving.
  const Result slow = Get("/slow", {}, [&] { return ++polls > 3 || stop.load(); });
  EXPECT_EQ(slow.outcome, plat::HttpOutcome::kCancelled);

  // All callbacks are left unset, which HttpGet must accept.
  plat::HttpGetCallbacks none;
  // Nothing is expected to listen on port 1, so the connection is refused at once.
  EXPECT_EQ(plat::HttpGet("http://127.0.0.1:1/x", {}, none), plat::HttpOutcome::kFailed);  // refused
  EXPECT_EQ(plat::HttpGet("ftp://127.0.0.1/x", {}, none), plat::HttpOutcome::kFailed);
  EXPECT_EQ(plat::HttpGet("file:///etc/passwd", {}, none), plat::HttpOutcome::kFailed);
}

TEST(HttpUrlTest, SchemesThatCount) {
  const struct {
    const char* url;
    bool http;
  } cases[] = {{"http://a", true}, {"HTTPS://a", true}, {"http:", false}, {"ftp://a", false}, {"a.htm", false},
               {"httpx://a", false}};
  for (const auto& c : cases) EXPECT_EQ(plat::IsHttpUrl(c.url), c.http) << c.url;
}

TEST(TempFileTest, FilesAreMadeInAPrivateFolder) {
  const std::string folder = plat::PrivateTempFolder();
  ASSERT_FALSE(folder.empty());
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // Owner access alone is allowed, so other users cannot list or open what lies in the folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string a = plat::MakeTempFile("pvl"), b = plat::MakeTempFile("pvl");
  // The same prefix twice must give two different files.
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path().string(), folder);
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(fs::path(a).filename().string().rfind("pvl", 0), 0u);
  EXPECT_TRUE(fs::exists(a));
  EXPECT_TRUE(plat::IsPathInside(a, folder));
  // This path begins with the folder's own text, so a plain prefix comparison would accept it. The
  // .. has to be resolved first.
  EXPECT_FALSE(plat::IsPathInside(folder + "/../x", folder));
  // A folder does not count as inside itself.
  EXPECT_FALSE(plat::IsPathInside(folder, folder));
  // A prefix with a path in it could place the file outside the private folder, so no file is made
  // and the name comes back empty.
  EXPECT_TRUE(plat::MakeTempFile("../pvl").empty());
}

// Many requests at once keep the rules of one: the same outcome, status
// and body for each, whichever ends first.
TEST_F(HttpGetTest, ManyAtOnceKeepTheRulesOfOne) {
  struct Case {
    const char* path;
    plat::HttpOutcome outcome;
    // The status is that of the last answer received: 200 for /r1 after its redirect, 404 for
    // /r404, and 302 for /r2, where the second redirect is reported and not followed.
    int status;
    const char* body;
  } cases[] = {
      {"/a.txt", plat::HttpOutcome::kComplete, 200, "hello"},
      {"/r1", plat::HttpOutcome::kComplete, 200, "hello"},
      {"/rel", plat::HttpOutcome::kComplete, 200, "hello"},
      {"/r2", plat::HttpOutcome::kFailed, 302, ""},
      {"/r404", plat::HttpOutcome::kFailed, 404, ""},
      {"/nolocation", plat::HttpOutcome::kFailed, 302, ""},
      {"/ftp", plat::HttpOutcome::kFailed, 302, ""},
      {"/auth", plat::HttpOutcome::kFailed, 401, ""},
      {"/oops", plat::HttpOutcome::kComplete, 500, "server error body"},
      {"/none", plat::HttpOutcome::kComplete, 404, nullptr},
  };
  plat::HttpMulti multi(2, 4);
  // The ids are stored in the order of the cases, so one index links a request, its expected
  // values and its ended flag.
  std::vector<uint64_t> ids;
  for (const Case& c : cases) ids.push_back(multi.Start(server->url() + c.path, {}));
  std::vector<bool> ended(ids.size(), false);
  const auto start = std::chrono::steady_clock::now();
  for (size_t left = ids.size(); left > 0;) {
    multi.Run(50);
    for (size_t i = 0; i < ids.size(); ++i) {
      plat::HttpResult r;
      // Take returns false while a transfer is still going. Requests already taken are skipped, so
      // each one lowers the count once.
      if (ended[i] || !multi.Take(ids[i], r)) continue;
      ended[i] = true;
      --left;
      SCOPED_TRACE(cases[i].path);
      EXPECT_EQ(r.outcome, cases[i].outcome);
      EXPECT_EQ(r.status, cases[i].status);
      // The 404 page for /none is the server's own text, so its row holds a null body and the
      // comparison is left out.
      if (cases[i].body) {
        EXPECT_EQ(r.body, cases[i].body);
      }
    }
    // Without this limit, a transfer that did not end would keep the loop going for good.
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  }
  EXPECT_EQ(multi.Running(), 0u);
}

// A body that trickles in ends at the whole-transfer limit; a cancelled
// transfer is forgotten at once.
TEST_F(HttpGetTest, TimeLimitAndCancel) {
  plat::HttpGetOptions limited;
  // Bytes keep arriving from /drip, so a limit on silence alone might not end it. This one counts
  // from the start of the transfer.
  limited.totalTimeoutMs = 1000;
  EXPECT_EQ(Get("/drip", limited).outcome, plat::HttpOutcome::kTimedOut);
  plat::HttpMulti multi;
  const uint64_t drip = multi.Start(server->url() + "/drip", limited);
  // The second request is there to be still running when the first one times out.
  const uint64_t slow = multi.Start(server->url() + "/slow", {});
  const auto start = std::chrono::steady_clock::now();
  plat::HttpResult r;
  while (!multi.Take(drip, r)) {
    multi.Run(100);
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
  EXPECT_EQ(r.outcome, plat::HttpOutcome::kTimedOut);
  // Tighter than the guard in the loop: 1 second for the limit plus some slack. It also stays
  // below the 5 second delay of /slow, so that request should still be open for the next check.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(multi.Running(), 1u);
  multi.Cancel(slow);
  EXPECT_EQ(multi.Running(), 0u);
  // A cancelled id gives no result later, so a caller must not wait for one.
  EXPECT_FALSE(multi.Take(slow, r));
}

}  // namespace
