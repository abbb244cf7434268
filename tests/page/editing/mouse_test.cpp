// The page view's pointer without a window: the cursor it asks for, and a
// press inside the selection that starts a drag-move.
#include <gtest/gtest.h>

#include "marked_text.h"
#include "page/editing/image_map.h"
#include "page/view/input/pointer_choices.h"
#include "platform/framework/input.h"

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

// A reference to a character beyond Windows-1252 is one visible character
// of the width it is drawn with: a drag across its drawn cell selects it
// alone, and Delete takes it and nothing else.
TEST(PageMouse, ADragOverACharacterBeyondCp1252SelectsJustThatCharacter) {
  LaidOut l("ab &#20013;&#1046; cd");
  CQuorinView& view = l.p.view;
  const int token = pvtest::TokenOf(l.page(), l.Text(), "&#20013;&#1046;");
  ASSERT_GE(token, 0);
  const int x = l.page().m_TokenX[token], y = l.page().m_TokenY[token] + 2;
  const int w = l.page().m_CharWidths[static_cast<size_t>(l.page().m_TokenStart[token])];
  ASSERT_GT(w, 4);
  // A point on a character stands before it: from the first character's
  // left edge to the second's.
  view.OnLButtonDown(plat::MK_LBUTTON, {x + 1, y});
  view.OnMouseMove(plat::MK_LBUTTON, {x + w + 1, y});
  view.OnLButtonUp(0, {x + w + 1, y});
  EXPECT_EQ(l.Marked(), "ab [&#20013;]&#1046; cd");
  view.OnKeyDown(plat::VK_DELETE, 1, 0);
  EXPECT_EQ(l.Marked(), "ab |&#1046; cd");
}

}  // namespace
