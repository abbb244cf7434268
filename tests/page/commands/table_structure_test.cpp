// Table structure edits on a 3x3 table, a table with spans and a nested
// table: exact text and caret after each, and no change (nor undo step)
// wherever the scan finds nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "command_fixture.h"
#include "page/commands/table_structure.h"
#include "page/editing/undo.h"

namespace {

using cmdtest::CommandPage;

// Puts the caret marker after the first occurrence of `at` in `text`.
std::string CaretAfter(std::string text, const std::string& at) {
  // The first match counts, so callers pass enough of the tag to be exact: in the 3x3 table a bare
  // "e" would already match inside <table>, while "<td>e" finds the cell.
  const size_t p = text.find(at);
  // A non-fatal check, because gtest's ASSERT macros return without a value and cannot be used in
  // a function that returns a string.
  EXPECT_NE(p, std::string::npos) << at;
  return text.insert(p + at.size(), "|");
}

// Three rows, each on its own line. Those line breaks matter, since the expected texts show which
// of them a command removes together with a row or a table.
const std::string k3x3 =
    "<body>\r\n<table>\r\n<tr><td>a</td><td>b</td><td>c</td></tr>\r\n<tr><td>d</td><td>e</td><td>f</td></tr>\r\n"
    "<tr><td>g</td><td>h</td><td>i</td></tr>\r\n</table>\r\n</body>";
// Three columns wide, though the rows hold two cells each: a reaches down into the second row and
// b covers two columns. A command that counted cells as columns would go wrong here.
const std::string kSpans =
    "<body>\r\n<table>\r\n<tr><td rowspan=2>a</td><td colspan=2>b</td></tr>\r\n<tr><td>c</td><td>d</td></tr>\r\n"
    "</table>\r\n</body>";
// The inner table sits in the first outer cell, so the first </td> after x belongs to in1 and not
// to x. Searching for the next tag without tracking nesting would stop inside the inner table.
const std::string kNested =
    "<body>\r\n<table>\r\n<tr><td>x<table><tr><td>in1</td><td>in2</td></tr>\r\n<tr><td>in3</td></tr></table></td>"
    "<td>out2</td></tr>\r\n<tr><td>y</td></tr>\r\n</table>\r\n</body>";

using Command = bool (*)(const CommandContext&);

// Text and caret before and after one command, both with the | mark. Expected results that only
// move the caret are built with CaretAfter on the same table.
struct Case {
  const char* what;
  std::string before;  // marked
  Command command;
  std::string after;   // marked
};

// Each case gets a page of its own, so no edit carries over. The command must return true, which
// is why cases where nothing is found have a separate test.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPage page(c.before);
    EXPECT_TRUE(c.command(page.Context()));
    EXPECT_EQ(page.Marked(), c.after);
  }
}

// A new row gets a single cell however many the table has. NextCell crosses into the following
// row, from c to d. NextRow goes to the first cell of the next row and does not keep the column,
// so b also leads to d. Deleting the table takes the line breaks on both sides. Removing the
// formatting puts <p> before each row, <br> between cells, and a last <p> with the caret behind
// it.
TEST(TableStructure, EditsOfAThreeByThreeTable) {
  RunCases({
      {"new cell after the caret's cell", CaretAfter(k3x3, "<td>e"), NewCell,
       "<body>\r\n<table>\r\n<tr><td>a</td><td>b</td><td>c</td></tr>\r\n<tr><td>d</td><td>e</td><td>|</td><td>f</td></tr>"
       "\r\n<tr><td>g</td><td>h</td><td>i</td></tr>\r\n</table>\r\n</body>"},
      {"split cell", "<table><tr><td>a|b</td><td>c</td></tr></table>", SplitCell,
       "<table><tr><td>a</td><td>|b</td><td>c</td></tr></table>"},
      {"new row below the caret's row", CaretAfter(k3x3, "<td>e"), NewRow,
       "<body>\r\n<table>\r\n<tr><td>a</td><td>b</td><td>c</td></tr>\r\n<tr><td>d</td><td>e</td><td>f</td></tr>\r\n"
       "<tr><td>|</td></tr>\r\n<tr><td>g</td><td>h</td><td>i</td></tr>\r\n</table>\r\n</body>"},
      {"new row in the last row", CaretAfter(k3x3, "<td>h"), NewRow,
       "<body>\r\n<table>\r\n<tr><td>a</td><td>b</td><td>c</td></tr>\r\n<tr><td>d</td><td>e</td><td>f</td></tr>\r\n"
       "<tr><td>g</td><td>h</td><td>i</td></tr>\r\n<tr><td>|</td></tr>\r\n</table>\r\n</body>"},
      {"next cell", CaretAfter(k3x3, "<td>e"), NextCell, CaretAfter(k3x3, "<td>e</td><td>")},
      {"next cell from the end of a row", CaretAfter(k3x3, "<td>c"), NextCell, CaretAfter(k3x3, "c</td></tr>\r\n<tr><td>")},
      {"next row", CaretAfter(k3x3, "<td>b"), NextRow, CaretAfter(k3x3, "c</td></tr>\r\n<tr><td>")},
      {"delete cell", CaretAfter(k3x3, "<td>e"), DeleteCell,
       "<body>\r\n<table>\r\n<tr><td>a</td><td>b</td><td>c</td></tr>\r\n<tr><td>d</td><td>|f</td></tr>\r\n"
       "<tr><td>g</td><td>h</td><td>i</td></tr>\r\n</table>\r\n</body>"},
      {"delete row: the line break before it goes too", CaretAfter(k3x3, "<td>e"), DeleteRow,
       "<body>\r\n<table>\r\n<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>|g</td><td>h</td><td>i</td></tr>\r\n"
       "</table>\r\n</body>"},
      {"delete table", CaretAfter(k3x3, "<td>e"), DeleteTable, "<body>|</body>"},
      {"merge with next", CaretAfter(k3x3, "<td>e"), MergeCellWithNext,
       "<body>\r\n<table>\r\n<tr><td>a</td><td>b</td><td>c</td></tr>\r\n<tr><td>d</td><td>e|f</td></tr>\r\n"
       "<tr><td>g</td><td>h</td><td>i</td></tr>\r\n</table>\r\n</body>"},
      {"remove table formatting", CaretAfter(k3x3, "<td>a"), RemoveTableFormatting,
       "<body>\r\n<p>\r\na\r\n<br>\r\nb\r\n<br>\r\nc\r\n<p>\r\nd\r\n<br>\r\ne\r\n<br>\r\nf\r\n<p>\r\ng\r\n<br>\r\nh\r\n"
       "<br>\r\ni\r\n<p>|\r\n</body>"},
  });
}

// The commands edit tags and never recompute spans. Merging a with b keeps rowspan=2 from the
// first tag and loses colspan=2 with the second. Splitting b keeps colspan=2 on the left part, and
// the right part starts as a plain <td>.
TEST(TableStructure, EditsOfATableWithSpansLeaveTheSpansAlone) {
  RunCases({
      {"merge keeps the first cell's start tag", CaretAfter(kSpans, ">a"), MergeCellWithNext,
       "<body>\r\n<table>\r\n<tr><td rowspan=2>a|b</td></tr>\r\n<tr><td>c</td><td>d</td></tr>\r\n</table>\r\n</body>"},
      {"split writes a bare cell", CaretAfter(kSpans, "colspan=2>"), SplitCell,
       "<body>\r\n<table>\r\n<tr><td rowspan=2>a</td><td colspan=2></td><td>|b</td></tr>\r\n<tr><td>c</td><td>d</td></tr>"
       "\r\n</table>\r\n</body>"},
      // The caret steps over the tags that follow into the next cell.
      {"delete the spanning cell", CaretAfter(kSpans, ">b"), DeleteCell,
       "<body>\r\n<table>\r\n<tr><td rowspan=2>a</td></tr>\r\n<tr><td>|c</td><td>d</td></tr>\r\n</table>\r\n</body>"},
      {"new cell after a spanning one", CaretAfter(kSpans, ">a"), NewCell,
       "<body>\r\n<table>\r\n<tr><td rowspan=2>a</td><td>|</td><td colspan=2>b</td></tr>\r\n<tr><td>c</td><td>d</td></tr>"
       "\r\n</table>\r\n</body>"},
  });
}

// The innermost table around the caret is the one edited, and tables inside the current cell are
// passed over as content. After the last inner row is deleted, no inner cell follows, so the caret
// moves on past </table></td> into out2. Removing the outer formatting copies the inner table
// unchanged, including its own line break.
TEST(TableStructure, ANestedTableIsNeverTakenForTheOuterOne) {
  RunCases({
      {"next cell from the outer cell skips the inner cells", CaretAfter(kNested, "<td>x"), NextCell,
       CaretAfter(kNested, "</table></td><td>")},
      {"new cell goes after the outer cell's end", CaretAfter(kNested, "<td>x"), NewCell,
       "<body>\r\n<table>\r\n<tr><td>x<table><tr><td>in1</td><td>in2</td></tr>\r\n<tr><td>in3</td></tr></table></td>"
       "<td>|</td><td>out2</td></tr>\r\n<tr><td>y</td></tr>\r\n</table>\r\n</body>"},
      {"delete cell inside deletes only the inner cell", CaretAfter(kNested, "<td>in1"), DeleteCell,
       "<body>\r\n<table>\r\n<tr><td>x<table><tr><td>|in2</td></tr>\r\n<tr><td>in3</td></tr></table></td>"
       "<td>out2</td></tr>\r\n<tr><td>y</td></tr>\r\n</table>\r\n</body>"},
      {"delete table inside deletes the inner table", CaretAfter(kNested, "<td>in2"), DeleteTable,
       "<body>\r\n<table>\r\n<tr><td>x|</td><td>out2</td></tr>\r\n<tr><td>y</td></tr>\r\n</table>\r\n</body>"},
      {"delete table from the outer cell deletes all of it", CaretAfter(kNested, "<td>x"), DeleteTable, "<body>|</body>"},
      {"next row from the outer cell skips the inner rows", CaretAfter(kNested, "<td>x"), NextRow,
       "<body>\r\n<table>\r\n<tr><td>x<table><tr><td>in1</td><td>in2</td></tr>\r\n<tr><td>in3</td></tr></table></td>"
       "<td>out2</td></tr>\r\n<tr><td>|y</td></tr>\r\n</table>\r\n</body>"},
      {"delete row inside", CaretAfter(kNested, "<td>in3"), DeleteRow,
       "<body>\r\n<table>\r\n<tr><td>x<table><tr><td>in1</td><td>in2</td></tr></table></td>"
       "<td>|out2</td></tr>\r\n<tr><td>y</td></tr>\r\n</table>\r\n</body>"},
      {"remove formatting of the outer table keeps the inner one", CaretAfter(kNested, "<td>y"), RemoveTableFormatting,
       "<body>\r\n<p>\r\nx<table><tr><td>in1</td><td>in2</td></tr>\r\n<tr><td>in3</td></tr></table>\r\n<br>\r\nout2\r\n"
       "<p>\r\ny\r\n<p>|\r\n</body>"},
  });
}

// A split repeats the kind of cell but not its attributes, so <th align=center> is followed by a
// bare <th>. A merge keeps the first cell's kind, whichever comes second, and also works when the
// first cell has no end tag to remove.
TEST(TableStructure, OtherCellKindsAndSpellings) {
  RunCases({
      {"split in a header cell with attributes", "<table><tr><th align=center>a|b</th></tr></table>", SplitCell,
       "<table><tr><th align=center>a</th><th>|b</th></tr></table>"},
      {"merge a header with a data cell", "<table><tr><th>a|</th><td>b</td></tr></table>", MergeCellWithNext,
       "<table><tr><th>a|b</th></tr></table>"},
      {"merge a data cell with a header", "<table><tr><td>a|</td><th>b</th></tr></table>", MergeCellWithNext,
       "<table><tr><td>a|b</td></tr></table>"},
      {"merge a cell without an end tag", "<table><tr><td>a|<td>b</td></tr></table>", MergeCellWithNext,
       "<table><tr><td>a|b</td></tr></table>"},
      {"upper-case tags", "<TABLE><TR><TD>a|</TD><TD>b</TD></TR></TABLE>", NextCell,
       "<TABLE><TR><TD>a</TD><TD>|b</TD></TR></TABLE>"},
      {"a cell name followed by a line break is no cell", "<table><tr><td>a|</td><td\r\n>b</td><td>c</td></tr></table>",
       NextCell, "<table><tr><td>a</td><td\r\n>b</td><td>|c</td></tr></table>"},
      {"next row to a cell start tag with attributes", "<table><tr><td>a|</td></tr><tr><td align=right>b</td></tr></table>",
       NextRow, "<table><tr><td>a</td></tr><tr><td align=right>|b</td></tr></table>"},
  });
}

TEST(TableStructure, NothingHappensWhereTheScanFindsNothing) {
  // The ten commands these tests use. Outside a table each must return false and leave the text,
  // the caret and the undo list alone, so a command added to the tests belongs here too.
  const Command all[] = {NewCell, SplitCell, NewRow, NextCell, NextRow, DeleteCell, DeleteRow, DeleteTable,
                         MergeCellWithNext, RemoveTableFormatting};
  const std::string outside = "<body>\r\nab|cd\r\n</body>";
  for (Command command : all) {
    CommandPage page(outside);
    EXPECT_FALSE(command(page.Context()));
    EXPECT_EQ(page.Marked(), outside);
    EXPECT_FALSE(CanUndo(page.p.doc));
  }
  // Hides the outer Case inside this test. It has no after text because the page must come back
  // exactly as it was.
  struct Case {
    const char* what;
    std::string before;
    Command command;
  };
  // Moving on from the last cell or row does not add a new one. Merging stops at the end of the
  // row, so c is not joined with d although NextCell would go there. The last two show that an
  // element whose end cannot be found is left whole and not cut at a guess.
  const Case cases[] = {
      {"next cell in the last cell", CaretAfter(k3x3, "<td>i"), NextCell},
      {"next row in the last row", CaretAfter(k3x3, "<td>h"), NextRow},
      {"merge in the last cell of a row", CaretAfter(k3x3, "<td>c"), MergeCellWithNext},
      {"a table without its end tag is not deleted", "<table><tr><td>a|</td></tr>", DeleteTable},
      {"a cell whose end tag has no '>'", "<table><tr><td>a|</td", DeleteCell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPage page(c.before);
    EXPECT_FALSE(c.command(page.Context()));
    EXPECT_EQ(page.Marked(), c.before);
    // The snapshot may only be taken once the scan has succeeded, otherwise a failed command would
    // leave an undo step that restores nothing.
    EXPECT_FALSE(CanUndo(page.p.doc));
  }
}

TEST(TableStructure, DeleteCellMarksThePageModifiedAndUndoBringsTheCellBack) {
  const std::string before = "<table><tr><td>a|</td>\r\n<td>b</td></tr></table>";
  CommandPage page(before);
  // Cleared first, so that the flag checked after the command can only have been set by
  // DeleteCell.
  page.p.doc.SetModifiedFlag(false);
  ASSERT_TRUE(DeleteCell(page.Context()));
  // The line break after the deleted cell goes with it, and the caret steps over the next start
  // tag to stand before b.
  EXPECT_EQ(page.Marked(), "<table><tr><td>|b</td></tr></table>");
  EXPECT_TRUE(page.p.doc.IsModified());
  UndoSelection restored;
  ASSERT_TRUE(RestoreUndoSnapshot(page.p.doc, restored));
  // Compared without the caret mark. The cell and the line break behind it both return in one
  // step, and the history is empty afterwards.
  EXPECT_EQ(page.Text(), "<table><tr><td>a</td>\r\n<td>b</td></tr></table>");
  EXPECT_FALSE(CanUndo(page.p.doc));
}

}  // namespace
