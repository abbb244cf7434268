// Windows: handlers without a host, Qt events turned into handler calls,
// painting through Dc, scrolling, timers, cursors and the program's folders.
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>

#include "framework_fixture.h"
#include "platform/framework/window_host.h"

namespace fwtest {
namespace {

TEST(WindowWithoutHost, HandlersAndOperationsWork) {
  NoteView view;
  view.SetClientSize(300, 200);
  EXPECT_EQ(view.GetClientRect(), (plat::Rect{0, 0, 300, 200}));
  view.Invalidate();
  view.UpdateWindow();
  view.SetTimer(1, 100);
  EXPECT_TRUE(view.HasTimer(1));
  EXPECT_TRUE(view.KillTimer(1));
  EXPECT_FALSE(view.KillTimer(1));
  view.SetCapture();
  EXPECT_EQ(plat::Window::GetCapture(), &view);
  plat::Window::ReleaseCapture();
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  view.OnChar(13, 1, 0);
  EXPECT_EQ(view.events.back(), "char 13");

  // Scroll sizes: page a tenth of the total, line a tenth of the page; the position is clamped.
  view.SetScrollSizes({1000, 2000});
  EXPECT_EQ(view.GetPageSize(), (plat::Size{100, 200}));
  EXPECT_EQ(view.GetLineSize(), (plat::Size{10, 20}));
  view.ScrollToPosition({5000, -5});
  EXPECT_EQ(view.GetScrollPosition(), (plat::Point{700, 0}));
  view.ScrollToPosition({10, 1900});
  EXPECT_EQ(view.GetScrollPosition(), (plat::Point{10, 1800}));
  view.SetClientSize(300, 1000);   // a taller window: the position moves back into range
  EXPECT_EQ(view.GetScrollPosition(), (plat::Point{10, 1000}));
  EXPECT_EQ(view.DeviceToLogical({1, 2}), (plat::Point{11, 1002}));
}

// Sends a key press to a view's host and returns what the view heard.
std::vector<std::string> Press(NoteView* view, int key, Qt::KeyboardModifiers mods, const QString& text) {
  view->events.clear();
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(view->host(), &e);
  return view->events;
}

TEST_F(FrameworkTest, KeysBecomeVirtualKeysAndCharacterCodes) {
  NoteDoc* doc = Open(MakeNote("keys.note"));
  ASSERT_NE(doc, nullptr);
  NoteView* v = ViewOf(doc);
  using V = std::vector<std::string>;
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    V heard;
  };
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, "\r", V{"key 13", "char 13"}},
      {Qt::Key_Return, Qt::ControlModifier, "", V{"key 13", "char 10"}},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", V{"key 27", "char 27"}},
      {Qt::Key_A, Qt::ShiftModifier, "A", V{"key 65", "char 65"}},
      {Qt::Key_A, Qt::NoModifier, "a", V{"key 65", "char 97"}},
      {Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), V{"char 233"}},
      {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)), V{"char 8364"}},  // the euro sign, as its code point
      {Qt::Key_Left, Qt::NoModifier, "", V{"key 37"}},
      {Qt::Key_F1, Qt::NoModifier, "", V{"key 112"}},
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", V{"key 46"}},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", V{"key 8", "char 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Press(v, c.key, c.mods, c.text), c.heard);
  }
}

TEST_F(FrameworkTest, PaintGoesThroughDcAndFollowsScrolling) {
  NoteDoc* doc = Open(MakeNote("paint.note"));
  ASSERT_NE(doc, nullptr);
  NoteView* v = ViewOf(doc);
  app->frame->MDIGetActive()->MoveWindow({0, 0, 400, 300});
  QApplication::processEvents();
  QImage shot = v->host()->viewport()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(30, 30), QColor(255, 255, 255));
  // The bars follow the scroll sizes; scrolling moves the painting.
  EXPECT_GT(v->host()->verticalScrollBar()->maximum(), 0);
  v->ScrollToPosition({0, 10});
  EXPECT_EQ(v->host()->verticalScrollBar()->value(), 10);
  shot = v->host()->viewport()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(5, 15), QColor(255, 255, 255));
  // Moving the bar scrolls the view.
  v->host()->verticalScrollBar()->setValue(40);
  EXPECT_EQ(v->GetScrollPosition().y, 40);
}

// Paints of clip boxes of every size, one after another, each show what the
// view drew there, wherever the memory they are painted into was made (a
// whole window's paint before a strip's, a strip's before a larger one's).
TEST_F(FrameworkTest, PaintsOfEverySizeShowWhatTheViewDrew) {
  NoteDoc* doc = Open(MakeNote("strips.note"));
  ASSERT_NE(doc, nullptr);
  NoteView* v = ViewOf(doc);
  app->frame->MDIGetActive()->MoveWindow({0, 0, 400, 300});
  QApplication::processEvents();
  QWidget* viewport = v->host()->viewport();
  struct Case {
    QRect clip;
    QPoint red, white;  // a point of the view's red square inside the clip, and one beside it
  };
  const Case cases[] = {
      {viewport->rect(), {5, 5}, {30, 30}},
      {{3, 3, 10, 6}, {12, 8}, {}},
      {{15, 15, 30, 12}, {19, 19}, {25, 25}},
      {{0, 18, 7, 40}, {6, 19}, {6, 30}},
      {viewport->rect(), {19, 1}, {21, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("clip %1,%2 %3x%4").arg(c.clip.x()).arg(c.clip.y()).arg(c.clip.width()).arg(c.clip.height())
                     .toStdString());
    QImage shot(viewport->size(), QImage::Format_RGB32);
    shot.fill(Qt::blue);
    viewport->render(&shot, c.clip.topLeft(), QRegion(c.clip));
    EXPECT_EQ(shot.pixelColor(c.red), QColor(255, 0, 0));
    if (!c.white.isNull()) {
      EXPECT_EQ(shot.pixelColor(c.white), QColor(255, 255, 255));
    }
    // Outside the clip nothing was painted.
    if (c.clip != viewport->rect()) {
      EXPECT_EQ(shot.pixelColor(c.clip.right() + 2, c.clip.bottom() + 2), QColor(0, 0, 255));
    }
  }
}

// The main frame is no view, yet its timers run as a view's do (the poll
// for a scanned picture is one).
TEST_F(FrameworkTest, TheMainFrameRunsItsTimers) {
  TestMainFrame& frame = *app->frame;
  frame.SetTimer(7, 5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.timerTicks.empty(); }, 5000));
  ASSERT_FALSE(frame.timerTicks.empty());
  EXPECT_EQ(frame.timerTicks.front(), 7u);
  EXPECT_TRUE(frame.KillTimer(7));
  QApplication::processEvents();
  frame.timerTicks.clear();
  QTest::qWait(30);
  EXPECT_TRUE(frame.timerTicks.empty());
}

TEST_F(FrameworkTest, TimersMouseAndCursorReachTheView) {
  NoteDoc* doc = Open(MakeNote("timer.note"));
  ASSERT_NE(doc, nullptr);
  NoteView* v = ViewOf(doc);
  v->events.clear();
  v->SetTimer(3, 5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !v->events.empty(); }, 5000));
  EXPECT_EQ(v->events.front(), "timer 3");
  v->KillTimer(3);
  v->events.clear();

  QWidget* vp = v->host()->viewport();
  QTest::mousePress(vp, Qt::RightButton, Qt::NoModifier, QPoint(3, 4));
  EXPECT_EQ(v->events.back(), "rdown " + std::to_string(plat::MK_RBUTTON) + " 3,4");
  QTest::mouseRelease(vp, Qt::RightButton, Qt::NoModifier, QPoint(3, 4));
  QTest::mouseDClick(vp, Qt::LeftButton, Qt::ControlModifier, QPoint(12, 14));
  ASSERT_FALSE(v->events.empty());
  EXPECT_NE(std::find(v->events.begin(), v->events.end(),
                      "ldbl " + std::to_string(plat::MK_LBUTTON | plat::MK_CONTROL) + " 12,14"),
            v->events.end());

  v->SetCursor(plat::IDC_IBEAM);
  EXPECT_EQ(vp->cursor().shape(), Qt::IBeamCursor);
  v->SetCursor(kCrossCursor);   // from the cursor resources
  EXPECT_EQ(vp->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(vp->cursor().hotSpot(), QPoint(8, 8));
}

TEST(WinApp, FoldersDeriveFromTheProgramPath) {
  fwtest::TestApp app;
  app.SetProgramPath("/opt/pv/bin/parvelle");
  EXPECT_EQ(app.GetProgramFolder(), "/opt/pv/bin");
  EXPECT_EQ(app.GetInstallFolder(), "/opt/pv");
  app.SetProgramPath("/parvelle");
  EXPECT_EQ(app.GetInstallFolder(), "/");
  EXPECT_EQ(plat::GetApp(), &app);
}

// The working folder is the user's, whatever the program's folder: below
// the data folder the XDG rules give, else where it was moved to.
TEST(WinApp, TheWorkingFolderLivesInTheUsersDataFolder) {
  const std::string home = std::getenv("HOME");
  fwtest::TestApp app;
  app.SetProgramPath("/opt/pv/bin/parvelle");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(app.GetWorkingFolder(), home + "/.local/share/Framework Test/myfiles");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
  EXPECT_EQ(app.GetWorkingFolder(), home + "/.local/share/Framework Test/myfiles");
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(app.GetWorkingFolder(), "/srv/data/Framework Test/myfiles");
  unsetenv("XDG_DATA_HOME");
  app.SetWorkingFolder("/srv/sites");
  EXPECT_EQ(app.GetWorkingFolder(), "/srv/sites");
}

}  // namespace
}  // namespace fwtest
