// The paint walk stops once nothing it would still draw reaches the painted
// area, inside tables too: what it draws there must be what a walk to the
// page's end draws.
#include <gtest/gtest.h>

#include <QImage>

#include <string>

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

}  // namespace
