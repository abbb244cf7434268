// The mouse in the program's own page windows: click, drag selection, drag
// of a selection within a page and into another page, the context menus
// with their items' states, and an image map in map mode on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/child_frame.h"
#include "app/drag_bar.h"
#include "app/main_frame.h"
#include "page/editing/tokens.h"
#include "page/editing/undo.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/menu.h"
#include "platform/framework/window_host.h"
#include "page_window_fixture.h"

namespace {

constexpr unsigned kHorizontalRuleButton = 33041;   // Elements bar

class MouseEditingTest : public apptest::PageWindowTest {
 protected:
  // Starts the program on `text`; the page's view.
  CQuorinView* StartOn(const std::string& text) { return StartOnPage(first, text); }
  CQuorinView* Open(const std::filesystem::path& path, const std::string& text) {
    pvtest::WriteFile(path, text);
    EXPECT_NE(app->OpenDocumentFile(path.string()), nullptr);
    return ActiveView();
  }
  static QPoint PointOf(CQuorinView* view, const std::string& run, int dx = 1) {
    return apptest::PointOfRun(view, run, dx);
  }
  // Press, move and release of the left button, as the window gets them.
  static void Drag(CQuorinView* view, QPoint from, QPoint to) {
    QTest::mousePress(Port(view), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(Port(view), (from + to) / 2);
    QTest::mouseMove(Port(view), to);
    QTest::mouseRelease(Port(view), Qt::LeftButton, Qt::NoModifier, to);
    Settle();
  }
  static int UndoSteps(CQuorinDoc& doc) {
    int steps = 0;
    // The newest snapshot may wait for its copy.
    for (int i = 0; i <= 9; ++i) steps += doc.m_UndoText[i] || doc.m_nPendingUndoSlot == i ? 1 : 0;
    return steps;
  }

  std::filesystem::path first = install / "myfiles/first.htm";
  std::filesystem::path second = install / "myfiles/second.htm";
};

TEST_F(MouseEditingTest, ClickPlacesTheCaretDragSelectsAndADragMovesTheSelectionWithinThePage) {
  CQuorinView* view = StartOn("<html><body>\r\none two three\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  const std::string text = Text(view);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOf(view, "three"));
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(text.find("three")));
  EXPECT_EQ(view->m_Page.m_nSelEnd, -1);

  Drag(view, PointOf(view, "two"), PointOf(view, "three"));
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(text.find("two")));
  EXPECT_EQ(view->m_Page.m_nSelEnd, static_cast<int>(text.find("three")));
  EXPECT_FALSE(view->GetDocument()->IsModified());

  // Pressed inside the selection and released right of the line's end.
  Drag(view, PointOf(view, "two", 4), PointOf(view, "three", 60));
  EXPECT_EQ(Text(view), "<html><body>\r\none threetwo \r\n</body></html>");
  const int dropped = static_cast<int>(Text(view).find("two "));
  EXPECT_EQ(view->m_Page.m_nCaret, dropped);  // the dropped text is selected
  EXPECT_EQ(view->m_Page.m_nSelEnd, dropped + 4);
  EXPECT_TRUE(view->GetDocument()->IsModified());
  EXPECT_EQ(UndoSteps(*view->GetQuorinDoc()), 1);
  view->OnEditUndo();
  EXPECT_EQ(Text(view), text);
  EXPECT_FALSE(view->GetDocument()->IsModified());
}

// A click into a page window while an image window is the active one: the
// tool bars change to the page's, and the image's keep their rows, so
// nothing moves under the pointer. The click places the caret and selects
// nothing, so the next key is typed there and replaces nothing.
// A click anywhere in an empty text area beside one with text puts the
// caret in it: the letter typed next is its contents, not a letter between
// the fields or at the end of the other text area.
TEST_F(MouseEditingTest, AClickInAnEmptyTextAreaPutsTheCaretInIt) {
  const std::string page =
      "<html><body>\r\n<form>\r\n<textarea rows=4 cols=20>first</textarea> <textarea rows=4 cols=20></textarea>\r\n"
      "</form>\r\n</body></html>";
  CQuorinView* view = StartOn(page);
  ASSERT_NE(view, nullptr);
  // The end tags of the two text areas, where their text room begins, and the height of a row.
  const PageRecord& p = view->m_Page;
  const int firstEnd = static_cast<int>(page.find("</textarea>")), emptyEnd = static_cast<int>(page.rfind("</textarea>"));
  auto tokenAt = [&](int pos) {
    for (int k = 0; k < p.m_nTokenCount; ++k)
      if (p.m_TokenStart[k] == pos) return k;
    return -1;
  };
  const int row = p.m_TokenHeight[static_cast<size_t>(apptest::TokenOfRun(view, "first"))];
  ASSERT_GT(row, 0);
  struct Click {
    const char* where;
    int endTag, dx, row;
    const char* after;
  };
  const std::string fields = "<textarea rows=4 cols=20>first</textarea> <textarea rows=4 cols=20></textarea>";
  const std::string typedInEmpty = "<textarea rows=4 cols=20>first</textarea> <textarea rows=4 cols=20>E</textarea>";
  const std::string typedAfterFirst = "<textarea rows=4 cols=20>firstE</textarea> <textarea rows=4 cols=20></textarea>";
  const Click clicks[] = {
      {"empty area, first row", emptyEnd, 20, 0, typedInEmpty.c_str()},
      {"empty area, last row", emptyEnd, 60, 3, typedInEmpty.c_str()},
      {"empty area, left edge", emptyEnd, 1, 2, typedInEmpty.c_str()},
      {"below the other area's text", firstEnd, 30, 2, typedAfterFirst.c_str()},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.where);
    const int k = tokenAt(c.endTag);
    ASSERT_GE(k, 0);
    const plat::Point scroll = view->GetScrollPosition();
    const QPoint at(p.m_TokenX[k] + c.dx - scroll.x, p.m_TokenY[k] + c.row * row + row / 2 - scroll.y);
    QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, at);
    QTest::keyClicks(view->host(), "E");
    WaitForLayout(view);
    std::string expected = page;
    expected.replace(page.find(fields), fields.size(), c.after);
    EXPECT_EQ(Text(view), expected);
    Idle();
    QTest::keyClick(view->host(), Qt::Key_Z, Qt::ControlModifier);
    Idle();
    ASSERT_EQ(Text(view), page);
  }
}

TEST_F(MouseEditingTest, AClickThatActivatesThePageWindowOnlyPlacesTheCaret) {
  CQuorinView* view = StartOn("<html><body>\r\none<br>\r\ntwo<br>\r\nthree\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  const std::string text = Text(view);
  const auto picture = install / "myfiles/picture.bmp";
  pvtest::WriteFile(picture, apptest::TinyBmp());
  ASSERT_NE(app->OpenDocumentFile(picture.string()), nullptr);
  Settle();
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_NE(frame->MDIGetActive(), view->GetParentFrame());
  QWidget* port = Port(view);
  const QPoint at = PointOf(view, "three");
  const QPoint screen = port->mapToGlobal(at);
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
  Settle();
  EXPECT_EQ(frame->MDIGetActive(), view->GetParentFrame());
  // The page stands where it stood under the pointer.
  EXPECT_EQ(port->mapToGlobal(at), screen);
  QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at);
  Settle();
  EXPECT_EQ(view->m_Page.m_nCaret, static_cast<int>(text.find("three")));
  EXPECT_EQ(view->m_Page.m_nSelEnd, -1);
  QTest::keyClick(view->host(), Qt::Key_X);
  EXPECT_EQ(Text(view), "<html><body>\r\none<br>\r\ntwo<br>\r\nxthree\r\n</body></html>");

  // An activation click whose release went to another window, then a plain
  // click low on the first line: measured where it is, not from where the
  // window stood at that earlier press.
  ASSERT_NE(app->OpenDocumentFile(picture.string()), nullptr);
  Settle();
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, PointOf(view, "one"));
  Settle();
  const PageRecord& page = view->m_Page;
  const int one = static_cast<int>(Text(view).find("one"));
  int k = 0;
  while (k < TokenCountOf(page) && page.m_TokenStart[k] != one) ++k;
  ASSERT_LT(k, TokenCountOf(page));
  const QPoint low = PointOf(view, "one") + QPoint(0, page.m_TokenHeight[k] - 5);
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, low);
  QTest::mouseMove(port, low);
  QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, low);
  Settle();
  EXPECT_EQ(page.m_nCaret, one);
  EXPECT_EQ(page.m_nSelEnd, -1);
}

// A button of the Elements bar dragged onto the page shows the drop caret
// where the pointer is, and its element goes there, not to the caret the
// page had before.
TEST_F(MouseEditingTest, AnElementDraggedFromTheElementsBarGoesWhereItIsDropped) {
  SetSetting("dialog_on_insert", 1);   // inserted with default settings, no dialog
  CQuorinView* view = StartOn("<html><body>\r\n<p>one\r\n<p>two\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, PointOf(view, "one"));
  auto* bar = dynamic_cast<CDragBar*>(app->GetMainFrame()->m_wndElementBar->GetContent());
  ASSERT_NE(bar, nullptr);
  int rule = -1;
  for (int i = 0; i < bar->GetCount(); ++i)
    if (bar->GetItemID(i) == kHorizontalRuleButton) rule = i;
  ASSERT_GE(rule, 0);
  const plat::Rect button = bar->GetItemRect(rule);
  const QPoint at = PointOf(view, "two", 60);   // right of the line's end
  const plat::Point over = bar->ScreenToClient(view->ClientToScreen({at.x(), at.y()}));

  bar->OnLButtonDown(plat::MK_LBUTTON, {(button.left + button.right) / 2, (button.top + button.bottom) / 2});
  bar->OnMouseMove(plat::MK_LBUTTON, over);
  EXPECT_FALSE(view->m_Mouse.m_Overlay.dropCaret.IsEmpty());
  bar->OnLButtonUp(0, over);
  Settle();
  EXPECT_TRUE(view->m_Mouse.m_Overlay.dropCaret.IsEmpty());
  const std::string text = Text(view);
  ASSERT_NE(text.find("<hr"), std::string::npos) << text;
  EXPECT_GT(text.find("<hr"), text.find("two")) << text;
}

TEST_F(MouseEditingTest, ADragMoveIntoAnotherDocumentChangesBothWithOneUndoStepEach) {
  CQuorinView* a = StartOn("<html><body>\r\nalpha moved omega\r\n</body></html>");
  ASSERT_NE(a, nullptr);
  CQuorinView* b = Open(second, "<html><body>\r\nbeta gamma\r\n</body></html>");
  ASSERT_NE(b, nullptr);
  app->GetMainFrame()->MDITile(false);  // side by side
  Settle();
  QTest::mouseClick(Port(a), Qt::LeftButton, Qt::NoModifier, PointOf(a, "moved"));  // a becomes active
  Settle();
  Drag(a, PointOf(a, "moved"), PointOf(a, "omega"));
  ASSERT_EQ(a->m_Page.m_nSelEnd - a->m_Page.m_nCaret, 6);

  // The pointer leaves a's window for b's: positions stay a's own (it holds the mouse).
  const QPoint onGamma = Port(a)->mapFromGlobal(Port(b)->mapToGlobal(PointOf(b, "gamma")));
  QTest::mousePress(Port(a), Qt::LeftButton, Qt::NoModifier, PointOf(a, "moved", 3));
  QTest::mouseMove(Port(a), onGamma);
  EXPECT_EQ(a->m_Mouse.m_pDropTarget, b);
  EXPECT_FALSE(b->m_Mouse.m_Overlay.dropCaret.IsEmpty());  // the 2-pixel drop caret, in b
  EXPECT_EQ(b->m_Mouse.m_Overlay.dropCaret.Width(), 2);
  QTest::mouseRelease(Port(a), Qt::LeftButton, Qt::NoModifier, onGamma);
  Settle();
  EXPECT_TRUE(b->m_Mouse.m_Overlay.dropCaret.IsEmpty());

  EXPECT_EQ(Text(a), "<html><body>\r\nalpha omega\r\n</body></html>");
  EXPECT_EQ(Text(b), "<html><body>\r\nbeta moved gamma\r\n</body></html>");
  EXPECT_TRUE(a->GetDocument()->IsModified());
  EXPECT_TRUE(b->GetDocument()->IsModified());
  EXPECT_EQ(UndoSteps(*a->GetQuorinDoc()), 1);
  EXPECT_EQ(UndoSteps(*b->GetQuorinDoc()), 1);
  EXPECT_EQ(b->m_Page.m_nSelEnd - b->m_Page.m_nCaret, 6);  // selected where it landed
  b->OnEditUndo();
  a->OnEditUndo();
  EXPECT_EQ(Text(a), "<html><body>\r\nalpha moved omega\r\n</body></html>");
  EXPECT_EQ(Text(b), "<html><body>\r\nbeta gamma\r\n</body></html>");
}

// What a context menu showed: every command item's state, submenus included.
struct ShownMenu {
  std::map<unsigned, bool> enabled;
  std::map<unsigned, std::string> texts;
  int shown = 0;
};

void Record(const plat::Menu& menu, ShownMenu& out) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const plat::MenuItem& item = menu.Item(i);
    if (item.popup) Record(*item.popup, out);
    if (item.separator || item.popup) continue;
    out.enabled[item.id] = item.enabled;
    out.texts[item.id] = item.text;
  }
}

TEST_F(MouseEditingTest, EachContextMenuShowsWithItsItemsUpdated) {
  ShownMenu shown;
  plat::SetPopupMenuHookForTests([&shown](const plat::Menu& menu) {
    shown = {};
    shown.shown = 1;
    Record(menu, shown);
    return 0u;
  });
  CQuorinView* view = StartOn(
      "<html><body>\r\nplain words<a href=\"x.htm\">linked</a>\r\n<form>inform <input type=text></form>\r\n"
      "<table><tr><td>celled</td></tr></table>\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  struct Case {
    const char* run;
    unsigned menu;
  };
  const Case cases[] = {{"plain", 158}, {"linked", 228}, {"inform", 157}, {"celled", 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    shown = {};
    QTest::mouseClick(Port(view), Qt::RightButton, Qt::NoModifier, PointOf(view, c.run, 3));
    Settle();
    EXPECT_EQ(shown.shown, 1);
    EXPECT_EQ(view->m_Mouse.m_nContextMenuShown, c.menu);
    EXPECT_TRUE(shown.enabled.count(33141));  // Item Properties
    EXPECT_EQ(shown.enabled.count(33168) != 0, c.menu == 228 || c.menu == 150);  // Parent Properties
    EXPECT_FALSE(shown.enabled[57635]);  // Cut: nothing selected
    EXPECT_FALSE(shown.enabled[33095]);  // Add Rectangle: no image map selected
  }
  // A right click inside a selection keeps it, so Cut acts on it.
  const std::string text = Text(view);
  view->m_Page.m_nCaret = static_cast<int>(text.find("plain"));
  view->m_Page.m_nSelEnd = view->m_Page.m_nCaret + 5;
  view->UpdateAllViewsFull();
  Settle();
  QTest::mouseClick(Port(view), Qt::RightButton, Qt::NoModifier, PointOf(view, "plain", 6));
  Settle();
  EXPECT_EQ(view->m_Page.m_nSelEnd - view->m_Page.m_nCaret, 5);
  EXPECT_TRUE(shown.enabled[57635]);

  // The chosen item arrives as the view's command.
  plat::SetPopupMenuHookForTests([](const plat::Menu&) { return 57635u; });
  QTest::mouseClick(Port(view), Qt::RightButton, Qt::NoModifier, PointOf(view, "plain", 6));
  Settle();
  EXPECT_EQ(Text(view).find("plain"), std::string::npos);
}

TEST_F(MouseEditingTest, AFramesetPageShowsTheFrameMenu) {
  pvtest::WriteFile(install / "myfiles/a.htm", "<html><body>a</body></html>");
  pvtest::WriteFile(install / "myfiles/b.htm", "<html><body>b</body></html>");
  CQuorinView* view = StartOn("<html><frameset cols=\"50%,50%\"><frame src=\"a.htm\"><frame src=\"b.htm\"></frameset></html>");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->m_Page.m_bFramesetPage);
  ShownMenu shown;
  plat::SetPopupMenuHookForTests([&shown](const plat::Menu& menu) {
    Record(menu, shown);
    return 0u;
  });
  const std::string text = Text(view);
  const int frame = static_cast<int>(text.find("<frame src=\"b.htm\">"));
  const PageRecord& page = view->m_Page;
  int k = 0;
  while (k < TokenCountOf(page) && page.m_TokenStart[k] != frame) ++k;
  ASSERT_LT(k, TokenCountOf(page));
  const QPoint middle(page.m_TokenX[k] + page.m_TokenWidth[k] / 2, page.m_TokenY[k] + page.m_TokenHeight[k] / 2);
  QTest::mouseClick(Port(view), Qt::RightButton, Qt::NoModifier, middle);
  Settle();
  EXPECT_EQ(view->m_Mouse.m_nContextMenuShown, 154u);
  EXPECT_EQ(view->m_Page.m_nCaret, frame);  // the frame under the pointer
  for (unsigned id : {33141u, 33109u, 33122u, 33123u, 33108u, 33125u, 33126u}) EXPECT_TRUE(shown.enabled.count(id)) << id;
}

TEST_F(MouseEditingTest, AnImageMapInMapModeShowsItsOutlinesAndTheRubberBand) {
  pvtest::WriteFile(install / "myfiles/pic.bmp", apptest::TinyBmp());
  CQuorinView* view = StartOn(
      "<html><body bgcolor=\"#ffffff\">\r\n<img src=\"pic.bmp\" width=120 height=90 usemap=\"#m\">"
      "<map name=\"m\"><area shape=\"rect\" coords=\"10,10,60,40\" href=\"a.htm\">"
      "<area shape=\"circle\" coords=\"90,60,15\"></map>\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  // A right click on the image selects it: the hotspot commands are on.
  ShownMenu shown;
  plat::SetPopupMenuHookForTests([&shown](const plat::Menu& menu) {
    shown = {};
    Record(menu, shown);
    return 33095u;  // Add Rectangle
  });
  const std::string text = Text(view);
  const int img = static_cast<int>(text.find("<img"));
  int k = 0;
  while (view->m_Page.m_TokenStart[k] != img) ++k;
  const QPoint onImage(view->m_Page.m_TokenX[k] + 30, view->m_Page.m_TokenY[k] + 60);
  QTest::mouseClick(Port(view), Qt::RightButton, Qt::NoModifier, onImage);
  Settle();
  EXPECT_EQ(view->m_Page.m_nCaret, img);
  EXPECT_TRUE(shown.enabled[33095]);
  EXPECT_TRUE(shown.enabled[33136]);   // Assign Link to Hotspot
  EXPECT_FALSE(shown.enabled[33097]);  // Add Point to Polygon: the selected area is a rectangle
  EXPECT_EQ(view->m_Page.m_bAddRectArea, 1);

  // Drawing a new rectangle: the band shows while the button is held.
  const int ix = view->m_Page.m_SelImageBox[0], iy = view->m_Page.m_SelImageBox[1];
  QTest::mousePress(Port(view), Qt::LeftButton, Qt::NoModifier, QPoint(ix + 70, iy + 10));
  QTest::mouseMove(Port(view), QPoint(ix + 110, iy + 30));
  Settle();
  ASSERT_EQ(view->m_Mouse.m_Overlay.shape, MouseOverlay::Shape::kFocusRect);
  const QImage shot = Port(view)->grab().toImage();
  if (const char* dir = std::getenv("PV_SCREENSHOT_DIR")) shot.save(QString(dir) + "/image_map_mode.png");
  // Along a column crossing an outline on one colour block of the picture,
  // the inverted outline is a second colour.
  auto crossed = [&shot](int x, int y0, int y1) {
    for (int y = y0 + 1; y <= y1; ++y)
      if (shot.pixel(x, y) != shot.pixel(x, y0)) return true;
    return false;
  };
  EXPECT_TRUE(crossed(ix + 30, iy + 6, iy + 14));   // the rectangle's top edge
  EXPECT_TRUE(crossed(ix + 20, iy + 36, iy + 44));  // its bottom edge
  EXPECT_TRUE(crossed(ix + 90, iy + 41, iy + 49));  // the circle's top
  // The rubber band's bottom: a dotted focus rectangle, so one of two columns.
  EXPECT_TRUE(crossed(ix + 90, iy + 26, iy + 34) || crossed(ix + 91, iy + 26, iy + 34));
  EXPECT_FALSE(crossed(ix + 30, iy + 16, iy + 30));  // inside the rectangle: one colour
  QTest::mouseRelease(Port(view), Qt::LeftButton, Qt::NoModifier, QPoint(ix + 110, iy + 30));
  Settle();
  EXPECT_NE(Text(view).find("<area shape=\"rect\" coords=\"70,10,110,30\"></map>"), std::string::npos);
  EXPECT_EQ(view->m_Mouse.m_Overlay.shape, MouseOverlay::Shape::kNone);
}

}  // namespace
