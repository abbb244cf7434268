// Rules of the inline style, font and block handlers.
#include <gtest/gtest.h>

#include <algorithm>

#include "handlers_test_support.h"
#include "page/view/font_cache.h"
#include "page/view/handlers_common.h"

namespace {

using hvtest::FontBefore;
using hvtest::HandlerPage;
using hvtest::TokenOf;

// Looks up the token that holds `run` and returns its style flags. A run that is not found fails
// the test without stopping it and yields 0, because a negative index must not reach m_TokenStyle.
int StyleOf(HandlerPage& p, const std::string& text, const std::string& run) {
  const int t = TokenOf(p.page(), text, run);
  EXPECT_GE(t, 0) << run;
  return t < 0 ? 0 : p.page().m_TokenStyle[t];
}

// Flags and recorded font are checked separately because the two can differ: layout writes the
// flags into m_TokenStyle, while the font comes from the paint recording. Both modes read the same
// markup, so the differences come from the mode alone.
TEST(InlineStyleTest, EndTagOfAnOuterStyleFollowsTheRenderingMode) {
  const std::string text = "<b><i>x</b>y</i>z";
  {
    // Navigator: the end tag of b closes i; the next end tag then closes b.
    HandlerPage p(text, 1);
    const std::string rec = hvtest::RecordPaint(p);
    EXPECT_EQ(StyleOf(p, text, "y") & (kStyleBold | kStyleItalic), kStyleBold);
    // FontBefore gives the last font selected before the run is drawn, so a font kept from an
    // earlier run still counts. w700 is the bold weight and w400 the normal one.
    EXPECT_EQ(FontBefore(rec, "y"), "SelectFont \"Times New Roman\" 19 w700");
    EXPECT_EQ(StyleOf(p, text, "z") & (kStyleBold | kStyleItalic), 0);
    EXPECT_EQ(FontBefore(rec, "z"), "SelectFont \"Times New Roman\" 19 w400");
  }
  {
    // Internet Explorer: b's entry goes, but the font state on top is the
    // one i saved, so y is drawn bold and upright while its flags say italic.
    HandlerPage p(text, 2);
    const std::string rec = hvtest::RecordPaint(p);
    EXPECT_EQ(StyleOf(p, text, "y") & (kStyleBold | kStyleItalic), kStyleItalic);
    EXPECT_EQ(FontBefore(rec, "y"), "SelectFont \"Times New Roman\" 19 w700");
    EXPECT_EQ(FontBefore(rec, "z"), "SelectFont \"Times New Roman\" 19 w400");
  }
}

// Traced through: </b> closes the strike, which leaves y bold and not struck; </strike> then
// closes the b that is still open, which leaves z plain.
TEST(InlineStyleTest, NavigatorClosesAnInnerStrikeThroughTheStrikeOutHandler) {
  // Navigator lays out no s, yet the code strike pushes is closed by s's handler.
  const std::string text = "<b><strike>x</b>y</strike>z";
  HandlerPage p(text, 1);
  const std::string rec = hvtest::RecordPaint(p);
  EXPECT_EQ(FontBefore(rec, "y"), "SelectFont \"Times New Roman\" 19 w700");
  EXPECT_EQ(StyleOf(p, text, "y") & (kStyleBold | kStyleStrike), kStyleBold);
  EXPECT_EQ(FontBefore(rec, "z"), "SelectFont \"Times New Roman\" 19 w400");
  EXPECT_EQ(StyleOf(p, text, "z") & (kStyleBold | kStyleStrike), 0);
}

// In Navigator mode the Times sizes form a ladder: 15 is one step below normal, 19 is normal, 21
// one step above and 28 two. So <font size=+2> with <small> inside comes back to 21, and size=+1
// with <big> inside reaches 28. Two nested <small> tags still give 15. In the xmp case the run is
// "b>a" because the inner tag is drawn as text, and the weight stays 400.
TEST(InlineStyleTest, SizesAndFacesOfTheFamily) {
  struct Case {
    const char* text;
    const char* run;
    int mode;
    const char* font;
  } cases[] = {
      {"<small><small>a</small></small>", "a", 1, "SelectFont \"Times New Roman\" 15 w400"},
      {"<font size=+2><small>a</small></font>", "a", 1, "SelectFont \"Times New Roman\" 21 w400"},
      {"<strong><b>a</b>b</strong>c", "b", 1, "SelectFont \"Times New Roman\" 19 w700"},
      {"<strong><b>a</b>b</strong>c", "c", 1, "SelectFont \"Times New Roman\" 19 w400"},
      {"<big>a</big>b", "a", 1, "SelectFont \"Times New Roman\" 21 w500"},
      {"<big>a</big>b", "b", 1, "SelectFont \"Times New Roman\" 19 w400"},
      {"<var>a</var>", "a", 1, "SelectFont \"Courier New\" 15 w400 italic"},
      {"<var>a</var>", "a", 2, "SelectFont \"Courier New\" 15 w400"},
      {"<kbd>a</kbd>", "a", 2, "SelectFont \"Courier New\" 15 w700"},
      {"<listing>a</listing>", "a", 1, "SelectFont \"Courier New\" 12 w400"},
      {"<listing>a</listing>", "a", 2, "SelectFont \"Courier New\" 15 w400"},
      {"<xmp><b>a</b></xmp>", "b>a", 1, "SelectFont \"Courier New\" 15 w400"},
      // A table's cells start at the normal size, and the text after a table
      // returns to the size before it: big and small count from there.
      {"<table><tr><td><big>a</big></td></tr></table>", "a", 1, "SelectFont \"Times New Roman\" 21 w500"},
      {"<table><tr><td><small>a</small></td></tr></table>", "a", 1, "SelectFont \"Times New Roman\" 15 w400"},
      {"<table><tr><td>b</td></tr></table><big>a</big>", "a", 1, "SelectFont \"Times New Roman\" 21 w500"},
      {"<font size=+1><table><tr><td>b</td></tr></table><big>a</big></font>", "a", 1,
       "SelectFont \"Times New Roman\" 28 w500"},
  };
  // Each case gets a page of its own, so no open style carries over. The message names the mode
  // because some markup appears in the table under both modes.
  for (const Case& c : cases) {
    HandlerPage p(c.text, c.mode);
    EXPECT_EQ(FontBefore(hvtest::RecordPaint(p), c.run), c.font) << c.text << " mode " << c.mode;
  }
}

// The slant of these tags lives in the selected font and not in the token's flags, so code that
// reads only kStyleItalic does not see it.
TEST(InlineStyleTest, ItalicAttributeTagsLeaveTheItalicFlagClear) {
  for (const char* tag : {"var", "cite", "dfn", "em"}) {
    const std::string text = std::string("<") + tag + ">a</" + tag + ">";
    HandlerPage p(text, 2);
    const std::string rec = hvtest::RecordPaint(p);
    EXPECT_EQ(StyleOf(p, text, "a") & kStyleItalic, 0) << tag;
    // var is left out here because Internet Explorer mode draws it in upright Courier New, as the
    // table of sizes and faces shows.
    if (std::string(tag) != "var") {
      EXPECT_NE(FontBefore(rec, "a").find("italic"), std::string::npos) << tag;
    }
  }
}

TEST(InlineStyleTest, TagsMissingFromAModeAreNotLaidOut) {
  // Navigator lacks s and dfn; Internet Explorer lacks big, small and blink.
  HandlerPage nav("<s>a</s>", 1);
  EXPECT_EQ(FontBefore(hvtest::RecordPaint(nav), "a"), "SelectFont \"Times New Roman\" 19 w400");
  HandlerPage ie("<big>a</big><blink>b</blink>", 2);
  EXPECT_EQ(FontBefore(hvtest::RecordPaint(ie), "a"), "SelectFont \"Times New Roman\" 19 w400");
  // With blink not laid out, nothing marks the page as animated.
  EXPECT_EQ(ie.page().m_bAnimated, 0);
}

// The size bits at the caret after a font tag (caret inside the text "x").
int SizeIndexAt(const std::string& text) {
  // The caret goes to the first 'x' of the whole text, so the markup of a case must not contain
  // that letter before the content.
  HandlerPage p(text, 1, static_cast<int>(text.find('x')));
  // The mask keeps the low three bits, which hold the size index; the cases below span 0 to 6.
  return p.page().m_nSizeAtCaret & 7;
}

// The index is one less than the HTML size, so the default size 3 gives 2. With <basefont size=5>,
// +1 makes size 6 and index 5. A base of 8 or 0 is ignored: +1 then counts from 3 and gives index
// 3. Results past either end are held at 0 or 6, also for a number too large for an int, and an
// empty size leaves the default.
TEST(FontTagTest, SizesCountFromTheBaseFontSize) {
  struct Case {
    const char* text;
    int index;
  } cases[] = {
      {"<font size=+1>x</font>", 3},         {"<font size=-5>x</font>", 0},
      {"<font size=9>x</font>", 6},          {"<font size=\"\">x</font>", 2},
      {"<font size=+99999999999>x</font>", 6},
      {"<table><tr><td>x</td></tr></table>", 2},
      {"<table><tr><td><font size=+1>x</font></td></tr></table>", 3},
      {"<table><tr><td>a</td></tr></table>x", 2},
      {"<basefont size=5><font size=+1>x</font>", 5},
      {"<basefont size=8><font size=+1>x</font>", 3},
      {"<basefont size=0><font size=+1>x</font>", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeIndexAt(c.text), c.index) << c.text;
}

// The list is split at commas and the first piece that names an installed face wins; when none
// does, the answer is Times New Roman. The expectations need Arial, so the test is skipped where
// it is not installed.
TEST(FontTagTest, FaceListsResolveToInstalledFacesOnly) {
  const auto& faces = handlers::InstalledFaces();
  if (std::find(faces.begin(), faces.end(), "Arial") == faces.end()) GTEST_SKIP() << "no Arial stand-in installed";
  EXPECT_EQ(handlers::ResolveFaceList("Arial,Helvetica"), "Arial");
  EXPECT_EQ(handlers::ResolveFaceList("Nofont,Arial"), "Arial");
  EXPECT_EQ(handlers::ResolveFaceList("Nofont, Arial"), "Times New Roman");  // the space stays in the piece
  EXPECT_EQ(handlers::ResolveFaceList("Nofont"), "Times New Roman");
  // The literal is in two parts because a hex escape takes every hex digit that follows: in one
  // piece, the 'a' of "al" would become part of the escape.
  EXPECT_EQ(handlers::ResolveFaceList("Ari\x01" "al"), "Arial");  // control characters dropped
  EXPECT_EQ(handlers::ResolveFaceList(""), "Times New Roman");
}

// A colour name and its hex value must end as the same recorded colour, written in lower case
// whatever the markup used.
TEST(FontTagTest, ColoursAndTheirFallback) {
  HandlerPage named("<font color=navy>a</font><font color=#00007F>b</font>", 1);
  const std::string rec = hvtest::RecordPaint(named);
  EXPECT_EQ(hvtest::CountLines(rec, "SetTextColor #00007f"), 2) << rec;
  HandlerPage bad("<font color=nonsense>a</font>b", 1);
  const std::string badRec = hvtest::RecordPaint(bad);
  // Taking the black lines from all SetTextColor lines leaves those with another colour; zero
  // means the unknown name brought in no colour of its own.
  EXPECT_EQ(hvtest::CountLines(badRec, "SetTextColor") - hvtest::CountLines(badRec, "SetTextColor #000000"), 0);
}

// The whole tag serves as the run to look up, since a rule has no text. The width is set by the
// layout, so no paint pass is needed.
int RuleWidthOf(const std::string& attrs) {
  const std::string text = "<hr" + attrs + ">";
  HandlerPage p(text, 1);
  return p.page().m_TokenWidth[TokenOf(p.page(), text, text)];
}

// The full width is 392, the 400 of the page less the left margin of 8. Percentages count from it,
// so 50% gives 196, and wider requests are cut to it. Zero and negative widths become 1.
TEST(BlockTagTest, RuleWidths) {
  struct Case {
    const char* attrs;
    int width;
  } cases[] = {{"", 392}, {" width=150%", 392}, {" width=50%", 196}, {" width=0", 1},
               {" width=-5", 1}, {" width=10000", 392}, {" width=120", 120}};
  for (const Case& c : cases) EXPECT_EQ(RuleWidthOf(c.attrs), c.width) << c.attrs;
}

// A shaded rule uses one-pixel pens, dark #808080 and light #e0e0e0. With noshade a single dark
// pen takes the rule's size as its width, so 5 gives a pen of 5.
TEST(BlockTagTest, RuleShadingAndSize) {
  HandlerPage one("<hr size=1>", 1);
  const std::string rec = hvtest::RecordPaint(one);
  EXPECT_EQ(hvtest::CountLines(rec, "SelectPen 1 #808080"), 1);
  EXPECT_EQ(hvtest::CountLines(rec, "SelectPen 1 #e0e0e0"), 0);  // size 1: only the dark line
  HandlerPage shaded("<hr>", 1);
  EXPECT_EQ(hvtest::CountLines(hvtest::RecordPaint(shaded), "SelectPen 1 #e0e0e0"), 1);
  HandlerPage flat("<hr noshade size=5>", 1);
  EXPECT_EQ(hvtest::CountLines(hvtest::RecordPaint(flat), "SelectPen 5 #808080"), 1);
  // A huge size is held before it sizes the pen and the line.
  HandlerPage huge("<hr noshade size=2000000000>x", 1);
  // The size is held at 1000; the 2000000000 in the markup still fits an int but leaves little
  // room for adding to it.
  EXPECT_EQ(hvtest::CountLines(hvtest::RecordPaint(huge), "SelectPen 1000 #808080"), 1);
}

TEST(BlockTagTest, HeadingRightAfterAHeadingAddsNoEmptyLine) {
  const std::string joined = "<h2>a</h2><h1>b</h1>", apart = "<h2>a</h2>x<h1>b</h1>";
  HandlerPage p(joined, 1), q(apart, 1);
  // A difference of two lines means one empty line between the runs; a difference of one would be
  // a plain break.
  const int a = TokenOf(p.page(), joined, "a"), b = TokenOf(p.page(), joined, "b");
  // The end tag of h2 leaves one empty line; the h1 adds none.
  EXPECT_EQ(p.page().m_TokenLine[b], p.page().m_TokenLine[a] + 2);
  const int x = TokenOf(q.page(), apart, "x"), qb = TokenOf(q.page(), apart, "b");
  EXPECT_EQ(q.page().m_TokenLine[qb], q.page().m_TokenLine[x] + 2);  // its own empty line after ordinary text
}

// The quote starts at 48, the margin of 8 plus an indent of 40, and the text after it is back at
// 8. The stray end tag must not even break the line, so x and y share one.
TEST(BlockTagTest, BlockquoteIndentsBothMarginsAndAStrayEndChangesNothing) {
  const std::string text = "<blockquote>q</blockquote>after", stray = "x</blockquote>y";
  HandlerPage p(text, 1);
  EXPECT_EQ(p.page().m_TokenX[TokenOf(p.page(), text, "q")], 48);
  EXPECT_EQ(p.page().m_TokenX[TokenOf(p.page(), text, "after")], 8);
  HandlerPage s(stray, 1);
  EXPECT_EQ(s.page().m_TokenLine[TokenOf(s.page(), stray, "y")], s.page().m_TokenLine[TokenOf(s.page(), stray, "x")]);
}

// The second p has no align of its own, so it takes the div's right alignment and not the centre
// of the p before it. For a width of 10, c would start at 8 + (400 - 18) / 2 = 199 and r at 408 -
// 18 = 390.
TEST(BlockTagTest, ParagraphAlignmentInsideADivReturnsToTheDivs) {
  const std::string text = "<div align=right><p align=center>c<p>r</div>";
  HandlerPage p(text, 1);
  hvtest::RecordPaint(p);
  const PageRecord& page = p.page();
  const int c = TokenOf(page, text, "c"), r = TokenOf(page, text, "r");
  EXPECT_EQ(page.m_TokenX[c], 8 + (400 - (8 + page.m_TokenWidth[c])) / 2);
  EXPECT_EQ(page.m_TokenX[r], 8 + 400 - (8 + page.m_TokenWidth[r]));
}

// The carets are offsets into the text: 5 lies inside "head", 13 is where <hr> begins after the 13
// characters of the heading, and 18 is past the added x. A closed heading and a passed rule leave
// no entry, so the last chain is empty.
TEST(BlockTagTest, ElementChainOfHeadingsAndRules) {
  const std::string text = "<h3>head</h3><hr>";
  HandlerPage inHeading(text, 1, 5);
  EXPECT_EQ(hvtest::ChainText(inHeading.page()), "15@0");
  HandlerPage atRule(text, 1, 13);
  EXPECT_EQ(hvtest::ChainText(atRule.page()), "2@13");
  HandlerPage after(text + "x", 1, 18);
  EXPECT_EQ(hvtest::ChainText(after.page()), "");
}

}  // namespace
