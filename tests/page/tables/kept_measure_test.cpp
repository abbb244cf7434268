// An outermost table whose measuring run read nothing of the view's width
// keeps that run across layouts: after a width change it is laid out once.
// Every layout with kept runs must leave exactly what a layout that
// measures every table again leaves, at every width, in both modes, for the
// caret inside or outside the tables, and after the text changed.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "page/view/table_measures.h"
#include "page/view/tag_map_tables.h"
#include "page/view_support/layout_comparison.h"
#include "page/view_support/page_view_fixture.h"

namespace {

using pvtest::ViewedPage;

constexpr int kHeight = 600;
// Widths a user may drag the window through, back to the first.
constexpr int kWidths[] = {520, 510, 640, 380, 520, 700, 515};

std::string Words(int n, int seed) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "word" + std::to_string((seed * 31 + i * 7) % 1000) + (i % 9 == 8 ? ",\r\n" : " ");
  return s;
}

// A summary table as documentation generators nest them in a layout cell.
std::string Summary(int n) {
  return "<table border=1 width=\"100%\" cellpadding=3 cellspacing=0><tr bgcolor=\"#CCCCFF\"><th align=left "
         "colspan=2><font size=+1>Summary " + std::to_string(n) + "</font></th></tr><tr><td align=right valign=top "
         "width=\"1%\" nowrap><code>int</code></td><td><a href=\"#m\">method</a>(int count)<br>" + Words(14, n) +
         "</td></tr><tr><td width=\"1%\"><code>long&nbsp;long</code></td><td>" + Words(25, n + 1) +
         "</td></tr></table>\r\n";
}

std::string Banner(int n) {
  return "<table width=\"100%\" border=0 cellpadding=0 cellspacing=0><tr><td bgcolor=\"#000080\"><table "
         "width=\"100%\" cellpadding=2><tr><td><font color=white><b>Package " + std::to_string(n) +
         "</b></font></td><td align=right><i>Reference</i></td></tr></table></td></tr></table>\r\n";
}

// A navigation column of a fixed width beside a content cell holding headings,
// prose, code, lists, rules and nested tables.
std::string LayoutTable(int sections, const std::string& extra = "") {
  std::string s = "<table width=\"100%\" border=0 cellpadding=4 cellspacing=0><tr><td width=160 valign=top "
                  "bgcolor=\"#EEEEFF\"><b>All</b><br>";
  for (int i = 0; i < 8; ++i) s += "<a href=\"b" + std::to_string(i) + ".htm\">Block" + std::to_string(i) + "</a><br>";
  s += "</td><td valign=top>" + extra;
  for (int i = 0; i < sections; ++i)
    s += "<h2>Class " + std::to_string(i) + "</h2><p>" + Words(40, i) + "</p>" + Summary(i) +
         "<pre>int method(int count,\r\n           const char* name)</pre><dl><dt><b>Returns:</b><dd>" + Words(12, i) +
         "</dl><ul><li>one<li>two " + Words(6, i) + "</ul><hr>";
  return s + "</td></tr></table>\r\n";
}

struct KeptCase {
  const char* name;
  std::string text;
  bool kept;  // some table is laid out from its kept run after a width change
  std::function<int(const std::string&)> caret = nullptr;
  bool everyLayout = false;  // ...in every layout at a new width, wherever the table stands
};

std::vector<KeptCase> Cases() {
  const std::string page = "<html><body bgcolor=white>";
  return {
      {"reference page", page + Banner(0) + LayoutTable(4) + Banner(1) + "<p>after</p></body></html>", true},
      {"text above the table wraps at each width",
       page + "<p>" + Words(60, 3) + "</p>" + LayoutTable(3) + "after", true, nullptr, true},
      {"caret inside the layout table", page + Banner(0) + LayoutTable(3) + "after", true,
       [](const std::string& t) { return static_cast<int>(t.find("Class 1")); }},
      {"selection across the table's end", page + LayoutTable(2) + "<p>after the table</p>", true,
       [](const std::string& t) { return static_cast<int>(t.find("Class 0")); }},
      {"whole text in one cell at the area's edge",
       page + "<table width=\"100%\" cellpadding=8><tr><td>" + Banner(2) + Words(80, 2) + Summary(2) +
           "</td></tr></table><p>After</p>",
       false},
      {"a cell of the layout table gives a percentage",
       page + "<table width=\"100%\"><tr><td width=\"30%\">nav " + Words(20, 1) + "</td><td>" + Summary(1) +
           "</td></tr></table>",
       false},
      {"a nested table floats", page + LayoutTable(2, "<table align=right border=1><tr><td>beside</td></tr></table>"),
       false},
      {"an image in the content", page + LayoutTable(2, "<img src=\"none.gif\" width=50 height=20>"), false},
      {"spans across rows and columns",
       page + "<table border=1><tr><td width=90 rowspan=2>span " + Words(10, 5) + "</td><td colspan=2>" + Summary(5) +
           "</td></tr><tr><td>" + Words(30, 6) + "</td><td>" + Summary(6) + "</td></tr><tr><td colspan=3>" +
           Words(50, 7) + "</td></tr></table>tail",
       true},
      {"tables one after another", page + LayoutTable(1) + Banner(3) + LayoutTable(2) + "<p>end</p>", true, nullptr,
       true},
      {"a percentage width nested in an unlimited cell",
       page + "<table><tr><td width=100>a</td><td><table width=\"60%\" border=1><tr><td width=\"20%\">x</td><td>" +
           Words(40, 9) + "</td></tr></table></td></tr></table>",
       true},
  };
}

void LayOutAt(ViewedPage& p, int width) { p.view.SetClientSize(width, kHeight); }

// Returns the number of layouts that laid a table out from its kept run.
int ExpectSameAtEveryWidth(ViewedPage& kept, ViewedPage& measured, const std::string& what) {
  int keeping = 0;
  for (int width : kWidths) {
    const int before = kept.view.GetKeptTableMeasureCount();
    LayOutAt(kept, width);
    keeping += kept.view.GetKeptTableMeasureCount() > before ? 1 : 0;
    LayOutAt(measured, width);
    const std::string at = what + " at width " + std::to_string(width);
    pvtest::ExpectSameLayout(kept, measured, at);
    EXPECT_EQ(pvtest::RecordPaint(kept, width, kHeight), pvtest::RecordPaint(measured, width, kHeight)) << at;
  }
  return keeping;
}

TEST(KeptTableMeasure, LayoutsAtChangedWidthsEqualLayoutsThatMeasureAgain) {
  for (const KeptCase& c : Cases()) {
    for (int mode : {1, 2}) {
      const std::string what = std::string(c.name) + " in mode " + std::to_string(mode);
      SCOPED_TRACE(what);
      ViewedPage kept(c.text, kWidths[0], kHeight, mode), measured(c.text, kWidths[0], kHeight, mode);
      FillTagMaps();
      measured.view.EnableKeptTableMeasures(false);
      if (c.caret) {
        for (ViewedPage* p : {&kept, &measured}) {
          p->page().m_nCaret = c.caret(c.text);
          p->page().m_nSelEnd = c.name[0] == 's' ? static_cast<int>(c.text.find("after the table")) : -1;
        }
      }
      kept.Relayout(), measured.Relayout();
      const int before = kept.view.GetKeptTableMeasureCount();
      const int keeping = ExpectSameAtEveryWidth(kept, measured, what);
      if (c.everyLayout) {
        // The first width is the one the page was opened at: no new layout.
        EXPECT_EQ(keeping, static_cast<int>(std::size(kWidths)) - 1) << what;
      }
      if (c.kept) {
        EXPECT_GT(kept.view.GetKeptTableMeasureCount(), before) << what;
      } else {
        EXPECT_EQ(kept.view.GetKeptTableMeasureCount(), before) << what;
      }
      EXPECT_EQ(measured.view.GetKeptTableMeasureCount(), 0) << what;
    }
  }
}

// A change of the text inside a kept table, and the results of earlier
// layouts dropped: the table is measured again.
TEST(KeptTableMeasure, AChangedTextIsMeasuredAgain) {
  const std::string before = "<body>" + LayoutTable(3) + "after";
  std::string after = before;
  after.replace(after.find("Class 1"), 7, "Class 1 with a longer heading that wraps");
  ViewedPage kept(before, kWidths[0], kHeight, 1), measured(before, kWidths[0], kHeight, 1);
  measured.view.EnableKeptTableMeasures(false);
  LayOutAt(kept, kWidths[1]);
  kept.SetText(after);
  measured.SetText(after);
  const int keptBefore = kept.view.GetKeptTableMeasureCount();
  LayOutAt(kept, kWidths[1]), LayOutAt(measured, kWidths[1]);
  EXPECT_EQ(kept.view.GetKeptTableMeasureCount(), keptBefore) << "the same width: nothing to keep";
  ExpectSameAtEveryWidth(kept, measured, "changed text");
  // Dropped: the next layout measures again, the one after keeps.
  kept.view.ForgetLayoutResults();
  const int forgotten = kept.view.GetKeptTableMeasureCount();
  kept.Relayout();
  EXPECT_EQ(kept.view.GetKeptTableMeasureCount(), forgotten);
  LayOutAt(kept, kWidths[2]), LayOutAt(measured, kWidths[2]);
  EXPECT_GT(kept.view.GetKeptTableMeasureCount(), forgotten);
  pvtest::ExpectSameLayout(kept, measured, "after the results were dropped");
}

// A table whose run read a tag that may read outside input (an image) is
// measured at every layout; once that tag is gone from the text, its run is
// kept again, and every layout equals one that measures again.
TEST(KeptTableMeasure, ATableReadingOtherTagsIsMeasuredUntilTheyAreGone) {
  const std::string image = "<img src=\"none.gif\" width=50 height=20>";
  const std::string before = "<body>" + LayoutTable(2, image) + "after";
  std::string after = before;
  after.erase(after.find(image), image.size());
  ViewedPage kept(before, kWidths[0], kHeight, 1), measured(before, kWidths[0], kHeight, 1);
  measured.view.EnableKeptTableMeasures(false);
  const int first = kept.view.GetKeptTableMeasureCount();
  ExpectSameAtEveryWidth(kept, measured, "with the image");
  EXPECT_EQ(kept.view.GetKeptTableMeasureCount(), first);
  // Dropped results and the same text: still measured.
  kept.view.ForgetLayoutResults();
  kept.Relayout();
  LayOutAt(kept, kWidths[1]), LayOutAt(measured, kWidths[1]);
  EXPECT_EQ(kept.view.GetKeptTableMeasureCount(), first);
  pvtest::ExpectSameLayout(kept, measured, "with the image, results dropped");
  kept.SetText(after);
  measured.SetText(after);
  ExpectSameAtEveryWidth(kept, measured, "without the image");
  EXPECT_GT(kept.view.GetKeptTableMeasureCount(), first);
}

// Random pages of layout tables: a fixed or percentage first column, nested
// tables with pixel and percentage widths, spans, floats, images with
// widths, paragraphs above and between, at every width of the list.
TEST(KeptTableMeasure, GeneratedPagesLayOutAsWhenMeasuredAgain) {
  unsigned seed = 977;
  const auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const char* firstCells[] = {"<td width=150 valign=top>", "<td width=\"25%\">", "<td>", "<td width=80 rowspan=2>"};
  const char* nestedStarts[] = {"<table width=\"100%\" border=1>", "<table border=0 cellpadding=2>",
                                "<table width=300>", "<table width=\"50%\" cellspacing=0>", "<table align=right>"};
  const char* content[] = {"<p>", "<br>", "<b>bold</b> ", "<pre>pre  text\r\nline</pre>", "<hr>", "<h3>head</h3>",
                           "<img src=\"x.gif\" width=40 height=10>", "<ul><li>item</ul>", "<td colspan=2>"};
  std::function<std::string(int)> nested = [&](int depth) -> std::string {
    std::string t = nestedStarts[next(5)];
    const int rows = 1 + static_cast<int>(next(3));
    for (int r = 0; r < rows; ++r) {
      t += "<tr>";
      for (int c = 0, columns = 1 + static_cast<int>(next(3)); c < columns; ++c) {
        t += next(5) == 0 ? "<td width=\"1%\" nowrap>" : "<td>";
        t += Words(static_cast<int>(next(25)), static_cast<int>(next(100)));
        if (depth < 2 && next(4) == 0) t += nested(depth + 1);
        t += "</td>";
      }
      t += "</tr>";
    }
    return t + "</table>";
  };
  int keptCount = 0;
  for (int round = 0; round < 24; ++round) {
    std::string text = "<body>";
    if (next(2)) text += "<p>" + Words(static_cast<int>(next(80)), round) + "</p>";
    for (int table = 0, tables = 1 + static_cast<int>(next(2)); table < tables; ++table) {
      text += "<table width=\"100%\" border=" + std::to_string(next(2)) + "><tr>" + firstCells[next(4)] +
              Words(static_cast<int>(next(20)), round) + "</td><td>";
      for (int k = 0, n = 2 + static_cast<int>(next(6)); k < n; ++k) {
        text += Words(static_cast<int>(next(30)), k);
        const unsigned pick = next(14);
        if (pick < 9) text += content[pick];
        else text += nested(0);
      }
      text += "</td></tr>";
      if (next(2)) text += "<tr><td colspan=2>" + Words(static_cast<int>(next(40)), table) + "</td></tr>";
      text += "</table>" + Words(static_cast<int>(next(10)), table);
    }
    const int mode = 1 + round % 2;
    SCOPED_TRACE("round " + std::to_string(round) + ": " + text.substr(0, 400));
    ViewedPage kept(text, kWidths[0], kHeight, mode), measured(text, kWidths[0], kHeight, mode);
    measured.view.EnableKeptTableMeasures(false);
    if (round % 3 == 0) {
      const int caret = static_cast<int>(text.size() * next(100) / 100);
      kept.page().m_nCaret = measured.page().m_nCaret = caret;
      kept.page().m_nSelEnd = measured.page().m_nSelEnd = -1;
      kept.Relayout(), measured.Relayout();
    }
    const int before = kept.view.GetKeptTableMeasureCount();
    ExpectSameAtEveryWidth(kept, measured, "round " + std::to_string(round));
    keptCount += kept.view.GetKeptTableMeasureCount() - before;
  }
  // The pages exercise kept runs (the exact number depends on the draw).
  EXPECT_GT(keptCount, 0);
}

// The tag check that lets an outermost table keep its measuring run: every
// tag in the range must be one whose handler reads nothing from outside the
// text and the walk; a tag it cannot read whole does not pass.
TEST(KeptTableMeasure, OnlyKeptTagsPassesTheKeptNamesOnly) {
  const struct {
    std::string text;
    bool kept;
  } cases[] = {
      {"", true},
      {"words only", true},
      {"<table border=0><tr><td>a <b>b</b><br></td></tr></table>", true},
      {"<TABLE><TR><TD VALIGN=top>x</TD></TR></TABLE>", true},
      {"<a href=x>x</a><address>y</address><blockquote>z</blockquote><center>c</center>", true},
      {"<BLOCKQUOTE><Strong>x</STRONG></BlockQuote>", true},
      {"<h1>x</h1><h6>y</h6><hr><p>z<pre>w</pre><dl><dt>t<dd>d</dl><ul><li>l</ul><ol><li>m</ol>", true},
      {"<font size=-1><code>int</code></font><small>s</small><samp>s</samp><var>v</var><kbd>k</kbd>", true},
      {"<big>b</big><cite>c</cite><em>e</em><i>i</i><u>u</u><tt>t</tt><div>d</div><th>h</th>", true},
      {"<img src=x.gif>", false},
      {"<form><input></form>", false},
      {"<h7>x</h7>", false},
      {"<abbr>x</abbr>", false},
      {"<blockquotes>x", false},
      {"<blockquote1>x", false},
      {"<blockquotexyzw>x", false},
      {"<strongest>x", false},
      {"<addresses>x", false},
      {"<!-- comment -->", false},
      {"< b>x", false},
      {"<td <b>x", false},
      {"<td", false},  // a tag running past the range
      {"x</td", false},
      {"<\xe9t\xe9>x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(table_measures::OnlyKeptTags(c.text.data(), 0, static_cast<int>(c.text.size())), c.kept);
  }
  // Only the range counts.
  const std::string text = "<img><td>ab<form>";
  EXPECT_TRUE(table_measures::OnlyKeptTags(text.data(), 5, 11));
  EXPECT_FALSE(table_measures::OnlyKeptTags(text.data(), 5, 17));
  EXPECT_FALSE(table_measures::OnlyKeptTags(text.data(), 0, 11));
}

}  // namespace
