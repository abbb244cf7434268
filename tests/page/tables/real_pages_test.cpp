// Pages shaped like those written elsewhere: nested percentage tables,
// preformatted text, form fields, long tables and deep nesting.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextDocument>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "page/view/table_layout.h"
#include "support/test_support.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/gdi/dc.h"

namespace {

std::string ReadPage(const std::string& name) {
  return pvtest::ReadFile(std::filesystem::path(PV_TEST_DATA) / "page_real" / name);
}

// A page laid out under the program's full tag maps, no caret.
struct RealPage : pvtest::CaretlessPage {
  RealPage(const std::string& text, int width, int mode = 1) : pvtest::CaretlessPage(text, width, 600, mode) {}
  std::string Paint(int width) { return pvtest::RecordPaint(*this, width, 600); }
};

// The token lines of a long page cut to its first and last tokens: the
// recording stays readable, and a fault in the middle still shows in the
// page's totals, its tables and lines.
std::string Condensed(const std::string& layout) {
  constexpr int kHead = 300, kTail = 30;
  std::vector<std::string> tokens;
  std::string rest;
  std::istringstream in(layout);
  for (std::string line; std::getline(in, line);) (line[0] == 'T' ? tokens.emplace_back(line) : rest) += line[0] == 'T' ? "" : line + "\n";
  if (static_cast<int>(tokens.size()) <= kHead + kTail) return layout;
  std::string out;
  for (int i = 0; i < kHead; ++i) out += tokens[static_cast<size_t>(i)] + "\n";
  out += "... " + std::to_string(tokens.size() - kHead - kTail) + " tokens ...\n";
  for (size_t i = tokens.size() - kTail; i < tokens.size(); ++i) out += tokens[i] + "\n";
  return out + rest;
}

std::string Describe(RealPage& p, const std::string& text, int width) {
  std::ostringstream out;
  out << Condensed(pvtest::DumpLayout(p.page(), text)) << "height=" << p.view.GetPageHeight() << "\n";
  const PageRecord& page = p.page();
  for (size_t t = 0; t < page.m_TableColumnWidths.size() && t < static_cast<size_t>(page.m_nTableCount); ++t) {
    out << "table " << t << " cols=";
    for (int c : page.m_TableColumnWidths[t]) out << c << ",";
    out << " x=" << page.m_TableX[t] << " y=" << page.m_TableY[t] << " w=" << page.m_TableWidth[t]
        << " h=" << page.m_TableHeight[t] << "\n";
  }
  // The paint walk of a long table records the cells down to the window's bottom, then the frames of the
  // open cell and table (the walk stops there); long recordings keep their first and last calls.
  std::string paint = p.Paint(width);
  std::istringstream in(paint);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.size() > 600) {
    paint.clear();
    for (size_t i = 0; i < 500; ++i) paint += lines[i] + "\n";
    paint += "... " + std::to_string(lines.size() - 530) + " drawing calls ...\n";
    for (size_t i = lines.size() - 30; i < lines.size(); ++i) paint += lines[i] + "\n";
  }
  out << "--- paint\n" << paint;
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
  const std::string text = ReadPage("../page_view/nested-percent-tables.htm");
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

TEST(RealPageTest, DeepTableNestingLaysOutInOrder) {
  for (int depth : {tables::kMaxNesting - 1, tables::kMaxNesting, tables::kMaxNesting + 1, 5000}) {
    SCOPED_TRACE(depth);
    const std::string text = NestedTables(depth, "deep text");
    RealPage p(text, 620);  // its time is measured in the layout benchmark
    const PageRecord& page = p.page();
    const int deep = pvtest::TokenOf(page, text, "deep"), after = pvtest::TokenOf(page, text, "after");
    ASSERT_GE(deep, 0);
    ASSERT_GE(after, 0);
    EXPECT_LT(page.m_TokenY[deep], page.m_TokenY[after]);  // the text after the tables comes below them
    EXPECT_GT(DrawnAt(p.Paint(620), "deep").first, 0);
    // Tables past the bound are laid out as their cell's content.
    EXPECT_EQ(page.m_nTableCount, std::min(depth, tables::kMaxNesting));
  }
  // A caption of a table past the bound is text of its cell; the caption of
  // the innermost table within the bound is kept.
  std::string text;
  for (int i = 0; i < tables::kMaxNesting + 2; ++i) text += "<table><caption>cap" + std::to_string(i) + "</caption><tr><td>";
  text += "deep";
  RealPage p(text, 620);
  const int last = tables::kMaxNesting - 1;
  EXPECT_EQ(p.page().m_TableCaptions[static_cast<size_t>(last)], "cap" + std::to_string(last) + " ");
  for (int i = last + 1; i < tables::kMaxNesting + 2; ++i) {
    const int token = pvtest::TokenOf(p.page(), text, "cap" + std::to_string(i));
    ASSERT_GE(token, 0);
    EXPECT_GT(p.page().m_TokenWidth[token], 0);  // laid out, not hidden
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

// A catalogue page: a 200-row table of three columns (an image with alt
// text, a short code, a description), then 150 definition-list entries.
// `closed` false leaves the table's end tag and the body's out, as
// careless pages do.
std::string CataloguePage(bool closed) {
  std::string s = "<html><head><title>Catalogue</title></head><body><h1>Catalogue</h1>\n"
                  "<table border=1 cellpadding=2>\n";
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(i);
    s += "<tr><td><img src=\"icon" + n + ".gif\" alt=\"Icon " + n + "\"></td><td><code>K" + n +
         "</code></td><td>Description of item " + n + " in a few words that wrap when the view is narrow.</td></tr>\n";
  }
  if (closed) s += "</table>\n";
  for (int i = 0; i < 150; ++i)
    s += "<dl><dt><b>Term-" + std::to_string(i) + "</b><dd>Definition " + std::to_string(i) +
         " explains the term in a sentence or two, long enough to wrap over a line of the window.</dl>\n";
  return closed ? s + "</body></html>\n" : s;
}

// The text runs as the paint walk places them (the whole page painted), in
// document order: each starts below the previous one's top or, on the same
// line, right of it (cells of a row sit side by side), and no two overlap.
void ExpectDrawnInDocumentOrder(RealPage& p, const std::string& text) {
  std::string recording;
  auto dc = plat::MakeRecordingDc(&recording, {620, 600});
  p.view.PaintPage(*dc, {0, 0, 620, 1 << 24});
  const PageRecord& page = p.page();
  struct Run {
    int token, x, top, right, bottom;
  };
  std::vector<Run> runs;
  for (int i = 0; i < page.m_nTokenCount; ++i) {
    if (text[static_cast<size_t>(page.m_TokenStart[i])] == '<' || page.m_TokenWidth[i] <= 0) continue;
    const int x = page.m_TokenX[i], top = page.m_TokenTop[i];
    runs.push_back({i, x, top, x + page.m_TokenWidth[i], top + page.m_TokenBoxHeight[i]});
  }
  // No run overlaps another one (sorted by top, each is compared with those it could reach).
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.top < b.top || (a.top == b.top && a.x < b.x); });
  int overlaps = 0;
  for (size_t k = 0; k < runs.size() && overlaps < 5; ++k)
    for (size_t j = k + 1; j < runs.size() && runs[j].top < runs[k].bottom; ++j)
      if (runs[j].x < runs[k].right && runs[k].x < runs[j].right && ++overlaps <= 5)
        ADD_FAILURE() << "tokens " << runs[k].token << " and " << runs[j].token << " overlap at " << runs[j].x
                      << "," << runs[j].top;
}

// Drawn tops of the runs, in the order given: each below the one before.
void ExpectEachBelowThePrevious(const PageRecord& page, const std::string& text, const std::vector<std::string>& runs) {
  int previous = -1;
  for (const std::string& run : runs) {
    const int token = pvtest::TokenOf(page, text, run);
    ASSERT_GE(token, 0) << run;
    EXPECT_GT(page.m_TokenTop[token], previous) << run;
    previous = page.m_TokenTop[token];
  }
}

double QTextDocumentHeight(const std::string& html, int width) {
  QTextDocument doc;
  QFont font("Times New Roman");
  font.setPixelSize(19);  // the page view's base font
  doc.setDefaultFont(font);
  doc.setHtml(QString::fromLatin1(html.data(), static_cast<int>(html.size())));
  doc.setTextWidth(width);
  return doc.documentLayout()->documentSize().height();
}

TEST(RealPageTest, ALongTableAndDefinitionListsLayOutInOrderAtAPlausibleHeight) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "table and body left open");
    const std::string text = CataloguePage(closed);
    RealPage p(text, 620);
    ExpectDrawnInDocumentOrder(p, text);
    const PageRecord& page = p.page();
    // Rows one below the other, then the definitions below the table.
    std::vector<std::string> order;
    for (int i = 0; i < 200; i += 7) order.push_back("K" + std::to_string(i));
    order.push_back("K199");
    for (int i = 0; i < 150; i += 7) order.push_back("Term-" + std::to_string(i));
    order.push_back("Term-149");
    ExpectEachBelowThePrevious(page, text, order);
    // A sanity bound against another engine, not a target.
    const double reference = QTextDocumentHeight(CataloguePage(true), 620);
    EXPECT_GT(p.view.GetPageHeight(), reference * 0.7);
    EXPECT_LT(p.view.GetPageHeight(), reference * 1.3);
  }
}

TEST(RealPageTest, ContentBetweenTableRowsGetsARowOfItsOwn) {
  const char* pages[] = {
      "<table border=1><tr><td>one</td></tr>stray words<tr><td>two</td></tr></table>after",
      "<table border=1><tr><td>one</td></tr><dl><dt>term<dd>definition</dl><tr><td>two</td></tr></table>after",
      "<table><tr><td>one</td><td>two</td></tr><hr><img alt=picture></table>after",
      "<table><tr><td>one<table><tr><td>inner</td></tr>inner stray</table>two</td></tr></table>after",
  };
  for (const char* text : pages) {
    SCOPED_TRACE(text);
    for (int mode : {1, 2}) {
      RealPage p(text, 400, mode);
      ExpectDrawnInDocumentOrder(p, text);
      const std::string painted = p.Paint(400);
      EXPECT_GT(DrawnAt(painted, "after").second, DrawnAt(painted, "one").second);
    }
  }
}

// Content between the cells of a row, as in a long table with a space
// entity after each cell: each piece takes one column beside the cells, so
// the table keeps as many columns as its rows have pieces, however long it is.
TEST(RealPageTest, ContentBetweenTheCellsOfARowTakesOneColumn) {
  std::string text = "<table border=1>";
  for (int i = 0; i < 60; ++i)
    text += "<tr><td>a" + std::to_string(i) + "</td>&nbsp;<td>b" + std::to_string(i) + "</td> <img alt=x></tr>\n";
  text += "</table>after";
  RealPage p(text, 620);
  ExpectDrawnInDocumentOrder(p, text);
  ExpectEachBelowThePrevious(p.page(), text, {"a0", "a30", "b59", "after"});
  ASSERT_GE(p.page().m_nTableCount, 1);
  EXPECT_EQ(p.page().m_TableColumnWidths[0].size(), 4u);  // a, the space, b, the picture
}

}  // namespace

namespace {

// Each bound of the table layout reached by a page: what lies past it is
// laid out in order, never over what came before.
TEST(RealPageTest, TablesPastTheirBoundsStayInOrder) {
  std::string spans;  // each table's big cell takes 65536 covered-cell marks
  for (int i = 0; i < 20; ++i)
    spans += "<table border=1><tr><td rowspan=256 colspan=256>big" + std::to_string(i) +
             "</td><td>right" + std::to_string(i) + "</td></tr><tr><td>below" + std::to_string(i) +
             "</td></tr></table>";
  std::string wide = "<table><tr>";  // more cells in a row than columns
  for (int i = 0; i < tables::kMaxColumns + 5; ++i) wide += "<td>c" + std::to_string(i);
  std::string tall = "<table>";  // more rows than a table keeps
  for (int i = 0; i < tables::kMaxRows + 3; ++i) tall += "<tr><td>r" + std::to_string(i);
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> inOrder;  // runs each drawn below or right of the one before
  } cases[] = {
      {"covered-cell marks", spans + "after", {"big0", "below0", "big19", "below19", "after"}},
      {"columns", wide + "</table>after", {"c0", "after"}},
      {"rows", tall + "</table>after", {"r0", "r99999", "after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealPage p(c.text, 620);
    ExpectDrawnInDocumentOrder(p, c.text);
    ExpectEachBelowThePrevious(p.page(), c.text, c.inOrder);
  }
}

}  // namespace

namespace {

// Our own pages in the manner of the period, each recorded (layout and
// paint) in both rendering modes; each also lays out in document order.
TEST(RealPageTest, PeriodStylePagesLayOutAsRecorded) {
  const char* pages[] = {"unclosed-cells", "long-table", "pre-in-cells", "spans", "preformatted"};
  for (const char* name : pages) {
    for (int mode : {1, 2}) {
      SCOPED_TRACE(std::string(name) + (mode == 1 ? " nav" : " ie"));
      const std::string text = ReadPage(std::string(name) + ".htm");
      ASSERT_FALSE(text.empty());
      RealPage p(text, 620, mode);
      pvtest::ExpectGolden("../page_real/" + std::string(name) + (mode == 1 ? "-nav.txt" : "-ie.txt"),
                           Describe(p, text, 620));
      ExpectDrawnInDocumentOrder(p, text);
    }
  }
}

}  // namespace
