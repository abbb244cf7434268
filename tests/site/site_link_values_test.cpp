// What a link's value names: a link that also names a place is still a link,
// and a character reference in an address reads as its character ("a&amp;b.htm"
// names the file a&b.htm); the crawl follows and checks that file, the copy
// holds it under that name with the page kept as written, and a move writes
// its new links as well-formed page text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "site/site_driver.h"
#include "site/site_rewrite.h"
#include "site_test_support.h"
#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using sitetest::CopySite;
using sitetest::Crawl;
using sitetest::RecordedPages;
using sitetest::RecordingHost;
using Strings = std::vector<std::string>;

const std::string kIndex =
    "<title>Home</title><a name=\"team\" href=\"b.htm\">Team</a><a href=\"a&amp;b.htm#top\">ab</a>"
    "<img src=\"p&amp;q.gif\"><a href=\"http://example.invalid/x?a=1&amp;b=2\">out</a>";

struct ValueSite : sitetest::SiteFolder {
  ValueSite()
      : SiteFolder({{"index.htm", kIndex},
                    {"b.htm", "<title>B</title>"},
                    {"a&b.htm", "<title>AB</title><a name=\"top\"></a>"},
                    {"p&q.gif", "GIF89a-pq"}}) {}
};

TEST(SiteLinkValues, TheCrawlFollowsNamedLinksAndReadsReferencesInAddresses) {
  ValueSite site;
  pvtest::HttpServer server(site.root);
  const struct {
    const char* name;
    std::string base;
  } sources[] = {{"from disk", site.root}, {"over the web", server.url()}};
  for (const auto& from : sources) {
    SCOPED_TRACE(from.name);
    SiteSession s;
    RecordingHost host;
    const std::string start = from.base + "/index.htm";
    Crawl(s, host, start);
    EXPECT_EQ(host.messages, Strings{});
    EXPECT_EQ(RecordedPages(s), (Strings{from.base + "/a&b.htm", from.base + "/b.htm", start}));
    const SiteLinkList* links = s.Links(start);
    ASSERT_TRUE(links);
    EXPECT_EQ(links->links, (Strings{"#team", from.base + "/b.htm", from.base + "/a&b.htm",
                                     from.base + "/a&b.htm#top", from.base + "/p&q.gif",
                                     "http://example.invalid/x"}));
    EXPECT_EQ(s.m_arrReferencedFiles, Strings{from.base + "/p&q.gif"});
    EXPECT_EQ(s.m_arrMissingFiles, Strings{});
  }
}

TEST(SiteLinkValues, TheCopyHoldsTheFilesUnderTheNamesTheAddressesMean) {
  ValueSite site;
  pvtest::HttpServer server(site.root);
  const struct {
    const char* name;
    std::string start;
  } sources[] = {{"from disk", site.Path("index.htm")}, {"over the web", server.url() + "/index.htm"}};
  for (const auto& from : sources) {
    SCOPED_TRACE(from.name);
    pvtest::TempDir copy;
    SiteSession s;
    RecordingHost host;
    CopySite(s, host, from.start, copy.path().string());
    EXPECT_EQ(host.messages, Strings{});
    Strings names;
    for (const auto& entry : fs::directory_iterator(copy.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"a&b.htm", "b.htm", "index.htm", "p&q.gif", "savelocl.ptl"}));
    EXPECT_EQ(pvtest::ReadFile(copy / "index.htm"), "<meta name=PTLfile content=savelocl.ptl>" + kIndex);
    EXPECT_EQ(pvtest::ReadFile(copy / "p&q.gif"), "GIF89a-pq");
  }
}

// A move rewrites the named link too, and writes every new value as page
// text: '&' of a file name escaped, '&' of a web address as a reference.
TEST(SiteLinkValues, AMoveRewritesNamedLinksAndWritesWellFormedValues) {
  ValueSite site;
  SiteSession s;
  RecordingHost host;
  Crawl(s, host, site.Path("index.htm"));
  const std::vector<SiteMove> moves = {{site.Path("b.htm"), site.Path("team.htm"), "B", "B"},
                                       {site.Path("a&b.htm"), site.Path("x&y.htm"), "AB", "AB"},
                                       {site.Path("index.htm"), site.Path("sub/index.htm"), "Home", "Home"}};
  ASSERT_EQ(CheckMoves(s, moves), "");
  StartRewritePass(s, &host, moves);
  RunCrawlToEnd(s, host);
  EXPECT_EQ(host.messages, Strings{});
  EXPECT_EQ(pvtest::ReadFile(site.dir / "sub/index.htm"),
            "<title>Home</title><a name=\"team\" href=\"../team.htm\">Team</a><a href=\"../x%26y.htm#top\">ab</a>"
            "<img src=\"../p%26q.gif\"><a href=\"http://example.invalid/x?a=1&amp;b=2\">out</a>");
  EXPECT_TRUE(s.HasPage(site.Path("team.htm")));
  EXPECT_TRUE(s.HasPage(site.Path("x&y.htm")));
  EXPECT_EQ(s.m_arrMissingFiles, Strings{});
}

}  // namespace
