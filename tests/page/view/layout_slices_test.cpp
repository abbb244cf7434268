// A long page laid out in slices: the first screen at once, the rest a slice
// at a time, each going on from where the last one stopped. What the slices
// leave is what one whole layout leaves, and what reads the layout beyond
// the slices laid out finishes it first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/editing/undo.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/window.h"
#include "platform/ui/clipboard.h"
#include "page/view_support/layout_comparison.h"
#include "page/view_support/page_view_fixture.h"

namespace {

constexpr int kWidth = 420, kHeight = 300;

// Paragraphs, headings, lists, tables, a float, preformatted text and
// references, over and over: the slices stop between any of them.
std::string LongPage() {
  std::string page = "<html><head><title>Slices</title></head><body bgcolor=#ffffee>\r\n";
  for (int i = 0; i < 120; ++i) {
    const std::string n = std::to_string(i);
    page += "<h2>Part " + n + "</h2>\r\n<p>Words of part " + n +
            " that wrap across the width of the view, with <b>bold</b>, <i>italic</i> and "
            "<a href=\"p" + n + ".htm\">a link</a>; caf&eacute; &amp; cr&egrave;me.</p>\r\n"
            "<ul><li>one<li>two <tt>code</tt></ul>\r\n"
            "<table border=1 width=80%><tr><td>cell " + n + "</td><td align=right>right</td></tr></table>\r\n"
            "<p><img src=\"missing.gif\" width=40 height=30 align=left>Beside the picture.<br clear=all></p>\r\n"
            "<pre>  pre " + n + "\r\n\tline two</pre><center>centred " + n + "</center>\r\n";
  }
  return page + "</body></html>\r\n";
}

// A view laying `text` out in slices of `sliceBytes`, its first slice laid out.
struct SlicedPage : pvtest::ViewedPage {
  SlicedPage(const std::string& text, int sliceBytes) : ViewedPage(text, kWidth, kHeight) {
    view.SetLayoutSlicing({.minBytes = 0, .sliceBytes = sliceBytes, .withoutWindow = true});
    view.ForgetLayoutResults();
    Relayout();
  }
};

TEST(LayoutSlices, APageLaidOutInSlicesIsThePageLaidOutWhole) {
  const std::string text = LongPage();
  // A paint walk leaves its own values in the record: the views compared
  // whole are not painted, the ones painted are compared by what they draw.
  pvtest::ViewedPage whole(text, kWidth, kHeight), painted(text, kWidth, kHeight);
  ASSERT_FALSE(whole.view.IsLayoutUnfinished());
  const std::string wholePaint = pvtest::RecordPaint(painted, kWidth, kHeight);
  for (int sliceBytes : {1, 3000, 20000}) {
    const std::string what = "slices of " + std::to_string(sliceBytes) + " bytes";
    SlicedPage sliced(text, sliceBytes), shown(text, sliceBytes);
    ASSERT_TRUE(sliced.view.IsLayoutUnfinished()) << what;
    EXPECT_LT(sliced.page().m_nTokenCount, whole.page().m_nTokenCount / 4) << what;
    EXPECT_GE(sliced.view.GetPageHeight(), kHeight) << what;
    // The scroll range grows with every slice.
    int slices = 0, height = sliced.view.GetTotalSize().cy;
    while (sliced.view.LayOutNextSlice()) {
      ++slices;
      EXPECT_GE(sliced.view.GetTotalSize().cy, height) << what;
      height = sliced.view.GetTotalSize().cy;
    }
    EXPECT_GT(slices, 2) << what;
    EXPECT_FALSE(sliced.view.IsLayoutUnfinished()) << what;
    pvtest::ExpectSameLayout(sliced, whole, what);
    EXPECT_EQ(sliced.view.GetTotalSize().cx, whole.view.GetTotalSize().cx) << what;
    EXPECT_EQ(sliced.view.GetTotalSize().cy, whole.view.GetTotalSize().cy) << what;
    // The first screen is painted as the whole layout paints it, before and
    // between the slices, and the page ends as the whole layout's.
    EXPECT_EQ(pvtest::RecordPaint(shown, kWidth, kHeight), wholePaint) << what;
    for (int i = 0; shown.view.LayOutNextSlice(); ++i) {
      if (i < 3) {
        EXPECT_EQ(pvtest::RecordPaint(shown, kWidth, kHeight), wholePaint) << what;
      }
    }
    // Both painted last over the same screen.
    EXPECT_EQ(pvtest::RecordPaint(shown, kWidth, kHeight), wholePaint) << what;
    EXPECT_EQ(pvtest::DumpLayout(shown.page(), text), pvtest::DumpLayout(painted.page(), text)) << what;
    EXPECT_EQ(shown.view.GetTotalSize().cy, whole.view.GetTotalSize().cy) << what;
  }
}

// Short pages are laid out whole; a long page with a caret is laid out down
// past its caret, and its slices end as its whole layout with that caret.
TEST(LayoutSlices, AShortPageIsLaidOutWholeALongOnePastItsCaret) {
  const std::string text = LongPage();
  pvtest::ViewedPage p(text, kWidth, kHeight);
  p.view.SetLayoutSlicing({.minBytes = static_cast<int>(text.size()) + 1, .sliceBytes = 3000, .withoutWindow = true});
  p.view.ForgetLayoutResults();
  p.Relayout();
  EXPECT_FALSE(p.view.IsLayoutUnfinished());
  const int caret = static_cast<int>(text.find("Words of part 40")) + 3;
  auto withCaret = [&](CQuorinView& v) { v.m_Page.m_nCaret = caret; };
  SlicedPage sliced(text, 3000);
  sliced.page().m_nCaret = caret;
  sliced.view.ForgetLayoutResults();
  sliced.Relayout();
  ASSERT_TRUE(sliced.view.IsLayoutUnfinished());
  EXPECT_GE(sliced.page().m_TokenStart[sliced.page().m_nTokenCount - 1], caret);
  EXPECT_LT(sliced.page().m_nTokenCount, p.page().m_nTokenCount);
  pvtest::ViewedPage whole(text, kWidth, kHeight, withCaret);
  EXPECT_EQ(sliced.page().m_ptCaret[0], whole.page().m_ptCaret[0]);
  EXPECT_EQ(sliced.page().m_ptCaret[1], whole.page().m_ptCaret[1]);
  while (sliced.view.LayOutNextSlice()) {
  }
  pvtest::ExpectSameLayout(sliced, whole, "a caret in part 40");
}

// A key typed, a click, and caret keys in the part laid out, before the
// last slice: each lays out no more than it reads (the store stays
// unfinished), and once the slices ran the page, its text and its caret end
// as in a view that laid the page out whole and took the same inputs, and
// as in a fresh view of that text and caret. Inputs follow each other with
// no slice between them. Ctrl+End finishes the layout first; the Paste
// command, which edits at the caret as a key does, does not.
TEST(LayoutSlices, InputBeforeTheLastSliceLandsAsOnTheWholeLayout) {
  const std::string text = LongPage();
  using Give = void (*)(CQuorinView&);
  const Give typeK = [](CQuorinView& v) { v.OnChar('k', 1, 0); };
  const Give click = [](CQuorinView& v) {
    v.OnLButtonDown(0, {60, 100});
    v.OnLButtonUp(0, {60, 100});
  };
  const Give clickLower = [](CQuorinView& v) {
    v.OnLButtonDown(0, {150, 230});
    v.OnLButtonUp(0, {150, 230});
  };
  const Give enter = [](CQuorinView& v) { v.OnChar('\r', 1, 0); };
  const Give backspace = [](CQuorinView& v) { v.OnKeyDown(plat::VK_BACK, 1, 0); };
  const Give down = [](CQuorinView& v) { v.OnKeyDown(plat::VK_DOWN, 1, 0); };
  const Give pageDown = [](CQuorinView& v) { v.OnKeyDown(plat::VK_NEXT, 1, 0); };
  const Give shiftEnd = [](CQuorinView& v) {
    plat::SetKeyStateForTests(true, false);
    v.OnKeyDown(plat::VK_END, 1, 0);
    plat::SetKeyStateForTests(false, false);
  };
  const Give paste = [](CQuorinView& v) {
    ASSERT_TRUE(plat::SetClipboardText("pasted <b>words</b> "));
    v.OnCmdMsg(plat::ID_EDIT_PASTE, plat::CmdPhase::Execute, nullptr);
  };
  const Give ctrlEnd = [](CQuorinView& v) {
    plat::SetKeyStateForTests(false, true);
    v.OnKeyDown(plat::VK_END, 1, 0);
    plat::SetKeyStateForTests(false, false);
  };
  // Whether the store is still unfinished after the inputs (either: it may be).
  enum class After { kUnfinished, kFinished, kEither };
  struct Input {
    const char* what;
    std::vector<Give> gives;
    After after;
  };
  std::vector<Give> pastTheSlices{click};
  pastTheSlices.insert(pastTheSlices.end(), 80, pageDown);
  pastTheSlices.push_back(typeK);
  const Input inputs[] = {
      {"typed key", {typeK}, After::kUnfinished},
      {"click", {click}, After::kUnfinished},
      {"click, then a key", {click, typeK}, After::kUnfinished},
      {"keys, a click lower, Enter and Backspace", {typeK, typeK, clickLower, typeK, enter, typeK, backspace},
       After::kUnfinished},
      {"a click, caret keys down, a selection typed over", {click, down, down, shiftEnd, typeK, down, typeK},
       After::kUnfinished},
      {"Page Down twice, then a key", {click, pageDown, pageDown, typeK}, After::kUnfinished},
      {"a paste, then a key", {click, paste, typeK}, After::kUnfinished},
      {"click, then Page Down past the slices", pastTheSlices, After::kEither},
      {"Ctrl+End, then a key", {ctrlEnd, typeK}, After::kFinished},
  };
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.what);
    pvtest::ViewedPage whole(text, kWidth, kHeight);
    SlicedPage sliced(text, 3000);
    ASSERT_TRUE(sliced.view.IsLayoutUnfinished());
    for (Give give : input.gives) {
      give(whole.view);
      give(sliced.view);
    }
    if (input.after != After::kEither) {
      EXPECT_EQ(sliced.view.IsLayoutUnfinished(), input.after == After::kUnfinished);
    }
    while (sliced.view.LayOutNextSlice()) {
    }
    EXPECT_TRUE(sliced.view.ShownText() == whole.view.ShownText());
    EXPECT_EQ(sliced.page().m_nCaret, whole.page().m_nCaret);
    EXPECT_EQ(sliced.page().m_nSelEnd, whole.page().m_nSelEnd);
    EXPECT_EQ(sliced.view.GetScrollPosition().y, whole.view.GetScrollPosition().y);
    // (What the walk records at the caret is compared with a fresh view's
    // only: the whole view's are those of its last layout, before a click.)
    pvtest::ExpectSameLaidOutPage(sliced, whole, input.what);
    const PageRecord& e = sliced.page();
    pvtest::ViewedPage fresh(std::string(sliced.view.ShownText()), kWidth, kHeight, [&](CQuorinView& v) {
      v.m_Page.m_nCaret = e.m_nCaret, v.m_Page.m_nSelEnd = e.m_nSelEnd;
      v.m_Page.m_bActiveEndIsStart = e.m_bActiveEndIsStart;
    });
    pvtest::ExpectSameLayout(sliced, fresh, std::string(input.what) + ", against a fresh view");
    // Each edit's undo copy was made later than its snapshot: stepping back
    // through them gives the page back as it was opened.
    while (CanUndo(sliced.doc)) sliced.view.OnEditUndo();
    EXPECT_TRUE(sliced.view.ShownText() == text);
  }
}

}  // namespace
