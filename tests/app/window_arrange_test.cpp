// A page whose width follows its window, in the running program: new
// windows, tiling and cascading resize its views, and each view ends laid
// out at the width it shows.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include "page/view/quorin_view.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/window_host.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

// The main window's menu command whose text, without its '&', starts with `text`.
QAction* MenuCommand(const QString& menu, const QString& text) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(w);
    if (!main || !main->isVisible() || !main->menuBar()) continue;
    for (QAction* top : main->menuBar()->actions()) {
      if (!top->menu() || QString(top->text()).remove('&') != menu) continue;
      for (QAction* item : top->menu()->actions())
        if (QString(item->text()).remove('&').startsWith(text)) return item;
    }
  }
  return nullptr;
}

TEST_F(StartupTest, NewWindowTileAndCascadeOnAPageThatFollowsTheWindowsWidth) {
  const auto page = install / "myfiles/nested-percent-tables.htm";
  pvtest::WriteFile(page, pvtest::ReadFile(std::filesystem::path(PV_TEST_DATA) / "page_view/nested-percent-tables.htm"));
  ASSERT_TRUE(Start({page.string()}));
  ASSERT_EQ(Documents().size(), 1u);
  plat::Document* doc = Documents()[0];

  auto choose = [](const char* menu, const char* item) {
    QAction* action = MenuCommand(menu, item);
    ASSERT_NE(action, nullptr) << menu << " > " << item;
    action->trigger();
    QApplication::processEvents();
  };
  choose("Window", "New Window");
  ASSERT_EQ(doc->GetViews().size(), 2u);
  for (int round = 0; round < 2; ++round) {
    choose("Window", "Tile Horizontally");
    choose("Window", "Tile Vertically");
    choose("Window", "Cascade");
    choose("Window", "New Window");
  }
  ASSERT_EQ(doc->GetViews().size(), 4u);

  // The user drags the active window's edge across the width where the page
  // stops fitting a window exactly as tall as the page.
  plat::ChildFrame* child = app->GetMainFrame()->MDIGetActive();
  ASSERT_NE(child, nullptr);
  auto* active = dynamic_cast<CQuorinView*>(child->GetActiveView());
  ASSERT_NE(active, nullptr);
  const plat::Rect at = child->GetWindowRect();
  const int wide = 700;
  child->MoveWindow({at.left, at.top, at.left + wide, at.top + 600});
  QApplication::processEvents();
  const int frameH = 600 - active->host()->height();
  const int pageH = active->GetPageHeight();
  for (int w = wide - 120; w <= wide + 40; ++w) {
    child->MoveWindow({at.left, at.top, at.left + w, at.top + frameH + pageH});
    QApplication::processEvents();
  }
  for (plat::View* v : doc->GetViews()) {
    auto* view = dynamic_cast<CQuorinView*>(v);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->host(), nullptr);
    const PageRecord& laid = view->m_Page;
    EXPECT_EQ(laid.m_rcClient[2] - laid.m_rcClient[0], view->host()->viewport()->width());
    EXPECT_GT(laid.m_nTokenCount, 0);
  }
}

}  // namespace
}  // namespace apptest
