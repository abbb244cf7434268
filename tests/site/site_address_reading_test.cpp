// Every address a page makes is read one way: its references as characters
// first, then path, query and fragment apart; the file is found by its
// path. A page linked only with a query is followed, listed and copied; a
// numeric reference is no fragment; a sheet's picture whose name has a
// space is asked of the server escaped; and a move changes only the path
// of a link, its query and fragment written back as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "site/site_driver.h"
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

const std::string kIndex =
    "<title>Home</title><a href=\"list.htm?cat=1&amp;sort=asc\">List</a>"
    "<a href=\"r&#38;d/plan.htm#goal\">Plan</a><a href=\"ask/form.htm\">Ask</a>"
    "<link rel=\"stylesheet\" href=\"css/site.css?v=3\">";
// Reached only through a link with a query.
const std::string kList =
    "<title>List</title><a href=\"index.htm?from=list#top\">home</a><img src=\"img/pic.gif?v=2\">"
    "<p style=\"background: url(img/pic.gif?a=1&amp;b=2)\">x</p>";
const std::string kForm =
    "<title>Ask</title><form action=\"../thanks.htm?from=ask&amp;v=2\" method=\"post\"><input name=\"q\"></form>";
const std::string kSheet = "body { background: url( \"../img/back ground.gif\" ) }";

struct QuerySite : sitetest::SiteFolder {
  QuerySite()
      : SiteFolder({{"index.htm", kIndex},
                    {"list.htm", kList},
                    {"r&d/plan.htm", "<title>Plan</title><a name=\"goal\"></a>"},
                    {"ask/form.htm", kForm},
                    {"thanks.htm", "<title>Thanks</title>"},
                    {"css/site.css", kSheet},
                    {"img/pic.gif", "GIF89a-pic"},
                    {"img/back ground.gif", "GIF89a-back"}}) {}
};

Strings Sorted(Strings list) {
  std::sort(list.begin(), list.end());
  return list;
}

// The labels of the tree's start page's children and the rows of the file
// list, as the views show them.
Strings TreeLabels(CSiteMapDoc& doc) {
  CSiteMapView view;
  doc.AddView(&view);
  view.OnUpdate(nullptr, {}, nullptr);
  const plat::TreeCtrl& tree = view.GetTreeCtrl();
  Strings labels;
  for (plat::HTREEITEM i = tree.GetChildItem(tree.GetRootItem()); i; i = tree.GetNextSiblingItem(i))
    labels.push_back(tree.GetItemText(i));
  doc.RemoveView(&view);
  return Sorted(labels);
}

Strings ListRows(CSiteMapDoc& doc) {
  CSiteListView view;
  doc.AddView(&view);
  view.OnUpdate(nullptr, {}, nullptr);
  const plat::ListCtrl& list = view.GetListCtrl();
  Strings rows;
  for (int i = 0; i < list.GetItemCount(); ++i) rows.push_back(list.GetItemText(i, 0));
  doc.RemoveView(&view);
  return Sorted(rows);
}

TEST(SiteAddressReading, TheCrawlFindsEachFileByItsPath) {
  QuerySite site;
  pvtest::HttpServer server(site.root);
  const struct {
    const char* name;
    std::string base;
  } sources[] = {{"from disk", site.root}, {"over the web", server.url()}};
  for (const auto& from : sources) {
    SCOPED_TRACE(from.name);
    const std::string b = from.base;
    CSiteMapDoc doc;
    RecordingHost host;
    Crawl(doc, host, b + "/index.htm");
    EXPECT_EQ(host.messages, Strings{});
    EXPECT_EQ(RecordedPages(doc), Sorted({b + "/ask/form.htm", b + "/css/site.css", b + "/index.htm",
                                          b + "/list.htm", b + "/r&d/plan.htm"}));
    ASSERT_TRUE(doc.Links(b + "/index.htm"));
    EXPECT_EQ(doc.Links(b + "/index.htm")->links,
              (Strings{b + "/list.htm", b + "/r&d/plan.htm", b + "/r&d/plan.htm#goal", b + "/ask/form.htm",
                       b + "/css/site.css"}));
    // Over the web the space is asked of the server escaped, as a browser asks.
    const std::string back = b + (b == site.root ? "/img/back ground.gif" : "/img/back%20ground.gif");
    EXPECT_EQ(Sorted(doc.m_arrReferencedFiles), Sorted({b + "/img/pic.gif", back}));
    EXPECT_EQ(doc.m_arrMissingFiles, Strings{});
    // A web page's label is its address.
    const std::string shown = b == site.root ? "" : b + "/";
    EXPECT_EQ(TreeLabels(doc), (Strings{shown + "ask/form.htm, Ask", shown + "list.htm, List", shown + "r&d/plan.htm, Plan"}));
    const Strings rows = ListRows(doc);
    for (const std::string& page : {b + "/list.htm", b + "/r&d/plan.htm"})
      EXPECT_NE(std::find(rows.begin(), rows.end(), page), rows.end()) << page;
  }
}

TEST(SiteAddressReading, TheCopyHoldsEveryFileTheAddressesName) {
  QuerySite site;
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
    Strings files;
    for (const auto& entry : fs::recursive_directory_iterator(copy.path()))
      if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(copy.path()).string());
    EXPECT_EQ(Sorted(files), Sorted({"index.htm", "list.htm", "r&d/plan.htm", "ask/form.htm", "css/site.css",
                                     "img/pic.gif", "img/back ground.gif", "savelocl.ptl"}));
    EXPECT_EQ(pvtest::ReadFile(copy / "list.htm"), "<meta name=PTLfile content=savelocl.ptl>" + kList);
    EXPECT_EQ(pvtest::ReadFile(copy / "img/back ground.gif"), "GIF89a-back");
  }
}

// A rename and moves: every link to a moved file, and every link of a
// moved page, gets its new path; its query and fragment stay as written.
TEST(SiteAddressReading, AMoveChangesOnlyThePathOfALink) {
  QuerySite site;
  SiteSession s;
  RecordingHost host;
  Crawl(s, host, site.Path("index.htm"));
  const std::vector<SiteMove> moves = {{site.Path("thanks.htm"), site.Path("done.htm"), "Thanks", "Thanks"},
                                       {site.Path("list.htm"), site.Path("lists/all.htm"), "List", "List"},
                                       {site.Path("r&d/plan.htm"), site.Path("plans/plan.htm"), "Plan", "Plan"}};
  ASSERT_EQ(CheckMoves(s, moves), "");
  StartRewritePass(s, &host, moves);
  RunCrawlToEnd(s, host);
  EXPECT_EQ(host.messages, Strings{});
  EXPECT_EQ(pvtest::ReadFile(site.dir / "index.htm"),
            "<title>Home</title><a href=\"lists/all.htm?cat=1&amp;sort=asc\">List</a>"
            "<a href=\"plans/plan.htm#goal\">Plan</a><a href=\"ask/form.htm\">Ask</a>"
            "<link rel=\"stylesheet\" href=\"css/site.css?v=3\">");
  EXPECT_EQ(pvtest::ReadFile(site.dir / "ask/form.htm"),
            "<title>Ask</title><form action=\"../done.htm?from=ask&amp;v=2\" method=\"post\"><input name=\"q\"></form>");
  EXPECT_EQ(pvtest::ReadFile(site.dir / "lists/all.htm"),
            "<title>List</title><a href=\"../index.htm?from=list#top\">home</a><img src=\"../img/pic.gif?v=2\">"
            "<p style=\"background: url(../img/pic.gif?a=1&amp;b=2)\">x</p>");
  EXPECT_TRUE(fs::exists(site.dir / "done.htm"));
  EXPECT_TRUE(s.HasPage(site.Path("lists/all.htm")));
  EXPECT_TRUE(s.HasPage(site.Path("plans/plan.htm")));
  EXPECT_EQ(s.m_arrMissingFiles, Strings{});
}

// Fix Broken Link on a page linked with a query: the missing file is known
// by its path, and the links to it point at the chosen file with their
// queries kept.
TEST(SiteAddressReading, FixingABrokenLinkKeepsItsQuery) {
  sitetest::SiteFolder site({{"index.htm", "<a href=\"gone.htm?x=1&amp;y=2#top\">g</a><a href=\"gone.htm\">g</a>"},
                             {"here.htm", "<title>Here</title>"}});
  SiteSession s;
  RecordingHost host;
  Crawl(s, host, site.Path("index.htm"));
  ASSERT_EQ(s.m_arrMissingFiles, Strings{site.Path("gone.htm")});
  const std::vector<SiteMove> fix = {{site.Path("gone.htm"), site.Path("here.htm"), "", ""}};
  ASSERT_EQ(CheckMoves(s, fix), "");
  StartRewritePass(s, &host, fix);
  RunCrawlToEnd(s, host);
  EXPECT_EQ(host.messages, Strings{});
  EXPECT_EQ(pvtest::ReadFile(site.dir / "index.htm"),
            "<a href=\"here.htm?x=1&amp;y=2#top\">g</a><a href=\"here.htm\">g</a>");
  EXPECT_EQ(s.m_arrMissingFiles, Strings{});
}

}  // namespace
