// Tables whose layout asks for another run every time: broken pages (mangled
// tags, a table the text ends inside) must still be laid out to the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"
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

}  // namespace
