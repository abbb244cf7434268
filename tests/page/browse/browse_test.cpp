// The test view as a browser: local pages, anchors and frames on disk, and
// pages fetched from a loopback HTTP server, with the history, Back,
// Forward, Home, the address box, cancelling and the status texts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "page/engine/paths.h"
#include "page/view/font_cache.h"
#include "page/view/page_download.h"
#include "page/view/page_view_timer.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A browse view over a document saved as `folder`/start.htm, holding the focus
// (the timer takes downloads in only then).
struct Browser {
  std::unique_ptr<pvtest::ViewedPage> p;
  explicit Browser(const fs::path& folder, const std::string& text) {
    pvtest::InstallAllTagMaps();
    p = std::make_unique<pvtest::ViewedPage>(text);
    const std::string start = (folder / "start.htm").string();
    pvtest::WriteFile(start, text);
    p->doc.SetPathName(start, false);
    CQuorinView& v = view();
    v.m_Browse.m_bBrowseMode = 1;
    v.m_Browse.m_VisitedUrls.assign(1, start);
    v.m_Browse.m_nHistoryIndex = 0;
    v.m_Browse.m_strLocation = start;
    v.SetFocus();
    EXPECT_TRUE(v.ShowLocalEntry(start, CQuorinView::HistoryStep::kNone, false));
  }
  CQuorinView& view() { return p->view; }
  std::string Shown() { return std::string(view().m_Browse.m_OwnText.get(), view().m_Browse.m_nOwnTextLength); }
  void WaitForDownload() {
    for (int i = 0; i < 1000 && view().m_Download.m_bDownloading; ++i) {
      view().OnTimer(kPageViewTimerId);
      if (view().m_Download.m_bDownloading) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    view().OnTimer(kPageViewTimerId);  // a queued address starts here
  }
  // Enabled state of a command as its update handler leaves it.
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(&view());
    return ui.enabled();
  }
};

constexpr unsigned ID_BACK = 33088, ID_FORWARD = 33089, ID_HOME = 33090;

class LocalBrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pvtest::WriteFile(dir / "b.htm", "<body>page b <a name=end>end</a></body>");
    pvtest::WriteFile(dir / "c.htm", "<body>page c</body>");
  }
  pvtest::TempDir dir;
  const std::string startText = "<body><a href=\"b.htm\">b</a> text <a name=\"mid\">mid</a> more</body>";
};

TEST_F(LocalBrowseTest, LinksBackAndForwardKeepTheWholeHistory) {
  Browser b(dir.path(), startText);
  CQuorinView& v = b.view();
  const std::string start = (dir / "start.htm").string(), pageB = (dir / "b.htm").string(),
                    pageC = (dir / "c.htm").string();
  EXPECT_FALSE(b.Enabled(ID_BACK));
  v.FollowLink("b.htm");
  EXPECT_EQ(b.Shown(), pvtest::ReadFile(pageB));
  EXPECT_EQ(v.m_Browse.m_strLocation, pageB);
  EXPECT_EQ(v.m_Browse.m_VisitedUrls, (std::vector<std::string>{start, pageB}));
  EXPECT_EQ(v.m_Browse.m_nHistoryIndex, 1);
  EXPECT_TRUE(b.Enabled(ID_BACK));
  EXPECT_FALSE(b.Enabled(ID_FORWARD));

  v.OnBack();
  EXPECT_EQ(b.Shown(), startText);
  EXPECT_EQ(v.m_Browse.m_nHistoryIndex, 0);
  EXPECT_TRUE(b.Enabled(ID_FORWARD));
  // A new link goes after the last entry: the history is never cut.
  v.FollowLink("c.htm");
  EXPECT_EQ(v.m_Browse.m_VisitedUrls, (std::vector<std::string>{start, pageB, pageC}));
  EXPECT_EQ(v.m_Browse.m_nHistoryIndex, 2);
  v.OnBack();
  v.OnBack();
  EXPECT_EQ(v.m_Browse.m_strLocation, start);
  v.OnForward();
  EXPECT_EQ(v.m_Browse.m_strLocation, pageB);
  // Home with a local first entry appends it again.
  EXPECT_TRUE(b.Enabled(ID_HOME));
  v.OnHome();
  EXPECT_EQ(v.m_Browse.m_VisitedUrls.back(), start);
  EXPECT_EQ(v.m_Browse.m_nHistoryIndex, 3);
  EXPECT_EQ(b.Shown(), startText);
}

TEST_F(LocalBrowseTest, AnchorsMoveTheCaretAndAMissingOneIsReported) {
  Browser b(dir.path(), startText);
  CQuorinView& v = b.view();
  v.FollowLink("#mid");
  EXPECT_EQ(v.m_Page.m_nCaret, static_cast<int>(startText.find("<a name=\"mid\">")));
  EXPECT_EQ(v.m_Browse.m_VisitedUrls.back(), (dir / "start.htm").string() + "#mid");
  {
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    v.FollowLink("#nowhere");
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].text, "Local Anchor \"nowhere\" not found");
  }
  // The entry is appended even when the anchor is missing.
  EXPECT_EQ(v.m_Browse.m_VisitedUrls.size(), 3u);
  // A link into another page's anchor opens the page there.
  v.FollowLink("b.htm#end");
  EXPECT_EQ(v.m_Page.m_nCaret, static_cast<int>(b.Shown().find("<a name=end>")));
  {
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    v.FollowLink("missing.htm");
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].text, "Linked File \"" + (dir / "missing.htm").string() + "\" not found");
  }
}

TEST_F(LocalBrowseTest, AFrameTargetLoadsTheNamedFrameWithoutAHistoryEntry) {
  pvtest::WriteFile(dir / "nav.htm", "<body><a href=\"c.htm\" target=\"main\">c</a></body>");
  pvtest::WriteFile(dir / "main.htm", "<body>first main</body>");
  const std::string frameset =
      "<html><frameset cols=\"50%,50%\"><frame src=\"nav.htm\" name=\"nav\">"
      "<frame src=\"main.htm\" name=\"MAIN\"></frameset></html>";
  Browser b(dir.path(), frameset);
  CQuorinView& v = b.view();
  PageRecord& top = v.m_Page;
  ASSERT_EQ(top.m_bFramesetPage, 1);
  ASSERT_GE(top.m_SubPages.size(), 2u);
  // The click in the nav frame left the link at its caret.
  auto click = [&](const std::string& href, const std::string& target) {
    top.m_nHitFrame = 0;
    PageRecord& nav = *top.m_SubPages[0];
    nav.m_nHitFrame = -1;
    nav.m_nSelStyleOr = kStyleLink;
    nav.m_nLinkKindAtCaret = 0;
    nav.m_strLinkAtCaret = href;
    nav.m_strLinkTargetAtCaret = target;
    v.FollowLinkInFrame(top);
  };
  click("c.htm", "main");
  ASSERT_TRUE(top.m_SubPages[1]->m_pPageText);
  EXPECT_EQ(std::string(top.m_SubPages[1]->m_pPageText), "<body>page c</body>");
  EXPECT_EQ(v.m_Browse.m_VisitedUrls.size(), 1u);
  // A target that names no frame loads into the clicked frame.
  click("b.htm", "elsewhere");
  EXPECT_EQ(std::string(top.m_SubPages[0]->m_pPageText), pvtest::ReadFile(dir / "b.htm"));
  EXPECT_EQ(v.m_Browse.m_VisitedUrls.size(), 1u);
  // "_top" replaces the whole page and adds an entry.
  top.m_SubPages[0]->m_nSelStyleOr = kStyleLink;
  click("c.htm", "_TOP");
  EXPECT_EQ(b.Shown(), "<body>page c</body>");
  EXPECT_EQ(v.m_Browse.m_VisitedUrls.size(), 2u);
}

// Clicks the word `word` of the link `href` (as the page holds it) in a
// test view of `text`.
void ClickLink(Browser& b, const std::string& text, const std::string& word, const std::string& href) {
  CQuorinView& v = b.view();
  const int k = pvtest::TokenOf(v.m_Page, text, word);
  ASSERT_GE(k, 0);
  const plat::Point at{v.m_Page.m_TokenX[k] + 3, v.m_Page.m_TokenTop[k] + 3};
  // Without a window no repaint records the link at the clicked caret: a
  // layout with the caret there does, as the repaint would.
  v.m_Page.m_nCaret = static_cast<int>(text.find(word)) + 1;
  v.m_Page.m_nSelEnd = -1;
  v.OnUpdate(nullptr, {}, nullptr);
  ASSERT_EQ(v.m_Page.m_strLinkAtCaret, href);
  v.OnLButtonDown(plat::MK_LBUTTON, at);
  v.OnLButtonUp(0, at);
}

// A frameset of nav.htm and main.htm in which a click in the nav frame
// follows `href` (as the page holds it) into the main frame; the main
// frame's text after it.
std::string FollowIntoFrame(const fs::path& dir, const std::string& href) {
  pvtest::WriteFile(dir / "nav.htm", "<body>nav</body>");
  pvtest::WriteFile(dir / "main.htm", "<body>first main</body>");
  Browser frames(dir, "<html><frameset cols=\"50%,50%\"><frame src=\"nav.htm\" name=\"nav\">"
                      "<frame src=\"main.htm\" name=\"main\"></frameset></html>");
  PageRecord& top = frames.view().m_Page;
  if (top.m_SubPages.size() < 2) return "no frames";
  // A click in the nav frame leaves its link, as the page holds it, at the frame's caret.
  top.m_nHitFrame = 0;
  PageRecord& nav = *top.m_SubPages[0];
  nav.m_nHitFrame = -1;
  nav.m_nSelStyleOr = kStyleLink;
  nav.m_nLinkKindAtCaret = 0;
  nav.m_strLinkAtCaret = href;
  nav.m_strLinkTargetAtCaret = "main";
  frames.view().FollowLinkInFrame(top);
  return top.m_SubPages[1]->m_pPageText ? std::string(top.m_SubPages[1]->m_pPageText) : "no text";
}

// A link's address is read with its references as characters where the
// test view follows it: a click on a link written "t&amp;j.htm" opens
// t&j.htm, in a page and in a frame.
TEST_F(LocalBrowseTest, ALinkIsFollowedWithItsReferencesAsCharacters) {
  pvtest::WriteFile(dir / "t&j.htm", "<body>tom and jerry</body>");
  const std::string text = "<body><a href=\"t&amp;j.htm\">link</a> text</body>";
  Browser b(dir.path(), text);
  plat::Responder r;  // no question: the file is there
  ClickLink(b, text, "link", "t&amp;j.htm");
  EXPECT_EQ(b.Shown(), "<body>tom and jerry</body>");
  EXPECT_EQ(FollowIntoFrame(dir.path(), "t&amp;j.htm"), "<body>tom and jerry</body>");
  EXPECT_TRUE(r.Done());
}

// A local file is found by the link's path, as a browser finds it: the
// query is dropped, the fragment still names the place.
TEST_F(LocalBrowseTest, ALocalLinkWithAQueryOpensItsFile) {
  const std::string q = "<body>query page <a name=end>end</a></body>";
  pvtest::WriteFile(dir / "q.htm", q);
  const std::string text =
      "<body><a href=\"q.htm?a=1&amp;b=2\">link</a> text <a href=\"q.htm?a=1#end\">place</a></body>";
  Browser b(dir.path(), text);
  CQuorinView& v = b.view();
  plat::Responder r;  // no question: the file is there
  ClickLink(b, text, "link", "q.htm?a=1&amp;b=2");
  EXPECT_EQ(b.Shown(), q);
  EXPECT_EQ(v.m_Browse.m_strLocation, (dir / "q.htm").string());
  v.OnBack();
  ClickLink(b, text, "place", "q.htm?a=1#end");
  EXPECT_EQ(b.Shown(), q);
  EXPECT_EQ(v.m_Page.m_nCaret, static_cast<int>(q.find("<a name=end>")));
  EXPECT_EQ(FollowIntoFrame(dir.path(), "q.htm?a=1&amp;b=2"), q);
  EXPECT_TRUE(r.Done());
}

// ---- Pages on the web

class WebBrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pvtest::WriteFile(web / "one.htm",
                      "<body><a href=\"two.htm\">two</a> <a href=\"file:///etc/hostname\">f</a></body>");
    pvtest::WriteFile(web / "two.htm", "<body>second page</body>");
    pvtest::WriteFile(script / "script.json", R"({
      "/slow.htm": {"status": 200, "body": "<body>slow</body>", "delay": 2.0}
    })");
    server = std::make_unique<pvtest::HttpServer>(web.path().string(), (script / "script.json").string());
  }
  pvtest::TempDir web, script, local;
  std::unique_ptr<pvtest::HttpServer> server;
};

TEST_F(WebBrowseTest, FetchedPagesFollowTheirLinksOnTheWebOnly) {
  Browser b(local.path(), "<body>home</body>");
  CQuorinView& v = b.view();
  const std::string one = server->url() + "/one.htm", two = server->url() + "/two.htm";
  v.NavigateTo(one);
  EXPECT_EQ(v.m_Browse.m_bLocalPage, 0);
  EXPECT_EQ(DownloadStatusText(v.m_Download), "Contacting Server for " + one);
  b.WaitForDownload();
  EXPECT_EQ(DownloadStatusText(v.m_Download), "Done");
  EXPECT_EQ(b.Shown(), pvtest::ReadFile(web / "one.htm"));
  EXPECT_EQ(v.m_Browse.m_strLocation, one);
  v.FollowLink("two.htm");
  b.WaitForDownload();
  EXPECT_EQ(b.Shown(), "<body>second page</body>");
  EXPECT_EQ(v.m_Browse.m_VisitedUrls, (std::vector<std::string>{(local / "start.htm").string(), one, two}));
  // A web page never opens a local file.
  for (const std::string link : {"file:///etc/hostname", "C:\\pages\\a.htm", "mailto:someone@example.com"}) {
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    v.FollowLink(link);
    ASSERT_EQ(r.asked().size(), 1u) << link;
    EXPECT_EQ(r.asked()[0].text, "Linked File \"" + link + "\" not found");
    EXPECT_EQ(v.m_Download.m_bDownloading, 0);
  }
  // Back to a web entry fetches it again, the index moved first.
  v.OnBack();
  EXPECT_EQ(v.m_Browse.m_nHistoryIndex, 1);
  b.WaitForDownload();
  EXPECT_EQ(b.Shown(), pvtest::ReadFile(web / "one.htm"));
  EXPECT_EQ(v.m_Browse.m_VisitedUrls.size(), 3u);
  // Back to the local first page.
  v.OnBack();
  EXPECT_EQ(v.m_Browse.m_bLocalPage, 1);
  EXPECT_EQ(b.Shown(), "<body>home</body>");
}

TEST_F(WebBrowseTest, ALinkDuringADownloadCancelsItAndIsFetchedAfterwards) {
  Browser b(local.path(), "<body>home</body>");
  CQuorinView& v = b.view();
  const std::string slow = server->url() + "/slow.htm", two = server->url() + "/two.htm";
  v.NavigateTo(slow);
  ASSERT_EQ(v.m_Download.m_bDownloading, 1);
  v.FollowLink(two);
  EXPECT_EQ(v.m_Download.m_strQueuedUrl, two);
  EXPECT_EQ(DownloadStatusText(v.m_Download), "Contacting Server for " + two);
  b.WaitForDownload();
  b.WaitForDownload();
  EXPECT_EQ(b.Shown(), "<body>second page</body>");
  EXPECT_EQ(v.m_Browse.m_VisitedUrls.back(), two);
  // Stop Download alone: the download ends without a page.
  v.NavigateTo(slow);
  v.OnStopDownload();
  EXPECT_EQ(DownloadStatusText(v.m_Download), "Canceling Current Download");
  b.WaitForDownload();
  EXPECT_EQ(DownloadStatusText(v.m_Download), "Done");
  EXPECT_EQ(b.Shown(), "<body>second page</body>");
}

TEST_F(WebBrowseTest, LoginsOfAnAddressAreNeitherKeptNorShown) {
  Browser b(local.path(), "<body>home</body>");
  CQuorinView& v = b.view();
  const std::string withLogin = "http://user:secret@127.0.0.1:" + std::to_string(server->port()) + "/two.htm";
  v.NavigateTo(withLogin);
  EXPECT_EQ(DownloadStatusText(v.m_Download).find("secret"), std::string::npos);
  b.WaitForDownload();
  EXPECT_EQ(v.m_Browse.m_strLocation, server->url() + "/two.htm");
  for (const std::string& entry : v.m_Browse.m_VisitedUrls) EXPECT_EQ(entry.find("secret"), std::string::npos);
}

TEST(BrowseAddresses, UserInfoIsRemovedFromTheAuthorityOnly) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"http://u:p@host/a.htm", "http://host/a.htm"},
      {"https://u@host:8080/x?y=1", "https://host:8080/x?y=1"},
      {"http://host/a@b.htm", "http://host/a@b.htm"},
      {"http://host", "http://host"},
      {"/home/u/a@b.htm", "/home/u/a@b.htm"},
      {"mailto:a@b.c", "mailto:a@b.c"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripUrlUserInfo(c.in), c.out) << c.in;
  EXPECT_TRUE(IsRemoteAddress("HTTP://h"));
  EXPECT_TRUE(IsRemoteAddress("https://h"));
  EXPECT_FALSE(IsRemoteAddress("http:"));
  EXPECT_FALSE(IsRemoteAddress("/srv/http:/a"));
}

}  // namespace
