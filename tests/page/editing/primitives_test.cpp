/*
 * Checks the low-level edit operations on a document and its page record, without a layout. Most
 * cases go through a table that compares text, caret and selection as one marked string, and also
 * whether the modified callback ran. The separate tests cover what that string can't show: buffer
 * growth, the body end offset, the noframes range, the tag test and the clamping of offsets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "marked_text.h"
#include "page/editing/primitives.h"

namespace {

using edittest::EditFixture;

struct Case {
  const char* name;
  std::string before;
  std::function<void(const PageEdit&)> op;
  std::string after;
  // Whether the callback in PageEdit ran, which is not the same as whether the text changed: the
  // rows that replace text or remove a single tag expect new text and false here.
  bool modified;
};

TEST(EditPrimitives, Table) {
  // Rows that insert at the caret pass m_nCaret itself as the place, and it ends behind the new
  // bytes; a place held in a separate variable leaves the caret alone. In the longer replacement
  // "<b>" becomes "<strong>", five bytes more, so the caret goes from 4 to 9.
  const std::vector<Case> cases = {
      {"insert at caret moves it", "ab|c", [](const PageEdit& e) { InsertText(e, "<b>", e.page.m_nCaret); },
       "ab<b>|c", true},
      {"insert elsewhere leaves caret", "a|bc",
       [](const PageEdit& e) { int p = 3; InsertText(e, "xy", p); }, "a|bcxy", true},
      {"insert empty changes nothing", "a|b", [](const PageEdit& e) { InsertText(e, "", e.page.m_nCaret); }, "a|b",
       false},
      {"insert at a stale offset is refused", "a|b", [](const PageEdit& e) { int p = 9; InsertText(e, "x", p); },
       "a|b", false},
      {"char at caret", "a|b", [](const PageEdit& e) { InsertCharAtCaret(e, 'x'); }, "ax|b", true},
      {"line break before at 0", "|ab", [](const PageEdit& e) { EnsureLineBreakBefore(e); }, "\r\n|ab", true},
      {"line break before after LF: nothing", "a\n|b", [](const PageEdit& e) { EnsureLineBreakBefore(e); }, "a\n|b",
       false},
      {"line break before moves selection", "a[b]", [](const PageEdit& e) { EnsureLineBreakBefore(e); },
       "a\r\n[b]", true},
      {"line break after at end keeps caret before it", "ab|",
       [](const PageEdit& e) { EnsureLineBreakAfter(e); }, "ab|\r\n", true},
      {"line break after before CR: nothing", "a|\rb", [](const PageEdit& e) { EnsureLineBreakAfter(e); },
       "a|\rb", false},
      {"remove tags in selection", "x[<B>a</b><b>c</b>]y",
       [](const PageEdit& e) { RemoveTagsInSelection(e, "<b>", "</b>"); }, "x[ac]y", true},
      {"replace equal length overwrites", "ab|cd",
       [](const PageEdit& e) { ReplaceTextAt(e, "a", "z", 0); }, "zb|cd", false},
      {"replace longer moves caret after it", "<b>x|y",
       [](const PageEdit& e) { ReplaceTextAt(e, "<b>", "<strong>", 0); }, "<strong>x|y", false},
      {"replace at a stale offset is refused", "<b>x|y",
       [](const PageEdit& e) { ReplaceTextAt(e, "<i>", "<em>", 0); }, "<b>x|y", false},
      {"tag before caret with white space", "a<b> \r\n|c",
       [](const PageEdit& e) { EXPECT_EQ(RemoveTagBeforeCaret(e, "<b>"), 1); }, "a|c", false},
      {"tag before caret absent", "a<i>|c",
       [](const PageEdit& e) { EXPECT_EQ(RemoveTagBeforeCaret(e, "<b>"), 0); }, "a<i>|c", false},
      {"tag after caret, letters behind", "a|</b>now",
       [](const PageEdit& e) { EXPECT_EQ(RemoveTagAfterCaret(e, "</b>"), 1); }, "a|now", false},
      {"tag after caret takes the line break", "a|</b>\r\nnow",
       [](const PageEdit& e) { EXPECT_EQ(RemoveTagAfterCaret(e, "</b>"), 1); }, "a|now", false},
      {"tag at caret", "a[<img src=x>b]",
       [](const PageEdit& e) { DeleteTagAtCaret(e); }, "a[b]", false},
      {"tag at caret without '>' takes the rest", "a|<img src", [](const PageEdit& e) { DeleteTagAtCaret(e); }, "a|",
       false},
      {"no tag at caret: refused", "a|bc>d", [](const PageEdit& e) { EXPECT_FALSE(DeleteTagAtCaret(e)); }, "a|bc>d",
       false},
  };
  for (const Case& c : cases) {
    // A new fixture for each row, so no row sees another's edits. Its body end is -1, so the table
    // says nothing about that offset.
    EditFixture f(c.before);
    bool modified = false;
    PageEdit e{f.doc, f.page, [&] { modified = true; }};
    c.op(e);
    EXPECT_EQ(f.Marked(), c.after) << c.name;
    EXPECT_EQ(modified, c.modified) << c.name;
  }
}

TEST(EditPrimitives, GrowsInWholeStepsWithinOneInsertion) {
  PageDocumentState doc;
  // 1024 letters get a capacity of 2048. The 3000 inserted below make 4024, which needs more than
  // the free room and brings the capacity to 4096 in a single call.
  doc.SetText(std::string(1024, 'a'), 0);
  ASSERT_EQ(doc.m_nCapacity, 2048);
  PageRecord page;
  SetPageDefaults(page);
  page.m_nCaret = 10;
  InsertText(PageEdit{doc, page, {}}, std::string(3000, 'b'), page.m_nCaret);
  EXPECT_EQ(doc.m_nCapacity, 4096);
  EXPECT_EQ(doc.m_nLength, 4024);
  EXPECT_EQ(page.m_nCaret, 3010);
  // The insertion covers offsets 10 to 3009, so offset 3024 must hold letters of the old tail,
  // moved up intact.
  EXPECT_EQ(std::string(doc.m_pText + 1024 + 2000, 10), "aaaaaaaaaa");
}

TEST(EditPrimitives, BodyEndFollowsTheText) {
  EditFixture f("<body>a|b</body>");
  // Offset of "</body>": six bytes of "<body>" and the two letters. Three inserted bytes make it
  // 11, the line break 13, and removing "<body>" takes it down to 7.
  f.page.m_nBodyEnd = 8;
  PageEdit e{f.doc, f.page, {}};
  InsertText(e, "xyz", f.page.m_nCaret);
  EXPECT_EQ(f.page.m_nBodyEnd, 11);
  EnsureLineBreakBefore(e);
  EXPECT_EQ(f.page.m_nBodyEnd, 13);
  // DeleteTagAtCaret needs the caret on the tag's '<', here that of "<body>".
  f.page.m_nCaret = 0;
  DeleteTagAtCaret(e);
  EXPECT_EQ(f.page.m_nBodyEnd, 7);
  EXPECT_EQ(f.Text().substr(7), "</body>");

  // A page without a body end tag keeps -1 through every primitive.
  EditFixture g("a|<b>c");
  PageEdit h{g.doc, g.page, {}};
  InsertText(h, "x", g.page.m_nCaret);
  InsertCharAtCaret(h, 'y');
  EnsureLineBreakBefore(h), EnsureLineBreakAfter(h);
  DeleteTagAtCaret(h);
  RemoveTagBeforeCaret(h, "y");
  EXPECT_EQ(g.page.m_nBodyEnd, -1);
}

TEST(EditPrimitives, TypingStaysInsideNoframesOfAPageWithoutBody) {
  EditFixture f("|<noframes>x</noframes>");
  f.page.m_nBodyStart = -1;
  // The '>' of "<noframes>" is at 9 and "</noframes>" starts at 11. The caret at 0 lies before
  // that range, so the typed letter goes in at 10 and the caret ends at 11.
  f.page.m_nNoframesStartGt = 9;
  f.page.m_nNoframesEnd = 11;
  InsertCharAtCaret(PageEdit{f.doc, f.page, {}}, 'a');
  EXPECT_EQ(f.Marked(), "<noframes>a|x</noframes>");
}

// A place behind a tag's '<' and up to its '>' is inside it; a lone '<' or
// one a '>' already closed before the place starts none.
TEST(EditPrimitives, IsInsideTag) {
  // In "a<li<br>>b" the first '<' meets another '<' before any '>', so place 2 is outside, while
  // place 6 is within "<br>". The place on the '>' itself still counts as inside, except in "<>",
  // which is no tag.
  const struct {
    const char* text;
    int pos;
    bool inside;
  } cases[] = {
      {"a<x>b", 2, true},       {"a<x>b", 3, true},      {"a<x>b", 1, false}, {"a<x>b", 4, false},
      {"a<li<br>>b", 2, false}, {"a<li<br>>b", 6, true}, {"a<>b", 2, false},  {"a < b", 3, false},
      {"<b c=1>x", 5, true},    {"", 0, false},          {"<x>", 2, true},    {"<x>", 3, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInsideTag(c.text, c.pos), c.inside) << c.text << " at " << c.pos;
}

TEST(EditPrimitives, ClampSelectionPutsStaleOffsetsBackIntoTheText) {
  PageRecord page;
  SetPageDefaults(page);
  // Both offsets lie past a text of length 10 and end at 10, so the selection becomes empty but
  // its end does not turn into -1.
  page.m_nCaret = 50, page.m_nSelEnd = 70;
  ClampSelection(page, 10);
  EXPECT_EQ(page.m_nCaret, 10);
  EXPECT_EQ(page.m_nSelEnd, 10);
  // A negative caret goes to 0, but -1 as the selection end means no selection and must stay.
  page.m_nCaret = -3, page.m_nSelEnd = -1;
  ClampSelection(page, 10);
  EXPECT_EQ(page.m_nCaret, 0);
  EXPECT_EQ(page.m_nSelEnd, -1);
}

}  // namespace
