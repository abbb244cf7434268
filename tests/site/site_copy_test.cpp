// Local copies of a site: the translation-list meta tag, the placement of
// files and the one safe join that keeps every file inside the chosen folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "page/engine/path_translation.h"
#include "platform/os/beneath.h"
#include "site/site_copy.h"
#include "site/site_driver.h"
#include "site_test_support.h"
#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Gives every path below the folder, directories included, relative to it. The walk comes in no
// fixed order, so the names are sorted to compare with a literal list. The iterator does not
// descend into a symbolic link to a directory: a link shows up as one entry, and what lies behind
// it is not listed.
Strings Listing(const fs::path& folder) {
  Strings names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(entry.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SiteCopy, MetaTagNamingTheTranslationList) {
  // The tag goes in ahead of the title, or at the very front of a page that has none. A tag
  // already there is rewritten where it stands and keeps its other attributes, now quoted (lang=en
  // becomes lang="en"). Of two tags one remains. The last case fixes that the match is by exact
  // case: the upper-case tag stays as it is and a new one is put before it.
  struct Case {
    const char* page;
    const char* expected;
  } cases[] = {
      {"<html><head><title>T</title></head>",
       "<html><head><meta name=PTLfile content=savelocl.ptl><title>T</title></head>"},
      {"<body>x", "<meta name=PTLfile content=savelocl.ptl><body>x"},
      {"plain", "<meta name=PTLfile content=savelocl.ptl>plain"},
      {"<head><meta name=PTLfile content=other.ptl lang=en></head>",
       "<head><meta name=PTLfile content=savelocl.ptl lang=\"en\"></head>"},
      {"<meta name=PTLfile content=a.ptl><meta name=PTLfile content=b.ptl><title>",
       "<meta name=PTLfile content=savelocl.ptl><title>"},
      {"<META NAME=ptlfile content=x>", "<meta name=PTLfile content=savelocl.ptl><META NAME=ptlfile content=x>"},
  };
  for (const Case& c : cases) EXPECT_EQ(InsertPtlMeta(c.page), c.expected) << c.page;
}

TEST(SiteCopy, SafeJoinRefusesWhatCouldLeaveTheFolder) {
  // Backslashes separate like slashes, and empty and "." segments drop out: "a\.\b.htm" gives a,
  // ".", b.htm and so "/c/a/b.htm". A path that is empty or ends in a separator gets "index.htm".
  // Any step that climbs out, and control bytes such as 0x01 or a newline, give an empty result,
  // so a caller has to test for that before it opens anything.
  struct Case {
    const char* relative;
    const char* joined;  // "" when refused
  } cases[] = {
      {"a/b.htm", "/c/a/b.htm"},
      {"a\\.\\b.htm", "/c/a/b.htm"},
      {"//a//b.htm", "/c/a/b.htm"},
      {"", "/c/index.htm"},
      {"dir/", "/c/dir/index.htm"},
      {"../x.htm", ""},
      {"a/..\\..\\x.htm", ""},
      {"a/b\x01.htm", ""},
      {"a/b\n.htm", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::JoinBeneath("/c", c.relative), c.joined) << c.relative;
}

TEST(SiteCopy, LocalSitePlacesOutsideFilesBelowOther) {
  pvtest::TempDir dir;
  const std::string root = dir.path().string();
  // The picture's folder lies beside the site's folder, not below it, so the link "../pics/x.gif"
  // leads out of the folder of the start page.
  fs::create_directories(dir / "site/sub");
  fs::create_directories(dir / "pics");
  pvtest::WriteFile(dir / "site/index.htm", "<title>Home</title><a href=sub/a.htm>a</a><img src=../pics/x.gif>");
  pvtest::WriteFile(dir / "site/sub/a.htm", "<img src=../logo.gif><img src=gone.gif>");
  pvtest::WriteFile(dir / "site/logo.gif", "GIF89a-logo");
  pvtest::WriteFile(dir / "pics/x.gif", "GIF89a-x");
  fs::create_directories(dir / "copy");
  SiteSession s;
  sitetest::RecordingHost host;
  sitetest::CopySite(s, host, root + "/site/index.htm", root + "/copy");
  // The root is absolute and brings its own leading slash. With a root of "/tmp/t" the picture is
  // expected at "other/tmp/t/pics" below the copy.
  const std::string other = "other" + root + "/pics";
  EXPECT_EQ(pvtest::ReadFile(dir / "copy/index.htm"),
            "<meta name=PTLfile content=savelocl.ptl><title>Home</title><a href=sub/a.htm>a</a><img src=../pics/x.gif>");
  EXPECT_EQ(pvtest::ReadFile(dir / "copy/logo.gif"), "GIF89a-logo");
  EXPECT_EQ(pvtest::ReadFile(dir / "copy" / other / "x.gif"), "GIF89a-x");
  // The page still says "../pics/x.gif" although the file has moved, so the list has to pair that
  // folder as written with the place the copy gave it. Both halves carry the same index, 0.
  const std::string ptl = pvtest::ReadFile(dir / "copy/savelocl.ptl");
  EXPECT_NE(ptl.find("server0=../pics"), std::string::npos) << ptl;
  EXPECT_NE(ptl.find("local0=" + root + "/copy/" + other), std::string::npos) << ptl;
  // A copy that ends within one tick shows no progress at all; any shown is titled for saving.
  for (bool saving : host.savingTitles) EXPECT_TRUE(saving);
  // The missing image is reported with its count, not passed over.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "1 file(s) could not be saved:\n" + root + "/site/sub/gone.gif");
}

TEST(SiteCopy, HostileSiteWritesNothingOutsideTheFolder) {
  pvtest::TempDir dir;
  fs::create_directories(dir / "served/img");
  pvtest::WriteFile(dir / "served/index.htm",
                    "<a href=\"..\\..\\escape.htm\">e</a><a href=a.htm>a</a><img src=\"..\\..\\evil.gif\">"
                    "<img src=img/p.gif><a href=\"file:///etc/passwd\">p</a><a href=\"sub%2f..%2f..%2fx.htm\">x</a>");
  pvtest::WriteFile(dir / "served/a.htm", "<img src=/img/p.gif>");
  pvtest::WriteFile(dir / "served/img/p.gif", "GIF89a-p");
  // The backslash link gets a real answer from the server, so its absence from the copy cannot be
  // put down to a failed load.
  pvtest::WriteFile(dir / "script.json", R"({"/..%5C..%5Cescape.htm": {"status": 200, "body": "<title>escaped</title>"}})");
  pvtest::HttpServer server((dir / "served").string(), (dir / "script.json").string());
  const fs::path parent = dir / "parent";
  fs::create_directories(parent / "copy");
  fs::create_directories(parent / "outside");
  // A link planted in the chosen folder is never followed.
  fs::create_directory_symlink(parent / "outside", parent / "copy/img");
  SiteSession s;
  sitetest::RecordingHost host;
  sitetest::CopySite(s, host, server.url() + "/index.htm", (parent / "copy").string());
  // An exact listing also catches files nobody thought to look for. "copy/img" stands alone
  // because it is the planted link, and "outside" has no entry below it, which shows that nothing
  // was written through the link.
  EXPECT_EQ(Listing(parent),
            (Strings{"copy", "copy/a.htm", "copy/img", "copy/index.htm", "copy/savelocl.ptl", "outside"}));
  ASSERT_EQ(host.messages.size(), 1u);
  // The two are evil.gif and p.gif. Both pages show p.gif, one as "img/p.gif" and one as
  // "/img/p.gif", yet it counts once.
  EXPECT_EQ(host.messages[0].rfind("2 file(s) could not be saved:", 0), 0u) << host.messages[0];
  EXPECT_NE(host.messages[0].find("evil.gif"), std::string::npos);
  EXPECT_NE(host.messages[0].find("/img/p.gif"), std::string::npos);
}

// Error answers are broken links: the tree lists them as missing and the
// copy holds no file made of an error page.
TEST(SiteCopy, ErrorAnswersAreMissingAndNeverSaved) {
  pvtest::TempDir dir;
  fs::create_directories(dir / "served");
  pvtest::WriteFile(dir / "served/index.htm",
                    "<a href=gone.htm>g</a><a href=broken.htm>b</a><img src=gone.gif><img src=ok.gif>");
  pvtest::WriteFile(dir / "served/ok.gif", "GIF89a-ok");
  // The 500 answer carries a body that would pass for a page. The two "gone" files are simply not
  // in the served folder, so both kinds of failure are covered.
  pvtest::WriteFile(dir / "script.json", R"({"/broken.htm": {"status": 500, "body": "<title>oops</title>"}})");
  pvtest::HttpServer server((dir / "served").string(), (dir / "script.json").string());
  fs::create_directories(dir / "copy");
  SiteSession s;
  sitetest::RecordingHost host;
  sitetest::CopySite(s, host, server.url() + "/index.htm", (dir / "copy").string());
  EXPECT_EQ(Listing(dir / "copy"), (Strings{"index.htm", "ok.gif", "savelocl.ptl"}));
  Strings missing = s.m_arrMissingFiles;
  std::sort(missing.begin(), missing.end());
  EXPECT_EQ(missing, (Strings{server.url() + "/broken.htm", server.url() + "/gone.gif", server.url() + "/gone.htm"}));
  EXPECT_EQ(sitetest::RecordedPages(s), Strings{server.url() + "/index.htm"});
}

// Every page of a copy names "savelocl.ptl", so the copy holds that list
// even when no path needs translating; a list already in the folder is
// kept when this copy has nothing to add to it.
TEST(SiteCopy, TheListEveryPageNamesIsThere) {
  pvtest::TempDir dir;
  fs::create_directories(dir / "site/img");
  pvtest::WriteFile(dir / "site/index.htm", "<title>Home</title><a href=a.htm>a</a><img src=img/p.gif>");
  pvtest::WriteFile(dir / "site/a.htm", "<title>A</title>");
  pvtest::WriteFile(dir / "site/img/p.gif", "GIF89a-p");
  pvtest::HttpServer server((dir / "site").string());
  const struct {
    const char* name;
    std::string start;
  } sources[] = {
      {"from disk", (dir / "site/index.htm").string()},
      {"over the web", server.url() + "/index.htm"},
  };
  for (const auto& from : sources) {
    SCOPED_TRACE(from.name);
    pvtest::TempDir copy;
    const std::string list = (copy / "savelocl.ptl").string();
    // Each call uses a new session, so the second copy knows nothing of the first except what it
    // finds in the folder.
    auto copySite = [&] {
      SiteSession s;
      sitetest::RecordingHost host;
      sitetest::CopySite(s, host, from.start, copy.path().string());
      EXPECT_EQ(host.messages, Strings{});
    };
    copySite();
    for (const char* page : {"index.htm", "a.htm"}) {
      const std::string text = pvtest::ReadFile(copy / page);
      EXPECT_EQ(FindPathTranslationFile(text.c_str(), static_cast<int>(text.size())), "savelocl.ptl") << page;
    }
    ASSERT_TRUE(fs::exists(list));
    // The lists start with a dummy entry each. They can only end up empty if the read cleared
    // them; empty ones would pass even if it had done nothing.
    std::vector<std::string> local{"x"}, server{"y"};
    ReadPathTranslationList(list, local, server);
    EXPECT_TRUE(local.empty());
    EXPECT_TRUE(server.empty());
    // Copied again over a list that pairs folders: the pairs stay.
    WritePathTranslationList(list, {"/pics"}, {"../pics"});
    // The second copy has no pairs of its own. If it wrote its empty list regardless, the pair
    // stored just before would be lost and the checks below would fail.
    copySite();
    ReadPathTranslationList(list, local, server);
    EXPECT_EQ(local, Strings{"/pics"});
    EXPECT_EQ(server, Strings{"../pics"});
  }
}

}  // namespace
