// A picture of the main window with every bar shown. Set PV_SCREENSHOT_DIR
// to keep it (main_frame.png); otherwise it goes to a temporary folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "support/test_support.h"

namespace {

// Lays out eleven tool bars in four rows, checks them through their Qt widgets and saves a picture
// of the window. The layout goes into the user settings before the frame is made, because the
// frame restores its bars from there. The Qt window is then found as the visible top-level
// QMainWindow, with null when there is none.
QMainWindow* MainWindowWidget() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) return m;
  return nullptr;
}

using MainFrameScreenshot = FrameFixture;

// The bars as a user arranges them in rows (each row is one YPos).
void SaveBarsInRows() {
  const std::vector<std::vector<unsigned>> rows = {
      {0xE800, 208}, {198, 202, 206}, {230, 227, 231, 233}, {235, 142}};
  plat::IniFile& ini = plat::UserSettings();
  int n = 0;
  for (size_t row = 0; row < rows.size(); ++row)
    for (size_t col = 0; col < rows[row].size(); ++col, ++n) {
      // n runs on across rows: bar 227, second in the third row, follows 2 + 3 + 1 others, so it
      // gets Parvelle-Bar6 with XPos 400 and YPos 60.
      std::string section = "Parvelle-Bar" + std::to_string(n);
      ini.WriteInt(section, "BarID", static_cast<int>(rows[row][col]));
      ini.WriteInt(section, "Visible", 1);
      ini.WriteInt(section, "Docking", static_cast<int>(plat::CBRS_ALIGN_TOP));
      ini.WriteInt(section, "XPos", static_cast<int>(col) * 400);
      ini.WriteInt(section, "YPos", static_cast<int>(row) * 30);
    }
  ini.WriteInt("Parvelle-Summary", "Bars", n);
}

TEST_F(MainFrameScreenshot, ShowsEveryBarWithItsButtonsAndTheStatusBar) {
  SaveBarsInRows();
  CMainFrame& f = MakeFrame();
  // Start-up leaves only the Standard bar showing, even when the settings say Visible, so each bar
  // is shown here.
  for (plat::ToolBar* bar : f.DockOrder()) f.ShowControlBar(bar, true);
  f.ShowWindow(plat::SW_SHOWNORMAL);
  QMainWindow* w = MainWindowWidget();
  ASSERT_NE(w, nullptr);
  w->resize(1400, 820);
  // Lets Qt deliver the pending resize and layout events before visibility is checked and the
  // picture taken.
  QApplication::processEvents();

  int bars = 0;
  for (QToolBar* bar : w->findChildren<QToolBar*>()) {
    ++bars;
    EXPECT_TRUE(bar->isVisible()) << bar->windowTitle().toStdString();
    for (QAction* a : bar->actions()) {
      if (!a->isSeparator() && !a->data().isNull()) {
        EXPECT_FALSE(a->icon().isNull()) << bar->windowTitle().toStdString() << " " << a->data().toUInt();
      }
    }
  }
  EXPECT_EQ(bars, 11);
  EXPECT_TRUE(w->statusBar()->isVisible());

  QPixmap shot = w->grab();
  ASSERT_FALSE(shot.isNull());
  pvtest::TempDir temp;
  const char* keep = std::getenv("PV_SCREENSHOT_DIR");
  // An empty variable counts as unset.
  QString dir = keep && *keep ? QString::fromLocal8Bit(keep) : QString::fromStdString(temp.path().string());
  EXPECT_TRUE(shot.save(dir + "/main_frame.png"));
}

}  // namespace
