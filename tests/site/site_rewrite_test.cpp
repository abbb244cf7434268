// Moving pages: the links of the pages that refer to them are rewritten,
// the files move, clashes are refused and a failed write loses nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "site/site_driver.h"
#include "site/site_rewrite.h"
#include "site_test_support.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

struct SiteFolder {
  pvtest::TempDir dir;
  std::string root = dir.path().string();
  SiteSession s;
  sitetest::RecordingHost host;

  SiteFolder() {
    fs::create_directories(dir / "sub");
    pvtest::WriteFile(dir / "index.htm",
                      "<head><title>Home</title></head><A HREF=a.htm#part CLASS=x>A</a> <img src=pic.gif>"
                      "<a href=mailto:me@example.com>m</a>");
    pvtest::WriteFile(dir / "a.htm", "<html><head><title>\nOld A</title></head><body><a href=index.htm>home</a><img src=pic.gif alt=a\"b>");
    pvtest::WriteFile(dir / "sub/b.htm", "<a href=../a.htm>up</a><a href=../index.htm>home</a>");
    pvtest::WriteFile(dir / "untouched.htm", "<p>nothing to change</p>");
    pvtest::WriteFile(dir / "pic.gif", "GIF89a");
    // index links sub/b.htm and untouched.htm too.
    pvtest::WriteFile(dir / "index.htm", pvtest::ReadFile(dir / "index.htm") + "<a href=sub/b.htm>b</a><a href=untouched.htm>u</a>");
    sitetest::Crawl(s, host, root + "/index.htm");
  }
  std::string Path(const std::string& name) const { return root + "/" + name; }
};

TEST(SiteRewrite, MovingAPageRewritesTheLinksToItAndMovesTheFile) {
  SiteFolder site;
  ASSERT_EQ(site.s.m_mapTitles[site.Path("a.htm")], "Old A");
  struct stat before;
  ASSERT_EQ(::stat(site.Path("untouched.htm").c_str(), &before), 0);
  const std::vector<SiteMove> moves = {{site.Path("a.htm"), site.Path("renamed.htm"), "Old A", "New A"}};
  ASSERT_EQ(CheckMoves(site.s, moves), "");
  StartRewritePass(site.s, &site.host, moves);
  RunCrawlToEnd(site.s, site.host);
  EXPECT_TRUE(site.host.messages.empty());
  EXPECT_FALSE(fs::exists(site.dir / "a.htm"));
  // The fragment stays; only the address changes, the tag keeps its own
  // spelling, case and quoting.
  EXPECT_EQ(pvtest::ReadFile(site.dir / "index.htm"),
            "<head><title>Home</title></head><A HREF=renamed.htm#part CLASS=x>A</a> "
            "<img src=pic.gif><a href=mailto:me@example.com>m</a>"
            "<a href=sub/b.htm>b</a><a href=untouched.htm>u</a>");
  EXPECT_EQ(pvtest::ReadFile(site.dir / "renamed.htm"),
            "<html><head><title>\nNew A</title></head><body><a href=index.htm>home</a>"
            "<img src=pic.gif alt=a\"b>");
  // A page in another folder of the site names the moved page relative to
  // itself, so the link still works once the site is published.
  EXPECT_EQ(pvtest::ReadFile(site.dir / "sub/b.htm"), "<a href=../renamed.htm>up</a><a href=../index.htm>home</a>");
  struct stat after;
  ASSERT_EQ(::stat(site.Path("untouched.htm").c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);  // not written again
  // The site was crawled again under its new names.
  EXPECT_TRUE(site.s.HasPage(site.Path("renamed.htm")));
  EXPECT_FALSE(site.s.HasPage(site.Path("a.htm")));
  EXPECT_EQ(site.s.m_mapTitles[site.Path("renamed.htm")], "New A");
}

// After pages move between folders every link of the site is relative and
// names a file that exists.
TEST(SiteRewrite, MovesBetweenFoldersKeepEveryLinkRelativeAndWorking) {
  SiteFolder site;
  const std::vector<SiteMove> moves = {{site.Path("a.htm"), site.Path("sub/deep/a2.htm"), "Old A", "Old A"},
                                       {site.Path("sub/b.htm"), site.Path("b.htm"), "", ""},
                                       {site.Path("untouched.htm"), site.Path("sub/u.htm"), "", ""}};
  ASSERT_EQ(CheckMoves(site.s, moves), "");
  StartRewritePass(site.s, &site.host, moves);
  RunCrawlToEnd(site.s, site.host);
  EXPECT_TRUE(site.host.messages.empty());
  EXPECT_EQ(pvtest::ReadFile(site.dir / "sub/deep/a2.htm"),
            "<html><head><title>\nOld A</title></head><body><a href=../../index.htm>home</a>"
            "<img src=../../pic.gif alt=a\"b>");
  int checked = 0;
  for (const char* name : {"index.htm", "b.htm", "sub/deep/a2.htm", "sub/u.htm"}) {
    const std::string page = site.Path(name);
    const std::string text = pvtest::ReadFile(page);
    EXPECT_EQ(text.find(site.root), std::string::npos) << name << ": " << text;
    SiteCrawlResult r;
    ScanSitePage(text, page, r);
    for (const std::string& link : r.links) {
      if (link[0] == '#' || link.rfind("mailto:", 0) == 0) continue;
      const std::string file = link.substr(0, link.find('#'));
      EXPECT_TRUE(fs::exists(file)) << name << " names " << link;
      ++checked;
    }
  }
  EXPECT_GE(checked, 8);
  EXPECT_TRUE(site.s.m_arrMissingFiles.empty());
}

TEST(SiteRewrite, MovingTheStartPageMovesTheCrawl) {
  SiteFolder site;
  StartRewritePass(site.s, &site.host, {{site.Path("index.htm"), site.Path("home.htm"), "Home", "Home"}});
  RunCrawlToEnd(site.s, site.host);
  EXPECT_EQ(site.s.m_strStartPage, site.Path("home.htm"));
  EXPECT_TRUE(site.s.HasPage(site.Path("home.htm")));
  EXPECT_EQ(pvtest::ReadFile(site.dir / "a.htm").find("index.htm"), std::string::npos);
}

TEST(SiteRewrite, TitlesAreAddedOrLeftAloneWhenEdited) {
  SiteFolder site;
  SiteSession& s = site.s;
  s.m_arrMoveOldPaths = {site.Path("p.htm")};
  s.m_arrMoveNewPaths = {site.Path("p.htm")};
  s.m_arrMoveOldTitles = {"Old"};
  s.m_arrMoveNewTitles = {"New"};
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"<head></head><body>", "<head><title>New</title></head><body>"},
      {"<head><body>", "<head><title>New</title><body>"},
      {"<title>Old</title>", "<title>New</title>"},
      // Edited since the crawl: never cut by the stored length.
      {"<title>Ol</title><p>d", "<title>Ol</title><p>d"},
      {"<title>Changed</title>", "<title>Changed</title>"},
  };
  for (const Case& c : cases) {
    std::string text = c.before;
    RewritePageText(s, site.Path("p.htm"), text);
    EXPECT_EQ(text, c.after) << c.before;
  }
}

TEST(SiteRewrite, ANameClashIsRefused) {
  SiteFolder site;
  EXPECT_EQ(CheckMoves(site.s, {{site.Path("a.htm"), site.Path("untouched.htm"), "", ""}}),
            site.Path("untouched.htm") + " already exists.");
  EXPECT_EQ(CheckMoves(site.s, {{site.Path("a.htm"), site.Path("n.htm"), "", ""},
                                {site.Path("sub/b.htm"), site.Path("n.htm"), "", ""}}),
            "Two items would be moved to " + site.Path("n.htm") + ".");
  EXPECT_EQ(CheckMoves(site.s, {{site.Path("a.htm"), site.Path("untouched.htm"), "", "", true}}), "");
  // A missing file pointed at an existing one (a fixed broken link) only
  // changes the links.
  EXPECT_EQ(CheckMoves(site.s, {{site.Path("gone.htm"), site.Path("untouched.htm"), "", ""}}), "");
  // A file that appears after the check is still not replaced, and no page
  // is rewritten for the move that could not be done.
  const std::string index = pvtest::ReadFile(site.dir / "index.htm");
  StartRewritePass(site.s, &site.host, {{site.Path("a.htm"), site.Path("late.htm"), "Old A", "Old A"}});
  pvtest::WriteFile(site.dir / "late.htm", "mine");
  RunCrawlToEnd(site.s, site.host);
  EXPECT_EQ(pvtest::ReadFile(site.dir / "late.htm"), "mine");
  EXPECT_TRUE(fs::exists(site.dir / "a.htm"));
  EXPECT_EQ(pvtest::ReadFile(site.dir / "index.htm"), index);
  ASSERT_EQ(site.host.messages.size(), 1u);
  EXPECT_EQ(site.host.messages[0], "These files could not be moved:\n" + site.Path("a.htm") + " -> " +
                                       site.Path("late.htm") + ": File exists\nNo file was moved and no page was changed.");
  // The next pass that works says nothing: a failure is told once.
  StartRewritePass(site.s, &site.host, {{site.Path("untouched.htm"), site.Path("kept.htm"), "", ""}});
  RunCrawlToEnd(site.s, site.host);
  EXPECT_TRUE(fs::exists(site.dir / "kept.htm"));
  EXPECT_EQ(site.host.messages.size(), 1u);
}

// Several moves, one of which cannot be done: those done before it are put
// back (a replaced file too, and the folders made for them go), and no page
// names a file that is not there.
TEST(SiteRewrite, AFailedMoveTakesBackTheMovesBeforeIt) {
  SiteFolder site;
  pvtest::WriteFile(site.dir / "sub/old.htm", "replaced");
  std::map<std::string, std::string> before;
  for (const auto& entry : fs::recursive_directory_iterator(site.dir.path()))
    if (entry.is_regular_file()) before[entry.path().string()] = pvtest::ReadFile(entry.path());
  const std::vector<SiteMove> moves = {{site.Path("a.htm"), site.Path("new/deep/a.htm"), "Old A", "Old A"},
                                       {site.Path("untouched.htm"), site.Path("sub/old.htm"), "", "", true},
                                       {site.Path("sub/b.htm"), site.Path("b.htm"), "", ""}};
  ASSERT_EQ(CheckMoves(site.s, moves), "");
  StartRewritePass(site.s, &site.host, moves);
  // Another program takes b.htm away before the pass moves it.
  fs::remove(site.dir / "sub/b.htm");
  before.erase(site.Path("sub/b.htm"));
  RunCrawlToEnd(site.s, site.host);
  std::map<std::string, std::string> after;
  for (const auto& entry : fs::recursive_directory_iterator(site.dir.path()))
    if (entry.is_regular_file()) after[entry.path().string()] = pvtest::ReadFile(entry.path());
  EXPECT_EQ(after, before);
  EXPECT_FALSE(fs::exists(site.dir / "new"));
  ASSERT_EQ(site.host.messages.size(), 1u);
  EXPECT_EQ(site.host.messages[0], "These files could not be moved:\n" + site.Path("sub/b.htm") + " -> " +
                                       site.Path("b.htm") +
                                       ": No such file or directory\nNo file was moved and no page was changed.");
  EXPECT_TRUE(site.s.HasPage(site.Path("a.htm")));
}

TEST(SiteRewrite, AFailedWriteLeavesThePageIntact) {
  SiteFolder site;
  // A page whose name leaves no room for the temporary file beside it.
  const std::string longName = std::string(250, 'p') + ".htm";
  const std::string page = "<a href=a.htm>a</a>";
  pvtest::WriteFile(site.dir / longName, page);
  SiteSession& s = site.s;
  s.m_arrMoveOldPaths = {site.Path("a.htm")};
  s.m_arrMoveNewPaths = {site.Path("b2.htm")};
  s.m_arrMoveOldTitles = s.m_arrMoveNewTitles = {""};
  s.m_arrToVisit = {site.Path(longName)};
  RewritePageLinks(s);
  EXPECT_EQ(pvtest::ReadFile(site.dir / longName), page);
  EXPECT_EQ(s.m_arrMoveFailures, Strings{site.Path(longName)});
}

// A form sends its fields to a page as a link leads there: a rename of that
// page, or a move of the page holding the form, keeps it sending there. Only
// the address changes: each tag keeps its own case, spacing and quoting.
TEST(SiteRewrite, AFormKeepsSendingToItsPage) {
  pvtest::TempDir dir;
  const std::string root = dir.path().string();
  pvtest::WriteFile(dir / "index.htm", "<a href=\"order.htm\">order</a>");
  const std::string form =
      "<form action=\"thanks.htm\" method=\"post\"><input type=\"submit\"></form><form action=\"\"></form>"
      "<FORM ACTION=thanks.htm METHOD=POST></FORM><form  Action = \"thanks.htm\"\r\nmethod=post>";
  pvtest::WriteFile(dir / "order.htm", form);
  pvtest::WriteFile(dir / "thanks.htm", "<title>Thanks</title>");
  const struct {
    const char* name;
    std::vector<SiteMove> moves;
    const char* page;      // where the form's page is afterwards
    const char* expected;  // its text
  } cases[] = {
      {"the page it sends to renamed", {{root + "/thanks.htm", root + "/done.htm", "", ""}}, "order.htm",
       "<form action=\"done.htm\" method=\"post\"><input type=\"submit\"></form><form action=\"\"></form>"
       "<FORM ACTION=done.htm METHOD=POST></FORM><form  Action = \"done.htm\"\r\nmethod=post>"},
      {"the page holding it moved", {{root + "/order.htm", root + "/shop/order.htm", "", ""}}, "shop/order.htm",
       "<form action=\"../thanks.htm\" method=\"post\"><input type=\"submit\"></form><form action=\"\"></form>"
       "<FORM ACTION=../thanks.htm METHOD=POST></FORM><form  Action = \"../thanks.htm\"\r\nmethod=post>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pvtest::WriteFile(dir / "order.htm", form);
    SiteSession s;
    sitetest::RecordingHost host;
    sitetest::Crawl(s, host, root + "/index.htm");
    ASSERT_EQ(CheckMoves(s, c.moves), "");
    StartRewritePass(s, &host, c.moves);
    RunCrawlToEnd(s, host);
    EXPECT_EQ(host.messages, Strings{});
    EXPECT_EQ(pvtest::ReadFile(dir / c.page), c.expected);
    // Back to the first names for the next case.
    fs::rename(c.moves[0].newPath, c.moves[0].oldPath);
  }
}

}  // namespace
