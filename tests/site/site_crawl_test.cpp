// Whole crawls through the driver: a fixture folder and loopback sites with
// redirects, refusals, missing pages, a slow server, NUL bytes and hostile
// links.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "site/site_driver.h"
#include "site/site_fetch.h"
#include "site_test_support.h"
#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

using sitetest::Crawl;
using sitetest::RecordedPages;
using sitetest::RecordingHost;
using Strings = std::vector<std::string>;

TEST(SiteCrawl, FixtureFolderGivesTheExpectedMap) {
  pvtest::TempDir dir;
  const std::string root = dir.path().string();
  // The links cover one case each: a plain page, a fragment that must not become part of the
  // page's key, a missing page and image, a file: address and a mailto: link, which ends up
  // neither among the pages nor among the missing files.
  std::filesystem::create_directories(dir / "sub");
  pvtest::WriteFile(dir / "index.htm",
                    "<title>Start</title><a href=a.htm>A</a><a href=sub/b.htm#part>B</a>"
                    "<a href=missing.htm>gone</a><img src=logo.gif><img src=nothere.gif>"
                    "<a href=\"file:///etc/passwd\">x</a><a href=mailto:me@example.com>m</a>");
  pvtest::WriteFile(dir / "a.htm", "<a href=index.htm>home</a><a href=missing.htm>again</a><img src=nothere.gif>");
  pvtest::WriteFile(dir / "sub/b.htm", "<frameset><frame src=../a.htm></frameset>");
  pvtest::WriteFile(dir / "logo.gif", "GIF89a");
  SiteSession s;
  RecordingHost host;
  Crawl(s, host, root + "/index.htm");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.updates, 1);
  EXPECT_EQ(RecordedPages(s), (Strings{root + "/a.htm", root + "/index.htm", root + "/sub/b.htm"}));
  EXPECT_EQ(s.m_mapTitles[root + "/index.htm"], "Start");
  EXPECT_EQ(s.m_mapPageFlags[root + "/sub/b.htm"], PAGE_FLAG_FRAMESET);
  // The page missing from two pages is tried for each; a missing image and
  // a file: address are listed once.
  Strings missing = s.m_arrMissingFiles;
  std::sort(missing.begin(), missing.end());
  // Local paths begin with "/", which sorts before the "f" of "file:", so the file: address comes
  // last.
  EXPECT_EQ(missing, (Strings{root + "/missing.htm", root + "/missing.htm", root + "/nothere.gif",
                              "file:///etc/passwd"}));
  // An image counts as referenced whether or not it exists: nothere.gif is in this list and in the
  // missing one. Two pages show it, but it is entered once.
  EXPECT_EQ(s.m_arrReferencedFiles, (Strings{root + "/logo.gif", root + "/nothere.gif"}));
  EXPECT_EQ(s.m_strSelectedPage, root + "/index.htm");
  EXPECT_FALSE(s.IsBusy());
}

TEST(SiteCrawl, StartPageThatCannotBeLoadedSaysSoOnce) {
  SiteSession s;
  RecordingHost host;
  // With no start page there is nothing to show: one message, no update of the views and no link
  // lists, but the progress display must still be closed.
  Crawl(s, host, "/no/such/folder/index.htm");
  EXPECT_EQ(host.messages, Strings{"Can't load that page"});
  EXPECT_EQ(host.updates, 0);
  EXPECT_TRUE(s.m_arrLinkLists.empty());
  EXPECT_FALSE(host.progressOpen);
}

// A small site served from a temporary folder. The order of the members matters: they are
// destroyed from last to first, so the server goes before the folder it serves from. The server is
// held by pointer because it can only start once the files and the script have been written.
struct LoopbackSite {
  pvtest::TempDir dir;
  std::unique_ptr<pvtest::HttpServer> server;
  std::string base;
  LoopbackSite(const std::map<std::string, std::string>& files, const std::string& script) {
    for (const auto& [name, body] : files) {
      // A name may hold a folder, as in "sub/deep0.htm", so its parent is created first.
      std::filesystem::create_directories((dir / name).parent_path());
      pvtest::WriteFile(dir / name, body);
    }
    pvtest::WriteFile(dir / "script.json", script);
    server = std::make_unique<pvtest::HttpServer>(dir.path().string(), (dir / "script.json").string());
    base = server->url();
  }
};

TEST(SiteFetcher, KnowsAServerOnThisMachineByItsAddress) {
  const struct {
    const char* address;
    bool here;
  } cases[] = {
      {"http://127.0.0.1:8080/a.htm", true},
      {"http://127.1.2.3/", true},
      {"HTTP://LocalHost:8000/index.htm", true},
      {"http://[::1]:8000/", true},
      {"https://user:pw@127.0.0.1/x", true},
      {"http://127.example.com/", false},
      {"http://localhost.example.com/", false},
      {"http://192.168.1.10/", false},
      {"http://example.com/127.0.0.1/", false},
      {"file:///srv/www/index.htm", false},
      {"/srv/www/index.htm", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsServerOnThisMachine(c.address), c.here) << c.address;
}

// A server on this machine that answers quickly gets one load at a time,
// the crawl's own page first; one whose answers take longer gets several.
// Every page expected comes either way.
TEST(SiteFetcher, AServerOnThisMachineGetsOneLoadAtATimeWhileItAnswersQuickly) {
  // The thresholds are far from the delays so that a busy machine does not tip the result:
  // immediate answers against 1000 ms, and answers after 200 ms against 10 ms.
  const struct {
    const char* name;
    double delaySeconds;  // of every answer
    double quickAnswerMs;
    bool oneAtATime;
  } cases[] = {
      {"quick answers", 0, 1000, true},
      {"slow answers", 0.2, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> files;
    std::string script = "{";
    for (int i = 0; i < 8; ++i) {
      const std::string name = "p" + std::to_string(i) + ".htm", body = "<title>" + std::to_string(i) + "</title>";
      files[name] = body;
      // Without a delay the script stays "{}" and the pages come from the files. With one, each
      // page gets an entry, and a comma goes before every entry but the first.
      if (c.delaySeconds > 0)
        script += std::string(i ? ", " : "") + "\"/" + name + "\": {\"status\": 200, \"body\": \"" + body +
                  "\", \"delay\": " + std::to_string(c.delaySeconds) + "}";
    }
    LoopbackSite site(files, script + "}");
    const auto page = [&site](int i) { return site.base + "/p" + std::to_string(i) + ".htm"; };
    SiteFetcher fetcher(30000, c.quickAnswerMs);
    // The seven other pages are announced before page 0 is asked for. Page 0 must still arrive
    // first, so Want has to overtake what was only expected.
    for (int i = 1; i < 8; ++i) fetcher.Expect(page(i), SiteFetcher::Kind::kPage);
    fetcher.Want(page(0), SiteFetcher::Kind::kPage);
    EXPECT_EQ(fetcher.Running(), 1u);
    Strings came;
    size_t most = 0;
    const auto start = std::chrono::steady_clock::now();
    // Ends when all eight addresses have come. The number of running loads is sampled after each
    // Run and its peak kept; the time limit turns a load that never ends into a failure instead of
    // a hang.
    while (came.size() < files.size()) {
      fetcher.Run(50);
      most = std::max(most, fetcher.Running());
      for (std::string& address : fetcher.TakeLoadedPages()) came.push_back(std::move(address));
      ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
    EXPECT_EQ(came.front(), page(0));
    if (c.oneAtATime) EXPECT_EQ(most, 1u);
    else EXPECT_GT(most, 1u);
    // An arrived address is only a notice. The body is fetched with Take, by address, and must
    // belong to that page and not to one loaded beside it.
    for (int i = 0; i < 8; ++i) {
      SiteLoad load;
      ASSERT_TRUE(fetcher.Take(page(i), load)) << i;
      EXPECT_TRUE(load.ok);
      EXPECT_EQ(load.body, files["p" + std::to_string(i) + ".htm"]);
    }
  }
}

TEST(SiteCrawl, LoopbackSiteWithRedirectsRefusalsAndNulBytes) {
  const std::string index =
      "<a href=moved.htm>m</a><a href=secret.htm>s</a><a href=nf.htm>n</a><a href=redir404.htm>r</a>"
      "<a href=nul.htm>z</a><a href=../../../a.htm>up</a><a href=\"file:///etc/passwd\">f</a>"
      "<a href=http://other.invalid/x.htm>other</a><img src=pic.gif>";
  // from404.htm exists on the server, so following the link in the 404 body would add it to the
  // recorded pages. hidden.htm does not exist and would turn up among the missing ones.
  LoopbackSite site(
      {{"index.htm", index},
       {"a.htm", "<title>A</title><a href=index.htm>home</a>"},
       {"from404.htm", "<title>Behind</title>"},
       {"afternul.htm", "x"},
       {"pic.gif", "GIF89a"}},
      R"({"/moved.htm": {"status": 302, "headers": {"location":"/a.htm"}},
          "/secret.htm": {"status": 401, "body": "<a href=hidden.htm>"},
          "/nf.htm": {"status": 404, "body": "<a href=from404.htm>"},
          "/redir404.htm": {"status": 301, "headers": {"Location": "/nf.htm"}},
          "/nul.htm": {"status": 200, "body": "<title>N\u0000ul</title><a h\u0000ref=afternul.htm>"}})");
  const std::string b = site.base;
  SiteSession s;
  RecordingHost host;
  // "../../../a.htm" climbs above the server's root and is held there, so it gives "/a.htm". The
  // link to another host is neither visited nor counted as missing.
  Crawl(s, host, b + "/index.htm");
  EXPECT_TRUE(host.messages.empty());
  // An error answer is no page: its body's links are not followed.
  EXPECT_EQ(RecordedPages(s), (Strings{b + "/a.htm", b + "/afternul.htm", b + "/index.htm", b + "/moved.htm",
                                       b + "/nul.htm"}));
  // The redirected page keeps its own key; NUL bytes are dropped, not cut at.
  EXPECT_EQ(s.m_mapTitles[b + "/moved.htm"], "A");
  // The title shows that the text after the NUL survives. That afternul.htm was recorded shows the
  // same for the attribute name, which reads "href" once the NUL is gone.
  EXPECT_EQ(s.m_mapTitles[b + "/nul.htm"], "Nul");
  Strings missing = s.m_arrMissingFiles;
  std::sort(missing.begin(), missing.end());
  // redir404.htm is listed under the address the page links to, although the failing answer came
  // from nf.htm behind the redirect.
  EXPECT_EQ(missing, (Strings{"file:///etc/passwd", b + "/nf.htm", b + "/redir404.htm", b + "/secret.htm"}));
}

TEST(SiteCrawl, StopEndsASlowFetchAndKeepsTheQueue) {
  // The slow answer takes 20 seconds and the test allows 10, so it can only pass if the stop cuts
  // the transfer short.
  LoopbackSite site({{"index.htm", "<a href=later.htm>l</a><a href=slow.htm>s</a>"}, {"later.htm", "x"}},
                    R"({"/slow.htm": {"status": 200, "body": "late", "delay": 20}})");
  SiteSession s;
  RecordingHost host;
  s.m_strStartPage = site.base + "/index.htm";
  s.StartCrawl(&host, s.m_strStartPage);
  // Tick until the slow page is being loaded.
  const auto start = std::chrono::steady_clock::now();
  // Of the two links the later one is loaded first, which leaves later.htm waiting in the queue at
  // this point. A tick that returns false had nothing to do, and the loop then sleeps briefly
  // instead of spinning.
  while (!(s.IsLoadingPage() && s.m_strFetchingPage == site.base + "/slow.htm")) {
    if (!RunSiteDriverTick(s, host)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
  s.RequestStop();
  // RequestStop does not finish the crawl by itself; the driver has to run on until the session
  // has wound up. The interrupted page then counts as missing, the unvisited one stays queued, and
  // the views are still updated once.
  RunCrawlToEnd(s, host);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(RecordedPages(s), Strings{site.base + "/index.htm"});
  EXPECT_EQ(s.m_arrMissingFiles, Strings{site.base + "/slow.htm"});
  EXPECT_EQ(s.m_arrToVisit, Strings{site.base + "/later.htm"});
  EXPECT_EQ(host.updates, 1);
}

// Closing the document ends every transfer at once: nothing is left
// running that could write into the closed site.
TEST(SiteCrawl, AbandonEndsTheLoadsAtOnce) {
  LoopbackSite site({}, R"({"/slow.htm": {"status": 200, "body": "late", "delay": 20}})");
  SiteSession s;
  RecordingHost host;
  s.m_strStartPage = site.base + "/slow.htm";
  s.StartCrawl(&host, s.m_strStartPage);
  // One tick is enough to have the load under way. After Abandon no more ticks are run, so the
  // session must be idle and its fetcher gone when the call returns.
  RunSiteDriverTick(s, host);
  ASSERT_TRUE(s.IsLoadingPage());
  const auto start = std::chrono::steady_clock::now();
  s.Abandon();  // what closing the document does
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(s.IsBusy());
  EXPECT_FALSE(s.m_pFetcher);
}

// A page that trickles in ends as missing once its time limit has passed,
// and the crawl says why.
TEST(SiteCrawl, APageOverItsTimeLimitIsMissingWithTheReason) {
  LoopbackSite site({{"index.htm", "<a href=trickle.htm>t</a><a href=a.htm>a</a>"}, {"a.htm", "<title>A</title>"}},
                    R"({"/trickle.htm": {"status": 200, "body": "<title>never</title>", "trickle": 1.0}})");
  SiteSession s;
  RecordingHost host;
  // Has to be set before the crawl starts its loads. The 1000 ms appear in the message as "1
  // seconds".
  s.m_nPageTimeLimitMs = 1000;
  const auto start = std::chrono::steady_clock::now();
  Crawl(s, host, site.base + "/index.htm");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  // a.htm is recorded as well, so one page that runs out of time does not end the crawl.
  EXPECT_EQ(RecordedPages(s), (Strings{site.base + "/a.htm", site.base + "/index.htm"}));
  EXPECT_EQ(s.m_arrMissingFiles, Strings{site.base + "/trickle.htm"});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(site.base + "/trickle.htm: not loaded within 1 seconds"), std::string::npos)
      << host.messages[0];
}

// Pages loaded several at a time are still taken in the queue's order: a
// site crawled over HTTP gives the same tree as the same files from disk.
TEST(SiteCrawl, LoopbackCrawlMatchesTheCrawlFromDisk) {
  std::map<std::string, std::string> files;
  for (int i = 0; i < 500; ++i) {
    std::string page = "<title>Page " + std::to_string(i) + "</title>";
    // Targets run to p519 but only p0 to p499 exist, so some links are dead: page 71 with k = 1
    // gives 497 + 13 + 1 = 511. The links also jump about and repeat, which makes the order of the
    // queue matter.
    for (int k = 0; k < 6; ++k) page += "<a href=p" + std::to_string((i * 7 + k * 13 + 1) % 520) + ".htm>x</a>";
    // Every fiftieth page links a deep page, but only those for multiples of 100 are written, so
    // deep50, deep150 and so on are missing. Of the three images only img0.gif exists.
    if (i % 50 == 0) page += "<a href=sub/deep" + std::to_string(i) + ".htm>d</a><img src=img" + std::to_string(i % 3) + ".gif>";
    files["p" + std::to_string(i) + ".htm"] = page;
  }
  // p0 already links p1 (k = 0 gives 1), so this makes it name the same page twice.
  files["p0.htm"] += "<a href=p1.htm>first</a>";
  for (int i = 0; i < 500; i += 100) files["sub/deep" + std::to_string(i) + ".htm"] = "<a href=../p3.htm>up</a>";
  files["img0.gif"] = "GIF89a";
  LoopbackSite site(files, "{}");
  // Cuts off the address or folder in front, so that entries from both crawls can be compared. It
  // sorts, so it serves only where order is of no interest.
  auto relative = [](const std::vector<std::string>& list, const std::string& base) {
    Strings out;
    for (const std::string& entry : list) out.push_back(entry.substr(base.size()));
    std::sort(out.begin(), out.end());
    return out;
  };
  SiteSession web, disk;
  RecordingHost webHost, diskHost;
  Crawl(web, webHost, site.base + "/p0.htm");
  const std::string root = site.dir.path().string();
  Crawl(disk, diskHost, root + "/p0.htm");
  EXPECT_EQ(relative(RecordedPages(web), site.base), relative(RecordedPages(disk), root));
  // Two crawls that both broke off early could also agree; this makes sure that most of the site
  // was visited.
  EXPECT_GT(RecordedPages(web).size(), 400u);
  // The order of the missing pages shows the pages were taken in one order.
  Strings webMissing, diskMissing;
  // These lists are not passed through the sorting helper, since their order is what is compared.
  // Images are left out; only pages go through the queue.
  for (const std::string& m : web.m_arrMissingFiles)
    if (m.find(".htm") != std::string::npos) webMissing.push_back(m.substr(site.base.size()));
  for (const std::string& m : disk.m_arrMissingFiles)
    if (m.find(".htm") != std::string::npos) diskMissing.push_back(m.substr(root.size()));
  EXPECT_EQ(webMissing, diskMissing);
  EXPECT_FALSE(webMissing.empty());
}

}  // namespace
