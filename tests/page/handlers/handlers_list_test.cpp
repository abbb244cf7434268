// Rules of the list handlers: numbering, indents, nesting and the list
// context at the caret.
#include <gtest/gtest.h>

#include "handlers_test_support.h"
#include "page/view/handlers_common.h"

namespace {

using hvtest::HandlerPage;
using hvtest::TokenOf;

TEST(ListNumberTest, ItemTexts) {
  struct Case {
    std::string actual, expected;
  } cases[] = {
      {handlers::LetterItemText(1, false), "A."},    {handlers::LetterItemText(26, false), "Z."},
      {handlers::LetterItemText(27, false), "BA."},  {handlers::LetterItemText(53, true), "ca."},
      {handlers::LetterItemText(676, false), "ZZ."}, {handlers::LetterItemText(677, false), "677."},
      {handlers::LetterItemText(0, false), "0."},    {handlers::LetterItemText(-3, true), "-3."},
      {handlers::RomanItemText(1, false), "I."},     {handlers::RomanItemText(4, true), "iv."},
      {handlers::RomanItemText(40, true), "xl."},    {handlers::RomanItemText(99, false), "XCIX."},
      {handlers::RomanItemText(100, false), "100."}, {handlers::RomanItemText(0, false), "0."},
      {handlers::RomanItemText(-7, true), "-7."},    {handlers::DecimalItemText(12), "12."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// The item marks the paint pass draws, in order.
std::vector<std::string> Marks(const std::string& text, int mode = 1) {
  HandlerPage p(text, mode);
  const std::string rec = hvtest::RecordPaint(p, 400, 300);
  std::vector<std::string> marks;
  size_t at = 0;
  while ((at = rec.find("DrawText \"", at)) != std::string::npos) {
    at += 10;
    marks.push_back(rec.substr(at, rec.find('"', at) - at));
  }
  return marks;
}

TEST(ListTagTest, NumberingFollowsStartAndType) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Marks("<ol start=5><li>a<li>b</ol>"), (V{"5.", "6."}));
  EXPECT_EQ(Marks("<ol><li>a<li start=10>b<li>c</ol>"), (V{"1.", "10.", "11."}));
  EXPECT_EQ(Marks("<ol type=a start=26><li>a<li>b</ol>"), (V{"z.", "ba."}));
  EXPECT_EQ(Marks("<ol type=I start=98><li>a<li>b<li>c</ol>"), (V{"XCVIII.", "XCIX.", "100."}));
  EXPECT_EQ(Marks("<ol type=x><li>a</ol>"), (V{"1."}));
  // A dl inside an item keeps the ol's numbering for the next item.
  EXPECT_EQ(Marks("<ol><li>a<dl><dt>t<dd>d</dl><li>b</ol>"), (V{"1.", "2."}));
  // Navigator reads an li's type for this and later items; Internet Explorer ignores it.
  EXPECT_EQ(Marks("<ol><li>a<li type=A>b<li>c</ol>", 1), (V{"1.", "B.", "C."}));
  EXPECT_EQ(Marks("<ol><li>a<li type=A>b<li>c</ol>", 2), (V{"1.", "2.", "3."}));
}

TEST(ListTagTest, FirstItemDoesNotEndAnotherLine) {
  const std::string text = "<ul><li>a<li>b</ul>";
  HandlerPage p(text, 1);
  const PageRecord& page = p.page();
  const int ul = TokenOf(page, text, "<ul>"), a = TokenOf(page, text, "a"), b = TokenOf(page, text, "b");
  EXPECT_EQ(page.m_TokenLine[a], page.m_TokenLine[ul] + 1);
  EXPECT_EQ(page.m_TokenLine[b], page.m_TokenLine[a] + 1);
  EXPECT_EQ(page.m_TokenX[a], 48);
}

TEST(ListTagTest, BulletTypesByDepthAndNavigatorType) {
  // The list type at the caret's item tells the bullet drawn there.
  struct Case {
    const char* text;
    int mode, type;
  } cases[] = {
      {"<ul><li>a|</ul>", 1, 0},
      {"<ul><li><ul><li>a|</ul></ul>", 1, 1},
      {"<ul><li><ul><li><ul><li><ul><li>a|</ul></ul></ul></ul>", 1, 2},
      {"<ul type=square><li>a|</ul>", 1, 2},
      {"<ul type=square><li>a|</ul>", 2, 0},
      {"<ul type=CIRCLE><li>a|</ul>", 1, 1},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    const int caret = static_cast<int>(text.find('|'));
    text.erase(caret, 1);
    HandlerPage p(text.substr(0, caret), c.mode);  // the page up to the caret: its list state is the one at the end
    EXPECT_EQ(p.page().m_nListType, c.type) << c.text << " mode " << c.mode;
  }
}

TEST(ListTagTest, DefinitionListIndentsOnlyTheDefinitions) {
  const std::string text = "<dl><dt>t<dd>d<dt>u</dl>x";
  HandlerPage p(text, 1);
  const PageRecord& page = p.page();
  EXPECT_EQ(page.m_TokenX[TokenOf(page, text, "t")], 8);
  EXPECT_EQ(page.m_TokenX[TokenOf(page, text, "d")], 48);
  EXPECT_EQ(page.m_TokenX[TokenOf(page, text, "u")], 8);
  EXPECT_EQ(page.m_TokenX[TokenOf(page, text, "x")], 8);
}

TEST(ListTagTest, EndTagsWithoutStartKeepTheirFloor) {
  HandlerPage dir("</dir>x", 1), ul("</ul>x", 1);
  EXPECT_EQ(dir.page().m_TokenX[TokenOf(dir.page(), "</dir>x", "x")], 0);  // dir stops at 0
  EXPECT_EQ(ul.page().m_TokenX[TokenOf(ul.page(), "</ul>x", "x")], 8);    // ul at the page margin
  EXPECT_EQ(ul.page().m_nListDepth, 0);
}

TEST(ListTagTest, CaretContextAndElementChain) {
  const std::string text = "<ol><li>one<ul><li>two</ul><li>three</ol><dl><dt>t<dd>d</dl>";
  struct Case {
    const char* at;
    const char* chain;
    int inItem, ordered, bullet, inDl, inDd;
  } cases[] = {
      {"one", "7@0 5@4", 1, 1, 0, 0, 0},
      {"two", "7@0 5@4 8@11 6@15", 1, 1, 1, 0, 0},
      {"three", "7@0 5@27", 1, 1, 0, 0, 0},
      {"t<", "", 0, 0, 0, 1, 0},
      {"d<", "", 0, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    const int caret = static_cast<int>(text.find(c.at)) + 1;
    HandlerPage p(text, 1, caret);
    const PageRecord& page = p.page();
    EXPECT_EQ(hvtest::ChainText(page), c.chain) << c.at;
    EXPECT_EQ(page.m_bCaretInListItem, c.inItem) << c.at;
    EXPECT_EQ(page.m_bCaretInOrderedList, c.ordered) << c.at;
    EXPECT_EQ(page.m_bCaretInBulletList, c.bullet) << c.at;
    EXPECT_EQ(page.m_bCaretInDl, c.inDl) << c.at;
    EXPECT_EQ(page.m_bCaretInDd, c.inDd) << c.at;
  }
}

TEST(ListTagTest, BulletsTakeTheTextColour) {
  HandlerPage p("<font color=red><ul><li>a</ul></font>", 1);
  const std::string rec = hvtest::RecordPaint(p);
  EXPECT_NE(rec.find("SelectBrush #ff0000\nStretchBlt"), std::string::npos) << rec;
  EXPECT_NE(rec.find("0xBA0B09"), std::string::npos);
}

// A bullet or number stands beside its item's text: in a cell centred
// beside a taller one as on the page (it moved with the text by the cell's
// vertical alignment as the item's text does).
TEST(ListTagTest, MarksStandBesideTheirItemInACentredCell) {
  // The y a recorded call beginning with `call` drew at, from its "x,y" or rect.
  const auto yOf = [](const std::string& rec, const std::string& call) {
    const size_t at = rec.find(call);
    if (at == std::string::npos) return -1;
    const size_t comma = rec.find(',', at + call.size());
    return std::atoi(rec.c_str() + comma + 1);
  };
  for (const char* list : {"<ul><li>item</ul>", "<ol><li>item</ol>"}) {
    const std::string inCell = std::string("<table><tr><td>") + list + "<td>tall<br>tall<br>tall<br>tall<br>tall<br>tall<br>tall<br>tall</table>";
    const std::string mark = list[1] == 'u' ? "StretchBlt " : "DrawText \"1.\" ";
    HandlerPage onPage(list, 1), centred(inCell, 1);
    const std::string a = hvtest::RecordPaint(onPage), b = hvtest::RecordPaint(centred);
    ASSERT_GE(yOf(a, mark), 0) << a;
    ASSERT_GE(yOf(b, mark), 0) << b;
    EXPECT_EQ(yOf(b, mark) - yOf(b, "TextOut "), yOf(a, mark) - yOf(a, "TextOut ")) << list << "\n" << b;
  }
}

}  // namespace
