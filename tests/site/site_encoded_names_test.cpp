// Names with spaces and accents: pages link them percent-encoded
// ("My%20Page.htm"); the crawl finds the files, the tree shows the names a
// user knows, the copy writes them under those names and keeps the links
// as written, and a move writes its links encoded the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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
using sitetest::RecordedPages;
using sitetest::RecordingHost;
using Strings = std::vector<std::string>;

// "%C3%A9" in the link and the bytes C3 A9 in the link's text are the same accented letter in
// UTF-8, once escaped and once plain. A C++ hex escape takes in every hex digit that follows it,
// so the character after "\xA9" must not be one; here it is "<".
const std::string kIndex =
    "<title>Home</title><a href=\"My%20Page.htm\">mine</a><a href=\"caf%C3%A9.htm#menu\">caf\xC3\xA9</a>"
    "<img src=\"pic%20one.gif\">";

// The files lie on disk under their decoded names while index.htm links them escaped, so a link is
// only found if it is decoded first.
struct EncodedSite : sitetest::SiteFolder {
  EncodedSite()
      : SiteFolder({{"index.htm", kIndex},
                    {"My Page.htm", "<title>Mine</title><a href=\"index.htm\">home</a>"},
                    {"caf\xC3\xA9.htm", "<title>Cafe</title><a name=\"menu\">"},
                    {"pic one.gif", "GIF89a-one"}}) {}
};

// The labels of the tree's start page's children, in the order shown.
Strings ChildLabels(CSiteMapDoc& doc) {
  // The view lives on this function's stack, so it has to be taken off the document again before
  // returning; otherwise the document would keep a pointer to a view that is gone. OnUpdate is
  // called by hand to fill the tree, whose root is the start page.
  CSiteMapView view;
  doc.AddView(&view);
  view.OnUpdate(nullptr, {}, nullptr);
  const plat::TreeCtrl& tree = view.GetTreeCtrl();
  Strings labels;
  for (plat::HTREEITEM i = tree.GetChildItem(tree.GetRootItem()); i; i = tree.GetNextSiblingItem(i))
    labels.push_back(tree.GetItemText(i));
  doc.RemoveView(&view);
  // Sorted by bytes, so that callers can compare with a fixed list: "My Page.htm" comes before the
  // accented name because capitals sort first.
  std::sort(labels.begin(), labels.end());
  return labels;
}

TEST(SiteEncodedNames, TheCrawlFromDiskFindsTheFilesAndShowsTheirNames) {
  EncodedSite site;
  CSiteMapDoc doc;
  RecordingHost host;
  Crawl(doc, host, site.Path("index.htm"));
  EXPECT_EQ(host.messages, Strings{});
  // The link to the accented page carries "#menu", but the page is recorded without it. The keys
  // are the decoded paths, the same as the names on disk.
  EXPECT_EQ(RecordedPages(doc),
            (Strings{site.Path("My Page.htm"), site.Path("caf\xC3\xA9.htm"), site.Path("index.htm")}));
  EXPECT_EQ(doc.m_arrReferencedFiles, Strings{site.Path("pic one.gif")});
  EXPECT_EQ(doc.m_arrMissingFiles, Strings{});
  // A label is the file's name followed by the page's title. The text of the link, "mine", does
  // not appear in it.
  EXPECT_EQ(ChildLabels(doc), (Strings{"My Page.htm, Mine", "caf\xC3\xA9.htm, Cafe"}));
}

TEST(SiteEncodedNames, TheCopyNamesFilesAsTheyAreKnownAndKeepsTheLinks) {
  EncodedSite site;
  // Serves the same folder the disk run reads, so both sources must give the same copy.
  pvtest::HttpServer server(site.root);
  const struct {
    const char* name;
    std::string start;
  } sources[] = {
      {"from disk", site.Path("index.htm")},
      {"over the web", server.url() + "/index.htm"},
  };
  for (const auto& from : sources) {
    SCOPED_TRACE(from.name);
    pvtest::TempDir copy;
    SiteSession s;
    RecordingHost host;
    CopySite(s, host, from.start, copy.path().string());
    EXPECT_EQ(host.messages, Strings{});
    EXPECT_EQ(s.m_arrMissingFiles, Strings{});
    Strings names;
    for (const auto& entry : fs::directory_iterator(copy.path()))
      if (entry.path().extension() != ".ptl") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"My Page.htm", "caf\xC3\xA9.htm", "index.htm", "pic one.gif"}));
    // Only the meta tag is added. The links keep their "%20" and "%C3%A9", which decode to the
    // names the files were saved under.
    EXPECT_EQ(pvtest::ReadFile(copy / "index.htm"), "<meta name=PTLfile content=savelocl.ptl>" + kIndex);
    EXPECT_EQ(pvtest::ReadFile(copy / "pic one.gif"), "GIF89a-one");
  }
}

// An escape that decodes to a separator or ".." names no place outside the
// chosen folder: such a file is not saved, and said so.
TEST(SiteEncodedNames, ADecodedNameNeverLeavesTheCopysFolder) {
  pvtest::TempDir dir;
  fs::create_directories(dir / "served");
  // The three names decode to "sub/../../escaped.gif", which would land beside the copy's folder
  // in "parent", to "a/b.gif", which stays inside, and to a name holding a NUL. The script answers
  // all three with 200, so a refusal comes from the name and not from a failed load.
  pvtest::WriteFile(dir / "served/index.htm",
                    "<img src=\"sub%2F..%2F..%2Fescaped.gif\"><img src=\"a%2Fb.gif\"><img src=\"nul%00.gif\">");
  pvtest::WriteFile(dir / "script.json",
                    R"({"/sub%2F..%2F..%2Fescaped.gif": {"status": 200, "body": "GIF89a-out"},
                        "/a%2Fb.gif": {"status": 200, "body": "GIF89a-ab"},
                        "/nul%00.gif": {"status": 200, "body": "GIF89a-nul"}})");
  pvtest::HttpServer server((dir / "served").string(), (dir / "script.json").string());
  fs::create_directories(dir / "parent/copy");
  SiteSession s;
  RecordingHost host;
  CopySite(s, host, server.url() + "/index.htm", (dir / "parent/copy").string());
  Strings all;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "parent"))
    if (entry.path().extension() != ".ptl") all.push_back(entry.path().lexically_relative(dir / "parent").string());
  std::sort(all.begin(), all.end());
  // A decoded slash is no reason to refuse by itself: "a%2Fb.gif" is saved as b.gif in a folder
  // "a". The listing starts one level above the copy, so an escaped file would show up here.
  EXPECT_EQ(all, (Strings{"copy", "copy/a", "copy/a/b.gif", "copy/index.htm"}));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].rfind("2 file(s) could not be saved:", 0), 0u) << host.messages[0];
}

// A move writes the new link encoded as the pages write such names.
TEST(SiteEncodedNames, RenamingAPageWithASpaceKeepsItsLinksEncoded) {
  EncodedSite site;
  SiteSession s;
  RecordingHost host;
  Crawl(s, host, site.Path("index.htm"));
  // Both ends of the links move: one page gets a new name, the other a new folder. Each page's
  // link to the other therefore has to be worked out from the new place of both. The titles stay
  // the same.
  const std::vector<SiteMove> moves = {{site.Path("My Page.htm"), site.Path("Our Page.htm"), "Mine", "Mine"},
                                       {site.Path("index.htm"), site.Path("sub dir/index.htm"), "Home", "Home"}};
  // An empty string means there is no objection. This has to stop the test on failure, because the
  // next step rewrites files on disk.
  ASSERT_EQ(CheckMoves(s, moves), "");
  StartRewritePass(s, &host, moves);
  RunCrawlToEnd(s, host);
  EXPECT_EQ(host.messages, Strings{});
  // The accented page and the picture have not moved, but index.htm now lies one folder deeper, so
  // their links gain "../" as well. The "#menu" at the end is kept.
  EXPECT_EQ(pvtest::ReadFile(site.dir / "sub dir/index.htm"),
            "<title>Home</title><a href=\"../Our%20Page.htm\">mine</a><a href=\"../caf%C3%A9.htm#menu\">caf\xC3\xA9</a>"
            "<img src=\"../pic%20one.gif\">");
  EXPECT_EQ(pvtest::ReadFile(site.dir / "Our Page.htm"), "<title>Mine</title><a href=\"sub%20dir/index.htm\">home</a>");
  EXPECT_EQ(s.m_arrMissingFiles, Strings{});
  // The session follows the move too and knows the page by its new path without another crawl.
  EXPECT_TRUE(s.HasPage(site.Path("Our Page.htm")));
}

TEST(SiteEncodedNames, LocalLinksAreDecodedToFindTheirFiles) {
  // A link is decoded only when it leads to a file on disk, and upper and lower case hex digits
  // count the same. From "/s/index.htm" the link "../up%20one/a.htm" goes up to the root and gives
  // "/up one/a.htm".
  const struct {
    const char* link;
    const char* expected;
  } cases[] = {
      {"My%20Page.htm", "/s/My Page.htm"},
      {"caf%C3%A9.htm", "/s/caf\xC3\xA9.htm"},
      {"caf%c3%a9.htm", "/s/caf\xC3\xA9.htm"},
      {"../up%20one/a.htm", "/up one/a.htm"},
      {"100%.htm", "/s/100%.htm"},      // no escape: as written
      {"bad%00.htm", "/s/bad%00.htm"},  // names no file: as written
      {"http://srv/My%20Page.htm", "http://srv/My%20Page.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveLink(c.link, "/s/index.htm"), c.expected) << c.link;
  // The same link as in the first case, but from a page on a server: the result is an address to
  // request and not a file name, so the escape stays.
  EXPECT_EQ(ResolveLink("My%20Page.htm", "http://srv/index.htm"), "http://srv/My%20Page.htm");
}

}  // namespace
