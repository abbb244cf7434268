// Tables whose layout asks for another run every time: broken pages (mangled
// tags, a table the text ends inside) must still be laid out to the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"
#include "page/view/table_layout.h"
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
// inside one whose runs are wider than the cells narrowed around them:
// every run of such a table sent the tables around it round again, each
// time with one column more, hundreds of runs for a few dozen tokens (71
// columns at the end). Each table is laid out again a bounded number of
// times, so its columns stay few.
TEST(UnsettledTable, TablesThatNeverSettleAreLaidOutABoundedNumberOfTimes) {
  std::string nested = "<table><table><table>" + std::string(31, '%') + "<table>y<td>";
  for (int i = 0; i < 5; ++i) nested += "<table>";
  nested += std::string(26, '%') + "<table>";
  std::string closed = nested;
  for (int i = 0; i < 10; ++i) closed += "</table>";
  const Case cases[] = {{"the text ends inside the tables", nested}, {"every table closed", closed + "<p>after"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pvtest::CaretlessPage p(c.text, 216, 150);
    const PageRecord& page = p.page();
    ASSERT_EQ(page.m_nTableCount, 10);
    for (const auto& columns : page.m_TableColumnWidths)
      EXPECT_LE(columns.size(), 16u);
    EXPECT_GT(page.m_nY, 0);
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
