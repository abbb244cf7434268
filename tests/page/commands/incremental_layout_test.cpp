// A layout after an edit that goes on from a resumable point of the walk
// must leave exactly what a layout of the whole new text leaves: every
// per-token, per-line and per-table result, the lists the walk appends to,
// what it records at the caret, and the paint; also where it took the rest
// of the earlier layout over, moved by the edit.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "page/commands/char_style_engine.h"
#include "page/commands/view_commands.h"
#include "page/engine/cell_line_map.h"
#include "page/view/layout_state.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/framework/input.h"

namespace {

using pvtest::DumpLayout;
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
    std::string text(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength));
    const int at = p.page().m_nCaret;
    text.replace(static_cast<size_t>(at), static_cast<size_t>(erase), insert);
    p.doc.SetText(text, static_cast<int>(text.size() + 1024));
    p.page().m_nCaret = at + static_cast<int>(insert.size()), p.page().m_nSelEnd = -1;
    p.Relayout();
  };
}

std::string Text(ViewedPage& p) { return std::string(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength)); }

std::string Paint(ViewedPage& p) {
  std::string out;
  auto dc = plat::MakeRecordingDc(&out, {kWidth, kHeight});
  p.view.PaintPage(*dc, p.view.GetClientRect());
  return out;
}

template <class V>
std::vector<typename V::value_type> Head(const V& v, int n) {
  return std::vector<typename V::value_type>(v.begin(), v.begin() + std::clamp<std::ptrdiff_t>(n, 0, v.size()));
}

// The first place two lists differ, for a readable failure.
template <class V>
std::string FirstDifference(const V& a, const V& b) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) {
      if constexpr (std::is_arithmetic_v<typename V::value_type>)
        return "at " + std::to_string(i) + ": " + std::to_string(a[i]) + " and " + std::to_string(b[i]);
      else
        return "at " + std::to_string(i);
    }
  return "";
}

// Calls fn(l, r) for each pair of lists of two groups.
template <class Tuple, class Fn>
void ForEachPair(Tuple l, Tuple r, Fn fn) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (fn(std::get<I>(l), std::get<I>(r)), ...);
  }(std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

std::string CellMapsOf(const PageRecord& page) {
  std::map<long long, std::string> cells;
  for (const auto& [key, map] : page.CellRecordMap) {
    if (!map || (key >> 40) >= page.m_nTableCount) continue;
    std::ostringstream o;
    for (const auto& [y, l] : map->lines) o << y << ':' << l[0] << ',' << l[1] << ',' << l[2] << ',' << l[3] << ' ';
    for (size_t k = 0; k < 4; ++k)
      if (map->hasRecord[k]) o << 'r' << k << '=' << map->records[k][0] << ',' << map->records[k][1] << ',' << map->records[k][2];
    o << " at " << map->row << ',' << map->column << ',' << map->rowspan << ',' << map->colspan << " tokens "
      << map->firstToken << '-' << map->endToken << " tables " << map->firstTable << '-' << map->endTable;
    cells[key] = o.str();
  }
  std::ostringstream out;
  for (const auto& [key, s] : cells) out << key << ' ' << s << '\n';
  return out.str();
}

// Everything the two layouts left, compared field by field.
void ExpectSameLayout(ViewedPage& a, ViewedPage& b, const std::string& what) {
  const PageRecord &x = a.page(), &y = b.page();
  const int tokens = x.m_nTokenCount;
#define SAME(expr) EXPECT_EQ(x.expr, y.expr) << what << ": " #expr
#define SAME_HEAD(list, n) \
  EXPECT_EQ(FirstDifference(Head(x.list, n), Head(y.list, n)), "") << what << ": " #list
  SAME(m_nTokenCount);
  SAME(m_nLineCount);
  for (auto list : {&PageRecord::m_TokenStart, &PageRecord::m_TokenEnd, &PageRecord::m_TokenX, &PageRecord::m_TokenY,
                    &PageRecord::m_TokenWidth, &PageRecord::m_TokenHeight, &PageRecord::m_TokenLine,
                    &PageRecord::m_TokenTop, &PageRecord::m_TokenBoxHeight, &PageRecord::m_TokenStyle})
    EXPECT_EQ(FirstDifference(Head(x.*list, tokens), Head(y.*list, tokens)), "") << what << ": a token list";
  EXPECT_EQ(x.m_TokenStart[static_cast<size_t>(tokens)], y.m_TokenStart[static_cast<size_t>(tokens)]) << what;
  SAME_HEAD(m_LineY, x.m_nLineCount);
  SAME_HEAD(m_LineRight, x.m_nLineCount);
  SAME_HEAD(m_LineTop, x.m_nLineCount);
  SAME_HEAD(m_LineBottom, x.m_nLineCount);
  // The measured widths of every visible run.
  for (int k = 0; k < tokens; ++k) {
    const int s = x.m_TokenStart[static_cast<size_t>(k)], e = x.m_TokenEnd[static_cast<size_t>(k)];
    if (x.m_TokenWidth[static_cast<size_t>(k)] == 0 || e <= s || a.doc.m_pText[s] == '<') continue;
    ASSERT_EQ(Head(std::vector<int>(x.m_CharWidths.begin() + s, x.m_CharWidths.begin() + e), e - s),
              Head(std::vector<int>(y.m_CharWidths.begin() + s, y.m_CharWidths.begin() + e), e - s))
        << what << ": widths of token " << k;
  }
  SAME(m_nMaxX);
  SAME(m_nY);
  EXPECT_EQ(a.view.GetPageHeight(), b.view.GetPageHeight()) << what;
  EXPECT_EQ(a.view.GetTotalSize().cx, b.view.GetTotalSize().cx) << what;
  EXPECT_EQ(a.view.GetTotalSize().cy, b.view.GetTotalSize().cy) << what;
  // Tables.
  const int tables = x.m_nTableCount;
  SAME(m_nTableCount);
  // Every list the walk appends to, by its group on the record: a list added
  // to a group is compared too.
  ForEachPair(const_cast<PageRecord&>(x).ByTable(), const_cast<PageRecord&>(y).ByTable(), [&](const auto& l, const auto& r) {
    if constexpr (std::is_same_v<std::decay_t<decltype(l)>, std::vector<std::vector<CellLineMap*>>>) {
      // Cells of two views: only their number per table is comparable.
      for (int t = 0; t < tables && t < static_cast<int>(l.size()); ++t)
        EXPECT_EQ(l[static_cast<size_t>(t)].size(), r[static_cast<size_t>(t)].size()) << what << ": cells of a table";
    } else {
      EXPECT_EQ(FirstDifference(Head(l, tables), Head(r, tables)), "") << what << ": a list by table";
    }
  });
  ForEachPair(const_cast<PageRecord&>(x).InPageOrder(), const_cast<PageRecord&>(y).InPageOrder(),
              [&](const auto& l, const auto& r) {
                // Animation times are clock readings: only their number is the layout's.
                if (static_cast<const void*>(&l) == &x.m_AnimTime)
                  EXPECT_EQ(l.size(), r.size()) << what << ": animation times";
                else
                  EXPECT_EQ(FirstDifference(l, r), "") << what << ": a list in page order";
              });
  ForEachPair(const_cast<PageRecord&>(x).ByOffset(), const_cast<PageRecord&>(y).ByOffset(),
              [&](const auto& l, const auto& r) { EXPECT_TRUE(l == r) << what << ": a list by offset"; });
  EXPECT_EQ(CellMapsOf(x), CellMapsOf(y)) << what;
  SAME(CellOccupancyMap);
  EXPECT_EQ(a.view.m_Layout.m_AnchorNames, b.view.m_Layout.m_AnchorNames) << what;
  EXPECT_EQ(a.view.m_Layout.m_ReferencedFolders, b.view.m_Layout.m_ReferencedFolders) << what;
  EXPECT_EQ(a.view.m_Layout.m_strTitle, b.view.m_Layout.m_strTitle) << what;
  SAME(m_nSoundDevice);
  SAME(m_nMarquee);
  SAME_HEAD(m_MarqueeWidth, x.m_nMarquee + 1);
  SAME_HEAD(m_MarqueeTextWidth, x.m_nMarquee + 1);
  SAME(m_ImageMaps);
  SAME(m_MapAreas);
  SAME(m_nFrameCount);
  // Page colours and structure.
  SAME(m_nBgRed); SAME(m_nBgGreen); SAME(m_nBgBlue); SAME(m_nLinkRed); SAME(m_nLinkGreen); SAME(m_nLinkBlue);
  SAME(m_nBodyStart); SAME(m_nBodyEnd); SAME(m_nHeadStart); SAME(m_nHeadEnd); SAME(m_nTitleStart); SAME(m_nTitleEnd);
  // What the walk records at the caret and over the selection.
  SAME(m_nCaret); SAME(m_nSelEnd);
  SAME(m_nStyleAtCaret); SAME(m_nSizeAtCaret); SAME(m_strColorAtCaret); SAME(m_strFaceAtCaret);
  SAME(m_nStyleAtSelEnd); SAME(m_nSizeAtSelEnd); SAME(m_nSelStyleAnd); SAME(m_nSelStyleOr);
  SAME(m_bCaretInListItem); SAME(m_bCaretInOrderedList); SAME(m_bCaretInBulletList); SAME(m_bCaretInForm);
  SAME(m_bCaretInCell); SAME(m_nTableAtCaret); SAME(m_bCaretAfterTag); SAME(m_bInLinkAtCaret);
  SAME(m_strLinkAtCaret);
  SAME(m_nElementChainDepth);
  SAME_HEAD(m_ElementChain, x.m_nElementChainDepth);
  SAME(m_ptCaret[0]); SAME(m_ptCaret[1]); SAME(m_ptSelEnd[0]); SAME(m_ptSelEnd[1]);
  SAME(m_nCaretImageWidth); SAME(m_nCaretImageHeight); SAME(m_strSelImageMap);
  EXPECT_EQ(std::vector<int>(x.m_SelImageBox, x.m_SelImageBox + 4), std::vector<int>(y.m_SelImageBox, y.m_SelImageBox + 4))
      << what;
  SAME(m_strItemMenuText); SAME(m_strParentMenuText); SAME(m_strPropertiesTitle);
#undef SAME
#undef SAME_HEAD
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
       Edit::kNotSpliced},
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
       Edit::kNotSpliced},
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
       Edit::kNotSpliced},
      {"a table's end deleted", "<table border=1><tr><td>cell</table>\r\n", "</table>", 0, 0, Replace(8, "")},
      {"a table opened", "<p>open here</p>\r\n", "here", 0, 0, Replace(0, "<table><tr><td>")},
      {"a range deleted", "<p>Delete from here</p>\r\n", "here", 0, 0, Replace(3000, "")},
      {"an anchor defined again later", "<p>anchor here</p>\r\n", "here", 0, 0, Replace(0, "<a name=later>x</a>")},
      {"an anchor inserted", "<p>anchor here</p>\r\n", "here", 0, 0, Replace(0, "<a name=fresh>x</a>")},
      {"a tag left open", "<p>open tag here</p>\r\n", "here", 0, 0, Replace(0, "<b")},
      {"a comment opened", "<p>comment here</p>\r\n", "here", 0, 0, Replace(0, "<!--")},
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
    ExpectSameLayout(edited, whole, e.name);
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
  ExpectSameLayout(edited, whole, "after a new width");
  EXPECT_EQ(edited.view.GetResumedLayoutCount(), before + 1) << "the new width's own points serve";
}

}  // namespace
