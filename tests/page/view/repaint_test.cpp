// What the page view paints again in its window after a key: a typed
// character repaints the band of lines it changed and the caret's line,
// Page Down and Page Up move the pixels they keep and paint what they
// uncover. After each run of keys the window shows what a paint of the
// whole view shows (a partial repaint that missed something leaves a stale
// strip there).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>
#include <string>
#include <vector>

#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view_support/hosted_window.h"
#include "page/view_support/layout_comparison.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/framework/window_host.h"

namespace {

constexpr int kWidth = 420, kHeight = 320;

// Paragraphs that wrap, far more of them than the window shows by default.
std::string LongPage(int paragraphs = 60) {
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < paragraphs; ++i)
    page += "<p>Paragraph " + std::to_string(i) +
            " holds words enough to wrap across the width of the window more than once, so that its "
            "lines reach the right edge.</p>\r\n";
  return page + "</body></html>\r\n";
}

// A page document shown by a page view in its own window, the keyboard there.
struct HostedPage {
  CQuorinDoc doc;
  CQuorinView view;
  std::unique_ptr<pvtest::HostedWindow> window;
  explicit HostedPage(const std::string& text) {
    pvtest::InstallAllTagMaps();
    doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
    doc.AddView(&view);
    window = std::make_unique<pvtest::HostedWindow>(view, kWidth, kHeight);
    view.OnInitialUpdate();
    pvtest::HostedWindow::Settle();
  }
  ~HostedPage() {
    window.reset();
    doc.RemoveView(&view);
  }
  std::string Text() const { return std::string(doc.m_pText, static_cast<size_t>(doc.m_nLength)); }
  // The caret behind `before`, shown, as after a click there.
  void PlaceCaretBehind(const std::string& before) {
    ASSERT_NE(Text().find(before), std::string::npos) << before;
    view.m_Page.m_nCaret = static_cast<int>(Text().find(before) + before.size());
    view.m_Page.m_nSelEnd = -1;
    view.UpdateAllViewsFull();
    view.ScrollCaretIntoView();
    pvtest::HostedWindow::Settle();
  }
  void Key(int qtKey, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(window->host(), &press);
  }
  // What typing `c` painted, from the key to the window's last paint.
  QRegion Typed(char c) {
    return window->PaintedBy([&] { Key(0, QString(QChar(c))); });
  }
  int LineHeight() const { return view.m_Page.m_LineBottom[0] - view.m_Page.m_LineTop[0]; }
};

TEST(PageRepaint, ATypedCharacterRepaintsOnlyTheLinesItChanged) {
  struct Case {
    const char* name;
    const char* caretBehind;
    std::string typed;  // the last key's paint is the one checked
    int lines;          // at most this many lines' height painted
    int paragraphs = 60;
  } cases[] = {
      {"a letter inside a word", "Paragraph 20 hol", "x", 2},
      {"the first letter after a space", "Paragraph 20 holds", " y", 2},
      {"a space beside a space, which moves nothing", "Paragraph 20", " ", 2},
      {"a space inside a word", "Paragraph 20 holds wor", " ", 3},
      // The walk goes on to the page's end: no later point to meet.
      {"a letter in a short page", "Paragraph 1 hol", "x", 2, 6},
      {"a letter in the last paragraph", "Paragraph 59 hol", "x", 2},
      {"a letter in the first paragraph", "Paragraph 0 hol", "x", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostedPage p(LongPage(c.paragraphs));
    p.PlaceCaretBehind(c.caretBehind);
    const int top = p.view.GetScrollPosition().y;
    QRegion last;
    for (char ch : c.typed) last = p.Typed(ch);
    EXPECT_EQ(p.view.GetScrollPosition().y, top);
    EXPECT_GT(pvtest::SpannedHeight(last), 0);
    // A line's height with the few pixels a glyph may reach beyond it.
    EXPECT_LE(pvtest::SpannedHeight(last), c.lines * (p.LineHeight() + 8)) << "painted "
                                                                            << pvtest::SpannedHeight(last);
    EXPECT_LE(p.window->PaintedRows(), c.lines * (p.LineHeight() + 8));
    EXPECT_EQ(p.window->Shown(), p.window->PaintedWhole());
  }
}

// The first key on a page never clicked puts the caret behind the body
// tag, then types there: the first caret changes no more than typing does,
// so the key repaints the lines it changed, not the whole view; a view
// scrolled away from the caret's place follows it and paints what it shows.
TEST(PageRepaint, TheFirstKeyOnAPageNeverClickedRepaintsOnlyTheLinesItChanged) {
  const std::string head = "<html><head><title>First key</title></head><body>";
  // Words in front of the paragraphs: the key types into their line.
  const std::string paragraphs = "Opening words." + LongPage().substr(std::string("<html><body>").size());
  struct Case {
    const char* name;
    std::string page;
    bool scrolled;  // the view scrolled down before the key
    int lines;      // at most this many lines' height painted (0: any)
  };
  const Case cases[] = {
      {"a long page", head + paragraphs, false, 3},
      {"a page starting with a table", head + "<table border=1><tr><td>One<td>Two</table>" + paragraphs, false, 0},
      {"a long page scrolled down", head + paragraphs, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostedPage p(c.page);
    if (c.scrolled) p.view.ScrollToPosition({0, 3 * kHeight});
    pvtest::HostedWindow::Settle();
    ASSERT_EQ(p.view.m_Page.m_nCaret, -1);
    const QRegion painted = p.Typed('x');
    EXPECT_EQ(p.Text().find('x', head.size() - 1), head.size());
    if (c.lines > 0) {
      EXPECT_EQ(p.view.GetScrollPosition().y, 0);
      EXPECT_LE(pvtest::SpannedHeight(painted), c.lines * (p.LineHeight() + 8))
          << "painted " << pvtest::SpannedHeight(painted);
    }
    EXPECT_EQ(p.window->Shown(), p.window->PaintedWhole());
  }
}

TEST(PageRepaint, PageDownAndUpPaintOnceWhatTheyUncoverAndTheCaret) {
  HostedPage p(LongPage());
  p.PlaceCaretBehind("Paragraph 0 hol");
  struct Case {
    const char* name;
    int key;
  } cases[] = {{"Page Down", Qt::Key_PageDown}, {"Page Down again", Qt::Key_PageDown}, {"Page Up", Qt::Key_PageUp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int top = p.view.GetScrollPosition().y, caret = p.view.m_Page.m_nCaret;
    p.window->PaintedBy([&] { p.Key(c.key); });
    const int moved = std::abs(p.view.GetScrollPosition().y - top);
    EXPECT_GT(moved, 0);
    EXPECT_NE(p.view.m_Page.m_nCaret, caret);
    // The rows uncovered and the old and new caret lines, each painted once.
    EXPECT_LE(p.window->PaintedRows(), moved + 2 * (p.LineHeight() + 8))
        << "painted rows " << p.window->PaintedRows() << ", scrolled " << moved;
    EXPECT_EQ(p.window->Shown(), p.window->PaintedWhole());
  }
}

// A long page of the constructs whose records the caret's context holds:
// headings, links, styled runs, list items.
std::string SectionsPage() {
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < 120; ++i) {
    const std::string n = std::to_string(i);
    page += "<h3>Section " + n + "</h3>\r\n<p>Words of section " + n + " with <b>bold <i>and slanted</i></b> runs, " +
            "<a href=\"s" + n + ".htm\">a link that wraps over the line end " + n + "</a> and <font color=green " +
            "size=5>big green</font> words.</p>\r\n<ul><li>item " + n + " <u>under</u><li>next</ul>\r\n";
  }
  return page + "</body></html>\r\n";
}

// After each Page Down or Page Up, the window shows what a fresh view of the
// page, laid out with the caret where the key left it, shows; and the
// caret's context (its style, the link under it, its element chain) is what
// that view's whole walk records. A press far from the caret the page was
// laid out with paints from a point of the layout above the window, not from
// the page's top.
TEST(PageRepaint, PageKeysLeaveTheWindowAndCaretContextOfAFreshView) {
  const std::string text = SectionsPage();
  struct Case {
    const char* name;
    const char* caretBehind;  // where the layout placed the caret
    std::vector<int> keys;
  };
  // Far enough for a press to start from a point the press before passed.
  const auto presses = [](std::vector<int> keys, int key, int count) {
    keys.insert(keys.end(), static_cast<size_t>(count), key);
    return keys;
  };
  const Case cases[] = {
      {"down from the top", "Section 0", presses({}, Qt::Key_PageDown, 10)},
      {"down, then up, from the middle", "Words of section 60 with <b>bold",
       presses(presses({}, Qt::Key_PageDown, 9), Qt::Key_PageUp, 3)},
      {"up, then down, from the end", "item 119 <u>und",
       presses(presses({}, Qt::Key_PageUp, 9), Qt::Key_PageDown, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostedPage p(text);
    p.PlaceCaretBehind(c.caretBehind);
    const int laidOutCaret = p.view.m_Page.m_nCaret;
    for (size_t k = 0; k < c.keys.size(); ++k) {
      SCOPED_TRACE("press " + std::to_string(k + 1));
      const int fromPoints = p.view.GetPaintsFromPoints();
      p.Key(c.keys[k]);
      pvtest::HostedWindow::Settle();
      const int caret = p.view.m_Page.m_nCaret;
      ASSERT_NE(caret, laidOutCaret);
      // Every press but one back to the page's top starts above the window.
      if (p.view.GetScrollPosition().y > 2 * kHeight) {
        EXPECT_GT(p.view.GetPaintsFromPoints(), fromPoints);
      }
      const CaretRecords context = pvtest::CaretRecordsOf(p.view.m_Page);
      HostedPage fresh(text);
      fresh.view.m_Page.m_nCaret = caret;
      fresh.view.m_Page.m_nSelEnd = -1;
      fresh.view.UpdateAllViewsFull();
      fresh.view.ScrollToPosition(p.view.GetScrollPosition());
      pvtest::HostedWindow::Settle();
      EXPECT_TRUE(p.window->Shown() == fresh.window->PaintedWhole());
      pvtest::ExpectSameCaretRecords(context, pvtest::CaretRecordsOf(fresh.view.m_Page));
    }
  }
}

}  // namespace
