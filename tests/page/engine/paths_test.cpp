#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "page/engine/link_address.h"
#include "page/engine/paths.h"

namespace {

struct UrlCase {
  std::string link, base, want;
};

TEST(ResolveUrl, Table) {
  const std::vector<UrlCase> cases = {
      {"b.htm", "http://Host/Dir/a.htm", "http://host/Dir/b.htm"},  // only scheme and host lower-cased
      {"/x.htm", "http://Host/Dir/a.htm", "http://host/x.htm"},
      {"b.htm", "http://host", "http://host/b.htm"},
      {"b.htm", "http://host/", "http://host/b.htm"},
      {"../b.htm", "http://host/d/a.htm", "http://host/d/../b.htm"},
      {"../b.htm", "http://host:8080/d/a.htm", "http://host:8080/d/../b.htm"},  // the port is kept
      {"MailTo:Someone", "http://host/a.htm", "MailTo:Someone"},
      {"HTTPS://X/Y", "http://host/a.htm", "HTTPS://X/Y"},
      {"b.htm", "ftp://host/a.htm", "b.htm"},
      {"b.htm", "https://Host/d/a.htm", "https://host/d/b.htm"},  // https counts as http
      {"b.htm", "not a url", "b.htm"},
      {"b.htm", "http://", "b.htm"},
      {"b.htm", "file:///tmp/a.htm", "b.htm"},
      {"c/B.htm?Q=1#F", "HTTP://user:pw@WWW.Host.example/A/b.htm", "http://www.host.example/A/c/B.htm?Q=1#F"},
      {"b.htm", "http://host/d/a.cgi?p=x/y", "http://host/d/b.htm"},  // the base's query is not part of its folder
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveUrl(c.link, c.base), c.want) << c.link << " @ " << c.base;
}

TEST(Slashes, StringRules) {
  // Link text written on Windows keeps its own separators until converted.
  struct Case {
    std::string in, slashes, backslashes;
  };
  const std::vector<Case> cases = {
      {"C:\\site\\pics\\a.gif", "C:/site/pics/a.gif", "C:\\site\\pics\\a.gif"},
      {"pics/a.gif", "pics/a.gif", "pics\\a.gif"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string a = c.in, b = c.in;
    BackslashesToSlashes(a);
    SlashesToBackslashes(b);
    EXPECT_EQ(a, c.slashes);
    EXPECT_EQ(b, c.backslashes);
  }
}

LinkContext Saved(const std::string& doc) {
  LinkContext ctx;
  ctx.documentPath = doc;
  ctx.installFolder = "/opt/parvelle";
  return ctx;
}

TEST(GetBaseFolder, Table) {
  LinkContext untitled = Saved("");
  EXPECT_EQ(GetBaseFolder(untitled), "");
  EXPECT_EQ(GetBaseFolder(Saved("/site/index.htm")), "/site/");
  LinkContext browse = Saved("/site/index.htm");
  browse.browseMode = true;
  browse.location = "/web/index.htm";
  EXPECT_EQ(GetBaseFolder(browse), "/web/");
  browse.location = "http://host/d/a.htm";
  EXPECT_EQ(GetBaseFolder(browse), "http:");
  browse.location.clear();
  EXPECT_EQ(GetBaseFolder(browse), "/site/");
  browse.documentPath.clear();
  EXPECT_EQ(GetBaseFolder(browse), "/opt/parvelle/help/");
}

TEST(MakeRelativePath, Table) {
  const std::vector<std::string> local = {"/site/pics", "/shared/img/"};
  const std::vector<std::string> server = {"/images", "/img/"};
  LinkContext ctx = Saved("/site/index.htm");
  ctx.ptlLocal = &local;
  ctx.ptlServer = &server;
  struct Case {
    std::string path, want;
  };
  const std::vector<Case> cases = {
      {"/site/pics2/a.gif", "pics2/a.gif"},
      {"/site/a.gif", "a.gif"},
      {"/SITE/a.gif", "/SITE/a.gif"},            // folders compare exactly: file names are case-sensitive here
      {"/site/pics/a.gif", "pics/a.gif"},        // below the base folder before the list is tried
      {"/shared/img/a.gif", "/img/a.gif"},       // the list entry's server path
      {"/shared/img/sub/a.gif", "/shared/img/sub/a.gif"},  // a subfolder does not match the entry
      {"/other/a.gif", "/other/a.gif"},          // never "../"
      {"a.gif", "a.gif"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeRelativePath(ctx, c.path), c.want) << c.path;

  LinkContext untitled = Saved("");
  EXPECT_EQ(MakeRelativePath(untitled, "/site/a.gif"), "/site/a.gif");
  // In browse mode with a location the list takes no part.
  LinkContext browse = ctx;
  browse.browseMode = true;
  browse.location = "/web/a.htm";
  EXPECT_EQ(MakeRelativePath(browse, "/shared/img/a.gif"), "/shared/img/a.gif");
}

TEST(MakeAbsolutePath, Table) {
  const std::vector<std::string> local = {"/site/pics", "/x"};
  const std::vector<std::string> server = {"/images", ""};
  LinkContext ctx = Saved("/site/index.htm");
  ctx.ptlLocal = &local;
  ctx.ptlServer = &server;
  struct Case {
    std::string link, want;
  };
  const std::vector<Case> cases = {
      {"", "/site/"},
      {"pics/a.gif", "/site/pics/a.gif"},
      {"pics\\a.gif", "/site/pics/a.gif"},       // a page written on Windows
      {"/img/a.gif", "/img/a.gif"},              // no matching entry: unchanged
      {"/images/a.gif", "/site/pics/a.gif"},     // the list maps the server path back
      {"/IMAGES/a.gif", "/site/pics/a.gif"},     // server paths compare without regard to case
      {"\\img\\a.gif", "/img/a.gif"},
      {"http://host/a.gif", "http://host/a.gif"},
      {"C:\\pics\\a.gif", "C:\\pics\\a.gif"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeAbsolutePath(ctx, c.link), c.want) << c.link;
}

// A chosen file outside the page's folder is named from that folder, "../"
// included, unless the translation list names its folder; a page never
// saved has no folder, and its files keep their full paths.
TEST(FileLinkText, NamesAFileOutsideThePagesFolderFromThatFolder) {
  const std::vector<std::string> local = {"/shared/img/"};
  const std::vector<std::string> server = {"/img/"};
  LinkContext ctx = Saved("/work/site/index.htm");
  ctx.ptlLocal = &local;
  ctx.ptlServer = &server;
  struct Case {
    std::string path, link;
  };
  const std::vector<Case> cases = {
      {"/work/pics/a.jpg", "../pics/a.jpg"},
      {"/work/site/sub/b.jpg", "sub/b.jpg"},
      {"/work/site2/c d.jpg", "../site2/c%20d.jpg"},
      {"/elsewhere/deep/e.jpg", "../../elsewhere/deep/e.jpg"},
      {"/shared/img/f.jpg", "/img/f.jpg"},  // the list's server path
  };
  for (const auto& c : cases) EXPECT_EQ(MakeFileLinkText(ctx, c.path), c.link) << c.path;
  EXPECT_EQ(MakeFileLinkText(Saved(""), "/work/pics/a.jpg"), "/work/pics/a.jpg");
  // The link leads back to the file.
  EXPECT_EQ(std::filesystem::path(MakeAbsolutePath(ctx, "../pics/a.jpg")).lexically_normal(), "/work/pics/a.jpg");
}

// A chosen file's link text survives any name: it is encoded for the page
// and decoded again when the page's link is followed to the file.
TEST(FileLinkText, EncodesWhatBreaksAnAttributeAndDecodesBack) {
  const LinkContext ctx = Saved("/site/index.htm");
  struct Case {
    std::string path, link;
  };
  const std::vector<Case> cases = {
      {"/site/my pic.gif", "my%20pic.gif"},
      {"/site/a\"b<c>.gif", "a%22b%3Cc%3E.gif"},
      {"/site/100%.gif", "100%25.gif"},
      {"/site/sub/caf\xC3\xA9.gif", "sub/caf%C3%A9.gif"},  // the bytes of a UTF-8 name
      {"/site/a&b.gif", "a%26b.gif"},
      {"/site/plain-name_1.gif", "plain-name_1.gif"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeFileLinkText(ctx, c.path), c.link) << c.path;
    EXPECT_EQ(MakeAbsolutePath(ctx, c.link), c.path) << c.link;
  }
  // A URL keeps its escapes; text that is no escape stays as written.
  EXPECT_EQ(MakeAbsolutePath(ctx, "http://host/a%20b.gif"), "http://host/a%20b.gif");
  EXPECT_EQ(PercentDecode("50%-off%2"), "50%-off%2");
  // The page's own folder part is never decoded, only what the link adds.
  EXPECT_EQ(MakeAbsolutePath(Saved("/a%41/index.htm"), "b%41.gif"), "/a%41/bA.gif");
}

// Every site address is read one way: its references first, then the
// fragment from the first '#' and the query from the first '?' before it.
// The stored tail is what a rewrite of the path writes back as it was.
TEST(ReadStoredAddress, Table) {
  struct Case {
    std::string stored, path, query, fragment, storedTail;
  };
  const std::vector<Case> cases = {
      {"a.htm", "a.htm", "", "", ""},
      {"list.htm?page=2&amp;sort=name", "list.htm", "?page=2&sort=name", "", "?page=2&amp;sort=name"},
      {"../thanks.htm?from=ask&amp;v=2", "../thanks.htm", "?from=ask&v=2", "", "?from=ask&amp;v=2"},
      {"r&#38;d/plan.htm", "r&d/plan.htm", "", "", ""},  // the '#' of a reference ends nothing
      {"r&#38;d/plan.htm#top", "r&d/plan.htm", "", "#top", "#top"},
      {"a&amp;b.htm#p?x", "a&b.htm", "", "#p?x", "#p?x"},  // a '?' after the '#' is the fragment's
      {"q.htm?a=1&amp;b=2#end", "q.htm", "?a=1&b=2", "#end", "?a=1&amp;b=2#end"},
      {"a.htm&#63;x=1", "a.htm", "?x=1", "", "&#63;x=1"},  // a '?' written as a reference still splits
      {"a.htm&#35;x", "a.htm", "", "#x", "&#35;x"},
      {"#only", "", "", "#only", "#only"},
      {"?only", "", "?only", "", "?only"},
      {"my%20page.htm?q=%26", "my%20page.htm", "?q=%26", "", "?q=%26"},  // escapes stay for the resolver
      {"caf&eacute;.htm", "caf\xC3\xA9.htm", "", "", ""},
      {"http://host/x.cgi?a=1&amp;b=2#f", "http://host/x.cgi", "?a=1&b=2", "#f", "?a=1&amp;b=2#f"},
      {"a&b.htm?x", "a&b.htm", "?x", "", "?x"},  // an '&' that begins no reference stands for itself
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const StoredAddress a = ReadStoredAddress(c.stored);
    EXPECT_EQ(a.path, c.path) << c.stored;
    EXPECT_EQ(a.query, c.query) << c.stored;
    EXPECT_EQ(a.fragment, c.fragment) << c.stored;
    EXPECT_EQ(a.storedTail, c.storedTail) << c.stored;
  }
  // The characters' reading splits the same way.
  const AddressParts parts = SplitAddress("q.htm?a=1&b=2#end");
  EXPECT_EQ(parts.path, "q.htm");
  EXPECT_EQ(parts.query, "?a=1&b=2");
  EXPECT_EQ(parts.fragment, "#end");
  EXPECT_EQ(LinkPath("http://h/a.htm?x=1#y"), "http://h/a.htm?x=1");
  EXPECT_EQ(LinkFragment("a.htm?x=1#y"), "y");
}

}  // namespace
