// A long page in the program's window is shown before its layout reaches the
// page's end: the window paints the first screen, the idle window lays the
// rest out a slice at a time, a key before the last slice is typed and laid
// out where the caret stands, and a save before it works on the whole page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/window_host.h"
#include "page_window_fixture.h"

namespace apptest {
namespace {

std::string LongPage() {
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < 3000; ++i)
    page += "<h3>Part " + std::to_string(i) + "</h3>\r\n<p>Paragraph " + std::to_string(i) +
            " holds enough words to wrap across the page window, <b>bold</b> and caf&eacute;.</p>\r\n";
  return page + "</body></html>\r\n";
}

class LongPageOpenTest : public PageWindowTest {
 protected:
  // The page shown again, its layout going on in small slices from the first screen.
  CQuorinView* StartSliced(const std::string& text) {
    CQuorinView* view = StartOnPageWithFocus(install / "myfiles/long.htm", text);
    if (!view) return nullptr;
    view->SetLayoutSlicing({.sliceBytes = 4096});
    view->ForgetLayoutResults();
    view->OnUpdate(nullptr, {}, nullptr);
    return view;
  }
};

TEST_F(LongPageOpenTest, TheFirstScreenIsShownAndTheIdleWindowLaysOutTheRest) {
  CQuorinView* view = StartSliced(LongPage());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsLayoutUnfinished());
  const int firstTokens = view->m_Page.m_nTokenCount, firstHeight = view->GetTotalSize().cy;
  // The window paints its first screen from the slice laid out.
  const QImage shot = Port(view)->grab().toImage();
  const QRgb paper = shot.pixel(shot.width() - 2, shot.height() - 2);
  int ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) ink += shot.pixel(x, y) != paper;
  EXPECT_GT(ink, 500);
  EXPECT_TRUE(view->IsLayoutUnfinished());
  EXPECT_GE(TokenOfRun(view, "Paragraph"), 0);
  EXPECT_LT(TokenOfRun(view, "2999"), 0);
  // Idle, the rest is laid out; the scroll range grows with it.
  ASSERT_TRUE(QTest::qWaitFor([view] { return !view->IsLayoutUnfinished(); }, 60000));
  EXPECT_GT(view->m_Page.m_nTokenCount, 20 * firstTokens);
  EXPECT_GT(view->GetTotalSize().cy, 20 * firstHeight);
}

TEST_F(LongPageOpenTest, AKeyBeforeTheLastSliceIsTypedWhereTheCaretStands) {
  const std::string text = LongPage();
  CQuorinView* view = StartSliced(text);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsLayoutUnfinished());
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(view->host(), &press);
  // The key and its layout (which its timer would run) lay out no more
  // than the caret and the screen need: the rest is left to the slices.
  view->RunPendingLayout(false);
  EXPECT_TRUE(view->IsLayoutUnfinished());
  EXPECT_LT(TokenOfRun(view, "2999"), 0);
  // The page's caret starts behind the body tag, where the key lands.
  const size_t body = text.find("<body>") + 6;
  EXPECT_EQ(Text(view), text.substr(0, body) + "x" + text.substr(body));
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(body) + 1);
  ASSERT_TRUE(QTest::qWaitFor([view] { return !view->IsLayoutUnfinished(); }, 60000));
  EXPECT_GE(TokenOfRun(view, "2999"), 0);
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(body) + 1);
  // The key's undo copy, made between the slices, gives the page back.
  EXPECT_EQ(view->GetQuorinDoc()->m_nPendingUndoSlot, -1);
  view->OnEditUndo();
  EXPECT_EQ(Text(view), text);
}

TEST_F(LongPageOpenTest, ASaveBeforeTheLastSliceWritesTheWholePage) {
  const std::string text = LongPage();
  CQuorinView* view = StartSliced(text);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsLayoutUnfinished());
  view->GetQuorinDoc()->SetModifiedFlag(true);
  ASSERT_TRUE(view->GetParentFrame()->SendCommand(plat::ID_FILE_SAVE));
  EXPECT_FALSE(view->GetQuorinDoc()->IsModified());
  EXPECT_EQ(pvtest::ReadFile(install / "myfiles/long.htm"), text);
  EXPECT_FALSE(view->IsLayoutUnfinished());
}

// The scroll bar's thumb dragged to the end of what is laid out while the
// rest is laid out in slices: the window shows the text each slice reaches
// there, never the blank it showed before, also after the layout ends and
// after a wheel notch moves the pixels shown.
TEST_F(LongPageOpenTest, ADragDuringTheSlicesShowsTheTextTheLayoutReaches) {
  CQuorinView* view = StartSliced(LongPage());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsLayoutUnfinished());
  QScrollBar* bar = view->host()->verticalScrollBar();
  bar->setSliderDown(true);
  bar->setSliderPosition(bar->maximum());
  bar->setSliderDown(false);
  Settle();
  ASSERT_GT(view->GetScrollPosition().y, 0);
  ASSERT_TRUE(view->IsLayoutUnfinished());
  ASSERT_TRUE(QTest::qWaitFor([view] { return !view->IsLayoutUnfinished(); }, 60000));
  Settle();
  EXPECT_TRUE(ShowsWholePaint(view));
  const QImage before = Shown(view);
  const QPoint middle(Port(view)->width() / 2, Port(view)->height() / 2);
  QWheelEvent notch(middle, Port(view)->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(Port(view), &notch);
  Settle();
  EXPECT_NE(Shown(view), before);
  EXPECT_TRUE(ShowsWholePaint(view));
}

}  // namespace
}  // namespace apptest
