// Where the paint walk draws the caret bar: at the place typing goes.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "page/view_support/page_view_fixture.h"

namespace {

// The text without the '%' that marks the caret, and the caret's offset there.
std::pair<std::string, int> TakeCaretMark(std::string marked) {
  const size_t mark = marked.find('%');
  marked.erase(mark, 1);
  return {marked, static_cast<int>(mark)};
}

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
    const auto [text, mark] = TakeCaretMark(c.text);
    pvtest::CaretlessPage p(text, 400, 300);
    p.page().m_nCaret = mark;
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

// The paint draws the caret bar where the layout placed the caret (the point
// the status bar, scrolling and the input method read), and that is where a
// letter typed there is drawn: inside a text area's box too, and before a
// picture at a line's start or a tag on the picture's line.
TEST(CaretPaintTest, TheCaretIsDrawnWhereTheLayoutPlacedItAndTypingGoes) {
  struct Case {
    const char* name;
    std::string text;  // '%' marks the caret
  };
  const Case cases[] = {
      {"an empty text area", "<form>Name <textarea rows=3 cols=20>%</textarea> after</form>"},
      {"a text area's second line", "<form><textarea rows=3 cols=20>first\r\nse%cond</textarea></form>"},
      {"a text area's end after a line break", "<form><textarea rows=3 cols=20>first\r\n%</textarea></form>"},
      {"an image at a line's start", "<p>Text before<br>%<img src=\"missing.gif\" width=40 height=60> after</p>"},
      {"a tag on a line a picture heightens", "<p>Text<br>%<b>bold</b><img src=\"missing.gif\" width=40 height=60></p>"},
  };
  for (const Case& c : cases) {
    const auto [text, mark] = TakeCaretMark(c.text);
    pvtest::CaretlessPage p(text, 400, 300);
    p.page().m_nCaret = mark;
    p.page().m_nSelEnd = -1;
    p.Relayout();
    const std::string rec = pvtest::RecordPaint(p, 400, 300);
    EXPECT_EQ(p.view.m_Paint.m_ptCaretBar.x, p.page().m_ptCaret[0]) << c.name << "\n" << rec;
    EXPECT_EQ(p.view.m_Paint.m_ptCaretBar.y, p.page().m_ptCaret[1]) << c.name << "\n" << rec;

    // The same page with a letter typed at the caret: where that letter is drawn.
    std::string typed = text;
    typed.insert(static_cast<size_t>(mark), "W");
    pvtest::CaretlessPage q(typed, 400, 300);
    const PageRecord& page = q.page();
    int k = 0;
    while (k < page.m_nTokenCount && page.m_TokenEnd[k] <= mark) ++k;
    ASSERT_LT(k, page.m_nTokenCount) << c.name;
    const int start = page.m_TokenStart[k];
    const std::string run = typed.substr(static_cast<size_t>(start), static_cast<size_t>(page.m_TokenEnd[k] - start));
    const std::string typedRec = pvtest::RecordPaint(q, 400, 300);
    auto [x, y] = pvtest::PaintedAt(typedRec, run);
    ASSERT_GE(y, 0) << c.name << ": " << run << "\n" << typedRec;
    for (int i = start; i < mark; ++i) x += page.m_CharWidths[i];
    EXPECT_EQ(p.page().m_ptCaret[0], x) << c.name;
    EXPECT_EQ(p.page().m_ptCaret[1], y) << c.name;
  }
}

}  // namespace
