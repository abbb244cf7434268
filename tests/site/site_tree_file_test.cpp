// The site tree file: its exact bytes, round trips and refused files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/site_tree.h"
#include "support/test_support.h"

namespace {

// Takes the length from the view, so zero bytes inside a std::string are kept; a bare literal
// would end at its first zero.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Store(const SiteTree& tree) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(plat::StoreToBytes([&](plat::Archive& ar) { StoreSiteTree(ar, tree); }, &out));
  return out;
}

// False means the bytes were refused. The tree may then be partly filled as far as this helper is
// concerned, so the tests for broken bytes use a new one each time.
bool Load(std::vector<uint8_t> bytes, SiteTree& tree) {
  return plat::LoadFromBytes(std::move(bytes), [&](plat::Archive& ar) { LoadSiteTree(ar, tree); });
}

// RecordPage returns one index that serves both the link lists and the kind lists, 0 for "a" and 1
// for "b". Page "b" keeps empty lists and has no title, so the stored bytes also cover an empty
// list and a title map shorter than the page map.
SiteTree TwoPages() {
  SiteTree t;
  t.m_strStartPage = "a";
  size_t i = t.RecordPage("a");
  t.m_arrLinkLists[i]->links = {"b"};
  t.m_arrKindLists[i]->kinds = {LINK_KIND_PLAIN};
  t.RecordPage("b");
  t.m_mapPageFlags["a"] = 0;
  t.m_mapPageFlags["b"] = PAGE_FLAG_FRAMESET | PAGE_FLAG_FORM;
  t.m_mapTitles["a"] = "Title";
  return t;
}

TEST(SiteTreeFile, EmptySiteBytes) {
  SiteTree t;
  t.m_strStartPage = "/s/i.htm";
  // The first 9 bytes are the length 8 and the 8 characters of the name. The 18 zeros are counts:
  // link lists, kind lists, page map, flag map, titles, missing files and referenced files.
  const std::string expected = std::string("\x08/s/i.htm", 9) + std::string(2 + 2 + 4 + 4 + 2 + 2 + 2, '\0');
  EXPECT_EQ(Store(t), Bytes(expected));
}

TEST(SiteTreeFile, TwoPagesWriteEachClassNameOnce) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes, and splitting "\x01" from "a" stops the hex escape from
  // taking the letter as another digit. Classes and lists share one numbering: CStringArray is 1
  // and its two lists 2 and 3, so CWordArray is 4. The second list of each class therefore refers
  // back with 0x8001 and 0x8004 instead of repeating the name.
  const std::string expected =
      "\x01" "a"s
      "\x02\x00"s "\xFF\xFF\x00\x00\x0C\x00" "CStringArray"s "\x01\x00\x01" "b"s "\x01\x80\x00\x00"s
      "\x02\x00"s "\xFF\xFF\x00\x00\x0A\x00" "CWordArray"s "\x01\x00\x00\x00"s "\x04\x80\x00\x00"s
      "\x02\x00\x00\x00"s "\x01" "a"s "\x00\x00\x00\x00"s "\x01" "b"s "\x01\x00\x00\x00"s
      "\x02\x00\x00\x00"s "\x01" "a"s "\x00\x00\x00\x00"s "\x01" "b"s "\x03\x00\x00\x00"s
      "\x01\x00"s "\x01" "a"s "\x05" "Title"s
      "\x00\x00\x00\x00"s;
  EXPECT_EQ(Store(TwoPages()), Bytes(expected));
}

TEST(SiteTreeFile, RoundTripKeepsListsTogether) {
  SiteTree t = TwoPages();
  // A page recorded twice: the map names the newest lists, the old ones stay.
  size_t again = t.RecordPage("a");
  // The new lists have index 2, which the map now gives for "a". The old list at index 0 must
  // still hold "b" after loading.
  t.m_arrLinkLists[again]->links = {"c", "#top"};
  t.m_arrKindLists[again]->kinds = {LINK_KIND_EMBEDDED, LINK_KIND_PLAIN};
  t.m_arrMissingFiles = {"/gone.htm"};
  t.m_arrReferencedFiles = {"/x.gif", "/y.jpg"};
  const std::vector<uint8_t> bytes = Store(t);
  SiteTree loaded;
  ASSERT_TRUE(Load(bytes, loaded));
  EXPECT_EQ(loaded.m_arrLinkLists.size(), 3u);
  ASSERT_NE(loaded.Links("a"), nullptr);
  EXPECT_EQ(loaded.Links("a")->links, (std::vector<std::string>{"c", "#top"}));
  EXPECT_EQ(loaded.Kinds("a")->kinds, (std::vector<uint16_t>{LINK_KIND_EMBEDDED, LINK_KIND_PLAIN}));
  EXPECT_EQ(loaded.m_arrLinkLists[0]->links, (std::vector<std::string>{"b"}));
  EXPECT_EQ(loaded.m_mapPageFlags.at("b"), 3u);
  EXPECT_EQ(loaded.m_mapTitles.at("a"), "Title");
  EXPECT_EQ(loaded.m_arrMissingFiles, t.m_arrMissingFiles);
  EXPECT_EQ(loaded.m_arrReferencedFiles, t.m_arrReferencedFiles);
  EXPECT_EQ(Store(loaded), bytes);
}

TEST(SiteTreeFile, ManyListsUseTheLongObjectNumbers) {
  SiteTree t;
  t.m_strStartPage = "http://Srv/Index.htm";  // stored as typed
  // Each page links to itself, so looking up the last key shows that its index still leads to its
  // own list among 20000.
  for (int i = 0; i < 20000; ++i) {
    const std::string key = "/site/p" + std::to_string(i) + ".htm";
    size_t index = t.RecordPage(key);
    t.m_arrLinkLists[index]->links = {key};
    t.m_arrKindLists[index]->kinds = {LINK_KIND_PLAIN};
  }
  const std::vector<uint8_t> bytes = Store(t);
  SiteTree loaded;
  ASSERT_TRUE(Load(bytes, loaded));
  EXPECT_EQ(loaded.m_strStartPage, "http://Srv/Index.htm");
  ASSERT_EQ(loaded.m_arrLinkLists.size(), 20000u);
  EXPECT_EQ(loaded.Links("/site/p19999.htm")->links[0], "/site/p19999.htm");
  EXPECT_EQ(Store(loaded), bytes);
}

TEST(SiteTreeFile, BrokenFilesAreRefused) {
  const std::vector<uint8_t> good = Store(TwoPages());
  std::vector<std::vector<uint8_t>> broken;
  // The first page's list index points past the lists.
  std::vector<uint8_t> index = good;
  // This is the key "a" followed by a four-byte zero. The start page is also stored as "a" but is
  // followed by a list count, so the first match is the page map's entry; the flag map has the
  // same bytes later.
  const std::string marker = std::string("\x01" "a") + std::string(4, '\0');
  auto at = std::search(index.begin(), index.end(), marker.begin(), marker.end());
  ASSERT_NE(at, index.end());
  // Two bytes of key precede the index, so this sets its low byte: list 9 where only 0 and 1
  // exist.
  at[2] = 9;
  broken.push_back(index);
  // A page count far larger than the file.
  std::vector<uint8_t> count = good;
  // The four-byte page count stands directly before the first key, hence the step back by 4.
  const size_t keysAt = static_cast<size_t>(std::search(count.begin(), count.end(), marker.begin(), marker.end()) - count.begin()) - 4;
  // Changing the high byte turns the count from 2 into 0x7F000002.
  count[keysAt + 3] = 0x7F;
  broken.push_back(count);
  // A class the site file never holds.
  std::string other = "\x01" "a" "\x01\x00\xFF\xFF\x00\x00\x08\x00" "CObArray" "\x00\x00";
  broken.push_back(Bytes(std::string(other.data(), other.size())));
  // Cut short.
  broken.push_back(std::vector<uint8_t>(good.begin(), good.end() - 3));
  for (size_t i = 0; i < broken.size(); ++i) {
    SiteTree t;
    EXPECT_FALSE(Load(broken[i], t)) << "case " << i;
  }
}

TEST(SiteTreeFile, FileRoundTripAndAFailedLoadKeepsTheTree) {
  pvtest::TempDir dir;
  const std::string path = (dir / "site.pvm").string();
  ASSERT_TRUE(SaveSiteTreeFile(path, TwoPages()));
  SiteTree loaded;
  ASSERT_TRUE(LoadSiteTreeFile(path, loaded));
  EXPECT_EQ(loaded.m_strStartPage, "a");
  // The length byte promises five characters but two follow, so loading fails at the very first
  // string. The tree loaded before must keep its start page and both lists.
  pvtest::WriteFile(dir / "bad.pvm", "\x05" "ab");
  EXPECT_FALSE(LoadSiteTreeFile((dir / "bad.pvm").string(), loaded));
  EXPECT_EQ(loaded.m_strStartPage, "a");
  EXPECT_EQ(loaded.m_arrLinkLists.size(), 2u);
}

}  // namespace
