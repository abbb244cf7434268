// The page view's pointer without a window: the cursor it asks for, and a
// press inside the selection that starts a drag-move.
#include <gtest/gtest.h>

#include "marked_text.h"
#include "page/editing/image_map.h"
#include "page/view/input/pointer_choices.h"
#include "page/view_support/hosted_window.h"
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
  // Released inside the selection: nothing moves, the selection collapses.
  view.OnLButtonUp(0, {l.page().m_TokenX[two] + 3, l.page().m_TokenY[two] + 2});
  EXPECT_EQ(l.Text(), "one two three");
  EXPECT_EQ(l.page().m_nSelEnd, -1);
  EXPECT_EQ(l.page().m_bDragMove, 0);
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  // The press at the selection's end offset is outside it.
  l.page().m_nCaret = two, l.page().m_nSelEnd = three - 1;
  view.OnLButtonDown(plat::MK_LBUTTON, {l.page().m_TokenX[three] - 1, l.page().m_TokenY[three] + 2});
  EXPECT_EQ(l.page().m_bDragMove, 0);
  EXPECT_EQ(l.page().m_nSelEnd, -1);
  view.OnLButtonUp(0, {l.page().m_TokenX[three] - 1, l.page().m_TokenY[three] + 2});
}

// A view with no window of its own (only its handlers run) is under no
// pointer but its own points: a drag-move started in it drops in it, never
// into a window that shows at the same screen point.
TEST(PageMouse, ADragMoveInAViewWithNoWindowDropsInThatView) {
  LaidOut shown("one two three");
  pvtest::HostedWindow window(shown.p.view, 400, 300);
  LaidOut l("one [two] three");
  CQuorinView& view = l.p.view;
  const int two = pvtest::TokenOf(l.page(), l.Text(), "two");
  const int three = pvtest::TokenOf(l.page(), l.Text(), "three");
  view.OnLButtonDown(plat::MK_LBUTTON, {l.page().m_TokenX[two] + 3, l.page().m_TokenY[two] + 2});
  view.OnLButtonUp(0, {l.page().m_TokenX[three] + l.page().m_TokenWidth[three], l.page().m_TokenY[three] + 2});
  EXPECT_EQ(l.Marked(), "one  three[two]");
  EXPECT_EQ(shown.Text(), "one two three");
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

// A point on a character's right half stands after it, one on its left half
// before it: for a click, for the end of a drag, in the page view and in the
// test view alike, for a character beyond Windows-1252 as for a letter.
TEST(PageMouse, APointOnACharactersRightHalfStandsAfterIt) {
  for (const int browse : {0, 1}) {
    LaidOut l("<p>Last word &#20013;&#1046; end");
    CQuorinView& view = l.p.view;
    view.m_Browse.m_bBrowseMode = browse;
    const PageRecord& page = l.page();
    const int last = pvtest::TokenOf(page, l.Text(), "Last");
    ASSERT_GE(last, 0);
    const int x = page.m_TokenX[last], y = page.m_TokenY[last] + 2, start = page.m_TokenStart[last];
    // The right edge of each letter of "Last".
    int edge[4], sum = x;
    for (int i = 0; i < 4; ++i) edge[i] = sum += page.m_CharWidths[static_cast<size_t>(start + i)];
    auto click = [&](int px) {
      view.OnLButtonDown(plat::MK_LBUTTON, {px, y});
      view.OnLButtonUp(0, {px, y});
      return l.Marked();
    };
    EXPECT_EQ(click(edge[3] - 1), "<p>Last| word &#20013;&#1046; end") << browse;
    EXPECT_EQ(click(edge[2] + 1), "<p>Las|t word &#20013;&#1046; end") << browse;
    EXPECT_EQ(click(x + 1), "<p>|Last word &#20013;&#1046; end") << browse;
    const int wide = pvtest::TokenOf(page, l.Text(), "&#20013;&#1046;");
    ASSERT_GE(wide, 0);
    const int w = page.m_CharWidths[static_cast<size_t>(page.m_TokenStart[wide])];
    EXPECT_EQ(click(page.m_TokenX[wide] + w - 1), "<p>Last word &#20013;|&#1046; end") << browse;
    if (browse) continue;
    // A drag from before the L to just past the ink of the s.
    view.OnLButtonDown(plat::MK_LBUTTON, {x, y});
    view.OnMouseMove(plat::MK_LBUTTON, {edge[2] - 1, y});
    view.OnLButtonUp(0, {edge[2] - 1, y});
    EXPECT_EQ(l.Marked(), "<p>[Las]t word &#20013;&#1046; end");
    view.OnChar('X', 1, 0);
    EXPECT_EQ(l.Marked(), "<p>X|t word &#20013;&#1046; end");
  }
}

// A click below a table that ends the page puts the caret after the table:
// what is typed there follows it rather than going into its last cell.
TEST(PageMouse, AClickBelowATableThatEndsThePageTypesAfterIt) {
  for (const std::string& before : {std::string("<p>Garden\r\n"), std::string()}) {
    LaidOut l("<html><body>\r\n" + before +
              "<table border=1><tr><td>Spring</td><td>North</td></tr><tr><td>Summer</td><td>South</td></tr></table>"
              "\r\n</body></html>");
    CQuorinView& view = l.p.view;
    ASSERT_GE(l.page().m_nTableCount, 1);
    const int below = l.page().m_TableY[0] + l.page().m_TableHeight[0] + 10;
    const int right = l.page().m_TableX[0] + l.page().m_TableWidth[0] - 5;
    view.OnLButtonDown(plat::MK_LBUTTON, {right, below});
    view.OnLButtonUp(0, {right, below});
    EXPECT_NE(l.Marked().find("</table>\r\n|</body>"), std::string::npos) << l.Marked();
    view.OnChar('X', 1, 0);
    const std::string text = l.Text();
    EXPECT_GT(text.find('X'), text.find("</table>")) << text;
    EXPECT_NE(text.find("<td>South</td>"), std::string::npos) << text;
  }
}

}  // namespace
