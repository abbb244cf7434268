// Paragraph alignment and Text > Division: exact bytes at both ends of the
// block, in both settings of the centre element.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "page/commands/alignment.h"
#include "page/commands/paragraph_engine.h"
#include "page/dialogs/paragraph_dialogs.h"
#include "page/editing/undo.h"
#include "platform/framework/cmd_ui.h"

namespace {

using cmdtest::CommandPage;
using cmdtest::ScriptedDialogs;

struct CenterSetting {
  explicit CenterSetting(int on) { GetPageCommandServices().useCenterTag = on; }
  ~CenterSetting() { GetPageCommandServices().useCenterTag = 1; }
};

TEST(Alignment, SetsTheBlockAtTheCaret) {
  struct Case {
    const char* before;
    int alignment, useCenterTag;
    const char* after;  // text only
  };
  const Case cases[] = {
      // A p with text only becomes a centre element on its own line.
      {"<body>\r\n<p>Te|xt\r\n</body>", kAlignCenter, 1, "<body>\r\n<center>\r\nText\r\n</center>\r\n</body>"},
      {"<body>\r\n<p>Te|xt\r\n</body>", kAlignCenter, 0,
       "<body>\r\n<div align=center>\r\nText\r\n</div>\r\n</body>"},
      {"<body>\r\n<p>Te|xt\r\n</body>", kAlignRight, 1, "<body>\r\n<div align=right>\r\nText\r\n</div>\r\n</body>"},
      // A paragraph closed by its end tag keeps being a paragraph.
      {"<body>\r\n<p align=right>Te|xt</p>\r\n</body>", kAlignLeft, 1,
       "<body>\r\n<p align=left>\r\nText</p>\r\n</body>"},
      // A heading with its end tag is aligned by its own start tag.
      {"<body>\r\n<h2 id=a>Ti|tle</h2>\r\n</body>", kAlignRight, 1,
       "<body>\r\n<h2 align=right id=\"a\">Title</h2>\r\n</body>"},
      {"<body>\r\n<h2 align=right>Ti|tle</h2>\r\n</body>", kAlignLeft, 1, "<body>\r\n<h2>Title</h2>\r\n</body>"},
      // A tag in upper case is known only as a block tag.
      {"<body>\r\n<P>Te|xt\r\n</body>", kAlignCenter, 1, "<body>\r\n<center>\r\n<P>Text\r\n</center>\r\n</body>"},
      // A centred div becomes right-aligned: its own tags change.
      {"<body>\r\n<div align=center>\r\nTe|xt\r\n</div>\r\n</body>", kAlignRight, 1,
       "<body>\r\n<div align=right>\r\nText\r\n</div>\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CenterSetting setting(c.useCenterTag);
    CommandPage page(c.before);
    EXPECT_TRUE(SetBlockAlignment(page.Context(), c.alignment));
    EXPECT_EQ(page.Text(), c.after);
    EXPECT_EQ(page.page().m_nSelEnd, -1);
  }
}

// Where each kind of block starts and ends, what encloses it and what
// follows it; the caret ends before the end tag put in (or stays where the
// end was found when none is).
TEST(Alignment, BothEndsOfEachKindOfBlock) {
  struct Case {
    const char* before;
    int alignment;
    const char* after;  // marked
  };
  const Case cases[] = {
      // A centre element: its own tags go; unaligned, its start tag becomes a
      // paragraph and its end tag stays (no open tag was written to match).
      {"<body>\r\n<center>\r\nTe|xt\r\n</center>\r\n</body>", kAlignRight,
       "<body>\r\n<div align=right>\r\nText\r\n|</div>\r\n</body>"},
      {"<body>\r\n<center>\r\nTe|xt\r\n</center>\r\n</body>", kAlignNone,
       "<body>\r\n<p>\r\nText\r\n|</center>\r\n</body>"},
      // A div: its tags are replaced, or kept for left and right alignment;
      // unaligned, both become paragraph tags.
      {"<body>\r\n<div align=right>\r\nTe|xt\r\n</div>\r\n</body>", kAlignNone,
       "<body>\r\n<p>\r\nTex|t\r\n<p>\r\n</body>"},
      {"<body>\r\n<div align=right>\r\nTe|xt\r\n</div>\r\n</body>", kAlignCenter,
       "<body>\r\n<center>\r\nText\r\n|</center>\r\n</body>"},
      {"<body>\r\n<div align=right>\r\nTe|xt\r\n</div>\r\n</body>", kAlignLeft,
       "<body>\r\n<div align=left>\r\nText\r\n|</div>\r\n</body>"},
      // A div inside a div: the outer one is opened again after the block.
      {"<body>\r\n<div>\r\nTe|xt\r\n<div>\r\ninner\r\n</div>\r\n</div>\r\n</body>", kAlignRight,
       "<body>\r\n<div align=right>\r\nText\r\n|</div>\r\n<div align=left>\r\n<div>\r\ninner\r\n</div>\r\n</div>\r\n"
       "</body>"},
      {"<body>\r\n<div>\r\nTe|xt\r\n<div>\r\ninner\r\n</div>\r\n</div>\r\n</body>", kAlignNone,
       "<body>\r\n<p>\r\nText\r\n|<div align=left>\r\n<div>\r\ninner\r\n</div>\r\n</div>\r\n</body>"},
      // A paragraph followed by another keeps being a paragraph.
      {"<body>\r\n<p>Te|xt\r\n<p>More\r\n</body>", kAlignCenter,
       "<body>\r\n<p align=center>\r\nText\r\n|<p>More\r\n</body>"},
      {"<body>\r\n<p align=right>Te|xt\r\n<p>More\r\n</body>", kAlignNone,
       "<body>\r\n<p>\r\nText\r\n|<p>More\r\n</body>"},
      // A paragraph inside a centre element ends at its end tag.
      {"<body>\r\n<center>\r\n<p>Te|xt</p>\r\n</center>\r\n</body>", kAlignRight,
       "<body>\r\n<center>\r\n<p align=right>\r\nText|</p>\r\n</center>\r\n</body>"},
      // A heading without its end tag: the block runs to the next paragraph.
      {"<body>\r\n<h1>Ti|tle\r\n<p>x\r\n</body>", kAlignRight,
       "<body>\r\n<h1>\r\n<div align=right>\r\nTitle\r\n|</div>\r\nx\r\n</body>"},
      // Tables, cells and lists end the block.
      {"<body>\r\n<p>Te|xt\r\n<table><tr><td>x</td></tr></table>\r\n</body>", kAlignRight,
       "<body>\r\n<div align=right>\r\nText\r\n|</div>\r\n<table><tr><td>x</td></tr></table>\r\n</body>"},
      {"<body>\r\n<table><tr><td>Ce|ll</td></tr></table>\r\n</body>", kAlignCenter,
       "<body>\r\n<table><tr><td>\r\n<center>\r\nCell\r\n|</center>\r\n</td></tr></table>\r\n</body>"},
      {"<body>\r\nTe|xt\r\n<ul><li>a</ul>\r\n</body>", kAlignRight,
       "<body>\r\n<div align=right>\r\nText\r\n|</div>\r\n<ul><li>a</ul>\r\n</body>"},
      // Past a block tag, text ends the block at both sides.
      {"<body>\r\nab\r\n<blockquote>c|d</blockquote>\r\nef\r\n</body>", kAlignCenter,
       "<body>\r\nab\r\n<center>\r\n<blockquote>cd</blockquote>\r\n|</center>\r\nef\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before);
    EXPECT_TRUE(SetBlockAlignment(page.Context(), c.alignment));
    EXPECT_EQ(page.Marked(), c.after);
  }
}

TEST(Alignment, NoBoundaryBeforeTheCaretChangesNothingAndLeavesNoStep) {
  CommandPage page("Te|xt");
  EXPECT_FALSE(SetBlockAlignment(page.Context(), kAlignCenter));
  EXPECT_EQ(page.Marked(), "Te|xt");
  EXPECT_FALSE(CanUndo(page.p.doc));
}

TEST(Alignment, GetBlockAlignmentReadsTheInnermostBlock) {
  struct Case {
    const char* page;
    int expected;
  };
  const Case cases[] = {
      {"<body>\r\n<p>Te|xt\r\n</body>", 0},
      {"<body>\r\n<p align=RIGHT>Te|xt\r\n</body>", 3},
      {"<body>\r\n<div>Te|xt</div>\r\n</body>", 1},
      {"<body>\r\n<center>\r\n<h1>Te|xt</h1>\r\n</center>\r\n</body>", 2},
      {"<body>\r\n<div align=center>\r\n</div>Te|xt\r\n</body>", 0},
  };
  for (const Case& c : cases) {
    CommandPage page(c.page);
    int offset = -1;
    EXPECT_EQ(GetBlockAlignment(page.Text(), page.page(), offset), c.expected) << c.page;
  }
}

TEST(Alignment, AlignRightInRightAlignedTextDoesNothing) {
  CommandPage page("<body>\r\n<div align=right>\r\nTe|xt\r\n</div>\r\n</body>");
  ASSERT_NE(page.page().m_nStyleAtCaret & kStyleRight, 0);
  const std::string before = page.Text();
  EXPECT_TRUE(page.p.view.OnCmdMsg(33132, plat::CmdPhase::Execute, nullptr));
  EXPECT_EQ(page.Text(), before);
  EXPECT_FALSE(CanUndo(page.p.doc));
}

TEST(Division, WithoutAndWithASelection) {
  struct Case {
    const char* before;
    int choice;
    const char* after;
  };
  const Case cases[] = {
      {"<body>\r\nx|y\r\n</body>", 0, "<body>\r\nx\r\n<div align=left>|</div>\r\ny\r\n</body>"},
      {"<body>\r\n<p>[ab]c\r\n</body>", 1, "<body>\r\n<p>\r\n<div align=center>\r\n[ab]</div>c\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before);
    ScriptedDialogs dialogs;
    dialogs.Expect(CAlignmentDlg::IDD, [&](plat::Dialog& d) {
      EXPECT_EQ(static_cast<CAlignmentDlg&>(d).m_nAlignment, 0);
      static_cast<CAlignmentDlg&>(d).m_nAlignment = c.choice;
      return plat::IDOK;
    });
    EXPECT_TRUE(InsertDivision(page.Context()));
    EXPECT_EQ(page.Marked(), c.after);
  }
}

}  // namespace
