// Pages shaped like those written elsewhere: nested percentage tables,
// preformatted text, form fields, long tables and deep nesting.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "page/view_support/page_view_fixture.h"

namespace {

std::string ReadPage(const std::string& name) {
  std::ifstream in(std::string(PV_TEST_DATA) + "/page_real/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A page laid out under the program's full tag maps, no caret.
struct RealPage : pvtest::ViewedPage {
  RealPage(const std::string& text, int width, int mode = 1) : pvtest::ViewedPage(Installed(text), width, 600, mode) {
    page().m_nCaret = -1;
    page().m_nSelEnd = -1;
    Relayout();
  }
  static const std::string& Installed(const std::string& text) {
    pvtest::InstallAllTagMaps();
    return text;
  }
  std::string Paint(int width) { return pvtest::RecordPaint(*this, width, 600); }
};

std::string Describe(RealPage& p, const std::string& text, int width) {
  std::ostringstream out;
  out << pvtest::DumpLayout(p.page(), text);
  const PageRecord& page = p.page();
  for (size_t t = 0; t < page.m_TableColumnWidths.size() && t < static_cast<size_t>(page.m_nTableCount); ++t) {
    out << "table " << t << " cols=";
    for (int c : page.m_TableColumnWidths[t]) out << c << ",";
    out << " x=" << page.m_TableX[t] << " y=" << page.m_TableY[t] << " w=" << page.m_TableWidth[t]
        << " h=" << page.m_TableHeight[t] << "\n";
  }
  out << "--- paint\n" << p.Paint(width);
  return out.str();
}

// x and y of the TextOut that draws `run` (-1, -1 when none).
std::pair<int, int> DrawnAt(const std::string& recording, const std::string& run) {
  const size_t at = recording.find(" \"" + run + "\"\n");
  if (at == std::string::npos) return {-1, -1};
  const size_t line = recording.rfind("TextOut ", at);
  int x = -1, y = -1;
  std::sscanf(recording.c_str() + line, "TextOut %d,%d", &x, &y);
  return {x, y};
}

TEST(RealPageTest, NestedPercentTablesKeepTheSpacerNarrowAndPreformattedLinesApart) {
  const std::string text = ReadPage("nested-percent-tables.htm");
  RealPage p(text, 620);
  pvtest::ExpectGolden("../page_real/nested-percent-tables.txt", Describe(p, text, 620));
  const std::string painted = p.Paint(620);
  // The 3% spacer column is a few pixels wide: the text column starts near the left.
  for (const char* run : {"Walrus", "Pelican", "first", "second"}) {
    SCOPED_TRACE(run);
    const auto [x, y] = DrawnAt(painted, run);
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 120);
  }
  const auto first = DrawnAt(painted, "first"), second = DrawnAt(painted, "second");
  EXPECT_EQ(first.first, second.first);   // each preformatted line starts at the left
  EXPECT_GT(second.second, first.second);  // on a line of its own
  EXPECT_LT(DrawnAt(painted, "first").second, DrawnAt(painted, "Pelican").second);
}

TEST(RealPageTest, LineFeedsEndPreformattedLinesOnly) {
  struct Case {
    const char* text;
    int lines;  // lines holding "one" to "three"
  } cases[] = {
      {"<pre>one\ntwo\r\nthree</pre>", 3},
      {"<pre>\none\ntwo three</pre>", 2},  // the line end after the start tag makes no line
      {"<pre>one\r\rtwo three</pre>", 2},  // a lone CR ends a line: an empty line between
      {"<listing>one\ntwo\nthree</listing>", 3},
      {"<xmp>one\n<b>\ntwo\nthree</xmp>", 3},  // tags are text there, line ends still end lines
      {"<p>one\ntwo\nthree</p>", 1},  // outside preformatted text a line end is a space
      {"<table><tr><td><pre>one\ntwo</pre>three</td></tr></table>", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RealPage p(c.text, 400);
    const std::string painted = p.Paint(400);
    std::set<int> ys;
    for (const char* run : {"one", "two", "three"}) {
      const int layoutToken = pvtest::TokenOf(p.page(), c.text, run);
      ASSERT_GE(layoutToken, 0) << run << "\n" << pvtest::DumpLayout(p.page(), c.text);
      ys.insert(p.page().m_TokenY[layoutToken]);
      EXPECT_GE(DrawnAt(painted, run).first, 0) << run;
    }
    std::set<int> paintedYs;
    for (const char* run : {"one", "two", "three"}) paintedYs.insert(DrawnAt(painted, run).second);
    EXPECT_EQ(static_cast<int>(ys.size()), c.lines);
    EXPECT_EQ(paintedYs.size(), ys.size());  // the paint breaks where the layout broke
  }
}

TEST(RealPageTest, AnEmptyPagePaintsTheDefaultBackground) {
  for (const char* text : {"", "<html><body></body></html>"}) {
    SCOPED_TRACE(text);
    RealPage p(text, 300);
    EXPECT_NE(p.Paint(300).find("FillRect 0,0,300,600 #c0c0c0"), std::string::npos) << p.Paint(300);
  }
  // A page emptied after it had its own background goes back to the default.
  RealPage p("<body bgcolor=#000000>dark", 300);
  EXPECT_NE(p.Paint(300).find("#000000"), std::string::npos);
  p.SetText("");
  EXPECT_NE(p.Paint(300).find("FillRect 0,0,300,600 #c0c0c0"), std::string::npos);
}

std::string NestedTables(int depth, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<table><tr><td>";
  s += inner;
  for (int i = 0; i < depth; ++i) s += "</td></tr></table>";
  return s + "after";
}

TEST(RealPageTest, DeepTableNestingLaysOutPromptlyAndInOrder) {
  for (int depth : {99, 100, 101, 5000}) {
    SCOPED_TRACE(depth);
    const std::string text = NestedTables(depth, "deep text");
    const auto start = std::chrono::steady_clock::now();
    RealPage p(text, 620);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(1));  // a freeze guard, not a speed goal
    const PageRecord& page = p.page();
    const int deep = pvtest::TokenOf(page, text, "deep"), after = pvtest::TokenOf(page, text, "after");
    ASSERT_GE(deep, 0);
    ASSERT_GE(after, 0);
    EXPECT_LT(page.m_TokenY[deep], page.m_TokenY[after]);  // the text after the tables comes below them
    EXPECT_GT(DrawnAt(p.Paint(620), "deep").first, 0);
    EXPECT_LE(page.m_nTableCount, 100);  // tables past the bound are laid out as their cell's content
  }
}

struct Box {
  int left, top, right, bottom;
};

// The white boxes of the fields, in drawing order.
std::vector<Box> FieldBoxes(const std::string& recording) {
  std::vector<Box> boxes;
  std::istringstream in(recording);
  for (std::string line; std::getline(in, line);) {
    int x, y, w, h;
    if (std::sscanf(line.c_str(), "PatBlt %d,%d %dx%d WHITENESS", &x, &y, &w, &h) == 4)
      boxes.push_back({x, y, x + w, y + h});
  }
  return boxes;
}

TEST(RealPageTest, SelectsAndTextAreasShowTheirTextInsideTheirBoxes) {
  const std::string text = ReadPage("form-fields.htm");
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    RealPage p(text, 620, mode);
    pvtest::ExpectGolden(mode == 1 ? "../page_real/form-fields-nav.txt" : "../page_real/form-fields-ie.txt",
                         Describe(p, text, 620));
    const std::string painted = p.Paint(620);
    const std::vector<Box> boxes = FieldBoxes(painted);
    ASSERT_EQ(boxes.size(), 3u);
    const struct {
      const char* run;
      int box;  // -1: not drawn
    } runs[] = {{"Second", 0}, {"choice", 0}, {"First", -1}, {"Third", -1},  // a drop-down shows its selected option
                {"one", 1},    {"two", 1},    {"three", 1},  {"four", -1},   // a list box as many as its rows
                {"Some", 2},   {"text", 2},   {"here", 2},   {"fifth", -1}};  // a text area its lines, one a line
    const int lineHeight = 16;
    for (const auto& r : runs) {
      SCOPED_TRACE(r.run);
      const auto [x, y] = DrawnAt(painted, r.run);
      if (r.box < 0) {
        EXPECT_EQ(x, -1);
        continue;
      }
      const Box& b = boxes[static_cast<size_t>(r.box)];
      EXPECT_GE(x, b.left);
      EXPECT_LT(x, b.right);
      EXPECT_GE(y, b.top);
      EXPECT_LE(y + lineHeight, b.bottom);
    }
    EXPECT_LT(DrawnAt(painted, "Some").second, DrawnAt(painted, "text").second);  // a line feed ends a line
  }
}

}  // namespace
