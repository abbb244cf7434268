#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "page/engine/page_record.h"
#include "page/engine/tag_scanner.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs ListPairs(const std::string& attrs) {
  Pairs out;
  size_t offset = 0;
  std::string_view n, v;
  while (NextListPair(attrs, offset, n, v)) out.emplace_back(std::string(n), std::string(v));
  return out;
}

struct TagCase {
  const char* text;
  int pos;
  const char* name;
  Pairs attrs;
  int result;
};

TEST(ParseTag, Table) {
  const std::vector<TagCase> cases = {
      {"<IMG SRC=A.gif Width=10 border>", 0, "IMG", {{"src", "A.gif"}, {"width", "10"}, {"border", ""}}, 30},
      {"<IMG SRC=\"A.gif\" Width=10 border>", 0, "IMG", {{"src", "A.gif"}, {"width", "10"}, {"border", ""}}, 32},
      {"IMG SRC=A.gif>", 0, "IMG", {{"src", "A.gif"}}, 13},  // the scan may start after the '<'
      {"</b>", 0, "/b", {}, 3},
      {"<a href='x y'>", 0, "a", {{"href", "'x"}, {"y'", ""}}, 13},  // single quotes are ordinary
      {"<a\r\nhref = \"v\"\n>", 0, "a", {{"href", "v"}}, 15},
      {"<a href=\"x>y\">", 0, "a", {{"href", "x"}}, 10},  // a quoted value stops at the tag's end
      {"<p  >", 0, "p", {}, 4},
      {"<a b", 0, "", {}, 2},             // no '>': malformed
      {"<a <b>", 0, "", {}, 2},           // '<' first: malformed
      {"x<a <b>", 1, "", {}, 3},
      {"<!-- a > b -->", 0, "!", {}, 7},  // a bare '>' ends the comment
      {"<!-- <b> x -->", 0, "!", {}, 13},
      {"<a =x href=y>", 0, "a", {{"href", "y"}}, 12},  // a nameless pair is not kept
  };
  for (const auto& c : cases) {
    std::string name, attrs;
    const std::string text = c.text;
    int r = ParseTag(text.data(), static_cast<int>(text.size()), c.pos, name, attrs);
    EXPECT_EQ(r, c.result) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(ListPairs(attrs), c.attrs) << c.text;
    ASSERT_GE(attrs.size(), 2u);
    EXPECT_EQ(attrs.substr(attrs.size() - 2), std::string(2, '\0')) << c.text;
    std::string n2, a2;
    EXPECT_EQ(ScanTagAt(text.data(), static_cast<int>(text.size()), c.pos, n2, a2), r);
    EXPECT_EQ(n2, name);
    EXPECT_EQ(a2, attrs);
    EXPECT_EQ(ParseTagEnd(text.data(), static_cast<int>(text.size()), c.pos), r) << c.text;
  }
}

TEST(ParseTag, NameCutAt60AndLongListsKept) {
  std::string longName(80, 'x');
  std::string text = "<" + longName + " a=1>";
  std::string name, attrs, value;
  EXPECT_EQ(ParseTag(text.data(), static_cast<int>(text.size()), 0, name, attrs), static_cast<int>(text.size()) - 1);
  EXPECT_EQ(name, std::string(60, 'x'));
  EXPECT_EQ(FindListValue(attrs, "a", value), 1);
  EXPECT_EQ(value, "1");

  // An attribute list longer than 1000 bytes loses nothing.
  std::string big = "<img alt=\"" + std::string(1200, 'q') + "\" src=last.gif>";
  ParseTag(big.data(), static_cast<int>(big.size()), 0, name, attrs);
  EXPECT_EQ(FindListValue(attrs, "src", value), 1);
  EXPECT_EQ(value, "last.gif");
}

TEST(FindListValue, ExactNameFirstMatchAndUntouchedWhenMissing) {
  std::string name, attrs;
  const std::string text = "<a HREF=one href=two Name=n>";
  ParseTag(text.data(), static_cast<int>(text.size()), 0, name, attrs);
  std::string value = "keep";
  EXPECT_EQ(FindListValue(attrs, "href", value), 1);
  EXPECT_EQ(value, "one");
  value = "keep";
  EXPECT_EQ(FindListValue(attrs, "Name", value), 0);
  EXPECT_EQ(value, "keep");
  EXPECT_EQ(FindListValue(std::string_view(), "a", value), 0);
  EXPECT_EQ(FindListValue(std::string_view("a\0b", 3), "a", value), 1);  // a list cut short is still read safely
  EXPECT_EQ(value, "b");
  EXPECT_EQ(FindListValue(std::string_view("x\0y\0a", 5), "a", value), 0);  // a name without its end is no pair
  EXPECT_EQ(value, "b");
}

struct TokenCase {
  const char* text;
  std::vector<std::string> tokens;
};

std::vector<std::string> Tokens(const std::string& text, PageRecord& page) {
  std::vector<std::string> out;
  int pos = 0;
  const int end = static_cast<int>(text.size());
  while (pos < end) {
    int start = pos;
    ScanToken(text.data(), pos, end, page);
    out.push_back(text.substr(start, pos - start));
  }
  return out;
}

TEST(ScanToken, Table) {
  const std::vector<TokenCase> cases = {
      {"a <b>bold</b>", {"a", " ", "<b>", "bold", "</b>"}},
      {"x<y<b>", {"x", "<", "y", "<b>"}},        // a stray '<'
      {"<!-- a > b -->c", {"<!-- a >", " ", "b", " ", "-->c"}},
      {"<!-- <b> -->z", {"<!-- <b> -->", "z"}},
      {"<!-- <b> no end", {"<!-- <b> no end"}},
      {"<a href=x", {"<a href=x"}},                // an unterminated tag runs to the end
      {"A&amp;B\r\n", {"A&amp;B", "\r", "\n"}},
      {"\x80\xff", {"\x80", "\xff"}},
  };
  for (const auto& c : cases) {
    PageRecord page;
    EXPECT_EQ(Tokens(c.text, page), c.tokens) << c.text;
  }
}

// The layout walk reads a tag once for its token's end and its contents:
// both must be what ScanToken and ParseTag give on their own, at every '<'.
TEST(ReadTagToken, EndsTheTokenAsScanTokenAndReadsTheTagAsParseTag) {
  const char* texts[] = {
      "a <b>bold</b>", "x<y<b>", "<!-- a > b -->c", "<!-- <b> -->z", "<!-- <b> no end", "<a href=x",
      "<IMG SRC=\"A.gif\" Width=10 border>", "<a <b>", "<", "x<", "<>", "<<>", "<!-->", "<!--", "<a =x href=y>",
      "<p  >text</P >",
  };
  for (const std::string text : texts) {
    const int length = static_cast<int>(text.size());
    for (int pos = 0; pos < length; ++pos) {
      if (text[pos] != '<') continue;
      PageRecord page;
      int scanned = pos;
      ScanToken(text.data(), scanned, length, page);
      std::string name, attrs, parsedName, parsedAttrs;
      int tokenEnd = -1;
      EXPECT_EQ(ReadTagToken(text.data(), length, pos, name, attrs, tokenEnd),
                ParseTag(text.data(), length, pos, parsedName, parsedAttrs))
          << text << " at " << pos;
      EXPECT_EQ(tokenEnd, scanned) << text << " at " << pos;
      EXPECT_EQ(name, parsedName) << text << " at " << pos;
      EXPECT_EQ(attrs, parsedAttrs) << text << " at " << pos;
    }
  }
}

TEST(ScanToken, RawTextEndsOnlyAtTheAwaitedTag) {
  PageRecord page;
  page.m_bRawText = 1;
  page.m_strAwaitedEndTag = "/xmp";
  const std::string text = "<b>x</b>y</XMP>z</xmp>";  // the end tag in any case
  EXPECT_EQ(Tokens(text, page), (std::vector<std::string>{"<", "b>x", "<", "/b>y", "</XMP>", "z", "</xmp>"}));
  EXPECT_EQ(page.m_bRawText, 0);
}

TEST(ScanToken, CopyStaysInsideTheBuffer) {
  PageRecord page;
  const std::string text = std::string(100, 'a') + " b";
  char buf[16];
  std::memset(buf, 'Z', sizeof buf);
  int pos = 0;
  ScanToken(text.data(), pos, static_cast<int>(text.size()), page, buf, 8);
  EXPECT_EQ(pos, 100);
  EXPECT_EQ(std::string(buf), std::string(7, 'a'));
  EXPECT_EQ(buf[8], 'Z');
  pos = 0;
  const std::string run = "ab c";
  ScanToken(run.data(), pos, 4, page, buf, 16);
  EXPECT_EQ(std::string(buf), "ab ");  // the byte that stopped the run comes along
}

// Runs and tags are read many bytes at a time: the byte that ends one must
// be found wherever it stands in a long run, whatever its value, and a run
// that reaches the end of the text stops there.
TEST(TextRunEnd, StopsAtTheFirstByteOutsideTheRunAnywhereInALongRun) {
  for (int stop = 0; stop < 40; ++stop)
    for (int byte = 0; byte < 256; ++byte) {
      std::string text(48, 'a');
      text[static_cast<size_t>(stop)] = static_cast<char>(byte);
      const bool inRun = byte > 32 && byte < 127 && byte != '<';
      EXPECT_EQ(TextRunEnd(text.data(), 0, 48), inRun ? 48 : stop) << "byte " << byte << " at " << stop;
      EXPECT_EQ(TextRunEnd(text.data(), 0, stop), stop) << "text ending at " << stop;
    }
}

// The walk measures a run without an '&' byte by byte: an '&' inside the run
// must be seen wherever it stands, and one behind the run's end must not be.
TEST(TextRunEnd, TellsWhetherTheRunHoldsAnAmpersand) {
  for (int at = 0; at < 40; ++at)
    for (int stop = 1; stop <= 48; ++stop) {
      if (stop == at) continue;
      std::string text(48, 'a');
      text[static_cast<size_t>(at)] = '&';
      if (stop < 48) text[static_cast<size_t>(stop)] = ' ';
      bool ampersand = false;
      const int end = TextRunEnd(text.data(), 0, 48, &ampersand);
      EXPECT_EQ(end, stop);
      EXPECT_EQ(ampersand, at < end) << "'&' at " << at << ", run to " << end;
    }
}

TEST(ReadTagToken, FindsTheTagEndAnywhereInALongTag) {
  for (int at = 2; at < 40; ++at)
    for (const char end : {'>', '<'}) {
      std::string text = "<a" + std::string(46, 'x');
      text[static_cast<size_t>(at)] = end;
      std::string name, attrs;
      int tokenEnd = -1;
      const int gt = ReadTagToken(text.data(), static_cast<int>(text.size()), 0, name, attrs, tokenEnd);
      EXPECT_EQ(tokenEnd, end == '>' ? at + 1 : 1) << end << " at " << at;
      EXPECT_EQ(gt, end == '>' ? at : 2) << end << " at " << at;
    }
}

TEST(SkipWhitespace, MovesOverSeparators) {
  const std::string text = " \r\n\x7f\xc8x";
  int pos = 0;
  EXPECT_EQ(SkipWhitespace(text.data(), pos, static_cast<int>(text.size())), 1);
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(SkipWhitespace(text.data(), pos, static_cast<int>(text.size())), 0);
  pos = 6;
  EXPECT_EQ(SkipWhitespace(text.data(), pos, 6), 0);
}

}  // namespace
