// Where the paint walk draws the caret bar: at the place typing goes.
#include <gtest/gtest.h>

#include <string>

#include "page/view_support/page_view_fixture.h"

namespace {

// A caret before a preformatted line's break (where a click right of the line
// and End put it) is drawn at the end of that line, not below the page.
TEST(CaretPaintTest, CaretBeforeAPreformattedLineBreakIsDrawnAtTheLinesEnd) {
  for (const std::string lineBreak : {"\r\n", "\n"}) {
    const std::string text = "<pre>first line" + lineBreak + "next</pre><p>after</p>";
    pvtest::CaretlessPage p(text, 400, 300);
    p.page().m_nCaret = static_cast<int>(text.find(lineBreak));
    p.page().m_nSelEnd = -1;
    const std::string rec = pvtest::RecordPaint(p, 400, 300);
    const auto [lineX, lineY] = pvtest::PaintedAt(rec, "line");
    ASSERT_GE(lineY, 0) << rec;
    EXPECT_EQ(p.view.m_Paint.m_ptCaretBar.y, lineY) << rec;
    EXPECT_GT(p.view.m_Paint.m_ptCaretBar.x, lineX) << rec;
  }
}

}  // namespace
