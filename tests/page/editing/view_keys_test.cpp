// The page view's key handlers called as the window calls them (no window:
// a typing layout runs at once).
#include <gtest/gtest.h>

#include "marked_text.h"
#include "page/editing/tokens.h"
#include "page/editing/undo.h"
#include "platform/framework/input.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/window.h"

namespace {

using edittest::LaidOut;

struct KeyState {
  KeyState(bool shift, bool ctrl) { plat::SetKeyStateForTests(shift, ctrl); }
  ~KeyState() { plat::SetKeyStateForTests(false, false); }
};

TEST(ViewKeys, ArrowsLeaveTheUndoHistoryAloneUnlessTheyTidy) {
  LaidOut l("a<b>|</b>cdef");
  CQuorinView& view = l.p.view;
  view.OnKeyDown(plat::VK_RIGHT, 1, 0);  // removes the empty pair: one snapshot
  EXPECT_EQ(l.Text(), "acdef");
  EXPECT_TRUE(CanUndo(l.p.doc));
  EXPECT_TRUE(l.p.doc.IsModified());
  const int top = l.p.doc.m_nUndoTop;
  std::string before(l.p.doc.m_UndoText[top].get(), static_cast<size_t>(l.p.doc.m_UndoLength[top]));
  for (int i = 0; i < 3; ++i) view.OnKeyDown(plat::VK_RIGHT, 1, 0);
  EXPECT_EQ(std::string(l.p.doc.m_UndoText[top].get(), static_cast<size_t>(l.p.doc.m_UndoLength[top])), before);
  EXPECT_EQ(before, "a<b></b>cdef");
  view.OnEditUndo();
  EXPECT_EQ(l.Text(), "a<b></b>cdef");
  EXPECT_FALSE(l.p.doc.IsModified());  // back to the text as loaded
}

TEST(ViewKeys, ShiftArrowsSelectAndTypingReplacesTheSelection) {
  LaidOut l("ab|cdef");
  CQuorinView& view = l.p.view;
  {
    KeyState shift(true, false);
    view.OnKeyDown(plat::VK_RIGHT, 1, 0);
    view.OnKeyDown(plat::VK_RIGHT, 1, 0);
  }
  EXPECT_EQ(l.Marked(), "ab[cd]ef");
  view.OnChar('X', 1, 0);
  EXPECT_EQ(l.Marked(), "abX|ef");
  view.OnKeyDown(plat::VK_BACK, 1, 0);
  view.OnKeyDown(plat::VK_DELETE, 1, 0);
  EXPECT_EQ(l.Marked(), "ab|f");
}

TEST(ViewKeys, BrowseViewsWithTheirOwnTextRefuseEdits) {
  LaidOut l("ab|c");
  CQuorinView& view = l.p.view;
  view.m_Browse.m_bBrowseMode = 1;
  std::string own = "xyz";
  view.m_Page.m_pOwnText = own.data();
  view.m_Page.m_nOwnTextLength = 3;
  view.OnChar('q', 1, 0);
  view.OnEditPaste();
  view.OnEditCut();
  view.OnEditUndo();
  EXPECT_EQ(l.Text(), "abc");
  plat::CmdUI ui(plat::ID_EDIT_PASTE);
  view.OnUpdateEditPaste(ui);
  EXPECT_FALSE(ui.enabled());
  view.m_Page.m_pOwnText = nullptr;
  view.m_Browse.m_bBrowseMode = 0;
}

// The caret's line after typing at the end of a page taller than the window
// is in sight: the layout the typing waits for answers its scroll request.
TEST(ViewKeys, TypingAtTheEndOfALongPageKeepsTheCaretInSight) {
  std::string body;
  for (int i = 0; i < 200; ++i) body += "<p>Paragraph " + std::to_string(i) + ".";
  std::string words;
  for (int i = 0; i < 60; ++i) words += "ab ";
  for (const std::string& typed : {std::string("\rY"), words}) {
    LaidOut l("<html><body>" + body + "|</body></html>");
    CQuorinView& view = l.p.view;
    view.OnKeyDown(plat::VK_END, 1, 0);  // the caret's line at the window's bottom
    for (const char c : typed) view.OnChar(static_cast<unsigned char>(c), 1, 0);
    view.RunPendingLayout(false);
    const int k = TokenAt(l.page(), l.Text(), l.page().m_nCaret - 1);
    ASSERT_GE(k, 0);
    const int top = l.page().m_TokenTop[static_cast<size_t>(k)];
    const int y = view.GetScrollPosition().y;
    EXPECT_GE(top, y) << typed;
    EXPECT_LE(top + l.page().m_TokenHeight[static_cast<size_t>(k)], y + view.GetClientRect().Height()) << typed;
  }
}

}  // namespace
