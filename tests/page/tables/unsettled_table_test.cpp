// Tables whose layout asks for another run every time: broken pages (mangled
// tags, a table the text ends inside) must still be laid out to the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "support/test_support.h"
#include "page/view/table_layout.h"
#include "page/view_support/layout_comparison.h"
#include "page/view_support/page_view_fixture.h"

namespace {

std::string ReadBrokenPage(const std::string& name) {
  return pvtest::ReadFile(std::filesystem::path(PV_TEST_DATA) / "page_broken" / name);
}

struct Case {
  const char* name;
  std::string text;
};

TEST(UnsettledTable, LayoutEndsAndShowsTheCells) {
  const Case cases[] = {
      {"whole fuzzed page", ReadBrokenPage("mangled-table.htm")},
      // A stray end tag before a field left open where the text ends: the
      // field must not reach back into the table laid out again.
      {"select left open", "<table>1<td rowspan=2></select>n<select >"},
      {"text area left open", "<table>1<td rowspan=2></textarea>n<textarea>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pvtest::CaretlessPage p(c.text, 600, 400);
    const PageRecord& page = p.page();
    ASSERT_GE(page.m_nTableCount, 1);
    ASSERT_FALSE(page.m_TableColumnWidths.empty());
    EXPECT_GE(page.m_TableColumnWidths[0].size(), 2u);
    EXPECT_GT(page.m_TableWidth[0], 0);
    EXPECT_GT(page.m_TableHeight[0], 0);
    ASSERT_FALSE(page.m_TableCells.empty());
    EXPECT_FALSE(page.m_TableCells[0].empty());
  }
}

// Text between a table's start tag and its first cell, in tables nested
// inside one whose runs are wider than the cells narrowed around them. The
// text takes a row of its own across the columns the table's run met so
// far; counted from the column lists, which keep the previous run's
// columns, every run of such a table added one, its widths changed and
// the tables around it sent it round again: hundreds of runs for a few
// dozen tokens (71 columns at the end), until the restart bound stopped it.
// Now each table settles in a run or two, with the columns its first run
// gives: those of the same page with a row started before the text.
TEST(UnsettledTable, TextBeforeATablesFirstCellLetsTheTablesAroundItSettle) {
  const auto nestedAt = [](const std::string& stray) {
    std::string s = "<table><table><table>" + std::string(31, '%') + "<table>" + stray + "<td>";
    for (int i = 0; i < 5; ++i) s += "<table>";
    return s + std::string(26, '%') + "<table>";
  };
  const auto closed = [](std::string s) {
    for (int i = 0; i < 10; ++i) s += "</table>";
    return s + "<p>after";
  };
  // Reduced from fuzzed pages: a mangled row tag ("\xd2tr") stands before the first cell.
  const auto mangled = [](const std::string& stray) {
    return "<table><table><table><table><table><table><table>" + stray +
           "<d<td><table><table><table><table><table><table><table><table><tr<td><table>dtr>";
  };
  struct Settling {
    const char* name;
    std::string text, withRow;  // the page, and the same with a row started before the stray text
    int width, mode;
  };
  const Settling cases[] = {
      {"the text ends inside the tables", nestedAt("y"), nestedAt("<tr>y"), 216, 1},
      {"every table closed", closed(nestedAt("y")), closed(nestedAt("<tr>y")), 216, 1},
      {"in Internet Explorer mode", nestedAt("y"), nestedAt("<tr>y"), 264, 2},
      {"a mangled row tag", mangled("\xd2tr"), mangled("<tr>\xd2tr"), 248, 1},
  };
  for (const Settling& c : cases) {
    SCOPED_TRACE(c.name);
    pvtest::CaretlessPage p(c.text, c.width, 150, c.mode), withRow(c.withRow, c.width, 150, c.mode);
    const PageRecord& page = p.page();
    EXPECT_LE(p.view.GetMostTableRestarts(), 2) << "a table that settles is laid out again once or twice";
    EXPECT_LT(p.view.GetMostTableRestarts(), tables::TableRestarts::kMaxRunsAgain);
    ASSERT_EQ(page.m_nTableCount, withRow.page().m_nTableCount);
    for (int t = 0; t < page.m_nTableCount; ++t)
      EXPECT_EQ(page.m_TableColumnWidths[t].size(), withRow.page().m_TableColumnWidths[t].size()) << "table " << t;
    EXPECT_GT(page.m_nY, 0);
  }
}

// A text between the rows of a table takes a row of its own spanning the
// columns of the rows above it, in every run of the table (an enclosing
// table lays it out once measuring and once at its solved widths), and in
// the paint walk: it lays out and paints as the same text in a cell
// spanning those columns, and before the first row as one in a first cell.
TEST(UnsettledTable, TextBetweenRowsSpansTheColumnsAboveIt) {
  const std::string words = "text between the rows wider than one of the columns above it";
  const auto inLayoutTable = [](const std::string& table) {
    return "<table width=\"100%\" border=1><tr><td width=90>left<td>" + table + " after the inner table " +
           std::string(40, 'w') + "</table><p>below</p>";
  };
  struct BetweenRows {
    const char* name;
    std::string implicit, spelled;
  };
  const BetweenRows cases[] = {
      {"between rows",
       "<table border=1><tr><td>a<td>b<td>c</tr>" + words + "<tr><td>d<td>e<td>f</table>",
       "<table border=1><tr><td>a<td>b<td>c</tr><tr><td colspan=3>" + words + "<tr><td>d<td>e<td>f</table>"},
      {"before the first row", "<table border=1>" + words + "<tr><td>a<td>b</table>",
       "<table border=1><tr><td>" + words + "<tr><td>a<td>b</table>"},
      {"after a row spanning two", "<table border=1><tr><td colspan=2>ab<td>c</tr>" + words + "</table>",
       "<table border=1><tr><td colspan=2>ab<td>c</tr><tr><td colspan=3>" + words + "</table>"},
  };
  for (const BetweenRows& c : cases) {
    for (const auto& [where, implicit, spelled] :
         {std::tuple{"alone", c.implicit, c.spelled},
          std::tuple{"in a layout table", inLayoutTable(c.implicit), inLayoutTable(c.spelled)}}) {
      SCOPED_TRACE(std::string(c.name) + ", " + where);
      pvtest::CaretlessPage a(implicit, 420, 300), b(spelled, 420, 300), measured(implicit, 420, 300);
      ASSERT_EQ(a.page().m_nTableCount, b.page().m_nTableCount);
      for (int t = 0; t < a.page().m_nTableCount; ++t) {
        EXPECT_EQ(a.page().m_TableColumnWidths[t], b.page().m_TableColumnWidths[t]) << "table " << t;
        EXPECT_EQ(a.page().m_TableRowHeights[t], b.page().m_TableRowHeights[t]) << "table " << t;
      }
      // Against every table measured anew, after width changes (a paint
      // walk leaves its own values in the record: compared after the layouts).
      measured.view.EnableKeptTableMeasures(false);
      measured.view.ForgetLayoutResults();
      measured.Relayout();
      for (int width : {300, 520, 420}) {
        a.view.SetClientSize(width, 300), measured.view.SetClientSize(width, 300);
        const std::string at = "at " + std::to_string(width);
        pvtest::ExpectSameLayout(a, measured, at);
        EXPECT_EQ(pvtest::RecordPaint(a, width, 300), pvtest::RecordPaint(measured, width, 300)) << at;
      }
      EXPECT_EQ(pvtest::RecordPaint(a, 420, 300), pvtest::RecordPaint(b, 420, 300)) << "as the spelled-out cell";
    }
  }
}

// Typing before, inside and after a stray text of a nested table lays the
// page out as a view made for the new text does.
TEST(UnsettledTable, AnEditedPageWithStrayTableTextLaysOutAsAFreshOne) {
  std::string filler;
  for (int i = 0; i < 40; ++i) filler += "<p>Paragraph " + std::to_string(i) + " of words that wrap across the page.</p>\r\n";
  const std::string page = filler + "<table width=\"100%\"><tr><td>cell<td><table border=1>stray words<tr><td>a<td>b"
                                    "</tr>between<tr><td>c<td>" + std::string(50, 'w') + "</table></table>\r\n" + filler;
  for (const char* at : {"Paragraph 30", "stray", "between", "Paragraph 5 "}) {
    SCOPED_TRACE(at);
    const size_t first = page.find(at), caret = std::string(at) == "Paragraph 5 " ? page.rfind(at) : first;
    pvtest::ViewedPage edited(page, 420, 300);
    edited.page().m_nCaret = static_cast<int>(caret) + 3, edited.page().m_nSelEnd = -1;
    edited.Relayout();
    edited.view.OnChar('k', 1, 0);
    const std::string text(edited.doc.m_pText, static_cast<size_t>(edited.doc.m_nLength));
    ASSERT_EQ(text.size(), page.size() + 1);
    pvtest::ViewedPage fresh(text, 420, 300);
    fresh.page().m_nCaret = edited.page().m_nCaret, fresh.page().m_nSelEnd = -1;
    fresh.Relayout();
    pvtest::ExpectSameLayout(edited, fresh, at);
    EXPECT_EQ(pvtest::DumpLayout(fresh.page(), text), pvtest::DumpLayout(edited.page(), text));
  }
}

// A table can be closed where the walk stands before its start tag (a tag
// inside it was dispatched again from further back): its count must not
// drop the counts of the tables before it by an empty or reversed range.
TEST(UnsettledTable, ATableClosedBeforeItsStartCountsItsRestartsAlone) {
  tables::TableRestarts restarts;
  EXPECT_TRUE(restarts.Allow(10, 90));
  EXPECT_TRUE(restarts.Allow(40, 60));
  EXPECT_TRUE(restarts.Allow(50, 20));
  for (int i = 1; i < tables::TableRestarts::kMaxRunsAgain; ++i) EXPECT_TRUE(restarts.Allow(40, 30));
  EXPECT_FALSE(restarts.Allow(40, 30));
  pvtest::CaretlessPage p(ReadBrokenPage("table-closed-before-its-start.htm"), 400, 300);
  EXPECT_GT(p.page().m_nY, 0);
}

}  // namespace
