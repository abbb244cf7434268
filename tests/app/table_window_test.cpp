// Tables in the running program: Insert > Table > New Table answered in its
// real dialog, text typed into the cells, the page saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/child_frame.h"
#include "page/editing/tokens.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/window_host.h"
#include "platform/ui/responder.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

// Follows one table from the menu command to the saved file: a page is opened from the command
// line, the table inserted through its answered dialog, and text typed into two cells reached by
// the cell commands. The result is checked twice, by where the typed words are laid out and by the
// exact bytes on disk. The order matters, since the caret left by each command decides where the
// next keys go.
constexpr unsigned ID_INSERT_NEW_TABLE = 33817, ID_NEXT_CELL = 32821, ID_NEXT_ROW = 32822;

// The left and top of the token whose text is `run`; false when none.
bool TokenPlace(CQuorinView* view, const std::string& run, int& x, int& y) {
  int n = 0;
  const char* t = view->ViewText(&n);
  const std::string text(t, static_cast<size_t>(n));
  for (int i = 0; i < TokenCountOf(view->m_Page); ++i) {
    const int s = view->m_Page.m_TokenStart[i], e = view->m_Page.m_TokenEnd[i];
    if (text.compare(static_cast<size_t>(s), static_cast<size_t>(e - s), run) == 0) {
      // The outputs are set only on a match, so callers must check the result before using them.
      x = view->m_Page.m_TokenX[i];
      y = view->m_Page.m_TokenY[i];
      return true;
    }
  }
  return false;
}

TEST_F(StartupTest, ANewThreeByThreeTableTakesTypedTextInItsCellsAndIsSaved) {
  // Set before Start(), since the saved page is compared in full below and text added by the
  // program would break that.
  SetSetting("auto_open_source", 0);
  SetSetting("add_made_by", 0);
  const auto file = install / "myfiles/table.htm";
  pvtest::WriteFile(file, "<html><body>\r\nabove\r\n</body></html>");
  ASSERT_TRUE(Start({file.string()}));
  auto* child = dynamic_cast<CChildFrame*>(app->GetMainFrame()->MDIGetActive());
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<CQuorinView*>(child->GetActiveView());
  ASSERT_TRUE(view && view->host());
  QWidget* window = static_cast<QWidget*>(view->host())->window();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  view->SetFocus();
  QApplication::processEvents();
  // The caret behind "above".
  view->m_Page.m_nCaret = static_cast<int>(std::string("<html><body>\r\nabove").size());
  view->m_Page.m_nSelEnd = -1;
  // The caret was written straight into the page record, at offset 12 + 2 + 5 = 19, so the views
  // have to be told.
  view->GetQuorinDoc()->UpdateAllViews(nullptr);

  plat::Responder r;
  // Runs inside the SendCommand() below, so it has to be queued first.
  r.Dialog(252, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Table Properties");
    EXPECT_FALSE(d.IsWindowEnabled(1028));
    d.SetDlgItemText(1367, "3");  // rows
    d.SetDlgItemText(1368, "3");  // columns
    return plat::IDOK;
  });
  ASSERT_TRUE(app->GetMainFrame()->SendCommand(ID_INSERT_NEW_TABLE));
  EXPECT_TRUE(r.Done());
  QApplication::processEvents();
  QWidget* keys = view->host();
  // Moves from the first cell to the second, so "xy" goes into the middle column.
  ASSERT_TRUE(app->GetMainFrame()->SendCommand(ID_NEXT_CELL));
  QTest::keyClicks(keys, "xy");
  QApplication::processEvents();
  // Goes to the first cell of the next row, not the one below "xy", so "zw" must lie further left.
  ASSERT_TRUE(app->GetMainFrame()->SendCommand(ID_NEXT_ROW));
  QTest::keyClicks(keys, "zw");
  QApplication::processEvents();
  // Brings the layout up to date before token positions are read.
  view->RunPendingLayout();

  // The grid: the second column stands right of the first, the second row below the first.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(TokenPlace(view, "xy", x1, y1));
  ASSERT_TRUE(TokenPlace(view, "zw", x2, y2));
  EXPECT_GT(x1, x2);
  EXPECT_GT(y2, y1);

  view->GetQuorinDoc()->OnFileSave();
  EXPECT_FALSE(view->GetQuorinDoc()->IsModified());
  // The untouched third row. Each row carries its own line ends on both sides, hence the empty
  // lines between rows.
  const std::string row = "\r\n<tr><td></td><td></td><td></td></tr>\r\n";
  EXPECT_EQ(pvtest::ReadFile(file),
            "<html><body>\r\nabove\r\n<table BORDER>\r\n<tr><td></td><td>xy</td><td></td></tr>\r\n"
            "\r\n<tr><td>zw</td><td></td><td></td></tr>\r\n" + row + "</table>\r\n\r\n</body></html>");
}

}  // namespace
}  // namespace apptest
