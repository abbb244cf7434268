// A layout after an edit that goes on from a resumable point of the walk
// must leave exactly what a layout of the whole new text leaves: every
// per-token, per-line and per-table result, the lists the walk appends to,
// what it records at the caret, and the paint; also where it took the rest
// of the earlier layout over, moved by the edit.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "page/commands/char_style_engine.h"
#include "page/commands/view_commands.h"
#include "page/view/caret_place.h"
#include "page/view/table_layout.h"
#include "page/view_support/layout_comparison.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/framework/input.h"
#include "platform/framework/window.h"
#include "platform/gdi/qt_dc.h"

namespace {

using pvtest::DumpLayout;
using pvtest::ExpectSameLayout;
using pvtest::ViewedPage;

constexpr int kWidth = 420, kHeight = 300;

// A filler paragraph of about `bytes` bytes with inline styles and entities.
std::string Filler(int n, size_t bytes) {
  std::string out;
  for (int i = 0; out.size() < bytes; ++i)
    out += "<p>Filler " + std::to_string(n) + "." + std::to_string(i) +
           " with <b>bold</b>, <i>italic <u>nested</u></i>, caf&eacute; &amp; words that wrap across the line "
           "of the page.</p>\r\n";
  return out;
}

// The page every edit is made in: the `middle` between about 6 KB of filler
// before and after, and more of everything a walk records behind it.
// A page without the image map: a map's areas are read up to the next one,
// so no point follows it.
std::string PageAround(const std::string& middle, bool withMap = true) {
  return "<html><head><title>Resume</title></head><body bgcolor=white link=green>\r\n" + Filler(1, 6000) + middle +
         Filler(2, 3000) +
         "<a name=later>later</a> <bgsound src=\"late.wav\" loop=2> <img src=\"" PV_TEST_DATA
         "/imagefiles/animation.gif\"> " +
         std::string(withMap ? "<map name=m><area shape=rect coords=0,0,5,5 href=x.htm></map>" : "") + "\r\n"
         "<table border=1><caption>Cap</caption><tr><td rowspan=2>a<td>b</tr><tr><td>c<table><tr><td>in</table>"
         "</table>\r\n<marquee>moving</marquee><form><input type=text value=v><select><option>one</select>"
         "<textarea>t</textarea></form>\r\n" +
         Filler(3, 2000) + "</body></html>\r\n";
}

struct Edit {
  const char* name;
  std::string middle;   // what the page holds around the edit
  std::string at;       // the caret goes to the start of its first occurrence (behind the filler)...
  int offset;           // ...moved by this much
  int selection;        // bytes selected behind the caret (0 none)
  std::function<void(ViewedPage&)> act;
  // Whether the walk must take the rest of the last layout over where it
  // meets its state again behind the edit (kEither: it may).
  enum Splice { kEither, kSpliced, kNotSpliced } splice = kEither;
};

void Type(ViewedPage& p, unsigned code) { p.view.OnChar(code, 1, 0); }
void Key(ViewedPage& p, unsigned key) { p.view.OnKeyDown(key, 1, 0); }
void Bold(ViewedPage& p) {
  ToggleInlineStyle(CommandContextOf(p.view), kStyleBold, style_code::kB, "<b>", "</b>");
}
// Replaces `erase` bytes at the caret with `insert` as a paste would, then lays out.
std::function<void(ViewedPage&)> Replace(int erase, std::string insert) {
  return [erase, insert](ViewedPage& p) {
    const int at = p.page().m_nCaret;
    p.doc.ReplaceBytes(at, std::min(erase, p.doc.m_nLength - at), insert);
    p.page().m_nCaret = at + static_cast<int>(insert.size()), p.page().m_nSelEnd = -1;
    p.Relayout();
  };
}

std::string Text(ViewedPage& p) { return std::string(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength)); }

std::string Paint(ViewedPage& p) {
  std::string out;
  auto dc = plat::MakeRecordingDc(&out, {kWidth, kHeight});
  // The recording holds every call of the walk, also those above the window:
  // both views walk from the page's top, not from their own layout points.
  p.view.EnablePaintFromPoints(false);
  p.view.PaintPage(*dc, p.view.GetClientRect());
  return out;
}

// `edited` lays out as `whole`, a view whose every layout walks the whole
// page; and `whole`, the reference, as a view made for its text with its
// caret and selection: a walk of the whole page that kept something of an
// earlier layout would otherwise hide the same fault in both.
void ExpectAsWholeAndFresh(ViewedPage& edited, ViewedPage& whole, const std::string& what) {
  ExpectSameLayout(edited, whole, what);
  const plat::Rect client = whole.view.GetClientRect();
  ViewedPage fresh(Text(whole), client.Width(), client.Height(), [&whole](CQuorinView& v) {
    v.m_Page.m_nCaret = whole.page().m_nCaret, v.m_Page.m_nSelEnd = whole.page().m_nSelEnd;
  });
  pvtest::ExpectSameLaidOutPage(whole, fresh, what + ", against a fresh view");
}

TEST(IncrementalLayout, AnEditLaysOutAsTheWholeNewTextDoes) {
  const std::string kFloats = "<p><img align=left width=60 height=90 src=f.gif>Text beside the float that goes on "
                              "for a while. <img align=right width=40 height=30 src=g.gif>More text.</p>\r\n";
  const Edit edits[] = {
      {"letter in a paragraph", "<p>Edit here in the middle of words.</p>\r\n", "here", 2, 0,
       [](ViewedPage& p) { Type(p, 'a'); }, Edit::kSpliced},
      {"Backspace", "<p>Edit here in the middle of words.</p>\r\n", "here", 2, 0,
       [](ViewedPage& p) { Key(p, plat::VK_BACK); }, Edit::kSpliced},
      {"Enter", "<p>Edit here in the middle of words.</p>\r\n", "here", 2, 0, [](ViewedPage& p) { Type(p, 13); },
       Edit::kSpliced},
      {"bold on", "<p><i><u><tt><small><font color=red>before the words after</font></small></tt></u></i></p>\r\n",
       "the words", 0, 9, [](ViewedPage& p) { Bold(p); }, Edit::kSpliced},
      {"bold on and off", "<p><i><u><tt><small><font color=red>before the words after</font></small></tt></u></i></p>\r\n",
       "the words", 0, 9, [](ViewedPage& p) { Bold(p), Bold(p); }, Edit::kSpliced},
      {"letter in a table cell", "<table border=1><tr><td>cell one<td>cell two</table>\r\n", "two", 1, 0,
       [](ViewedPage& p) { Type(p, 'x'); }},
      {"letter in a nested cell", "<table><tr><td><table border=2><tr><td>deep cell</table></table>\r\n", "deep", 2, 0,
       [](ViewedPage& p) { Type(p, 'x'); }},
      {"letter in a list item", "<ol><li>first<li>second item<ul><li>inner</ul></ol>\r\n", "second", 3, 0,
       [](ViewedPage& p) { Type(p, 'y'); }},
      {"Enter in a list item", "<ul><li>first<li>second item</ul>\r\n", "second", 3, 0, [](ViewedPage& p) { Type(p, 13); },
       Edit::kSpliced},
      {"a cell widened past the page", "<table border=1><tr><td>cell<td>other</table>\r\n", "cell", 0, 0,
       Replace(0, "averyveryverylongwordthatcannotfitbesideitsneighboursonthisnarrowpageatall")},
      {"a letter in a cell of a table beside text", "<p>text <table align=left><tr><td>cell</table> beside</p>\r\n",
       "cell", 1, 0, [](ViewedPage& p) { Type(p, 'x'); }},
      {"letter before floats", "<p>Just before.</p>\r\n" + kFloats, "before.", 0, 0, [](ViewedPage& p) { Type(p, 'z'); }},
      {"letter beside a float", kFloats, "beside", 0, 0, [](ViewedPage& p) { Type(p, 'z'); }},
      {"letter after floats", kFloats + "<p>Just after.</p>\r\n", "after.", 0, 0, [](ViewedPage& p) { Type(p, 'z'); }},
      {"a word that breaks the line", "<p>Short line here.</p>\r\n", "here", 0, 0,
       Replace(0, "averyveryverylongwordthatcannotfitbesideitsneighboursonthisnarrowpageatall ")},
      {"a heading inserted", "<p>Plain line here.</p>\r\n", "here", 0, 0, Replace(0, "<h1>Big heading</h1>"),
       Edit::kSpliced},
      {"a table's end deleted", "<table border=1><tr><td>cell</table>\r\n", "</table>", 0, 0, Replace(8, "")},
      {"a table opened", "<p>open here</p>\r\n", "here", 0, 0, Replace(0, "<table><tr><td>"), Edit::kNotSpliced},
      // Tables behind the edit open at other depths than in the last walk,
      // beside what that walk's tables left at each depth.
      {"an enclosing table's start deleted",
       "<table border=1><tr><td>outer <table border=2><tr><td>inner<td><unknown>wide inner cell</table> after "
       "<table><tr><td>sibling</table></table>\r\n",
       "<table border=1>", 0, 0, Replace(25, "")},
      {"a table opened around nested tables",
       "<p>around <table border=1><tr><td>one<table><tr><td>two<table border=3><tr><td>three</table> back in "
       "two</table> back in one<td>next</table></p>\r\n",
       "around", 0, 0, Replace(0, "<table cellpadding=4><tr><td>")},
      {"a range deleted", "<p>Delete from here</p>\r\n", "here", 0, 0, Replace(3000, "")},
      {"an anchor defined again later", "<p>anchor here</p>\r\n", "here", 0, 0, Replace(0, "<a name=later>x</a>")},
      {"an anchor inserted", "<p>anchor here</p>\r\n", "here", 0, 0, Replace(0, "<a name=fresh>x</a>")},
      {"a tag left open", "<p>open tag here</p>\r\n", "here", 0, 0, Replace(0, "<b")},
      {"a comment opened", "<p>comment here</p>\r\n", "here", 0, 0, Replace(0, "<!--"), Edit::kNotSpliced},
      {"an entity completed", "<p>entity &am here</p>\r\n", " here", 0, 0, Replace(0, "p;")},
      {"a letter in preformatted text", "<pre>pre line one\r\npre line two</pre>\r\n", "two", 0, 0,
       [](ViewedPage& p) { Type(p, 'q'); }},
      {"a letter in nobr", "<nobr>no break run here</nobr>\r\n", "run", 0, 0, [](ViewedPage& p) { Type(p, 'q'); }},
      {"a letter in a centred block", "<center>centred line</center><div align=right>right</div>\r\n", "line", 0, 0,
       [](ViewedPage& p) { Type(p, 'q'); }},
      {"a letter deep in a long centred block", "<center>" + Filler(4, 5000) + "centred end</center>\r\n", "centred end",
       0, 0, [](ViewedPage& p) { Type(p, 'q'); }},
      {"a letter in a font element", "<font size=6 face=Arial color=blue>big text here</font>\r\n", "here", 0, 0,
       [](ViewedPage& p) { Type(p, 'q'); }},
      {"a letter before a selected image", "<p>image <img width=30 height=20 src=i.gif> after</p>\r\n", "image", 0, 0,
       [](ViewedPage& p) { Type(p, 'q'); }},
      {"a letter in a definition list", "<dl><dt>term<dd>definition here</dl><blockquote>quoted</blockquote>\r\n",
       "here", 0, 0, [](ViewedPage& p) { Type(p, 'q'); }},
      {"a letter in a link", "<p><a href=\"x.htm\">link words</a></p>\r\n", "words", 2, 0,
       [](ViewedPage& p) { Type(p, 'q'); }},
      {"a letter at a paragraph's end", "<p>Edit at the end</p>\r\n", "</p>", 0, 0, [](ViewedPage& p) { Type(p, 'e'); },
       Edit::kSpliced},
      {"a space in a word", "<p>Edit here in the middle of words.</p>\r\n", "middle", 3, 0,
       [](ViewedPage& p) { Type(p, ' '); }, Edit::kSpliced},
      {"a letter right before a table", "<p>text right before<table border=1><tr><td>cell</table>\r\n", "<table", 0, 0,
       [](ViewedPage& p) { Type(p, 'x'); }},
      {"a letter in an entity", "<p>entity caf&eacute; here</p>\r\n", "&eacute;", 3, 0,
       [](ViewedPage& p) { Type(p, 'x'); }},
      {"a letter behind an entity", "<p>entity caf&eacute; here</p>\r\n", "; here", 1, 0,
       [](ViewedPage& p) { Type(p, 'x'); }},
      {"a letter typed and undone", "<p>Edit here in the middle of words.</p>\r\n", "here", 2, 0,
       [](ViewedPage& p) { Type(p, 'a'), p.view.OnEditUndo(); }},
      {"the first byte", "<p>x</p>", "", 0, 0, [](ViewedPage& p) { p.page().m_nCaret = 0, Type(p, 'q'); }},
      {"the last byte", "<p>x</p>", "", 0, 0,
       [](ViewedPage& p) { p.page().m_nCaret = p.doc.m_nLength, Replace(0, "tail")(p); }},
  };
  int resumed = 0;
  for (bool withMap : {true, false})
  for (const Edit& e : edits) {
    // Two views make the same edit; the second lays every page out whole.
    const std::string page = PageAround(e.middle, withMap);
    ViewedPage edited(page, kWidth, kHeight), whole(page, kWidth, kHeight);
    whole.view.EnableResumedLayout(false);
    ASSERT_FALSE(edited.page().m_AnimTime.empty()) << "the page holds an animated image";
    ASSERT_FALSE(edited.page().m_SoundPos.empty()) << "the page holds a sound";
    const size_t middle = page.find(e.middle);
    const size_t at = e.at.empty() ? middle : page.find(e.at, middle);
    ASSERT_NE(at, std::string::npos) << e.name;
    for (ViewedPage* v : {&edited, &whole}) {
      v->page().m_nCaret = static_cast<int>(at) + e.offset;
      v->page().m_nSelEnd = e.selection > 0 ? v->page().m_nCaret + e.selection : -1;
      // Laid out with the caret placed, as the view is once the user clicked.
      v->Relayout();
    }
    const int before = edited.view.GetResumedLayoutCount(), splicedBefore = edited.view.GetSplicedLayoutCount();
    e.act(edited);
    e.act(whole);
    resumed += edited.view.GetResumedLayoutCount() > before;
    const bool spliced = edited.view.GetSplicedLayoutCount() > splicedBefore;
    if (e.splice != Edit::kEither && !withMap) {
      EXPECT_EQ(spliced, e.splice == Edit::kSpliced) << e.name << ": taken over";
    }
    ASSERT_EQ(whole.view.GetResumedLayoutCount(), 0);
    ASSERT_EQ(Text(edited), Text(whole)) << e.name;
    ExpectAsWholeAndFresh(edited, whole, e.name);
    // And a view made for the new text, with the edited view's caret.
    ViewedPage fresh(Text(edited), kWidth, kHeight);
    fresh.page().m_nCaret = edited.page().m_nCaret, fresh.page().m_nSelEnd = edited.page().m_nSelEnd;
    fresh.Relayout();
    EXPECT_EQ(DumpLayout(fresh.page(), Text(fresh)), DumpLayout(edited.page(), Text(edited))) << e.name;
    // Painted from the top and around the edit.
    int editY = 0;
    for (int k = 0; k < edited.page().m_nTokenCount && edited.page().m_TokenStart[k] <= static_cast<int>(at); ++k)
      editY = std::max(editY, edited.page().m_TokenY[k]);
    for (int scroll : {0, std::max(0, editY - kHeight / 2)}) {
      edited.view.ScrollToPosition({0, scroll});
      whole.view.ScrollToPosition({0, scroll});
      EXPECT_EQ(Paint(edited), Paint(whole)) << e.name << " painted at " << scroll;
    }
  }
  // Most edits stand behind a resumable point: the comparison is of the resumed walk.
  EXPECT_GE(resumed, 2 * (static_cast<int>(std::size(edits)) - 4));
}

// Edits one after another at places stepping across the page, some right
// before a resumable point: each walk goes on from points an earlier walk
// may have taken over and moved, and takes the rest over in turn.
TEST(IncrementalLayout, EditsInARowLayOutAsTheWholeTextDoes) {
  const std::string page = PageAround("<p><i><u><b>middle words</b></u></i></p>\r\n", false);
  ViewedPage edited(page, kWidth, kHeight), whole(page, kWidth, kHeight);
  whole.view.EnableResumedLayout(false);
  const int middle = static_cast<int>(page.find("middle words"));
  struct Step {
    int offset;  // from the middle words
    int selection;
    std::function<void(ViewedPage&)> act;
  };
  std::vector<Step> steps;
  for (int offset = -2600; offset <= 2600; offset += 173)
    steps.push_back({offset, 0, [](ViewedPage& p) { Type(p, 'k'); }});
  for (int offset : {-1500, 0, 900})
    steps.push_back({offset, 4, [](ViewedPage& p) { Bold(p); }});
  steps.push_back({40, 0, [](ViewedPage& p) { Key(p, plat::VK_BACK); }});
  for (int offset : {-2000, 300, 1700}) steps.push_back({offset, 0, [](ViewedPage& p) { Type(p, 13); }});
  steps.push_back({0, 6, [](ViewedPage& p) { Bold(p), Bold(p); }});
  // Pastes of many words and a long deletion, one after another: each walk
  // keeps the last one's rest aside in the room the one before used.
  std::string words;
  while (words.size() < 3000) words += "pasted words wrap ";
  steps.push_back({-1200, 0, Replace(0, words)});
  steps.push_back({800, 0, Replace(0, words.substr(0, 700))});
  steps.push_back({-300, 0, Replace(1500, "")});
  steps.push_back({1000, 0, Replace(0, words + words)});
  const int splicedBefore = edited.view.GetSplicedLayoutCount();
  for (const Step& step : steps) {
    const std::string name = "step at " + std::to_string(step.offset);
    for (ViewedPage* v : {&edited, &whole}) {
      v->page().m_nCaret = middle + step.offset;
      v->page().m_nSelEnd = step.selection > 0 ? middle + step.offset + step.selection : -1;
    }
    step.act(edited);
    step.act(whole);
    ASSERT_EQ(Text(edited), Text(whole)) << name;
    ExpectAsWholeAndFresh(edited, whole, name);
  }
  EXPECT_EQ(Paint(edited), Paint(whole));
  EXPECT_GT(edited.view.GetSplicedLayoutCount() - splicedBefore, static_cast<int>(steps.size()) / 2)
      << "most of the walks took the rest over";
}

// Letters and spaces typed one by one into a paragraph that wraps: the
// word grows until it goes to the next line, and the lines behind it are
// broken again; each layout leaves what a layout of the whole text does.
TEST(IncrementalLayout, TypingThatWrapsLinesLaysOutAsTheWholeTextDoes) {
  const std::string page = PageAround(
      "<p>A paragraph long enough to wrap over several lines of the narrow page, with a word to grow in its first "
      "line and more words behind it that move down when it wraps.</p>\r\n", false);
  ViewedPage edited(page, kWidth, kHeight), whole(page, kWidth, kHeight);
  whole.view.EnableResumedLayout(false);
  const int at = static_cast<int>(page.find("enough"));
  for (ViewedPage* v : {&edited, &whole}) v->page().m_nCaret = at, v->Relayout();
  const int linesBefore = edited.page().m_nLineCount, splicedBefore = edited.view.GetSplicedLayoutCount();
  const std::string typed = "wider and wider words typed in";
  for (size_t i = 0; i < typed.size(); ++i) {
    Type(edited, static_cast<unsigned char>(typed[i]));
    Type(whole, static_cast<unsigned char>(typed[i]));
    ExpectAsWholeAndFresh(edited, whole, "after " + typed.substr(0, i + 1));
  }
  EXPECT_GT(edited.page().m_nLineCount, linesBefore) << "the paragraph wrapped to more lines";
  EXPECT_GT(edited.view.GetSplicedLayoutCount() - splicedBefore, static_cast<int>(typed.size()) / 2);
  EXPECT_EQ(Paint(edited), Paint(whole));
}

// Layouts a view ran since `from`: whole (from the page's top, to its end),
// resumed (from a point) and, of those, spliced (the last layout's rest taken over).
struct LayoutCounts {
  int whole = 0, resumed = 0, spliced = 0;
};
LayoutCounts CountsOf(const CQuorinView& v) {
  return {v.GetFullLayoutCount() - v.GetResumedLayoutCount(), v.GetResumedLayoutCount(), v.GetSplicedLayoutCount()};
}
LayoutCounts Since(const CQuorinView& v, const LayoutCounts& from) {
  const LayoutCounts now = CountsOf(v);
  return {now.whole - from.whole, now.resumed - from.resumed, now.spliced - from.spliced};
}

// A click on the first token of `run` in the middle of the page, through the
// view's mouse handlers (the view scrolled to it first).
void ClickOn(ViewedPage& p, const std::string& run) {
  const int k = pvtest::TokenOf(p.page(), Text(p), run);
  ASSERT_GE(k, 0) << run;
  p.view.ScrollToPosition({0, std::max(0, p.page().m_TokenY[k] - kHeight / 2)});
  const plat::Point scroll = p.view.GetScrollPosition();
  const plat::Point at{p.page().m_TokenX[k] + 2 - scroll.x, p.page().m_TokenY[k] + 3 - scroll.y};
  p.view.OnLButtonDown(plat::MK_LBUTTON, at);
  p.view.OnLButtonUp(0, at);
}

// The first edit in a page just opened (no caret yet) goes on from a point
// of the opening's layout and takes its rest over, as any later edit does:
// no layout of the whole page, whether a key comes first or a click.
TEST(IncrementalLayout, TheFirstEditAfterOpeningGoesOnFromAPoint) {
  const std::string page = PageAround("<p>The target words of the first edit.</p>\r\n" + Filler(5, 4000), false);
  struct Case {
    const char* name;
    std::function<void(ViewedPage&)> act;
  };
  const Case cases[] = {
      {"a key first", [](ViewedPage& p) { Type(p, 'a'); }},
      {"a click, then a key", [](ViewedPage& p) { ClickOn(p, "target"), Type(p, 'a'); }},
      {"a click, then Enter", [](ViewedPage& p) { ClickOn(p, "target"), Type(p, 13); }},
      {"a click, then Backspace", [](ViewedPage& p) { ClickOn(p, "target"), Key(p, plat::VK_BACK); }},
  };
  for (const Case& c : cases) {
    // As opened: laid out once, with no caret.
    pvtest::CaretlessPage edited(page, kWidth, kHeight), whole(page, kWidth, kHeight);
    whole.view.EnableResumedLayout(false);
    ASSERT_EQ(edited.page().m_nCaret, -1) << c.name;
    const LayoutCounts before = CountsOf(edited.view);
    c.act(edited);
    c.act(whole);
    const LayoutCounts ran = Since(edited.view, before);
    EXPECT_EQ(ran.whole, 0) << c.name << ": no layout of the whole page";
    EXPECT_GE(ran.resumed, 1) << c.name;
    EXPECT_EQ(ran.spliced, ran.resumed) << c.name << ": each layout took the rest of the last one over";
    ASSERT_EQ(Text(edited), Text(whole)) << c.name;
    ExpectAsWholeAndFresh(edited, whole, c.name);
    // And the next key costs what the first did.
    const LayoutCounts second = CountsOf(edited.view);
    Type(edited, 'b');
    Type(whole, 'b');
    EXPECT_EQ(Since(edited.view, second).whole, 0) << c.name << ", the second key";
    ExpectAsWholeAndFresh(edited, whole, std::string(c.name) + ", the second key");
  }
}

// Words and spaces typed one by one into a paragraph: where one wraps onto a
// new line and moves the lines behind it down, the walk meets the last
// layout's lines again a few lines on, moved by the new line's height, and
// takes them over: every key's layout is resumed and spliced.
TEST(IncrementalLayout, AKeyThatWrapsALineRejoinsTheLastLayout) {
  const std::string paragraph =
      "<p>A paragraph long enough to wrap over several lines of the narrow page, with words typed into its first "
      "line that push the words behind them onto new lines, again and again.</p>\r\n";
  const std::string page = PageAround(paragraph + Filler(6, 6000), false);
  ViewedPage edited(page, kWidth, kHeight), whole(page, kWidth, kHeight);
  whole.view.EnableResumedLayout(false);
  const int at = static_cast<int>(page.find("enough"));
  for (ViewedPage* v : {&edited, &whole}) v->page().m_nCaret = at, v->Relayout();
  const int linesBefore = edited.page().m_nLineCount;
  const std::string typed = "some more words to type in here, and then a few more words typed in there ";
  int wrapped = 0;
  for (size_t i = 0; i < typed.size(); ++i) {
    const std::string name = "after \"" + typed.substr(0, i + 1) + "\"";
    const int lines = edited.page().m_nLineCount;
    const LayoutCounts before = CountsOf(edited.view);
    Type(edited, static_cast<unsigned char>(typed[i]));
    Type(whole, static_cast<unsigned char>(typed[i]));
    const LayoutCounts ran = Since(edited.view, before);
    wrapped += edited.page().m_nLineCount != lines;
    EXPECT_EQ(ran.whole, 0) << name;
    EXPECT_EQ(ran.spliced, 1) << name << (edited.page().m_nLineCount != lines ? " (a line wrapped)" : "");
    ExpectAsWholeAndFresh(edited, whole, name);
  }
  EXPECT_GT(edited.page().m_nLineCount, linesBefore) << "the paragraph wrapped to more lines";
  EXPECT_GE(wrapped, 2) << "keys that wrapped a line were typed";
  EXPECT_EQ(Paint(edited), Paint(whole));
}

// The page is as wide as its widest line wherever that line stands from an
// edit: before the point the walk goes on from, in the stretch it walks, or
// in the rest it takes over from the last layout; and a line made narrower
// or wider than the others changes the page's width. Each edit's walk still
// takes the last layout's rest over.
TEST(IncrementalLayout, ThePageIsAsWideAsItsWidestLineWhereverThatStands) {
  const std::string wide =
      "<pre>averyveryverylongwordthatcannotbreak and more words that stay on the line as it must, and more "
      "of them again, and again more words on the one line that stays as long as it is</pre>\r\n";
  const std::string longer(160, 'w');
  struct Case {
    const char* name;
    std::function<std::string(const std::string& filler)> middle;
    const char* at;
    std::function<void(ViewedPage&)> act;
  };
  const Case cases[] = {
      {"a letter behind the widest line", [&](const std::string& f) { return wide + f + "<p>edit here</p>\r\n"; },
       "here", [](ViewedPage& p) { Type(p, 'x'); }},
      {"a letter before the widest line", [&](const std::string& f) { return "<p>edit here</p>\r\n" + f + wide; },
       "here", [](ViewedPage& p) { Type(p, 'x'); }},
      {"the widest line made narrower", [&](const std::string& f) { return f + wide + f; }, "verylong",
       Replace(40, "")},
      {"a line made the widest", [&](const std::string& f) { return f + "<pre>short line</pre>\r\n" + f; },
       "short line", Replace(0, longer)},
  };
  for (size_t fillerBytes : {300, 1000, 1700, 2400, 3100}) {
    for (const Case& c : cases) {
      const std::string name = std::string(c.name) + ", " + std::to_string(fillerBytes) + " bytes between";
      const std::string page = PageAround(c.middle(Filler(3, fillerBytes)), false);
      ViewedPage edited(page, kWidth, kHeight), whole(page, kWidth, kHeight);
      whole.view.EnableResumedLayout(false);
      const size_t at = page.find(c.at, page.find("Filler 1.") + 6000);
      ASSERT_NE(at, std::string::npos) << name;
      for (ViewedPage* v : {&edited, &whole}) v->page().m_nCaret = static_cast<int>(at), v->Relayout();
      const LayoutCounts before = CountsOf(edited.view);
      c.act(edited);
      c.act(whole);
      EXPECT_EQ(Since(edited.view, before).spliced, 1) << name;
      EXPECT_GT(whole.page().m_nMaxX, kWidth) << name << ": a line is wider than the page";
      ExpectAsWholeAndFresh(edited, whole, name);
    }
  }
}

// A long page (a hundred points and more) typed into near its start, in its
// middle and near its end: the first key after the whole layout hands the
// points behind it over to the splice for the first time, the later keys
// hand over the points an earlier splice moved. Every layout leaves what a
// layout of the whole text leaves, and takes the rest over.
TEST(IncrementalLayout, KeysAtTheStartMiddleAndEndOfALongPageLayOutAsTheWholeTextDoes) {
  const std::string page = PageAround("<p>The middle words of the long page.</p>\r\n" + Filler(7, 120000) +
                                          "<p>The closing words of the long page.</p>\r\n",
                                      false);
  struct Place {
    const char* name;
    std::string at;  // the caret goes to the start of its first occurrence
  };
  const Place places[] = {
      {"near the start", "Filler 1.3 "},
      {"in the middle", "Filler 7.400 "},
      {"near the end", "closing words"},
  };
  const std::string typed = "word typed ";
  for (const Place& place : places) {
    ViewedPage edited(page, kWidth, kHeight), whole(page, kWidth, kHeight);
    whole.view.EnableResumedLayout(false);
    const size_t at = page.find(place.at);
    ASSERT_NE(at, std::string::npos) << place.name;
    for (ViewedPage* v : {&edited, &whole}) v->page().m_nCaret = static_cast<int>(at), v->Relayout();
    const LayoutCounts before = CountsOf(edited.view);
    for (size_t i = 0; i < typed.size(); ++i) {
      Type(edited, static_cast<unsigned char>(typed[i]));
      Type(whole, static_cast<unsigned char>(typed[i]));
      ExpectAsWholeAndFresh(edited, whole, std::string(place.name) + ", key " + std::to_string(i + 1));
    }
    const LayoutCounts ran = Since(edited.view, before);
    EXPECT_EQ(ran.whole, 0) << place.name;
    EXPECT_EQ(ran.spliced, static_cast<int>(typed.size())) << place.name << ": each key took the rest over";
    ASSERT_EQ(Text(edited), Text(whole)) << place.name;
    // A key undone and typed again goes on from the points the splices left.
    edited.view.OnEditUndo();
    whole.view.OnEditUndo();
    Type(edited, 'z');
    Type(whole, 'z');
    ExpectAsWholeAndFresh(edited, whole, std::string(place.name) + ", after undo");
  }
}

// Tables of every kind, numbered: cells spanning rows, a table in a cell
// behind a paragraph break, a table nested two deep, cells aligned right,
// centred and at the bottom, a line of larger type.
std::string TablesNumbered(int n) {
  const std::string i = std::to_string(n);
  return "<p>before tables " + i + "</p>\r\n"
         "<table border=1><tr><td rowspan=2>span" + i + " cell<td>righttop" + i + "</tr><tr><td align=right>rightbottom" +
         i + " cell</tr></table>\r\n"
         "<table cellpadding=3><tr><td>outer" + i + "<p>\r\n<table border=2><tr><td>inner" + i +
         " <table><tr><td align=center>deep" + i + " cell</table><td>innertwo" + i +
         " cell</table> outer after<td valign=bottom>tall<br><font size=6>low" + i + "</font> cell</tr></table>\r\n"
         "<p>after tables " + i + "</p>\r\n";
}

// The caret's place and the selection end as the page records them.
std::string CaretOf(ViewedPage& p) {
  const PageRecord& r = p.page();
  return std::to_string(r.m_nCaret) + "/" + std::to_string(r.m_nSelEnd) + " at " + std::to_string(r.m_ptCaret[0]) +
         "," + std::to_string(r.m_ptCaret[1]);
}

// Edits before, inside and after tables, one after another: the tables
// behind each edit keep their cell maps from the last layout, read as the
// page stands now, and the tables an edit lays out again get maps of their
// own. After each edit the layout with its cell maps, a click in a cell of
// each group of tables, the caret's moves along that cell's line and the
// paint there are those of a layout of the whole new text.
TEST(IncrementalLayout, CellMapsOfTablesBeforeInAndBehindEditsReadAsAWholeLayout) {
  // The page ends in a cell: Ctrl+End finds the last text on a line of a table behind every edit.
  const std::string page = "<html><body>\r\n" + Filler(5, 2500) + TablesNumbered(0) + Filler(6, 2500) +
                           TablesNumbered(1) + Filler(7, 2500) + TablesNumbered(2) + Filler(8, 2500) +
                           "<table border=1><tr><td>the last cell</table></body></html>\r\n";
  // The paint pass keeps its own line state at each table's start in the
  // layout's lists by table: the views compared whole are not painted, a
  // second pair making the same edits is.
  ViewedPage edited(page, kWidth, kHeight), whole(page, kWidth, kHeight);
  ViewedPage editedPainted(page, kWidth, kHeight), wholePainted(page, kWidth, kHeight);
  whole.view.EnableResumedLayout(false);
  wholePainted.view.EnableResumedLayout(false);
  std::string words;
  while (words.size() < 600) words += "pasted words wrap ";
  struct Step {
    const char* name;
    std::string at;  // the caret goes to its first occurrence...
    int offset;      // ...moved by this much
    std::function<void(ViewedPage&)> act;
  };
  const Step steps[] = {
      {"a letter before the tables", "before tables 1", 0, [](ViewedPage& p) { Type(p, 'x'); }},
      {"Enter before the tables", "before tables 1", 7, [](ViewedPage& p) { Type(p, 13); }},
      {"Backspace before the tables", "before tables 0", 7, [](ViewedPage& p) { Key(p, plat::VK_BACK); }},
      {"a paste before the tables", "Filler 5.3 ", 7, Replace(0, words + "<br>" + words)},
      {"a letter in a nested cell", "inner1", 2, [](ViewedPage& p) { Type(p, 'y'); }},
      {"a letter in a cell two deep", "deep1 cell", 7, [](ViewedPage& p) { Type(p, 'y'); }},
      {"a letter in a spanning cell", "span2", 2, [](ViewedPage& p) { Type(p, 'y'); }},
      {"a cell deleted", "<td>righttop1", 0, Replace(13, "")},
      {"Backspace behind the tables", "after tables 2", 4, [](ViewedPage& p) { Key(p, plat::VK_BACK); }},
      {"Enter between the tables", "after tables 0", 4, [](ViewedPage& p) { Type(p, 13); }},
      {"a paste in a cell", "rightbottom0 cell", 13, Replace(0, words)},
      {"a letter after all", "Filler 8.2 ", 3, [](ViewedPage& p) { Type(p, 'z'); }},
  };
  const LayoutCounts before = CountsOf(edited.view);
  for (const Step& step : steps) {
    const size_t at = Text(edited).find(step.at);
    ASSERT_NE(at, std::string::npos) << step.name;
    for (ViewedPage* v : {&edited, &whole, &editedPainted, &wholePainted}) {
      v->page().m_nCaret = static_cast<int>(at) + step.offset, v->page().m_nSelEnd = -1;
      step.act(*v);
    }
    ASSERT_EQ(Text(edited), Text(whole)) << step.name;
    ExpectAsWholeAndFresh(edited, whole, step.name);
    for (int n = 0; n < 3; ++n) {
      const std::string where = std::string(step.name) + ", tables " + std::to_string(n);
      for (const char* cell : {"rightbottom", "deep", "innertwo", "low"}) {
        const std::string run = cell + std::to_string(n);
        for (ViewedPage* v : {&edited, &whole, &editedPainted, &wholePainted}) ClickOn(*v, run);
        EXPECT_EQ(CaretOf(edited), CaretOf(whole)) << where << ", a click on " << run;
        for (unsigned key : {plat::VK_END, plat::VK_HOME}) {
          Key(edited, key), Key(whole, key);
          EXPECT_EQ(CaretOf(edited), CaretOf(whole)) << where << ", " << run << ", key " << key;
        }
      }
      EXPECT_EQ(Paint(editedPainted), Paint(wholePainted)) << where << ", painted";
      // In the room a paragraph break left above the table nested in a cell.
      const size_t room = Text(edited).find("\r\n<table border=2><tr><td>inner" + std::to_string(n));
      for (ViewedPage* v : {&edited, &whole}) v->page().m_nCaret = static_cast<int>(room), PlaceCaret(v->page(), Text(*v));
      EXPECT_EQ(CaretOf(edited), CaretOf(whole)) << where << ", above the nested table";
    }
    plat::SetKeyStateForTests(false, true);
    for (unsigned key : {plat::VK_END, plat::VK_HOME}) {
      Key(edited, key), Key(whole, key);
      EXPECT_EQ(CaretOf(edited), CaretOf(whole)) << step.name << ", Ctrl and key " << key;
    }
    plat::SetKeyStateForTests(false, false);
  }
  const LayoutCounts ran = Since(edited.view, before);
  EXPECT_EQ(ran.whole, 0);
  EXPECT_GE(ran.spliced, 6) << "most walks took the tables behind the edit over";
}

// The maps of cells no table holds any more go once they outnumber those
// tables hold: a page that had many tables keeps no maps of them for long.
TEST(IncrementalLayout, CellMapsOfTablesGoneAreDropped) {
  std::string tables;
  for (int i = 0; i < 300; ++i) tables += "<table><tr><td>a" + std::to_string(i) + "<td>b</table>\r\n";
  ViewedPage p(PageAround(tables, false), kWidth, kHeight);
  ASSERT_GE(p.page().CellRecordMap.size(), 600u);
  p.SetText(PageAround("<p>no tables here</p>\r\n", false));
  p.Relayout();
  size_t held = 0;
  for (const auto& [key, map] : p.page().CellRecordMap) held += CellMapIsCurrent(p.page(), CellKeyTable(key), *map);
  EXPECT_GT(held, 0u) << "the page's own table holds cells";
  EXPECT_EQ(p.page().CellRecordMap.size(), held);
}

// Edits jumping about a long page, forwards and back, each layout taking
// the rest of the last one over: the per-byte widths behind each edit move
// with their bytes from wherever the edit before left them, by a key,
// Backspace, a paste or a long deletion. Every layout leaves what a layout
// of the whole text leaves: the widths of every visible byte, the caret's
// place, and the window painted at the last edit.
TEST(IncrementalLayout, EditsJumpingAboutALongPageLayOutAsTheWholeTextDoes) {
  const std::string page = PageAround("<p>The middle words of the long page.</p>\r\n" + Filler(7, 120000) +
                                          "<p>The closing words of the long page.</p>\r\n",
                                      false);
  std::string words;
  while (words.size() < 5000) words += "pasted words wrap ";
  struct Step {
    const char* name;
    const char* at;  // the caret goes behind the first occurrence of it
    std::function<void(ViewedPage&)> act;
  };
  const auto key = [](unsigned code) { return [code](ViewedPage& p) { Type(p, code); }; };
  const auto backspace = [](ViewedPage& p) { Key(p, plat::VK_BACK); };
  const Step steps[] = {
      {"a key near the start", "Filler 1.3 ", key('a')},
      {"a key beside it", "Filler 1.3 a", key('b')},
      {"Backspace near the start", "Filler 1.5 ", backspace},
      {"a key in the middle", "Filler 7.400 ", key('c')},
      {"a paste near the end", "closing words", Replace(0, words)},
      {"a key near the start again", "Filler 1.4 ", key('d')},
      {"a long deletion in the middle", "Filler 7.300 ", Replace(30000, "")},
      {"a key behind the deletion", "Filler 7.900 ", key('e')},
      {"a paste near the start", "Filler 1.6 ", Replace(0, words)},
      {"Backspace near the end", "closing words", backspace},
      {"a key in the middle again", "Filler 7.600 ", key('f')},
  };
  ViewedPage edited(page, kWidth, kHeight), whole(page, kWidth, kHeight);
  whole.view.EnableResumedLayout(false);
  for (ViewedPage* v : {&edited, &whole}) v->page().m_nCaret = static_cast<int>(page.find("Filler 7.1 ")), v->Relayout();
  const LayoutCounts before = CountsOf(edited.view);
  for (const Step& step : steps) {
    const size_t at = Text(edited).find(step.at);
    ASSERT_NE(at, std::string::npos) << step.name;
    for (ViewedPage* v : {&edited, &whole})
      v->page().m_nCaret = static_cast<int>(at + std::string(step.at).size()), v->page().m_nSelEnd = -1;
    step.act(edited);
    step.act(whole);
    ASSERT_EQ(Text(edited), Text(whole)) << step.name;
    ExpectAsWholeAndFresh(edited, whole, step.name);
    EXPECT_EQ(edited.page().m_ptCaret[0], whole.page().m_ptCaret[0]) << step.name;
    EXPECT_EQ(edited.page().m_ptCaret[1], whole.page().m_ptCaret[1]) << step.name;
  }
  EXPECT_GT(Since(edited.view, before).spliced, static_cast<int>(std::size(steps)) / 2)
      << "most of the layouts took the rest over";
  for (ViewedPage* v : {&edited, &whole})
    v->view.ScrollToPosition({0, std::max(0, v->page().m_ptCaret[1] - kHeight / 2)});
  EXPECT_EQ(Paint(edited), Paint(whole));
}

// A page laid out for printing or at another width is not resumed from the
// points of the screen layout.
TEST(IncrementalLayout, PointsServeOnlyTheWidthTheyWereRecordedAt) {
  const std::string page = PageAround("<p>Edit here.</p>\r\n");
  ViewedPage edited(page, kWidth, kHeight), whole(page, kWidth - 100, kHeight);
  whole.view.EnableResumedLayout(false);
  for (ViewedPage* v : {&edited, &whole}) v->page().m_nCaret = static_cast<int>(page.find("here", page.find("Edit here")));
  edited.view.SetClientSize(kWidth - 100, kHeight);
  const int before = edited.view.GetResumedLayoutCount();
  Type(edited, 'a');
  Type(whole, 'a');
  ExpectAsWholeAndFresh(edited, whole, "after a new width");
  EXPECT_EQ(edited.view.GetResumedLayoutCount(), before + 1) << "the new width's own points serve";
}

// The window painted with the window as the painted area.
QImage PaintWindow(ViewedPage& p) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  auto dc = plat::MakeImageDc(&image);
  p.view.PaintPage(*dc, {0, 0, kWidth, kHeight});
  return image;
}

// Many keys at one place of a long page with tables and lists behind it,
// more than the layouts that take the rest over move the points behind that
// place by in one go: letters, Backspace, Enter and pastes that add a
// picture and an anchor name before those points. Then edits far behind it,
// whose walks meet points that missed many of those moves. Every layout
// leaves what a layout of the whole text leaves and takes the rest over.
// After the keys and after the far edits, a click near the page's end and
// paints of the window on the way down to it (each going on from the points
// the one before passed) are those of a layout of the whole text.
TEST(IncrementalLayout, ManyKeysAtOnePlaceThenEditsFarBehindLayOutAsTheWholeTextDoes) {
  std::string behind;
  for (int n = 0; n < 5; ++n)
    behind += Filler(10 + n, 2500) + TablesNumbered(n) + "<ul><li>item" + std::to_string(n) +
              " one<li>two</ul>\r\n<ol><li>counted" + std::to_string(n) + "<li>more</ol>\r\n";
  const std::string page = PageAround("<p>The typing place of the long page.</p>\r\n" + behind +
                                          "<p>The far words of the long page.</p>\r\n" + Filler(20, 6000),
                                      false);
  // A paint keeps its own line state at each table's start in the layout's
  // lists by table: layouts are compared in a pair never painted, paints in
  // a second pair making the same edits.
  ViewedPage edited(page, kWidth, kHeight), whole(page, kWidth, kHeight);
  ViewedPage editedPainted(page, kWidth, kHeight), wholePainted(page, kWidth, kHeight);
  ViewedPage* const all[] = {&edited, &whole, &editedPainted, &wholePainted};
  whole.view.EnableResumedLayout(false);
  wholePainted.view.EnableResumedLayout(false);
  wholePainted.view.EnablePaintFromPoints(false);
  const auto key = [](unsigned code) { return [code](ViewedPage& p) { Type(p, code); }; };
  const auto backspace = [](ViewedPage& p) { Key(p, plat::VK_BACK); };
  std::vector<std::pair<std::string, std::function<void(ViewedPage&)>>> keys;
  for (int i = 0; i < 60; ++i) {
    if (i == 20) keys.push_back({"a paste with a picture", Replace(0, " <img src=p.gif width=30 height=12> pasted ")});
    else if (i == 41) keys.push_back({"a paste with an anchor", Replace(0, " <a name=pasted>named</a> words ")});
    else if (i % 11 == 6) keys.push_back({"Enter", key(13)});
    else if (i % 7 == 3) keys.push_back({"Backspace", backspace});
    else keys.push_back({"a letter", key('a' + i % 26)});
  }
  const int typingPlace = static_cast<int>(page.find("typing place") + 7);
  for (ViewedPage* v : all) v->page().m_nCaret = typingPlace, v->Relayout();
  LayoutCounts before = CountsOf(edited.view);
  for (size_t i = 0; i < keys.size(); ++i) {
    for (ViewedPage* v : all) keys[i].second(*v);
    const std::string name = keys[i].first + ", key " + std::to_string(i + 1);
    ASSERT_EQ(Text(edited), Text(whole)) << name;
    ExpectAsWholeAndFresh(edited, whole, name);
  }
  EXPECT_EQ(Since(edited.view, before).whole, 0);
  EXPECT_GT(Since(edited.view, before).spliced, static_cast<int>(keys.size()) * 3 / 4);
  const auto clickAndPaintDown = [&](const std::string& run, const std::string& when) {
    const int top = editedPainted.page().m_ptCaret[1];
    for (ViewedPage* v : all) ClickOn(*v, run);
    EXPECT_EQ(CaretOf(edited), CaretOf(whole)) << when;
    EXPECT_EQ(CaretOf(editedPainted), CaretOf(whole)) << when;
    const int paintsBefore = editedPainted.view.GetPaintsFromPoints();
    for (int scroll = top; scroll < editedPainted.view.GetTotalSize().cy; scroll += 2 * kHeight) {
      for (ViewedPage* v : {&editedPainted, &wholePainted}) v->view.ScrollToPosition({0, scroll});
      EXPECT_TRUE(PaintWindow(editedPainted) == PaintWindow(wholePainted)) << when << ", scrolled to " << scroll;
    }
    EXPECT_GT(editedPainted.view.GetPaintsFromPoints(), paintsBefore) << when;
  };
  clickAndPaintDown("20.40", "after the keys");
  struct Far {
    const char* name;
    const char* at;  // the caret goes behind the first occurrence of it
    std::function<void(ViewedPage&)> act;
  };
  const Far far[] = {
      {"a letter far behind", "The far words", key('x')},
      {"Backspace behind the lists", "counted3", backspace},
      {"Enter in a cell far behind", "righttop4", key(13)},
      {"a letter far behind again", "The far words", key('y')},
  };
  before = CountsOf(edited.view);
  for (const Far& f : far) {
    const size_t at = Text(edited).find(f.at);
    ASSERT_NE(at, std::string::npos) << f.name;
    for (ViewedPage* v : all) {
      v->page().m_nCaret = static_cast<int>(at + std::string(f.at).size()), v->page().m_nSelEnd = -1;
      f.act(*v);
    }
    ASSERT_EQ(Text(edited), Text(whole)) << f.name;
    ExpectAsWholeAndFresh(edited, whole, f.name);
  }
  EXPECT_EQ(Since(edited.view, before).spliced, static_cast<int>(std::size(far))) << "each far edit took the rest over";
  clickAndPaintDown("20.30", "after the far edits");
}

}  // namespace
