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
#include <functional>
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
#include "platform/ui/clipboard.h"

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
  void Type(int qtKey, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(window->host(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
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

namespace {

// ---- The index brought up to date from what resumed layouts changed

using pvtest::ViewedPage;

// Where `find` first stands in the page's text from `after` on, moved by `offset`.
int Place(ViewedPage& p, const std::string& find, int offset = 0, const std::string& after = "") {
  const std::string text(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength));
  const size_t from = after.empty() ? 0 : text.find(after);
  const size_t at = text.find(find, from == std::string::npos ? 0 : from);
  EXPECT_NE(at, std::string::npos) << find;
  return static_cast<int>(at) + offset;
}

// One edit through the view's handlers: the caret set at a place (and the
// selection end at another), then keys or a paste.
struct Step {
  std::string at;
  int offset = 0;
  std::string selectTo;  // empty: no selection
  std::function<void(ViewedPage&)> act;
};

void TypeText(ViewedPage& p, const std::string& s) {
  for (const char c : s) p.view.OnChar(static_cast<unsigned char>(c), 1, 0);
}
std::function<void(ViewedPage&)> Typing(const std::string& s) {
  return [s](ViewedPage& p) { TypeText(p, s); };
}
std::function<void(ViewedPage&)> Pressing(unsigned key, int times = 1) {
  return [key, times](ViewedPage& p) {
    for (int i = 0; i < times; ++i) p.view.OnKeyDown(key, 1, 0);
  };
}
std::function<void(ViewedPage&)> Pasting(const std::string& s) {
  return [s](ViewedPage& p) {
    EXPECT_TRUE(plat::SetClipboardText(s));
    p.view.OnEditPaste();
  };
}

// The first `what` from the caret on replaced in the document's text, as
// a change made in another view, then laid out.
std::function<void(ViewedPage&)> Replacing(const std::string& what, const std::string& with) {
  return [what, with](ViewedPage& p) {
    const std::string text(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength));
    const size_t at = text.find(what, static_cast<size_t>(p.page().m_nCaret));
    ASSERT_NE(at, std::string::npos);
    p.doc.ReplaceBytes(static_cast<int>(at), static_cast<int>(what.size()), with);
    p.Relayout();
  };
}

void Apply(ViewedPage& p, const Step& step) {
  p.page().m_nCaret = Place(p, step.at, step.offset);
  p.page().m_nSelEnd = step.selectTo.empty() ? -1 : Place(p, step.selectTo, 0, step.at);
  step.act(p);
}

// The index answers as one made whole for the layout: its field tags, lines
// and tables' runs are those, and at every point in every mode the hit test
// through it, and the page steps through its lines, leave what the walks
// over every token and line leave.
void ExpectAnswersAsTheWholeWalk(ViewedPage& p, const HitTestIndex& index) {
  PageRecord& page = p.page();
  const std::string text(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength));
  HitTestIndex whole;
  whole.Update({-1}, text, page);
  EXPECT_EQ(index.fields.all, whole.fields.all);
  EXPECT_EQ(index.fields.ends, whole.fields.ends);
  EXPECT_EQ(index.lines.ys, whole.lines.ys);
  EXPECT_EQ(index.lines.bottoms, whole.lines.bottoms);
  EXPECT_EQ(index.tableBottomBefore, whole.tableBottomBefore);
  EXPECT_EQ(index.tableBottomFirst, whole.tableBottomFirst);
  EXPECT_EQ(index.tableTopFrom, whole.tableTopFrom);
  // Its runs cover the weighed tokens in order, none empty.
  for (size_t i = 0; i < index.blocks.size(); ++i) {
    const HitTestIndex::Block& b = index.blocks[i];
    ASSERT_LE(b.token, b.ownLast) << "run " << i;
    if (i + 1 < index.blocks.size()) {
      ASSERT_LT(b.ownLast, index.blocks[i + 1].token) << "run " << i;
    }
  }
  const int anchor = page.m_nCaret;
  int bottom = 0;
  for (int k = 0; k < TokenCountOf(page); ++k)
    bottom = std::max(bottom, page.m_TokenY[k] + page.m_TokenHeight[k] + 40);
  std::vector<std::pair<int, int>> points;
  for (int y = -2; y < bottom; y += 4)
    for (const int x : {1, 150, 399}) points.emplace_back(x, y);
  for (int k = 0; k < TokenCountOf(page); ++k) {
    if (text.compare(static_cast<size_t>(page.m_TokenStart[k]), 5, "<img ") != 0) continue;
    const int x = page.m_TokenX[k] + page.m_TokenWidth[k] / 2, top = page.m_TokenTop[k];
    for (int y = top - 2; y <= top + page.m_TokenHeight[k] + 2; y += 2) points.emplace_back(x, y);
  }
  for (const auto& [x, y] : points) {
    for (const HitMode mode :
         {HitMode::kPlaceCaret, HitMode::kSelectionEnd, HitMode::kCaretRect, HitMode::kCaretToTop}) {
      const Outcome all = HitAt(text, page, x, y, mode, anchor, nullptr);
      ASSERT_EQ(HitAt(text, page, x, y, mode, anchor, &index), all)
          << "at " << x << "," << y << " mode " << static_cast<int>(mode);
    }
  }
  for (int top = 0; top < bottom; top += 97) {
    PageStep near, walked;
    ASSERT_EQ(PageDownStep(page, top, 300, 225, bottom, 40, near, &index.lines),
              PageDownStep(page, top, 300, 225, bottom, 40, walked));
    EXPECT_EQ(std::make_tuple(near.scrollY, near.caretY, near.placeBeforeScroll),
              std::make_tuple(walked.scrollY, walked.caretY, walked.placeBeforeScroll)) << "down from " << top;
    ASSERT_EQ(PageUpStep(page, top, 300, 225, 40, near, &index.lines), PageUpStep(page, top, 300, 225, 40, walked));
    EXPECT_EQ(std::make_tuple(near.scrollY, near.caretY, near.placeBeforeScroll),
              std::make_tuple(walked.scrollY, walked.caretY, walked.placeBeforeScroll)) << "up from " << top;
  }
}

// Runs of edits, each made through the view's handlers on a page long
// enough that its layouts go on from a point before the edit and take the
// rest of the last layout over; after each run the index is brought up to
// date from what the run's layouts changed, and answers as the walks do.
TEST(HitTestIndex, AfterRunsOfEditsItAnswersAsTheWalksOverTheWholePage) {
  struct Run {
    const char* name;
    std::vector<Step> steps;
    // Whether the index follows the run's layouts (else it is made whole).
    bool follows = true;
  };
  const Run runs[] = {
      {"a letter", {{"Paragraph 5 has", 20, "", Typing("x")}}},
      {"five letters before one use", {{"Paragraph 6 has", 20, "", Typing("hello")}}},
      {"Enter, a paragraph more", {{"Paragraph 4 has", 20, "", Typing("\r")}}},
      {"Backspace at the paragraph it made", {{"word\r\n<p>\r\ns enough", 11, "", Pressing(plat::VK_BACK)}}},
      {"Backspace in a word", {{"Paragraph 7 has", 20, "", Pressing(plat::VK_BACK, 3)}}},
      {"Enter, then a letter above it before one use",
       {{"Paragraph 5 has", 24, "", Typing("\r")}, {"Paragraph 2 has", 20, "", Typing("z")}}},
      {"three Enters in a row", {{"Paragraph 6 has", 24, "", Typing("\r\r\r")}}},
      {"a selection deleted, a line less", {{"Paragraph 3 has", 0, "the page more", Pressing(plat::VK_DELETE)}}},
      {"a paste of lines", {{"Paragraph 8 has", 20, "", Pasting("pasted words\r\nanother line\r\nthe last")}}},
      {"a letter in a nested cell", {{"inner 3", 3, "", Typing("y")}}},
      {"Enter in a cell", {{"c 5", 2, "", Typing("\r")}}},
      {"a letter in a text area", {{"area 4", 2, "", Typing("q")}}},
      {"a letter near the top", {{"Paragraph 0", 4, "", Typing("t")}}},
      {"a taller word on the first line",
       {{"<p>Para", 3, "", Replacing("Para", "<font size=7>Tall</font> Para")}}},
      {"edits far apart before one use",
       {{"Paragraph 1 has", 20, "", Typing("ab")}, {"Paragraph 8 has", 20, "", Typing("\r")},
        {"Paragraph 6 has", 20, "", Pressing(plat::VK_BACK)}}},
      {"a selection deleted across a section", {{"Before a picture 7", 0, "Before a picture 8", Pressing(plat::VK_DELETE)}}},
      {"the same place again and again",
       {{"Paragraph 9 has", 20, "", Typing("a")}, {"Paragraph 9 has", 21, "", Typing("\r")},
        {"Paragraph 9 has", 20, "", Pressing(plat::VK_BACK, 2)}}},
      // A whole layout between two keys: what it changed is not handed over.
      {"a letter, the view made narrower, a letter",
       {{"Paragraph 7 has", 20, "", Typing("n")},
        {"Paragraph 7 has", 21, "", [](ViewedPage& p) { p.view.SetClientSize(360, 300); }},
        {"Paragraph 7 has", 21, "", Typing("m")}},
       false},
      {"a field's end tag renamed behind its name", {{"area 2", 0, "", Replacing("</textarea>", "</textareax>")}}},
  };
  ViewedPage p(MixedPage(10), 400, 300);
  ASSERT_NE(p.view.CurrentHitTestIndex(), nullptr);
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    const std::string before(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength));
    const int resumed = p.view.GetResumedLayoutCount(), followed = p.view.CurrentHitTestIndex()->followed;
    for (const Step& step : run.steps) Apply(p, step);
    ASSERT_TRUE(std::string(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength)) != before);
    // Each key's layout went on from a point before it (a resize's does not).
    EXPECT_GE(p.view.GetResumedLayoutCount() - resumed, static_cast<int>(run.steps.size()) - (run.follows ? 0 : 1));
    const HitTestIndex* index = p.view.CurrentHitTestIndex();
    EXPECT_EQ(index->followed, followed + (run.follows ? 1 : 0));
    ExpectAnswersAsTheWholeWalk(p, *index);
  }
}

// Keys typed, Enter and Backspace, each followed by Page Down or Page Up
// presses and clicks over the window, in a view alone on the screen: where
// each leaves caret, selection and scroll, with the index brought up to
// date from what each key's layout changed.
std::vector<std::string> PlacesAfterTypingAndPageKeys(const std::string& text, bool index, int* followed) {
  ShownPage shown(text, index);
  struct Key {
    int key;
    const char* text;
  };
  const Key typed[] = {{Qt::Key_A, "a"}, {Qt::Key_Return, "\r"}, {Qt::Key_B, "b"}, {Qt::Key_Backspace, ""},
                       {Qt::Key_Return, "\r"}, {Qt::Key_Return, "\r"}, {Qt::Key_Backspace, ""}, {Qt::Key_C, "c"}};
  std::vector<std::string> places;
  shown.Click({120, 100});
  for (size_t k = 0; k < std::size(typed); ++k) {
    for (size_t again = 0; again <= k % 3; ++again) shown.Type(typed[k].key, QString::fromLatin1(typed[k].text));
    places.push_back("typed " + std::to_string(k) + ": " + shown.Place());
    const int page = k % 4 == 3 ? Qt::Key_PageUp : Qt::Key_PageDown;
    for (int press = 0; press < 3; ++press) {
      shown.Key(page);
      places.push_back("press " + std::to_string(press) + ": " + shown.Place());
    }
    for (int dy = 7; dy < 300; dy += 41) {
      for (const int x : {2, 150, 330}) {
        shown.Click({x, dy});
        places.push_back("click at " + std::to_string(x) + "," + std::to_string(dy) + ": " + shown.Place());
      }
    }
    shown.Click({60 + static_cast<int>(k) * 20, 40 + static_cast<int>(k) * 25});
  }
  if (const HitTestIndex* used = shown.view().CurrentHitTestIndex()) *followed = used->followed;
  return places;
}

TEST(HitTestIndex, PageKeysAndClicksAfterTypingPlaceTheCaretAsTheWholeWalkDoes) {
  const std::string text = MixedPage(10);
  int followed = 0, none = 0;
  const std::vector<std::string> indexed = PlacesAfterTypingAndPageKeys(text, true, &followed);
  const std::vector<std::string> whole = PlacesAfterTypingAndPageKeys(text, false, &none);
  ASSERT_EQ(indexed.size(), whole.size());
  for (size_t i = 0; i < indexed.size(); ++i) ASSERT_EQ(indexed[i], whole[i]);
  // The index followed most keys' layouts rather than being made again.
  EXPECT_GE(followed, 5);
}

}  // namespace
