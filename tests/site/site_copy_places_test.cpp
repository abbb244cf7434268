// Each address of a local copy gets a file of its own or is refused and
// named: an escape that decodes to "." or ".." names no file, and two
// addresses that decode to one name never share it; the start page is
// never replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "site/site_driver.h"
#include "site_test_support.h"
#include "support/test_servers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using sitetest::CopySite;
using sitetest::RecordingHost;
using Strings = std::vector<std::string>;

const std::string kStart =
    "<title>Start</title><a href=\"%2e\">dot</a><a href=\"sub/%2e\">sub dot</a><a href=\"sub/%2E%2e/x.htm\">up</a>"
    "<a href=\"sub/index.htm\">sub</a><a href=\"a%2ehtm\">escaped</a><a href=\"a.htm\">plain</a>";

Strings MessageLines(const std::string& message) {
  Strings lines;
  size_t start = 0;
  for (size_t nl; (nl = message.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(message.substr(start, nl - start));
  lines.push_back(message.substr(start));
  return lines;
}

TEST(SiteCopyPlaces, AnAddressNeverTakesTheFileOfAnother) {
  pvtest::TempDir dir;
  fs::create_directories(dir / "served/sub");
  pvtest::WriteFile(dir / "served/index.htm", kStart);
  pvtest::WriteFile(dir / "served/sub/index.htm", "<title>Sub</title>");
  pvtest::WriteFile(dir / "served/a.htm", "<title>Plain</title>");
  pvtest::WriteFile(dir / "served/x.htm", "<title>X</title>");
  // The server answers the escaped addresses with pages of their own.
  pvtest::WriteFile(dir / "script.json",
                    R"({"/%2e": {"status": 200, "body": "<title>Dot</title>"},
                        "/sub/%2e": {"status": 200, "body": "<title>Sub dot</title>"},
                        "/sub/%2E%2e/x.htm": {"status": 200, "body": "<title>Up</title>"},
                        "/a%2ehtm": {"status": 200, "body": "<title>Escaped</title>"}})");
  pvtest::HttpServer server((dir / "served").string(), (dir / "script.json").string());
  const std::string url = server.url();
  fs::create_directories(dir / "copy");
  SiteSession s;
  RecordingHost host;
  CopySite(s, host, url + "/index.htm", (dir / "copy").string());

  const std::string meta = "<meta name=PTLfile content=savelocl.ptl>";
  EXPECT_EQ(pvtest::ReadFile(dir / "copy/index.htm"), meta + kStart);
  EXPECT_EQ(pvtest::ReadFile(dir / "copy/sub/index.htm"), meta + "<title>Sub</title>");
  ASSERT_EQ(host.messages.size(), 1u);
  Strings lines = MessageLines(host.messages[0]);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "4 file(s) could not be saved:");
  lines.erase(lines.begin());
  std::sort(lines.begin(), lines.end());
  // Which of the two names of a.htm comes first depends on the crawl's
  // order; the other one is refused.
  const bool plainKept = pvtest::ReadFile(dir / "copy/a.htm") == meta + "<title>Plain</title>";
  if (!plainKept) {
    EXPECT_EQ(pvtest::ReadFile(dir / "copy/a.htm"), meta + "<title>Escaped</title>");
  }
  Strings refused = {url + "/%2e", url + "/sub/%2e", url + "/sub/%2E%2e/x.htm",
                     plainKept ? url + "/a%2ehtm" : url + "/a.htm"};
  std::sort(refused.begin(), refused.end());
  EXPECT_EQ(lines, refused);
  Strings all;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "copy"))
    all.push_back(entry.path().lexically_relative(dir / "copy").string());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (Strings{"a.htm", "index.htm", "savelocl.ptl", "sub", "sub/index.htm"}));
}

// A web site copied from its folder's address ("http://host/") whose pages
// also name the index pages by their own names: a folder's address and its
// index page bring the same page, which the copy holds once; the closing
// message names nothing, since nothing is missing.
TEST(SiteCopyPlaces, AFolderAndItsIndexPageAreOneSavedFile) {
  pvtest::TempDir dir;
  fs::create_directories(dir / "served/about");
  const std::string home =
      "<title>Home</title><a href=\"index.htm\">home</a><a href=\"about/\">about</a>"
      "<a href=\"about/index.htm\">about again</a>";
  const std::string about = "<title>About</title><a href=\"../\">up</a><a href=\"index.htm\">here</a>";
  pvtest::WriteFile(dir / "served/index.htm", home);
  pvtest::WriteFile(dir / "served/about/index.htm", about);
  pvtest::HttpServer server((dir / "served").string());
  fs::create_directories(dir / "copy");
  SiteSession s;
  RecordingHost host;
  CopySite(s, host, server.url() + "/", (dir / "copy").string());

  EXPECT_EQ(host.messages, Strings{});
  const std::string meta = "<meta name=PTLfile content=savelocl.ptl>";
  EXPECT_EQ(pvtest::ReadFile(dir / "copy/index.htm"), meta + home);
  EXPECT_EQ(pvtest::ReadFile(dir / "copy/about/index.htm"), meta + about);
}

}  // namespace
