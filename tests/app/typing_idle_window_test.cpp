// A key typed into a long page in the program's window, with the loop's
// idle pass as the program runs it: the key's layout runs and is painted
// before that pass, and the pass then shows the caret's new place in the
// status bar.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "page/view/quorin_view.h"
#include "page_window_fixture.h"
#include "platform/framework/win_app.h"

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

class TypingIdleTest : public PageWindowTest {
 protected:
  static std::string LongPage() {
    std::string text = "<html><head><title>Long</title></head><body>\r\n";
    for (int i = 0; i < 600; ++i)
      text += "<p>Paragraph " + std::to_string(i) +
              " holds words enough to fill a line of the window and to wrap onto a second one where the window "
              "is narrow.</p>\r\n";
    return text + "</body></html>\r\n";
  }
  // The long page opened and the view's first tick run (it arranges the
  // windows: the keys come after it); null when either did not happen.
  CQuorinView* StartOnLongPage() {
    CQuorinView* view = StartOnPageWithFocus(install / "myfiles/long.htm", LongPage());
    if (!view || !QTest::qWaitFor([&] { return view->m_Display.m_nTimerTicks > 0; }, 5000)) return nullptr;
    Settle();
    return view;
  }
  plat::StatusBar* Status() { return app->GetMainFrame()->GetStatusBar(); }
  static std::string CaretPlace(CQuorinView* view) {
    return std::to_string(view->m_Page.m_ptCaret[0]) + ", " + std::to_string(view->m_Page.m_ptCaret[1]);
  }
  static constexpr int kCaretPane = 2;
  // What the view and the status bar's caret pane held at the first idle
  // pass after `c` was typed (the program's idle processing must run).
  struct AtIdlePass {
    bool ran = false;
    int typingPending = -1;
    std::string pane, caret;
    std::vector<QRect> painted;
    QImage shown;
  };
  AtIdlePass TypeUpToIdlePass(CQuorinView* view, char c) {
    PaintWatch watch;
    Port(view)->installEventFilter(&watch);
    // Only an idle pass writes the pane again.
    Status()->SetPaneText(kCaretPane, "-");
    QTest::keyClick(QApplication::focusWidget(), c);
    AtIdlePass seen;
    // Connected after the idle processing: it runs behind each pass.
    QObject context;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &context, [&] {
      const std::string pane = Status()->GetPaneText(kCaretPane);
      if (seen.ran || pane == "-") return;
      seen = {true, view->m_Edit.m_bTypingPending, pane, CaretPlace(view), watch.painted, Shown(view)};
      QAbstractEventDispatcher::instance()->wakeUp();
    });
    bool gaveUp = false;
    QTimer::singleShot(5000, &context, [&] { gaveUp = true; });
    while (!seen.ran && !gaveUp) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Port(view)->removeEventFilter(&watch);
    return seen;
  }
};

TEST_F(TypingIdleTest, AKeysLayoutIsPaintedBeforeTheIdlePassShowsTheCaret) {
  CQuorinView* view = StartOnLongPage();
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "1"));
  Idle();
  plat::IdleProcessing idle(*app);
  const std::string typed = "some words typed in";
  for (char c : typed) {
    const int layouts = view->GetFullLayoutCount();
    const AtIdlePass seen = TypeUpToIdlePass(view, c);
    ASSERT_TRUE(seen.ran) << c;
    EXPECT_EQ(seen.typingPending, 0) << c << ": the idle pass came before the key's layout";
    EXPECT_EQ(seen.pane, seen.caret) << c;
    EXPECT_EQ(view->GetFullLayoutCount(), layouts + 1) << c;
    // The caret's line was painted before the pass.
    const int caretY = view->m_Page.m_ptCaret[1] - view->GetScrollPosition().y;
    EXPECT_TRUE(std::any_of(seen.painted.begin(), seen.painted.end(),
                            [&](const QRect& r) { return r.top() <= caretY && r.bottom() > caretY; }))
        << c;
    // What the key changed alone (the lines above the caret's are not
    // painted again), and nothing left on the screen from before the key.
    ASSERT_EQ(seen.painted.size(), 1u) << c;
    EXPECT_GT(seen.painted[0].top(), 0) << c;
    EXPECT_TRUE(ShowsWholePaint(view)) << c;
  }
  EXPECT_NE(Text(view).find("Paragraph " + typed + "1 holds"), std::string::npos) << "typed where the click put the caret";
}

// The first key on a page never clicked starts the caret behind the body's
// start tag: what it types makes a line of its own above the first
// paragraph, and every line below moves down. The key's layout places the
// caret too, and what it changed and moved is painted before the idle pass,
// which after a first edit takes long.
TEST_F(TypingIdleTest, TheFirstKeyOnAPageNeverClickedIsShownWholeBeforeTheIdlePass) {
  CQuorinView* view = StartOnLongPage();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->m_Page.m_nCaret, -1);
  plat::IdleProcessing idle(*app);
  const AtIdlePass seen = TypeUpToIdlePass(view, 'x');
  ASSERT_TRUE(seen.ran);
  EXPECT_EQ(seen.typingPending, 0);
  view->Invalidate(true);
  view->UpdateWindow();
  EXPECT_TRUE(seen.shown == Shown(view)) << "the screen at the idle pass showed lines from before the key";
  EXPECT_NE(Text(view).find("<body>x"), std::string::npos);
}

// Keys that change more than the walk moves: a selection's highlight goes
// with the text typed over it, Enter moves every line below.
TEST_F(TypingIdleTest, AKeyOverASelectionOrANewLineLeavesNothingFromBefore) {
  CQuorinView* view = StartOnLongPage();
  ASSERT_NE(view, nullptr);
  plat::IdleProcessing idle(*app);
  QWidget* keys = Port(view);
  QTest::mouseClick(keys, Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "1"));
  Idle();
  for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  Idle();
  ASSERT_NE(view->m_Page.m_nSelEnd, -1);
  QTest::keyClick(QApplication::focusWidget(), 'x');
  WaitForLayout(view);
  Idle();
  EXPECT_TRUE(ShowsWholePaint(view));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  WaitForLayout(view);
  Idle();
  EXPECT_TRUE(ShowsWholePaint(view));
  EXPECT_NE(Text(view).find("Paragraph x"), std::string::npos);
}

}  // namespace
}  // namespace apptest
