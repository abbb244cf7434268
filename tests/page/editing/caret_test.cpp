#include <gtest/gtest.h>

#include <vector>

#include "marked_text.h"
#include "page/editing/caret.h"
#include "page/editing/hit_test.h"

namespace {

using edittest::LaidOut;

struct Case {
  std::string before;
  std::vector<CaretStep> steps;
  bool shift;
  std::string after;
};

constexpr CaretStep L = CaretStep::kLeft, R = CaretStep::kRight, Home = CaretStep::kLineStart,
                    End = CaretStep::kLineEnd, WR = CaretStep::kWordRight, WL = CaretStep::kWordLeft,
                    Up = CaretStep::kUp, Down = CaretStep::kDown, Top = CaretStep::kDocStart,
                    Bottom = CaretStep::kDocEnd;

std::string RunSteps(const Case& c) {
  LaidOut l(c.before);
  for (CaretStep s : c.steps) {
    CaretContext ctx = l.Caret();
    if (c.shift) ExtendSelection(ctx, s, [&] { return RunCaretStep(ctx, s); });
    else RunCaretStep(ctx, s);
  }
  return l.Marked();
}

TEST(CaretMoves, Table) {
  const std::vector<Case> cases = {
      {"a|bc", {R}, false, "ab|c"},
      {"ab|c", {L}, false, "a|bc"},
      {"a|&amp;b", {R}, false, "a&amp;|b"},
      {"a&amp;|b", {L}, false, "a|&amp;b"},
      {"<b>ab|</b>cd", {R}, false, "<b>ab</b>c|d"},
      {"<b>ab</b>c|d", {L, L}, false, "<b>a|b</b>cd"},
      {"|abc", {L}, false, "|abc"},
      {"a[bc]d", {L}, false, "a|bcd"},
      {"a[bc]d", {R}, false, "abc|d"},
      {"ab|<img src=x.gif width=20 height=20>cd", {R}, false, "ab<img src=x.gif width=20 height=20>|cd"},
      {"one two|<br>three four", {Home}, false, "|one two<br>three four"},
      {"on|e two<br>three four", {End}, false, "one two|<br>three four"},
      {"|abc, def", {WR}, false, "abc|, def"},
      {"abc, def|", {WL}, false, "abc, |def"},
      {"ab<br>cd<br>e|f", {Top}, false, "|ab<br>cd<br>ef"},
      {"a|b<br>cd<br>ef", {Bottom}, false, "ab<br>cd<br>ef|"},
      {"abcdef<br>ab<br>abcdef", {}, false, "|abcdef<br>ab<br>abcdef"},
      {"abcd|ef<br>ab<br>abcdef", {Down, Down}, false, "abcdef<br>ab<br>abcd|ef"},
      {"abcdef<br>ab<br>abcd|ef", {Up}, false, "abcdef<br>ab|<br>abcdef"},
      {"abcdef<br>ab<br>ab|cdef", {Down}, false, "abcdef<br>ab<br>ab|cdef"},
      {"ab|c<hr>de", {Down}, false, "abc[<hr>]de"},
      // Shift moves
      {"a|bcdef", {R, R, R, L}, true, "a[bc]def"},
      {"a|bcdef", {R, R, L, L, L}, true, "a|bcdef"},
      {"abcd|ef", {L, L}, true, "ab[cd]ef"},
      {"abcd|ef", {L, L, R}, true, "abc[d]ef"},
      {"one two|<br>three", {Home}, true, "[one two]<br>three"},
      {"o|ne two<br>three", {End}, true, "o[ne two]<br>three"},
      // Preformatted lines end in a line break token: End stops before it
      {"<pre>li|ne one\r\nline two</pre>", {End}, false, "<pre>line one|\r\nline two</pre>"},
      {"<pre>one\r\n|\r\nthree</pre>", {End}, false, "<pre>one\r\n|\r\nthree</pre>"},
      {"<pre>one\nt|wo\nthree</pre>", {End}, false, "<pre>one\ntwo|\nthree</pre>"},
      {"<pre>one\r\nt|wo</pre>", {Home}, false, "<pre>one\r\n|two</pre>"},
      {"<pre>one\r\n|two</pre>", {Home}, false, "<pre>one\r\n|two</pre>"},
      {"<pre>one\r\n|two</pre>", {End}, false, "<pre>one\r\ntwo|</pre>"},
      {"<pre>o|ne\r\ntwo</pre>", {End}, true, "<pre>o[ne]\r\ntwo</pre>"},
      {"<pre>one\r\n|two</pre>", {L}, false, "<pre>one|\r\ntwo</pre>"},  // a CR LF is one step
      {"<pre>one|\r\ntwo</pre>", {R}, false, "<pre>one\r\n|two</pre>"},
      // Right at the end of the body's last text leaves a link or a bold run
      // behind its end tag, before the line break: what is typed next joins
      // the text.
      {"<html><body>\r\n<a href=x>home page|</a>\r\n</body></html>", {R}, false,
       "<html><body>\r\n<a href=x>home page</a>|\r\n</body></html>"},
      {"<html><body>\r\nsome <b><i>bold|</i></b>\r\n</body></html>", {R}, false,
       "<html><body>\r\nsome <b><i>bold</i></b>|\r\n</body></html>"},
      {"<html><body>\r\n<b>bold|</b>\r\n<p>next\r\n</body></html>", {R}, false,
       "<html><body>\r\n<b>bold</b>\r\n<p>|next\r\n</body></html>"},  // not the last text
  };
  for (const Case& c : cases) EXPECT_EQ(RunSteps(c), c.after) << c.before;
}

// Ctrl+Home and Ctrl+End reach the first and last text the page shows,
// also when that text stands in a table's cell.
TEST(CaretMoves, DocumentEdgesReachTextInTables) {
  const std::vector<Case> cases = {
      {"<table border=1><tr><td>one</td><td>two</td></tr></table><p>af|ter</p>", {Top}, false,
       "<table border=1><tr><td>|one</td><td>two</td></tr></table><p>after</p>"},
      {"<table><tr><td><table><tr><td>inner</td></tr></table>outer</td></tr></table>af|ter", {Top}, false,
       "<table><tr><td><table><tr><td>|inner</td></tr></table>outer</td></tr></table>after"},
      {"<h1>Title</h1><table><tr><td>cell</td></tr></table>te|xt", {Top}, false,
       "<h1>|Title</h1><table><tr><td>cell</td></tr></table>text"},
      // A page that ends with a table: Ctrl+End goes after the table.
      {"be|fore<table><tr><td>one</td><td>two</td></tr></table>", {Bottom}, false,
       "before<table><tr><td>one</td><td>two</td></tr></table>|"},
      {"be|fore<table><tr><td>a<table><tr><td>deep</td></tr></table></td></tr></table>", {Bottom}, false,
       "before<table><tr><td>a<table><tr><td>deep</td></tr></table></td></tr></table>|"},
      {"<p>one</p><p>tw|o</p>", {Top}, false, "<p>|one</p><p>two</p>"},
      {"<p>o|ne</p><p>two</p>", {Bottom}, false, "<p>one</p><p>two|</p>"},
      {"<table><tr><td></td><td>two</td></tr></table>af|ter", {Top}, false,
       "<table><tr><td></td><td>|two</td></tr></table>after"},
      {"<table><tr><td></td><td></td></tr><tr><td>three</td></tr></table>af|ter", {Top}, false,
       "<table><tr><td></td><td></td></tr><tr><td>|three</td></tr></table>after"},
      {"<table><tr><td>one|", {Top}, false, "<table><tr><td>|one"},
      {"|<table><tr><td>one", {Bottom}, false, "<table><tr><td>one|"},
      {"<table><tr><td>one</td></tr></table>af|ter", {Top}, true, "<table><tr><td>[one</td></tr></table>af]ter"},
      {"be|fore<table><tr><td>one</td></tr></table>", {Bottom}, true, "be[fore<table><tr><td>one</td></tr></table>]"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunSteps(c), c.after) << c.before;
}

TEST(CaretMoves, RefusedMovesSayTheyWereRefused) {
  LaidOut l("|abc");
  EXPECT_EQ(CaretLeft(l.Caret()), CaretMove::kRefused);
  LaidOut last("abc<br>d|ef");
  EXPECT_EQ(CaretDown(last.Caret()), CaretMove::kRefused);
  EXPECT_EQ(last.Marked(), "abc<br>d|ef");
}

TEST(CaretMoves, UpAndDownKeepAimingAtTheFirstX) {
  LaidOut l("abcdefgh<br>ab<br>abcdefgh");
  l.page().m_nCaret = 6;
  CaretDown(l.Caret());
  EXPECT_EQ(l.page().m_nCaret, 14);  // the end of the short line
  CaretDown(l.Caret());
  EXPECT_EQ(l.page().m_nCaret, 24);  // back at the x it started from
  CaretUp(l.Caret());
  CaretUp(l.Caret());
  EXPECT_EQ(l.page().m_nCaret, 6);
}

TEST(HitTest, ClicksPlaceTheCaret) {
  LaidOut l("abc def<br>second line");
  PageRecord& page = l.page();
  const std::string text = l.Text();
  const int line2 = page.m_TokenY[pvtest::TokenOf(page, text, "second")];
  const int lineHeight = page.m_TokenHeight[0];
  struct Click {
    int x, y;
    std::string after;
  };
  const int x0 = page.m_TokenX[0];
  const int w = page.m_CharWidths[0];
  const std::vector<Click> clicks = {
      {x0 + 1, page.m_TokenY[0] + 1, "|abc def<br>second line"},
      {x0 + w + 1, page.m_TokenY[0] + 1, "a|bc def<br>second line"},
      {390, page.m_TokenY[0] + 1, "abc def|<br>second line"},           // right of the line's end
      {x0 + 1, line2 + 1, "abc def<br>|second line"},
      {x0 + 1, line2 + lineHeight + 200, "abc def<br>second line|"},    // below the last line
  };
  for (const Click& c : clicks) {
    HitResult r = HitTestText(text, page, c.x, c.y, HitMode::kPlaceCaret);
    EXPECT_TRUE(r.hit);
    EXPECT_EQ(l.Marked(), c.after) << c.x << "," << c.y;
    EXPECT_EQ(page.m_nHitPos, page.m_nCaret);
  }
  // Mode 2 changes neither caret nor selection.
  page.m_nCaret = 2, page.m_nSelEnd = 4;
  HitTestText(text, page, x0 + 1, line2 + 1, HitMode::kCaretRect);
  EXPECT_EQ(l.Marked(), "ab[c ]def<br>second line");
  EXPECT_EQ(page.m_rcCaret[0], x0);
  EXPECT_EQ(page.m_rcCaret[2], 2);
}

// A click right of a preformatted line puts the caret at the line's end,
// before its line break, also on an empty line and in a table cell.
TEST(HitTest, AClickRightOfAPreformattedLineStopsBeforeItsBreak) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<pre>line one\r\nline two</pre>", "<pre>line one|\r\nline two</pre>"},
      {"<pre>line one\nline two</pre>", "<pre>line one|\nline two</pre>"},
      {"<pre>one\r\n\r\nthree</pre>", "<pre>one|\r\n\r\nthree</pre>"},
      {"<table><tr><td><pre>line one\r\nline two</pre></td></tr></table>",
       "<table><tr><td><pre>line one|\r\nline two</pre></td></tr></table>"},
  };
  for (const auto& [page, after] : cases) {
    LaidOut l(page);
    const std::string text = l.Text();
    const PageRecord& r = l.page();
    const int line = r.m_TokenY[pvtest::TokenOf(r, text, "one")];
    const int right = r.m_nTableCount > 0 ? r.m_TableX[0] + r.m_TableWidth[0] - 4 : 390;
    HitTestText(text, l.page(), right, line + 1, HitMode::kPlaceCaret);
    EXPECT_EQ(l.Marked(), after) << page;
  }
  // The empty line between: the caret stands on it, before its own break.
  LaidOut l("<pre>one\r\n\r\nthree</pre>");
  const std::string text = l.Text();
  const int one = l.page().m_TokenY[pvtest::TokenOf(l.page(), text, "one")];
  const int three = l.page().m_TokenY[pvtest::TokenOf(l.page(), text, "three")];
  HitTestText(text, l.page(), 390, (one + three) / 2 + 1, HitMode::kPlaceCaret);
  EXPECT_EQ(l.Marked(), "<pre>one\r\n|\r\nthree</pre>");
}

TEST(HitTest, DragsSelectAgainstTheAnchor) {
  LaidOut l("abcdef");
  PageRecord& page = l.page();
  const std::string text = l.Text();
  const int y = page.m_TokenY[0] + 1, x0 = page.m_TokenX[0];
  int xAt[7];
  xAt[0] = x0;
  for (int i = 0; i < 6; ++i) xAt[i + 1] = xAt[i] + page.m_CharWidths[static_cast<size_t>(i)];
  HitTestText(text, page, xAt[4], y, HitMode::kPlaceCaret);
  HitTestText(text, page, xAt[1], y, HitMode::kSelectionEnd);
  EXPECT_EQ(l.Marked(), "a[bcd]ef");
  EXPECT_EQ(page.m_bActiveEndIsStart, 1);  // the start moves: Shift+Left extends further left
  CaretContext c = l.Caret();
  ExtendSelection(c, CaretStep::kLeft, [&] { return CaretLeft(c); });
  EXPECT_EQ(l.Marked(), "[abcd]ef");
  HitTestText(text, page, xAt[2], y, HitMode::kPlaceCaret);
  HitTestText(text, page, xAt[2], y, HitMode::kSelectionEnd);
  EXPECT_EQ(l.Marked(), "ab|cdef");
}

TEST(HitTest, ClickInATableCellPlacesTheCaretInIt) {
  LaidOut l("<table border=1><tr><td>one</td><td>two</td></tr></table>after");
  PageRecord& page = l.page();
  const std::string text = l.Text();
  const int two = pvtest::TokenOf(page, text, "two");
  ASSERT_GE(two, 0);
  HitTestText(text, page, page.m_TokenX[two] + 1, page.m_TokenY[two] + 1, HitMode::kPlaceCaret);
  EXPECT_EQ(page.m_nCaret, page.m_TokenStart[two]);
}

// Paragraphs, each followed by a table of two cells, `count` times.
std::string ParagraphsAndTables(int count) {
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    page += "<p>Paragraph " + n + " with words enough to fill a line of the page or more.</p>\r\n<table border=1><tr><td>cell" +
            n + " one</td><td>two<br>three<br>four</td></tr></table>\r\n";
  }
  return page + "</body></html>";
}

// The page's tables are the layout's, not only those the last paint met
// before it stopped at the bottom of what it painted: a point in a cell far
// below it (where Page Down places the caret) is in that cell.
TEST(HitTest, APointInATableBelowWhatWasPaintedIsInItsCell) {
  LaidOut l(ParagraphsAndTables(20));
  PageRecord& page = l.page();
  const std::string text = l.Text();
  for (const int n : {6, 11, 19}) {
    const std::string cell = "cell" + std::to_string(n);
    const int k = pvtest::TokenOf(page, text, cell);
    ASSERT_GE(k, 0);
    ASSERT_GT(page.m_TokenY[k], 600);  // far below the 300 pixels painted
    HitTestText(text, page, page.m_TokenX[k] + 1, page.m_TokenY[k] + 1, HitMode::kPlaceCaret);
    EXPECT_EQ(page.m_nCaret, page.m_TokenStart[k]) << cell;
  }
}

// A click below a table that ends the page, left of it or right of it, puts
// the caret after the table (also when the last row is shorter than the
// others, as New Row makes it): never into its last cell, never into the
// text before it.
TEST(HitTest, ClickBelowATableThatEndsThePageGoesAfterIt) {
  struct Case {
    std::string page, after;
  };
  const std::vector<Case> cases = {
      {"<p>before<table border=1><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>\r\n",
       "<p>before<table border=1><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>|\r\n"},
      {"<p>before<table border=1><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>last</td></tr></table>\r\n",
       "<p>before<table border=1><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>last</td></tr></table>|\r\n"},
      {"<p>before<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>\r\n",
       "<p>before<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>|\r\n"},
      // Two tables end the page: after the second.
      {"<p>before<table border=1><tr><td>a</td></tr></table>\r\n<table border=1><tr><td>b</td></tr></table>",
       "<p>before<table border=1><tr><td>a</td></tr></table>\r\n<table border=1><tr><td>b</td></tr></table>|"},
  };
  for (const Case& c : cases) {
    LaidOut l(c.page);
    PageRecord& page = l.page();
    const std::string text = l.Text();
    ASSERT_GE(page.m_nTableCount, 1) << c.page;
    const size_t t = static_cast<size_t>(page.m_nTableCount - 1);
    const int below = page.m_TableY[t] + page.m_TableHeight[t] + 20;
    for (const int x : {page.m_TableX[t] + 2, page.m_TableX[t] + page.m_TableWidth[t] + 30}) {
      HitTestText(text, page, x, below, HitMode::kPlaceCaret);
      EXPECT_EQ(l.Marked(), c.after) << c.page << " x " << x;
    }
  }
}

TEST(ScrollForPoint, LeastScroll) {
  const ScrollBox box{0, 100, 200, 300, 500, 1000};
  int sx = 0, sy = 100;
  EXPECT_FALSE(ScrollForPoint(box, 10, 150, sx, sy));
  EXPECT_TRUE(ScrollForPoint(box, 10, 350, sx, sy));
  EXPECT_EQ(sy, 151);
  sx = 0, sy = 100;
  EXPECT_TRUE(ScrollForPoint(box, 10, 40, sx, sy));
  EXPECT_EQ(sy, 40);
  sx = 0, sy = 100;
  EXPECT_FALSE(ScrollForPoint(box, 10, 2000, sx, sy));  // beyond the page: no scroll
}

}  // namespace

namespace {

TEST(HitTest, FramesetPagesTellFramesFromBorders) {
  LaidOut l("<html><frameset cols=\"50%,50%\"><frame src=a.htm><frame src=b.htm></frameset></html>");
  PageRecord& page = l.page();
  const std::string text = l.Text();
  const int second = pvtest::TokenOf(page, text, "<frame src=b.htm>");
  ASSERT_GE(second, 0);
  const int x = page.m_TokenX[second], y = page.m_TokenY[second];
  const int w = page.m_TokenWidth[second], h = page.m_TokenHeight[second];
  ASSERT_GT(w, 4);
  int border = -1, side = -1;
  l.p.view.HitTestFrameset(page, x + w / 2, y + h / 2, border, side);
  EXPECT_EQ(l.Marked(), "<html><frameset cols=\"50%,50%\"><frame src=a.htm>[<frame src=b.htm>]</frameset></html>");
  EXPECT_EQ(border, 0);
  l.p.view.HitTestFrameset(page, x + 1, y + h / 2, border, side);
  EXPECT_EQ(border, 1);
  EXPECT_EQ(side, 1);  // on the left side
  l.p.view.HitTestFrameset(page, x - 1, y + h / 2, border, side);  // the first frame's right side
  EXPECT_EQ(border, 1);
  EXPECT_EQ(side, 0);
  l.p.view.HitTestFrameset(page, x + w - 1, y + h / 2, border, side);  // the page's edge is the frameset's
  EXPECT_EQ(border, 0);
}

}  // namespace

namespace {

// Lines 20 pixels apart (16 high), 50 of them.
PageRecord& Lines() {
  static PageRecord page;
  SetPageDefaults(page);
  page.m_nLineCount = 50;
  page.m_LineY.resize(50), page.m_LineTop.resize(50), page.m_LineBottom.resize(50);
  for (int i = 0; i < 50; ++i) page.m_LineY[i] = i * 20, page.m_LineTop[i] = -12, page.m_LineBottom[i] = 4;
  return page;
}

TEST(PageKeys, PageDownAndUpMoveByWholeLines) {
  PageRecord& page = Lines();
  PageStep step;
  // The last line wholly in view (80..96) becomes the top: 80 is below one page (75) beyond 0.
  ASSERT_TRUE(PageDownStep(page, 0, 100, 75, 1000, 10, step));
  EXPECT_EQ(step.scrollY, 80);
  EXPECT_EQ(step.caretY, 90);
  EXPECT_FALSE(step.placeBeforeScroll);
  // A page step longer than the lines in view wins, and the caret is placed first.
  ASSERT_TRUE(PageDownStep(page, 0, 100, 150, 1000, 0, step));
  EXPECT_EQ(step.scrollY, 150);
  EXPECT_TRUE(step.placeBeforeScroll);
  ASSERT_TRUE(PageUpStep(page, 400, 100, 75, 10, step));
  EXPECT_EQ(step.scrollY, 320);  // at least one page up, on a line's top
  EXPECT_EQ(step.caretY, 330);
  ASSERT_TRUE(PageUpStep(page, 20, 100, 75, 0, step));
  EXPECT_EQ(step.scrollY, 0);
  PageRecord empty;
  SetPageDefaults(empty);
  EXPECT_FALSE(PageDownStep(empty, 0, 100, 75, 1000, 0, step));
}

}  // namespace
