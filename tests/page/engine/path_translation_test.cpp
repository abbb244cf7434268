/*
 * Checks the list that pairs local paths with server paths: reading and writing its file, finding
 * its name in a page's meta tag, and joining that name to the page's folder. The file is an INI
 * file with numbered keys and a count for each side, and the count decides how many keys are read.
 * An empty string stands for no list throughout: the lookup and the path functions return it, and
 * the reader and writer accept it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/engine/path_translation.h"
#include "platform/ini/ini_file.h"
#include "support/test_support.h"

namespace {

using Strings = std::vector<std::string>;

TEST(PathTranslationList, ReadsPairsInKeyOrder) {
  pvtest::TempDir dir;
  const auto path = (dir / "site.ptl").string();
  // local1 stands before local0 in the file, so the order has to come from the key's number and
  // not from its place.
  pvtest::WriteFile(path,
                    "[Settings]\r\nlocal_number=2\r\nlocal1=/b\r\nlocal0=/a\r\nserver_number=2\r\n"
                    "server0=/x\r\nserver1=/y\r\n");
  // Old entries are put in first to show that reading replaces the lists and does not add to them.
  Strings local = {"old"}, server = {"old"};
  ReadPathTranslationList(path, local, server);
  EXPECT_EQ(local, (Strings{"/a", "/b"}));
  EXPECT_EQ(server, (Strings{"/x", "/y"}));
}

TEST(PathTranslationList, MissingFileKeysAndEmptyPath) {
  pvtest::TempDir dir;
  Strings local = {"old"}, server = {"old"};
  ReadPathTranslationList((dir / "none.ptl").string(), local, server);
  EXPECT_TRUE(local.empty());
  EXPECT_TRUE(server.empty());

  const auto path = (dir / "gaps.ptl").string();
  // The missing local1 becomes an empty entry, so /c stays at index 2 and pairs stay in line. With
  // no server_number the server list is empty.
  pvtest::WriteFile(path, "[Settings]\nlocal_number=3\nlocal0=/a\nlocal2=/c\n");
  ReadPathTranslationList(path, local, server);
  EXPECT_EQ(local, (Strings{"/a", "", "/c"}));
  EXPECT_TRUE(server.empty());

  local = {"keep"};
  ReadPathTranslationList("", local, server);
  EXPECT_TRUE(local.empty());
  // With no path there is nothing to write, and that counts as success.
  EXPECT_TRUE(WritePathTranslationList("", {"a"}, {"b"}));
}

TEST(PathTranslationList, ShrinkingLeavesOldKeysUnread) {
  pvtest::TempDir dir;
  // The folder sub does not exist yet; the writer has to create it.
  const auto path = (dir / "sub" / "list.ptl").string();
  ASSERT_TRUE(WritePathTranslationList(path, {"/a", "/b", "/c"}, {"/x", "/y", "/z"}));
  ASSERT_TRUE(WritePathTranslationList(path, {"/a2"}, {"/x2"}));
  plat::IniFile ini(path);
  // A shorter write leaves the higher numbered keys in the file, and only the new count of 1 keeps
  // them from being read. Code that reads the keys without the count would bring back old entries.
  EXPECT_EQ(ini.GetString("Settings", "local1"), "/b");
  EXPECT_EQ(ini.GetString("Settings", "server2"), "/z");
  EXPECT_EQ(ini.GetString("Settings", "local_number"), "1");
  Strings local, server;
  ReadPathTranslationList(path, local, server);
  EXPECT_EQ(local, (Strings{"/a2"}));
  EXPECT_EQ(server, (Strings{"/x2"}));
}

// An entry the file cannot hold (a line break would split it into another
// key) fails the write and leaves the list that was there whole.
TEST(PathTranslationList, UnstorableEntryLeavesTheListWhole) {
  pvtest::TempDir dir;
  const auto path = (dir / "list.ptl").string();
  ASSERT_TRUE(WritePathTranslationList(path, {"/a", "/b"}, {"/x", "/y"}));
  // The entry /c comes before the bad one and could be stored, yet it must not reach the file
  // either: a write happens whole or not at all.
  EXPECT_FALSE(WritePathTranslationList(path, {"/c", "/d\nlocal_number=9", "/e"}, {"/z"}));
  Strings local, server;
  ReadPathTranslationList(path, local, server);
  EXPECT_EQ(local, (Strings{"/a", "/b"}));
  EXPECT_EQ(server, (Strings{"/x", "/y"}));
}

TEST(PathTranslationList, LongValuesAreCutTo255) {
  pvtest::TempDir dir;
  const auto path = (dir / "long.ptl").string();
  const std::string value(300, 'v');
  ASSERT_TRUE(WritePathTranslationList(path, {value}, {value}));
  Strings local, server;
  ReadPathTranslationList(path, local, server);
  ASSERT_EQ(local.size(), 1u);
  // The cut is seen after a write and a read together, so this does not tell which of the two
  // makes it.
  EXPECT_EQ(local[0], std::string(255, 'v'));
  EXPECT_EQ(server[0], std::string(255, 'v'));
}

TEST(PathTranslationList, HugeCountsAreBounded) {
  pvtest::TempDir dir;
  const auto path = (dir / "huge.ptl").string();
  // A count that is far too large is capped, not refused, so /a is still read; a negative count
  // gives an empty list.
  pvtest::WriteFile(path, "[Settings]\nlocal_number=2000000000\nlocal0=/a\nserver_number=-5\n");
  Strings local, server;
  ReadPathTranslationList(path, local, server);
  ASSERT_FALSE(local.empty());
  EXPECT_LE(local.size(), 1000u);
  EXPECT_EQ(local[0], "/a");
  EXPECT_TRUE(server.empty());
}

TEST(FindPathTranslationFile, Table) {
  // Tag and attribute names match in either letter case and the attributes may come in any order,
  // but the value PTLfile must match exactly. The first such tag that has content wins, and a tag
  // with no closing bracket is not counted.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<html><head></head></html>", ""},
      {"<META NAME=PTLfile CONTENT=x.ptl>", "x.ptl"},
      {"<meta name=\"ptlfile\" content=\"x.ptl\">", ""},             // the name value is exact
      {"<meta name=PTLfile><meta name=PTLfile content=b.ptl>", "b.ptl"},  // no content: passed over
      {"<meta content=a.ptl name=PTLfile><meta name=PTLfile content=b.ptl>", "a.ptl"},
      {"<metadata name=PTLfile content=x>", ""},
      {"<meta\r\nname=PTLfile content=x>", ""},                     // "<meta " with a space
      {"<meta name=PTLfile content=x", ""},
  };
  for (const auto& [text, want] : cases)
    EXPECT_EQ(FindPathTranslationFile(text.data(), static_cast<int>(text.size())), want) << text;
}

TEST(PtlPathForPage, Table) {
  EXPECT_EQ(PageFolderOf("/web/page.htm"), "/web");
  EXPECT_EQ(PageFolderOf("/page.htm"), "/");
  EXPECT_EQ(PageFolderOf("page.htm"), "");
  // A list is kept only inside the page's folder or below it; anything that
  // leads out gives no list at all.
  const std::pair<std::string, std::string> cases[] = {
      {"lists/site.ptl", "/web/lists/site.ptl"},
      {"./site.ptl", "/web/./site.ptl"},
      {"/abs/x.ptl", ""},
      {"/web/x.ptl", ""},          // absolute even when it names the page's own folder
      {"\\x.ptl", ""},
      {"D:\\x.ptl", ""},
      {"file:x.ptl", ""},
      {"../x.ptl", ""},
      {"lists/../../x.ptl", ""},
      {"lists/../x.ptl", ""},      // no ".." at all, even one that stays inside
      {"lists\\..\\..\\x.ptl", ""},
      {"..", ""},
      {"...ptl", "/web/...ptl"},   // a name of dots is a name
  };
  // Backslashes count as separators and a drive letter or scheme is refused on every platform,
  // since the page may come from anywhere. An accepted name is joined as written, so "./" stays in
  // the result.
  for (const auto& [named, want] : cases) EXPECT_EQ(ResolvePtlPath("/web", named), want) << named;
  EXPECT_EQ(ResolvePtlPath("/", "site.ptl"), "/site.ptl");
  // With no folder to stay inside, even a plain name gives no list.
  EXPECT_EQ(ResolvePtlPath("", "x.ptl"), "");
}

}  // namespace
