// Where the paint walk draws the caret bar: at the place typing goes.
#include <gtest/gtest.h>

#include <string>

#include "page/view_support/page_view_fixture.h"

namespace {

// A caret before a preformatted line's break (where a click right of the line
// and End put it) is drawn at the end of that line, not below the page.
TEST(CaretPaintTest, CaretBeforeAPreformattedLineBreakIsDrawnAtTheLinesEnd) {
  for (const std::string lineBreak : {"\r\n", "\n"}) {
    const std::string text = "<pre>first line" + lineBreak + "next</pre><p>after</p>";
    pvtest::CaretlessPage p(text, 400, 300);
    p.page().m_nCaret = static_cast<int>(text.find(lineBreak));
    p.page().m_nSelEnd = -1;
    const std::string rec = pvtest::RecordPaint(p, 400, 300);
    const auto [lineX, lineY] = pvtest::PaintedAt(rec, "line");
    ASSERT_GE(lineY, 0) << rec;
    EXPECT_EQ(p.view.m_Paint.m_ptCaretBar.y, lineY) << rec;
    EXPECT_GT(p.view.m_Paint.m_ptCaretBar.x, lineX) << rec;
  }
}

// A caret after an end tag that ends a cell's contents (Bold turned off at a
// cell's end) is drawn after the cell's last word, where typing goes, whether
// the cell's end tag follows or the next cell's start closes it.
TEST(CaretPaintTest, CaretAfterAnEndTagAtACellsEndIsDrawnAfterItsLastWord) {
  for (const std::string closing : {"</td><td>", "<td>"}) {
    const std::string text = "<table border><tr><td>c1 <b>strong</b>" + closing + "x</td></tr></table>";
    pvtest::CaretlessPage p(text, 400, 300);
    p.page().m_nCaret = static_cast<int>(text.find("</b>") + 4);
    p.page().m_nSelEnd = -1;
    const std::string rec = pvtest::RecordPaint(p, 400, 300);
    const auto [wordX, wordY] = pvtest::PaintedAt(rec, "strong");
    const auto [nextX, nextY] = pvtest::PaintedAt(rec, "x");
    ASSERT_GE(wordY, 0) << rec;
    EXPECT_EQ(p.view.m_Paint.m_ptCaretBar.y, wordY) << closing << rec;
    EXPECT_GT(p.view.m_Paint.m_ptCaretBar.x, wordX) << closing << rec;
    EXPECT_LT(p.view.m_Paint.m_ptCaretBar.x, nextX) << closing << rec;
  }
}

// The empty paragraph that End, Enter leaves before a table: its caret is
// drawn on that paragraph's own line above the table, where typing goes,
// not in the table's first cell.
TEST(CaretPaintTest, CaretOfAnEmptyParagraphBeforeATableIsDrawnAboveIt) {
  const std::string text = "<html><body>\r\nText\r\n<p>\r\n<table border><tr><td>cell</td></tr></table>\r\n</body></html>";
  pvtest::CaretlessPage p(text, 400, 300);
  p.page().m_nCaret = static_cast<int>(text.find("<p>") + 3);
  p.page().m_nSelEnd = -1;
  const std::string rec = pvtest::RecordPaint(p, 400, 300);
  const auto [textX, textY] = pvtest::PaintedAt(rec, "Text");
  const auto [cellX, cellY] = pvtest::PaintedAt(rec, "cell");
  ASSERT_GE(textY, 0) << rec;
  ASSERT_GE(cellY, 0) << rec;
  EXPECT_GT(p.view.m_Paint.m_ptCaretBar.y, textY) << rec;
  ASSERT_FALSE(p.page().m_TableY.empty());
  EXPECT_LT(p.view.m_Paint.m_ptCaretBar.y, p.page().m_TableY[0]) << rec;
  EXPECT_LT(p.view.m_Paint.m_ptCaretBar.y, cellY) << rec;
}

// The caret in the white space before a table: the layout places it (the
// point the status bar and the input method read), and the paint draws it
// there. Behind an empty paragraph that is the paragraph's line above the
// table, also inside a cell; with no empty line above the table it stands at
// the table's own place.
TEST(CaretPaintTest, TheCaretBeforeATableIsDrawnWhereTheLayoutPlacedIt) {
  struct Case {
    std::string text;
    bool above;  // drawn above the table rather than at its place
  };
  const std::string table = "<table border><tr><td>cell</td></tr></table>";
  const Case cases[] = {
      {"<html><body>\r\nText\r\n<p>%\r\n" + table + "\r\n</body></html>", true},
      {"<html><body>\r\n<table border=1><tr><td>Text\r\n<p>%\r\n" + table + "</td></tr></table></body></html>", true},
      {"<html><body>\r\nText<br>%\r\n" + table + "\r\n</body></html>", false},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    const size_t mark = text.find('%');
    text.erase(mark, 1);
    pvtest::CaretlessPage p(text, 400, 300);
    p.page().m_nCaret = static_cast<int>(mark);
    p.page().m_nSelEnd = -1;
    const std::string rec = pvtest::RecordPaint(p, 400, 300);
    const PageRecord& page = p.page();
    const int tableY = page.m_TableY[static_cast<size_t>(page.m_nTableCount - 1)];
    const auto [textX, textY] = pvtest::PaintedAt(rec, "Text");
    ASSERT_GE(textY, 0) << rec;
    EXPECT_EQ(p.view.m_Paint.m_ptCaretBar.x, page.m_ptCaret[0]) << c.text;
    EXPECT_EQ(p.view.m_Paint.m_ptCaretBar.y, page.m_ptCaret[1]) << c.text;
    if (c.above) {
      EXPECT_GT(page.m_ptCaret[1], textY) << c.text;
      EXPECT_LT(page.m_ptCaret[1], tableY) << c.text;
    } else {
      EXPECT_GE(page.m_ptCaret[1], tableY) << c.text;
    }
  }
}

}  // namespace
