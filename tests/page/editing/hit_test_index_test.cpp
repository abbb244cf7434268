// The page's hit test through its index weighs only the tokens near its
// point, and the page steps search its lines: at every point of long pages
// with tables (nested, ending above the point, ending the page), pictures
// taller than their line, forms with text areas and selections,
// preformatted lines and rules, in every mode, they leave what the walks
// over every token and line leave; and Page Down, Page Up and clicks in a
// shown view place the caret where they do without it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "marked_text.h"
#include "page/editing/caret.h"
#include "page/editing/hit_test.h"
#include "page/view_support/hosted_window.h"
#include "platform/framework/input.h"
#include "platform/framework/window_host.h"

namespace {

using edittest::LaidOut;

// One section of everything the hit test treats apart, `sections` times.
std::string MixedPage(int sections, const std::string& afterFirst = "") {
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < sections; ++i) {
    const std::string n = std::to_string(i);
    page += "<p>Paragraph " + n + " has words enough to wrap across the width of the page more than once.</p>\r\n";
    page += "<p>Before a picture " + n + " <img src=\"none.gif\" width=40 height=90> and after it, "
            "with <img src=\"none.gif\" width=30 height=50 align=left>a float beside.</p>\r\n";
    // Pictures whose boxes reach below their line's recorded bottom or stand apart from it.
    page += "<p><font size=7>Big " + n + "</font> <img src=\"none.gif\" width=20 height=8> <img src=\"none.gif\" "
            "width=20 height=30 vspace=12 align=absmiddle> <img src=\"none.gif\" width=20 height=40 align=texttop> "
            "<img src=\"none.gif\" width=24 height=70 align=right hspace=4>end</p>\r\n";
    page += "<p><img src=\"none.gif\" width=20 height=8><font size=7>Big after " + n + "</font></p>\r\n";
    page += "<table border=1><tr><td>cell " + n +
            " a<table border=1><tr><td>inner " + n + "</td></tr></table></td><td>b<br>c " + n +
            "</td></tr></table>\r\n";
    // Tables that end together: below them, the point goes after the outer one.
    page += "<table cellspacing=0 cellpadding=0 border=0><tr><td><table cellspacing=0 cellpadding=0 border=0><tr><td>"
            "flush " + n + "</td></tr></table></td></tr></table><p>After the flush tables</p>\r\n";
    page += "<form>Name <input type=text size=10> <textarea rows=4 cols=20>area " + n +
            "\r\nsecond</textarea> then <select><option>One<option>Two</select></form>\r\n";
    page += "<pre>pre " + n + " one\r\npre two\r\n\r\npre four</pre><hr>\r\n";
    if (i == 0) page += afterFirst;
  }
  // A table that ends the page: below it, the point goes after it.
  return page + "<table border=1><tr><td>last</td><td>cell</td></tr><tr><td>row</td></tr></table></body></html>";
}

struct Outcome {
  HitResult r;
  int caret, selEnd, hitPos, activeEnd, goalX;
  int rect[4];
  bool operator==(const Outcome& o) const {
    return r.hit == o.r.hit && r.scrollPoint == o.r.scrollPoint && r.pointX == o.r.pointX && r.pointY == o.r.pointY &&
           r.scrollTop == o.r.scrollTop && r.topY == o.r.topY && caret == o.caret && selEnd == o.selEnd &&
           hitPos == o.hitPos && activeEnd == o.activeEnd && goalX == o.goalX && std::equal(rect, rect + 4, o.rect);
  }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "caret " << o.caret << " selEnd " << o.selEnd << " hitPos " << o.hitPos << " rect " << o.rect[0] << ","
            << o.rect[1] << "," << o.rect[3] << " point " << o.r.pointY << " top " << o.r.topY;
}

// The hit test at (x, y) from the same page state each time: the caret and
// anchor at `anchor`, no selection.
Outcome HitAt(std::string_view text, PageRecord& page, int x, int y, HitMode mode, int anchor,
              const HitTestIndex* index) {
  page.m_nCaret = page.m_nHitPos = anchor, page.m_nSelEnd = -1, page.m_bActiveEndIsStart = 0, page.m_nGoalX = 7;
  std::fill(page.m_rcCaret, page.m_rcCaret + 4, 0);
  Outcome o;
  o.r = HitTestText(text, page, x, y, mode, index);
  o.caret = page.m_nCaret, o.selEnd = page.m_nSelEnd, o.hitPos = page.m_nHitPos;
  o.activeEnd = page.m_bActiveEndIsStart, o.goalX = page.m_nGoalX;
  std::copy(page.m_rcCaret, page.m_rcCaret + 4, o.rect);
  return o;
}

TEST(HitTestIndex, EveryPointInEveryModeGivesWhatTheWholeWalkGives) {
  struct Case {
    const char* name;
    std::string page;
  } cases[] = {
      {"well formed", MixedPage(14)},
      // A table end tag with no table before it counts the depth below
      // zero: the next table's contents are weighed as page text.
      {"a stray table end", MixedPage(10, "</table><p>After a stray end.</p>\r\n")},
      {"an unclosed text area", MixedPage(9) + "<form><textarea rows=2>never closed\r\nstill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaidOut l(c.page);
    PageRecord& page = l.page();
    const std::string text = l.Text();
    HitTestIndex index;
    index.Update({1}, text, page);
    const int anchor = static_cast<int>(text.find("Paragraph 3"));
    int bottom = 0;
    for (int k = 0; k < TokenCountOf(page); ++k) bottom = std::max(bottom, page.m_TokenY[k] + page.m_TokenHeight[k] + 60);
    ASSERT_GT(bottom, 4000);
    // Long enough that a point in the middle weighs only a few tokens.
    const int middle = bottom / 2;
    const auto& blocks = index.blocks;
    const auto start = std::partition_point(blocks.begin(), blocks.end(), [&](const HitTestIndex::Block& b) {
      return b.reachBefore < middle;
    });
    const auto stop = std::partition_point(start, blocks.end(), [&](const HitTestIndex::Block& b) {
      return b.topFrom <= middle;
    });
    ASSERT_GT(start - blocks.begin(), 4);
    ASSERT_LT(stop - start, 3);
    // Points on the grid, and on and around each picture's box.
    std::vector<std::pair<int, int>> points;
    for (int y = -3; y < bottom; y += 3)
      for (const int x : {1, 20, 64, 150, 260, 399}) points.emplace_back(x, y);
    for (int k = 0; k < TokenCountOf(page); ++k) {
      if (text.compare(static_cast<size_t>(page.m_TokenStart[k]), 5, "<img ") != 0) continue;
      const int x = page.m_TokenX[k] + page.m_TokenWidth[k] / 2, top = page.m_TokenTop[k];
      for (int y = top - 2; y <= top + page.m_TokenHeight[k] + 2; ++y) points.emplace_back(x, y);
    }
    int checked = 0;
    for (const auto& [x, y] : points) {
      {
        for (const HitMode mode :
             {HitMode::kPlaceCaret, HitMode::kSelectionEnd, HitMode::kCaretRect, HitMode::kCaretToTop}) {
          const Outcome whole = HitAt(text, page, x, y, mode, anchor, nullptr);
          const Outcome near = HitAt(text, page, x, y, mode, anchor, &index);
          ASSERT_EQ(near, whole) << "at " << x << "," << y << " mode " << static_cast<int>(mode);
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 10000);
  }
}

// Below tables that end together the point belongs to the outer one (the
// first of them), also when the index takes them all at once.
TEST(HitTestIndex, BelowTablesThatEndTogetherTheOuterOneHoldsThePoint) {
  PageRecord page;
  // An outer table, one nested in it ending with it, and one further down.
  page.m_TableX = {10, 20, 30}, page.m_TableY = {0, 50, 300}, page.m_TableWidth = {200, 100, 100};
  page.m_TableHeight = {100, 50, 50};
  HitTestIndex index;
  index.Update({1}, "", page);
  const HitTestIndex* indexed = &index;
  for (const HitTestIndex* with : {static_cast<const HitTestIndex*>(nullptr), indexed}) {
    HitTestText("", page, 5, 150, HitMode::kCaretRect, with);
    EXPECT_EQ(page.m_rcCaret[0], 10);
    EXPECT_EQ(page.m_rcCaret[1], 100);
  }
}

// Where a caret goes below a field's text, read from the field tags found
// once, for every place of a text: what reading the text back gives.
TEST(HitTestIndex, FieldTagsFindWhereTypingFollowsAFieldAsReadingTheTextDoes) {
  const std::string texts[] = {
      "<form>a <textarea>one\r\ntwo</textarea> b <select><option>x<option>y</select>\r\n</form> after",
      "<textarea>open</textarea><textarea>two</TEXTAREA >  </form>end<select>unclosed",
      "no fields <b>at</b> all",
  };
  for (const std::string& text : texts) {
    FieldTags tags;
    tags.Find(text);
    for (int pos = -1; pos <= static_cast<int>(text.size()) + 1; ++pos)
      EXPECT_EQ(tags.OffsetAfterField(text, pos), OffsetAfterField(text, pos)) << text << " at " << pos;
  }
}

// Page Up and Page Down find their lines among the lines' y's and bottoms
// up to each line, found once: where the walk over the lines finds them,
// also where a line taller than the view starts above it.
TEST(HitTestIndex, PageStepsFindTheLinesTheWalkOverTheLinesFinds) {
  struct Line {
    int y, height;
  };
  // Lines 20 apart, 16 high, with a few taller than the view among them.
  auto lines = [](std::vector<int> tall) {
    std::vector<Line> list;
    int y = 8;
    for (int i = 0; i < 120; ++i) {
      const bool high = std::find(tall.begin(), tall.end(), i) != tall.end();
      list.push_back({y, high ? 330 : 16});
      y += high ? 12 : 20;  // a tall picture's line reaches over the next lines
    }
    return list;
  };
  LaidOut laid(MixedPage(4));
  std::vector<Line> laidLines;
  for (int i = 0; i < LineCountOf(laid.page()); ++i)
    laidLines.push_back({laid.page().m_LineY[i], laid.page().m_LineBottom[i] - laid.page().m_LineTop[i]});
  const std::vector<Line> cases[] = {lines({}), lines({0}), lines({3, 40, 41, 90}), lines({119}), laidLines, {}};
  for (const std::vector<Line>& c : cases) {
    PageRecord page;
    page.m_nLineCount = static_cast<int>(c.size());
    for (const Line& line : c) {
      page.m_LineY.push_back(line.y), page.m_LineTop.push_back(-line.height), page.m_LineBottom.push_back(0);
    }
    LinesUpTo upTo;
    upTo.Make(page);
    const int end = c.empty() ? 100 : c.back().y + 400;
    for (int top = -30; top < end; top += 3) {
      for (const int height : {100, 250}) {
        for (const int onePage : {75, 150}) {
          SCOPED_TRACE(std::to_string(c.size()) + " lines, view " + std::to_string(top) + "+" +
                       std::to_string(height) + ", page " + std::to_string(onePage));
          PageStep whole, near;
          ASSERT_EQ(PageDownStep(page, top, height, onePage, end, 7, near, &upTo),
                    PageDownStep(page, top, height, onePage, end, 7, whole));
          EXPECT_EQ(std::make_tuple(near.scrollY, near.caretY, near.placeBeforeScroll),
                    std::make_tuple(whole.scrollY, whole.caretY, whole.placeBeforeScroll));
          ASSERT_EQ(PageUpStep(page, top, height, onePage, 7, near, &upTo), PageUpStep(page, top, height, onePage, 7, whole));
          EXPECT_EQ(std::make_tuple(near.scrollY, near.caretY, near.placeBeforeScroll),
                    std::make_tuple(whole.scrollY, whole.caretY, whole.placeBeforeScroll));
        }
      }
    }
  }
}

// A page view shown in its own window, with or without the index.
struct ShownPage {
  edittest::LaidOut laid;
  std::unique_ptr<pvtest::HostedWindow> window;
  ShownPage(const std::string& text, bool index) : laid(text) {
    laid.p.view.EnableHitTestIndex(index);
    window = std::make_unique<pvtest::HostedWindow>(laid.p.view, 400, 300);
    laid.p.view.OnInitialUpdate();
    pvtest::HostedWindow::Settle();
  }
  CQuorinView& view() { return laid.p.view; }
  void Key(int qtKey) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(window->host(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QApplication::sendEvent(window->host(), &release);
    pvtest::HostedWindow::Settle();
  }
  void Click(plat::Point p) {
    view().OnLButtonDown(plat::MK_LBUTTON, p);
    view().OnLButtonUp(0, p);
    pvtest::HostedWindow::Settle();
  }
  std::string Place() {
    return std::to_string(view().m_Page.m_nCaret) + " sel " + std::to_string(view().m_Page.m_nSelEnd) + " scroll " +
           std::to_string(view().GetScrollPosition().y);
  }
};

// Page Down and Page Up presses, and after each clicks over the window
// where it stands, in a view alone on the screen: where each leaves caret,
// selection and scroll.
std::vector<std::string> PlacesAfterPressesAndClicks(const std::string& text, bool index) {
  ShownPage shown(text, index);
  std::vector<int> keys(40, Qt::Key_PageDown);
  keys.insert(keys.end(), 15, Qt::Key_PageUp);
  keys.insert(keys.end(), 6, Qt::Key_PageDown);
  std::vector<std::string> places;
  for (size_t k = 0; k < keys.size(); ++k) {
    shown.Key(keys[k]);
    places.push_back("press " + std::to_string(k + 1) + ": " + shown.Place());
    for (int dy = 5; dy < 300; dy += 23) {
      for (const int x : {2, 90, 310}) {
        shown.Click({x, dy});
        places.push_back("click at " + std::to_string(x) + "," + std::to_string(dy) + ": " + shown.Place());
      }
    }
  }
  return places;
}

TEST(HitTestIndex, PageKeysAndClicksInAShownViewPlaceTheCaretAsTheWholeWalkDoes) {
  const std::string text = MixedPage(12);
  const std::vector<std::string> indexed = PlacesAfterPressesAndClicks(text, true);
  const std::vector<std::string> whole = PlacesAfterPressesAndClicks(text, false);
  ASSERT_EQ(indexed.size(), whole.size());
  for (size_t i = 0; i < indexed.size(); ++i) ASSERT_EQ(indexed[i], whole[i]);
  // The presses went down the page and back.
  const auto scrolled = std::count_if(indexed.begin(), indexed.end(), [](const std::string& place) {
    return place.rfind("press", 0) == 0 && place.find("scroll 0") == std::string::npos;
  });
  EXPECT_GT(scrolled, 40);
}

}  // namespace
