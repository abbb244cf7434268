// Clicks into a table's lower rows and on long pages in the running
// program: the caret goes where the click was, typing lands in that cell,
// the context menu acts on that row, and the caret is drawn where it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "page/editing/tokens.h"
#include "page/view/quorin_view.h"
#include "platform/framework/menu.h"
#include "page_window_fixture.h"

namespace {

// Drives pages with tables in the real window through Qt mouse and key events, then checks the
// source text, the caret and the scroll position. Click points come from the page's own layout: a
// token is found by its text and its page position turned into a window point, so the layout has
// to be up to date when a point is asked for. The caret is an offset into the source text, tags
// included, which lets the tests compare it with positions found by searching that text. Settle()
// and Idle() stand between input and checks so that the program can handle the events first.
constexpr unsigned ID_DELETE_ROW = 33116;

// The token helpers need a run that equals the whole token: once "X" is typed in front of "twoB",
// a search for "twoB" no longer matches.
class TableClickTest : public apptest::PageWindowTest {
 protected:
  // A window point on the drawn box of the first token whose text is `run`.
  static QPoint OnWord(CQuorinView* view, const std::string& run) {
    const std::string text = Text(view);
    const PageRecord& page = view->m_Page;
    for (int i = 0; i < TokenCountOf(page); ++i)
      if (text.compare(static_cast<size_t>(page.m_TokenStart[i]),
                       static_cast<size_t>(page.m_TokenEnd[i] - page.m_TokenStart[i]), run) == 0) {
        // Tokens are placed in page coordinates, so the scroll position is taken off to get a
        // window point. The 2 and 3 pixels move the point off the box's edge into it, near the
        // left side, where a click puts the caret before the word.
        const plat::Point scroll = view->GetScrollPosition();
        return {page.m_TokenX[i] + 2 - scroll.x, page.m_TokenTop[i] + 3 - scroll.y};
      }
    // Marks the test as failed but lets it run on with the point 0, 0.
    ADD_FAILURE() << run;
    return {};
  }
  // Gives the token's index. A run that is not found gives 0 without a failure, the same as the
  // first token.
  static int TokenAtText(CQuorinView* view, const std::string& run) {
    const std::string text = Text(view);
    const PageRecord& page = view->m_Page;
    for (int i = 0; i < TokenCountOf(page); ++i)
      if (text.compare(static_cast<size_t>(page.m_TokenStart[i]),
                       static_cast<size_t>(page.m_TokenEnd[i] - page.m_TokenStart[i]), run) == 0)
        return i;
    return 0;
  }
  // Types in front of `run`. With an empty `typed` it only places the caret.
  void ClickAndType(CQuorinView* view, const std::string& run, const char* typed) {
    QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, OnWord(view, run));
    Settle();
    QTest::keyClicks(view->host(), typed);
    Idle();
  }
  std::filesystem::path file = install / "myfiles/table.htm";
  // Each cell has a word of its own, so a word found names one cell, and the saved text shows
  // where a letter went.
  const std::string kTable =
      "<html><body>\r\n<p>Before</p>\r\n<table border=1>\r\n<tr><td>oneA</td><td>oneB</td></tr>\r\n"
      "<tr><td>twoA</td><td>twoB</td></tr>\r\n<tr><td>threeA</td><td>threeB</td></tr>\r\n</table>\r\n"
      "</body></html>";
};

TEST_F(TableClickTest, AClickInTheSecondOrThirdRowTypesIntoThatCell) {
  CQuorinView* view = StartOnPageWithFocus(file, kTable);
  ASSERT_NE(view, nullptr);
  ClickAndType(view, "twoB", "X");
  ClickAndType(view, "threeA", "Y");
  QTest::keyClick(view->host(), Qt::Key_S, Qt::ControlModifier);
  Settle();
  const std::string saved = pvtest::ReadFile(file);
  // The letter stands before the word because the click lands at the word's left edge.
  EXPECT_NE(saved.find("<td>XtwoB</td>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<td>YthreeA</td>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<p>Before</p>\r\n<table"), std::string::npos) << saved;
}

TEST_F(TableClickTest, DeleteRowFromTheContextMenuOfTheSecondRowRemovesIt) {
  CQuorinView* view = StartOnPageWithFocus(file, kTable);
  ASSERT_NE(view, nullptr);
  // Answers the context menu with this command in place of a user's choice. The hook is global and
  // has to be taken out again after the click.
  plat::SetPopupMenuHookForTests([](const plat::Menu&) { return ID_DELETE_ROW; });
  QTest::mouseClick(Port(view), Qt::RightButton, Qt::NoModifier, OnWord(view, "twoA"));
  Settle();
  plat::SetPopupMenuHookForTests(nullptr);
  const std::string text = Text(view);
  // Both cells of the clicked row must go, while the rows above and below stay.
  EXPECT_EQ(text.find("twoA"), std::string::npos) << text;
  EXPECT_EQ(text.find("twoB"), std::string::npos) << text;
  EXPECT_NE(text.find("oneA"), std::string::npos) << text;
  EXPECT_NE(text.find("threeB"), std::string::npos) << text;
}

TEST_F(TableClickTest, TheCaretAboveATableIsDrawnAboveIt) {
  CQuorinView* view = StartOnPageWithFocus(
      file, "<html><body>\r\nsome text\r\n<table border=1><tr><td>cell</td></tr></table>\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, OnWord(view, "text"));
  QTest::keyClick(view->host(), Qt::Key_End);
  // Enter behind "text" opens an empty line between the text and the table, and that is where the
  // caret should be drawn.
  QTest::keyClick(view->host(), Qt::Key_Return);
  Idle();
  // repaint() paints at once, where update() would only queue it, so the caret position read below
  // belongs to the new state.
  view->host()->viewport()->repaint();
  Settle();
  const PageRecord& page = view->m_Page;
  ASSERT_GE(page.m_nTableCount, 1);
  // Drawn on its own line between the text and the table, left of the table's inside.
  EXPECT_LE(page.m_ptCaret[1], page.m_TableY[0]) << page.m_ptCaret[1];
  EXPECT_GT(page.m_ptCaret[1], page.m_TokenTop[TokenAtText(view, "text")]);
  // Where the caret is drawn, a typed letter lands.
  QTest::keyClicks(view->host(), "Z");
  Idle();
  const std::string text = Text(view);
  // The page has no capital Z of its own, so the first one found is the typed letter.
  const size_t z = text.find('Z');
  ASSERT_NE(z, std::string::npos);
  EXPECT_GT(z, text.find("text"));
  EXPECT_LT(z, text.find("<table"));
}

TEST_F(TableClickTest, CtrlEndReachesTheTextAfterATableTallerThanSixteenBits) {
  std::string text = "<html><body>\r\n<table><tr><td>";
  // A signed 16-bit coordinate ends at 32767. With 3000 paragraphs the table passes that as soon
  // as each takes 11 pixels.
  for (int i = 0; i < 3000; ++i) text += "<p>Paragraph " + std::to_string(i) + " of the cell.</p>\r\n";
  text += "</td></tr></table><p>After the table</p>\r\n</body></html>";
  CQuorinView* view = StartOnPageWithFocus(file, text);
  ASSERT_NE(view, nullptr);
  QTest::keyClick(view->host(), Qt::Key_End, Qt::ControlModifier);
  Idle();
  const PageRecord& page = view->m_Page;
  const int after = TokenAtText(view, "After"), last = TokenAtText(view, "2999");
  // "table</p>" occurs only in the last paragraph, as those in the cell end in "cell.</p>". Adding
  // 5 gives the offset just behind "table", the end of the page's text.
  EXPECT_EQ(page.m_nCaret, static_cast<int>(text.find("table</p>") + 5));
  // Below the last paragraph, and in view.
  EXPECT_GT(page.m_TokenY[after], page.m_TokenY[last]);
  const int top = view->GetScrollPosition().y;
  const int height = view->GetClientRect().Height();
  EXPECT_LE(top, page.m_TokenTop[after]);
  // In whole pixels this means the token's bottom may touch the window's lower edge but not pass
  // it.
  EXPECT_LT(page.m_TokenTop[after] + page.m_TokenHeight[after], top + height + 1);
}

TEST_F(TableClickTest, CtrlHomeAndCtrlEndReachTheTextOfAPageThatStartsWithATallTable) {
  // The first cell is short beside a tall one: its text is drawn halfway down the row.
  std::string text = "<html><body>\r\n<table border=1><tr><td>First cell</td><td>";
  // Makes the row much taller than the window, so the centred text of the first cell lies below
  // the first screenful.
  for (int i = 0; i < 300; ++i) text += "<p>Paragraph " + std::to_string(i) + " of the cell.</p>\r\n";
  text += "</td></tr></table>\r\n<p>After the table</p>\r\n</body></html>";
  CQuorinView* view = StartOnPageWithFocus(file, text);
  ASSERT_NE(view, nullptr);
  // A reference, not a copy: the checks after each key read the layout and caret as they are then.
  const PageRecord& page = view->m_Page;
  const int height = view->GetClientRect().Height();
  auto inView = [&](int token) {
    const int top = view->GetScrollPosition().y;
    return top <= page.m_TokenTop[token] && page.m_TokenTop[token] + page.m_TokenHeight[token] <= top + height;
  };
  QTest::keyClick(view->host(), Qt::Key_End, Qt::ControlModifier);
  Idle();
  EXPECT_EQ(page.m_nCaret, static_cast<int>(text.find("table</p>") + 5));
  EXPECT_TRUE(inView(TokenAtText(view, "After")));
  QTest::keyClick(view->host(), Qt::Key_Home, Qt::ControlModifier);
  Idle();
  const int first = TokenAtText(view, "First");
  // Ctrl+Home goes to the first text of the page, inside the cell, and not to offset 0 before the
  // tags.
  EXPECT_EQ(page.m_nCaret, static_cast<int>(text.find("First cell")));
  EXPECT_GT(page.m_TokenTop[first], height);  // the view had to scroll back up to it, not to the top
  EXPECT_TRUE(inView(first)) << view->GetScrollPosition().y << " " << page.m_TokenTop[first];
  QTest::keyClicks(view->host(), "X");
  Idle();
  EXPECT_NE(Text(view).find("<td>XFirst cell</td>"), std::string::npos);
}

TEST_F(TableClickTest, EnterInACellKeepsTheCaretsNewLineInView) {
  CQuorinView* view = StartOnPageWithFocus(
      file, "<html><body>\r\n<table border=1><tr><td>cell</td><td>B</td></tr>\r\n"
            "<tr><td>C</td><td>D</td></tr></table>\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, OnWord(view, "cell"));
  // The click leaves the caret before "cell", so four steps, one per letter, bring it behind the
  // word.
  for (int i = 0; i < 4; ++i) QTest::keyClick(view->host(), Qt::Key_Right);  // behind "cell": Enter leaves an empty line
  Idle();
  const PageRecord& page = view->m_Page;
  // The line the caret is drawn on, after the key's layout has run.
  auto caretInView = [&] {
    view->host()->viewport()->repaint();
    const int top = view->GetScrollPosition().y, height = view->GetClientRect().Height();
    return top <= page.m_ptCaret[1] && page.m_ptCaret[1] + page.m_nLineHeight <= top + height;
  };
  int lines = 0;
  // Runs until the page is at least two windows high, so that the view has had to scroll. The
  // limit of 200 ends the loop if the page does not grow.
  while (page.m_nCaret >= 0 && view->GetTotalSize().cy < 2 * view->GetClientRect().Height() && lines < 200) {
    QTest::keyClick(view->host(), Qt::Key_Return);
    Idle();
    ASSERT_TRUE(caretInView()) << "after Enter " << lines << ": caret at " << page.m_ptCaret[1] << ", view from "
                               << view->GetScrollPosition().y;
    QTest::keyClicks(view->host(), QString::fromStdString("line " + std::to_string(++lines)));
    Idle();
    ASSERT_TRUE(caretInView()) << "after line " << lines;
  }
  const std::string text = Text(view);
  // The new lines must lie between "cell" and the next cell's start tag, so Enter has not left the
  // first cell.
  EXPECT_LT(text.find("cell"), text.find("line 1")) << text;
  EXPECT_LT(text.find("line 1"), text.find("<td>B")) << text;
}

// Tab in a cell moves on to the next cell, across the end of a row too; in
// the text outside a table it changes nothing.
TEST_F(TableClickTest, TabMovesTheCaretToTheNextCell) {
  CQuorinView* view = StartOnPageWithFocus(file, kTable);
  ASSERT_NE(view, nullptr);
  ClickAndType(view, "oneA", "");
  QTest::keyClick(view->host(), Qt::Key_Tab);
  QTest::keyClicks(view->host(), "X");
  Idle();
  QTest::keyClick(view->host(), Qt::Key_Tab);
  QTest::keyClicks(view->host(), "Y");
  Idle();
  std::string text = Text(view);
  // The table's source has no capital X or Y, so these are the typed letters.
  const size_t x = text.find('X'), y = text.find('Y');
  ASSERT_NE(x, std::string::npos) << text;
  ASSERT_NE(y, std::string::npos) << text;
  EXPECT_GT(x, text.find("<td>", text.find("oneA"))) << text;
  EXPECT_LT(x, text.find("</td>", text.find("oneB"))) << text;
  // The search starts at the first "</tr>", so Y has to be in the first cell of the second row:
  // Tab went across the row's end.
  EXPECT_GT(y, text.find("<td>", text.find("</tr>"))) << text;
  EXPECT_LT(y, text.find("</td>", text.find("twoA"))) << text;
  EXPECT_EQ(text.find('\t'), std::string::npos) << text;

  ClickAndType(view, "Before", "");
  const std::string before = Text(view);
  // The caret is compared as well, because a Tab that only moved it would leave the text equal.
  const int caret = view->m_Page.m_nCaret;
  QTest::keyClick(view->host(), Qt::Key_Tab);
  Idle();
  EXPECT_EQ(Text(view), before);
  EXPECT_EQ(view->m_Page.m_nCaret, caret);
}

}  // namespace
