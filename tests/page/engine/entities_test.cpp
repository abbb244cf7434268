#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/engine/entities.h"
#include "page/engine/page_record.h"

namespace {

struct EntityCase {
  std::string text;
  int code;
  int covered;
};

TEST(DecodeEntity, Table) {
  const std::vector<EntityCase> cases = {
      {"&amp;", 38, 5},   {"&copy", 169, 6},  {"&#65;", 65, 5},    {"&#9;", 0, 4},
      {"&nbsp;", 32, 6},  {"&NBSP;", 0, 6},   {"&T", 0, 3},        {"&;", 38, 2},
      {"& x", 38, 2},     {"&<b>", 38, 2},    {"&trade;", 153, 7}, {"&eacute;x", 233, 8},
      {"&Eacute;", 201, 8}, {"&#233;", 233, 6}, {"&#65x;", 65, 6},  {"&#", 0, 3},
      {"&#31;", 0, 5},    {"&#99999999999999999999;", 0, 23},
      {"&#8364;", 128, 7}, {"&#8220;", 147, 7}, {"&#1114112;", 0, 10},  // code points: their Windows-1252 codes
      // ... else the code point itself; a surrogate names no character.
      {"&#256;", 256, 6}, {"&#1046;", 1046, 7}, {"&#20013;", 20013, 8}, {"&#128512;", 128512, 9},
      {"&#1114111;", 1114111, 10}, {"&#55296;", 0, 8}, {"&#57343;", 0, 8},
      {"&lt", 60, 4},     {"&gt;", 62, 4},    {"&quot;", 34, 6},   {"&yuml;", 255, 6},
      {"&times;", 215, 7}, {"&divide;", 247, 8},
      // The first and last names, names one byte off, a prefix, an extension, and names longer than any.
      {"&AElig;", 198, 7}, {"&AEliG;", 0, 7}, {"&frac12;", 189, 8}, {"&frac13;", 0, 8}, {"&sup1;", 185, 6},
      {"&sup;", 0, 5},     {"&am;", 0, 4},     {"&ampx;", 0, 6},    {"&Amp;", 0, 5},    {"&a;", 0, 3},
      {"&z;", 0, 3},       {"&~;", 0, 3},      {"&eacutee;", 0, 9}, {"&frac12345;", 0, 11},
      {"&nbspnbspnbsp;", 0, 14}, {"&yumm;", 0, 6}, {"&zzzzzz;", 0, 8},
  };
  for (const auto& c : cases) {
    int covered = -1;
    EXPECT_EQ(DecodeEntityAt(c.text.data(), static_cast<int>(c.text.size()), 0, covered), c.code) << c.text;
    EXPECT_EQ(covered, c.covered) << c.text;
  }
}

TEST(DecodeEntity, ZeroesNameWidthsInThePage) {
  std::string text = "x&eacute;y";
  PageRecord page;
  page.m_pPageText = text.data();
  page.m_nPageTextLength = static_cast<int>(text.size());
  page.m_CharWidths.assign(text.size(), 7);
  page.m_CharHeights.assign(text.size(), 9);
  int covered = 0;
  EXPECT_EQ(DecodeEntity(page, 1, covered), 233);
  EXPECT_EQ(covered, 8);
  EXPECT_EQ(std::vector<int>(page.m_CharWidths.begin(), page.m_CharWidths.end()),
            (std::vector<int>{7, 7, 0, 0, 0, 0, 0, 0, 7, 7}));
  EXPECT_EQ(page.m_CharHeights[2], 0);

  // An entity at the very end of the text with arrays shorter than the text.
  std::string tail = "&copy";
  page.m_pPageText = tail.data();
  page.m_nPageTextLength = 5;
  page.m_CharWidths.assign(2, 7);
  page.m_CharHeights.clear();
  EXPECT_EQ(DecodeEntity(page, 0, covered), 169);
  EXPECT_EQ(covered, 6);
  EXPECT_EQ(std::vector<int>(page.m_CharWidths.begin(), page.m_CharWidths.end()), (std::vector<int>{7, 0}));
}

TEST(Entities, NamesForCodesRoundTrip) {
  for (int code = 128; code < 256; ++code) {
    std::string_view name = EntityNameForCode(code);
    if (name.empty()) continue;
    std::string text = "&" + std::string(name) + ";";
    int covered = 0;
    int decoded = DecodeEntityAt(text.data(), static_cast<int>(text.size()), 0, covered);
    if (code == 160) {  // a no-break space reads as a space
      EXPECT_EQ(decoded, 32);
    } else {
      EXPECT_EQ(decoded, code) << name;
    }
  }
  EXPECT_EQ(EntityNameForCode(233), "eacute");
  EXPECT_EQ(EntityNameForCode(153), "trade");
  EXPECT_TRUE(EntityNameForCode(128).empty());
  EXPECT_TRUE(EntityNameForCode(65).empty());
}

TEST(Entities, ImportTable) {
  EXPECT_EQ(ImportEntityForByte(192), "&Agrave;");
  EXPECT_EQ(ImportEntityForByte(198), "&AElig;");
  EXPECT_EQ(ImportEntityForByte(215), "x");
  EXPECT_EQ(ImportEntityForByte(247), "-");
  EXPECT_EQ(ImportEntityForByte(223), "&szlig;");
  EXPECT_EQ(ImportEntityForByte(255), "&yuml;");
  EXPECT_TRUE(ImportEntityForByte(191).empty());
  for (int c = 192; c < 256; ++c) EXPECT_FALSE(ImportEntityForByte(static_cast<unsigned char>(c)).empty()) << c;
}

TEST(UserTextToPageText, Table) {
  constexpr PageTextPlace kText = PageTextPlace::kText, kAttr = PageTextPlace::kAttributeValue,
                          kField = PageTextPlace::kFieldText;
  struct Case {
    std::string in;
    PageTextPlace place;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"plain <b> & text", kText, "plain <b> & text"},
      {"caf\xc3\xa9", kText, "caf&eacute;"},
      {"\xe2\x84\xa2", kText, "&trade;"},             // U+2122 is 153 in Windows-1252
      {"\xe2\x82\xac", kText, "&#8364;"},            // the euro sign has no name: its code point
      {"\xe4\xb8\xad", kText, "&#20013;"},           // outside Windows-1252
      {"\xc2\xa0", kText, "&nbsp;"},
      {std::string("a\0b", 3), kText, "ab"},
      {"say \"hi\"", kAttr, "say &quot;hi&quot;"},
      {"say \"hi\"", kText, "say \"hi\""},
      {"bad \xe9 byte", kText, "bad &eacute; byte"},  // a stray Latin-1 byte is kept as its character
      {"Jo \"J\" <b>&x", kAttr, "Jo &quot;J&quot; &lt;b&gt;&amp;x"},
      {"Next >>", kAttr, "Next &gt;&gt;"},
      {"Hello <b> & \"you\"", kField, "Hello &lt;b&gt; &amp; \"you\""},
      {"&lt; caf\xc3\xa9", kField, "&amp;lt; caf&eacute;"},
  };
  for (const auto& c : cases) EXPECT_EQ(UserTextToPageText(c.in, c.place), c.out) << c.in;
}

// What a dialog shows of page text is what was typed into it: every place's
// text reads back as typed, and an '&' that ends no reference stays itself.
TEST(PageTextToUserText, ReadsBackWhatWasTyped) {
  const std::string typed[] = {"Jo \"J\" <b>&x", "Next >>", "&lt; &amp;", "caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad",
                               "no\xc2\xa0" "break", "AT&T; a & b", ""};
  for (const std::string& t : typed)
    for (PageTextPlace place : {PageTextPlace::kAttributeValue, PageTextPlace::kFieldText})
      EXPECT_EQ(PageTextToUserText(UserTextToPageText(t, place)), t) << t;
  const std::pair<std::string, std::string> read[] = {
      {"AT&T rocks", "AT&T rocks"}, {"a &amp b", "a &amp b"}, {"&#60;&#x41;", "<&#x41;"}, {"&bogus;", "&bogus;"}};
  for (const auto& [page, shown] : read) EXPECT_EQ(PageTextToUserText(page), shown) << page;
}

// An address is followed with its references as characters; its other bytes
// are a file name's, so a UTF-8 name written by another editor still opens.
TEST(PageTextToAddress, ReadsReferencesAndKeepsOtherBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"t&amp;j.htm", "t&j.htm"},
      {"q.cgi?a=1&amp;b=2", "q.cgi?a=1&b=2"},
      {"caf&eacute;.htm", "caf\xc3\xa9.htm"},
      {"caf\xc3\xa9.png", "caf\xc3\xa9.png"},
      {"a&b.htm", "a&b.htm"},
      {"my%20page.htm", "my%20page.htm"},
  };
  for (const auto& [value, address] : cases) EXPECT_EQ(PageTextToAddress(value), address) << value;
}

}  // namespace
