// The paint walk stops once nothing it would still draw reaches the painted
// area, inside tables too: what it draws there must be what a walk to the
// page's end draws.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <string_view>

#include "page/view_support/layout_comparison.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/gdi/qt_dc.h"

namespace {

using pvtest::ViewedPage;

constexpr int kWidth = 400, kHeight = 300;

std::string Lines(const std::string& word, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += word + " " + std::to_string(i) + "<br>";
  return out;
}

// The window painted with the window as the painted area (the walk may stop
// below it) or with an area reaching far below the page (it walks to the end).
QImage PaintWindow(ViewedPage& p, bool toThePageEnd) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  auto dc = plat::MakeImageDc(&image);
  p.view.PaintPage(*dc, {0, 0, kWidth, toThePageEnd ? 1 << 24 : kHeight});
  return image;
}

int FirstDifferentRow(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return y;
  return -1;
}

TEST(PaintStopTest, AWalkStoppedInsideTablesDrawsTheWindowAsAWalkToTheEnd) {
  const std::string longText = Lines("line", 120);
  struct Case {
    const char* name;
    std::string text;
    const char* caretBefore;  // the caret stands before these words; none when empty
    bool stopsBelowFirstScreen;  // else the walk may stop only once past what the window shows
  } cases[] = {
      {"layout table: a navigation cell beside a long content cell",
       "<table border=1><tr><td>home<br>links</td><td>" + longText + "</td></tr></table><p>after</p>", "", true},
      {"a long cell before a cell whose text stands at the row's top",
       "<table border=2><tr><td>" + longText + "</td><td>right top words</td></tr></table>", "", false},
      {"a long cell before a cell aligned to the row's bottom",
       "<table border=1><tr><td>" + longText + "</td><td valign=bottom>right bottom</td></tr></table>", "",
       false},
      {"tables nested three deep, frames at every level",
       "<table border=1 cellpadding=4><tr><td>nav</td><td><table border=3><tr><td>a</td><td>"
       "<table border=1><tr><td>" + longText + "</td></tr><tr><td>second row</td></tr></table>"
       "</td></tr></table>tail</td></tr></table>end", "", true},
      {"many short rows",
       [] {
         std::string t = "<table border=1>";
         for (int i = 0; i < 80; ++i) t += "<tr><td>row " + std::to_string(i) + "</td><td>x</td></tr>";
         return t + "</table>";
       }(),
       "", true},
      {"a cell spanning rows whose later rows stand beside its text",
       "<table border=1><tr><td rowspan=3>" + longText + "</td><td>one</td></tr><tr><td>two</td></tr>"
       "<tr><td>three</td></tr></table>", "", false},
      {"a cell spanning rows, then rows below it",
       "<table border=1><tr><td rowspan=2>top</td><td>a</td></tr><tr><td>b</td></tr><tr><td colspan=2>" + longText +
           "</td></tr><tr><td>c</td><td>d</td></tr></table>",
       "", true},
      {"a floating table with text beside it",
       "<table align=left border=1><tr><td>" + longText + "</td></tr></table>" + Lines("beside", 40), "", false},
      {"content between the cells of a row",
       "<table border=1><tr><td>" + longText + "</td>&nbsp;<td>late</td></tr></table>", "", false},
      {"a borderless table with the caret in its long cell",
       "<table><tr><td>" + longText + "</td></tr></table>after", "line 3", true},
      {"vertically centred cells beside a taller one",
       "<table border=1><tr><td valign=middle>mid</td><td>" + longText + "</td></tr><tr><td>next</td></tr></table>",
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewedPage p(c.text, kWidth, kHeight);
    if (*c.caretBefore) {
      const size_t at = c.text.find(c.caretBefore);
      ASSERT_NE(at, std::string::npos);
      p.page().m_nCaret = static_cast<int>(at);
    }
    const int height = p.view.GetTotalSize().cy;
    for (int scroll : {0, 37, height / 3, height / 2 + 11, height - kHeight - 5}) {
      SCOPED_TRACE("scrolled to " + std::to_string(scroll));
      p.view.ScrollToPosition({0, scroll});
      const QImage whole = PaintWindow(p, true);
      EXPECT_FALSE(p.view.PaintStoppedEarly());
      const QImage stopped = PaintWindow(p, false);
      if (scroll == 0 && c.stopsBelowFirstScreen) {
        EXPECT_TRUE(p.view.PaintStoppedEarly());
      }
      EXPECT_EQ(FirstDifferentRow(stopped, whole), -1);
    }
  }
}

using pvtest::ExpectSameCaretRecords;

CaretRecords CaretRecordsOf(ViewedPage& p) { return pvtest::CaretRecordsOf(p.page()); }

// The caret or the selection's end far below the window: the walk need not
// go down to them when the layout made their records for this caret and
// selection. What it leaves (the style, links and elements at the caret and
// over the selection, the Properties texts) is what a walk to the page's
// end makes, and so is the window.
TEST(PaintStopTest, AWalkStoppedAboveTheCaretLeavesTheRecordsOfAWalkToTheEnd) {
  const std::string text = "<body><p>first <i>slanted " + Lines("far", 150) +
                           "</i> upright words <font color=red size=5><a href=\"x.htm\">linked words</a></font>"
                           "<table border=1><tr><td><ul><li>item <u>under</u> it</ul></td></tr></table>" +
                           Lines("end", 20) + "</body>";
  struct Case {
    const char* name;
    const char* caretAt;
    const char* selEndAt;  // none when empty
  } cases[] = {
      {"the caret in a link far below", "linked", ""},
      {"the caret in a list item in a table cell far below", "under", ""},
      {"a selection from the window down into upright text", "slanted", "words <font"},
      {"a selection from italic text far below into a table", "far 140", "it</ul>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewedPage p(text, kWidth, kHeight);
    const int caret = static_cast<int>(text.find(c.caretAt));
    const int selEnd = *c.selEndAt ? static_cast<int>(text.find(c.selEndAt)) : -1;
    ASSERT_GE(caret, 0);
    // A caret and selection the layout did not see: the walk makes their
    // records itself, the window's walk going down to them as a walk to the
    // page's end does.
    p.page().m_nCaret = caret, p.page().m_nSelEnd = selEnd;
    p.view.ScrollToPosition({0, 0});
    const QImage windowFirst = PaintWindow(p, false);
    const CaretRecords walkedFirst = CaretRecordsOf(p);
    const QImage whole = PaintWindow(p, true);
    const CaretRecords walked = CaretRecordsOf(p);
    ExpectSameCaretRecords(walkedFirst, walked);
    EXPECT_EQ(FirstDifferentRow(windowFirst, whole), -1);
    // Laid out for them, the window's walk stops above them and leaves them as made.
    p.Relayout();
    p.view.ScrollToPosition({0, 0});
    ExpectSameCaretRecords(CaretRecordsOf(p), walked);
    const QImage window = PaintWindow(p, false);
    EXPECT_TRUE(p.view.PaintStoppedEarly());
    ExpectSameCaretRecords(CaretRecordsOf(p), walked);
    EXPECT_EQ(FirstDifferentRow(window, whole), -1);
  }
}

// The walk's whole state as a walk left it: pen, table cursor, font stacks
// and the page record's other walk fields.
struct WalkState {
  PenState pen;
  TableCursor table;
  FontStacks fonts;
  CheckpointRecordFields extra;
  explicit WalkState(const PageRecord& page) : pen(page), table(page), fonts(page) {
#define PV_TAKE(group, f, kind, live) CopyField(extra.f, page.f);
    PV_RECORD_FIELDS(PV_TAKE)
#undef PV_TAKE
  }
};

void ExpectSameWalkState(const WalkState& a, const WalkState& b) {
#define PV_EXPECT_SAME_PEN(group, f, kind, live) EXPECT_TRUE(a.pen.f == b.pen.f) << #f;
  PV_PEN_FIELDS(PV_EXPECT_SAME_PEN)
#undef PV_EXPECT_SAME_PEN
  EXPECT_TRUE(a.table == b.table);
  EXPECT_TRUE(a.fonts == b.fonts);
#define PV_EXPECT_SAME_FIELD(group, f, kind, live) EXPECT_TRUE(a.extra.f == b.extra.f) << #f;
  PV_RECORD_FIELDS(PV_EXPECT_SAME_FIELD)
#undef PV_EXPECT_SAME_FIELD
}

// A page of the constructs a walk goes through, many times over.
std::string MixedPage() {
  std::string text = "<html><head><title>Mixed</title></head><body bgcolor=#ffffee link=#990000>\r\n";
  for (int i = 0; text.size() < 60000; ++i) {
    const std::string n = std::to_string(i);
    text += "<h3>Part " + n + "</h3>\r\n<p>Words with <b>bold</b>, <i>italic <u>under</u></i>, <font color=green size=5>"
            "big green</font> and <a href=\"p" + n + ".htm\">a link " + n + "</a> &amp; caf&eacute; that wrap over the "
            "line as text does.</p>\r\n<center>centred " + n + "</center><blockquote>quoted words " + n +
            "</blockquote>\r\n<ul><li>one<li>two <tt>code</tt></ul><dl><dt>term<dd>meaning</dl>\r\n"
            "<table border=1 cellpadding=3><tr><td>cell " + n + "</td><td><table border=1><tr><td>inner</td></tr>"
            "</table></td></tr></table>\r\n<pre>pre  formatted\r\n  lines " + n + "</pre><hr>"
            "<form><input type=text value=\"field " + n + "\"> <select><option>pick<option>other</select></form>"
            "<p align=right>right side <font face=Arial>face</font><br>after a break</p>\r\n";
  }
  return text + "</body></html>\r\n";
}

// A paint that goes on from a layout point above the window draws the window
// as a walk from the page's top does, and leaves the page record as that walk does.
TEST(PaintStopTest, AWalkFromALayoutPointDrawsAsAWalkFromTheTop) {
  const std::string text = MixedPage();
  struct Case {
    const char* name;
    double caretAt;  // share of the text; none when negative
    int selected;    // bytes selected behind the caret
  } cases[] = {
      {"no caret", -1, 0}, {"the caret in the middle", 0.5, 0}, {"a selection at three quarters", 0.75, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewedPage p(text, kWidth, kHeight);
    if (c.caretAt >= 0) {
      const int caret = static_cast<int>(text.find("wrap", static_cast<size_t>(text.size() * c.caretAt)));
      p.page().m_nCaret = caret, p.page().m_nSelEnd = c.selected ? caret + c.selected : -1;
    }
    p.Relayout();
    const int height = p.view.GetTotalSize().cy;
    int fromPoints = 0;
    for (int scroll : {0, 700, height / 3, height / 2 + 17, height * 3 / 4 - 5, height - kHeight}) {
      SCOPED_TRACE("scrolled to " + std::to_string(scroll));
      p.view.ScrollToPosition({0, scroll});
      const int before = p.view.GetPaintsFromPoints();
      const QImage fromPoint = PaintWindow(p, false);
      fromPoints += p.view.GetPaintsFromPoints() - before;
      const WalkState afterPoint(p.page());
      p.view.EnablePaintFromPoints(false);
      const QImage fromTop = PaintWindow(p, false);
      p.view.EnablePaintFromPoints(true);
      EXPECT_EQ(FirstDifferentRow(fromPoint, fromTop), -1);
      ExpectSameWalkState(afterPoint, WalkState(p.page()));
    }
    EXPECT_GE(fromPoints, c.caretAt < 0 ? 4 : 2);
  }
}

}  // namespace
