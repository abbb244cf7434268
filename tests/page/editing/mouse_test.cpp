// The page view's pointer without a window: the cursor it asks for, and a
// press inside the selection that starts a drag-move.
#include <gtest/gtest.h>

#include "marked_text.h"
#include "page/editing/image_map.h"
#include "page/view/input/pointer_choices.h"

namespace {

using edittest::LaidOut;

TEST(PageCursor, EachPlaceAndStateAsksForItsCursor) {
  LaidOut l("ab [<img src=\"none.gif\" width=40 height=30>] <a href=\"x.htm\">link</a>");
  CQuorinView& view = l.p.view;
  const int* box = l.page().m_SelImageBox;
  EXPECT_EQ(CursorAt(l.page(), view.m_Browse, {box[0] + 5, box[1] + 5}), plat::IDC_ARROW);  // the selected image
  EXPECT_EQ(CursorAt(l.page(), view.m_Browse, {box[0] + 45, box[1] + 5}), plat::IDC_IBEAM);
  const int link = pvtest::TokenOf(l.page(), l.Text(), "link");
  const plat::Point onLink{l.page().m_TokenX[link] + 2, l.page().m_TokenY[link] + 2};
  EXPECT_EQ(CursorAt(l.page(), view.m_Browse, onLink), plat::IDC_IBEAM);  // links are text while editing
  view.m_Browse.m_bBrowseMode = 1;
  EXPECT_EQ(CursorAt(l.page(), view.m_Browse, onLink), 247u);
  view.m_Browse.m_bBrowseMode = 0;
  l.page().m_bDragMove = 1;
  EXPECT_EQ(CursorAt(l.page(), view.m_Browse, onLink), 166u);
  l.page().m_bDragMove = 0;
  l.page().m_bFramesetPage = 1;
  EXPECT_EQ(CursorAt(l.page(), view.m_Browse, onLink), plat::IDC_ARROW);
  l.page().m_bFramesetPage = 0;
}

TEST(PageMouse, APressInsideTheSelectionStartsADragAndOneJustAfterCollapsesIt) {
  LaidOut l("one [two] three");
  CQuorinView& view = l.p.view;
  const int two = pvtest::TokenOf(l.page(), l.Text(), "two");
  const int three = pvtest::TokenOf(l.page(), l.Text(), "three");
  view.OnLButtonDown(plat::MK_LBUTTON, {l.page().m_TokenX[two] + 3, l.page().m_TokenY[two] + 2});
  EXPECT_EQ(l.Marked(), "one [two] three");
  EXPECT_EQ(l.page().m_bDragMove, 1);
  // Released with no page view under the pointer (no window at all): nothing moves.
  view.OnLButtonUp(0, {l.page().m_TokenX[three] + 3, l.page().m_TokenY[three] + 2});
  EXPECT_EQ(l.Marked(), "one [two] three");
  EXPECT_EQ(l.page().m_bDragMove, 0);
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  // The press at the selection's end offset is outside it.
  view.OnLButtonDown(plat::MK_LBUTTON, {l.page().m_TokenX[three] - 1, l.page().m_TokenY[three] + 2});
  EXPECT_EQ(l.page().m_bDragMove, 0);
  EXPECT_EQ(l.page().m_nSelEnd, -1);
  view.OnLButtonUp(0, {l.page().m_TokenX[three] - 1, l.page().m_TokenY[three] + 2});
}

}  // namespace
