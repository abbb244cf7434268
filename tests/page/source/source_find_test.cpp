// Find and replace in the source view: the raw text searched as a plain
// substring, the dialogs' buttons on a source view, Repeat, and Replace All
// as one pass over the hits present when it starts, taken back by one Undo.
#include <gtest/gtest.h>

#include "page/dialogs/find_dialogs.h"
#include "page/source/source_find.h"
#include "platform/ui/responder.h"
#include "source_fixture.h"

namespace {

using pvtest::SourceViewed;

TEST(SourceFind, FindsTheRawTextFromTheStartWrappingOnce) {
  struct Case {
    const char* text;
    const char* pattern;
    int start;
    bool matchCase;
    int hit;
  } cases[] = {
      {"<td>x</td>", "td", 0, false, 1},        // inside tags too
      {"<td>x</td>", "td", 2, false, 7},
      {"<td>x</td>", "td", 8, false, 1},        // wraps to the start
      {"ab", "abc", 0, false, -1},              // longer than the text
      {"xx ABC abc", "abc", 0, true, 7},
      {"xx ABC abc", "abc", 0, false, 3},
      {"xx ABC", "abc", 4, false, 3},           // the start itself comes last
      {"xx \xc9 abc", "\xe9", 0, false, -1},    // only A to Z fold
      {"abc", "c", -5, false, 2},               // a negative start counts as 0
      {"abc", "", 1, false, 1},                 // an empty pattern hits at once
      {"abc", "x", 99, false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindSourceText(c.text, c.pattern, c.start, c.matchCase), c.hit) << c.text << " / " << c.pattern;
}

TEST(SourceFind, ReplaceAllTakesEachHitPresentAtItsStartOnce) {
  struct Case {
    const char* text;
    const char* pattern;
    int start;
    std::vector<int> hits;
  } cases[] = {
      {"a b a", "a", 0, {0, 4}},
      {"a b a", "a", 2, {4, 0}},        // on to the end, then from the start
      {"aaaa", "aa", 0, {0, 2}},        // hits never overlap
      {"aaaa", "aa", 1, {1}},           // the wrapped part stops short of the first hit
      {"xaax", "aa", 2, {1}},           // a hit across the start is found once, when wrapping
      {"Dog dog", "DOG", 0, {0, 4}},
      {"dog", "cat", 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplaceAllHits(c.text, c.pattern, c.start), c.hits) << c.text << " from " << c.start;
}

TEST(SourceFind, ReplaceAllDoublesEveryLetterOnceAsOneUndoStep) {
  SourceViewed s("<a>banana</a>");
  s.Select(6, -1);
  plat::Responder r;
  r.Dialog(IDD_REPLACE, [](plat::Dialog& d) {
    d.SetDlgItemText(IDC_REPLACE_FIND_TEXT, "a");
    d.SetDlgItemText(IDC_REPLACE_WITH, "aa");
    return IDC_REPLACE_ALL;
  });
  s.view.OnEditReplace();
  EXPECT_EQ(s.Text(), "<aa>baanaanaa</aa>");
  EXPECT_EQ(s.view.m_nCaret, 7);  // behind the last one replaced: "ba|" reached after wrapping
  EXPECT_EQ(s.view.m_strLastReplace, "aa");
  s.view.OnEditUndo();
  EXPECT_EQ(s.Text(), "<a>banana</a>");
  EXPECT_TRUE(r.Done());
}

TEST(SourceFind, TheReplaceDialogReplacesWhatFindNextSelected) {
  SourceViewed s("one two one two");
  plat::Responder r;
  r.Dialog(IDD_REPLACE, [&](plat::Dialog& d) {
     d.SetDlgItemText(IDC_REPLACE_FIND_TEXT, "TWO");
     d.SetDlgItemText(IDC_REPLACE_WITH, "2");
     d.ClickButton(IDC_REPLACE_FIND_NEXT);
     EXPECT_EQ(s.view.m_nCaret, 4);
     EXPECT_EQ(s.view.m_nSelEnd, 7);
     d.ClickButton(plat::IDOK);  // Replace
     EXPECT_EQ(s.Text(), "one 2 one two");
     d.SetDlgItemText(IDC_REPLACE_FIND_TEXT, "three");
     d.ClickButton(plat::IDOK);
     return plat::IDCANCEL;
   }).MessageBox(plat::IDOK);
  s.view.OnEditReplace();
  ASSERT_EQ(r.asked().size(), 2u);
  EXPECT_EQ(r.asked()[1].text, "Cannot find 'three'");
  s.view.OnEditUndo();
  EXPECT_EQ(s.Text(), "one two one two");
}

TEST(SourceFind, FindNextWalksASeriesAndRepeatGoesOn) {
  SourceViewed s("x1 x2 X3");
  plat::Responder r;
  std::vector<int> carets;
  r.Dialog(IDD_FIND, [&](plat::Dialog& d) {
     d.SetDlgItemText(IDC_FIND_TEXT, "x");
     d.CheckDlgButton(IDC_FIND_MATCH_CASE, 1);
     for (int i = 0; i < 3; ++i) {
       d.ClickButton(IDC_FIND_NEXT);
       carets.push_back(s.view.m_nCaret);
     }
     d.SetDlgItemText(IDC_FIND_TEXT, "y");  // a new text, a new series
     d.ClickButton(IDC_FIND_NEXT);
     return plat::IDCANCEL;
   })
      .MessageBox(plat::IDOK)
      .MessageBox(plat::IDOK);
  s.view.OnEditFind();
  EXPECT_EQ(carets, (std::vector<int>{0, 3, 0}));
  ASSERT_EQ(r.asked().size(), 3u);
  EXPECT_EQ(r.asked()[1].text, "Done searching for 'x'");
  EXPECT_EQ(r.asked()[2].text, "Cannot find 'y'");
  // F3 repeats the last find text with the match case it was found with.
  s.view.m_strLastFind = "x";
  s.Select(0, -1);
  s.view.OnEditRepeat();
  EXPECT_EQ(s.view.m_nCaret, 3);
  s.view.OnEditRepeat();
  EXPECT_EQ(s.view.m_nCaret, 0);  // wraps; the capital X is passed over
}

}  // namespace
