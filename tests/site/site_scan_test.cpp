// What the crawler records of one page's tags, and which targets it follows.
#include <gtest/gtest.h>

#include "site/site_crawl.h"
#include "site/site_tree.h"

namespace {

using Links = std::vector<std::string>;
using Kinds = std::vector<uint16_t>;

SiteCrawlResult Scan(const std::string& text, const std::string& page = "/s/index.htm") {
  SiteCrawlResult r;
  ScanSitePage(text, page, r);
  return r;
}

TEST(SiteScan, LinksAndTheirKinds) {
  struct Case {
    const char* text;
    Links links;
    Kinds kinds;
  } cases[] = {
      // A named link is a place and a link.
      {"<a name=top href=x.htm>", {"#top", "/s/x.htm"}, {0, 0}},
      {"<a href=\"#top\">", {"##top"}, {0}},
      {"<A HREF=b.htm#sec><a href=b.htm>", {"/s/b.htm", "/s/b.htm#sec"}, {0, 0}},
      {"<img src=m.gif usemap=#m>", {"/s/m.gif"}, {5}},
      {"<img src=a.gif dynsrc=a.avi>", {"/s/a.gif", "/s/a.avi"}, {4, 4}},
      {"<frame src=f.htm><frame src=#x>", {"/s/f.htm"}, {4}},
      {"<embed src=s.wav><script src=j.js><applet codebase=ap><object codebase=ob>",
       {"/s/s.wav", "/s/j.js", "/s/ap", "/s/ob"}, {0, 0, 0, 0}},
      // A comment is passed over only up to its first '>'.
      {"<!-- old > <a href=c.htm> -->", {"/s/c.htm"}, {0}},
      {"<a href=\"\"><a>", {}, {}},
      // Image buttons and style sheets only; a place of the page from an image map.
      {"<input type=text src=t.gif><INPUT TYPE=Image SRC=b.gif>", {"/s/b.gif"}, {4}},
      {"<link rel=next href=n.htm><link rel=\"alternate StyleSheet\" href=c.css>", {"/s/c.css"}, {0}},
      {"<area href=#top><area href=m.htm#x><iframe src=#y>", {"##top", "/s/m.htm", "/s/m.htm#x"}, {0, 0, 0}},
      {"<img src=a.gif lowsrc=l.gif usemap=#m><td background=t.gif><bgsound src=s.wav>",
       {"/s/a.gif", "/s/l.gif", "/s/t.gif", "/s/s.wav"}, {5, 5, 4, 0}},
  };
  for (const Case& c : cases) {
    const SiteCrawlResult r = Scan(c.text);
    EXPECT_EQ(r.links, c.links) << c.text;
    EXPECT_EQ(r.kinds, c.kinds) << c.text;
  }
}

TEST(SiteScan, TitleFlagsAndCandidates) {
  SiteCrawlResult r = Scan("<title>\r\nHome\nPage</title><frameset><form><a href=b.htm#x><a href=b.htm>");
  EXPECT_EQ(r.title, "Home Page");
  EXPECT_EQ(r.flags, PAGE_FLAG_FRAMESET | PAGE_FLAG_FORM);
  ASSERT_EQ(r.candidates.size(), 2u);  // the driver queues the page once
  EXPECT_EQ(r.candidates[0].target, "/s/b.htm");
  r = Scan("<img src=a.gif><img src=http://srv/b.gif>");
  ASSERT_EQ(r.files.size(), 2u);
  EXPECT_TRUE(r.files[0].imgSrc);
  EXPECT_TRUE(r.files[0].missing);
  EXPECT_FALSE(r.files[1].missing);  // web files are not checked
  EXPECT_EQ(r.files[0].srcAsWritten, "a.gif");
}

TEST(SiteScan, WhichTargetsAreCrawled) {
  struct Case {
    const char* target;
    const char* start;
    bool crawled;
  } cases[] = {
      {"/s/a.htm", "/s/index.htm", true},
      {"/s/a.HTML", "/s/index.htm", true},
      {"/s/a.asp", "/s/index.htm", false},
      {"/s/a.gif", "/s/index.htm", false},
      {"/s/folder", "/s/index.htm", true},
      {"http://srv/a.htm", "/s/index.htm", false},  // a local crawl stays local
      {"http://srv/a.htm", "http://srv/index.htm", true},
      {"https://srv/dir/", "http://srv/index.htm", true},
      {"http://other/a.htm", "http://srv/index.htm", false},
      {"http://www.example.com", "http://www.example.com/", true},
      {"mailto:me@x", "/s/index.htm", false},
      {"ftp://srv/a.htm", "/s/index.htm", false},
      {"news:group", "/s/index.htm", false},
      // Queued, then refused by the loader and listed as missing.
      {"file:///etc/passwd", "/s/index.htm", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCrawlablePage(c.target, c.start), c.crawled) << c.target;
}

TEST(SiteScan, LoaderNeverOpensOtherSchemesAsFiles) {
  std::string text;
  EXPECT_FALSE(LoadSitePage("file:///etc/hostname", text));
  EXPECT_FALSE(LoadSitePage("/no/such/page.htm", text));
}

}  // namespace
