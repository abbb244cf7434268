// Find and replace in the page view: what the search sees of the page text,
// where it stops, and what a replacement leaves of the tags it crossed.
#include <gtest/gtest.h>

#include "marked_text.h"
#include "page/commands/find_text.h"
#include "page/view/tag_map_tables.h"

namespace {

using edittest::EditFixture;

class FindText : public ::testing::Test {
 protected:
  void SetUp() override { FillTagMaps(); }
};

struct FindCase {
  const char* marked;  // the caret where the search starts
  const char* pattern;
  FindRequest request;
  const char* expected;  // the match selected, or "" for no match
};

TEST_F(FindText, FindsTheTextAsThePageReadsIt) {
  const FindRequest down{-1, false, false, true}, exact{-1, false, true, true}, up{-1, true, false, true},
      wrap{-1, false, false, false};
  const FindCase cases[] = {
      {"|big<br>dog", "big dog", down, "[big<br>dog]"},
      {"|big <b>dog</b>", "big dog", down, "[big <b>dog]</b>"},
      {"|big <b>dog</b>", "BIG DOG", down, "[big <b>dog]</b>"},
      {"|big <b>dog</b>", "BIG DOG", exact, ""},
      {"|big<b>dog</b>", "big dog", down, ""},
      {"|big\r\n\r\n  dog", "big   dog", down, "[big\r\n\r\n  dog]"},
      {"|a <td>x</td><td>y", "x y", down, "a <td>[x</td><td>y]"},
      {"|<b>td</b>", "td", down, "<b>[td]</b>"},
      {"|x <tdx>", "tdx", down, ""},
      {"one two one|", "one", down, ""},
      {"one two one|", "one", wrap, "[one] two one"},
      {"one two| one", "one", up, "[one] two one"},
      {"one| two", "two", up, ""},
      {"one| two", "two", {-1, true, false, false}, ""},  // upwards never wraps
      {"one two| one", "one", down, "one two [one]"},
      {"ab <i>Ab</i> a|b", "AB", wrap, "[ab] <i>Ab</i> ab"},
      {"|Ab <i>aB</i> ab", "ab", exact, "Ab <i>aB</i> [ab]"},
      {"dog Dog |DOG", "Dog", {-1, true, true, true}, "dog [Dog] DOG"},
      // An entity reads as one character: its name is never part of a match.
      {"|T &amp; a", "a", down, "T &amp; [a]"},
      {"|&eacute;t&eacute;", "acute", down, ""},
      {"|x &eacute;t&eacute; a", "t", down, "x &eacute;[t]&eacute; a"},
      {"|&amp; b", "amp; b", down, ""},
      {"a &amp; |b", "a", up, "[a] &amp; b"},
      {"|AT&amp;T", "AT&amp;T", down, "[AT&amp;T]"},
  };
  for (const FindCase& c : cases) {
    EditFixture f(c.marked);
    int caret = f.page.m_nCaret, selEnd = -1;
    const bool found = FindPageText(c.pattern, f.Text(), caret, selEnd, c.request);
    EXPECT_EQ(found ? edittest::FormatMarked(f.Text(), caret, selEnd) : "", c.expected) << c.marked;
  }
}

TEST_F(FindText, ASeriesEndsWhenItComesBackToItsStart) {
  EditFixture f("a x b x c");
  int caret = 3, selEnd = -1;
  const FindRequest series{3, false, false, false};
  ASSERT_TRUE(FindPageText("x", f.Text(), caret, selEnd, series));
  EXPECT_EQ(caret, 6);
  caret = 7;
  ASSERT_TRUE(FindPageText("x", f.Text(), caret, selEnd, series));
  EXPECT_EQ(caret, 2);  // wrapped round to the first one
  caret = 3;
  EXPECT_TRUE(FindPageText("x", f.Text(), caret, selEnd, series));
}

struct ReplaceCase {
  const char* marked;  // the match selected, as Find leaves it
  const char* pattern;
  const char* replacement;
  const char* expected;
};

TEST_F(FindText, AReplacementKeepsTheTagsItCrossed) {
  const ReplaceCase cases[] = {
      {"[big dog] runs", "big dog", "cat", "[cat] runs"},
      {"[big <b>dog]</b>", "big dog", "cat", "[cat<b>]</b>"},
      {"<i>[big</i> dog]", "big dog", "cat", "<i></i>[cat]"},
      {"[big <b>red</b> dog]", "big red dog", "cat", "[cat]"},
      {"[big<br>dog]", "big dog", "cat", "[cat<br>]"},
      {"<b>[BIG dog]</b>", "big dog", "", "<b>[]</b>"},
  };
  for (const ReplaceCase& c : cases) {
    EditFixture f(c.marked);
    PageEdit e{f.doc, f.page, {}};
    ASSERT_TRUE(ReplaceMatch(e, c.pattern, c.replacement)) << c.marked;
    EXPECT_EQ(f.Marked(), c.expected) << c.marked;
  }
}

TEST_F(FindText, ReplaceRefusesTextThatNoLongerMatches) {
  EditFixture f("[big cat]");
  PageEdit e{f.doc, f.page, {}};
  EXPECT_FALSE(ReplaceMatch(e, "big dog", "x"));
  EXPECT_EQ(f.Text(), "big cat");
}

TEST_F(FindText, ReplaceAllReplacesEveryOccurrenceOnce) {
  struct Case {
    const char* marked;
    const char* pattern;
    const char* replacement;
    bool up;
    const char* expected;
  };
  const Case cases[] = {
      {"|a b a<br>a", "a", "aa", false, "aa b aa<br>aa"},
      {"|dog <b>Dog</b> DOG", "dog", "cat", false, "cat <b>cat</b> cat"},
      {"x |x x", "x", "y", false, "x y y"},
      {"x x| x", "x", "y", true, "y y x"},
      {"|nothing here", "dog", "cat", false, "nothing here"},
      {"|Title &amp; more &eacute;t&eacute; a", "a", "aa", false, "Title &amp; more &eacute;t&eacute; aa"},
      {"Title &amp; a|", "a", "b", true, "Title &amp; b"},
  };
  for (const Case& c : cases) {
    EditFixture f(c.marked);
    PageEdit e{f.doc, f.page, {}};
    ReplaceAllMatches(e, c.pattern, c.replacement, c.up);
    EXPECT_EQ(f.Text(), c.expected) << c.marked;
  }
}

}  // namespace
