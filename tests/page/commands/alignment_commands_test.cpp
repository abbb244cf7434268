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
  ASSERT_NE(page.page().m_nStyleAtCaret & 0x8, 0);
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
