// Painting: golden recordings of the paint walk, caret and selection marks,
// alignment, and pixels on real fonts.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "page/view/font_cache.h"
#include "page/view/paint_pass.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/gdi/qt_dc.h"

namespace {

using pvtest::ViewedPage;

std::string RecordPaint(ViewedPage& p) {
  std::string out;
  auto dc = plat::MakeRecordingDc(&out, {400, 300});
  p.view.PaintPage(*dc, p.view.GetClientRect());
  return out;
}

TEST(PaintTest, GoldenRecordings) {
  struct Case {
    const char* name;
    const char* text;
    int caret, selEnd;
  } cases[] = {
      {"paint_plain.txt", "Hello   world, this is a test.", -1, -1},
      {"paint_caret.txt", "Hello world", 3, -1},
      {"paint_selection.txt", "Hello world", 1, 4},
      {"paint_center.txt", "left<p align=center>centred line</p>after", -1, -1},
      {"paint_right.txt", "<p align=right>right line<br>second</p>", -1, -1},
  };
  for (const Case& c : cases) {
    ViewedPage p(c.text, 400, 300);
    p.page().m_nCaret = c.caret;
    p.page().m_nSelEnd = c.selEnd;
    pvtest::ExpectGolden(c.name, RecordPaint(p));
  }
}

TEST(PaintTest, CentredAndRightLinesAreShiftedByTheirFreeSpace) {
  const std::string text = "<p align=center>mid</p><p align=right>end</p>";
  ViewedPage p(text, 400, 300);
  RecordPaint(p);
  const PageRecord& page = p.page();
  int mid = -1, end = -1;
  for (int i = 0; i < page.m_nTokenCount; ++i) {
    if (text.compare(page.m_TokenStart[i], 3, "mid") == 0) mid = i;
    if (text.compare(page.m_TokenStart[i], 3, "end") == 0) end = i;
  }
  ASSERT_GE(mid, 0);
  ASSERT_GE(end, 0);
  const int w = page.m_TokenWidth[mid];
  EXPECT_EQ(page.m_TokenX[mid], 8 + (400 - (8 + w)) / 2);
  EXPECT_EQ(page.m_TokenX[end], 8 + 400 - (8 + page.m_TokenWidth[end]));
}

TEST(PaintTest, CaretPositionFollowsCharacterWidths) {
  ViewedPage p("Hello world", 400, 300);
  p.page().m_nCaret = 3;
  RecordPaint(p);
  EXPECT_EQ(p.page().m_ptCaret[0], 8 + g_CharWidths['H' - 32] + g_CharWidths['e' - 32] + g_CharWidths['l' - 32]);
  EXPECT_TRUE(p.page().m_bCaretDrawn);
}

// A numeric reference to a code point draws the character it names: the
// Windows-1252 code the device context draws as that character.
TEST(PaintTest, ReferencesToCodePointsDrawTheirCharacters) {
  ViewedPage p("x&#8364;y &#8220;q&#8221;", 400, 300);
  const std::string drawn = RecordPaint(p);
  EXPECT_NE(drawn.find("\"x\\x80y\""), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("\"\\x93q\\x94\""), std::string::npos) << drawn;
}

// References to characters Windows-1252 has no code for (Chinese,
// Cyrillic, an emoji) are laid out at the width the font draws each with,
// and drawn as those characters.
TEST(PaintTest, ReferencesBeyondCp1252AreMeasuredAndDrawnAsTheirCharacters) {
  const std::string text = "a&#20013;b &#1046; &#128512;";
  ViewedPage p(text, 400, 300);
  const std::string drawn = RecordPaint(p);
  EXPECT_NE(drawn.find("\"a\\u{4e2d}b\""), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("\"\\u{416}\""), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("\"\\u{1f600}\""), std::string::npos) << drawn;
  const PageRecord& page = p.page();
  const plat::Font& font = p.view.m_Layout.m_pStyleFont->font;
  struct Reference {
    const char* run;
    int at;  // offset of the reference's '&' in its run
    int code;
  } refs[] = {{"a&#20013;b", 1, 20013}, {"&#1046;", 0, 1046}, {"&#128512;", 0, 128512}};
  for (const Reference& r : refs) {
    const int token = pvtest::TokenOf(page, text, r.run);
    ASSERT_GE(token, 0) << r.run;
    const int amp = page.m_TokenStart[token] + r.at;
    EXPECT_GT(font.CharWidth(r.code), 0) << r.run;
    EXPECT_EQ(page.m_CharWidths[amp], font.CharWidth(r.code)) << r.run;
    int sum = 0;
    for (int i = page.m_TokenStart[token]; i < page.m_TokenEnd[token]; ++i) sum += page.m_CharWidths[i];
    EXPECT_EQ(page.m_TokenWidth[token], sum) << r.run;
  }
}

TEST(PaintTest, FarLinesAreClampedNotWrapped) {
  ViewedPage p("x", 400, 300);
  std::string out;
  auto dc = plat::MakeRecordingDc(&out, {400, 300});
  p.page().m_ptScrollOrigin[0] = 0;
  p.page().m_ptScrollOrigin[1] = 0;
  DrawPageLine(p.page(), *dc, 0, 10, 100, 10);
  DrawPageLine(p.page(), *dc, 0, 70000, 100, 70000);  // both far below: skipped
  DrawPageRectangle(p.page(), *dc, 0, -50000, 10, 100);  // clamped
  EXPECT_NE(out.find("LineTo 100,10"), std::string::npos);
  EXPECT_EQ(out.find("70000"), std::string::npos);
  EXPECT_NE(out.find("-16000"), std::string::npos) << out;
}

bool HasInk(const QImage& img, const plat::Rect& r, QRgb background) {
  for (int y = std::max(0, r.top); y < std::min(img.height(), r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(img.width(), r.right); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) return true;
  return false;
}

// The page painted on a picture of its client size, without line-break marks.
QImage PaintedPicture(ViewedPage& p, int width, int height) {
  p.view.m_Display.m_bShowLineBreaks = 0;
  QImage img(width, height, QImage::Format_RGB32);
  auto dc = plat::MakeImageDc(&img);
  p.view.PaintPage(*dc, {0, 0, width, height});
  return img;
}

TEST(PaintTest, TextPixelsLandWhereTheTokensSay) {
  const std::string text = "Wide words<br>second line";
  ViewedPage p(text, 300, 200);
  const QImage img = PaintedPicture(p, 300, 200);
  const PageRecord& page = p.page();
  const QRgb gray = qRgb(192, 192, 192);
  EXPECT_EQ(img.pixel(299, 199) & 0xFFFFFF, gray & 0xFFFFFF);
  for (int i = 0; i < page.m_nTokenCount; ++i) {
    if (page.m_TokenWidth[i] <= 0 || text[page.m_TokenStart[i]] == '<') continue;
    const plat::Rect box{page.m_TokenX[i], page.m_TokenTop[i], page.m_TokenX[i] + page.m_TokenWidth[i],
                         page.m_TokenTop[i] + page.m_TokenBoxHeight[i]};
    EXPECT_TRUE(HasInk(img, box, gray)) << "token " << i;
  }
  // Nothing right of the first line's text.
  const plat::Rect beyond{page.m_TokenX[1] + page.m_TokenWidth[1] + 4, 0, 300, page.m_TokenY[3]};
  EXPECT_FALSE(HasInk(img, beyond, gray));
}

// Each reference to a character beyond Windows-1252 puts ink inside the
// box the layout gave it.
TEST(PaintTest, ReferencesBeyondCp1252PutInkInTheirBoxes) {
  const std::string text = "x&#20013;&#1046;&#128512;y";
  ViewedPage p(text, 300, 100);
  const QImage img = PaintedPicture(p, 300, 100);
  const PageRecord& page = p.page();
  const QRgb gray = qRgb(192, 192, 192);
  const int token = pvtest::TokenOf(page, text, text);
  ASSERT_GE(token, 0);
  int x = page.m_TokenX[token];
  const int top = page.m_TokenTop[token], bottom = top + page.m_TokenBoxHeight[token];
  for (int i = page.m_TokenStart[token]; i < page.m_TokenEnd[token]; ++i) {
    const int w = page.m_CharWidths[i];
    if (text[i] == '&') {
      EXPECT_GT(w, 0) << i;
      EXPECT_TRUE(HasInk(img, {x + 1, top, x + w - 1, bottom}, gray)) << i;
    }
    x += w;
  }
  // Nothing is drawn past the run's width.
  EXPECT_FALSE(HasInk(img, {x + 2, top, 300, bottom}, gray));
}

}  // namespace

namespace {

TEST(PaintTest, BackgroundTilesStayOnThePageGrid) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "row<br>";
  ViewedPage p(text, 200, 100);
  std::vector<uint8_t> bits(40 * 3 * 8, 0x80);
  p.view.m_Paint.m_BgTile = {40, 8, 24, bits.data(), 120, nullptr, 0, false};
  for (int scroll : {0, 10}) {
    p.view.ScrollToPosition({0, scroll});
    std::string out;
    auto dc = plat::MakeRecordingDc(&out, {200, 100});
    p.view.PaintPage(*dc, {0, 0, 200, 100});
    // Columns at page x 0, 40, 80 ...; rows shifted by the vertical scroll.
    const std::string firstTile = "StretchDIBits 0," + std::to_string(-(scroll % 8));
    EXPECT_NE(out.find(firstTile), std::string::npos) << out.substr(0, 300);
    EXPECT_NE(out.find("StretchDIBits 160,"), std::string::npos);
    EXPECT_EQ(out.find("FillRect 0,0,200,100"), std::string::npos);
  }
}

}  // namespace

namespace {

TEST(PaintTest, StaleTokensAfterAShorterTextAreNotWalkedPastItsEnd) {
  ViewedPage p("a long line of words that will be cut short", 400, 300);
  p.doc.SetText("a long", 1024);  // no general update: the tokens are stale
  p.view.OnUpdate(nullptr, {HINT_DELETED, 37, 6}, nullptr);
  std::string out;
  auto dc = plat::MakeRecordingDc(&out, {400, 300});
  p.view.PaintPage(*dc, {0, 0, 400, 300});
  EXPECT_EQ(out.find("\"words\""), std::string::npos);
}

}  // namespace

namespace {

// The lines a recorded paint drew (MoveTo and LineTo), as their page y's.
std::vector<int> DrawnLineYs(const std::string& recording) {
  std::vector<int> ys;
  for (const char* command : {"MoveTo ", "LineTo "})
    for (size_t at = recording.find(command); at != std::string::npos; at = recording.find(command, at + 1)) {
      const size_t comma = recording.find(',', at);
      if (comma != std::string::npos) ys.push_back(std::atoi(recording.c_str() + comma + 1));
    }
  return ys;
}

// A table's frames and its cells' frames stand in the box the layout gave
// the table, also where the paint walk starts the line before it otherwise
// than the layout did (after text beside a table floated right, behind a
// right-aligned paragraph).
TEST(PaintTest, TableFramesStandInTheTablesBox) {
  const char* pages[] = {
      "q <table border=1><tr><td>x<td>alpha</table>",
      "<p align=right>more x across</p>\r\n<table border=0 align=right><tr><td>page</table>\r\n"
      "q <table border=1><tr><td>x<td>alpha</table>\r\n",
      "<p align=center>more x across</p>\r\n<table border=0 align=right><tr><td>page</table>\r\n"
      "q <table border=1><tr><td>x<td>alpha<tr><td>two<td>three</table>\r\n",
  };
  for (const char* text : pages) {
    ViewedPage p(text, 400, 300);
    p.view.m_Display.m_bShowLineBreaks = 0;
    const PageRecord& page = p.page();
    ASSERT_GE(page.m_nTableCount, 1) << text;
    // The bordered table is the last one; the one floated right draws no frame.
    const int top = page.m_TableY[static_cast<size_t>(page.m_nTableCount - 1)];
    const int bottom = top + page.m_TableHeight[static_cast<size_t>(page.m_nTableCount - 1)];
    const std::vector<int> ys = DrawnLineYs(RecordPaint(p));
    ASSERT_FALSE(ys.empty()) << text;
    EXPECT_GE(*std::min_element(ys.begin(), ys.end()), top) << text;
    EXPECT_LE(*std::max_element(ys.begin(), ys.end()), bottom) << text;
  }
}

}  // namespace

namespace {

// The format marks of paragraph tags: on the page's lines, none inside a
// table (its cells' lines hold none, and between its cells no line holds one).
TEST(PaintTest, ParagraphMarksStandOnlyOutsideTables) {
  struct Case {
    const char* text;
    bool marked;
  };
  const Case cases[] = {
      {"one<p>two", true},
      {"<table border=1><tr><td>one<p>two</table>", false},
      {"<table border=1><tr><td>one\r\n<tr>\r\n<p><tr><td>two</table>", false},
      {"<table border=0><tr><td>one</td>\r\n<p><td>two</table>", false},
  };
  for (const Case& c : cases) {
    ViewedPage p(c.text, 400, 300);
    p.view.m_Display.m_bShowLineBreaks = 1;
    const std::string out = RecordPaint(p);
    EXPECT_EQ(out.find(" \"P\"") != std::string::npos, c.marked) << c.text << "\n" << out.substr(0, 600);
  }
}

}  // namespace
