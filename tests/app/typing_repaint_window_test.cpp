// A key typed into a long page in the program's window: its layout runs in
// the key's own handling, the lines it changed are painted then and there
// (not the whole view), and the status bar's caret place follows at the next
// idle pass, with the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "page/view/quorin_view.h"
#include "page_window_fixture.h"

namespace apptest {
namespace {

// The areas a widget painted.
class PaintWatch : public QObject {
 public:
  std::vector<QRect> painted;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted.push_back(static_cast<QPaintEvent*>(e)->rect());
    return false;
  }
};

class TypingRepaintTest : public PageWindowTest {
 protected:
  static std::string LongPage() {
    std::string text = "<html><head><title>Long</title></head><body>\r\n";
    for (int i = 0; i < 600; ++i)
      text += "<p>Paragraph " + std::to_string(i) +
              " holds words enough to fill a line of the window and to wrap onto a second one where the window "
              "is narrow.</p>\r\n";
    return text + "</body></html>\r\n";
  }
  // The status bar's caret pane.
  std::string CaretPane() { return app->GetMainFrame()->GetStatusBar()->GetPaneText(2); }
};

TEST_F(TypingRepaintTest, AKeyIsLaidOutAndItsLinesPaintedAtOnce) {
  CQuorinView* view = StartOnPageWithFocus(install / "myfiles/long.htm", LongPage());
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "holds"));
  Idle();
  PaintWatch watch;
  Port(view)->installEventFilter(&watch);
  const int height = Port(view)->height();
  const std::string typed = "some words typed in";
  for (char c : typed) {
    watch.painted.clear();
    QTest::keyClick(QApplication::focusWidget(), c);
    // Before any event is handled after the key: laid out and painted.
    EXPECT_EQ(view->m_Edit.m_bTypingPending, 0) << c;
    ASSERT_EQ(watch.painted.size(), 1u) << c;
    EXPECT_LT(watch.painted[0].height(), height / 3) << c << ": the changed lines, not the whole view";
    const int caretY = view->m_Page.m_ptCaret[1] - view->GetScrollPosition().y;
    EXPECT_LE(watch.painted[0].top(), caretY) << c;
    EXPECT_GT(watch.painted[0].bottom(), caretY) << c;
    // The next idle pass shows the caret's new place.
    app->OnIdle(0);
    EXPECT_EQ(CaretPane(), std::to_string(view->m_Page.m_ptCaret[0]) + ", " + std::to_string(view->m_Page.m_ptCaret[1]))
        << c;
  }
  Port(view)->removeEventFilter(&watch);
  EXPECT_NE(Text(view).find("Paragraph 0 " + typed + "holds"), std::string::npos) << "typed where the click put the caret";
}

}  // namespace
}  // namespace apptest
