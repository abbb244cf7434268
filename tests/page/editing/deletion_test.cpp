#include <gtest/gtest.h>

#include <vector>

#include "marked_text.h"
#include "page/editing/caret.h"
#include "page/editing/deletion.h"

namespace {

using edittest::EditFixture;
using edittest::LaidOut;

TEST(DeleteSelectionKeepTags, Table) {
  struct Case {
    std::string before, after;
  };
  const std::vector<Case> cases = {
      {"x[abc]y", "x|y"},
      // the b pair, emptied, goes; the i start tag stays
      {"x[a<b>c</b>d<i>]y</i>", "x|<i>y</i>"},
      {"x[<p>a<br>b<img src=x>]y", "x|y"},
      {"x[<table><tr><td>a</td></tr></table>]y", "x|y"},
      {"x[<table><tr><td><table><tr><td>a</td></tr></table></td></tr></table>]y", "x|y"},
      {"<b>x[ab</b>cd]y", "<b>x|</b>y"},
      {"<b>x[ab</b><i>cd]y</i>", "<b>x|</b><i>y</i>"},
      {"x[<FONT size=2>a</font>]y", "x|y"},
      {"x[<blockquote><Center>a</center>b]y", "x|<blockquote>y"},
      {"x[<ul><li>a<li>b</ul>]y", "x|y"},
      {"x[<a href=\"p.htm\">ab]c</a>", "x|<a href=\"p.htm\">c</a>"},
      {"x[<bx>a</bx>]y", "x|y"},  // not one of the kept names
  };
  for (const Case& c : cases) {
    EditFixture f(c.before);
    EXPECT_TRUE(DeleteSelectionKeepTags(PageEdit{f.doc, f.page, {}})) << c.before;
    EXPECT_EQ(f.Marked(), c.after) << c.before;
  }
}

TEST(DeleteSelectionKeepTags, KeepsEveryListedName) {
  const char* names[] = {"b", "blink", "i", "tt", "strike", "sub", "sup", "big", "small", "cite", "code",
                         "dfn", "em", "kbd", "listing", "marquee", "s", "strong", "u", "var", "xmp", "font",
                         "a", "address", "blockquote", "body", "center", "dir", "div", "dl", "form", "h1",
                         "h2", "h3", "h4", "h5", "h6", "head", "html", "map", "menu", "nobr", "noframes",
                         "ol", "option", "plaintext", "pre", "select", "table", "td", "th", "textarea",
                         "tr", "title", "ul"};
  for (const char* name : names) {
    const std::string n = name;
    // Start tags opened in the selection and closed after it stay.
    EditFixture f("x[<" + n + " id=1>a]y</" + n + ">");
    DeleteSelectionKeepTags(PageEdit{f.doc, f.page, {}});
    EXPECT_EQ(f.Text(), "x<" + n + " id=1>y</" + n + ">") << n;
  }
  for (const char* other : {"img src=a", "hr", "p", "br", "li", "dt", "dd", "input", "area", "basefont", "span"}) {
    EditFixture f(std::string("x[<") + other + ">a]y");
    DeleteSelectionKeepTags(PageEdit{f.doc, f.page, {}});
    EXPECT_EQ(f.Text(), "xy") << other;
  }
}

// The offsets of tags the layout found and typing reads (the body's end,
// the noframes bounds) stand after the deletion where the next layout finds
// those tags: on a kept tag, wherever it went.
TEST(DeleteSelectionKeepTags, TagOffsetsStandWhereTheNextLayoutFindsThem) {
  const char* cases[] = {
      // A page without a body, a stray noframes end tag selected with the next noframes start tag.
      "<html><head></head>\r\n<p>[one</noframes>two<noframes>three]</p>\r\n</html>",
      "<html><head></head>\r\n<p>[one</noframes>two</p>\r\n<p>three]</p>\r\n<noframes>four\r\n</html>",
      "<html><body>\r\n<p>[one <b>two</body> three]</b></p>\r\n</html>",
      "<html><body>\r\n<p>[one]</p>\r\n<noframes>two</noframes>\r\n</body></html>",
  };
  for (const char* marked : cases) {
    LaidOut l(marked);
    ASSERT_TRUE(DeleteSelectionKeepTags(l.Edit())) << marked;
    const PageRecord& page = l.page();
    const int bodyEnd = page.m_nBodyEnd, startGt = page.m_nNoframesStartGt, end = page.m_nNoframesEnd;
    l.Relayout();
    EXPECT_EQ(bodyEnd, page.m_nBodyEnd) << marked;
    EXPECT_EQ(startGt, page.m_nNoframesStartGt) << marked;
    EXPECT_EQ(end, page.m_nNoframesEnd) << marked;
  }
}

TEST(DeleteSelectionRaw, RemovesTheBytes) {
  EditFixture f("x[a<b>c]d</b>");
  EXPECT_TRUE(DeleteSelectionRaw(PageEdit{f.doc, f.page, {}}));
  EXPECT_EQ(f.Marked(), "x|d</b>");
  EditFixture none("x|ab");
  EXPECT_FALSE(DeleteSelectionRaw(PageEdit{none.doc, none.page, {}}));
}

TEST(DeleteForward, Table) {
  struct Case {
    std::string before;
    int limit;
    std::string after;
    DeleteOutcome outcome;
  };
  const int kNoLimit = 9999999;
  const std::vector<Case> cases = {
      {"a|bc", kNoLimit, "a|c", DeleteOutcome::kChanged},
      {"a|&amp;b", kNoLimit, "a|b", DeleteOutcome::kChanged},
      {"a|&b<i>c</i>", kNoLimit, "a|<i>c</i>", DeleteOutcome::kChanged},
      {"<b>x|</b>y", kNoLimit, "<b>x</b>|", DeleteOutcome::kChanged},
      {"a|<br>b", kNoLimit, "a|b", DeleteOutcome::kChanged},
      {"a|<b>cd</b>", kNoLimit, "a<b>|d</b>", DeleteOutcome::kChanged},
      {"a|<img src=x.gif width=5 height=5>b", kNoLimit, "a|b", DeleteOutcome::kChanged},
      {"ab|", kNoLimit, "ab|", DeleteOutcome::kNothing},
      {"a|bc", 1, "a|bc", DeleteOutcome::kRefusedCaret},
      // A preformatted line break written as CR LF goes as a whole
      {"<pre>ab|\r\ncd</pre>", kNoLimit, "<pre>ab|cd</pre>", DeleteOutcome::kChanged},
      {"<pre>ab|\ncd</pre>", kNoLimit, "<pre>ab|cd</pre>", DeleteOutcome::kChanged},
      // The line break that ends a list item is no character the user sees:
      // Delete there joins the next item to it, as before a paragraph.
      {"<ul><li>ab|\r\n<li>cd</ul>", kNoLimit, "<ul><li>ab\r\n|cd</ul>", DeleteOutcome::kChanged},
      {"ab|\r\n<p>cd", kNoLimit, "ab\r\n|cd", DeleteOutcome::kChanged},
      // Between words on one line it is the space shown, and goes.
      {"ab|\r\ncd", kNoLimit, "ab|cd", DeleteOutcome::kChanged},
  };
  for (const Case& c : cases) {
    LaidOut l(c.before);
    EXPECT_EQ(DeleteForward(l.Edit(), c.limit), c.outcome) << c.before;
    EXPECT_EQ(l.Marked(), c.after) << c.before;
  }
}

TEST(DeleteForward, BackspaceIsLeftThenDeleteUpToTheOldCaret) {
  struct Case {
    std::string before, after;
  };
  const std::vector<Case> cases = {
      {"ab|c", "a|c"},
      {"a<img src=x.gif width=5 height=5>|b", "a|b"},
      {"a&eacute;|b", "a|b"},
      {"<pre>ab\r\n|cd</pre>", "<pre>ab|cd</pre>"},
      {"<pre>ab\n|cd</pre>", "<pre>ab|cd</pre>"},
      // At the start of a list item: the item joins the one above.
      {"<ul><li>ab\r\n<li>|cd</ul>", "<ul><li>ab\r\n|cd</ul>"},
      {"<ul><li>ab\r\n|cd</ul>", "<ul><li>ab|cd</ul>"},
      {"ab\r\n<p>|cd", "ab\r\n|cd"},
  };
  for (const Case& c : cases) {
    LaidOut l(c.before);
    const int old = l.page().m_nCaret;
    ASSERT_EQ(CaretLeft(l.Caret()), CaretMove::kMoved) << c.before;
    DeleteForward(l.Edit(), old);
    EXPECT_EQ(l.Marked(), c.after) << c.before;
  }
  LaidOut start("|abc");
  EXPECT_EQ(CaretLeft(start.Caret()), CaretMove::kRefused);
}

TEST(Framesets, FindEnclosingFramesetCountsItsChildren) {
  const std::string text = "<frameset cols=\"1,2,3\"><frame src=a><frameset rows=\"1,1\"><frame><frame></frameset><frame src=c>";
  int pos = static_cast<int>(text.rfind("<frame src=c>")), count = -1;
  FindEnclosingFrameset(text, pos, count);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(count, 2);
  int none = 3, n = 0;
  FindEnclosingFrameset("<frame>", none, n);
  EXPECT_EQ(none, -1);
}

TEST(Framesets, DeletingAFrameRewritesItsFrameset) {
  EditFixture f("<frameset cols=\"50%,50%\" border=0><frame src=a>|<frame src=b></frameset>");
  int framesetPos = 0, index = 1;
  EXPECT_TRUE(DeleteFrameAtCaret(PageEdit{f.doc, f.page, {}}, framesetPos, index));
  EXPECT_EQ(f.Text(), "<frameset cols=\"100%\" border=\"0\"><frame src=a></frameset>");

  EditFixture nested("<frameset rows=\"30%,70%\"><frame src=a><frameset cols=\"100%\">|<frame src=b></frameset></frameset>");
  framesetPos = static_cast<int>(nested.Text().find("<frameset cols"));
  index = 0;
  EXPECT_TRUE(DeleteFrameAtCaret(PageEdit{nested.doc, nested.page, {}}, framesetPos, index));
  EXPECT_EQ(nested.Text(), "<frameset rows=\"100%\"><frame src=a></frameset>");

  EditFixture stale("<frameset cols=\"50%,50%\"><frame src=a>|<b>x</b></frameset>");
  framesetPos = 0, index = 1;
  EXPECT_FALSE(DeleteFrameAtCaret(PageEdit{stale.doc, stale.page, {}}, framesetPos, index));
  EXPECT_EQ(stale.Text(), "<frameset cols=\"50%,50%\"><frame src=a><b>x</b></frameset>");
}

}  // namespace
