// What style sheets use: the crawl reads the @import and url() references
// of linked sheets, <style> blocks and style attributes as references of
// the sheet or page that holds them (listed, checked, copied), and a move
// rewrites them, a moved sheet's own relative references too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "site/site_crawl.h"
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

// The page names its styles in four ways: a linked sheet, an @import and a url() in the style
// block, and a url() in a style attribute. They stand in the order main.css, print.css, s.gif,
// a.gif, and the crawl test expects the page's link list in that same order.
const std::string kIndex =
    "<html><head><title>Styled</title><link rel=\"stylesheet\" href=\"css/main.css\"><style>\n"
    "@import 'css/print.css';\n"
    "body { background: url(\"img/s.gif\") }\n"
    "</style></head><body><p style=\"background-image: url(img/a.gif)\">x</p></body></html>";
// Only the @import and the first url() count as references. The url() in the comment, the one
// inside a quoted string and the data: image are decoys: a reader that merely searched for "url("
// would add them to the link list, which is compared exactly.
const std::string kMain =
    "@import url(more.css);\nbody { background: url(../img/bg.gif) }\n/* url(not/this.gif) */ "
    "p { content: \"url(nor/this.gif)\" } i { background: url(data:image/gif;base64,R0lG) }";
// StyledSite creates no img/gone.gif, so this sheet, reached only through main.css, supplies the
// one missing file of the site.
const std::string kMore = "h1 { background: url('../img/h.gif') }\nh2 { background: url(../img/gone.gif) }";
const std::string kPrint = "p { color: black }";

struct StyledSite : sitetest::SiteFolder {
  StyledSite()
      : SiteFolder({{"index.htm", kIndex},
                    {"css/main.css", kMain},
                    {"css/more.css", kMore},
                    {"css/print.css", kPrint},
                    {"img/s.gif", "GIF89a-s"},
                    {"img/a.gif", "GIF89a-a"},
                    {"img/bg.gif", "GIF89a-bg"},
                    {"img/h.gif", "GIF89a-h"}}) {}
};

// Works on its own copy of the list. It is used where the order found is not part of the test; the
// link lists are compared unsorted, since their order matters.
Strings Sorted(Strings list) {
  std::sort(list.begin(), list.end());
  return list;
}

TEST(SiteStyleSheets, TheCrawlReadsWhatSheetsBlocksAndAttributesName) {
  StyledSite site;
  // The server hands out the same folder that the disk crawl reads, so one set of expectations
  // holds for both sources and only the base in front of each name differs.
  pvtest::HttpServer server(site.root);
  const struct {
    const char* name;
    std::string base;
  } sources[] = {{"from disk", site.root}, {"over the web", server.url()}};
  for (const auto& from : sources) {
    SCOPED_TRACE(from.name);
    const std::string b = from.base;
    SiteSession s;
    RecordingHost host;
    Crawl(s, host, b + "/index.htm");
    EXPECT_EQ(host.messages, Strings{});
    // Sheets are recorded as pages, while images appear only among the referenced files. more.css
    // is two steps from the page, so its key shows that imports are followed from sheet to sheet.
    EXPECT_EQ(RecordedPages(s), Sorted({b + "/css/main.css", b + "/css/more.css", b + "/css/print.css",
                                        b + "/index.htm"}));
    ASSERT_TRUE(s.Links(b + "/index.htm") && s.Links(b + "/css/main.css"));
    EXPECT_EQ(s.Links(b + "/index.htm")->links,
              (Strings{b + "/css/main.css", b + "/css/print.css", b + "/img/s.gif", b + "/img/a.gif"}));
    // Relative names count from the folder of the sheet, not of the page: in css/main.css,
    // ../img/bg.gif becomes img/bg.gif and more.css becomes css/more.css.
    EXPECT_EQ(s.Links(b + "/css/main.css")->links, (Strings{b + "/css/more.css", b + "/img/bg.gif"}));
    EXPECT_EQ(s.m_mapPageFlags[b + "/css/more.css"], PAGE_FLAG_STYLE_SHEET);
    // gone.gif belongs here too, because a file is listed for being named, whether or not it
    // exists.
    EXPECT_EQ(Sorted(s.m_arrReferencedFiles),
              Sorted({b + "/img/s.gif", b + "/img/a.gif", b + "/img/bg.gif", b + "/img/h.gif", b + "/img/gone.gif"}));
    // Over the web a missing file is known once a copy asks for it.
    if (from.base == site.root) {
      EXPECT_EQ(s.m_arrMissingFiles, Strings{b + "/img/gone.gif"});
    }
  }
}

TEST(SiteStyleSheets, TheCopyHoldsEveryFileTheStylesName) {
  StyledSite site;
  pvtest::HttpServer server(site.root);
  const struct {
    const char* name;
    std::string start, base;
  } sources[] = {{"from disk", site.Path("index.htm"), site.root},
                 {"over the web", server.url() + "/index.htm", server.url()}};
  for (const auto& from : sources) {
    SCOPED_TRACE(from.name);
    pvtest::TempDir copy;
    SiteSession s;
    RecordingHost host;
    CopySite(s, host, from.start, copy.path().string());
    ASSERT_EQ(host.messages.size(), 1u);
    // The failed file is reported under its source name, not its place in the copy, and no second
    // message may follow.
    EXPECT_EQ(host.messages[0], "1 file(s) could not be saved:\n" + from.base + "/img/gone.gif");
    Strings files;
    for (const auto& entry : fs::recursive_directory_iterator(copy.path()))
      if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(copy.path()).string());
    // The list is exact, so gone.gif must not leave an empty file behind. savelocl.ptl is not part
    // of the site; the copy adds it.
    EXPECT_EQ(Sorted(files), Sorted({"index.htm", "savelocl.ptl", "css/main.css", "css/more.css", "css/print.css",
                                     "img/s.gif", "img/a.gif", "img/bg.gif", "img/h.gif"}));
    // Sheets are copied byte for byte.
    EXPECT_EQ(pvtest::ReadFile(copy / "css/main.css"), kMain);
    EXPECT_EQ(pvtest::ReadFile(copy / "css/more.css"), kMore);
    EXPECT_EQ(pvtest::ReadFile(copy / "img/bg.gif"), "GIF89a-bg");
  }
}

TEST(SiteStyleSheets, AMoveRewritesWhatStylesNameAndAMovedSheetsOwnReferences) {
  StyledSite site;
  SiteSession s;
  RecordingHost host;
  Crawl(s, host, site.Path("index.htm"));
  // The page goes one folder down, main.css goes up out of css, two images are renamed in place,
  // and h.gif gets a folder and a name with a space and brackets. more.css and print.css stay, so
  // references change because the holder moved, the target moved, or both.
  const std::vector<SiteMove> moves = {
      {site.Path("index.htm"), site.Path("sub/index.htm"), "Styled", "Styled"},
      {site.Path("css/main.css"), site.Path("main.css"), "", ""},
      {site.Path("img/a.gif"), site.Path("img/b.gif"), "", ""},
      {site.Path("img/s.gif"), site.Path("img/t.gif"), "", ""},
      {site.Path("img/h.gif"), site.Path("pics/h (1).gif"), "", ""},
  };
  ASSERT_EQ(CheckMoves(s, moves), "");
  StartRewritePass(s, &host, moves);
  RunCrawlToEnd(s, host);
  EXPECT_EQ(host.messages, Strings{});
  // print.css did not move, yet its reference gains ../ because the page now lies in sub. Each
  // reference keeps the quotes it was written with, or none.
  EXPECT_EQ(pvtest::ReadFile(site.dir / "sub/index.htm"),
            "<html><head><title>Styled</title><link rel=\"stylesheet\" href=\"../main.css\"><style>\n"
            "@import '../css/print.css';\n"
            "body { background: url(\"../img/t.gif\") }\n"
            "</style></head><body><p style=\"background-image: url(../img/b.gif)\">x</p></body></html>");
  // From the top folder, more.css is reached as css/more.css and ../img/bg.gif as img/bg.gif. The
  // counts 8 and 13 are the lengths of the old names; everything else, decoys included, must stay
  // as it was.
  std::string main = kMain;
  main.replace(main.find("more.css"), 8, "css/more.css");
  main.replace(main.find("../img/bg.gif"), 13, "img/bg.gif");
  EXPECT_EQ(pvtest::ReadFile(site.dir / "main.css"), main);
  // This sheet stays in place but is rewritten because h.gif moved. The space and the brackets are
  // written as %20, %28 and %29, and the reference to the missing file is left alone.
  EXPECT_EQ(pvtest::ReadFile(site.dir / "css/more.css"),
            "h1 { background: url('../pics/h%20%281%29.gif') }\nh2 { background: url(../img/gone.gif) }");
  // The site crawled again under its new names lacks only what it lacked.
  EXPECT_EQ(s.m_arrMissingFiles, Strings{site.Path("img/gone.gif")});
  EXPECT_TRUE(s.HasPage(site.Path("main.css")));
}

}  // namespace
