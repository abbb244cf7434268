// A table nested in a cell is measured inside its enclosing table's
// measuring run, and measured again once that table is laid out at its
// solved widths, before it is solved itself. When the second run cannot
// measure anything the first did not, the table is solved from the first
// run's measure at once. Every layout that does so must leave exactly what
// a layout that measures each table again leaves: at every width, in both
// modes, with the caret inside a nested table or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/view/tag_map_tables.h"
#include "page/view_support/layout_comparison.h"
#include "page/view_support/page_view_fixture.h"

namespace {

using pvtest::ViewedPage;

constexpr int kHeight = 600;
constexpr int kWidths[] = {520, 380, 700, 300, 515};

std::string Words(int n, int seed) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "word" + std::to_string((seed * 37 + i * 11) % 1000) + (i % 7 == 6 ? ",\r\n" : " ");
  return s;
}

// A member summary as documentation generators write it: a heading row
// across both columns, a narrow type column of a percentage width.
std::string Summary(int n) {
  std::string s = "<table border=1 width=\"100%\" cellpadding=3 cellspacing=0><tr bgcolor=\"#CCCCFF\"><th align=left "
                  "colspan=2><font size=+1><b>Summary " + std::to_string(n) + "</b></font></th></tr>";
  for (int r = 0; r < 3; ++r)
    s += "<tr><td align=right valign=top width=\"1%\" nowrap><code>int</code></td><td><code><a href=\"#m\">method" +
         std::to_string(r) + "</a>(int&nbsp;count)</code><br>" + Words(8 + 9 * r, n + r) + "</td></tr>";
  return s + "</table>\r\n";
}

// A layout table: a navigation column of a fixed width beside the content.
std::string InLayoutColumn(const std::string& content) {
  return "<table width=\"100%\" border=0 cellpadding=4><tr><td width=150 valign=top><b>All</b><br>one<br>two</td>"
         "<td valign=top>" + content + "</td></tr></table>\r\n";
}

// The whole content in the one cell of a table, whose cell keeps the area's edge while measured.
std::string InOneCell(const std::string& content) {
  return "<table width=\"100%\" cellpadding=8><tr><td>" + content + "</td></tr></table>\r\n<p>After the table</p>";
}

std::string Sections(int n, const std::string& between = "") {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<h3>Section " + std::to_string(i) + "</h3><p>" + Words(30, i) + "</p>" + between + Summary(i);
  return s;
}

struct NestedCase {
  const char* name;
  std::string content;
  bool reused;  // some nested table is solved without a second measuring run
  const char* caretBefore = nullptr;  // the caret at this text, when given
};

std::vector<NestedCase> Cases() {
  const std::string spans =
      "<table border=1 cellspacing=2><tr><td rowspan=2 width=60>tall " + Words(6, 1) + "</td><td colspan=2>across " +
      Words(12, 2) + "</td></tr><tr><td width=80>fixed</td><td>" + Words(20, 3) + "</td></tr><tr><td colspan=3>" +
      Words(30, 4) + "</td></tr></table>";
  const std::string fixedWidths =
      "<table border=1><tr><td width=80>a</td><td width=\"30%\">" + Words(9, 5) + "</td><td>free " + Words(14, 6) +
      "</td></tr><tr><td width=120>b</td><td width=\"30%\">c</td><td width=40>" + Words(3, 7) +
      "</td></tr><tr><td>d</td><td width=\"25%\">e</td><td width=40>f</td></tr></table>";
  const std::string banner =
      "<table width=\"100%\" border=0 cellpadding=0 cellspacing=0><tr><td bgcolor=\"#000080\"><table width=\"100%\" "
      "cellpadding=2><tr><td><table cellpadding=1><tr><td><font color=white><b>Package</b></font></td><td><table "
      "cellpadding=0><tr><td><a href=\"t.htm\">Tree</a> | <a href=\"i.htm\">Index</a></td></tr></table></td></tr>"
      "</table></td><td align=right><i>Reference</i></td></tr></table></td></tr></table>";
  const std::string tall = "<table border=1 height=220><tr><td>" + Words(10, 8) + "</td><td>" + Words(25, 9) +
                           "</td></tr><tr><td colspan=2>" + Words(5, 10) + "</td></tr></table>";
  const std::string longFirstRow = "<table border=1><tr><td>" + Words(90, 11) + "</td></tr><tr><td>" + Words(5, 12) +
                                   "</td></tr></table>";
  const std::string innerInSimple =
      "<table border=1><tr><td>outer " + Words(6, 13) + "</td><td>" + Summary(40) + "</td></tr></table>";
  return {
      {"summaries in a layout column", InLayoutColumn(Sections(4)), true},
      {"summaries in one cell at the area's edge", InOneCell(Sections(3)), true},
      {"cells spanning rows and columns", InLayoutColumn(spans + Sections(1) + spans), true},
      {"columns given fixed widths, some of them differing", InLayoutColumn(fixedWidths + "<br>" + fixedWidths), true},
      {"banners nested four deep", banner + InLayoutColumn(banner + Sections(2) + banner), true},
      {"a table of a requested height", InLayoutColumn(tall + Sections(1)), true},
      {"a first row broken at the area's edge", InOneCell(longFirstRow + Sections(1)), true},
      // Measured once more inside the middle table's measuring run, where
      // its area is unlimited: placed there, it has no solved run to skip to.
      {"a summary inside a nested table", InLayoutColumn(innerInSimple + innerInSimple), false},
      {"tables after a list and inline text", InLayoutColumn("<ul><li>item " + Summary(50) + "</ul>text " +
                                                             Summary(51) + " more text"), true},
      {"caret inside a summary", InLayoutColumn(Sections(3)), true, "method1"},
      {"caret after the tables", InLayoutColumn(Sections(2)) + "<p>the end</p>", true, "the end"},
  };
}

std::string PageText(const NestedCase& c) {
  return "<html><body bgcolor=white><p>" + Words(12, 99) + "</p>" + c.content + "</body></html>";
}

// The second view keeps no measuring run; both have the case's caret.
void PrepareViews(const NestedCase& c, const std::string& text, ViewedPage& keeping, ViewedPage& measuring) {
  FillTagMaps();
  measuring.view.EnableKeptTableMeasures(false);
  if (!c.caretBefore) return;
  const auto at = text.find(c.caretBefore);
  ASSERT_NE(at, std::string::npos);
  for (ViewedPage* p : {&keeping, &measuring}) p->page().m_nCaret = static_cast<int>(at), p->page().m_nSelEnd = -1;
}

// Lays both pages out afresh at `width` (no measuring run kept from an
// earlier layout) and compares them.
void ExpectSameAt(ViewedPage& reusing, ViewedPage& measuring, int width, const std::string& what) {
  for (ViewedPage* p : {&reusing, &measuring}) {
    p->view.ForgetLayoutResults();
    p->view.SetClientSize(width, kHeight);
    p->Relayout();
  }
  pvtest::ExpectSameLayout(reusing, measuring, what);
  EXPECT_EQ(pvtest::RecordPaint(reusing, width, kHeight), pvtest::RecordPaint(measuring, width, kHeight)) << what;
}

TEST(NestedTableMeasure, LayoutsWithoutTheSecondMeasuringRunEqualLayoutsThatMeasureAgain) {
  for (const NestedCase& c : Cases()) {
    const std::string text = PageText(c);
    for (int mode : {1, 2}) {
      const std::string what = std::string(c.name) + " in mode " + std::to_string(mode);
      SCOPED_TRACE(what);
      ViewedPage reusing(text, kWidths[0], kHeight, mode), measuring(text, kWidths[0], kHeight, mode);
      PrepareViews(c, text, reusing, measuring);
      const int before = reusing.view.GetReusedNestedMeasureCount();
      const int measuredBefore = measuring.view.GetReusedNestedMeasureCount();
      for (int width : kWidths) ExpectSameAt(reusing, measuring, width, what + " at width " + std::to_string(width));
      if (c.reused) {
        EXPECT_GT(reusing.view.GetReusedNestedMeasureCount(), before) << what;
      }
      EXPECT_EQ(measuring.view.GetReusedNestedMeasureCount(), measuredBefore) << what;
    }
  }
}

// A width change lays an outermost table out from its kept measuring run,
// and the nested tables from the runs kept with it: the page must be what a
// layout that keeps nothing and measures every table again gives.
TEST(NestedTableMeasure, WidthChangesTakingKeptRunsEqualLayoutsThatMeasureAgain) {
  for (const NestedCase& c : Cases()) {
    const std::string text = PageText(c);
    for (int mode : {1, 2}) {
      const std::string what = std::string(c.name) + " in mode " + std::to_string(mode);
      SCOPED_TRACE(what);
      ViewedPage kept(text, kWidths[0], kHeight, mode), measuring(text, kWidths[0], kHeight, mode);
      PrepareViews(c, text, kept, measuring);
      kept.Relayout();
      const int keptBefore = kept.view.GetKeptTableMeasureCount();
      const int reusedBefore = kept.view.GetReusedNestedMeasureCount();
      for (int width : kWidths) {
        const std::string at = what + " at width " + std::to_string(width);
        const int keptRuns = kept.view.GetKeptTableMeasureCount();
        const int reused = kept.view.GetReusedNestedMeasureCount();
        kept.view.SetClientSize(width, kHeight);
        kept.Relayout();
        measuring.view.ForgetLayoutResults();
        measuring.view.SetClientSize(width, kHeight);
        measuring.Relayout();
        pvtest::ExpectSameLayout(kept, measuring, at);
        // Taken a second time, kept runs are solved at once again.
        if (kept.view.GetKeptTableMeasureCount() > keptRuns && kept.view.GetReusedNestedMeasureCount() > reused) {
          kept.Relayout();
          pvtest::ExpectSameLayout(kept, measuring, at + ", laid out again");
        }
        EXPECT_EQ(pvtest::RecordPaint(kept, width, kHeight), pvtest::RecordPaint(measuring, width, kHeight)) << at;
      }
      // A page whose layout table reads nothing of the width keeps its run,
      // and its summaries are solved without a measuring run of their own.
      if (std::string(c.name) == "summaries in a layout column") {
        EXPECT_GT(kept.view.GetKeptTableMeasureCount(), keptBefore) << what;
        EXPECT_GT(kept.view.GetReusedNestedMeasureCount(), reusedBefore) << what;
      }
    }
  }
}

// A table whose first run broke a line at its area's edge is measured again:
// at the solved width the line may break elsewhere.
TEST(NestedTableMeasure, ARunThatBrokeALineAtTheAreasEdgeIsNotReused) {
  const std::string text = "<body>" + InOneCell("<table border=1><tr><td>" + Words(120, 3) + "</td></tr></table>");
  ViewedPage page(text, 400, kHeight, 1);
  page.view.ForgetLayoutResults();
  const int before = page.view.GetReusedNestedMeasureCount();
  page.Relayout();
  EXPECT_EQ(page.view.GetReusedNestedMeasureCount(), before);
}

}  // namespace
