// Rules of the document structure, link and form field handlers.
#include <gtest/gtest.h>

#include "handlers_test_support.h"
#include "page/view/font_cache.h"
#include "platform/gdi/font.h"

namespace {

using hvtest::HandlerPage;
using hvtest::TokenOf;

TEST(StructureTagTest, OffsetsTitleAndColours) {
  const std::string text =
      "<html><head><title>My page</title></head><body bgcolor=#000080 vlink=green>x</body></html>";
  HandlerPage p(text, 1, 0);
  const PageRecord& page = p.page();
  EXPECT_EQ(page.m_nHtmlStart, 0);
  EXPECT_EQ(page.m_nHeadStart, 6);
  EXPECT_EQ(page.m_nTitleStart, 12);
  EXPECT_EQ(page.m_nTitleEnd, static_cast<int>(text.find("</title>")));
  EXPECT_EQ(page.m_nHeadEnd, static_cast<int>(text.find("</head>")));
  EXPECT_EQ(page.m_nBodyStart, static_cast<int>(text.find("<body")));
  EXPECT_EQ(page.m_nBodyEnd, static_cast<int>(text.find("</body>")));
  EXPECT_EQ(page.m_nHtmlEnd, static_cast<int>(text.find("</html>")));
  EXPECT_EQ(p.view.m_Layout.m_strTitle, "My page");
  EXPECT_EQ(page.m_nBgBlue, 128);
  EXPECT_EQ(page.m_nVisitedGreen, 127);  // the colour names use half intensity 127
  EXPECT_EQ(page.m_nTextRed + page.m_nTextGreen + page.m_nTextBlue, 0);  // no text colour: black
  EXPECT_EQ(page.m_nLinkBlue, 255);
  EXPECT_EQ(TokenOf(page, text, "My page"), -1);  // hidden: laid out as no token of its own
}

TEST(StructureTagTest, StrayTitleEndDoesNotHideThePage) {
  const std::string text = "</title>visible";
  HandlerPage p(text, 1);
  EXPECT_GT(p.page().m_TokenWidth[TokenOf(p.page(), text, "visible")], 0);
}

TEST(StructureTagTest, CaretStaysInsideTheBody) {
  const std::string text = "<body>abc</body>after";
  HandlerPage before(text, 1, 0);
  EXPECT_EQ(before.page().m_nCaret, 6);
  HandlerPage behind(text, 1, static_cast<int>(text.size()));
  EXPECT_EQ(behind.page().m_nCaret, static_cast<int>(text.find("</body>")));
  EXPECT_EQ(TokenOf(behind.page(), text, "after") >= 0 ? behind.page().m_TokenWidth[TokenOf(behind.page(), text, "after")] : 0, 0);
  EXPECT_EQ(hvtest::ChainText(before.page()), "0@0");
}

TEST(LinkTagTest, AnchorsAndLinks) {
  const std::string text = "<a name=top>one</a><a name=top>two</a><a href=\"#top\" target=main>link</a>"
                           "<a name=n href=x.htm>both</a>";
  HandlerPage p(text, 1, static_cast<int>(text.find("link")) + 1);
  const PageRecord& page = p.page();
  EXPECT_EQ(p.view.m_Layout.m_AnchorNames, (std::vector<std::string>{"top", "top", "n"}));
  EXPECT_EQ(page.m_Anchors.at("top"), static_cast<int>(text.find("<a name=top>two")));
  EXPECT_EQ(page.m_nLinkKindAtCaret, 1);
  EXPECT_EQ(page.m_strLinkAtCaret, "#top");
  EXPECT_EQ(page.m_strLinkTargetAtCaret, "main");
  EXPECT_EQ(page.m_nLinkAtCaretStart, static_cast<int>(text.find("<a href")));
  EXPECT_EQ(page.m_nLinkAtCaretEnd, static_cast<int>(text.find("</a><a name=n")));
  const std::string rec = hvtest::RecordPaint(p);
  EXPECT_EQ(hvtest::FontBefore(rec, "link"), "SelectFont \"Times New Roman\" 19 w400 underline");
  // Name and href together: an anchor, in the text colour and not underlined.
  EXPECT_EQ(hvtest::FontBefore(rec, "both"), "SelectFont \"Times New Roman\" 19 w400");
  EXPECT_EQ(rec.find("SetTextColor #0000ff\nSelectFont \"System\" 16 w700\nSelectFont \"Times New Roman\" 19 w400\n"
                     "TextOut"),
            std::string::npos);
}

TEST(LinkTagTest, AnchorMarkerOnlyInTheEditView) {
  const std::string text = "<a name=here>x</a>";
  HandlerPage edit(text, 1);
  EXPECT_EQ(hvtest::CountLines(hvtest::RecordPaint(edit), "StretchBlt"), 2);
  HandlerPage browse(text, 1);
  browse.view.m_Browse.m_bBrowseMode = 1;
  EXPECT_EQ(hvtest::CountLines(hvtest::RecordPaint(browse), "StretchBlt"), 0);
  HandlerPage noMarks(text, 1);
  noMarks.view.m_Display.m_bShowLineBreaks = 0;
  EXPECT_EQ(hvtest::CountLines(hvtest::RecordPaint(noMarks), "StretchBlt"), 0);
}

TEST(MapTagTest, AreaDescriptors) {
  const std::string text = "<area href=lost.htm><map name=m><area href=old.htm></map>"
                           "<map name=m><area shape=rect coords=0,0,10,10 href=a.htm><area href=x.htm><area shape=circle></map>";
  HandlerPage p(text, 1);
  const auto& areas = p.page().m_ImageMaps.at("m");
  const auto offset = [&](const char* tag) { return std::to_string(text.find(tag)); };
  EXPECT_EQ(areas, (std::vector<std::string>{"rect:0,0,10,10:" + offset("<area shape=rect") + ":a.htm",
                                             "::" + offset("<area href=x.htm") + ":x.htm",
                                             "circle::" + offset("<area shape=circle") + ":"}));
  EXPECT_EQ(p.page().m_ImageMaps.size(), 1u);
}

TEST(FormTagTest, FieldWidths) {
  const plat::Font fixed = plat::Font::Create(16, 0, 0, 0, 400, false, false, false, plat::ANSI_CHARSET, 0, 0, 0, 0,
                                              "Courier New");
  const plat::Font system = plat::Font::Create(16, 0, 0, 0, 400, false, false, false, plat::ANSI_CHARSET, 0, 0, 0,
                                               0, "System");
  const int space = fixed.CharWidth(' ');
  struct Case {
    const char* tag;
    int width;
  } cases[] = {
      {"<input>", 8 * space},
      {"<input type=TEXT size=3>", 3 * space},
      {"<input type=password size=\"\">", 8 * space},
      {"<input size=0>", 0},
      {"<input size=99999999>", 1000 * space},
      {"<input type=checkbox>", 18},
      {"<input type=radio checked>", 18},
      {"<input type=submit value=Go>", 2 * system.CharWidth(' ') + system.TextWidth("Go", 2)},
      {"<input type=reset>", 2 * system.CharWidth(' ') + system.TextWidth("Reset", 5)},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("a") + c.tag;
    HandlerPage p(text, 1);
    EXPECT_EQ(p.page().m_TokenWidth[TokenOf(p.page(), text, c.tag)], c.width) << c.tag;
  }
  HandlerPage hidden("a<input type=hidden>b", 1);
  EXPECT_EQ(hidden.page().m_TokenX[TokenOf(hidden.page(), "a<input type=hidden>b", "b")],
            hidden.page().m_TokenX[0] + hidden.page().m_TokenWidth[0]);
}

TEST(FormTagTest, FieldsHangOrCentreByMode) {
  HandlerPage nav("<input>", 1), ie("<input>", 2);
  EXPECT_EQ(nav.page().m_LineTop[1], -20);
  EXPECT_EQ(nav.page().m_LineBottom[1], 4);
  EXPECT_EQ(ie.page().m_LineTop[1], -12);
  EXPECT_EQ(ie.page().m_LineBottom[1], 12);
}

TEST(FormTagTest, ZeroWidthFieldIsNotInvertedBySelection) {
  const std::string text = "a<input size=0>b<input>c";
  HandlerPage p(text, 1, 0, static_cast<int>(text.size()));
  const std::string rec = hvtest::RecordPaint(p);
  // One inversion per character of a, b, c (and spaces none) plus the 8-wide field.
  EXPECT_EQ(hvtest::CountLines(rec, "InvertRect"), 4) << rec;
}

TEST(FormTagTest, SelectBoxes) {
  HandlerPage drop("<select><option>a<option>b</select>", 1);
  const std::string dropRec = hvtest::RecordPaint(drop);
  EXPECT_NE(dropRec.find("x24 WHITENESS"), std::string::npos) << dropRec;
  EXPECT_NE(dropRec.find("15x22 from memory 150x30 135,0 15x22"), std::string::npos);
  HandlerPage list("<select size=5><option>a</select>", 1);
  const std::string listRec = hvtest::RecordPaint(list);
  EXPECT_EQ(listRec.find("135,0 15x22"), std::string::npos);
  EXPECT_NE(listRec.find("FillRect"), std::string::npos);
  EXPECT_EQ(hvtest::CountLines(listRec, "StretchBlt"), 3);  // up, down, thumb
  // A select inside a select is ignored until the outer one ends.
  HandlerPage nested("<select><select size=9><option>a</select></select>x", 1);
  EXPECT_EQ(hvtest::CountLines(hvtest::RecordPaint(nested), "PatBlt"), 1);
}

TEST(FormTagTest, StrayFieldEndTagsLeaveThePenAlone) {
  for (const char* text : {"a<br>b</select>c", "a<br>b</textarea>c", "a<br><textarea>t</select>u</textarea>c"}) {
    HandlerPage p(text, 1);
    const PageRecord& page = p.page();
    const int b = TokenOf(page, text, "c");
    ASSERT_GE(b, 0) << text;
    EXPECT_GT(page.m_TokenY[b], page.m_TokenY[0]) << text;  // still below the first line
    EXPECT_EQ(page.m_bFieldText, 0) << text;
  }
}

TEST(FormTagTest, FormOutlineAndNesting) {
  const std::string text = "<form>a<form>b</form>c</form>d";
  HandlerPage inside(text, 1, 7);
  EXPECT_EQ(hvtest::ChainText(inside.page()), "14@0");
  // The inner start tag is ignored and the first end tag closes the form; a
  // later end tag has no form to close but still finds the caret's form flag.
  EXPECT_GE(hvtest::CountLines(hvtest::RecordPaint(inside), "DrawFocusRect"), 1);
  EXPECT_EQ(inside.page().m_bInForm, 0);
  HandlerPage outside(text, 1, static_cast<int>(text.size()));
  EXPECT_EQ(hvtest::CountLines(hvtest::RecordPaint(outside), "DrawFocusRect"), 0);
  EXPECT_EQ(outside.page().m_bCaretInForm, 0);
  HandlerPage noMarks(text, 1, 7);
  noMarks.view.m_Display.m_bShowLineBreaks = 0;
  EXPECT_EQ(hvtest::CountLines(hvtest::RecordPaint(noMarks), "DrawFocusRect"), 0);
}

// A value drawn as text (a field's value, a button's label, a missing
// picture's alt text) shows each reference as the character it stands for,
// in the page view and in the test view alike; a button is as wide as its
// label so drawn.
TEST(FormTagTest, ValuesAreDrawnWithTheirReferencesAsCharacters) {
  struct Case {
    std::string tag, drawn;  // drawn as the recording quotes it
  };
  const Case cases[] = {
      {"<input type=submit value=\"Next &gt;&gt;\">", "Next >>"},
      {"<input type=text value=\"a&lt;b &amp; &quot;c&quot;\">", "a<b & \\\"c\\\""},
      {"<input value=\"Tom &amp; Jerry\">", "Tom & Jerry"},
      {"<input type=reset value=\"caf&eacute; &amp more\">", "caf\\xe9 &amp more"},
      {"<input type=password value=\"a&amp;b\">", "***"},
      {"<input type=submit value=\"&#9731; &#8364;\">", "\\u{2603} \\x80"},
      {"<img src=\"missing.gif\" alt=\"Tom &amp; Jerry\">", "Tom & Jerry"},
  };
  for (const Case& c : cases) {
    for (const int browsing : {0, 1}) {
      HandlerPage p(c.tag, 1);
      p.view.m_Browse.m_bBrowseMode = browsing;
      const std::string rec = hvtest::RecordPaint(p);
      EXPECT_NE(rec.find("\"" + c.drawn + "\""), std::string::npos) << c.tag << "\n" << rec;
    }
  }
  // The button holds its label and two spaces, no more.
  HandlerPage button("<input type=submit value=\"Tom &amp; Jerry\">", 1);
  HandlerPage plain("<input type=submit value=\"Tom & Jerry\">", 1);
  EXPECT_EQ(button.page().m_TokenWidth[0], plain.page().m_TokenWidth[0]);
}

// A text area's contents are text up to its end tag (in any case), as a
// browser reads them: markup there is drawn as written and takes nothing
// over, neither inside the text area nor after it.
TEST(FormTagTest, MarkupInsideATextAreaIsDrawnAsWritten) {
  const std::string plain = "<form><textarea>Hi</textarea>after</form>";
  HandlerPage plainPage(plain, 1);
  const std::string plainFont = hvtest::FontBefore(hvtest::RecordPaint(plainPage), "after");
  ASSERT_FALSE(plainFont.empty());
  for (const std::string end : {"</textarea>", "</TEXTAREA>"}) {
    const std::string text = "<form><textarea>Hi <b>there <select>x &amp; y" + end + "after</form>";
    HandlerPage p(text, 1);
    const std::string rec = hvtest::RecordPaint(p);
    EXPECT_NE(rec.find("\"b>there\""), std::string::npos) << end << "\n" << rec;
    EXPECT_NE(rec.find("\"select>x\""), std::string::npos) << end << "\n" << rec;
    EXPECT_NE(rec.find("\"&\""), std::string::npos) << end << "\n" << rec;
    EXPECT_EQ(hvtest::FontBefore(rec, "b>there"), hvtest::FontBefore(rec, "Hi")) << end;
    EXPECT_EQ(hvtest::FontBefore(rec, "after"), plainFont) << end << "\n" << rec;
    EXPECT_EQ(hvtest::CountLines(rec, "PatBlt"), 1) << end;  // the text area's box, no select box
    EXPECT_EQ(p.page().m_bFieldText, 0) << end;
    EXPECT_EQ(p.page().m_bRawText, 0) << end;
  }
}

TEST(FormTagTest, TextareaChainAndScrollBars) {
  const std::string text = "<textarea rows=2 cols=5>hi</textarea>";
  HandlerPage p(text, 2, static_cast<int>(text.find("hi")) + 1);
  EXPECT_EQ(hvtest::ChainText(p.page()), "12@0");
  EXPECT_EQ(p.page().m_bCaretInTextarea, 1);
  EXPECT_EQ(p.page().m_bCaretInFormField, 1);
  const std::string rec = hvtest::RecordPaint(p);
  EXPECT_EQ(hvtest::CountLines(rec, "StretchBlt"), 6);  // four arrows and two thumbs
  EXPECT_EQ(p.page().m_bWrap, 1);
}

}  // namespace
