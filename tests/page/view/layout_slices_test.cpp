// A long page laid out in slices: the first screen at once, the rest a slice
// at a time, each going on from where the last one stopped. What the slices
// leave is what one whole layout leaves, and what reads the layout beyond
// the slices laid out finishes it first.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/window.h"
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

// Short pages, and pages with a caret, are laid out whole.
TEST(LayoutSlices, OnlyALongPageWithoutACaretIsSliced) {
  const std::string text = LongPage();
  pvtest::ViewedPage p(text, kWidth, kHeight);
  p.view.SetLayoutSlicing({.minBytes = static_cast<int>(text.size()) + 1, .sliceBytes = 3000, .withoutWindow = true});
  p.view.ForgetLayoutResults();
  p.Relayout();
  EXPECT_FALSE(p.view.IsLayoutUnfinished());
  p.view.SetLayoutSlicing({.minBytes = 0, .sliceBytes = 3000, .withoutWindow = true});
  p.page().m_nCaret = 10;
  p.view.ForgetLayoutResults();
  p.Relayout();
  EXPECT_FALSE(p.view.IsLayoutUnfinished());
}

// A typed key, a click, and caret keys that go down past the slices laid
// out, before the last slice: each finishes the layout first, and the page,
// its text and its caret end as in a view that laid the page out whole.
TEST(LayoutSlices, InputBeforeTheLastSliceLandsAsOnTheWholeLayout) {
  const std::string text = LongPage();
  struct Input {
    const char* what;
    void (*give)(CQuorinView& view);
  };
  const Input inputs[] = {
      {"typed key", [](CQuorinView& v) { v.OnChar('k', 1, 0); }},
      {"click", [](CQuorinView& v) {
         v.OnLButtonDown(0, {60, 100});
         v.OnLButtonUp(0, {60, 100});
       }},
      {"click, then caret keys down", [](CQuorinView& v) {
         v.OnLButtonDown(0, {60, 100});
         v.OnLButtonUp(0, {60, 100});
         for (int i = 0; i < 80; ++i) v.OnKeyDown(plat::VK_NEXT, 1, 0);
         v.OnChar('k', 1, 0);
       }},
  };
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.what);
    pvtest::ViewedPage whole(text, kWidth, kHeight);
    SlicedPage sliced(text, 3000);
    ASSERT_TRUE(sliced.view.IsLayoutUnfinished());
    input.give(whole.view);
    input.give(sliced.view);
    EXPECT_FALSE(sliced.view.IsLayoutUnfinished());
    EXPECT_EQ(sliced.view.ShownText(), whole.view.ShownText());
    EXPECT_EQ(sliced.page().m_nCaret, whole.page().m_nCaret);
    EXPECT_EQ(sliced.page().m_nSelEnd, whole.page().m_nSelEnd);
    EXPECT_EQ(sliced.view.GetScrollPosition().y, whole.view.GetScrollPosition().y);
    pvtest::ExpectSameLayout(sliced, whole, input.what);
  }
}

}  // namespace
