// Link keys and the path arithmetic of local copies.
#include <gtest/gtest.h>

#include "site/site_links.h"

namespace {

// Checks, as text alone, how a link and its page's address become one key, how addresses split
// into folder and file, and how a target is placed relative to a root page. The tests make no
// files and start no server, so paths such as /site are only examples. Most walk a table with
// EXPECT checks, so one failing row does not hide the rows after it.
struct ResolveCase {
  const char* link;
  // The page holding the link, file name included: its last segment is dropped first, so x.htm on
  // /site/a/index.htm lands in /site/a.
  const char* base;
  const char* expected;
};

TEST(SiteLinks, ResolveLinkGivesOneKeyPerPage) {
  const ResolveCase cases[] = {
      {"x.htm", "/site/a/index.htm", "/site/a/x.htm"},
      {"../x.htm", "/site/a/index.htm", "/site/x.htm"},
      {"../../x.htm", "/site/a/index.htm", "/x.htm"},
      {"../../../../x.htm", "/site/a/index.htm", "/x.htm"},  // never above the root
      {"./sub/./y.htm", "/site/a/index.htm", "/site/a/sub/y.htm"},
      {"/top.htm", "/site/index.htm", "/top.htm"},
      {"img\\a.gif", "/site/index.htm", "/site/img/a.gif"},  // pages written on Windows
      {"..\\x.htm", "/site/a/index.htm", "/site/x.htm"},
      {"Page.HTM", "/site/index.htm", "/site/Page.HTM"},  // local file names keep their case
      {"MAILTO:someone", "/site/index.htm", "mailto:someone"},
      {"File:///etc/passwd", "/site/index.htm", "file:///etc/passwd"},
      {"HTTP://Other.Example/X.htm", "/site/index.htm", "http://other.example/X.htm"},
      {"b.htm", "http://Srv:8080/dir/a.htm", "http://srv:8080/dir/b.htm"},  // the port stays
      {"/b.htm", "http://srv:8080/dir/a.htm", "http://srv:8080/b.htm"},
      {"../up.htm", "http://srv/a/b/c.htm", "http://srv/a/up.htm"},
      {"../../../../etc/passwd", "http://srv/a/c.htm", "http://srv/etc/passwd"},
      {"c.htm", "http://srv/", "http://srv/c.htm"},
      {"news:x", "http://srv/dir/a.htm", "news:x"},
      {"FILE:///etc/passwd", "http://srv/dir/a.htm", "file:///etc/passwd"},
      {"https://srv/S.htm", "http://srv/a.htm", "https://srv/S.htm"},
  };
  for (const ResolveCase& c : cases)
    EXPECT_EQ(ResolveLink(c.link, c.base), c.expected) << c.link << " on " << c.base;
}

// The cut is at the last slash, which neither part keeps; a bare name leaves the folder empty.
TEST(SiteLinks, SplitPagePath) {
  struct Case {
    const char* address;
    const char* folder;
    const char* file;
  } cases[] = {
      {"http://srv/a/b/c.htm", "http://srv/a/b", "c.htm"},
      {"http://srv/c.htm", "http://srv", "c.htm"},
      {"http://srv:81/c.htm", "http://srv:81", "c.htm"},
      {"/site/c.htm", "/site", "c.htm"},
      {"c.htm", "", "c.htm"},
  };
  for (const Case& c : cases) {
    std::string folder, file;
    SplitPagePath(c.address, folder, file);
    EXPECT_EQ(folder, c.folder) << c.address;
    EXPECT_EQ(file, c.file) << c.address;
  }
  std::string folder, file;
  SplitPathBelowRoot("http://srv/pics/x/a.gif", folder, file);
  EXPECT_EQ(folder, "pics/x");
  EXPECT_EQ(file, "a.gif");
  // The strings still hold the previous result, so the folder must be replaced, not appended to.
  SplitPathBelowRoot("/pics/a.gif", folder, file);
  EXPECT_EQ(folder, "pics");
}

// The root must match whole segments: /sitemap begins with /site, but no separator follows.
TEST(SiteLinks, IsUnderRoot) {
  struct Case {
    const char* root;
    const char* folder;
    bool under;
    const char* rest;
  } cases[] = {
      {"/site", "/site", true, ""},
      {"/site", "/sitemap", false, ""},
      {"/site", "/site/img", true, "img"},
      {"/site", "/site\\img", true, "img"},
      {"/site/deep", "/site", false, ""},
  };
  for (const Case& c : cases) {
    // New for each row, so no rest carries over from the row before.
    std::string rest;
    EXPECT_EQ(IsUnderRoot(c.root, c.folder, rest), c.under) << c.folder;
    EXPECT_EQ(rest, c.rest) << c.folder;
  }
}

TEST(SiteLinks, GetSiteRelativePathPlacesFilesOfACopy) {
  struct Case {
    const char* target;
    const char* root;
    // False means outside the root page's folder, with the path then counted from the server or
    // disk root. Another server or scheme gives true with the address unchanged, so true alone
    // does not promise a relative path.
    bool below;
    const char* relative;
  } cases[] = {
      {"/site/img/a.gif", "/site/index.htm", true, "img/a.gif"},
      {"/site/a.gif", "/site/index.htm", true, "a.gif"},
      {"/pics/a.gif", "/site/index.htm", false, "pics/a.gif"},
      {"http://srv/pics/a.gif", "http://srv/site/index.htm", false, "pics/a.gif"},
      {"http://srv/site/img/a.gif", "http://srv/site/index.htm", true, "img/a.gif"},
      {"http://other/a.gif", "http://srv/site/index.htm", true, "http://other/a.gif"},
      {"mailto:x@y", "/site/index.htm", true, "mailto:x@y"},
      {"file:///etc/passwd", "/site/index.htm", true, "file:///etc/passwd"},
  };
  for (const Case& c : cases) {
    std::string relative;
    EXPECT_EQ(GetSiteRelativePath(c.target, c.root, relative), c.below) << c.target;
    EXPECT_EQ(relative, c.relative) << c.target;
  }
  EXPECT_TRUE(IsOtherServer("http://a/x.htm", "http://b/y.htm"));
  // Ports are not compared, only host names.
  EXPECT_FALSE(IsOtherServer("http://a:1/x.htm", "http://a:2/y.htm"));
  EXPECT_FALSE(IsOtherServer("/a/x.htm", "http://b/y.htm"));
}

TEST(SiteLinks, MakeSiteRelativeLink) {
  EXPECT_EQ(MakeSiteRelativeLink("/web/sub/a.htm", "/web/index.htm"), "sub/a.htm");
  EXPECT_EQ(MakeSiteRelativeLink("/web/a.htm", "/web/index.htm"), "a.htm");
  EXPECT_EQ(MakeSiteRelativeLink("/x/a.htm", "/web/index.htm"), "/x/a.htm");
  // A web address stays whole even on the same server; only local paths below the page's folder
  // are shortened.
  EXPECT_EQ(MakeSiteRelativeLink("http://srv/a.htm", "http://srv/b.htm"), "http://srv/a.htm");
  EXPECT_EQ(MakeSiteRelativeLink("mailto:me", "/web/index.htm"), "mailto:me");
}

}  // namespace
