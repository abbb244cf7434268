// Every reference a page's tags make, one table of cases: the crawl records
// and checks it, the local copy copies what it names, and a move rewrites
// it so that the site keeps working; from a folder on disk and over a
// loopback web server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "site/site_copy.h"
#include "site/site_driver.h"
#include "site/site_links.h"
#include "site/site_map_doc.h"
#include "site/site_rewrite.h"
#include "site_test_support.h"
#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using sitetest::CopySite;
using sitetest::Crawl;
using sitetest::RecordingHost;
using Strings = std::vector<std::string>;

// One reference: the tag as a page writes it, "{}" where its link goes,
// and the file it names below the site's folder.
struct RefCase {
  const char* markup;
  const char* file;
  uint16_t kind;
  bool page;  // a page the crawl follows (else a file it lists)
};

const RefCase kRefs[] = {
    {"<a href=\"{}\">a</a>", "a.htm", LINK_KIND_PLAIN, true},
    {"<map name=\"m\"><area shape=\"rect\" coords=\"0,0,9,9\" href=\"{}\"></map>", "about/team.htm", LINK_KIND_PLAIN,
     true},
    {"<frame src=\"{}\">", "frame.htm", LINK_KIND_EMBEDDED, true},
    {"<iframe src=\"{}\"></iframe>", "inner.htm", LINK_KIND_EMBEDDED, true},
    {"<img src=\"{}\" usemap=\"#m\">", "img/map.gif", LINK_KIND_IMAGE_MAP, false},
    {"<img src=\"{}\" alt=\"p\">", "img/pic.gif", LINK_KIND_EMBEDDED, false},
    {"<img dynsrc=\"{}\">", "media/clip.avi", LINK_KIND_EMBEDDED, false},
    {"<img lowsrc=\"{}\">", "img/low.gif", LINK_KIND_EMBEDDED, false},
    {"<body background=\"{}\" bgcolor=\"#ffffff\">", "img/bg.gif", LINK_KIND_EMBEDDED, false},
    {"<table background=\"{}\">", "img/table.gif", LINK_KIND_EMBEDDED, false},
    {"<td background=\"{}\">", "img/cell.gif", LINK_KIND_EMBEDDED, false},
    {"<th background=\"{}\">", "img/head.gif", LINK_KIND_EMBEDDED, false},
    {"<input type=\"image\" src=\"{}\">", "img/go.gif", LINK_KIND_EMBEDDED, false},
    {"<embed src=\"{}\">", "media/tune.mid", LINK_KIND_PLAIN, false},
    {"<bgsound src=\"{}\">", "media/loop.wav", LINK_KIND_PLAIN, false},
    {"<script src=\"{}\"></script>", "js/site.js", LINK_KIND_PLAIN, false},
    // A style sheet is read for its references as a page is.
    {"<link rel=\"stylesheet\" href=\"{}\">", "css/site.css", LINK_KIND_PLAIN, true},
    {"<applet code=\"A.class\" codebase=\"{}\">", "java/clock.jar", LINK_KIND_PLAIN, false},
    {"<object codebase=\"{}\">", "ocx/player.cab", LINK_KIND_PLAIN, false},
};

std::string WithLink(const char* markup, const std::string& link) {
  std::string text = markup;
  text.replace(text.find("{}"), 2, link);
  return text;
}

// The page that makes every reference of the table, each link made by
// `linkOf` from the case's file.
template <class F>
std::string PageOfAllReferences(F linkOf) {
  std::string text = "<html><head><title>All</title></head>\n";
  for (const RefCase& c : kRefs) text += WithLink(c.markup, linkOf(c)) + "\n";
  return text + "</html>\n";
}

// A site folder: index.htm makes every reference; every file exists.
struct ReferenceSite {
  pvtest::TempDir dir;
  std::string root = dir.path().string();

  ReferenceSite() {
    pvtest::WriteFile(dir / "index.htm", PageOfAllReferences([](const RefCase& c) { return std::string(c.file); }));
    for (const RefCase& c : kRefs) {
      fs::create_directories((dir / c.file).parent_path());
      pvtest::WriteFile(dir / c.file, c.page ? "<title>page</title>" : std::string("bytes of ") + c.file);
    }
  }
  std::string Path(const std::string& name) const { return root + "/" + name; }
};

// What the crawl of `start` recorded for every reference of its page:
// the link with its kind, a page recorded, a file listed; nothing missing.
void ExpectEveryReferenceRecorded(const SiteSession& s, const std::string& start, const std::string& base) {
  const SiteLinkList* links = s.Links(start);
  const SiteKindList* kinds = s.Kinds(start);
  ASSERT_TRUE(links && kinds);
  for (const RefCase& c : kRefs) {
    SCOPED_TRACE(c.markup);
    const std::string target = base + "/" + c.file;
    const auto at = std::find(links->links.begin(), links->links.end(), target);
    ASSERT_NE(at, links->links.end());
    EXPECT_EQ(kinds->kinds[static_cast<size_t>(at - links->links.begin())], c.kind);
    if (c.page) {
      EXPECT_TRUE(s.HasPage(target));
    } else {
      EXPECT_GE(FindStringInList(s.m_arrReferencedFiles, target), 0);
    }
  }
  EXPECT_EQ(s.m_arrMissingFiles, Strings{});
}

TEST(SiteReferences, TheCrawlRecordsAndChecksEveryReference) {
  ReferenceSite site;
  SiteSession s;
  RecordingHost host;
  Crawl(s, host, site.Path("index.htm"));
  ExpectEveryReferenceRecorded(s, site.Path("index.htm"), site.root);

  // A reference to a file that is not there is a broken link, whatever names it.
  for (const RefCase& c : kRefs) {
    SCOPED_TRACE(c.markup);
    pvtest::TempDir other;
    pvtest::WriteFile(other / "index.htm", WithLink(c.markup, "gone/none.htm"));
    SiteSession t;
    RecordingHost h;
    Crawl(t, h, (other / "index.htm").string());
    EXPECT_GE(FindStringInList(t.m_arrMissingFiles, (other / "gone/none.htm").string()), 0);
  }
}

TEST(SiteReferences, TheCopyHoldsEveryFileAReferenceNames) {
  ReferenceSite site;
  pvtest::HttpServer server(site.root);
  const struct {
    const char* name;
    std::string start, base;
  } sources[] = {
      {"from disk", site.Path("index.htm"), site.root},
      {"over the web", server.url() + "/index.htm", server.url()},
  };
  for (const auto& from : sources) {
    SCOPED_TRACE(from.name);
    pvtest::TempDir copy;
    SiteSession s;
    RecordingHost host;
    CopySite(s, host, from.start, copy.path().string());
    EXPECT_EQ(host.messages, Strings{});
    ExpectEveryReferenceRecorded(s, from.start, from.base);
    for (const RefCase& c : kRefs) {
      SCOPED_TRACE(c.markup);
      ASSERT_TRUE(fs::exists(copy / c.file));
      if (!c.page) {
        EXPECT_EQ(pvtest::ReadFile(copy / c.file), std::string("bytes of ") + c.file);
      }
    }
  }
}

// Over the web a file is known to be missing once the copy asks for it.
TEST(SiteReferences, AMissingBackgroundOverTheWebIsABrokenLink) {
  pvtest::TempDir dir;
  fs::create_directories(dir / "served");
  pvtest::WriteFile(dir / "served/index.htm", "<body background=\"img/none.gif\">");
  pvtest::HttpServer server((dir / "served").string());
  fs::create_directories(dir / "copy");
  SiteSession s;
  RecordingHost host;
  CopySite(s, host, server.url() + "/index.htm", (dir / "copy").string());
  EXPECT_EQ(s.m_arrMissingFiles, Strings{server.url() + "/img/none.gif"});
}

// Renamed targets: every reference of the page names the new name; the
// page's other bytes stay as they were.
TEST(SiteReferences, RenamingWhatAPageNamesRewritesEveryReference) {
  ReferenceSite site;
  SiteSession s;
  RecordingHost host;
  Crawl(s, host, site.Path("index.htm"));
  auto renamed = [](const RefCase& c) {
    const std::string file = c.file;
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? "new-" + file : file.substr(0, slash + 1) + "new-" + file.substr(slash + 1);
  };
  std::vector<SiteMove> moves;
  for (const RefCase& c : kRefs) moves.push_back({site.Path(c.file), site.Path(renamed(c)), "", ""});
  ASSERT_EQ(CheckMoves(s, moves), "");
  StartRewritePass(s, &host, moves);
  RunCrawlToEnd(s, host);
  EXPECT_EQ(host.messages, Strings{});
  EXPECT_EQ(pvtest::ReadFile(site.dir / "index.htm"), PageOfAllReferences(renamed));
  // The site crawled again under its new names is whole.
  EXPECT_EQ(s.m_arrMissingFiles, Strings{});
  for (const RefCase& c : kRefs) EXPECT_TRUE(fs::exists(site.dir / renamed(c))) << c.file;
}

// A page moved into another folder: every reference it makes still names
// its file, relative to the page's new place.
TEST(SiteReferences, MovingAPageKeepsEveryReferenceWorking) {
  ReferenceSite site;
  pvtest::WriteFile(site.dir / "contact.htm", pvtest::ReadFile(site.dir / "index.htm"));
  pvtest::WriteFile(site.dir / "index.htm", "<a href=\"contact.htm\">c</a>");
  SiteSession s;
  RecordingHost host;
  Crawl(s, host, site.Path("index.htm"));
  ASSERT_TRUE(s.HasPage(site.Path("contact.htm")));
  const std::vector<SiteMove> moves = {{site.Path("contact.htm"), site.Path("about/contact.htm"), "All", "All"}};
  ASSERT_EQ(CheckMoves(s, moves), "");
  StartRewritePass(s, &host, moves);
  RunCrawlToEnd(s, host);
  EXPECT_EQ(host.messages, Strings{});
  // team.htm is in about/ too: it is named from there without "../".
  EXPECT_EQ(pvtest::ReadFile(site.dir / "about/contact.htm"), PageOfAllReferences([](const RefCase& c) {
              const std::string file = c.file;
              return file.rfind("about/", 0) == 0 ? file.substr(6) : "../" + file;
            }));
  EXPECT_EQ(pvtest::ReadFile(site.dir / "index.htm"), "<a href=\"about/contact.htm\">c</a>");
  ExpectEveryReferenceRecorded(s, site.Path("about/contact.htm"), site.root);
}

// What the crawl follows and what the rewrite rewrites come from one table:
// a tag of each row is recorded by the crawl and rewritten by a move.
TEST(SiteReferences, TheCrawlAndTheRewriteReadOneTable) {
  for (const SiteRefAttr& r : SiteReferenceTable()) {
    if (r.role == SiteRefRole::kAnchor) continue;
    SCOPED_TRACE(std::string(r.tag) + " " + std::string(r.attr));
    std::string tag = "<" + std::string(r.tag) + " " + std::string(r.attr) + "=\"x.htm\"";
    if (!r.onlyWith.empty()) tag += " " + std::string(r.onlyWith) + "=\"" + std::string(r.onlyWithWord) + "\"";
    tag += ">";
    SiteCrawlResult scanned;
    ScanSitePage(tag, "/s/p.htm", scanned);
    // Where a form sends is not listed, only kept working.
    EXPECT_EQ(scanned.links, r.role == SiteRefRole::kFormTarget ? Strings{} : Strings{"/s/x.htm"});
    SiteSession s;
    s.m_strStartPage = "/s/index.htm";
    s.m_arrMoveOldPaths = {"/s/x.htm"};
    s.m_arrMoveNewPaths = {"/s/y.htm"};
    s.m_arrMoveOldTitles = s.m_arrMoveNewTitles = {""};
    std::string text = tag;
    EXPECT_TRUE(RewritePageText(s, "/s/p.htm", text));
    EXPECT_NE(text.find("=\"y.htm\""), std::string::npos) << text;
  }
}

}  // namespace
