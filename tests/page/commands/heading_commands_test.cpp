// Text > Header Type and Normal Text on paragraphs and selections, and
// Header Properties: exact bytes, caret and selection afterwards.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "page/commands/headings.h"
#include "page/dialogs/paragraph_dialogs.h"
#include "page/editing/undo.h"
#include "page/engine/ascii_text.h"
#include "page/engine/page_record.h"
#include "page/engine/tag_scanner.h"

namespace {

using cmdtest::CommandPage;

struct HeadingCase {
  const char* before;
  int level;  // 0: Normal Text
  const char* after;
};

TEST(Headings, SetLevelAndNormalTextWriteTheseBytes) {
  const HeadingCase cases[] = {
      // A paragraph that a p opens: the p becomes the heading, with its attributes quoted.
      {"<body>\r\n<p>He|llo\r\n</body>", 1, "<body>\r\n<h1>He|llo\r\n</h1>\r\n</body>"},
      {"<body>\r\n<p class=x title='a'>A|b\r\n</body>", 2,
       "<body>\r\n<h2 class=\"x\" title=\"'a'\">A|b\r\n</h2>\r\n</body>"},
      {"<body>\r\n<p>A|b\r\n<p>Next\r\n</body>", 4, "<body>\r\n<h4>A|b\r\n</h4>\r\nNext\r\n</body>"},
      // The element the caret was in is closed first.
      {"<body>\r\n<address>\r\n<p>A|b\r\n</address>\r\n</body>", 1,
       "<body>\r\n<address>\r\n</address>\r\n<h1>A|b\r\n</h1>\r\n</body>"},
      {"<body>\r\n<pre>\r\n<p>A|b\r\n</pre>\r\n</body>", 3, "<body>\r\n<pre>\r\n</pre>\r\n<h3>A|b\r\n</h3>\r\n</body>"},
      {"<body>\r\n<h2>\r\n<p>A|b\r\n</h2>\r\n</body>", 1, "<body>\r\n<h2>\r\n</h2>\r\n<h1>A|b\r\n</h1>\r\n</body>"},
      // A heading of another level changes its level.
      {"<body>\r\n<h1>A|b</h1>\r\n</body>", 3, "<body>\r\n<h3>A|b</h3>\r\n</body>"},
      // Text right inside the body.
      {"<body>\r\nA|b\r\n</body>", 1, "<body>\r\n<h1>A|b\r\n</h1>\r\n</body>"},
      // An empty paragraph gets an empty heading with the caret inside.
      {"<body>\r\n<p>|\r\n</body>", 5, "<body>\r\n<p>\r\n<h5>|</h5>\r\n</body>"},
      // So does an empty body; the page's end tags stay as they were.
      {"<body>|\r\n</body>\r\n</html>\r\n", 1, "<body>\r\n<h1>|</h1>\r\n</body>\r\n</html>\r\n"},
      // A selection becomes the heading; the selection stays on it.
      {"<body>\r\n<p>[Ab]c\r\n</body>", 2, "<body>\r\n<p>\r\n<h2>[Ab]</h2>c\r\n</body>"},
      // A selection inside a heading of another level: that heading is closed
      // before it and opened again after it.
      {"<body>\r\n<h1>ab[cd]ef</h1>\r\n</body>", 2,
       "<body>\r\n<h1>ab</h1>\r\n<h2>[cd]</h2>\r\n<h1>ef</h1>\r\n</body>"},
      // Headings inside the selection go; the same level at both ends just continues.
      {"<body>\r\n<h2>a[b</h2>\r\n<h3>c]d</h3>\r\n</body>", 2,
       "<body>\r\n<h2>a[b\r\nc]</h2>\r\n<h3>d</h3>\r\n</body>"},
      {"<body>\r\n<h1>ab[cd]ef</h1>\r\n</body>", 0, "<body>\r\n<h1>ab</h1>\r\n[cd]\r\n<h1>ef</h1>\r\n</body>"},
      // Normal Text: the heading goes, the text stays.
      // The cancelled end tag takes its line break with it.
      {"<body>\r\n<h1>A|b</h1>\r\n</body>", 0, "<body>\r\nA|b</body>"},
      {"<body>\r\n<address>\r\n<p>A|b\r\n</address>\r\n</body>", 0,
       "<body>\r\n<address>\r\n</address>\r\nA|b\r\n\r\n</body>"},
  };
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before);
    const CommandContext ctx = page.Context();
    const bool changed = c.level ? SetHeadingLevel(ctx, c.level) : SetNormalText(ctx);
    EXPECT_TRUE(changed);
    EXPECT_EQ(page.Marked(), c.after);
  }
}

TEST(Headings, OneCommandIsOneUndoStep) {
  CommandPage page("<body>\r\n<p>He|llo\r\n</body>");
  ASSERT_TRUE(SetHeadingLevel(page.Context(), 1));
  UndoSelection restored;
  ASSERT_TRUE(RestoreUndoSnapshot(page.p.doc, restored));
  EXPECT_EQ(page.Text(), "<body>\r\n<p>Hello\r\n</body>");
  EXPECT_EQ(restored.caret, 13);
  EXPECT_FALSE(CanUndo(page.p.doc));
}

TEST(Headings, NormalTextOutsideAnyHeadingDoesNothing) {
  CommandPage page("<body>\r\n<p>He|llo\r\n</body>");
  EXPECT_FALSE(SetNormalText(page.Context()));
  EXPECT_EQ(page.Marked(), "<body>\r\n<p>He|llo\r\n</body>");
  EXPECT_FALSE(CanUndo(page.p.doc));
}

TEST(Headings, HeaderPropertiesRewritesTheStartTagAndTheNextEndTag) {
  struct Case {
    const char* before;  // caret at the heading's '<'
    int size, alignment, result;
    const char* after;
  };
  const Case cases[] = {
      {"<body>\r\n|<h2 id=a align=left>Title</h2>\r\n</body>", 3, 2, plat::IDOK,
       "<body>\r\n<h4 align=right id=\"a\">|Title</h4>\r\n</body>"},
      {"<body>\r\n|<H1>Title</H1>\r\n</body>", 0, 1, 1028, "<body>\r\n<h1 align=center>|Title</H1>\r\n</body>"},
      {"<body>\r\n|<h3 align=center>T</h3>\r\n</body>", 2, 1, plat::IDCANCEL,
       "<body>\r\n|<h3 align=center>T</h3>\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before);
    std::string name, attrs;
    ParseTag(page.p.doc.m_pText, page.p.doc.m_nLength, page.page().m_nCaret, name, attrs);
    cmdtest::ScriptedDialogs dialogs;
    dialogs.Expect(CHeaderPropertiesDlg::IDD, [&](plat::Dialog& d) {
      auto& h = static_cast<CHeaderPropertiesDlg&>(d);
      h.m_nSize = c.size;
      h.m_nAlignment = c.alignment;
      return c.result;
    });
    EditHeadingProperties(page.Context(), AsciiLowered(name), attrs);
    EXPECT_EQ(g_LastDialogResult, c.result);
    EXPECT_EQ(page.Marked(), c.after);
  }
}

TEST(Headings, HeaderPropertiesPresetsSizeAndAlignmentFromTheTag) {
  CommandPage page("<body>\r\n|<h5 ALIGN=Right>T</h5>\r\n</body>");
  cmdtest::ScriptedDialogs dialogs;
  dialogs.Expect(CHeaderPropertiesDlg::IDD, [](plat::Dialog& d) {
    auto& h = static_cast<CHeaderPropertiesDlg&>(d);
    EXPECT_EQ(h.m_nSize, 4);
    EXPECT_EQ(h.m_nAlignment, 2);
    return plat::IDCANCEL;
  });
  EditHeadingProperties(page.Context(), "h5", std::string("align\0Right\0\0", 13));
}

TEST(EditTransaction, FailPutsTextCaretAndUndoRingBack) {
  CommandPage page("<body>\r\n<p>He|llo\r\n</body>");
  ASSERT_TRUE(SetHeadingLevel(page.Context(), 2));  // one step on the ring
  const std::string text = page.Text();
  const int top = page.undoTop();
  {
    const CommandContext ctx = page.Context();
    EditTransaction tx(ctx);
    int pos = 0;
    InsertText(ctx.edit, "junk", pos);
    page.page().m_nCaret = 1;
    tx.Fail();
  }
  EXPECT_EQ(page.Text(), text);
  EXPECT_EQ(page.undoTop(), top);
  UndoSelection restored;
  ASSERT_TRUE(RestoreUndoSnapshot(page.p.doc, restored));
  EXPECT_EQ(page.Text(), "<body>\r\n<p>Hello\r\n</body>") << "the earlier step is still the newest";
}

}  // namespace
