// A view remembers how its walks read the page's tags. After any change to
// the text, the layout must be the one a new view makes of the new text: a
// remembered reading serves only the bytes it was read from.
#include <gtest/gtest.h>

#include <string>

#include "page/view_support/layout_comparison.h"
#include "page/view_support/page_view_fixture.h"

namespace {

const std::string kPage =
    "<p align=center>One <b>two</b> <font size=5 color=red>three</font> <!-- note --></p>"
    "<table border=1 width=300><tr><td width=50%>a<td><b>b</b></table>"
    "<ul><li>x<li>y</ul><h2>head</h2><pre>pre <i>text</i></pre><img src=a.gif width=40 height=30>\n";

struct Edit {
  const char* what;
  const char* from;
  const char* to;
};

const Edit kEdits[] = {
    {"an attribute's value, same length", "size=5", "size=2"},
    {"an attribute's value, longer", "width=300", "width=180"},
    {"a cell width, same length", "width=50%", "width=20%"},
    {"a start tag's name, same length", "<b>two", "<i>two"},
    {"an end tag's name, same length", "</b> <font", "</i> <font"},
    {"a name's case", "<h2>", "<H2>"},
    {"an attribute's name", "align=center", "align=right"},
    {"text inserted before tags", "One ", "One more "},
    {"text removed before tags", "One ", ""},
    {"a tag's '>' removed", "<b>two", "<b two"},
    {"a '<' put inside a tag", "<font size=5", "<font <size=5"},
    {"a comment's end moved", "note -->", "note --> --x>"},
    {"a tag removed", "<b>b</b>", "b"},
    {"a tag's name made another element's", "<pre>pre", "<xmp>pre"},
    {"an end tag made a start tag", "</ul>", "<ul>"},
};

// The kept view is laid out, its results dropped or kept, and laid out again
// over the changed text: it must lay it out as a new view does.
TEST(RememberedTags, AChangedTextIsLaidOutAsANewViewLaysItOut) {
  for (const Edit& e : kEdits) {
    for (const bool forgetResults : {true, false}) {
      std::string edited = kPage;
      const size_t at = edited.find(e.from);
      ASSERT_NE(at, std::string::npos) << e.what;
      edited.replace(at, std::string(e.from).size(), e.to);
      pvtest::ViewedPage kept(kPage);
      kept.view.SetClientSize(390, 300);  // read twice: at two widths
      if (forgetResults) kept.view.ForgetLayoutResults();
      kept.SetText(edited);
      pvtest::ViewedPage fresh(edited, 390, 300);
      pvtest::ExpectSameLayout(kept, fresh, std::string(e.what) + (forgetResults ? ", results dropped" : ""));
    }
  }
}

// The same edits behind a page long enough to keep points before them: the
// kept view lays the edited text out from a kept point, then whole (its
// results dropped) and again over the same text, and then the first text
// once more. A tag read by a walk before an edit serves after it only where
// its bytes are still the ones it was read from.
TEST(RememberedTags, AnEditBehindAKeptPointIsLaidOutAsANewViewLaysItOut) {
  std::string filler;
  for (int i = 0; filler.size() < 6000; ++i)
    filler += "<p>Filler " + std::to_string(i) + " with <b>bold</b> and <i>italic</i> words that wrap.</p>\n";
  const std::string page = filler + kPage;
  int resumed = 0;
  for (const Edit& e : kEdits) {
    std::string edited = page;
    const size_t at = edited.find(e.from, filler.size());
    ASSERT_NE(at, std::string::npos) << e.what;
    edited.replace(at, std::string(e.from).size(), e.to);
    pvtest::ViewedPage kept(page, 390, 300);
    const int resumesBefore = kept.view.GetResumedLayoutCount();
    kept.SetText(edited);
    resumed += kept.view.GetResumedLayoutCount() - resumesBefore;
    pvtest::ViewedPage fresh(edited, 390, 300), first(page, 390, 300);
    pvtest::ExpectSameLayout(kept, fresh, std::string(e.what) + ", from a kept point");
    kept.view.ForgetLayoutResults();
    kept.Relayout();
    pvtest::ExpectSameLayout(kept, fresh, std::string(e.what) + ", laid out whole");
    kept.Relayout();
    pvtest::ExpectSameLayout(kept, fresh, std::string(e.what) + ", laid out whole again");
    kept.SetText(page);
    pvtest::ExpectSameLayout(kept, first, std::string(e.what) + ", changed back");
  }
  EXPECT_GT(resumed, 0) << "the edited texts are laid out from kept points";
}

// A page whose remembered tags fill many blocks of memory, one tag among
// them longer than a block (a huge attribute): edits before, inside and
// behind the long tag, each laid out from a kept point, then the first text
// again, are laid out as a new view lays them out.
TEST(RememberedTags, AnEditAmongManyKeptTagsIsLaidOutAsANewViewLaysItOut) {
  std::string tags;
  for (int i = 0; tags.size() < 400000; ++i)
    tags += "<p class=c" + std::to_string(i % 7) + "><font color=red size=" + std::to_string(i % 5 + 1) +
            ">Kept " + std::to_string(i) + "</font> <b>bold</b> <i>it</i></p>\n";
  const std::string page = tags + "<p><img alt=\"" + std::string(300000, 'a') + "\" src=a.gif>Long</p>\n" + tags;
  const Edit edits[] = {
      {"a value before the long tag", "size=3>Kept 2<", "size=4>Kept 2<"},
      {"text in the long tag's value", "aaaa\" src", "aaab\" src"},
      {"a tag behind the long one", "Long</p>\n<p class=c0", "Long</p>\n<p class=c6"},
  };
  pvtest::ViewedPage kept(page, 390, 300);
  std::string edited = page;
  for (const Edit& e : edits) {
    const size_t at = edited.find(e.from);
    ASSERT_NE(at, std::string::npos) << e.what;
    edited.replace(at, std::string(e.from).size(), e.to);
    kept.SetText(edited);
    pvtest::ViewedPage fresh(edited, 390, 300);
    pvtest::ExpectSameLayout(kept, fresh, e.what);
  }
  kept.SetText(page);
  pvtest::ViewedPage first(page, 390, 300);
  pvtest::ExpectSameLayout(kept, first, "changed back");
}

// The handler a tag was found to have belongs to the rendering mode it was
// looked up in.
TEST(RememberedTags, ARenderingModeChangeFindsTheModesHandlers) {
  for (const int mode : {0, 2}) {
    pvtest::ViewedPage kept(kPage, 400, 300, 1);
    kept.view.m_Display.m_nBrowserMode = mode;
    kept.view.ForgetLayoutResults();
    kept.Relayout();
    pvtest::ViewedPage fresh(kPage, 400, 300, mode);
    pvtest::ExpectSameLayout(kept, fresh, "mode " + std::to_string(mode));
  }
}

}  // namespace
