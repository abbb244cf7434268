// The layout leaves every token's final place, the caret's and a selected
// image's box: the paint walk only reads them (and draws the text and the
// caret there), hit testing needs no paint, and a line breaks only where
// white space allows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "page/editing/hit_test.h"
#include "page/view/caret_place.h"
#include "page/view/paint_pass.h"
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
  out << "caret " << page.m_ptCaret[0] << "," << page.m_ptCaret[1] << " image " << page.m_nCaretImageWidth << "x"
      << page.m_nCaretImageHeight << " selection end " << page.m_ptSelEnd[0] << "," << page.m_ptSelEnd[1];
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

std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The caret and a selection are placed from the layout (as a key or a click
// that needs no new layout places them): the paint leaves the places as they
// are, draws the caret bar there, and marks a selected image at its box.
TEST(LayoutFinal, PaintDrawsTheCaretAndASelectedImageWhereTheLayoutPlacedThem) {
  for (const char* text : kPages) {
    SCOPED_TRACE(text);
    ViewedPage p(text, 400, 300);
    PageRecord& page = p.page();
    const std::string t = text;
    auto paintAndCompare = [&](int caret, int selEnd) {
      page.m_nCaret = caret, page.m_nSelEnd = selEnd;
      PlaceCaret(page, t);
      const std::string before = Places(page);
      const std::string recording = PaintWholePage(p);
      EXPECT_EQ(before, Places(page)) << caret << " " << selEnd;
      return recording;
    };
    // Runs whose spaces are tokens of their own (pre, nobr) are left to the
    // tests of those elements.
    auto unwrapped = [&](int s) {
      for (const char* element : {"pre>", "nobr>"}) {
        const size_t open = t.find(std::string("<") + element), close = t.find(std::string("</") + element);
        if (open != std::string::npos && static_cast<size_t>(s) > open && static_cast<size_t>(s) < close) return true;
      }
      return false;
    };
    for (int i = 0; i < page.m_nTokenCount; ++i) {
      const int s = page.m_TokenStart[i], e = page.m_TokenEnd[i];
      if (t[s] == '<' && t.compare(static_cast<size_t>(s), 5, "<img ") == 0) {
        const std::string recording = paintAndCompare(s, e);
        EXPECT_GT(page.m_nCaretImageWidth, 0);
        EXPECT_EQ(page.m_SelImageBox[2], page.m_nCaretImageWidth);
        EXPECT_EQ(Pt(page.m_ptCaret[0], page.m_ptCaret[1]), Pt(page.m_SelImageBox[0], page.m_SelImageBox[1]));
        const std::string tag = t.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
        if (tag.find("align=left") != std::string::npos) continue;  // a float: its place is the float tests' concern
        const std::string handle = "PatBlt " + Pt(page.m_SelImageBox[0], page.m_SelImageBox[1]) + " 8x8";
        EXPECT_NE(recording.find(handle), std::string::npos) << handle;
        continue;
      }
      if (e - s < 2 || t[s] == '<' || t[s] == ' ' || t[s] == '\n' || page.m_TokenY[i] <= 0 || unwrapped(s)) continue;
      for (int caret : {s, s + 1, e}) {
        const std::string recording = paintAndCompare(caret, -1);
        EXPECT_EQ(page.m_nCaretImageWidth, 0);
        const std::string bar = "InvertRect " + Pt(page.m_ptCaret[0], page.m_ptCaret[1]) + "," +
                                std::to_string(page.m_ptCaret[0] + kCaretBarWidth) + ",";
        EXPECT_NE(recording.find(bar), std::string::npos) << caret << " " << bar;
      }
      // A selection inside the run: the caret at its start, its end where the run's characters end.
      paintAndCompare(s, s + 1);
      int x = page.m_TokenX[i];
      EXPECT_EQ(Pt(page.m_ptCaret[0], page.m_ptCaret[1]), Pt(x, page.m_TokenTop[i]));
      x += page.m_CharWidths[static_cast<size_t>(s)];
      EXPECT_EQ(Pt(page.m_ptSelEnd[0], page.m_ptSelEnd[1]), Pt(x, page.m_TokenTop[i]));
    }
  }
}

// A caret in the head (tags the layout gives no place) stands where the
// body's first line starts, as the paint draws it.
TEST(LayoutFinal, ACaretInTheHeadStandsAtTheFirstLine) {
  const std::string text = "<html><head><title>T</title></head><body>first line</body></html>";
  ViewedPage p(text, 400, 300);
  PageRecord& page = p.page();
  for (const char* at : {"<head>", "<title>", "</head>"}) {
    SCOPED_TRACE(at);
    page.m_nCaret = static_cast<int>(text.find(at)), page.m_nSelEnd = -1;
    PlaceCaret(page, text);
    const int first = TokenOf(page, text, "first");
    EXPECT_EQ(Pt(page.m_ptCaret[0], page.m_ptCaret[1]), Pt(page.m_TokenX[first], page.m_TokenTop[first]));
    const std::string recording = PaintWholePage(p);
    EXPECT_NE(recording.find("InvertRect " + Pt(page.m_ptCaret[0], page.m_ptCaret[1]) + ","), std::string::npos);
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
    // The caret's place follows from the layout alone.
    PlaceCaret(page, text);
    EXPECT_EQ(Pt(page.m_ptCaret[0], page.m_ptCaret[1]), Pt(page.m_TokenX[k], page.m_TokenTop[k]));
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

// A text area's text stands where it is drawn, inside the field's box: a
// click finds the character drawn under it, and a click in the box's margin
// left of a line that line's start (not the text before the field).
TEST(LayoutFinal, AClickInATextAreaFindsTheCharacterDrawnThere) {
  const std::string text = "<form>Name <textarea rows=3 cols=20>first\r\nsecond</textarea> after</form>";
  ViewedPage p(text, 400, 300);
  PageRecord& page = p.page();
  const std::string recording = PaintWholePage(p);
  const auto [firstX, firstY] = pvtest::PaintedAt(recording, "first");
  const auto [secondX, secondY] = pvtest::PaintedAt(recording, "second");
  ASSERT_GE(secondY, 0) << recording;
  const int s = page.m_CharWidths[text.find("second")];
  struct Click {
    int x, y;
    const char* before;  // the text the caret stands before
  };
  const Click clicks[] = {
      {firstX + 1, firstY + 4, "first"},
      {secondX + 1, secondY + 4, "second"},
      {secondX + s + 1, secondY + 4, "econd"},
      {secondX - 3, secondY + 4, "second"},  // the box's margin
  };
  for (const Click& c : clicks) {
    p.view.OnLButtonDown(0, {c.x, c.y});
    p.view.OnLButtonUp(0, {c.x, c.y});
    ASSERT_GE(page.m_nCaret, 0);
    EXPECT_EQ(text.substr(static_cast<size_t>(page.m_nCaret), std::string(c.before).size()), c.before)
        << c.x << "," << c.y;
  }
}

// The y of the first box, picture or fill drawn after the run `word` in a
// recording, and the run's own y: a field's box drawn behind the word.
std::pair<int, int> BoxDrawnAfter(const std::string& recording, const std::string& word) {
  const auto [x, wordY] = pvtest::PaintedAt(recording, word);
  (void)x;
  std::istringstream lines(recording.substr(recording.find("\"" + word + "\"")));
  for (std::string line; std::getline(lines, line);)
    for (const char* op : {"PatBlt ", "StretchBlt ", "FillRect "})
      if (line.rfind(op, 0) == 0) return {wordY, std::stoi(line.substr(line.find(',') + 1))};
  return {wordY, -1};
}

// A field in a table cell moves with the runs of its line where the cell's
// vertical alignment moves them: it stands on its line as it does outside
// a table, and where the layout placed it for clicks.
TEST(LayoutFinal, AFieldInACellStandsOnItsLineAsOutsideATable) {
  const char* const fields[] = {
      "<input type=text value=v>", "<input type=checkbox>", "<input type=submit value=Go>",
      "<select><option>one<option>two</select>", "<textarea>inside</textarea>",
  };
  for (const char* field : fields) {
    SCOPED_TRACE(field);
    const std::string line = std::string("before ") + field;
    ViewedPage alone("<p>" + line + "</p>", 400, 300);
    ViewedPage inCell("<table border=1><tr><td>a<br>b<br>c<br>d<br>e<br>f<br>g<td>" + line + "</table>", 400, 300);
    const auto [aloneWordY, aloneBoxY] = BoxDrawnAfter(PaintWholePage(alone), "before");
    const auto [cellWordY, cellBoxY] = BoxDrawnAfter(PaintWholePage(inCell), "before");
    ASSERT_GE(aloneBoxY, 0);
    ASSERT_GE(cellBoxY, 0);
    EXPECT_EQ(cellBoxY - cellWordY, aloneBoxY - aloneWordY);
  }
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
