// Find and replace in the page view: what the search sees of the page text,
// where it stops, and what a replacement leaves of the tags it crossed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "marked_text.h"
#include "page/commands/find_text.h"
#include "page/view/tag_map_tables.h"

namespace {

using edittest::EditFixture;

class FindText : public ::testing::Test {
 protected:
  void SetUp() override { FillTagMaps(); }
};

struct FindCase {
  const char* marked;  // the caret where the search starts
  const char* pattern;
  FindRequest request;
  const char* expected;  // the match selected, or "" for no match
};

TEST_F(FindText, FindsTheTextAsThePageReadsIt) {
  const FindRequest down{-1, false, false, true}, exact{-1, false, true, true}, up{-1, true, false, true},
      wrap{-1, false, false, false};
  const FindCase cases[] = {
      {"|big<br>dog", "big dog", down, "[big<br>dog]"},
      {"|big <b>dog</b>", "big dog", down, "[big <b>dog]</b>"},
      {"|big <b>dog</b>", "BIG DOG", down, "[big <b>dog]</b>"},
      {"|big <b>dog</b>", "BIG DOG", exact, ""},
      {"|big<b>dog</b>", "big dog", down, ""},
      {"|big\r\n\r\n  dog", "big   dog", down, "[big\r\n\r\n  dog]"},
      {"|a <td>x</td><td>y", "x y", down, "a <td>[x</td><td>y]"},
      {"|<b>td</b>", "td", down, "<b>[td]</b>"},
      {"|x <tdx>", "tdx", down, ""},
      {"one two one|", "one", down, ""},
      {"one two one|", "one", wrap, "[one] two one"},
      {"one two| one", "one", up, "[one] two one"},
      {"one| two", "two", up, ""},
      {"one| two", "two", {-1, true, false, false}, ""},  // upwards never wraps
      {"one two| one", "one", down, "one two [one]"},
      {"ab <i>Ab</i> a|b", "AB", wrap, "[ab] <i>Ab</i> ab"},
      {"|Ab <i>aB</i> ab", "ab", exact, "Ab <i>aB</i> [ab]"},
      {"dog Dog |DOG", "Dog", {-1, true, true, true}, "dog [Dog] DOG"},
      // An entity reads as one character: its name is never part of a match.
      {"|T &amp; a", "a", down, "T &amp; [a]"},
      {"|&eacute;t&eacute;", "acute", down, ""},
      {"|x &eacute;t&eacute; a", "t", down, "x &eacute;[t]&eacute; a"},
      {"|&amp; b", "amp; b", down, ""},
      {"a &amp; |b", "a", up, "[a] &amp; b"},
      {"|AT&amp;T", "AT&amp;T", down, "[AT&amp;T]"},
      // The pattern is page text too: a reference in it is the character it
      // names, and matches that character however the page holds it.
      {"|Tom &amp; Jerry &lt;b&gt; caf&eacute;", "&lt;b&gt;", down, "Tom &amp; Jerry [&lt;b&gt;] caf&eacute;"},
      {"|Tom &amp; Jerry &lt;b&gt; caf&eacute;", "&amp;", down, "Tom [&amp;] Jerry &lt;b&gt; caf&eacute;"},
      {"|Tom & Jerry", "&amp; J", down, "Tom [& J]erry"},
      {"|caf&eacute; &amp;eacute;", "&amp;eacute;", down, "caf&eacute; [&amp;eacute;]"},
      {"|<b>x</b> 1 &gt; 0", "&gt;", down, "<b>x</b> 1 [&gt;] 0"},
      {"|say &quot;hi&quot;", "\"hi\"", down, "say [&quot;hi&quot;]"},
      {"|say \"hi\"", "&quot;hi&quot;", down, "say [\"hi\"]"},
      {"|x &#233;t&eacute;", "&eacute;t&#233;", down, "x [&#233;t&eacute;]"},
      {"|CAF&Eacute;", "caf&eacute;", down, "[CAF&Eacute;]"},
      {"|CAF&Eacute;", "caf&eacute;", exact, ""},
      {"|caf&eacute;", "cafe", down, ""},
      {"|a &lt;b&gt; c", "&lt;b&gt;", up, ""},
      {"a &lt;b&gt; c|", "&lt;b&gt;", up, "a [&lt;b&gt;] c"},
  };
  for (const FindCase& c : cases) {
    EditFixture f(c.marked);
    int caret = f.page.m_nCaret, selEnd = -1;
    const bool found = FindPageText(c.pattern, f.Text(), caret, selEnd, c.request);
    EXPECT_EQ(found ? edittest::FormatMarked(f.Text(), caret, selEnd) : "", c.expected) << c.marked;
  }
}

TEST_F(FindText, ASeriesEndsWhenItComesBackToItsStart) {
  EditFixture f("a x b x c");
  int caret = 3, selEnd = -1;
  const FindRequest series{3, false, false, false};
  ASSERT_TRUE(FindPageText("x", f.Text(), caret, selEnd, series));
  EXPECT_EQ(caret, 6);
  caret = 7;
  ASSERT_TRUE(FindPageText("x", f.Text(), caret, selEnd, series));
  EXPECT_EQ(caret, 2);  // wrapped round to the first one
  caret = 3;
  EXPECT_TRUE(FindPageText("x", f.Text(), caret, selEnd, series));
}

// What a match reads between its letters: tags (line-breaking ones read as
// a space), comments, blanks and entities, each where a letter of the
// pattern would otherwise stand. `end` is where the match ends, -1 none.
TEST_F(FindText, AMatchReadsOverTagsCommentsBlanksAndEntities) {
  struct Case {
    const char* text;
    const char* pattern;
    int position;
    bool matchCase;
    int end;
  };
  const Case cases[] = {
      {"big <b>dog</b>", "big dog", 0, false, 10},
      {"big<br>dog", "big dog", 0, false, 10},
      {"big<BR>dog", "big dog", 0, false, 10},
      {"big<br> dog", "big dog", 0, false, 11},
      {"big  <br> \r\n dog", "big dog", 0, false, 16},
      {"big<b>dog", "big dog", 0, false, -1},
      {"big<b>dog", "bigdog", 0, false, 9},
      {"big<b> dog", "bigdog", 0, false, -1},
      {"x</td><td>y", "x y", 0, false, 11},
      {"x</td><td>y", "xy", 0, false, -1},
      {"b<!-- x -->ig", "big", 0, false, 13},
      {"b<!-- <b> -->ig", "big", 0, false, 15},
      {"b<!-- a > b -->ig", "big", 0, false, -1},  // the comment ends at its first '>'
      {"c<a href=\"x>y\">af", "caf", 0, false, -1},  // so does a tag, quotes or not
      {"c<a href=\"x>y\">af", "cy\">af", 0, false, 17},
      {"Caf&eacute;", "caf&eacute;", 0, false, 11},
      {"Caf&eacute;", "caf&eacute;", 0, true, -1},
      {"caf&#233;", "caf&eacute;", 0, false, 9},
      {"caf&eacute", "caf&eacute;", 0, false, -1},  // a reference ends with its ';'
      {"&amp;eacute;", "&amp;", 0, false, 5},
      {"&amp;eacute;", "&eacute;", 0, false, -1},
      {"caf<i>&eacute;</i>", "caf&eacute;", 0, false, 14},
      {"caf&eacute;<br>x", "caf&eacute; x", 0, false, 16},
      {"&amp;x", "amp", 1, false, -1},  // no match begins inside an entity
      {"a &amp;x", "&amp;x", 2, false, 8},
      {"a<b", "ab", 0, false, -1},      // a '<' that opens no tag before the end
      {"a<<b>b", "a>b", 0, false, 6},   // nor one before the next '<'
      {"ab<", "ab", 0, false, 2},
      {"a<b>", "a ", 0, false, -1},
      {"t<i>he</i>", "the", 0, false, 6},
      {"t<i> he</i>", "the", 0, false, -1},
      {"ta<b>bulated", "tabulated", 0, false, 12},  // a word cut by a tag that does not break the line
      {"ta<br>bulated", "tabulated", 0, false, -1},  // one that does, before the right letter
      {"ta<br> bulated", "ta bulated", 0, false, 14},
      {"ta<b>\r\nbulated", "tabulated", 0, false, -1},
      {"T<i>A</i>B", "tab", 0, false, 10},
      {"T<i>A</i>B", "tab", 0, true, -1},
      {"T<i>a</i><b>b", "Tab", 0, true, 13},
      {"t<i>x</i>ab", "tab", 0, false, -1},
      {"t<b>", "ta", 0, false, -1},  // the text ends behind the tag
      {"t<b", "ta", 0, false, -1},
  };
  for (const Case& c : cases) {
    int end = -1;
    const bool found = MatchAt(c.pattern, c.text, c.position, end, nullptr, c.matchCase);
    EXPECT_EQ(found ? end : -1, c.end) << c.pattern << " in " << c.text;
  }
}

// The search walked one byte at a time, as the rules read: over a tag from
// its '<' to the first '>' (none: not found), a match tried at every other
// byte, and the stop, wrap and series tests after every step. The search
// itself runs over the bytes no match can begin with; it must end where
// this walk ends, found or not.
bool FindByteByByte(std::string_view pattern, std::string_view text, int& caret, int& selEnd,
                    const FindRequest& request) {
  const int length = static_cast<int>(text.size());
  if (length == 0) return false;
  caret = std::clamp(caret, 0, length - 1);
  const int start = caret, series = request.seriesStart;
  bool noWrap = request.noWrap, wrapped = false;
  for (;;) {
    if (!request.up && text[caret] == '<') {
      const size_t close = text.find('>', caret);
      if (close == std::string_view::npos) return false;
      caret = static_cast<int>(close) + 1;
      if (caret >= length) {
        if (noWrap) return false;
        noWrap = wrapped = true;
        caret = 0;
      }
      continue;
    }
    if (request.up && text[caret] == '>') {
      const size_t open = text.rfind('<', caret);
      if (open == std::string_view::npos || open == 0) return false;
      caret = static_cast<int>(open) - 1;
      continue;
    }
    int end = 0;
    if (MatchAt(pattern, text, caret, end, nullptr, request.matchCase)) {
      selEnd = end;
      return true;
    }
    caret += request.up ? -1 : 1;
    if (caret >= length || caret < 0) {
      if (noWrap) return false;
      noWrap = wrapped = true;
      caret = caret < 0 ? length - 1 : 0;
    }
    if (caret == start) return false;
    if (series != -1 && caret > series && (start < series || wrapped)) return false;
    if (caret > start && wrapped) return false;
  }
}

// Pages that put the pattern's first letter where the walk never stands
// (in attributes, comments, tags that do not close, tags opened inside
// tags), tags that end the text or end just before where the search
// started, stray '>', entities, a match that reads over a '<' opening no
// tag and ends before the '>' where the walk would have left that "tag",
// one long enough for the wide scans, and words cut by tags that do and
// do not break the line, near misses among them.
std::vector<std::string> WalkPages() {
  std::string wide;
  for (int i = 0; i < 6; ++i)
    wide += std::string(static_cast<size_t>(i * 5 % 17), 'x') + "<td class=\"zebra\">Zebra</td>\r\n zeb<br>ra ";
  return {
      "big <b>dog</b> and <i>Big</i> Dog zebra",
      "a<b>b</b>c <span class=\"zebra\">zeb</span>ra z",
      "x zebra <unclosed zebra",
      "a <b <c zebra",
      "zebra <a <b>zebra</b> c> zebra",
      "T &amp; a &eacute;t&eacute; AT&amp;T zebra&amp;",
      "&lt;b&gt; z &lt;<b>b</b> &#233;t&Eacute; T&EACUTE; &gt;> \"x\" &quot;y&quot; &amp &amp;amp; z& zebra&#38;",
      "<p>zebra</p>",
      "end zeb<br>ra<b>",
      "a > b >> zebra < c zebra",
      "<>zebra<><",
      "zebra<!-- zebra -->ZEBRA<z>",
      "Zebra\r\n<br>\r\nzebra  ZEBRA\r\n",
      "zzz<zz>zz<z z>z",
      "<b>Z</b>ebra z<i>e</i>bra z\r\n ebra z<br>ebra",
      "ze<b<bra zebra> zebra",
      wide,
      "tab ta<b>bulated ta<br>bulated tabul<i>ated Tabulate tabulated<p>ta</p>bulated TABULATED t<",
  };
}
constexpr const char* kWalkPatterns[] = {"zebra", "ZEBRA", "z",     "a",         "ra z",     "zeb ra",  " zebra",
                                         "z ebra", ">",    "<",     "&",         "t",        "e",       "tabulated",
                                         "&amp;",  "&gt;", "&lt;b", "&eacute;t", "t&eacute;", "&quot;", "z&amp;"};

TEST_F(FindText, EndsWhereAWalkOverEveryByteEnds) {
  for (const std::string& page : WalkPages()) {
    const int length = static_cast<int>(page.size());
    const int step = length > 100 ? 5 : 1;
    for (const char* pattern : kWalkPatterns)
      for (int series = -1; series < length; series += series < 0 ? 1 : 3 * step)
        for (const bool up : {false, true})
          for (const bool matchCase : {false, true})
            for (const bool noWrap : {true, false})
              for (int from = 0; from < length; from += step) {
                const FindRequest request{series, up, matchCase, noWrap};
                int caret = from, selEnd = -1, walkCaret = from, walkSelEnd = -1;
                const bool found = FindPageText(pattern, page, caret, selEnd, request);
                const bool walkFound = FindByteByByte(pattern, page, walkCaret, walkSelEnd, request);
                ASSERT_EQ(found, walkFound) << pattern << " from " << from << " series " << series << " up " << up
                                            << " case " << matchCase << " no wrap " << noWrap << " in " << page;
                ASSERT_EQ(caret, walkCaret) << pattern << " from " << from << " series " << series << " in " << page;
                if (found) {
                  ASSERT_EQ(selEnd, walkSelEnd) << pattern << " from " << from << " in " << page;
                }
              }
  }
}

// One finder used for search after search keeps its screen between them:
// each must still end where the walk from the same caret ends. Carets go on
// from each match's end (as Replace All goes), from every place in order
// (so later searches start inside, at the end of and beyond the part
// screened before) and then back up (where the screen must start anew).
TEST_F(FindText, OneFinderSearchAfterSearchEndsWhereEachWalkEnds) {
  for (const std::string& page : WalkPages()) {
    const int length = static_cast<int>(page.size());
    for (const char* pattern : kWalkPatterns)
      for (const int series : {-1, 0, length / 2})
        for (const bool up : {false, true})
          for (const bool matchCase : {false, true})
            for (const bool noWrap : {true, false}) {
              const FindRequest request{series, up, matchCase, noWrap};
              std::vector<int> carets;
              for (int from = 0; from < length; ++from) carets.push_back(from);
              for (int from = length - 1; from >= 0; from -= 7) carets.push_back(from);
              PageTextFinder finder(pattern, page, request);
              PageTextFinder chained(pattern, page, request);
              int next = 0;  // the chain's caret: the end of its last match
              for (const int from : carets) {
                int caret = from, selEnd = -1, walkCaret = from, walkSelEnd = -1;
                const bool found = finder.Find(caret, selEnd);
                const bool walkFound = FindByteByByte(pattern, page, walkCaret, walkSelEnd, request);
                ASSERT_EQ(found, walkFound) << pattern << " from " << from << " series " << series << " up " << up
                                            << " case " << matchCase << " no wrap " << noWrap << " in " << page;
                ASSERT_EQ(caret, walkCaret) << pattern << " from " << from << " in " << page;
                if (found) {
                  ASSERT_EQ(selEnd, walkSelEnd) << pattern << " from " << from << " in " << page;
                }
                if (next < 0 || next >= length) continue;
                caret = walkCaret = next;
                const bool chainFound = chained.Find(caret, selEnd);
                ASSERT_EQ(chainFound, FindByteByByte(pattern, page, walkCaret, walkSelEnd, request))
                    << pattern << " chained from " << next << " in " << page;
                ASSERT_EQ(caret, walkCaret) << pattern << " chained from " << next << " in " << page;
                if (chainFound) {
                  ASSERT_EQ(selEnd, walkSelEnd) << pattern << " chained from " << next;
                }
                next = chainFound && selEnd > next ? selEnd : -1;
              }
            }
  }
}

// Replace All's matches as one walk after another collects them: each from
// the end of the match before (up: from the place before its start, a match
// kept only when it ends before the one kept last), until one finds none.
std::vector<std::pair<int, int>> EveryMatchByteByByte(std::string_view pattern, std::string_view text, int caret,
                                                     const FindRequest& request) {
  std::vector<std::pair<int, int>> matches;
  for (;;) {
    int at = caret, end = -1;
    if (!FindByteByByte(pattern, text, at, end, request)) return matches;
    if (request.up) {
      if (matches.empty() || end <= matches.back().first) matches.emplace_back(at, end);
      if (at == 0) return matches;
      caret = at - 1;
    } else {
      matches.emplace_back(at, end);
      caret = end;
      if (caret >= static_cast<int>(text.size())) return matches;
    }
  }
}

// Replace All takes its matches in one go: from every caret, both ways and
// cases, they must be the ones the walks find one after another.
TEST_F(FindText, EveryMatchIsWhatOneWalkAfterAnotherFinds) {
  for (const std::string& page : WalkPages()) {
    const int length = static_cast<int>(page.size());
    const int step = length > 100 ? 3 : 1;
    for (const char* pattern : kWalkPatterns)
      for (const bool up : {false, true})
        for (const bool matchCase : {false, true})
          for (int from = 0; from < length; from += step) {
            const FindRequest request{-1, up, matchCase, true};
            ASSERT_EQ(PageTextFinder(pattern, page, request).EveryMatch(from),
                      EveryMatchByteByByte(pattern, page, from, request))
                << pattern << " from " << from << " up " << up << " case " << matchCase << " in " << page;
          }
  }
}

// A page longer than many of the screen's rounds, crowded with what the
// screen leaves out before it matches: letters in entities' names (short,
// long, unended) and words cut by tags back to back, by comments and by '<'
// that open no tag, with the right, a wrong and a blank character behind.
std::string CrowdedPage() {
  static constexpr const char* kPieces[] = {
      "tab",  "ta",    "<b>ta</b>", "t<b>a",  "t</i><b>a", "t</i> a", "t<br>a",       "t<!-- -->a", "t<a<b>a",
      "T<u>", "e",     "&eacute;",  "cr&egrave;me", "&amp;", "AT&T",  "&tabulatedentity;e", "&e",    "e;",
      " ",    "\r\n", "x",        "<p>",    "t</b></i>.", "ta</td>",  "t<i>",         "<i>a</i>",   "t"};
  std::string page;
  unsigned seed = 11;
  while (page.size() < 1200) {
    seed = seed * 1103515245u + 12345u;
    page += kPieces[(seed >> 16) % std::size(kPieces)];
  }
  return page;
}

// Over it, on both screens (sixty-four bytes in one register, or sixteen),
// Replace All's matches and single searches from many carets are what the
// walks over every byte find.
TEST_F(FindText, ACrowdedPageIsSearchedAsTheWalksSearchIt) {
  const std::string page = CrowdedPage();
  const int length = static_cast<int>(page.size());
  for (const bool wide : {true, false}) {
    UseWideRounds(wide);
    for (const char* pattern :
         {"ta", "tab", "tabu", "t a", "e", "E", "t", "e;", "&", "T&amp;T", "ta.", "&amp;", "&eacute;", "cr&egrave;"})
      for (const bool matchCase : {false, true}) {
        const FindRequest request{-1, false, matchCase, true};
        for (int from = 0; from < length; from += 37) {
          ASSERT_EQ(PageTextFinder(pattern, page, request).EveryMatch(from),
                    EveryMatchByteByByte(pattern, page, from, request))
              << pattern << " from " << from << " wide " << wide << " case " << matchCase;
          int caret = from, selEnd = -1, walkCaret = from, walkSelEnd = -1;
          ASSERT_EQ(FindPageText(pattern, page, caret, selEnd, request),
                    FindByteByByte(pattern, page, walkCaret, walkSelEnd, request))
              << pattern << " from " << from;
          ASSERT_EQ(caret, walkCaret) << pattern << " from " << from;
        }
      }
  }
  UseWideRounds(true);
}

struct ReplaceCase {
  const char* marked;  // the match selected, as Find leaves it
  const char* pattern;
  const char* replacement;
  const char* expected;
};

TEST_F(FindText, AReplacementKeepsTheTagsItCrossed) {
  const ReplaceCase cases[] = {
      {"[big dog] runs", "big dog", "cat", "[cat] runs"},
      {"[big <b>dog]</b>", "big dog", "cat", "[cat<b>]</b>"},
      {"<i>[big</i> dog]", "big dog", "cat", "<i></i>[cat]"},
      {"[big <b>red</b> dog]", "big red dog", "cat", "[cat]"},
      {"[big<br>dog]", "big dog", "cat", "[cat<br>]"},
      {"<b>[BIG dog]</b>", "big dog", "", "<b>[]</b>"},
  };
  for (const ReplaceCase& c : cases) {
    EditFixture f(c.marked);
    PageEdit e{f.doc, f.page, {}};
    ASSERT_TRUE(ReplaceMatch(e, c.pattern, c.replacement)) << c.marked;
    EXPECT_EQ(f.Marked(), c.expected) << c.marked;
  }
}

TEST_F(FindText, ReplaceRefusesTextThatNoLongerMatches) {
  EditFixture f("[big cat]");
  PageEdit e{f.doc, f.page, {}};
  EXPECT_FALSE(ReplaceMatch(e, "big dog", "x"));
  EXPECT_EQ(f.Text(), "big cat");
}

TEST_F(FindText, ReplaceAllReplacesEveryOccurrenceOnce) {
  struct Case {
    const char* marked;
    const char* pattern;
    const char* replacement;
    bool up;
    const char* expected;
  };
  const Case cases[] = {
      {"|a b a<br>a", "a", "aa", false, "aa b aa<br>aa"},
      {"|dog <b>Dog</b> DOG", "dog", "cat", false, "cat <b>cat</b> cat"},
      {"x |x x", "x", "y", false, "x y y"},
      {"x x| x", "x", "y", true, "y y x"},
      {"|nothing here", "dog", "cat", false, "nothing here"},
      {"|Title &amp; more &eacute;t&eacute; a", "a", "aa", false, "Title &amp; more &eacute;t&eacute; aa"},
      {"Title &amp; a|", "a", "b", true, "Title &amp; b"},
      // A reference is one character: neither taken apart nor matched in part.
      {"|Tom &amp; Jerry &lt;b&gt; caf&eacute;", "&amp;", "and", false, "Tom and Jerry &lt;b&gt; caf&eacute;"},
      {"|a &lt;b&gt; &lt;b&gt;", "&lt;b&gt;", "&lt;i&gt;", false, "a &lt;i&gt; &lt;i&gt;"},
      {"|Caf&eacute; caf&Eacute;", "caf&eacute;", "bar", false, "bar bar"},
  };
  for (const Case& c : cases) {
    EditFixture f(c.marked);
    PageEdit e{f.doc, f.page, {}};
    ReplaceAllMatches(e, c.pattern, c.replacement, c.up);
    EXPECT_EQ(f.Text(), c.expected) << c.marked;
  }
}

}  // namespace
