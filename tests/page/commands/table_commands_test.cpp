// Tables: New Table and the table and cell property routines, byte for
// byte in both rendering modes, with the caret and selection they leave.
#include <gtest/gtest.h>

#include <functional>

#include "command_fixture.h"
#include "page/commands/tables.h"
#include "page/commands/tag_rewrite.h"
#include "page/dialogs/table_dialogs.h"
#include "page/commands/element_properties.h"
#include "page/editing/undo.h"
#include "platform/ui/responder.h"

namespace {

using cmdtest::CommandPage;
using cmdtest::ScriptedDialogs;

// Scope guard for the insert setting. With dialogOnInsert at 1, NewTable inserts straight away
// without asking. The destructor writes 0 instead of the value it found, because the tests below
// script the New Table dialog without touching the setting themselves.
struct InsertWithDefaults {
  InsertWithDefaults() { GetPageCommandServices().dialogOnInsert = 1; }
  ~InsertWithDefaults() { GetPageCommandServices().dialogOnInsert = 0; }
};

TEST(NewTable, WithTheDefaultsIsOneBorderedCellWithTheCaretInside) {
  InsertWithDefaults defaults;
  // Nothing is scripted on purpose, since the insert has to get by without a dialog.
  ScriptedDialogs noDialog;
  CommandPage page("<body>\r\nab|cd\r\n</body>");
  ASSERT_TRUE(NewTable(page.Context()));
  // The table gets lines of its own, so the text line is cut at the caret: ab stays above and cd
  // moves below. BORDER stands without a value because the default border size is empty.
  EXPECT_EQ(page.Marked(), "<body>\r\nab\r\n<table BORDER>\r\n<tr><td>|</td></tr>\r\n</table>\r\ncd\r\n</body>");
}

TEST(NewTable, WritesWhatTheDialogGaveInItsOrder) {
  // One run of the dialog: choose plays the user, editing the fields before OK. In before and
  // after, | is the caret and [ ] a selection, so each comparison covers text and caret together.
  struct Case {
    const char* what;
    std::function<void(CNewTablePropertiesDlg&)> choose;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"two rows of three",
       [](CNewTablePropertiesDlg& d) {
         // The unit is left at its opening value 0, percent, so "80" is written as 80%. Attributes
         // follow the routine's fixed order, not the order of these assignments. Rows are
         // separated by an empty line, and the caret goes into the first of the 2 x 3 cells.
         d.m_strBorderSize = "2";
         d.m_strCellSpacing = "3";
         d.m_strWidth = "80";
         d.m_strRows = "2";
         d.m_strColumns = "3";
       },
       "<body>\r\nx|\r\n</body>",
       "<body>\r\nx\r\n<table BORDER = 2 cellspacing = 3 width = 80%>\r\n<tr><td>|</td><td></td><td></td></tr>\r\n"
       "\r\n<tr><td></td><td></td><td></td></tr>\r\n</table>\r\n\r\n</body>"},
      {"every piece, pixels, no border",
       [](CNewTablePropertiesDlg& d) {
         // With the border off the BORDER word is gone altogether. Unit 1 means pixels, so 300 is
         // written bare, and alignment 2 gives RIGHT.
         d.m_bBorderShown = 0;
         d.m_strCellSpacing = "1";
         d.m_strCellPadding = "4";
         d.m_strWidth = "300";
         d.m_nWidthUnit = 1;
         d.m_strHeight = "20";
         d.m_nAlignment = 2;
       },
       "<body>\r\nx|\r\n</body>",
       "<body>\r\nx\r\n<table cellspacing = 1 cellpadding = 4 width = 300 height = 20 align = RIGHT>\r\n"
       "<tr><td>|</td></tr>\r\n</table>\r\n\r\n</body>"},
      {"counts typed as text or left empty give one",
       [](CNewTablePropertiesDlg& d) {
         // The counts are plain text fields. "many" has no number in it and "" has nothing at all,
         // and both end as one row or column instead of stopping the insert.
         d.m_strRows = "many";
         d.m_strColumns = "";
         d.m_nAlignment = 1;
       },
       "<body>\r\nx|\r\n</body>",
       "<body>\r\nx\r\n<table BORDER align = LEFT>\r\n<tr><td>|</td></tr>\r\n</table>\r\n\r\n</body>"},
      {"negative counts are held at one",
       [](CNewTablePropertiesDlg& d) {
         // The lower bound: -4 rows and -1 columns are raised to 1 x 1, so there is a cell to hold
         // the caret.
         d.m_strRows = "-4";
         d.m_strColumns = "-1";
       },
       "<body>\r\nx|\r\n</body>", "<body>\r\nx\r\n<table BORDER>\r\n<tr><td>|</td></tr>\r\n</table>\r\n\r\n</body>"},
      {"a selection becomes the first cell's content and stays selected",
       [](CNewTablePropertiesDlg& d) { d.m_strColumns = "2"; },
       "<body>\r\nx[abc]y\r\n</body>",
       "<body>\r\nx\r\n<table BORDER>\r\n<tr><td>[abc]</td><td></td></tr>\r\n</table>\r\ny\r\n</body>"},
      {"a selection over two rows",
       [](CNewTablePropertiesDlg& d) {
         // A 2 x 2 table made over a selection: ab goes into the first cell and the other three
         // stay empty. The selection marks move along with the text.
         d.m_strColumns = "2";
         d.m_strRows = "2";
       },
       "<body>\r\n[ab]\r\n</body>",
       "<body>\r\n\r\n<table BORDER>\r\n<tr><td>[ab]</td><td></td></tr>\r\n\r\n<tr><td></td><td></td></tr>\r\n"
       "</table>\r\n\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPage page(c.before);
    ScriptedDialogs dialogs;
    // The handler runs in place of the user. The cast in it is unchecked and holds only because
    // the expected IDD belongs to this dialog class.
    dialogs.Expect(CNewTablePropertiesDlg::IDD, [&](plat::Dialog& d) {
      auto& t = static_cast<CNewTablePropertiesDlg&>(d);
      // The opening state is checked before choose alters it. The cases build on it: those that
      // set no unit get percent, and those that leave the border alone get BORDER. The parent
      // button is disabled, whereas the properties dialog for an existing table opens with it
      // enabled.
      EXPECT_EQ(t.m_bBorderShown, 1);
      EXPECT_EQ(t.m_nWidthUnit, 0);
      EXPECT_EQ(t.m_bDisableParent, 1);
      c.choose(t);
      return plat::IDOK;
    });
    ASSERT_TRUE(NewTable(page.Context()));
    EXPECT_EQ(page.Marked(), c.after);
  }
}

// The upper bound for rows: 99999999 is cut to 1000, which keeps a typing slip from filling the
// page. With 2 columns that makes 2000 cells. The column count stays small here, so its own limit
// is not exercised.
TEST(NewTable, HugeCountsAreHeldAtAThousand) {
  CommandPage page("<body>\r\nx|\r\n</body>");
  ScriptedDialogs dialogs;
  dialogs.Expect(CNewTablePropertiesDlg::IDD, [](plat::Dialog& d) {
    auto& t = static_cast<CNewTablePropertiesDlg&>(d);
    t.m_strRows = "99999999";
    t.m_strColumns = "2";
    return plat::IDOK;
  });
  ASSERT_TRUE(NewTable(page.Context()));
  const std::string text = page.Text();
  size_t rows = 0;
  // Counting works on the literal <tr>, so it depends on NewTable writing row tags in lower case
  // and without attributes. Restarting at p + 1 moves past the match just counted.
  for (size_t p = text.find("<tr>"); p != std::string::npos; p = text.find("<tr>", p + 1)) ++rows;
  EXPECT_EQ(rows, 1000u);
}

// The page is new and has no undo history, so CanUndo staying false shows that no snapshot was
// taken before the dialog was answered.
TEST(NewTable, CancelChangesNothingAndLeavesNoUndoStep) {
  CommandPage page("<body>\r\nx|\r\n</body>");
  ScriptedDialogs dialogs;
  dialogs.Expect(CNewTablePropertiesDlg::IDD, [](plat::Dialog&) { return plat::IDCANCEL; });
  EXPECT_FALSE(NewTable(page.Context()));
  EXPECT_EQ(page.Marked(), "<body>\r\nx|\r\n</body>");
  EXPECT_FALSE(CanUndo(page.p.doc));
}

TEST(NewTable, MovesTheTableOutOfItsAlignedBlockOrIntoANewOne) {
  // Surrounding alignment counts 0 none, 1 left, 2 centre, 3 right. That differs from
  // m_nAlignment, the table's own align attribute, where 1 is left and 2 is right. Mixing the two
  // up would turn a right-aligned table into a centred block.
  struct Case {
    const char* what;
    const char* before;
    int shown;   // the surrounding alignment the dialog opens with
    int chosen;
    // Decides how a newly written centred block is spelled: 1 gives <center>, 0 gives <div
    // align=center>. It has no bearing on Right, which is written as a division even with 1, nor
    // on an existing division that is split, which keeps its own tag.
    int useCenterTag;
    const char* after;
  };
  const Case cases[] = {
      {"a centred division is split around the table", "<body>\r\n<div align=center>ab|cd</div>\r\n</body>", 2, 0, 1,
       "<body>\r\n<div align=center>ab</div>\r\n<table BORDER>\r\n<tr><td>|</td></tr>\r\n</table>\r\n"
       "<div align=center>\r\ncd</div>\r\n</body>"},
      {"a paragraph is never left; Right wraps the table in a division",
       "<body>\r\n<p align=right>ab|\r\n</body>", 0, 3, 1,
       "<body>\r\n<p align=right>ab\r\n<div align=right>\r\n<table BORDER>\r\n<tr><td>|</td></tr>\r\n</table>\r\n"
       "\r\n</div>\r\n</body>"},
      {"Center with the centre element", "<body>\r\nab|\r\n</body>", 0, 2, 1,
       "<body>\r\nab\r\n<center>\r\n<table BORDER>\r\n<tr><td>|</td></tr>\r\n</table>\r\n\r\n</center>\r\n</body>"},
      {"Center without it", "<body>\r\nab|\r\n</body>", 0, 2, 0,
       "<body>\r\nab\r\n<div align=center>\r\n<table BORDER>\r\n<tr><td>|</td></tr>\r\n</table>\r\n\r\n</div>\r\n"
       "</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A setting shared by the whole process, so each case sets it before running the command and
    // the end of the test puts 1 back.
    GetPageCommandServices().useCenterTag = c.useCenterTag;
    CommandPage page(c.before);
    ScriptedDialogs dialogs;
    dialogs.Expect(CNewTablePropertiesDlg::IDD, [&](plat::Dialog& d) {
      auto& t = static_cast<CNewTablePropertiesDlg&>(d);
      EXPECT_EQ(t.m_nSurroundingAlignment, c.shown);
      t.m_nSurroundingAlignment = c.chosen;
      return plat::IDOK;
    });
    ASSERT_TRUE(NewTable(page.Context()));
    EXPECT_EQ(page.Marked(), c.after);
    // Moving the table can close a block, insert the table and open the block again. All of that
    // must come back with a single undo, so one restore succeeds and nothing is left after it.
    UndoSelection restored;
    ASSERT_TRUE(RestoreUndoSnapshot(page.p.doc, restored)) << "one undo step";
    EXPECT_FALSE(CanUndo(page.p.doc));
  }
  // Later tests count on 1: the rewrap test below expects <center> for a centred table and does
  // not set this itself.
  GetPageCommandServices().useCenterTag = 1;
}

TEST(TableProperties, ReadAndRewriteTheStartTagInBothModes) {
  // Mode 1 is Navigator and writes width = 50%, mode 2 is Explorer and writes width=50%. check
  // reads what the dialog was filled with from the tag, then choose edits it, and after is the
  // rewritten page.
  struct Case {
    const char* what;
    int mode;
    const char* before;
    std::function<void(CTableDialog&)> check;
    std::function<void(CTableDialog&)> choose;
    const char* after;
  };
  // OK without an edit still rewrites the tag: border becomes BORDER and the spacing follows the
  // mode.
  const auto nothing = [](CTableDialog&) {};
  const Case cases[] = {
      {"border without value and a percent width, Navigator", 1, "<body>\r\n|<table border width=50%><tr><td>a</td></tr></table>\r\n</body>",
       [](CTableDialog& d) {
         // A border attribute without a value reads as shown with an empty size, which is what
         // lets it be written back as plain BORDER. The width is split into the number 50 and unit
         // 0 for percent.
         EXPECT_EQ(d.m_bBorderShown, 1);
         EXPECT_EQ(d.m_strBorderSize, "");
         EXPECT_EQ(d.m_strWidth, "50");
         EXPECT_EQ(d.m_nWidthUnit, 0);
         EXPECT_EQ(d.m_nAlignment, 0);
       },
       nothing, "<body>\r\n|<table BORDER width = 50%><tr><td>a</td></tr></table>\r\n</body>"},
      {"the same, Explorer", 2, "<body>\r\n|<table border width=50%><tr><td>a</td></tr></table>\r\n</body>", nothing,
       nothing, "<body>\r\n|<table BORDER width=50%><tr><td>a</td></tr></table>\r\n</body>"},
      {"unedited attributes stay, quoted, after the edited ones", 1,
       "<body>\r\n|<TABLE summary=x ALIGN=right id=\"t 1\" cellpadding=2><tr><td>a</td></tr></TABLE>\r\n</body>",
       [](CTableDialog& d) {
         // No border attribute means not shown. ALIGN is found despite its upper case. The start
         // tag comes out in lower case while </TABLE> keeps its spelling, since only the start tag
         // is rewritten.
         EXPECT_EQ(d.m_bBorderShown, 0);
         EXPECT_EQ(d.m_nAlignment, 2);
         EXPECT_EQ(d.m_strCellPadding, "2");
       },
       [](CTableDialog& d) { d.m_strBorderSize = "1", d.m_bBorderShown = 1, d.m_strHeight = "9"; },
       "<body>\r\n|<table BORDER = 1 cellpadding = 2 height = 9 align = RIGHT summary=\"x\" id=\"t 1\"><tr><td>a</td></tr>"
       "</TABLE>\r\n</body>"},
      {"pixel width and the Explorer colours", 2,
       "<body>\r\n|<table width=120 bgcolor=red background=b.gif title=\"a&quot;b\"><tr><td>a</td></tr></table>\r\n</body>",
       [](CTableDialog& d) {
         // This case runs in mode 2, where the Explorer dialog is the one expected, so the cast to
         // it holds. A width without a percent sign reads as unit 1, pixels.
         auto& ie = static_cast<CMicrosoftTablePropertiesDlg&>(d);
         EXPECT_EQ(ie.m_strWidth, "120");
         EXPECT_EQ(ie.m_nWidthUnit, 1);
         EXPECT_EQ(ie.m_strBgColor, "red");
         EXPECT_EQ(ie.m_strBackground, "b.gif");
       },
       [](CTableDialog& d) {
         auto& ie = static_cast<CMicrosoftTablePropertiesDlg&>(d);
         // Colours are written unquoted and just as typed, while background is quoted. The &quot;
         // in the title, which the dialog does not edit, has to pass through still escaped, or it
         // would end the quoted value early.
         ie.m_strBorderColor = "00FF00";
         ie.m_strDarkBorderColor = "navy";
         ie.m_strLightBorderColor = "white";
         ie.m_nAlignment = 1;
         // The field is text, so "0" counts as a value and cellspacing=0 is written. Only an empty
         // string leaves the attribute out.
         ie.m_strCellSpacing = "0";
       },
       "<body>\r\n|<table cellspacing=0 width=120 align=left background=\"b.gif\" bgcolor=red bordercolor=00FF00 "
       "bordercolordark=navy bordercolorlight=white title=\"a&quot;b\"><tr><td>a</td></tr></table>\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPage page(c.before, c.mode);
    ScriptedDialogs dialogs;
    dialogs.Expect(c.mode == 2 ? CMicrosoftTablePropertiesDlg::IDD : CTablePropertiesDlg::IDD, [&](plat::Dialog& d) {
      auto& t = static_cast<CTableDialog&>(d);
      EXPECT_EQ(t.m_bDisableParent, 0);
      c.check(t);
      c.choose(t);
      return plat::IDOK;
    });
    // The caret mark stands right before <table, so scanning there yields the table's own
    // attributes. EditTableProperties takes them from its caller, and they are what the dialog is
    // filled from.
    ScannedTag tag;
    ScanTagAtPos(page.Text(), page.page().m_nCaret, tag);
    EditTableProperties(page.Context(), tag.attrs);
    // The button that closed the dialog is passed on through this global, which the rewrap test
    // reads as well to see Parent.
    EXPECT_EQ(g_LastDialogResult, plat::IDOK);
    EXPECT_EQ(page.Marked(), c.after);
  }
}

TEST(TableProperties, ANewSurroundingAlignmentRewrapsTheTableAndLeavesTheCaretBehindIt) {
  // The caret starts before the table and ends behind it, after any tags written there. In the
  // last case the left division is closed after x, the table goes into <center>, and the division
  // is opened again for y, with the caret just inside it.
  struct Case {
    const char* what;
    const char* before;
    int shown, chosen;
    const char* after;
  };
  const Case cases[] = {
      {"into a new block", "<body>\r\n|<table><tr><td>a</td></tr></table>\r\nz\r\n</body>", 0, 3,
       "<body>\r\n<div align=right>\r\n<table><tr><td>a</td></tr></table>\r\n</div>|\r\nz\r\n</body>"},
      {"a block holding only the table loses its tags",
       "<body>\r\n<center>\r\n|<table><tr><td>a</td></tr></table>\r\n</center>\r\n</body>", 2, 0,
       "<body>\r\n\r\n<table><tr><td>a</td></tr></table>\r\n|\r\n</body>"},
      {"from one block into another", "<body>\r\n<div align=left>x\r\n|<table><tr><td>a</td></tr></table>y</div>\r\n</body>",
       1, 2,
       "<body>\r\n<div align=left>x\r\n</div>\r\n<center>\r\n<table><tr><td>a</td></tr></table>\r\n</center>\r\n"
       "<div align=left>|\r\ny</div>\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPage page(c.before);
    ScriptedDialogs dialogs;
    dialogs.Expect(CTablePropertiesDlg::IDD, [&](plat::Dialog& d) {
      // What is shown comes from the block around the table, not from the table tag: <center>
      // reads as 2 and <div align=left> as 1. Choosing another value is what sets off the
      // rewrapping.
      EXPECT_EQ(static_cast<CTableDialog&>(d).m_nSurroundingAlignment, c.shown);
      static_cast<CTableDialog&>(d).m_nSurroundingAlignment = c.chosen;
      return IDC_PARENT;  // Parent applies the edits too
    });
    // The tables in these cases have no attributes, so an empty list matches their tags.
    EditTableProperties(page.Context(), "");
    EXPECT_EQ(g_LastDialogResult, IDC_PARENT);
    EXPECT_EQ(page.Marked(), c.after);
  }
}

TEST(CellProperties, RewriteTheCellInBothModes) {
  // Unlike the table rewrite, which leaves the caret before the tag, a cell rewrite puts it behind
  // the start tag. In Navigator mode a change between td and th also alters the matching end tag
  // but keeps its T as it was, so </TH> turns into </Td>.
  struct Case {
    const char* what;
    int mode;
    const char* before;
    std::function<void(CCellPropertiesDlg&)> check;
    std::function<void(CCellPropertiesDlg&)> choose;
    const char* after;
  };
  const auto nothing = [](CCellPropertiesDlg&) {};
  const Case cases[] = {
      {"spans of one and a middle alignment write nothing", 1,
       "<table><tr>|<td colspan=1 valign=middle>a</td></tr></table>",
       [](CCellPropertiesDlg& d) {
         // These are the values a cell without attributes would show too. Because they equal the
         // defaults, colspan=1 and valign=middle are dropped and a bare <td> remains.
         EXPECT_EQ(d.m_nColumnSpan, 1);
         EXPECT_EQ(d.m_nRowSpan, 1);
         EXPECT_EQ(d.m_nVerticalAlignment, 1);
         EXPECT_EQ(d.m_nHorizontalAlignment, 0);
         EXPECT_EQ(d.m_bHeader, 0);
       },
       nothing, "<table><tr><td>|a</td></tr></table>"},
      {"every Navigator piece, unedited attributes kept", 1,
       "<table><tr>|<td id=c1 align=RIGHT valign=top width=40% nowrap>a</td></tr></table>",
       [](CCellPropertiesDlg& d) {
         EXPECT_EQ(d.m_nHorizontalAlignment, 2);
         EXPECT_EQ(d.m_nVerticalAlignment, 0);
         EXPECT_EQ(d.m_strWidth, "40");
         EXPECT_EQ(d.m_nWidthUnit, 0);
       },
       [](CCellPropertiesDlg& d) {
         // Horizontal 1 is written as middle and vertical 2 as bottom. Changing only the unit
         // turns the 40% that was read into a bare 40. The attributes the dialog does not know
         // follow at the end in quotes, so nowrap becomes nowrap="".
         d.m_nRowSpan = 2;
         d.m_nColumnSpan = 3;
         d.m_nHorizontalAlignment = 1;
         d.m_nVerticalAlignment = 2;
         d.m_strBgColor = "yellow";
         d.m_nWidthUnit = 1;
       },
       "<table><tr><td rowspan=2 colspan=3 align=middle valign=bottom bgcolor=yellow width = 40 id=\"c1\" nowrap=\"\">|a"
       "</td></tr></table>"},
      {"a header in Navigator mode takes its end tag along", 1, "<table><tr>|<td>a</td><td>b</td></tr></table>", nothing,
       [](CCellPropertiesDlg& d) { d.m_bHeader = 1; }, "<table><tr><th>|a</th><td>b</td></tr></table>"},
      {"and back", 1, "<table><tr>|<TH>a</TH></tr></table>", [](CCellPropertiesDlg& d) { EXPECT_EQ(d.m_bHeader, 1); },
       [](CCellPropertiesDlg& d) { d.m_bHeader = 0; }, "<table><tr><td>|a</Td></tr></table>"},
      {"a cell without an end tag leaves the next cell alone", 1, "<table><tr>|<td>a<td>b</td></tr></table>", nothing,
       [](CCellPropertiesDlg& d) { d.m_bHeader = 1; }, "<table><tr><th>|a<td>b</td></tr></table>"},
      {"a nested table's cells are not the cell's end", 1,
       "<table><tr>|<td>a<table><tr><td>x</td></tr></table></td></tr></table>", nothing,
       [](CCellPropertiesDlg& d) { d.m_bHeader = 1; },
       "<table><tr><th>|a<table><tr><td>x</td></tr></table></th></tr></table>"},
      {"in Explorer mode only the start tag changes", 2, "<table><tr>|<td>a</td></tr></table>", nothing,
       [](CCellPropertiesDlg& d) { d.m_bHeader = 1; }, "<table><tr><th>|a</td></tr></table>"},
      {"the Explorer pieces, the width as typed", 2,
       "<table><tr>|<td width=50% background=p.gif bordercolor=red>a</td></tr></table>",
       [](CCellPropertiesDlg& d) {
         auto& ie = static_cast<CCellPropertiesIEDlg&>(d);
         // The Explorer dialog keeps the percent sign inside the width text and does not split it
         // into number and unit, so 50% goes back out exactly as it stands in the field.
         EXPECT_EQ(ie.m_strWidth, "50%");
         EXPECT_EQ(ie.m_strBackground, "p.gif");
         EXPECT_EQ(ie.m_strBorderColor, "red");
       },
       [](CCellPropertiesDlg& d) {
         auto& ie = static_cast<CCellPropertiesIEDlg&>(d);
         ie.m_strBgColor = "FF0000";
         ie.m_strLightBorderColor = "silver";
       },
       "<table><tr><td background=\"p.gif\" bgcolor=FF0000 bordercolor=red bordercolorlight=silver width = 50%>|a</td>"
       "</tr></table>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPage page(c.before, c.mode);
    ScriptedDialogs dialogs;
    dialogs.Expect(c.mode == 2 ? CCellPropertiesIEDlg::IDD : CCellPropertiesDlg::IDD, [&](plat::Dialog& d) {
      // The Explorer cell dialog derives from this class, so one reference serves both modes.
      // Cases that need the Explorer fields cast further down and must therefore use mode 2.
      auto& cell = static_cast<CCellPropertiesDlg&>(d);
      c.check(cell);
      c.choose(cell);
      return plat::IDOK;
    });
    ScannedTag tag;
    ScanTagAtPos(page.Text(), page.page().m_nCaret, tag);
    // The tag name is passed beside the attributes because the attributes cannot tell td from th,
    // and the header box is filled from that.
    EditCellProperties(page.Context(), tag.name, tag.attrs);
    EXPECT_EQ(page.Marked(), c.after);
  }
}

TEST(CellProperties, CancelLeavesTheCell) {
  CommandPage page("<table><tr>|<td colspan=1>a</td></tr></table>");
  ScriptedDialogs dialogs;
  dialogs.Expect(CCellPropertiesDlg::IDD, [](plat::Dialog&) { return plat::IDCANCEL; });
  // The list holds a name, a zero byte, then its value. The zero has to be spelled with three
  // octal digits: \0001 is a zero byte followed by the character 1, while \01 would be a single
  // control character.
  EditCellProperties(page.Context(), "td", "colspan\0001\0\0");
  EXPECT_EQ(page.Marked(), "<table><tr>|<td colspan=1>a</td></tr></table>");
  EXPECT_FALSE(CanUndo(page.p.doc));
}

}  // namespace

namespace {

TEST(TableProperties, TheRealDialogsWalkFromTheCellToTheTableInBothModes) {
  struct Case {
    int mode, cellDialog, tableDialog;
    const char* after;
  };
  const Case cases[] = {
      {1, CCellPropertiesDlg::IDD, CTablePropertiesDlg::IDD,
       "<body>\r\n<table BORDER = 3><tr><th>ab</th></tr></table>\r\n</body>"},
      {2, CCellPropertiesIEDlg::IDD, CMicrosoftTablePropertiesDlg::IDD,
       "<body>\r\n<table BORDER=3><tr><th>ab</td></tr></table>\r\n</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The caret is inside the cell's text and not before a tag, so the cell around it has to be
    // found first.
    CommandPage page("<body>\r\n<table><tr><td>a|b</td></tr></table>\r\n</body>", c.mode);
    plat::Responder r;  // the real dialogs, built but not shown
    r.Dialog(c.cellDialog,
             [](plat::Dialog& d) {
               EXPECT_EQ(d.GetWindowText(), "Cell Properties");
               // The header choice must survive leaving through Parent: th is in the result
               // although OK was never pressed in this dialog. Mode 2 again leaves </td> as it
               // was.
               d.ClickButton(1347);  // Cell is header
               d.ClickButton(IDC_PARENT);  // "Table Properties"
               return 0;
             })
        .Dialog(c.tableDialog, [](plat::Dialog& d) {
          // The first click toggles the border box, which starts off because the table has no
          // border attribute. The size 3 then gives BORDER = 3 or BORDER=3 by mode.
          EXPECT_TRUE(d.IsWindowEnabled(IDC_PARENT));
          d.ClickButton(1032);  // border shown
          d.SetDlgItemText(1033, "3");
          return plat::IDOK;
        });
    ShowElementProperties(page.p.view, false);
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(page.Text(), c.after);
  }
}

}  // namespace
