// Tables in the page view: golden layouts and paints of small table pages in
// both rendering modes, the solving rules of the end tag, and malformed
// tables that must lay out without crash or endless loop.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>

#include "page/view/table_layout.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_map_tables.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/gdi/dc.h"

namespace {

// A page laid out under the program's full tag maps.
struct TablePage : pvtest::ViewedPage {
  TablePage(const std::string& text, int mode, int width = 400, int caret = -1)
      : pvtest::ViewedPage(Installed(text), width, 600, mode) {
    FillTagMaps();
    page().m_nCaret = caret;
    page().m_nSelEnd = -1;
    Relayout();
  }
  static const std::string& Installed(const std::string& text) {
    FillTagMaps();
    return text;
  }
  std::string Paint() {
    std::string out;
    auto dc = plat::MakeRecordingDc(&out, {400, 600});
    view.PaintPage(*dc, view.GetClientRect());
    return out;
  }
  const std::vector<int>& Columns(int table) { return page().m_TableColumnWidths.at(static_cast<size_t>(table)); }
  const std::vector<int>& Rows(int table) { return page().m_TableRowHeights.at(static_cast<size_t>(table)); }
};

std::string Join(const std::vector<int>& v) {
  std::string s;
  for (int n : v) s += (s.empty() ? "" : ",") + std::to_string(n);
  return s;
}

std::string Describe(TablePage& p, const std::string& text) {
  std::ostringstream out;
  out << pvtest::DumpLayout(p.page(), text);
  for (size_t t = 0; t < p.page().m_TableColumnWidths.size(); ++t)
    out << "table " << t << " cols=" << Join(p.page().m_TableColumnWidths[t])
        << " rows=" << Join(p.page().m_TableRowHeights[t]) << " x=" << p.page().m_TableX[t]
        << " y=" << p.page().m_TableY[t] << " w=" << p.page().m_TableWidth[t] << " h=" << p.page().m_TableHeight[t]
        << "\n";
  out << "--- paint\n" << p.Paint();
  return out.str();
}

struct GoldenCase {
  const char* name;
  const char* text;
  int mode;
};

TEST(TableGoldenTest, SmallTablesLayOutAndPaintAsRecorded) {
  const GoldenCase cases[] = {
      {"grid_nav.txt", "<table border=1><tr><td>One</td><td>Two</td></tr><tr><td>Three</td><td>Four</td></tr></table>after", 1},
      {"grid_ie.txt", "<table border=1><tr><td>One</td><td>Two</td></tr><tr><td>Three</td><td>Four</td></tr></table>after", 2},
      {"spans.txt", "<table border=1><tr><td rowspan=2>tall</td><td colspan=2>a much wider spanning cell</td></tr>"
                    "<tr><td>b</td><td>c</td></tr></table>", 1},
      {"nested.txt", "<table border=2 cellpadding=3><tr><td>out<table border=1><tr><td>in 1</td><td>in 2</td>"
                     "</tr></table></td><td>right</td></tr></table>end", 1},
      {"widths.txt", "<table width=50% border=0><tr><td width=100>px</td><td>rest</td></tr></table>"
                     "<table width=300 cellspacing=0><tr><td width=25%>q</td><td>r</td></tr></table>", 1},
      {"caption_align_nav.txt", "<table border=1 align=right bgcolor=yellow><caption>Cap</caption>"
                                "<tr><th>Head</th></tr><tr><td align=middle bgcolor=red>mid</td>"
                                "<td align=right valign=top>r</td></tr></table>text beside", 1},
      {"caption_align_ie.txt", "<table border=3 align=left bordercolor=blue bgcolor=yellow><caption>Cap</caption>"
                               "<tr bgcolor=green><th>Head</th></tr><tr><td align=middle>mid</td>"
                               "<td align=right valign=bottom>r</td></tr></table>text beside", 2},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    TablePage p(c.text, c.mode);
    pvtest::ExpectGolden("../page_tables/" + std::string(c.name), Describe(p, c.text));
  }
}

TEST(TableSolveTest, LongCellTextStaysWithinTheAvailableWidth) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  TablePage p("<table><tr><td>" + words + "</td></tr></table>", 1, 300);
  const auto& cols = p.Columns(0);
  ASSERT_EQ(cols.size(), 1u);
  // 292 pixels between the margins, less the frame (2 x border 1 + spacing 2).
  EXPECT_LE(cols[0] + 4, 292);
  EXPECT_GT(p.Rows(0)[0], 19 * 3);  // wrapped inside the cell on several lines
}

TEST(TableSolveTest, ConflictingCellWidthsLeaveTheColumnWithoutAFixedWidth) {
  TablePage p("<table><tr><td width=100>a</td></tr><tr><td width=120>b</td></tr></table>", 1);
  EXPECT_EQ(p.page().m_TableFixedWidths[0][0], -1);
  EXPECT_GE(p.Columns(0)[0], 100);
}

TEST(TableSolveTest, SpanningCellWidensItsColumnsToExactlyItsNeed) {
  TablePage p("<table cellspacing=0 cellpadding=0 border=0><tr><td>aa</td><td>bbbb</td></tr>"
              "<tr><td colspan=2>a spanning cell that is much wider than both</td></tr></table>", 1);
  std::map<int, int>& needs = p.page().m_TableSpanNeeds[0];
  ASSERT_EQ(needs.size(), 1u);
  EXPECT_EQ(p.Columns(0)[0] + p.Columns(0)[1], needs.begin()->second);
  EXPECT_LT(p.Columns(0)[0], p.Columns(0)[1]);  // shares follow the widths
}

TEST(TableSolveTest, RowspanPushesTheNextRowsFirstCellRight) {
  TablePage p("<table><tr><td rowspan=2>A</td><td>B</td></tr><tr><td>C</td></tr></table>", 1);
  auto& cells = p.page().CellRecordMap;
  EXPECT_TRUE(cells.count(CellKey(0, 1, 1)));
  EXPECT_FALSE(cells.count(CellKey(0, 1, 0)));
}

// A cell spanning rows that holds more than its rows: the rows grow until
// they hold it, so its text stays inside the table and what follows the
// table stands below its last line.
// A cell spanning rows covers its column in the rows below, also when a
// table nested beside it (whose own cells span nothing) ends in between: the
// next row's first cell moves past the covered column.
TEST(TableSolveTest, CoveredPositionsSurviveATableNestedBesideTheSpanningCell) {
  const std::string text =
      "<table border=1><tr><td rowspan=2>A</td><td><table border=1><tr><td>n</td></tr><tr><td>m</td></tr></table>"
      "</td></tr><tr><td>B</td></tr></table>";
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    TablePage p(text, mode);
    const auto current = [&](int table, int row, int column) {
      const auto it = p.page().CellRecordMap.find(CellKey(table, row, column));
      return it != p.page().CellRecordMap.end() && it->second && CellMapIsCurrent(p.page(), table, *it->second);
    };
    EXPECT_TRUE(current(0, 1, 1)) << "B stands in the second column";
    EXPECT_FALSE(current(0, 1, 0));
    EXPECT_TRUE(current(1, 1, 0)) << "the nested table's second row starts in its first column";
  }
}

TEST(TableSolveTest, RowsSpannedByATallCellHoldItsWholeContent) {
  std::string lines;
  for (int i = 0; i < 120; ++i) lines += "L" + std::to_string(i) + "<br>";
  std::string words;  // wraps to more lines at the solved width than when measured
  for (int i = 0; i < 300; ++i) words += "W" + std::to_string(i) + " ";
  const struct {
    const char* name;
    std::string text;
    std::string last;  // the spanning cell's last line
    int mode;
  } cases[] = {
      {"three rows", "<table border=1><tr><td rowspan=3>" + lines +
                         "</td><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table><p>After</p>", "L119", 1},
      {"explorer mode", "<table border=1><tr><td rowspan=3>" + lines +
                            "</td><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table><p>After</p>", "L119", 2},
      {"a later row", "<table border=1><tr><td>top</td><td>x</td></tr><tr><td rowspan=2 valign=top>" + lines +
                          "</td><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td><td>d</td></tr></table><p>After</p>",
       "L119", 1},
      {"past the last row", "<table cellpadding=5><tr><td>a</td><td rowspan=4 valign=bottom>" + lines +
                                "</td></tr><tr><td>b</td></tr></table><p>After</p>", "L119", 1},
      {"nested", "<table border=2><tr><td>out<table border=1><tr><td rowspan=2>" + lines +
                     "</td><td>a</td></tr><tr><td>b</td></tr></table></td><td>right</td></tr></table><p>After</p>",
       "L119", 1},
      {"wrapped at the solved width", "<table border=1 width=250><tr><td rowspan=2>" + words +
                                          "</td><td>a</td></tr><tr><td>b</td></tr></table><p>After</p>", "W299", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TablePage p(c.text, c.mode);
    const PageRecord& page = p.page();
    const int first = pvtest::TokenOf(page, c.text, c.last == "L119" ? "L0" : "W0");
    const int last = pvtest::TokenOf(page, c.text, c.last);
    const int after = pvtest::TokenOf(page, c.text, "After");
    ASSERT_GE(first, 0);
    ASSERT_GE(last, 0);
    ASSERT_GE(after, 0);
    const int lastBottom = page.m_TokenTop[last] + page.m_TokenHeight[last];
    EXPECT_GT(page.m_TokenY[last], page.m_TokenY[first] + 19 * 20);  // many lines
    EXPECT_GE(page.m_TokenTop[first], page.m_TableY[0]);
    EXPECT_LE(lastBottom, page.m_TableY[0] + page.m_TableHeight[0]);
    EXPECT_GE(page.m_TokenTop[after], lastBottom);
    EXPECT_GT(p.view.GetPageHeight(), page.m_TokenTop[after]);
    // The cells beside it stay in their rows' order.
    const int a = pvtest::TokenOf(page, c.text, "a"), b = pvtest::TokenOf(page, c.text, "b");
    EXPECT_LT(page.m_TokenY[a], page.m_TokenY[b]);
  }
}

TEST(TableSolveTest, PercentWidthIsCutAtTheAvailableWidth) {
  TablePage half("<table width=50%><tr><td>x</td></tr></table>", 1, 608);
  EXPECT_EQ(half.page().m_TableWidth[0], 300);
  TablePage over("<table width=150%><tr><td>x</td></tr></table>", 1, 608);
  EXPECT_EQ(over.page().m_TableWidth[0], 600);
}

TEST(TableSolveTest, RowsStretchToTheRequestedHeight) {
  TablePage p("<table height=400><tr><td>a</td></tr><tr><td>b</td></tr></table>", 1);
  EXPECT_EQ(p.page().m_TableHeight[0], 400);
  EXPECT_EQ(p.Rows(0)[0] + p.Rows(0)[1] + 4, 400);
}

TEST(TableSolveTest, ExplorerModeLeavesFifteenPixelsAfterATable) {
  const std::string text = "<table><tr><td>x</td></tr></table>after";
  TablePage nav(text, 1), ie(text, 2);
  const int navY = nav.page().m_TokenY[static_cast<size_t>(nav.page().m_nTokenCount - 1)];
  const int ieY = ie.page().m_TokenY[static_cast<size_t>(ie.page().m_nTokenCount - 1)];
  EXPECT_EQ(ieY - navY, 15);
}

TEST(TableSolveTest, CellAlignmentWordsAreReadAsTheBrowsersDid) {
  // center leaves the cell left-aligned; middle centres it.
  TablePage p("<table width=300><tr><td align=center>aa</td></tr><tr><td align=middle>bb</td></tr></table>", 1);
  const std::string rec = p.Paint();
  const auto xOf = [&](const std::string& run) {
    const size_t at = rec.find("\"" + run + "\"");
    const size_t line = rec.rfind("TextOut ", at);
    return std::stoi(rec.substr(line + 8));
  };
  EXPECT_LT(xOf("aa") + 50, xOf("bb"));
}

// A plain table keeps its measuring run; an unknown tag inside makes the same
// table take its second run. Both must give the same layout and paint.
TEST(TableSolveTest, PlainTableKeepsItsMeasuringRunWithTheSameResult) {
  std::string words;
  for (int i = 0; i < 25; ++i) words += "word" + std::to_string(i) + " ";
  const std::string tables[] = {
      "<table border=1><tr><td>" + words + "<td>short<br>two</tr><tr><td>x<td>" + words + "</tr>",
      "<table width=100% cellpadding=4><tr><th>head<td>" + words + "<tr><td>" + words + words + "<td>b",
      "<table border=0 cellspacing=0><tr></tr><tr><td>after an empty row<td><td>third " + words,
      // Wider than the page at its minimum: the fixed width is given up and
      // the columns narrowed once more, which breaks the first cell's line.
      "<table width=100%><tr><td width=300>a1 b2 c3 d4 e5 f6 g7 h8 i9 j0 k1 l2<td>Averylongwordthatcannotbreak",
  };
  for (int mode : {1, 2}) {
    for (const std::string& t : tables) {
      SCOPED_TRACE(t);
      const std::string plain = "<p>before</p>" + t + "</table>after";
      const std::string forced = "<p>before</p>" + t + "<unknown></table>after";
      TablePage a(plain, mode, 400), b(forced, mode, 400);
      EXPECT_EQ(a.Columns(0), b.Columns(0));
      EXPECT_EQ(a.Rows(0), b.Rows(0));
      const int end = a.page().m_nTokenCount - 2;  // the table's end tag
      for (int i = 0; i < end; ++i) {
        EXPECT_EQ(a.page().m_TokenX[i], b.page().m_TokenX[i]) << i;
        EXPECT_EQ(a.page().m_TokenY[i], b.page().m_TokenY[i]) << i;
      }
      ASSERT_EQ(a.page().CellRecordMap.size(), b.page().CellRecordMap.size());
      for (const auto& [key, cell] : a.page().CellRecordMap) {
        ASSERT_TRUE(b.page().CellRecordMap.count(key));
        EXPECT_EQ(cell->lines, b.page().CellRecordMap.at(key)->lines);
      }
      std::string pa = a.Paint(), pb = b.Paint();
      const auto texts = [](const std::string& rec) {
        std::string out;
        std::istringstream in(rec);
        for (std::string line; std::getline(in, line);)
          if (line.rfind("TextOut", 0) == 0 || line.rfind("LineTo", 0) == 0) out += line + "\n";
        return out;
      };
      EXPECT_EQ(texts(pa), texts(pb));
    }
  }
}

// The tag check that lets a plain table keep its measuring run: rows, cells,
// line breaks and style tags in either case pass, cells spanning columns too;
// any other tag, a rowspan or other span attribute, a '<' inside a tag or a
// name past its length does not.
TEST(TableSolveTest, OnlySimpleCellTagsPassesRowsCellsAndStyleTagsOnly) {
  const struct {
    std::string text;
    bool simple;
  } cases[] = {
      {"", true},
      {"words only", true},
      {"<td>a <b>b</b><br><i>c</i></td></tr>", true},
      {"<TR><TD ALIGN=right VALIGN=top>x</TD>", true},
      {"<font size=-1><code>int</code></font><a href=\"#m\">m</a>", true},
      {"<td", true},  // a tag running to the end of the range
      {"<p>x", false},
      {"<td>1 < 2</td>", false},
      {"<td colspan=2>x", true},
      {"<TD COLSPAN=2 ROWSPAN=2>x", false},
      {"<TD ROWSPAN=2>x", false},
      {"<td title=Spanish>x", false},
      {"<font face=\"<b>\">x", false},
      {"<strongest>x", false},
      {"<a/b>x", false},
      {"<img src=x.gif>", false},
      {"<table>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tables::OnlySimpleCellTags(c.text.data(), 0, static_cast<int>(c.text.size())), c.simple);
  }
  // Only the range counts.
  const std::string text = "<img><td>ab<p>";
  EXPECT_TRUE(tables::OnlySimpleCellTags(text.data(), 5, 11));
  EXPECT_FALSE(tables::OnlySimpleCellTags(text.data(), 5, 12));
  EXPECT_TRUE(tables::OnlySimpleCellTags(text.data(), 9, 5));
}

// The remembered answer serves only the same bytes at the same place: a
// change inside the table, a table starting elsewhere, another end, or
// answers that outgrow the room each ask the text again.
TEST(TableSolveTest, SimpleCellsMemoAnswersAsAScanOfTheTextNow) {
  tables::SimpleCellsMemo memo;
  const auto ask = [&memo](const std::string& text, int start, int end) {
    const bool answer = memo.InTable(text.data(), static_cast<int>(text.size()), start, end);
    EXPECT_EQ(answer, tables::OnlySimpleCellTagsInTable(text.data(), start, end)) << text << " " << start << ".." << end;
    return answer;
  };
  std::string text = "<p><table border=1><tr><td>a <b>b</b></td></tr></table>";
  const int start = 3, end = static_cast<int>(text.find("</table>"));
  EXPECT_TRUE(ask(text, start, end));
  EXPECT_TRUE(ask(text, start, end));
  text.replace(text.find("<b>"), 3, "<p>");  // same length, same place
  EXPECT_FALSE(ask(text, start, end));
  text.replace(text.find("<p>", 4), 3, "<i>");
  EXPECT_TRUE(ask(text, start, end));
  EXPECT_FALSE(ask("<p><table border=1><tr><td>a <img></td></tr></table>", start, end));
  EXPECT_FALSE(ask(text, 0, end));  // from the <p>: the table start tag is in its text
  EXPECT_TRUE(ask(text, start, end - 5));  // without the row end
  // Answers past twice the text's size (and 64 KB) are dropped, not kept growing.
  const std::string big = "<table>" + std::string(70000, 'x') + "<td>y";
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ask(big, 0, static_cast<int>(big.size()) - i));
  EXPECT_FALSE(ask("<table>" + std::string(70000, 'x') + "<p>y", 0, static_cast<int>(big.size())));
}

// The one-pass read of a table's or cell's attributes gives, for every name
// asked, what a search for that name alone gives: the first value, nothing
// when absent, a longer name sharing a prefix kept apart.
TEST(TableSolveTest, FirstValuesReadsWhatASearchPerNameReads) {
  static constexpr std::string_view kNames[] = {"border", "bordercolor", "width", "align", "colspan", "x"};
  const char* tags[] = {"<table>",
                        "<table BORDER=2 bordercolor=red border=5 Width=\"50%\" width=7>",
                        "<td align=right align=left colspan=3 nowrap>",
                        "<table bordercolorlight=#fff borderx=1 width=>",
                        "<td x=\"a b\" X=2 colspan>"};
  for (const char* tag : tags) {
    SCOPED_TRACE(tag);
    std::string name, attrs;
    ParseTag(tag, static_cast<int>(std::string_view(tag).size()), 0, name, attrs);
    const auto values = FirstValues(attrs, kNames);
    for (size_t i = 0; i < std::size(kNames); ++i) {
      std::string expected;
      const bool found = FindListValue(attrs, kNames[i], expected) != 0;
      EXPECT_EQ(values[i].has_value(), found) << kNames[i];
      EXPECT_EQ(std::string(values[i].value_or("")), found ? expected : "") << kNames[i];
    }
  }
}

// Every placed token of a page but those of the tag <unknown>, as text:
// its run, box and line. Two pages that differ only by such tags compare
// equal when their layouts do.
std::string PlacedTokensWithoutUnknownTags(const PageRecord& page, const std::string& text) {
  std::ostringstream out;
  for (int i = 0; i < page.m_nTokenCount; ++i) {
    const int s = page.m_TokenStart[i], e = page.m_TokenEnd[i];
    if (s < 0 || e <= s) continue;
    const std::string run = text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
    if (run == "<unknown>") continue;
    out << run << " x=" << page.m_TokenX[i] << " y=" << page.m_TokenY[i] << " top=" << page.m_TokenTop[i]
        << " w=" << page.m_TokenWidth[i] << " h=" << page.m_TokenHeight[i] << " line=" << page.m_TokenLine[i]
        << "\n";
  }
  return out.str();
}

// Random pages of tables nested up to three deep, whose cells (started by
// one of `cellStarts`, picked at random) hold words, line breaks and inline
// style tags, laid out twice: as they are (a plain table may keep its
// measuring run) and with <unknown> before every table's end tag (every
// table takes its second run). Both must place every token, size every
// table and paint alike.
void ExpectKeptRunsOfGeneratedTablesMatchSolvedRuns(const std::array<const char*, 8>& cellStarts) {
  unsigned seed = 4242;
  const auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const char* inlineTags[][2] = {{"<b>", "</b>"}, {"<a href=\"x.htm\">", "</a>"}, {"<code>", "</code>"},
                                 {"<font size=+1>", "</font>"}, {"<i>", "</i>"}};
  const char* tableStarts[] = {"<table>", "<table border=1>", "<table width=100% cellpadding=4>",
                               "<table border=0 cellspacing=0 width=300>", "<table border=2 align=right>"};
  std::function<std::string(int, bool)> table = [&](int depth, bool forced) -> std::string {
    std::string t = tableStarts[next(5)];
    const int rows = 1 + static_cast<int>(next(depth == 0 ? 3 : 2)), columns = 1 + static_cast<int>(next(3));
    for (int r = 0; r < rows; ++r) {
      t += "<tr>";
      for (int c = 0; c < columns; ++c) {
        const unsigned cellKind = next(8);
        t += cellStarts[cellKind];
        const int words = static_cast<int>(next(depth == 0 ? 60 : 7));
        for (int w = 0; w < words; ++w) {
          const unsigned kind = next(12);
          const std::string word = "w" + std::to_string(next(100000));
          if (kind == 0) t += "<br>";
          else if (kind == 1) t += std::string(inlineTags[next(5)][0]) + word + inlineTags[next(5)][1] + " ";
          else t += word + " ";
        }
        if (depth < 3 && next(4) == 0) t += table(depth + 1, forced);
        t += "</td>";
      }
      t += "</tr>";
    }
    return t + (forced ? "<unknown>" : "") + "</table>";
  };
  for (int round = 0; round < 60; ++round) {
    const unsigned pageSeed = seed;
    const std::string plain = "<p>before</p>" + table(0, false) + "after";
    seed = pageSeed;
    const std::string forced = "<p>before</p>" + table(0, true) + "after";
    SCOPED_TRACE("round " + std::to_string(round) + ": " + plain.substr(0, 300));
    const int mode = 1 + round % 2;
    TablePage a(plain, mode, 500), b(forced, mode, 500);
    EXPECT_EQ(PlacedTokensWithoutUnknownTags(a.page(), plain), PlacedTokensWithoutUnknownTags(b.page(), forced));
    ASSERT_EQ(a.page().m_TableColumnWidths.size(), b.page().m_TableColumnWidths.size());
    for (size_t t = 0; t < a.page().m_TableColumnWidths.size(); ++t) {
      EXPECT_EQ(a.Columns(static_cast<int>(t)), b.Columns(static_cast<int>(t))) << t;
      EXPECT_EQ(a.Rows(static_cast<int>(t)), b.Rows(static_cast<int>(t))) << t;
      EXPECT_EQ(a.page().m_TableX[t], b.page().m_TableX[t]) << t;
      EXPECT_EQ(a.page().m_TableY[t], b.page().m_TableY[t]) << t;
      EXPECT_EQ(a.page().m_TableWidth[t], b.page().m_TableWidth[t]) << t;
      EXPECT_EQ(a.page().m_TableHeight[t], b.page().m_TableHeight[t]) << t;
    }
    for (const auto& [key, cell] : a.page().CellRecordMap) {
      if (!CellMapIsCurrent(a.page(), CellKeyTable(key), *cell)) continue;
      ASSERT_TRUE(b.page().CellRecordMap.count(key));
      EXPECT_EQ(cell->lines, b.page().CellRecordMap.at(key)->lines);
      // Record 2 holds text offsets, which the extra tags move.
      for (int r : {0, 1, 3}) EXPECT_EQ(cell->records[r], b.page().CellRecordMap.at(key)->records[r]) << r;
    }
    EXPECT_EQ(a.view.GetPageHeight(), b.view.GetPageHeight());
    EXPECT_EQ(a.Paint(), b.Paint());
  }
}

TEST(TableSolveTest, KeptMeasuringRunsOfGeneratedNestedTablesMatchSolvedRuns) {
  // Some cells spanning two rows.
  ExpectKeptRunsOfGeneratedTablesMatchSolvedRuns({"<td valign=top bgcolor=#eeeeee>", "<td valign=top bgcolor=#eeeeee>",
                                                   "<td rowspan=2>", "<td>", "<td>", "<td>", "<td>", "<td>"});
}

TEST(TableSolveTest, KeptMeasuringRunsOfTablesWithColumnSpansAndFixedWidthsMatchSolvedRuns) {
  // Cells spanning columns, columns given a width in pixels or as a share, head cells, aligned cells.
  ExpectKeptRunsOfGeneratedTablesMatchSolvedRuns({"<td colspan=2>", "<th COLSPAN=3 align=left>", "<td width=40>",
                                                   "<td width=\"20%\" nowrap>", "<th>", "<td align=right>",
                                                   "<td width=1%>", "<td>"});
}


// Text that runs on below a right-floating table at the top of a layout
// table's cell: while the cell is measured its width is not known yet, and
// the margin the float gives back must not lie left of the cell's start
// (every later line would hold one word, and the row would keep that height).
TEST(TableFloatTest, TextBelowARightFloatInALayoutCellKeepsItsLineWidth) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  for (const char* floatWidth : {"20", "120"}) {
    SCOPED_TRACE(floatWidth);
    const std::string floating = std::string("<table align=right width=") + floatWidth + "><tr><td>f</td></tr></table>";
    const std::string inCell = "<table width=100%><tr><td>" + floating + words + "</td></tr></table><p>After</p>";
    const std::string onPage = floating + words + "<p>After</p>";
    for (int mode : {1, 2}) {
      SCOPED_TRACE(mode);
      TablePage cell(inCell, mode, 800), bare(onPage, mode, 800);
      const int after = pvtest::TokenOf(cell.page(), inCell, "After");
      const int bareAfter = pvtest::TokenOf(bare.page(), onPage, "After");
      ASSERT_GE(after, 0);
      ASSERT_GE(bareAfter, 0);
      // The cell adds its padding and border, not lines.
      EXPECT_LT(cell.page().m_TokenY[after], bare.page().m_TokenY[bareAfter] + 40);
    }
  }
}

// A table beside a float whose cells go on below the float's bottom: the
// float ends for the page's lines behind the table, not for a line of a
// cell, so the text after the table goes back to the page's margin (the
// table's end gives back the margin it started with, the float's).
TEST(TableFloatTest, TextBelowATableThatOutrunsAFloatGoesBackToThePageMargin) {
  std::string words;
  for (int i = 0; i < 12; ++i) words += "alpha beta gamma ";
  for (const char* side : {"left", "right"}) {
    SCOPED_TRACE(side);
    const std::string text = std::string("<p><img align=") + side + " width=40 height=80 src=\"f.gif\">beside</p>" +
                             "<table border=1><tr><td>one<tr><td>two<tr><td>three<tr><td>four</table>" +
                             "<p>after " + words + "</p>";
    for (int mode : {1, 2}) {
      SCOPED_TRACE(mode);
      TablePage p(text, mode, 400);
      const PageRecord& page = p.page();
      const int after = pvtest::TokenOf(page, text, "after");
      ASSERT_GE(after, 0);
      EXPECT_EQ(page.m_TokenX[after], page.m_nPageLeftMargin);
      // The first line after the table reaches past where the float's edge stood.
      int right = 0;
      for (int i = after; i < page.m_nTokenCount && page.m_TokenY[i] == page.m_TokenY[after]; ++i)
        right = std::max(right, page.m_TokenX[i] + page.m_TokenWidth[i]);
      EXPECT_GT(right, page.m_nPageRightMargin - 40);
    }
  }
}

TEST(TableCaptionTest, BrowseViewDrawsCaptionsAboveAndBelowTheirTables) {
  const std::string text =
      "<table border=1><caption>Top words</caption><tr><td>cell</td></tr></table>"
      "<table border=1><caption align=bottom>Under</caption><tr><td>second</td></tr></table>";
  TablePage edit(text, 1);
  EXPECT_EQ(edit.Paint().find("\"Top\""), std::string::npos);  // the edit view shows no captions
  TablePage p(text, 1);
  p.view.m_Browse.m_bBrowseMode = 1;
  p.Relayout();
  const std::string rec = p.Paint();
  const auto yOf = [&](const std::string& run) {
    const size_t at = rec.find("\"" + run + "\"");
    EXPECT_NE(at, std::string::npos) << run;
    if (at == std::string::npos) return -1;
    const size_t line = rec.rfind("TextOut ", at);
    return std::stoi(rec.substr(rec.find(',', line) + 1));
  };
  EXPECT_LT(yOf("Top"), yOf("cell"));
  EXPECT_EQ(yOf("Top"), yOf("words"));
  EXPECT_LT(yOf("second"), yOf("Under"));
}

TEST(TableSnapshotTest, RestartLeavesTheRecordsBeforeTheTableAsTheyWere) {
  // The snapshot keeps counts and truncates: the tokens and lines before a
  // restarted table must be those of the page without the table.
  const std::string prefix = "<p>Some words before<br>and a second line</p>";
  const std::string table = "<table border=1><tr><td>long enough cell text here</td><td>b</td></tr></table>";
  TablePage with(prefix + table + "tail", 1), without(prefix, 1);
  const PageRecord& a = with.page();
  const PageRecord& b = without.page();
  for (int i = 0; i + 1 < b.m_nTokenCount; ++i) {
    EXPECT_EQ(a.m_TokenX[i], b.m_TokenX[i]) << i;
    EXPECT_EQ(a.m_TokenY[i], b.m_TokenY[i]) << i;
    EXPECT_EQ(a.m_TokenWidth[i], b.m_TokenWidth[i]) << i;
  }
  for (int i = 0; i + 1 < b.m_nLineCount; ++i) EXPECT_EQ(a.m_LineY[i], b.m_LineY[i]) << i;
  // One line record for the table, then the tail's: none left from the measuring run.
  EXPECT_EQ(a.m_nLineCount, b.m_nLineCount + 1);
  // Laying the same page out again gives the same records.
  const std::string first = pvtest::DumpLayout(a, prefix + table + "tail");
  with.Relayout();
  EXPECT_EQ(first, pvtest::DumpLayout(with.page(), prefix + table + "tail"));
}

// A table laid out again starts from the walk's state at its start tag:
// the lists open around it (their counters, types and margins) and the
// floats beside it come back as they stood, so the items and text after it
// are placed as when the table kept its measuring run.
TEST(TableSnapshotTest, RestartGivesBackTheOpenListsAndFloatsAtTheTablesStart) {
  const auto page = [](bool forced) {
    return std::string("<ol><li>one<ol type=a><li>two<li>more<ul><li>three<ol start=7><li>deep") +
           "<img src=\"f.gif\" width=60 height=140 align=left><img src=\"g.gif\" width=40 height=180 align=right>" +
           "<table border=1><tr><td>cell</td><td>words</td></tr><tr><td>x</td><td>y</td></tr>" +
           (forced ? "<unknown>" : "") +
           "</table>after the table<li>deeper</ol><li>four</ul><li>five<li>six</ol><li>seven</ol>" +
           "text beside the floats that runs on long enough to wrap below them, and past them too, "
           "so that the margins the floats give back are used as well as those in force beside them.";
  };
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    const std::string plain = page(false), forced = page(true);
    TablePage a(plain, mode, 500), b(forced, mode, 500);
    EXPECT_EQ(PlacedTokensWithoutUnknownTags(a.page(), plain), PlacedTokensWithoutUnknownTags(b.page(), forced));
    EXPECT_EQ(a.view.GetPageHeight(), b.view.GetPageHeight());
    EXPECT_EQ(a.Paint(), b.Paint());
  }
}

// The walk keeps what it saved at each open table's start by the table's
// depth: a view laid out before over tables at other depths (the same table
// numbers nested deeper or shallower, siblings, restarts) lays the next
// text out, and paints it, as a view made for that text does.
TEST(TableSnapshotTest, ALayoutAfterTablesAtOtherDepthsIsTheFreshLayout) {
  const std::string nested = "<table border=1><tr><td>a<table cellpadding=3><tr><td>b<table border=2><tr><td>c"
                             "<td><unknown>deep wide cell</table> then b</table> then a<td>next</table>tail";
  const std::string siblings = "<table><tr><td>x</table><table border=1><tr><td>one<td>two</table>"
                               "<table bgcolor=red><tr><td><font color=blue>three</font><unknown></table>tail";
  const std::string mixed = "<table><tr><td>m<table><tr><td>n</table><table><tr><td>o<table border=1><tr><td>p"
                            "</table></table><i>after o</i></table><table><tr><td>q</table>tail";
  const struct {
    const char* name;
    std::string before, after;
  } cases[] = {
      {"nested, then siblings", nested, siblings},
      {"siblings, then nested", siblings, nested},
      {"nested, then mixed", nested, mixed},
      {"mixed, then siblings", mixed, siblings},
      {"nested, then a table left open", nested, "<table><tr><td>open<table><tr><td>inner"},
  };
  for (int mode : {1, 2})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode));
      TablePage reused(c.before, mode), fresh(c.after, mode);
      reused.Paint();
      reused.SetText(c.after);
      reused.Relayout();
      EXPECT_EQ(Describe(reused, c.after), Describe(fresh, c.after));
    }
}

TEST(TableMalformedTest, BrokenTablesLayOutAndEnd) {
  const char* cases[] = {
      "<table><tr><td>unclosed cell",
      "<table><td>cell without row<td>second",
      "<table><tr><td>a<tr><td>b</table>after",
      "</table></tr></td>stray end tags<tr><td>outside",
      "<table><table><table><tr><td>deep</table>",
      "<table><tr><td><table><tr><td>inner never closed</td></tr></table></td></tr>",
      "<table border=99999999999 cellpadding=-5 cellspacing=100000><tr><td colspan=99999 rowspan=99999>x</table>",
      "<table width=999999 height=999999><tr><td width=99999%>big</td></tr></table>",
      "<table><caption>never closed<tr><td>x</td></tr></table>after",
      "<table><tr><td>a</td></tr></table></table></td>after",
      "<td>no table<th>still none</th><caption>c</caption>",
      "<table align=left><tr><td>float</td></tr></table><table align=right><tr><td>float</td></tr></table>text",
      "<table><tr><td><nobr>a long nobr run inside a cell that must wrap somewhere</nobr></td></tr></table>",
  };
  for (int mode : {1, 2}) {
    for (const char* text : cases) {
      SCOPED_TRACE(text);
      TablePage p(std::string("<body>") + text + "</body>", mode, 300);
      EXPECT_LT(p.page().m_nTableIndex, 0);  // the end of the body closed every table
      p.Paint();
      EXPECT_GT(p.view.GetPageHeight(), 0);
    }
  }
}

TEST(TableMalformedTest, NestedLargeSpansKeepTheCoveredCellMarksBounded) {
  // Each nested 256 x 256 span marks its covered cells; a short page of
  // many of them once took seconds and gigabytes per layout.
  std::string text = "<body>";
  for (int i = 0; i < 100; ++i) text += "<table><tr><td rowspan=256 colspan=256>x";
  TablePage p(text + "</body>", 2, 300);
  EXPECT_LT(p.page().CellOccupancyMap.size(), size_t{2} << 20);
  p.Paint();
}

TEST(TableMalformedTest, TableClosedByTheBodyEndIsLaidOutLikeAClosedOne) {
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + " ";
  const std::string table = "<body><table border=4 cellpadding=9><tr><td>" + words + "<td>" + words;
  TablePage open(table + "</body>", 1, 300);
  TablePage closed(table + "</table></body>", 1, 300);
  EXPECT_EQ(open.Columns(0), closed.Columns(0));
  EXPECT_EQ(open.Rows(0), closed.Rows(0));
  for (int i = 4; i < 65; ++i) {  // the words of both cells
    EXPECT_EQ(open.page().m_TokenX[i], closed.page().m_TokenX[i]) << i;
    EXPECT_EQ(open.page().m_TokenY[i], closed.page().m_TokenY[i]) << i;
  }
}

TEST(TableMalformedTest, RandomTableTagSoupLaysOut) {
  const char* pieces[] = {"<table>", "</table>", "<tr>", "</tr>", "<td>", "</td>", "<th>", "</th>",
                          "<caption>", "</caption>", "<td colspan=3>", "<td rowspan=4>", "<table width=50% height=300>",
                          "<table align=right border=5>", "<td width=120>", "<td width=10%>", "word ", "longerword ",
                          "<br>", "<p>", "<b>", "</b>", "<nobr>", "</nobr>", "<table align=left cellpadding=20>"};
  unsigned seed = 12345;
  for (int round = 0; round < 40; ++round) {
    std::string text = "<body>";
    for (int i = 0; i < 60; ++i) {
      seed = seed * 1103515245u + 12345u;
      text += pieces[(seed >> 16) % (sizeof(pieces) / sizeof(pieces[0]))];
    }
    SCOPED_TRACE(text);
    TablePage p(text + "</body>", 1 + round % 2, 300);
    EXPECT_LT(p.page().m_nTableIndex, 0);
    p.Paint();
  }
}

TEST(TableMalformedTest, ManyTablesInARowEachSolveOnce) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "<table><tr><td>same cell</td></tr></table>";
  TablePage p(text, 1);
  ASSERT_EQ(p.page().m_TableColumnWidths.size(), 200u);
  EXPECT_EQ(p.page().m_TableColumnWidths[199], p.page().m_TableColumnWidths[0]);
  EXPECT_EQ(p.page().m_TableY[199] - p.page().m_TableY[198], p.page().m_TableY[1] - p.page().m_TableY[0]);
}

// A cell shorter than its row is drawn moved down to its middle: the space
// between two words of a link (drawn for its underline) and a caret in white
// space between tokens move with the words.
TEST(TableCellPaintTest, SpacesBetweenWordsMoveWithTheCellContents) {
  const std::string tall = "</td><td><img src=\"b.gif\" width=40 height=60></td></tr></table>";
  const struct {
    std::string cell, before;  // the caret goes where `before` starts
  } cases[] = {
      {"Inner A <a href=\"x.htm\">Go  second</a>", " second"},  // the second of two spaces
      {"<a href=\"x.htm\">Go</a> <b>second</b>", " <b>"},         // a space between two tags
  };
  for (const auto& c : cases) {
    const std::string text = "<table border=1><tr><td>" + c.cell + tall;
    TablePage p(text, 1, 400, static_cast<int>(text.find(c.before)));
    const std::string rec = p.Paint();
    const int wordsY = pvtest::PaintedAt(rec, "Go").y;
    ASSERT_GT(wordsY, 0) << c.cell << rec;
    EXPECT_EQ(pvtest::PaintedAt(rec, "second").y, wordsY) << c.cell;
    for (size_t at = rec.find("\"Go\""); (at = rec.find("\" \"", at + 1)) < rec.find("\"second\"");)
      EXPECT_EQ(pvtest::PaintedAt(rec, " ", at - 1).y, wordsY) << c.cell << rec;
    EXPECT_EQ(p.view.m_Paint.m_ptCaretBar.y, wordsY) << c.cell << rec;
  }
}

}  // namespace
