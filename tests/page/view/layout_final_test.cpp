// The layout leaves every token's final place: the paint walk only reads
// it (and draws the text there), hit testing needs no paint, and a line
// breaks only where white space allows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "page/editing/hit_test.h"
#include "page/view/table_layout.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/gdi/dc.h"

namespace {

using pvtest::TokenOf;
using pvtest::ViewedPage;

// Everything the layout places, as text: tokens, tables, cell records.
std::string Places(const PageRecord& page) {
  std::ostringstream out;
  for (int i = 0; i < page.m_nTokenCount; ++i)
    out << "T" << i << " " << page.m_TokenX[i] << "," << page.m_TokenY[i] << " top " << page.m_TokenTop[i] << " h "
        << page.m_TokenHeight[i] << " box " << page.m_TokenBoxHeight[i] << " w " << page.m_TokenWidth[i] << "\n";
  for (int t = 0; t < page.m_nTableCount; ++t) {
    out << "table" << t << " " << page.m_TableX[t] << "," << page.m_TableY[t] << "\n";
    for (const CellLineMap* cell : page.m_TableCells[static_cast<size_t>(t)])
      for (int r = 0; r < 4; ++r)
        out << " cell " << cell->row << "," << cell->column << " r" << r << " " << cell->hasRecord[r] << " "
            << cell->records[r][0] << " " << cell->records[r][1] << " " << cell->records[r][2] << "\n";
  }
  for (int k = 0; k < 4; ++k) out << page.m_SelImageBox[k] << " ";
  return out.str();
}

// The whole page painted through a recording Dc.
std::string PaintWholePage(ViewedPage& p) {
  std::string out;
  const int height = std::max(300, p.view.GetPageHeight() + 50);
  auto dc = plat::MakeRecordingDc(&out, {400, height});
  p.view.PaintPage(*dc, {0, 0, 400, height});
  return out;
}

const char* const kPages[] = {
    "left<p align=center>centred <b>line</b> of words</p><p align=right>right<br>second</p>after",
    "<center>a <img src=\"x.gif\" width=30 height=40> b<br><hr width=50%>text<sup>up</sup><sub>down</sub></center>",
    "<p>Before</p><table border=1><tr><td>a1</td><td>b1 b1</td></tr><tr><td>a2</td><td align=right>b2</td></tr>"
    "<tr><td valign=top>a3</td><td>b3<br>b3<br>b3</td></tr></table>after",
    "<center><table border=2 cellpadding=4><tr><td colspan=2 align=middle>wide cell</td></tr>"
    "<tr><td rowspan=2 valign=bottom>tall</td><td>x</td></tr><tr><td>y<table><tr><td>in</td><td>ner</td></tr>"
    "</table>z</td></tr></table></center>tail",
    "<table align=right border=1><tr><td>floated right</td></tr></table>text beside a right table that wraps "
    "around it for a while and then goes on below it as long as it needs to.<table align=left><tr><td>left"
    "</td></tr></table>more text beside",
    "<form>name <input type=text size=10> <input type=checkbox checked> ok <input type=submit value=Go></form>"
    "<ul><li>one<li>two <img src=\"y.gif\" align=absbottom width=20 height=50> end</ul><pre>pre  text\nline</pre>",
    "<p align=center><img src=\"f.gif\" align=left width=40 height=60>floating image with text beside it that is "
    "long enough to wrap onto more lines</p><nobr>a run that must stay together on one line</nobr> end",
};

TEST(LayoutFinal, PaintLeavesEveryPlaceAsTheLayoutLeftItAndDrawsTextThere) {
  for (const char* text : kPages) {
    SCOPED_TRACE(text);
    ViewedPage p(text, 400, 300);
    p.page().m_nCaret = -1, p.page().m_nSelEnd = -1;
    const std::string before = Places(p.page());
    const std::string recording = PaintWholePage(p);
    EXPECT_EQ(before, Places(p.page()));
    // Each word stands where its token says.
    const PageRecord& page = p.page();
    const std::string t = text;
    for (int i = 0; i < page.m_nTokenCount; ++i) {
      const int s = page.m_TokenStart[i], e = page.m_TokenEnd[i];
      if (e <= s || t[s] == '<' || t[s] == ' ' || t[s] == '\n' || page.m_TokenY[i] <= 0) continue;
      const std::string word = t.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
      const std::string line = "TextOut " + std::to_string(page.m_TokenX[i]) + "," +
                               std::to_string(page.m_TokenTop[i]) + " \"" + word + "\"";
      EXPECT_NE(recording.find(line), std::string::npos) << line;
    }
  }
}

// A page laid out and never painted.
TEST(LayoutFinal, ClicksFindTheirPlaceWithoutAnyPaint) {
  const std::string text = kPages[2];
  ViewedPage p(text, 400, 300);
  PageRecord& page = p.page();
  for (const char* word : {"a1", "b1", "a2", "b2", "a3", "b3", "after", "Before"}) {
    SCOPED_TRACE(word);
    const int k = TokenOf(page, text, word);
    ASSERT_GE(k, 0);
    HitTestText(text, page, page.m_TokenX[k] + 2, page.m_TokenTop[k] + 2, HitMode::kPlaceCaret);
    EXPECT_EQ(page.m_nCaret, page.m_TokenStart[k]);
  }
  // Columns stand side by side, rows one below the other; a right-aligned
  // cell's word at the cell's right.
  const int a2 = TokenOf(page, text, "a2"), b2 = TokenOf(page, text, "b2"), b1 = TokenOf(page, text, "b1");
  EXPECT_GT(page.m_TokenX[b2], page.m_TokenX[a2] + page.m_TokenWidth[a2]);
  EXPECT_GT(page.m_TokenX[b2], page.m_TokenX[b1]);
  EXPECT_GT(page.m_TokenY[a2], page.m_TokenY[TokenOf(page, text, "a1")]);
  // A centred word is found where it is drawn.
  const std::string centred = kPages[0];
  p.SetText(centred);
  const int line = TokenOf(page, centred, "line");
  HitTestText(centred, page, page.m_TokenX[line] + 2, page.m_TokenTop[line] + 2, HitMode::kPlaceCaret);
  EXPECT_EQ(page.m_nCaret, page.m_TokenStart[line]);
}

// Runs joined by tags without white space between them break together.
TEST(LayoutFinal, ALineBreaksOnlyAtWhiteSpace) {
  const std::string text = "This is a <i>Web Page</i>. The next words <b>bo</b>ld<i>it</i>, and so on.";
  int checked = 0;
  for (int width = 60; width <= 420; width += 3) {
    ViewedPage p(text, width, 300);
    const PageRecord& page = p.page();
    auto y = [&](const char* run) { return page.m_TokenY[TokenOf(page, text, run)]; };
    EXPECT_EQ(y("Page"), y(".")) << width;
    EXPECT_EQ(y("bo"), y("ld")) << width;
    EXPECT_EQ(y("ld"), y("it")) << width;
    EXPECT_EQ(y("it"), y(",")) << width;
    if (y("Web") != y(".")) ++checked;
  }
  EXPECT_GT(checked, 0);  // some width broke the line inside "Web Page."
  // A word longer than the line stays whole at the line's start.
  ViewedPage narrow("ab <b>cdefgh</b>ijklmnop", 40, 300);
  const std::string n = "ab <b>cdefgh</b>ijklmnop";
  EXPECT_EQ(narrow.page().m_TokenY[TokenOf(narrow.page(), n, "cdefgh")],
            narrow.page().m_TokenY[TokenOf(narrow.page(), n, "ijklmnop")]);
}

}  // namespace
