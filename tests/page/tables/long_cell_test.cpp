// Pages taller than a 16-bit coordinate: a table cell holding thousands of
// paragraphs is as tall as they are, and what follows the table stands
// below its last paragraph.
#include <gtest/gtest.h>

#include <string>

#include "page/view_support/page_view_fixture.h"

namespace {

std::string LongCellPage(int paragraphs) {
  std::string text = "<table><tr><td>";
  for (int i = 0; i < paragraphs; ++i) text += "<p>Paragraph " + std::to_string(i) + " of the cell.</p>";
  return text + "</td></tr></table><p>After the table</p>";
}

TEST(LongPages, TextAfterATallTableStandsBelowItsLastParagraph) {
  const std::string text = LongCellPage(3000);
  pvtest::ViewedPage p(text, 800, 600);
  const PageRecord& page = p.page();
  const int last = pvtest::TokenOf(page, text, "2999");
  const int after = pvtest::TokenOf(page, text, "After");
  ASSERT_GE(last, 0);
  ASSERT_GE(after, 0);
  EXPECT_GT(page.m_TokenY[last], 3000 * 19);  // every paragraph takes its lines
  EXPECT_GT(page.m_TokenY[after], page.m_TokenY[last]);
  EXPECT_GT(page.m_TableHeight[0], 3000 * 19);
  // The page is as tall as what it holds, and scrolls over all of it.
  EXPECT_GT(p.view.GetPageHeight(), page.m_TokenY[after]);
  EXPECT_GT(p.view.GetTotalSize().cy, page.m_TokenY[after]);
}

}  // namespace
