#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <vector>

#include "marked_text.h"
#include "page/editing/clipboard_text.h"
#include "page/editing/typing.h"
#include "page/view/tag_maps.h"
#include "platform/ui/clipboard.h"

namespace {

using edittest::EditFixture;
using edittest::LaidOut;

bool NeedsEnd(const std::string& name) { return (GetTagFlags(name) & kTagCounted) != 0; }

TEST(CopyFragment, Table) {
  struct Case {
    std::string marked, fragment;
  };
  const std::vector<Case> cases = {
      {"ab<b>[cd]</b>ef", "<b>cd</b>"},
      {"<b>a[b</b>c]d", "<b>b</b>c"},
      {"x<font size=5 color=red>a[bc]d</font>", "<font size=5 color=red>bc</font>"},
      {"[<table><tr><td>a]</td></tr></table>", "<table><tr><td>a</td></tr></table>"},
      {"<i>x<b>y[z</b>w]</i>", "<i><b>z</b>w</i>"},
      {"<u>x[y]</u>", "<u>y</u>"},
      {"[a</i>b]", "<i>a</i>b"},
  };
  for (const Case& c : cases) {
    pvtest::InstallAllTagMaps();
    LaidOut l(c.marked);
    EXPECT_EQ(BuildCopyFragment(l.Text(), l.page(), NeedsEnd), c.fragment) << c.marked;
  }
}

TEST(CopyFragment, CutTakesTheRawBytes) {
  EditFixture f("<b>a[b</b>c]d");
  EXPECT_EQ(SelectedBytes(f.Text(), f.page), "b</b>c");
  EditFixture empty("a[]b");
  EXPECT_EQ(SelectedBytes(empty.Text(), empty.page), "");
}

TEST(CopyFragment, OpenStylesAtTheEndOfAText) {
  std::vector<int> codes;
  CollectOpenInlineStyles("<b>x<I>y</i><font size=2><strong>z", codes);
  EXPECT_EQ(codes, (std::vector<int>{6, 19, 15}));
  EXPECT_EQ(ClassifyStyleTag("<SAMP>", 0), 21);
  EXPECT_EQ(ClassifyStyleTag("</tt >", 0), 18);
  EXPECT_EQ(ClassifyStyleTag("<table>", 0), -1);
}

TEST(PasteText, DesktopTextBecomesPageText) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"caf\xc3\xa9 cr\xc3\xa8me", "caf&eacute; cr&egrave;me"},
      {"a\tb", "a b"},
      {std::string("a\0b", 3), "ab"},
      {"one\r\ntwo\nthree", "one\r\ntwo\nthree"},
      {"a<b>c", "a<b>c"},  // source stays source
      {"\xe2\x82\xac", "&#8364;"},
      {"x\x01y\x7fz", "x y z"},
  };
  for (const Case& c : cases) EXPECT_EQ(PasteTextToPageText(c.in), c.out);
}

// Paste in the page view: what another program offers only as text is
// pasted as text; HTML it offers, and the views' own copies, as markup.
TEST(PasteText, PlainTextIsPastedAsTextAndHtmlAsMarkup) {
  LaidOut l("<p>a|b</p>");
  ASSERT_TRUE(plat::SetClipboardText("Price <5 & \"more\" <b>x</b> caf\xc3\xa9"));
  l.p.view.OnEditPaste();
  EXPECT_EQ(l.Text(), "<p>aPrice &lt;5 &amp; \"more\" &lt;b&gt;x&lt;/b&gt; caf&eacute;b</p>");

  LaidOut html("<p>a|b</p>");
  auto* offered = new QMimeData;
  offered->setText("y & z");
  offered->setHtml("<i>y</i> &amp; z\xc3\xa9");
  QGuiApplication::clipboard()->setMimeData(offered);
  html.p.view.OnEditPaste();
  EXPECT_EQ(html.Text(), "<p>a<i>y</i> &amp; z&eacute;b</p>");

  LaidOut own("<p>[x <b>bold</b>]</p>");
  own.p.view.OnEditCopy();
  own.page().m_nSelEnd = -1;
  own.page().m_nCaret = static_cast<int>(own.Text().find("</p>"));
  own.p.view.OnEditPaste();
  EXPECT_EQ(own.Text(), "<p>x <b>bold</b>x <b>bold</b></p>");
}

TEST(Typing, CharactersBecomePageText) {
  struct Case {
    unsigned code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {'a', "a"}, {'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}, {'"', "&quot;"},
      {192, "&Agrave;"}, {233, "&eacute;"}, {215, "x"}, {247, "-"}, {255, "&yuml;"},
      {31, ""}, {127, ""}, {128, ""}, {159, ""},
      // The rest of Latin-1 and every character beyond it, by name or number.
      {160, "&nbsp;"}, {163, "&pound;"}, {191, "&iquest;"}, {0x20AC, "&#8364;"}, {0x2122, "&trade;"},
      {0x4E2D, "&#20013;"}, {0x1F600, "&#128512;"}, {0xD800, ""}, {0x110000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedCharText(c.code), c.text) << c.code;
}

// Types the codes into the marked text with an empty layout (typing works
// on the caret alone) and gives the marked result.
std::string Type(const std::string& marked, const std::vector<unsigned>& codes) {
  LaidOut l(marked);
  int snapshots = 0;
  TypingHooks hooks{[&] { ++snapshots; }, [&] { l.Relayout(); }};
  for (unsigned code : codes) {
    TypeChar(l.Edit(), code, hooks);
    l.Relayout();
  }
  return l.Marked();
}

TEST(Typing, Table) {
  struct Case {
    std::string before;
    std::vector<unsigned> codes;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"|", {'a', ' ', '<', ' ', 'b'}, "a &lt; b|"},
      {"x[y<b>z</b>]w", {'q'}, "xq|w"},
      {"x[yz]w", {233}, "x&eacute;[yz]w"},
      {"x[yz]w", {0x20AC}, "x&#8364;|w"},  // typed over like any other character
      {"abc|def", {13}, "abc\r\n<p>|\r\ndef"},
      {"abc\r\n|def", {13}, "abc\r\n<p>|\r\ndef"},
      {"ab|c", {10}, "ab\r\n<br>|\r\nc"},
      {"<ul><li>a<li>|</ul>x", {13}, "<ul><li>a</ul>|x"},
      {"<ul><li>a|</ul>", {13}, "<ul><li>a\r\n<li>|</ul>"},
      {"<ul><li><table><tr><td>a|</td></tr></table></ul>", {13},
       "<ul><li><table><tr><td>a\r\n<p>|\r\n</td></tr></table></ul>"},
      {"<ul><li>x<ul><li>a<li>|</ul></ul>", {13}, "<ul><li>x<ul><li>a</ul>\r\n<li>|</ul>"},
      {"<dl><dt>a<p>|</dl>", {13}, "<dl><dt>a<p>\r\n<dd>|</dl>"},
      {"<dl><dt>a<br>|</dl>", {10}, "<dl><dt>a\r\n<dd>|</dl>"},
      {"<h1>ab|</h1>c", {13}, "<h1>ab</h1>\r\n<p>|\r\nc"},
      // The end tag on a line of its own, as Header Type writes it.
      {"<h1>ab|\r\n</h1>\r\nc", {13, 'x'}, "<h1>ab\r\n</h1>\r\n<p>x|\r\nc"},
      {"<h2>ab| \r\n</h2>c", {13}, "<h2>ab \r\n</h2>\r\n<p>|\r\nc"},
      {"<h1>ab|\r\nc</h1>", {13}, "<h1>ab\r\n<p>|\r\nc</h1>"},  // text before the end: a paragraph inside
      // A heading whose words are bold or coloured.
      {"<h1><b>ab|</b></h1>c", {13}, "<h1><b>ab</b></h1>\r\n<p>|\r\nc"},
      {"<h2><font color=red>ab|\r\n</font>\r\n</h2>c", {13}, "<h2><font color=red>ab\r\n</font>\r\n</h2>\r\n<p>|\r\nc"},
      {"<h1><b>ab|</b>cd</h1>", {13}, "<h1><b>ab\r\n<p>|\r\n</b>cd</h1>"},
      // A table right after the heading: the paragraph goes between them,
      // not into the table's first cell.
      {"<h1>ab|</h1><table border=1><tr><td>c</td></tr></table>", {13, 'x'},
       "<h1>ab</h1>\r\n<p>x|\r\n<table border=1><tr><td>c</td></tr></table>"},
      {"<h1>ab|</h1>\r\n<table border=1><tr><td>c</td></tr></table>", {13, 'x'},
       "<h1>ab</h1>\r\n<p>x|\r\n<table border=1><tr><td>c</td></tr></table>"},
      {"<h2><b>ab|</b>\r\n</h2>\r\n<TABLE><caption>t</caption><tr><td>c</td></tr></TABLE>", {13},
       "<h2><b>ab</b>\r\n</h2>\r\n<p>|\r\n<TABLE><caption>t</caption><tr><td>c</td></tr></TABLE>"},
      // At the end of a marquee's text the paragraph starts after the
      // marquee, also when a heading holds it; inside the text it splits it.
      {"Top <marquee>News|</marquee>\r\n</body>", {13, 'x'}, "Top <marquee>News</marquee>\r\n<p>x|\r\n</body>"},
      {"<MARQUEE loop=2><b>News| </b></MARQUEE>c", {13}, "<MARQUEE loop=2><b>News </b></MARQUEE>\r\n<p>|\r\nc"},
      {"<h1><marquee>ab|</marquee>\r\n</h1>c", {13}, "<h1><marquee>ab</marquee>\r\n</h1>\r\n<p>|\r\nc"},
      {"<marquee>a|b</marquee>", {13}, "<marquee>a\r\n<p>|\r\nb</marquee>"},
      // At the end of a link's text the new block starts after the link.
      {"<a href=x>ab|</a>c", {13, 'x'}, "<a href=x>ab</a>\r\n<p>x|\r\nc"},
      {"<ul><li><A HREF=x>ab|</A></ul>", {13}, "<ul><li><A HREF=x>ab</A>\r\n<li>|</ul>"},
      {"<h1><a href=x>ab|</a></h1>c", {13}, "<h1><a href=x>ab</a></h1>\r\n<p>|\r\nc"},
      {"<a href=x>a|b</a>", {13}, "<a href=x>a\r\n<p>|\r\nb</a>"},  // inside the text: split as before
      {"a<b>|</b>c", {27}, "a|c"},
      // Enter keeps a selection on the text it covered.
      {"ab[cd<b>e</b>]f", {13}, "ab\r\n<p>[\r\ncd<b>e</b>]f"},
      {"ab[cd<b>e</b>]f", {10}, "ab\r\n<br>[\r\ncd<b>e</b>]f"},
      {"<ul><li>a[b<i>c</i>]d</ul>", {13}, "<ul><li>a\r\n<li>[b<i>c</i>]d</ul>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Type(c.before, c.codes), c.after) << c.before;
}

TEST(Typing, EveryKeyThatChangesTheTextMarksTheDocument) {
  struct Case {
    std::string before;
    unsigned code;
    bool modified;
  };
  const std::vector<Case> cases = {
      {"a<b>|</b>c", 27, true},      // Esc removing an empty pair
      {"a<b>x|</b>c", 27, false},    // Esc only stepping over the end tag
      {"<ul><li>a<li>|</ul>x", 13, true},
      {"<dl><dt>a<dd>|</dl>", 13, true},
      {"x|", 13, true},
  };
  for (const Case& c : cases) {
    LaidOut l(c.before);
    bool modified = false;
    PageEdit e = l.Edit();
    e.markModified = [&] { modified = true; };
    TypeChar(e, c.code, TypingHooks{[] {}, [&] { l.Relayout(); }});
    EXPECT_EQ(modified, c.modified) << c.before;
  }
}

TEST(Typing, DeferralCountsKeysAndLaggingInput) {
  g_TypingDeferCount = 0;
  EXPECT_TRUE(KeepTypingLayoutDeferred(0));
  EXPECT_TRUE(KeepTypingLayoutDeferred(0));
  EXPECT_TRUE(KeepTypingLayoutDeferred(0));
  EXPECT_FALSE(KeepTypingLayoutDeferred(0));     // the fourth in a row lays out
  EXPECT_TRUE(KeepTypingLayoutDeferred(2500));   // unless the input lags behind
  TypingLayoutDone();
  EXPECT_EQ(g_TypingDeferCount, 0);
}

}  // namespace
