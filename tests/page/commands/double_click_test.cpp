// A double click in the page view selects the word under the pointer, or the
// whole line when the pointer is left of it.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "page/editing/tokens.h"

namespace {

using cmdtest::CommandPage;

TEST(DoubleClick, SelectsTheWordOrTheLine) {
  CommandPage page("<body>\r\n<p>hello world\r\n</body>");
  PageRecord& rec = page.page();
  const int k = pvtest::TokenOf(rec, page.Text(), "world");
  ASSERT_GE(k, 0);
  const int x = rec.m_TokenX[k] + 3, y = rec.m_TokenY[k] + 2;
  // The first click of the two placed the caret there.
  page.p.view.HitTestText(rec, x, y, 0);
  page.p.view.OnLButtonDblClk(0, {x, y});
  EXPECT_EQ(page.Marked(), "<body>\r\n<p>hello [world]\r\n</body>");

  rec.m_nSelEnd = -1;
  const int first = pvtest::TokenOf(rec, page.Text(), "hello");
  ASSERT_GE(first, 0);
  const int left = rec.m_TokenX[first] - 2, top = rec.m_TokenY[first] + 2;
  ASSERT_GE(left, 0);
  page.p.view.HitTestText(rec, left, top, 0);
  page.p.view.OnLButtonDblClk(0, {left, top});
  EXPECT_EQ(rec.m_nCaret, rec.m_TokenStart[first]);
  EXPECT_GE(rec.m_nSelEnd, rec.m_TokenEnd[pvtest::TokenOf(rec, page.Text(), "world")]);
}

}  // namespace
