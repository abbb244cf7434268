// The program's whole run, ended as a user ends it: File > Exit chosen in
// the open menu, by keyboard and by mouse, with a page and an image open.
// The exit must not touch the window, menu bar or menu it destroys (the
// sanitizer build runs these too).
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/framework/command_ids.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

QAction* ExitAction(QMenu* menu) {
  for (QAction* a : menu->actions())
    if (a->data().toUInt() == plat::ID_APP_EXIT) return a;
  return nullptr;
}

enum class Way { Keyboard, Mouse };

class ProgramExit : public StartupTest, public ::testing::WithParamInterface<Way> {};

TEST_P(ProgramExit, FileExitEndsTheRunCleanlyWithAPageAndAnImageOpen) {
  pvtest::WriteFile(install / "myfiles/page.htm",
                    "<html><head><title>Page</title></head><body><p>Text</p></body></html>");
  pvtest::WriteFile(install / "myfiles/tiny.bmp", TinyBmp());
  std::string page = (install / "myfiles/page.htm").string();
  app = std::make_unique<CQuorinApp>();
  app->SetProgramPath((install.path() / "bin/parvelle").string());
  app->SetArgumentsForTests({page});

  std::vector<std::string> titles;
  bool menuOpened = false, exitChosen = false, survivedTheMenuEvent = false;
  QTimer::singleShot(0, [&] {
    app->OpenDocumentFile((install / "myfiles/tiny.bmp").string());
    for (plat::Document* d : Documents()) titles.push_back(d->GetTitle());
    QMainWindow* w = MainWindow();
    if (!w) return app->Quit(7);
    // Alt+F opens the File menu as the user would; the open popup takes the rest.
    QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
    auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!file) {
      for (QAction* a : w->menuBar()->actions())
        if (a->text().remove('&') == "File") w->menuBar()->setActiveAction(a);
      file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    if (!file) return app->Quit(8);
    menuOpened = true;
    QAction* exit = ExitAction(file);
    if (!exit || !exit->isEnabled()) return app->Quit(9);
    exitChosen = true;
    QPointer<QMainWindow> window = w;
    QPointer<QMenu> open = file;
    if (GetParam() == Way::Keyboard) {
      QTest::keyClick(file, Qt::Key_X);  // the mnemonic of "E&xit"
    } else {
      QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(exit).center());
    }
    // The menu's own code runs on after the command: nothing it uses may
    // be gone before its event has returned.
    survivedTheMenuEvent = window && open;
  });
  // A run that does not end is a failure too, not a hung test.
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [this] { app->Quit(10); });
  stuck.start(20000);

  char name[] = "parvelle";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(app->Run(1, argv), 0);
  EXPECT_TRUE(menuOpened);
  EXPECT_TRUE(exitChosen);
  EXPECT_TRUE(survivedTheMenuEvent);
  EXPECT_EQ(titles, (std::vector<std::string>{"page.htm", "tiny.bmp"}));
  EXPECT_TRUE(Documents().empty());
  EXPECT_EQ(app->GetMainWnd(), nullptr);
  EXPECT_EQ(MainWindow(), nullptr);
  // The recent-file list was written after the windows were gone.
  EXPECT_EQ(app->GetDocManager().GetRecentFiles().size(), 2u);
  app.reset();
}

INSTANTIATE_TEST_SUITE_P(ByKeyboardAndMouse, ProgramExit, ::testing::Values(Way::Keyboard, Way::Mouse),
                         [](const auto& info) { return info.param == Way::Keyboard ? "Keyboard" : "Mouse"; });

}  // namespace
}  // namespace apptest
