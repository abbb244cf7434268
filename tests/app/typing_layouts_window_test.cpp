// A long page in the program's own window at its first size: a typed key
// lays the page out once, whatever the page's scroll bars were, and the bars
// the page shows are the ones its content needs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include "page/view/quorin_view.h"
#include "platform/framework/window_host.h"
#include "page_window_fixture.h"

namespace apptest {
namespace {

class TypingLayoutsTest : public PageWindowTest {
 protected:
  static bool BarShown(CQuorinView* view, Qt::Orientation o) {
    const auto* host = view->host();
    return (o == Qt::Horizontal ? host->horizontalScrollBarPolicy() : host->verticalScrollBarPolicy()) ==
           Qt::ScrollBarAlwaysOn;
  }
};

// Paragraphs that wrap at any width and a page far taller than the window.
std::string LongPage() {
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < 150; ++i)
    page += "<p>Paragraph " + std::to_string(i) +
            " holds enough words to wrap across the whole width of the page window, so that "
            "its lines reach the right edge wherever that edge lies.</p>\r\n";
  return page + "</body></html>\r\n";
}

TEST_F(TypingLayoutsTest, EachTypedKeyOnALongPageLaysItOutOnce) {
  CQuorinView* view = StartOnPageWithFocus(install / "myfiles/long.htm", LongPage());
  ASSERT_NE(view, nullptr);
  // The view's first tick tiles the windows: the page takes its place then.
  ASSERT_TRUE(QTest::qWaitFor([view] { return view->m_Display.m_nTimerTicks > 0; }, 5000));
  Settle();
  QWidget* keys = view->host();
  ASSERT_TRUE(keys->hasFocus());
  // Tall and wrapped: a vertical bar and nothing wider than the window.
  EXPECT_TRUE(BarShown(view, Qt::Vertical));
  EXPECT_FALSE(BarShown(view, Qt::Horizontal));
  EXPECT_LE(view->GetTotalSize().cx, view->host()->viewport()->width());
  const std::string text = Text(view);
  view->m_Page.m_nCaret = static_cast<int>(text.find("Paragraph 3 ")) + 4;

  for (const char* typed : {"x", "y", "z", " "}) {
    SCOPED_TRACE(typed);
    const int before = view->GetFullLayoutCount();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(typed));
    QApplication::sendEvent(keys, &press);
    WaitForLayout(view);
    Settle();
    EXPECT_EQ(view->GetFullLayoutCount() - before, 1);
    EXPECT_TRUE(BarShown(view, Qt::Vertical));
    EXPECT_FALSE(BarShown(view, Qt::Horizontal));
  }
  EXPECT_NE(Text(view).find("Paraxyz graph 3 "), std::string::npos);
  // The page is laid out at the width it is shown at.
  const PageRecord& page = view->m_Page;
  EXPECT_EQ(page.m_rcClient[2] - page.m_rcClient[0], view->host()->viewport()->width());
}

}  // namespace
}  // namespace apptest
