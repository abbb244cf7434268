// Layout: whitespace collapsing, line breaking, the simplest block tags,
// the vertical scale, and golden dumps of small pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "page/view/font_cache.h"
#include "page/view_support/page_view_fixture.h"

namespace {

using pvtest::ViewedPage;

// Finds a token by its bytes: the first one whose range in the text equals the run exactly, or -1.
// The token offsets index into the text, so it must be the same string the page was laid out from.
// A repeated word always gives its first token.
int TokenOf(const PageRecord& page, const std::string& text, const std::string& run) {
  for (int i = 0; i < page.m_nTokenCount; ++i)
    if (text.compare(static_cast<size_t>(page.m_TokenStart[i]),
                     static_cast<size_t>(page.m_TokenEnd[i] - page.m_TokenStart[i]), run) == 0)
      return i;
  return -1;
}

TEST(LayoutTest, SeparatorRunsCollapseToOneSpace) {
  const std::string variants[] = {"a  b", "a\r\nb", "a \t\n b"};
  // -1 means no variant has been laid out yet. The first one sets the position of "b" and the
  // others must match it, so a separator run's length and kind cannot matter.
  int expectedX = -1;
  for (const std::string& text : variants) {
    ViewedPage p(text);
    const int b = TokenOf(p.page(), text, "b");
    ASSERT_GE(b, 0) << text;
    const int a = TokenOf(p.page(), text, "a");
    EXPECT_EQ(p.page().m_TokenX[b], p.page().m_TokenX[a] + p.page().m_TokenWidth[a] + p.page().m_nSpaceWidth)
        << text;
    if (expectedX < 0) expectedX = p.page().m_TokenX[b];
    EXPECT_EQ(p.page().m_TokenX[b], expectedX) << text;
  }
}

TEST(LayoutTest, LeadingSpacesTakeNoRoom) {
  ViewedPage p("   word");
  const int w = TokenOf(p.page(), "   word", "word");
  // 8 is the x where a line's first token stands, so the three leading spaces added no width.
  EXPECT_EQ(p.page().m_TokenX[w], 8);
}

TEST(LayoutTest, WordWiderThanTheLineStaysOnItsLine) {
  const std::string text = "Supercalifragilisticexpialidocious";
  ViewedPage p(text, 60);
  EXPECT_EQ(p.page().m_TokenX[0], 8);
  EXPECT_EQ(p.page().m_nLineCount, 2);  // the page's opening line and the one line of text
}

TEST(LayoutTest, RunsWrapAtTheRightMargin) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word ";
  ViewedPage p(text, 200);
  const PageRecord& page = p.page();
  EXPECT_GT(page.m_nLineCount, 5);
  for (int i = 0; i < page.m_nTokenCount; ++i)
    EXPECT_LE(page.m_TokenX[i] + page.m_TokenWidth[i], 200) << "token " << i;
  // Every line begins at the left margin.
  for (int i = 0; i < page.m_nTokenCount; ++i) {
    // A token whose line number differs from the one before it is the first on its line. Token 0
    // has no predecessor, so it is taken as a line start without reading index -1.
    if (i == 0 || page.m_TokenLine[i] != page.m_TokenLine[i - 1]) {
      EXPECT_EQ(page.m_TokenX[i], 8);
    }
  }
}

TEST(LayoutTest, EntitiesMeasureAsTheirCharacter) {
  ViewedPage p("a&amp;b a&b");
  const PageRecord& page = p.page();
  const int widthAmp = page.m_TokenWidth[0];
  // The width table starts at the space character, code 32, so '&' (38) is entry 6. The token's
  // nine... bytes of source measure as three characters.
  EXPECT_EQ(widthAmp, g_CharWidths['a' - 32] + g_CharWidths['&' - 32] + g_CharWidths['b' - 32]);
  // Widths are kept per byte of the text. In "a&amp;b" byte 1 is the ampersand and carries the
  // whole character's width, while byte 2, the first letter of the name, carries none.
  EXPECT_EQ(page.m_CharWidths[2], 0);  // inside the entity name
  EXPECT_EQ(page.m_CharWidths[1], g_CharWidths['&' - 32]);
}

TEST(LayoutTest, BreakAndParagraphEndLines) {
  const std::string text = "one<br>two<p>three</p>four";
  ViewedPage p(text);
  const PageRecord& page = p.page();
  const int one = TokenOf(page, text, "one"), two = TokenOf(page, text, "two");
  const int three = TokenOf(page, text, "three"), four = TokenOf(page, text, "four");
  EXPECT_EQ(page.m_TokenLine[two], page.m_TokenLine[one] + 1);
  // With "one" on line n, the break puts "two" on n+1, and the paragraph's start ends that line
  // and adds an empty one, so "three" is on n+3. The closing tag does the same, which puts "four"
  // on n+5.
  EXPECT_EQ(page.m_TokenLine[three], page.m_TokenLine[two] + 2);  // an empty line between
  EXPECT_EQ(page.m_TokenLine[four], page.m_TokenLine[three] + 2);
  EXPECT_EQ(page.m_TokenX[two], 8);
}

TEST(LayoutTest, TallPagesScrollOverTheirWholeHeight) {
  const int lineHeight = ViewedPage("x").page().m_nLineHeight;
  ASSERT_GT(lineHeight, 0);
  // The counts give a short page, one just over 16384 high and one just over 40000. The +2
  // outweighs what the integer division drops: with a line height of 16, 16384 / 16 + 2 is 1026
  // lines, or 16416.
  for (int lines : {10, 16384 / lineHeight + 2, 40000 / lineHeight + 2}) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "x<br>";
    ViewedPage p(text);
    EXPECT_GE(p.view.GetTotalSize().cy, lines * lineHeight) << lines;
  }
}

TEST(LayoutTest, EmptyPageHasTheEmptyScrollSizes) {
  ViewedPage p("");
  EXPECT_EQ(p.view.GetTotalSize().cx, 100);
  EXPECT_EQ(p.view.GetTotalSize().cy, 100);
}

TEST(LayoutTest, UnknownAndEmptyTagsChangeNothingButTheLastName) {
  ViewedPage p("a<zork>b");
  ViewedPage q("a<>b");
  // Token 1 is the tag itself, so token 2 is the "b" in both pages.
  EXPECT_EQ(p.page().m_TokenX[2], q.page().m_TokenX[2] + 0);
  // The last tag name is a global shared by all views, so it tells of the layout made last. That
  // is q's, with the empty tag, and r must be built afterwards to see "zork" there.
  EXPECT_EQ(g_LastTagName, "");
  ViewedPage r("a<zork>b");
  EXPECT_EQ(g_LastTagName, "zork");
  EXPECT_EQ(IsClosingHeadingTag(), 0);
}

TEST(LayoutTest, GoldenSmallPages) {
  struct Case {
    const char* name;
    const char* text;
    int width;
  } cases[] = {
      {"collapse.txt", "Hello   world,\r\n  this is\ta test.", 400},
      {"wrap.txt", "The quick brown fox jumps over the lazy dog again and again until the line is full.", 160},
      {"blocks.txt", "Title<p>First paragraph text.</p><p>Second<br>with a break.</p>", 300},
      {"entities.txt", "Caf&eacute; &lt;tag&gt; &copy; &unknown; end", 400},
  };
  for (const Case& c : cases) {
    ViewedPage p(c.text, c.width);
    pvtest::ExpectGolden(c.name, pvtest::DumpLayout(p.page(), c.text));
  }
}

}  // namespace

namespace {

// Wires a document and a view by hand. The tag maps are installed before any text is laid out, and
// the view is attached before the text is set so that it takes part in that change.
struct NobrPage {
  CQuorinDoc doc;
  CQuorinView view;
  explicit NobrPage(const std::string& text, int width) {
    pvtest::InstallAllTagMaps();
    doc.AddView(&view);
    doc.SetText(text, 4096);
    view.SetClientSize(width, 300);
  }
  // The body runs while both members are still alive. The view is declared last and destroyed
  // first, so it has to be detached here, before the document could be left with a pointer to it.
  ~NobrPage() { doc.RemoveView(&view); }
};

TEST(LayoutTest, NobrRunThatDoesNotFitMovesToTheNextLineAndWrapsThere) {
  const std::string text = "start <nobr>one two three four five six seven eight nine ten</nobr> end";
  NobrPage p(text, 200);
  const PageRecord& page = p.view.m_Page;
  const int one = TokenOf(page, text, "one");
  const int start = TokenOf(page, text, "start");
  ASSERT_GE(one, 0);
  EXPECT_EQ(page.m_TokenX[one], 8);  // moved as a whole to the next line
  EXPECT_EQ(page.m_TokenLine[one], page.m_TokenLine[start] + 1);
  const int ten = TokenOf(page, text, "ten");
  EXPECT_GT(page.m_TokenLine[ten], page.m_TokenLine[one]);  // and wrapped normally there
  for (int i = 0; i < page.m_nTokenCount; ++i) EXPECT_LE(page.m_TokenX[i] + page.m_TokenWidth[i], 200);
}

// The inner run opens while the outer one is still open. Fifty words at a width of 120 must still
// wrap, and the test also fails if the layout never finishes.
TEST(LayoutTest, NestedNobrRunsStillEnd) {
  std::string text = "x <nobr>a <nobr>";
  for (int i = 0; i < 50; ++i) text += "word ";
  text += "</nobr></nobr>";
  NobrPage p(text, 120);
  EXPECT_GT(p.view.m_Page.m_nLineCount, 3);
}

TEST(LayoutTest, TheRenderingModePicksTheTagMap) {
  // Explorer's map has no "big", Navigator's no "s": each mode lays out only
  // the tags of its own map.
  const std::string text = "a <big>b</big> <s>c</s>";
  ViewedPage nav(text, 400, 300, 1);
  ViewedPage ie(text, 400, 300, 2);
  // The token indices are looked up in one page and used for both, which relies on the two modes
  // splitting the text into the same tokens.
  const int a = TokenOf(nav.page(), text, "a"), b = TokenOf(nav.page(), text, "b"), c = TokenOf(nav.page(), text, "c");
  ASSERT_GE(c, 0);
  EXPECT_GT(nav.page().m_TokenBoxHeight[b], nav.page().m_TokenBoxHeight[a]);
  EXPECT_EQ(ie.page().m_TokenBoxHeight[b], ie.page().m_TokenBoxHeight[a]);
  EXPECT_EQ(nav.page().m_TokenStyle[c] & kStyleStrike, 0);
  EXPECT_NE(ie.page().m_TokenStyle[c] & kStyleStrike, 0);
}

}  // namespace

namespace {

TEST(LayoutTest, AnUnclosedTagDoesNotHideTheRestFromPaint) {
  const std::string text = "a <b c d e";
  ViewedPage p(text);
  std::string out;
  auto dc = plat::MakeRecordingDc(&out, {400, 300});
  p.view.PaintPage(*dc, {0, 0, 400, 300});
  // Layout and paint walk the same tokens: the text after the broken tag shows.
  EXPECT_NE(out.find("\"d\""), std::string::npos) << out;
  // Token ranges must run forward without overlapping, even past the unclosed tag: each one ends
  // no later than the next begins.
  for (int i = 1; i < p.page().m_nTokenCount; ++i)
    EXPECT_LE(p.page().m_TokenEnd[i - 1], p.page().m_TokenStart[i]);
}

}  // namespace

namespace {

TEST(LayoutTest, FloatsKeepTheirMarginUntilPassedOrCleared) {
  ViewedPage p("x");
  PageRecord& page = p.page();
  auto dc = plat::MakeMeasureDc();
  page.m_bPaintPass = 1;  // no line records
  page.m_nY = 0, page.m_nLineTop = -15, page.m_nLineBottom = 4;
  page.m_LeftFloatMargins.assign(4, 0), page.m_LeftFloatBottoms.assign(4, 0);
  // One left float, reaching down to y 100, with 8 as the margin to return to once it is passed.
  // The current margin of 50 is the one beside it.
  page.m_nLeftFloatCount = 1, page.m_LeftFloatMargins[0] = 8, page.m_LeftFloatBottoms[0] = 100;
  page.m_nLeftMargin = 50;
  p.view.BreakLine(page, *dc, 1, 0);
  // The pen moves down by the line's extent, from -15 above to 4 below, which is 19. That is still
  // above the float's bottom at 100, so the margin and the float stay.
  EXPECT_EQ(page.m_nY, 19);
  EXPECT_EQ(page.m_nLeftMargin, 50);
  EXPECT_EQ(page.m_nLeftFloatCount, 1);
  p.view.BreakLine(page, *dc, 1, 2);  // clearing the right side leaves the left float
  EXPECT_EQ(page.m_nLeftFloatCount, 1);
  // Clearing the left side takes the pen straight down to the float's bottom, drops the float and
  // restores its saved margin.
  p.view.BreakLine(page, *dc, 1, 1);
  EXPECT_EQ(page.m_nY, 100);
  EXPECT_EQ(page.m_nLeftFloatCount, 0);
  EXPECT_EQ(page.m_nLeftMargin, 8);
}

}  // namespace

namespace {

// Hit testing reads the text boxes right after a layout, before any paint:
// the layout must leave the same boxes the paint walk draws.
TEST(LayoutTest, TextBoxesAreKnownWithoutPaint) {
  const char* pages[] = {
      "plain <big>big</big> and <sup>up</sup> <sub>down</sub> words<br>second line<p>a paragraph",
      "<center>centered words here</center><div align=right>right words</div>",
      "<ul><li>item <font size=7>huge</font> x</ul>after <font size=1>tiny</font> text",
      "<pre>pre line one\r\n  second <b>bold</b> line</pre>and words that wrap at the edge of a narrow page",
      "<h1>Heading</h1><blockquote>quoted <i>words</i></blockquote><marquee>moving</marquee> end",
  };
  for (const char* text : pages) {
    ViewedPage p(text, 200, 2000);
    PageRecord& page = p.page();
    // The marker value overwrites the boxes of the first layout, so whatever differs from it
    // afterwards was written by the relayout.
    std::fill(page.m_TokenTop.begin(), page.m_TokenTop.end(), -7777);
    std::fill(page.m_TokenBoxHeight.begin(), page.m_TokenBoxHeight.end(), -7777);
    p.Relayout();
    // These are copies, since the paint walk writes its own boxes into the same record.
    const std::vector<int> top = page.m_TokenTop, box = page.m_TokenBoxHeight;
    pvtest::RecordPaint(p, 200, 2000);
    int compared = 0;
    for (int i = 0; i < page.m_nTokenCount; ++i) {
      // Tags are skipped, and so are tokens for which the layout wrote no top.
      if (text[page.m_TokenStart[i]] == '<' || top[i] == -7777) continue;
      EXPECT_EQ(top[i], page.m_TokenTop[i]) << text << " token " << i;
      EXPECT_EQ(box[i], page.m_TokenBoxHeight[i]) << text << " token " << i;
      ++compared;
    }
    // Guards against a pass in which nearly every token was skipped and nothing was compared.
    EXPECT_GT(compared, 3) << text;
  }
}

}  // namespace
