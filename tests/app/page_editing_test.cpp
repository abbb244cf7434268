// Editing a page in the program's own window: mouse and keys as a user gives
// them, through the main frame's accelerators, down to the saved file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QAction>
#include <QKeyEvent>
#include <QTest>

#include "app/child_frame.h"
#include "page/editing/tokens.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/window_host.h"
#include "page_window_fixture.h"

namespace {

class PageEditingTest : public apptest::PageWindowTest {
 protected:
  // Opens `text` as a page file in the running program; its view.
  CQuorinView* OpenPage(const std::string& text) { return StartOnPageWithFocus(page, text); }

 public:
  static QWidget* Keys(CQuorinView* view) { return view->host(); }
  // The point (window coordinates) just inside token `run`.
  static QPoint PointOf(CQuorinView* view, const std::string& run) { return apptest::PointOfRun(view, run); }
  using PageWindowTest::Idle;
  using PageWindowTest::Text;

 protected:
  std::filesystem::path page = install / "myfiles/edit.htm";
};

TEST_F(PageEditingTest, ClickTypeSelectCutPasteUndoAndSave) {
  CQuorinView* view = OpenPage("<html><body>\r\nfirst line\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QWidget* keys = Keys(view);
  QTest::mouseClick(view->host()->viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(view, "line"));
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(Text(view).find("line")));
  QTest::keyClicks(keys, "hello");
  QApplication::processEvents();
  QTest::keyClick(keys, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(keys, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(view->m_Page.m_nSelEnd - view->m_Page.m_nCaret, 2);
  Idle();  // the menu commands take their state, as between a user's keys
  QTest::keyClick(keys, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Text(view), "<html><body>\r\nfirst helline\r\n</body></html>");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "lo");
  QTest::keyClick(keys, Qt::Key_End);
  Idle();
  QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text(view), "<html><body>\r\nfirst hellinelo\r\n</body></html>");
  EXPECT_TRUE(view->GetDocument()->IsModified());
  Idle();
  QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(view), "<html><body>\r\nfirst helline\r\n</body></html>");
  QTest::keyClick(keys, Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(pvtest::ReadFile(page), "<html><body>\r\nfirst helline\r\n</body></html>");
  EXPECT_FALSE(view->GetDocument()->IsModified());
  // Undo back to the text as loaded: no longer modified.
  // Undo past the saved text modifies the page; Redo back to it does not.
  Idle();
  QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(view), "<html><body>\r\nfirst helloline\r\n</body></html>");
  EXPECT_TRUE(view->GetDocument()->IsModified());
  Idle();
  // Redo answers the key its menu item shows as well as the older Ctrl+A,
  // whatever state the menu last showed.
  QTest::keyClick(keys, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(view), "<html><body>\r\nfirst helline\r\n</body></html>");
  EXPECT_FALSE(view->GetDocument()->IsModified());
  QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Text(view), "<html><body>\r\nfirst helline\r\n</body></html>");
}

// What typing leaves: the text, the caret and the token boundaries.
std::string State(CQuorinView* view) {
  std::string out = "caret " + std::to_string(view->m_Page.m_nCaret) + "\n";
  const std::string text = PageEditingTest::Text(view);
  for (int k = 0; k < TokenCountOf(view->m_Page); ++k)
    out += std::to_string(view->m_Page.m_TokenStart[k]) + "-" + std::to_string(view->m_Page.m_TokenEnd[k]) + " x=" +
           std::to_string(view->m_Page.m_TokenX[k]) + " y=" + std::to_string(view->m_Page.m_TokenY[k]) + "\n";
  return text + "\n" + out;
}

TEST_F(PageEditingTest, QueuedKeysDeferTheLayoutAndEndAsTypingOneByOne) {
  CQuorinView* view = OpenPage("<html><body>\r\nab\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  const std::string burst = "x<y>&z\xe9w";
  const std::string start = Text(view);
  const int caret = static_cast<int>(start.find("ab")) + 1;

  // One by one, each key's layout done before the next key comes.
  view->m_Page.m_nCaret = caret;
  for (char c : burst) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(&c, 1));
    QApplication::sendEvent(Keys(view), &key);
    QTest::qWait(1);
    EXPECT_EQ(view->m_Edit.m_bTypingPending, 0);
  }
  const std::string oneByOne = State(view);

  // The same keys queued at once: they are all typed before the layout runs.
  view->GetQuorinDoc()->SetText(start, 1024);
  view->m_Page.m_nCaret = caret;
  view->UpdateAllViewsFull();
  for (char c : burst) {
    const QString s = QString::fromLatin1(&c, 1);
    QCoreApplication::postEvent(Keys(view), new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, s));
  }
  QCoreApplication::sendPostedEvents(Keys(view), QEvent::KeyPress);
  EXPECT_EQ(view->m_Edit.m_bTypingPending, 1);  // the layout still waits for its timer
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->m_Edit.m_bTypingPending == 0; }, 2000));
  EXPECT_EQ(State(view), oneByOne);
  EXPECT_NE(Text(view).find("ax&lt;y&gt;&amp;z&eacute;wb"), std::string::npos);
}

}  // namespace
