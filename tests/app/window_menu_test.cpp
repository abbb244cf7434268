// The Window menu in the running program: the two tilings give the layouts
// their names promise, and the menu lists the open windows and activates
// the one chosen.
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>
#include <cstdlib>
#include <set>

#include "platform/framework/command_ids.h"
#include "platform/framework/frame_wnd.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

// Starts the program with a known number of pictures and works the Window menu through mouse
// clicks, so that opening the menu and hitting an item are tested along with the command itself.
// The helpers that look up a menu or an item return null when they find none, so the tests assert
// on the result before using it.
class WindowMenuTest : public StartupTest {
 protected:
  // The program with `count` images open and nothing else.
  void StartWithImages(int count) {
    // Set before Start so that it is in force while the program starts: one extra window would
    // upset the exact window counts and the numbering the tests expect.
    SetSetting("auto_open_welcome", 0);
    ASSERT_TRUE(Start());
    for (int i = 1; i <= count; ++i) {
      auto path = install / ("myfiles/picture" + std::to_string(i) + ".bmp");
      pvtest::WriteFile(path, TinyBmp());
      // Files are opened in the order of their numbers, which lets the tests match frames[i] with
      // picture i + 1.
      ASSERT_NE(app->OpenDocumentFile(path.string()), nullptr) << i;
    }
    QMainWindow* w = MainWindow();
    ASSERT_NE(w, nullptr);
    w->resize(1000, 760);
    // Lets the resize reach the child windows' area before a test reads its size.
    QApplication::processEvents();
  }

  // Opens the Window menu from the menu bar as a click would; the open popup.
  static QMenu* OpenWindowMenu() {
    QMainWindow* w = MainWindow();
    if (!w) return nullptr;
    // An action's text keeps its mnemonic mark, so the '&' goes before the comparison: "&Window"
    // matches "Window".
    for (QAction* a : w->menuBar()->actions())
      if (a->text().remove('&') == "Window") {
        QTest::mouseClick(w->menuBar(), Qt::LeftButton, Qt::NoModifier, w->menuBar()->actionGeometry(a).center());
        // Null when the click opened no popup, as qobject_cast passes a null pointer through.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
      }
    return nullptr;
  }
  // The items after the menu's last separator.
  static std::vector<QAction*> ListedItems(QMenu* menu) {
    std::vector<QAction*> out;
    for (QAction* a : menu->actions()) {
      // Starting over at each separator leaves the run after the last one. A menu without
      // separators would give back all its items.
      if (a->isSeparator()) out.clear();
      else out.push_back(a);
    }
    return out;
  }
  static void Choose(QMenu* menu, QAction* item) {
    // The click goes to the middle of the item's rectangle within the popup, so the menu must be
    // open and laid out by then.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    QApplication::processEvents();
  }
  static QAction* ItemWithCommand(QMenu* menu, unsigned id) {
    // An action without data reads as id 0, so searching for 0 would find the first such item
    // rather than a command.
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->data().toUInt() == id) return a;
    return nullptr;
  }
  std::vector<plat::Rect> Geometries() const {
    std::vector<plat::Rect> out;
    for (plat::ChildFrame* f : app->GetMainFrame()->GetChildFrames()) out.push_back(f->GetWindowRect());
    return out;
  }
};

// Where a picture of the main window goes: PV_SCREENSHOT_DIR to keep it.
std::filesystem::path ScreenshotPath(const pvtest::TempDir& temp, const std::string& name) {
  // An empty variable counts as unset; both fall back to the temporary directory.
  const char* dir = std::getenv("PV_SCREENSHOT_DIR");
  return (dir && *dir ? std::filesystem::path(dir) : temp.path()) / name;
}

TEST_F(WindowMenuTest, TileHorizontallyStacksAndTileVerticallyPlacesSideBySide) {
  StartWithImages(3);
  const plat::Rect client = app->GetMainFrame()->GetMDIClientRect();
  // Above 300 pixels, a third of the height is at least 100 for each stacked window.
  ASSERT_GT(client.Height(), 300);
  struct Case {
    unsigned command;
    const char* picture;
    bool stacked;
  };
  std::vector<QImage> pictures;
  for (const Case& c : {Case{plat::ID_WINDOW_TILE_HORZ, "tile_horizontally.png", true},
                        Case{plat::ID_WINDOW_TILE_VERT, "tile_vertically.png", false}}) {
    SCOPED_TRACE(c.picture);
    QMenu* menu = OpenWindowMenu();
    ASSERT_NE(menu, nullptr);
    QAction* tile = ItemWithCommand(menu, c.command);
    ASSERT_NE(tile, nullptr);
    Choose(menu, tile);
    std::vector<plat::Rect> g = Geometries();
    ASSERT_EQ(g.size(), 3u);
    // Counting distinct edges shows the arrangement without relying on window order: three stacked
    // windows have three tops and one shared left edge, and side by side it is the reverse.
    std::set<int> tops, lefts;
    for (const plat::Rect& r : g) {
      tops.insert(r.top);
      lefts.insert(r.left);
      if (c.stacked) {
        EXPECT_EQ(r.Width(), client.Width());  // wide windows, one below another
        // Integer division, as in the tiling: a client area 700 high gives windows of 233, with
        // one pixel left over.
        EXPECT_EQ(r.Height(), client.Height() / 3);
      } else {
        EXPECT_EQ(r.Height(), client.Height());  // tall windows, side by side
        EXPECT_EQ(r.Width(), client.Width() / 3);
      }
    }
    EXPECT_EQ(tops.size(), c.stacked ? 3u : 1u);
    EXPECT_EQ(lefts.size(), c.stacked ? 1u : 3u);
    QImage shot = MainWindow()->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(ScreenshotPath(install, c.picture).string())));
    pictures.push_back(shot);
  }
  // Compares what was drawn, beyond the rectangles the frames report.
  EXPECT_NE(pictures[0], pictures[1]);
}

TEST_F(WindowMenuTest, ListsTheOpenWindowsAndActivatesTheOneChosen) {
  StartWithImages(3);
  plat::MainFrame* frame = app->GetMainFrame();
  std::vector<plat::ChildFrame*> frames = frame->GetChildFrames();
  ASSERT_EQ(frames.size(), 3u);
  // The last window opened is the active one, so choosing the first item below has to change the
  // activation.
  ASSERT_EQ(frame->MDIGetActive(), frames[2]);

  QMenu* menu = OpenWindowMenu();
  ASSERT_NE(menu, nullptr);
  std::vector<QAction*> items = ListedItems(menu);
  ASSERT_EQ(items.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->text().toStdString(), "&" + std::to_string(i + 1) + " picture" + std::to_string(i + 1) + ".bmp");
    // The check mark belongs to the active window, here the third, at index 2.
    EXPECT_EQ(items[i]->isChecked(), i == 2) << i;
  }
  Choose(menu, items[0]);
  EXPECT_EQ(frame->MDIGetActive(), frames[0]);

  // Opened again, the menu checks the newly active window.
  menu = OpenWindowMenu();
  ASSERT_NE(menu, nullptr);
  // Listed again from the reopened menu instead of reusing the actions of its first opening.
  items = ListedItems(menu);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_FALSE(items[2]->isChecked());
  // Nothing is chosen this time, so the popup has to be closed by hand.
  menu->close();
}

TEST_F(WindowMenuTest, PastNineWindowsMoreWindowsChoosesFromAllOfThem) {
  StartWithImages(11);
  plat::MainFrame* frame = app->GetMainFrame();
  std::vector<plat::ChildFrame*> frames = frame->GetChildFrames();
  ASSERT_EQ(frames.size(), 11u);

  QMenu* menu = OpenWindowMenu();
  ASSERT_NE(menu, nullptr);
  std::vector<QAction*> items = ListedItems(menu);
  // Nine numbered windows and the "More Windows..." item, although eleven are open.
  ASSERT_EQ(items.size(), 10u);
  // The active eleventh window takes the ninth place.
  EXPECT_EQ(items[8]->text().toStdString(), "&9 picture11.bmp");
  EXPECT_TRUE(items[8]->isChecked());
  EXPECT_EQ(items[9]->text().toStdString(), "&More Windows...");

  plat::Responder r;
  std::vector<std::string> offered;
  // The answer is registered before the click that opens the dialog. It records the offered names,
  // picks index 9 and confirms; that is the tenth window, picture10.bmp, which the checks below
  // expect as frames[9].
  r.Dialog(30722, [&offered](plat::Dialog& d) {
    for (int i = 0; i < d.GetCount(100); ++i) offered.push_back(d.GetLBText(100, i));
    d.SetCurSel(100, 9);
    return plat::IDOK;
  });
  Choose(menu, items[9]);
  EXPECT_TRUE(r.Done());
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].caption, "Select Window");
  ASSERT_EQ(offered.size(), 11u);
  EXPECT_EQ(offered[9], "picture10.bmp");
  EXPECT_EQ(frame->MDIGetActive(), frames[9]);
}

}  // namespace
}  // namespace apptest
