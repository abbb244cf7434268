// The page's menus in the running program: View > Show Line Breaks,
// Insert > Table with every structure command of a table, the source view's
// Edit > Validate HTML..., and the window titles that follow View as
// Internet Explorer / Navigator, each in the state its rule gives.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <utility>
#include <vector>

#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/frame_wnd.h"
#include "page_window_fixture.h"

namespace apptest {
namespace {

constexpr unsigned ID_SHOW_LINE_BREAKS = 32825, ID_VALIDATE_HTML = 33100, ID_VIEW_SOURCE = 32773,
                   ID_VIEW_AS_NAVIGATOR = 33072, ID_VIEW_AS_EXPLORER = 33073, ID_NEW_TABLE = 33817;

// The submenu `title` of the menu bar's top-level menu `top`; null when none.
QMenu* Submenu(QMainWindow* window, const QString& top, const QString& title) {
  for (QAction* a : window->menuBar()->actions())
    if (a->menu() && a->text() == top)
      for (QAction* b : a->menu()->actions())
        if (b->menu() && b->text() == title) return b->menu();
  return nullptr;
}

// The (text, id) of a menu's items, separators as ("-", 0), their states
// updated as when the menu opens.
std::vector<std::pair<std::string, unsigned>> Items(QMenu* menu) {
  emit menu->aboutToShow();
  std::vector<std::pair<std::string, unsigned>> items;
  for (QAction* a : menu->actions())
    items.emplace_back(a->isSeparator() ? "-" : a->text().toStdString(), a->isSeparator() ? 0 : a->data().toUInt());
  return items;
}

class PageMenusTest : public PageWindowTest {
 protected:
  const std::filesystem::path file = install / "myfiles/menus.htm";
};

TEST_F(PageMenusTest, ShowLineBreaksIsAViewMenuToggleOffOnAFramesetPage) {
  CQuorinView* view = StartOnPageWithFocus(file, "<html><body>\r\na<br>b\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QAction* item = MenuAction(MainWindow(), ID_SHOW_LINE_BREAKS);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "Show Line Breaks");
  EXPECT_TRUE(item->isEnabled());
  EXPECT_TRUE(item->isChecked());
  item->trigger();
  Settle();
  EXPECT_EQ(view->m_Display.m_bShowLineBreaks, 0);
  item = MenuAction(MainWindow(), ID_SHOW_LINE_BREAKS);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_FALSE(item->isChecked());

  // A frameset page has no line breaks to show: the entry rests unchecked.
  const auto frames = install / "myfiles/frames.htm";
  pvtest::WriteFile(frames, "<html><frameset cols=\"50%,50%\"><frame src=\"a.htm\"><frame src=\"b.htm\"></frameset></html>");
  ASSERT_NE(app->OpenDocumentFile(frames.string()), nullptr);
  CQuorinView* frameset = ActiveView();
  ASSERT_NE(frameset, nullptr);
  ASSERT_TRUE(frameset->m_Page.m_bFramesetPage);
  item = MenuAction(MainWindow(), ID_SHOW_LINE_BREAKS);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isEnabled());
  EXPECT_FALSE(item->isChecked());
}

TEST_F(PageMenusTest, InsertTableCarriesTheTableCommandsEnabledOnlyInACell) {
  CQuorinView* view = StartOnPageWithFocus(
      file, "<html><body>\r\nabove\r\n<table border=1><tr><td>one</td><td>two</td></tr></table>\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QMenu* table = Submenu(MainWindow(), "&Insert", "Table");
  ASSERT_NE(table, nullptr);
  using Item = std::pair<std::string, unsigned>;
  const std::vector<Item> expected = {
      {"New &Table...", ID_NEW_TABLE}, {"New &Cell", 32818},       {"New &Row", 32820},     {"-", 0},
      {"&Split Cell", 32819},          {"-", 0},                   {"&Next Cell", 32821},   {"Ne&xt Row", 32822},
      {"-", 0},                        {"D&elete Cell", 33115},    {"De&lete Row", 33116},  {"&Delete Table", 33117},
      {"-", 0},                        {"&Merge Cell with Next", 33179}, {"Remo&ve Table Formatting", 33180}};
  ASSERT_EQ(Items(table), expected);

  // Outside a table only New Table is on; in a cell every entry is.
  auto enabled = [&] {
    std::vector<unsigned> on;
    emit table->aboutToShow();
    for (QAction* a : table->actions())
      if (!a->isSeparator() && a->isEnabled()) on.push_back(a->data().toUInt());
    return on;
  };
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "above"));
  Idle();
  EXPECT_EQ(enabled(), std::vector<unsigned>{ID_NEW_TABLE});
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOfRun(view, "one"));
  Idle();
  EXPECT_EQ(enabled().size(), 11u);

  // An entry of the menu does what the context menu's does: Next Cell.
  for (QAction* a : table->actions())
    if (!a->isSeparator() && a->data().toUInt() == 32821) a->trigger();
  Settle();
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(Text(view).find("two")));
}

TEST_F(PageMenusTest, TheSourceViewsEditMenuValidatesThePage) {
  CQuorinView* view = StartOnPageWithFocus(file, "<html><head><title>t</title></head><body>\r\nx\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(app->GetMainFrame()->SendCommand(ID_VIEW_SOURCE));
  Settle();
  auto* frame = dynamic_cast<plat::ChildFrame*>(app->GetMainFrame()->MDIGetActive());
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(dynamic_cast<CSourceView*>(frame->GetActiveView()), nullptr);
  QAction* item = MenuAction(MainWindow(), ID_VALIDATE_HTML);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "&Validate HTML...");
  ASSERT_TRUE(item->isEnabled());
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  item->trigger();
  Settle();
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "No errors found");
}

TEST_F(PageMenusTest, TheTitlesTellANewRenderingModeAtOnce) {
  CQuorinView* view = StartOnPageWithFocus(file, "<html><body>\r\nx\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  auto* frame = dynamic_cast<plat::ChildFrame*>(view->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  const struct {
    unsigned command;
    const char* title;
  } modes[] = {{ID_VIEW_AS_EXPLORER, "Internet Explorer Preview - menus.htm"},
               {ID_VIEW_AS_NAVIGATOR, "Navigator Preview - menus.htm"},
               {ID_VIEW_AS_EXPLORER, "Internet Explorer Preview - menus.htm"}};
  for (const auto& mode : modes) {
    ASSERT_TRUE(app->GetMainFrame()->SendCommand(mode.command));
    Settle();
    EXPECT_EQ(frame->GetWindowText(), mode.title);
    EXPECT_TRUE(MainWindow()->windowTitle().endsWith(QString(" - ") + mode.title)) << MainWindow()->windowTitle().toStdString();
  }
}

}  // namespace
}  // namespace apptest
