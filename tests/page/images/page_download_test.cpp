// Pictures and pages fetched from a loopback HTTP server on a worker
// thread, taken in by the view's timer: a picture appearing, redirects,
// replies that are not pictures or are too large, cancelling when the view
// closes, page text downloads and the timer's other steps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "images_fixture.h"
#include "page/view/quorin_doc.h"
#include "page/view/page_download.h"
#include "page/view/page_images.h"
#include "platform/ui/responder.h"
#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using imtest::BrowsePage;

// A picture server: pic.gif (100 x 50), page.htm, and scripted replies.
class DownloadTest : public ::testing::Test {
 protected:
  // The files and the script are in place before the server starts. big.gif begins like a GIF but
  // is 5006 bytes of filler, and slow.gif holds its reply for three seconds so that a test can act
  // while the worker still runs.
  void SetUp() override {
    imtest::WriteGif(root / "pic.gif", 100, 50, false);
    pvtest::WriteFile(root / "page.htm", "<body>fetched page</body>");
    pvtest::WriteFile(root / "big.gif", "GIF89a" + std::string(5000, 'x'));
    pvtest::WriteFile(script.path() / "script.json", R"({
      "/moved.gif": {"status": 302, "headers": {"Location": "/pic.gif"}},
      "/twice.gif": {"status": 302, "headers": {"Location": "/moved.gif"}},
      "/toftp.gif": {"status": 301, "headers": {"Location": "ftp://127.0.0.1/pic.gif"}},
      "/text.gif": {"status": 200, "body": "<html>this is not a picture</html>"},
      "/slow.gif": {"status": 200, "body": "GIF89a", "delay": 3.0},
      "/missing.htm": {"status": 404, "body": "<body>not here</body>"}
    })");
    server = std::make_unique<pvtest::HttpServer>(root.path().string(), (script.path() / "script.json").string());
  }
  std::string Img(const std::string& path) { return "<body><img src=\"" + server->url() + path + "\"></body>"; }

  // Members are destroyed in reverse order, so the server goes before the folders it reads from.
  pvtest::TempDir root, script;
  std::unique_ptr<pvtest::HttpServer> server;
};

TEST_F(DownloadTest, RemotePictureAppearsAfterTheTimerTakesIt) {
  BrowsePage b(Img("/pic.gif"));
  CQuorinView& v = b.view();
  // The layout in the BrowsePage constructor has already started the download; nothing here asks
  // for it.
  ASSERT_EQ(v.m_Download.m_bDownloading, 1);
  EXPECT_EQ(v.m_Download.m_nDownloadKind, 1);
  // The full address is the key throughout: for the running download, the decoded picture and the
  // file on disk.
  const std::string key = server->url() + "/pic.gif";
  EXPECT_EQ(v.m_Download.m_strDownloadKey, key);
  // The temporary file lies in the private folder, named with the "pvl" prefix.
  EXPECT_EQ(fs::path(v.m_Download.m_strDownloadFile).filename().string().rfind("pvl", 0), 0u);
  EXPECT_EQ(DownloadStatusText(v.m_Download).rfind("Downloading " + key, 0), 0u);
  b.WaitForDownload();
  ASSERT_EQ(v.m_Download.m_bDownloading, 0);
  ASSERT_EQ(v.m_Browse.BrowseImageCache.count(key), 1u);
  EXPECT_EQ(v.m_Browse.BrowseImageCache[key]->m_nWidth, 100);
  ASSERT_EQ(v.m_Download.DownloadedFileMap.count(key), 1u);
  // Copied by value, because the map goes with the view while the name is still needed to look for
  // the file.
  const std::string file = v.m_Download.DownloadedFileMap[key];
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(DownloadStatusText(v.m_Download), "Done");
  const std::string text = Img("/pic.gif");
  // Cuts the <img> tag out of the page: 6 characters of <body> in front and 7 of </body> behind
  // make the 13.
  const int t = imtest::TokenOf(v.m_Page, text, text.substr(6, text.size() - 13));
  ASSERT_GE(t, 0);
  EXPECT_EQ(v.m_Page.m_TokenWidth[t], 100);  // laid out again with the picture
  b.p.reset();
  EXPECT_FALSE(fs::exists(file));  // the view's files go with it
}

TEST_F(DownloadTest, RelativePicturesOfAFetchedPageAndItsBackground) {
  const std::string text = "<body background=\"pic.gif\"><img src=\"pic.gif\"></body>";
  BrowsePage b("<body></body>");
  CQuorinView& v = b.view();
  // Relative names resolve against this location, so pic.gif becomes /dir/pic.gif. It is set
  // before the layout that starts the request.
  v.m_Browse.m_strLocation = server->url() + "/dir/page.htm";
  // make_unique fills the array with zeros, so the extra byte ends the text although only the
  // characters are copied.
  v.m_Browse.m_OwnText = std::make_unique<char[]>(text.size() + 1);
  std::copy(text.begin(), text.end(), v.m_Browse.m_OwnText.get());
  v.m_Page.m_pOwnText = v.m_Browse.m_OwnText.get();
  v.m_Page.m_nOwnTextLength = v.m_Browse.m_nOwnTextLength = static_cast<int>(text.size());
  // The file must exist before Relayout, since the layout starts the request at once.
  pvtest::WriteFile(root / "dir" / "pic.gif", pvtest::ReadFile(root / "pic.gif"));
  b.p->Relayout();
  ASSERT_EQ(v.m_Download.m_bDownloading, 1);
  EXPECT_EQ(v.m_Download.m_pDownload->m_strUrl, server->url() + "/dir/pic.gif");
  // Background and image share one address, so a single wait serves both the tile and the token's
  // width.
  b.WaitForDownload();
  EXPECT_EQ(v.m_Page.m_nBgWidth, 100);
  EXPECT_EQ(v.m_Paint.m_BgTile.width, 100);
  const int t = imtest::TokenOf(v.m_Page, text, "<img src=\"pic.gif\">");
  ASSERT_GE(t, 0);
  EXPECT_EQ(v.m_Page.m_TokenWidth[t], 100);
}

TEST_F(DownloadTest, RedirectsAndRefusedReplies) {
  struct Case {
    const char* path;
    bool picture;
  } cases[] = {
      {"/moved.gif", true},    // one redirect is followed
      {"/twice.gif", false},   // a second is not
      {"/toftp.gif", false},   // nor one away from http
      {"/text.gif", false},    // a reply that is not a picture is not decoded
      {"/nothere.gif", false}, // 404
  };
  // A new view for each case starts with an empty picture cache and no failed addresses.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    BrowsePage b(Img(c.path));
    CQuorinView& v = b.view();
    // Read before the wait, while the download still runs and its file name is current.
    const std::string file = v.m_Download.m_strDownloadFile;
    b.WaitForDownload();
    ASSERT_EQ(v.m_Download.m_bDownloading, 0);
    const std::string key = server->url() + c.path;
    EXPECT_EQ(v.m_Browse.BrowseImageCache.count(key), c.picture ? 1u : 0u);
    EXPECT_EQ(v.m_Browse.FailedUrlSet.count(key), c.picture ? 0u : 1u);
    if (!c.picture) {
      EXPECT_FALSE(fs::exists(file));  // nothing is left behind
      // A failed picture is not asked for again.
      b.p->Relayout();
      // The address is now in FailedUrlSet, which keeps the new layout from starting another
      // download for it.
      EXPECT_EQ(v.m_Download.m_bDownloading, 0);
    }
  }
}

// The first page is empty so that no download starts before the limit is lowered. The view's
// request object keeps the limit for the next picture, and the 5006 bytes of big.gif go well past
// 1000. Such a reply counts as a failure: the address is marked and no partial file stays.
TEST_F(DownloadTest, TooLargeReplyIsCapped) {
  BrowsePage b("<body></body>");
  CQuorinView& v = b.view();
  v.m_Download.m_pDownload->m_nMaxBytes = 1000;
  const std::string text = Img("/big.gif");
  v.m_Browse.m_OwnText = std::make_unique<char[]>(text.size() + 1);
  std::copy(text.begin(), text.end(), v.m_Browse.m_OwnText.get());
  v.m_Page.m_pOwnText = v.m_Browse.m_OwnText.get();
  v.m_Page.m_nOwnTextLength = v.m_Browse.m_nOwnTextLength = static_cast<int>(text.size());
  b.p->Relayout();
  const std::string file = v.m_Download.m_strDownloadFile;
  b.WaitForDownload();
  EXPECT_EQ(v.m_Browse.FailedUrlSet.count(server->url() + "/big.gif"), 1u);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(DownloadTest, ClosingTheViewCancelsItsDownload) {
  BrowsePage b(Img("/slow.gif"));
  ASSERT_EQ(b.view().m_Download.m_bDownloading, 1);
  // Shares ownership of the request, so its flags can still be read after the view is gone.
  std::shared_ptr<DownloadRequest> request = b.view().m_Download.m_pDownload;
  const std::string file = b.view().m_Download.m_strDownloadFile;
  {
    // A second start while one runs changes nothing.
    plat::Responder r;
    // The answer must be ready beforehand, because StartPageDownload asks its question before it
    // returns.
    r.MessageBox(plat::IDOK);
    b.view().StartPageDownload("127.0.0.1:1/x.htm");
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].text, "Previous download not finished");
    // Still the picture's kind: the refused start did not overwrite the state of the running
    // download.
    EXPECT_EQ(b.view().m_Download.m_nDownloadKind, 1);
  }
  b.p.reset();
  // Closing sets the cancel flag and then waits for the worker, so m_bDone already reads 1 right
  // after the reset. A cancelled download counts as not successful, and its file is removed.
  EXPECT_EQ(request->m_bCancel.load(), 1);
  // The view waited for its worker before it went: nothing runs on.
  ASSERT_EQ(request->m_bDone.load(std::memory_order_acquire), 1);
  EXPECT_EQ(request->m_bSuccess.load(), 0);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(DownloadTest, ClosingTheViewAfterItsDownloadEndedRemovesTheFile) {
  // The worker has finished but the timer has not taken the file yet.
  BrowsePage b(Img("/pic.gif"));
  ASSERT_EQ(b.view().m_Download.m_bDownloading, 1);
  std::shared_ptr<DownloadRequest> request = b.view().m_Download.m_pDownload;
  const std::string file = b.view().m_Download.m_strDownloadFile;
  // Polls the request itself for at most about ten seconds and never calls OnTimer, since a tick
  // would let the view take the file and end the state under test.
  for (int i = 0; i < 1000 && !request->m_bDone.load(std::memory_order_acquire); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(request->m_bDone.load(), 1);
  ASSERT_TRUE(fs::exists(file));
  // The file was never entered among the view's downloaded files, so closing has to remove the one
  // still named by the pending download.
  b.p.reset();
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(DownloadTest, PageTextArrivesAsTheViewsOwnText) {
  BrowsePage b("<body>start</body>");
  CQuorinView& v = b.view();
  const std::string url = server->url() + "/page.htm";
  v.StartPageDownload(url.substr(7));  // without "http://"
  EXPECT_EQ(v.m_Download.m_pDownload->m_strUrl, url);
  b.WaitForDownload();
  // Built from pointer and length, so the comparison covers exactly the length the page records.
  EXPECT_EQ(std::string(v.m_Page.m_pOwnText, v.m_Page.m_nOwnTextLength), "<body>fetched page</body>");
  EXPECT_EQ(v.m_Browse.m_strLocation, url);
  ASSERT_EQ(v.m_Browse.m_VisitedUrls.size(), 1u);
  // The same address again adds no second history entry.
  v.StartPageDownload(url);
  b.WaitForDownload();
  EXPECT_EQ(v.m_Browse.m_VisitedUrls.size(), 1u);
  // A 404 with a body is a page like any other.
  v.StartPageDownload(server->url() + "/missing.htm");
  b.WaitForDownload();
  EXPECT_EQ(std::string(v.m_Page.m_pOwnText, v.m_Page.m_nOwnTextLength), "<body>not here</body>");
}

TEST_F(DownloadTest, FailedPageIsReportedAndQueuedAddressesStart) {
  BrowsePage b("<body>start</body>");
  CQuorinView& v = b.view();
  {
    // The responder must outlive the wait: the failure is reported from a timer tick, not from
    // StartPageDownload.
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    // Nothing is expected to listen on port 1, so the connection fails without the test server.
    v.StartPageDownload("http://127.0.0.1:1/x.htm");
    b.WaitForDownload();
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].text, "cannot get web page http://127.0.0.1:1/x.htm");
  }
  v.m_Download.m_strQueuedUrl = server->url() + "/page.htm";
  // One tick is enough to take the queued address, clear it and start its download, as long as
  // nothing else runs.
  v.OnTimer(1);
  EXPECT_TRUE(v.m_Download.m_strQueuedUrl.empty());
  EXPECT_EQ(v.m_Download.m_bDownloading, 1);
  b.WaitForDownload();
  EXPECT_EQ(v.m_Browse.m_strLocation, server->url() + "/page.htm");
}

// The worker function is called directly, so it has finished when it returns and no view or timer
// is needed. Each 128-byte piece holds 100 a's, a NUL and 27 b's. The text keeps 3 x 100
// characters, while the byte count takes in all 3 x 128 = 384.
TEST(DownloadWorkerTest, TextKeepsEachPieceUpToItsNulAndCountsEveryByte) {
  pvtest::TempDir root;
  std::string body;
  for (int i = 0; i < 3; ++i) body += std::string(100, 'a') + '\0' + std::string(27, 'b');  // 128-byte pieces
  pvtest::WriteFile(root / "nul.txt", body);
  pvtest::HttpServer server(root.path().string());
  auto r = std::make_shared<DownloadRequest>();
  r->m_strUrl = server.url() + "/nul.txt";
  DownloadTextThreadProc(r);
  EXPECT_EQ(r->m_bDone.load(), 1);
  EXPECT_EQ(r->m_bSuccess.load(), 1);
  EXPECT_EQ(r->m_nBytesReceived.load(), 384);
  EXPECT_EQ(r->m_nTotalLength.load(), 384);
  EXPECT_EQ(r->m_strReceivedText, std::string(300, 'a'));

  // A cancel before the start ends the worker at once.
  auto c = std::make_shared<DownloadRequest>();
  c->m_strUrl = r->m_strUrl;
  // Set before the call, so no byte is received; the worker still has to report itself done, or a
  // view waiting for it would not get on.
  c->m_bCancel = 1;
  DownloadTextThreadProc(c);
  EXPECT_EQ(c->m_bDone.load(), 1);
  EXPECT_EQ(c->m_bSuccess.load(), 0);
  EXPECT_EQ(c->m_nBytesReceived.load(), 0);
}

// The first file lies in a subfolder that the test does not create, so the worker has to make it.
// The second path begins with the allowed folder's name but leaves it through "..", so comparing
// the start of the raw text would not be enough.
TEST(DownloadWorkerTest, FilesAreWrittenOnlyInsideTheAllowedFolder) {
  pvtest::TempDir root, allowed;
  pvtest::WriteFile(root / "a.gif", "GIF89a-data");
  pvtest::HttpServer server(root.path().string());
  struct Case {
    std::string file;
    bool written;
  } cases[] = {{(allowed / "sub/x.gif").string(), true},
               {(allowed / "../escape.gif").string(), false},
               {(root / "outside.gif").string(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = std::make_shared<DownloadRequest>();
    r->m_strUrl = server.url() + "/a.gif";
    r->m_strLocalFile = c.file;
    r->m_strAllowedFolder = allowed.path().string();
    DownloadFileThreadProc(r);
    // A refused path makes the whole download unsuccessful, although the server has the file.
    EXPECT_EQ(r->m_bSuccess.load(), c.written ? 1 : 0);
    EXPECT_EQ(fs::exists(c.file), c.written);
    if (c.written) {
      EXPECT_EQ(pvtest::ReadFile(c.file), "GIF89a-data");
    }
  }
}

TEST(DownloadStatusTest, StatusBarTexts) {
  BrowsePage b("<body></body>");
  CQuorinView& v = b.view();
  // No worker runs here, so the fields can be set by hand to make each state.
  DownloadRequest& r = *v.m_Download.m_pDownload;
  r.m_strUrl = "http://h/a.gif";
  // The order of the checks shows in the cases: no download gives "Done" whatever else is set, and
  // a cancel names the queued address if there is one. Before the first byte, kind 0 is still
  // contacting the server while kind 1 already says downloading. Counts are rounded to the nearest
  // K: 1536 bytes show as 2K, 511 as 0K and 2000 as 2K.
  const struct {
    int downloading, kind, cancel, received, total;
    const char* queued;
    const char* text;
  } cases[] = {
      {0, 1, 0, 0, 0, "", "Done"},
      {1, 1, 1, 0, 0, "http://h/next.htm", "Contacting Server for http://h/next.htm"},
      {1, 1, 1, 0, 0, "", "Canceling Current Download"},
      {1, 1, 0, 0, 0, "", "Downloading http://h/a.gif"},
      {1, 1, 0, 1536, 10240, "", "Downloading http://h/a.gif, 2K of 10K"},
      {1, 0, 0, 0, 0, "", "Contacting Server for http://h/a.gif"},
      {1, 0, 0, 511, 2000, "", "Downloading http://h/a.gif, 0K of 2K"},
  };
  for (const auto& c : cases) {
    v.m_Download.m_bDownloading = c.downloading, v.m_Download.m_nDownloadKind = c.kind, v.m_Download.m_strQueuedUrl = c.queued;
    r.m_bCancel = c.cancel, r.m_nBytesReceived = c.received, r.m_nTotalLength = c.total;
    EXPECT_EQ(DownloadStatusText(v.m_Download), c.text);
  }
  v.m_Download.m_bDownloading = 0;  // nothing runs: the view may go
}

TEST(PageViewTimerTest, FirstTickAsksAboutValidationErrorsOnce) {
  BrowsePage b("<body>x</body>");
  // Set after the construction, so the question can only come from the ticks below. The first tick
  // clears the flag even though the answer is no, and the second then has nothing to ask.
  b.p->doc.m_bValidationErrors = 1;
  plat::Responder r;
  r.MessageBox(plat::IDNO);
  b.view().OnTimer(1);
  b.view().OnTimer(1);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "Document had validate errors. Show error?");
  EXPECT_EQ(r.asked()[0].caption, "ERROR");
  EXPECT_EQ(b.p->doc.m_bValidationErrors, 0);
}

TEST(PageViewTimerTest, BlinkPhaseRunsOnlyInAFocusedBrowseView) {
  BrowsePage b("<body><blink>x</blink></body>");
  CQuorinView& v = b.view();
  // Visible for 1 s, hidden for 0.5 s of every 1.5 s.
  const int expected[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1};
  for (int tick = 1; tick <= 15; ++tick) {
    v.OnTimer(1);
    EXPECT_EQ(v.m_Caret.m_bBlinkOn, expected[tick]) << tick;
  }
  // The constructor calls SetFocus, so v loses the focus just by this second view being made.
  BrowsePage other("<body>y</body>");  // takes the focus away
  for (int tick = 0; tick < 20; ++tick) v.OnTimer(1);
  EXPECT_EQ(v.m_Caret.m_bBlinkOn, 1);
}

}  // namespace
