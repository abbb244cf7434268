// The page view's key handlers called as the window calls them (no window:
// a typing layout runs at once).
#include <gtest/gtest.h>

#include <functional>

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
  l.p.doc.CopyPendingUndo();
  std::string before(l.p.doc.m_UndoText[top].get(), static_cast<size_t>(l.p.doc.m_UndoLength[top]));
  for (int i = 0; i < 3; ++i) view.OnKeyDown(plat::VK_RIGHT, 1, 0);
  l.p.doc.CopyPendingUndo();
  EXPECT_EQ(std::string(l.p.doc.m_UndoText[top].get(), static_cast<size_t>(l.p.doc.m_UndoLength[top])), before);
  EXPECT_EQ(before, "a<b></b>cdef");
  view.OnEditUndo();
  EXPECT_EQ(l.Text(), "a<b></b>cdef");
  EXPECT_FALSE(l.p.doc.IsModified());  // back to the text as loaded
}

// Keys given to the view as a user gives them: characters typed, and
// {B} Backspace, {D} Delete, {L} Left, {R} Right, {P} a pause in typing,
// {C} a command (Edit > Copy), {K} a click at the caret.
void GiveKeys(LaidOut& l, const std::string& keys) {
  CQuorinView& view = l.p.view;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != '{') {
      view.OnChar(static_cast<unsigned char>(keys[i]), 1, 0);
      continue;
    }
    const char what = keys[++i];
    ++i;  // the closing brace
    // The window gives a Backspace's character after its key.
    if (what == 'B') view.OnKeyDown(plat::VK_BACK, 1, 0), view.OnChar(8, 1, 0);
    if (what == 'D') view.OnKeyDown(plat::VK_DELETE, 1, 0);
    if (what == 'L') view.OnKeyDown(plat::VK_LEFT, 1, 0);
    if (what == 'R') view.OnKeyDown(plat::VK_RIGHT, 1, 0);
    if (what == 'P') l.p.doc.m_nUndoRunTimeMs -= kUndoRunPauseMs;
    if (what == 'C') view.OnCmdMsg(plat::ID_EDIT_COPY, plat::CmdPhase::Execute, nullptr);
    if (what == 'K') {
      view.RunPendingLayout(false);
      const plat::Point at{view.m_Page.m_ptCaret[0], view.m_Page.m_ptCaret[1] + 2};
      view.OnLButtonDown(plat::MK_LBUTTON, at);
      view.OnLButtonUp(0, at);
    }
  }
  view.RunPendingLayout(false);
}

// A run of typed characters, of Backspaces or of Deletes is one undo step;
// another kind of key, a caret move (even one that comes back), a click, a
// command or a pause ends it.
TEST(ViewKeys, ARunOfKeysIsOneUndoStep) {
  struct Case {
    std::string first, between, then;
    bool oneStep;  // one Undo takes back all the keys
  };
  const Case cases[] = {
      {"xy", "", "z", true},
      {"Hello", "", " world", true},
      {"{B}{B}", "", "{B}", true},
      {"{D}", "", "{D}{D}", true},
      {"xy", "", "{B}", false},
      {"{B}", "", "xy", false},
      {"{D}", "", "{B}", false},
      {"x", "{L}{R}", "y", false},
      {"x", "{P}", "y", false},
      {"x", "{C}", "y", false},
      {"x", "{K}", "y", false},
  };
  for (const Case& c : cases) {
    const std::string label = c.first + c.between + c.then;
    LaidOut l("<html><body>\r\n<p>One two|s three.\r\n<p>Four.\r\n</body></html>");
    const std::string original = l.Text();
    GiveKeys(l, c.first);
    const std::string afterFirst = l.Text();
    GiveKeys(l, c.between + c.then);
    ASSERT_NE(l.Text(), afterFirst) << label;
    l.p.view.OnEditUndo();
    EXPECT_EQ(l.Text(), c.oneStep ? original : afterFirst) << label;
    l.p.view.OnEditUndo();
    EXPECT_EQ(l.Text(), original) << label;
  }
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

// The garden table of three rows, the caret marked in the words given
// ("So|uth"); it ends the page.
std::string Garden(const std::string& marked, const std::string& before = "") {
  std::string text =
      "<html><body>\r\n" + before + "<p>Garden\r\n<table border=1>\r\n<tr><td>Season</td><td>Bed</td><td>Plants</td></tr>\r\n"
      "<tr><td>Spring</td><td>North</td><td>Tulips</td></tr>\r\n"
      "<tr><td>Summer</td><td>South</td><td>Roses<br>and lilies</td></tr>\r\n</table>\r\n</body></html>";
  std::string plain = marked;
  plain.erase(plain.find('|'), 1);
  text.replace(text.find(plain), plain.size(), marked);
  return text;
}

// A table row is one line of the page, but Home and End (with Shift too)
// stay in the line of the cell that holds the caret.
TEST(ViewKeys, HomeAndEndStayInTheCaretsCell) {
  struct Case {
    const char* at;
    unsigned key;
    bool shift;
    std::string around;  // what the caret or selection marks in the text afterwards
  };
  const Case cases[] = {
      {"So|uth", plat::VK_END, false, "<td>South|</td>"},
      {"So|uth", plat::VK_HOME, false, "<td>|South</td>"},
      {"Ro|ses", plat::VK_HOME, false, "<td>|Roses<br>"},
      {"Ro|ses", plat::VK_END, false, "<td>Roses|<br>"},
      {"So|uth", plat::VK_END, true, "<td>So[uth]</td>"},
      {"So|uth", plat::VK_HOME, true, "<td>[So]uth</td>"},
      {"Ro|ses", plat::VK_HOME, true, "<td>[Ro]ses<br>"},
  };
  for (const Case& c : cases) {
    LaidOut l(Garden(c.at));
    {
      const KeyState keys(c.shift, false);
      l.p.view.OnKeyDown(c.key, 1, 0);
    }
    EXPECT_NE(l.Marked().find(c.around), std::string::npos) << c.at << " " << c.key << " " << c.shift << "\n"
                                                            << l.Marked();
  }
  // End, then typing: the letter ends the cell's text.
  LaidOut l(Garden("So|uth"));
  l.p.view.OnKeyDown(plat::VK_END, 1, 0);
  l.p.view.OnChar('X', 1, 0);
  EXPECT_NE(l.Text().find("<td>SouthX</td>"), std::string::npos) << l.Text();
  // The second line of a cell ends at the cell's end.
  LaidOut lilies(Garden("and li|lies"));
  lilies.p.view.OnKeyDown(plat::VK_HOME, 1, 0);
  lilies.p.view.OnChar('Y', 1, 0);
  lilies.p.view.OnKeyDown(plat::VK_END, 1, 0);
  lilies.p.view.OnChar('Z', 1, 0);
  EXPECT_NE(lilies.Text().find("<br>Yand liliesZ</td>"), std::string::npos) << lilies.Text();
}

// Ctrl+End on a page that ends with a table puts the caret after the table,
// where the Right key from the end of its last cell puts it.
TEST(ViewKeys, CtrlEndOnAPageEndingWithATableGoesAfterIt) {
  // Also on a page longer than the window, whose table the last paint did not reach.
  std::string lines;
  for (int i = 0; i < 60; ++i) lines += "Line " + std::to_string(i) + "<br>\r\n";
  int afterTable = -1;
  for (const std::string& before : {std::string(), lines}) {
    LaidOut l(Garden("|Garden", before));
    {
      const KeyState ctrl(false, true);
      l.p.view.OnKeyDown(plat::VK_END, 1, 0);
    }
    if (before.empty()) afterTable = l.page().m_nCaret;
    EXPECT_NE(l.Marked().find("</table>\r\n|</body>"), std::string::npos) << l.Marked();
    l.p.view.OnChar('X', 1, 0);
    const std::string text = l.Text();
    EXPECT_GT(text.find('X'), text.find("</table>")) << text;
    EXPECT_LT(text.find('X'), text.find("</body>")) << text;
  }
  // The same place as Right from the end of the last cell.
  LaidOut right(Garden("and lilies|"));
  right.p.view.OnKeyDown(plat::VK_RIGHT, 1, 0);
  EXPECT_EQ(right.page().m_nCaret, afterTable) << right.Marked();
}

// End, Enter at the end of a marquee's text, as after a heading: the new
// paragraph and what is typed stand after the marquee, not scrolling in it.
TEST(ViewKeys, EnterAtTheEndOfAMarqueesTextStartsAParagraphAfterIt) {
  LaidOut l("<html><body>\r\nTop <marquee>Ne|ws </marquee>\r\n</body></html>");
  CQuorinView& view = l.p.view;
  view.OnKeyDown(plat::VK_END, 1, 0);
  for (const char c : std::string("\rAfter")) view.OnChar(static_cast<unsigned char>(c), 1, 0);
  EXPECT_EQ(l.Text(), "<html><body>\r\nTop <marquee>News </marquee>\r\n<p>After\r\n</body></html>");
}

// Bringing the caret of an empty paragraph before a table into view shows
// the paragraph's line above the table, where the caret is drawn, not only
// the table's top.
TEST(ViewKeys, TheCaretBeforeATableIsScrolledIntoViewWhereItIsDrawn) {
  std::string body;
  for (int i = 0; i < 60; ++i) body += "<p>Paragraph " + std::to_string(i) + ".\r\n";
  LaidOut l("<html><body>\r\n" + body + "Text\r\n<p>|\r\n<table border><tr><td>cell</td></tr></table>\r\n" + body +
            "</body></html>");
  CQuorinView& view = l.p.view;
  const PageRecord& page = l.page();
  // The layout's own place of the table (a paint that stopped above it
  // counted no table).
  ASSERT_FALSE(page.m_TableY.empty());
  const int tableY = page.m_TableY[0];
  ASSERT_LT(page.m_ptCaret[1], tableY);
  view.ScrollToPosition({0, tableY});
  view.ScrollCaretIntoView();
  EXPECT_LE(view.GetScrollPosition().y, page.m_ptCaret[1]);
}

}  // namespace

namespace {

// A form that ends the page with a text area or a selection as its last
// field, as Insert > Form leaves it, with text before it or none: a click
// in the empty page below it and Ctrl+End both put the caret after the
// form, and what is typed follows it rather than going into the field.
TEST(ViewKeys, ClickBelowAndCtrlEndAfterAFormThatEndsThePageTypeAfterIt) {
  // The caret inside the field, where the insert used to leave it.
  const std::string fields[] = {
      "<textarea name=\"textarea1\">|</textarea>",
      "<textarea name=\"notes\" rows=2>|Dear Sir,\r\nkind regards</textarea>",
      "<select name=\"select1\">|\r\n<option>red\r\n<option>green</select>",
  };
  const std::function<void(CQuorinView&)> gestures[] = {
      [](CQuorinView& view) {
        const int below = view.GetTotalSize().cy - 5;
        view.OnLButtonDown(plat::MK_LBUTTON, {30, below});
        view.OnLButtonUp(0, {30, below});
      },
      [](CQuorinView& view) {
        KeyState ctrl(false, true);
        view.OnKeyDown(plat::VK_END, 1, 0);
      },
  };
  for (const std::string& before : {std::string("<p>Top\r\n"), std::string()}) {
    for (const std::string& field : fields) {
      for (size_t g = 0; g < std::size(gestures); ++g) {
        SCOPED_TRACE(before + field + (g ? " Ctrl+End" : " click"));
        LaidOut l("<html><body>\r\n" + before + "<form method=\"POST\">\r\n" + field + "\r\n</form>\r\n</body></html>");
        gestures[g](l.p.view);
        EXPECT_NE(l.Marked().find("</form>\r\n|</body>"), std::string::npos) << l.Marked();
        l.p.view.OnChar('X', 1, 0);
        EXPECT_NE(l.Text().find("</form>\r\nX</body>"), std::string::npos) << l.Text();
      }
    }
  }
}

}  // namespace
