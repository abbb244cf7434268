// Golden recordings of small pages per handler group, in the rendering modes
// where the groups differ: the layout (tokens and lines), the element chain
// at the caret, and every drawing call of the paint pass.
#include <gtest/gtest.h>

#include "handlers_test_support.h"

namespace {

using hvtest::HandlerPage;

struct GoldenCase {
  const char* name;
  const char* text;
  int mode;
  int caret;
};

std::string Describe(HandlerPage& p, const std::string& text) {
  std::string out = pvtest::DumpLayout(p.page(), text);
  // The style flags of the text runs (tags carry none).
  out += "styles:";
  for (int i = 0; i < p.page().m_nTokenCount; ++i)
    if (text[p.page().m_TokenStart[i]] != '<' && p.page().m_TokenWidth[i] > 0)
      out += " " + std::to_string(i) + ":" + std::to_string(p.page().m_TokenStyle[i]);
  out += "\n";
  out += "chain: " + hvtest::ChainText(p.page()) + "\n";
  out += "--- paint\n" + hvtest::RecordPaint(p, 400, 600);
  out += "chain after paint: " + hvtest::ChainText(p.page()) + "\n";
  return out;
}

void RunGoldenCases(const std::vector<GoldenCase>& cases) {
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    HandlerPage p(c.text, c.mode, c.caret, -1, 400, 600);
    hvtest::ExpectHandlerGolden(c.name, Describe(p, c.text));
  }
}

const char kInline[] =
    "<b>bold</b> <i>it</i> <u>und</u> <s>s</s> <strike>st</strike> <big>big</big> <small>sm</small> "
    "H<sub>2</sub>O x<sup>3</sup> <tt>tt</tt> <code>code</code> <kbd>kbd</kbd> <samp>samp</samp> "
    "<var>var</var> <cite>cite</cite> <dfn>dfn</dfn> <em>em</em> <strong>strong</strong> <blink>blink</blink> "
    "<nobr>no break here</nobr>";
const char kFixedBlocks[] = "a<listing>list</listing><xmp><b>raw</b></xmp>after<plaintext>plain";
const char kFont[] =
    "<basefont size=5><font face=\"Arial,Helvetica\" size=+1 color=red>big red</font> "
    "<font size=-5 color=#00007F>tiny navy</font> <font face=Nofont><tt>tt</tt></font> "
    "<font color=red><b>x</font>y</b>z";
const char kBlocks[] =
    "<center>centred</center><div align=right>right</div><blockquote>quote</blockquote>"
    "<address>addr</address><pre>p  re\nline</pre><h1>One</h1><h2 align=center>Two</h2>text"
    "<hr><hr width=50% align=right size=1><hr noshade size=4 width=100>";
const char kLists[] =
    "<ul><li>a<li>b<ul><li>c<ul><li>d</ul></ul></ul><ol type=A start=26><li>z<li>ba</ol>"
    "<ol type=i><li>i<li>ii</ol><dir><li>x</dir><menu><li>m</menu><dl><dt>term<dd>def</dl>";
const char kStructure[] =
    "<html><head><title>The Title</title></head><body bgcolor=#000080 text=white link=yellow>"
    "txt <a href=\"x.htm\">link text</a> <a name=top>anchor</a></body></html>";
const char kForm[] =
    "<form>Name <input> <input type=password value=abc><br><input type=checkbox checked>"
    "<input type=radio><input type=submit value=Go><input type=reset><br>"
    "<select><option>one<option>two</select><select size=3><option>a<option>b</select>"
    "<textarea rows=2 cols=10>text</textarea></form>after";

TEST(HandlerGoldenTest, InlineStyles) {
  RunGoldenCases({{"inline_nav.txt", kInline, 1, 9},
                  {"inline_ie.txt", kInline, 2, 9},
                  {"fixed_blocks_nav.txt", kFixedBlocks, 1, -1},
                  {"fixed_blocks_ie.txt", kFixedBlocks, 2, -1}});
}

TEST(HandlerGoldenTest, FontTags) {
  // The modes differ where a font end tag meets an inner b.
  RunGoldenCases({{"font_nav.txt", kFont, 1, -1}, {"font_ie.txt", kFont, 2, -1}});
}

TEST(HandlerGoldenTest, BlockTags) {
  RunGoldenCases({{"blocks_nav.txt", kBlocks, 1, 120}, {"blocks_ie.txt", kBlocks, 2, 120}});
}

TEST(HandlerGoldenTest, ListTags) {
  // The caret in the third-level item: the chain lists every enclosing list and item.
  RunGoldenCases({{"lists_nav.txt", kLists, 1, 32}, {"lists_ie.txt", kLists, 2, 32}});
}

TEST(HandlerGoldenTest, DocumentStructureAndLinks) {
  // The caret inside the link text.
  RunGoldenCases({{"structure_edit.txt", kStructure, 1, 110}});
}

TEST(HandlerGoldenTest, FormFields) {
  RunGoldenCases({{"form_nav.txt", kForm, 1, 7}, {"form_ie.txt", kForm, 2, 7}});
}

}  // namespace
