// A walk takes the width of a text run an earlier walk measured (a table's
// measuring run for its solved run, the last layout for the next one over
// the same text) instead of measuring its bytes again. Whatever changed in
// between, the layout must be the one a new view makes: widths, places and
// the per-byte widths the paint reads.
#include <gtest/gtest.h>

#include <string>

#include "page/view_support/layout_comparison.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/gdi/print.h"
#include "support/test_support.h"

namespace {

using pvtest::ExpectSameLayout;
using pvtest::RecordPaint;
using pvtest::ViewedPage;

constexpr int kWidth = 390, kHeight = 300;

// Runs in and out of tables, in every font state a width depends on:
// styles, sizes, entities, pre, nobr, nowrap cells, and visible raw text
// whose runs the scanner reads.
const std::string kPage =
    "<p>mmmm wwww <b>bold mmmm</b> <font size=5>large wwww</font> caf&eacute; &amp; m&lt;i</p>"
    "<table border=1 width=320><tr><td>mmmm <i>iiii</i> wwww<td nowrap>no wrap mmmm wwww mmmm</tr>"
    "<tr><td colspan=2><table><tr><td>inner mmmm &amp; wwww<td><b>inner bold</b></table></table>"
    "<pre>pre mmmm\n  wwww  iiii</pre><nobr>nobr mmmm wwww mmmm wwww</nobr>"
    "<xmp>raw <b>mmmm</b> wwww</xmp><p>after mmmm</p>\n";

struct Edit {
  const char* what;
  const char* from;
  const char* to;
};

// Same-length edits keep every later offset, so only the bytes, or the font
// a run is measured with, tell the old width from the new one.
const Edit kEdits[] = {
    {"letters inside a run, same length", "mmmm wwww <b>", "iiii llll <b>"},
    {"letters inside a cell's run", "<td>mmmm <i>", "<td>iiii <i>"},
    {"letters inside a nested cell's run", "inner mmmm", "inner iiii"},
    {"an entity inside a run", "caf&eacute;", "caf&Eacute;"},
    {"an entity inside a cell's run", "mmmm &amp; wwww", "mmmm &lt;; wwww"},
    {"text inserted before runs", "<p>mmmm", "<p>more mmmm"},
    {"text removed before runs", "<p>mmmm wwww ", "<p>"},
    {"a style around a run, same length", "<b>bold mmmm</b>", "<i>bold mmmm</i>"},
    {"a style around a cell's run", "<i>iiii</i>", "<b>iiii</b>"},
    {"a font size around a run", "size=5", "size=2"},
    {"a run joined to the next", "mmmm wwww <b>", "mmmmxwwww <b>"},
    {"a run split in two", "no wrap mmmm", "no wrap mm mm"},
    {"pre text", "pre mmmm", "pre iiii"},
    {"nobr text", "nobr mmmm", "nobr iiii"},
    {"a nowrap cell made wrapping", "<td nowrap>", "<td      >"},
    {"raw text", "raw <b>mmmm", "raw <b>iiii"},
    {"raw text made pre", "<xmp>raw <b>mmmm</b> wwww</xmp>", "<pre>raw <b>mmmm</b> wwww</pre>"},
    {"pre made raw text", "<pre>pre mmmm\n  wwww  iiii</pre>", "<xmp>pre mmmm\n  wwww  iiii</xmp>"},
};

// The layout is compared before the paint: a paint walk leaves the pen where it stopped.
void ExpectLaidOutAsANewView(ViewedPage& kept, const std::string& text, int width, const std::string& what) {
  ViewedPage fresh(text, width, kHeight);
  ExpectSameLayout(kept, fresh, what);
  EXPECT_EQ(RecordPaint(kept, width, kHeight), RecordPaint(fresh, width, kHeight)) << what;
}

std::string Edited(const std::string& page, const Edit& e) {
  std::string edited = page;
  const size_t at = edited.find(e.from);
  EXPECT_NE(at, std::string::npos) << e.what;
  if (at != std::string::npos) edited.replace(at, std::string(e.from).size(), e.to);
  return edited;
}

// The kept view measured the old text at two widths (its widths kept), then
// lays out the edited text, whole or from a kept point, and again whole
// over the same text: each time as a new view lays the edited text out.
TEST(MeasuredRuns, AnEditedTextIsLaidOutAsANewViewLaysItOut) {
  for (const Edit& e : kEdits) {
    for (const bool forgetResults : {true, false}) {
      const std::string edited = Edited(kPage, e);
      const std::string what = std::string(e.what) + (forgetResults ? ", results dropped" : "");
      ViewedPage kept(kPage, kWidth + 40, kHeight);
      kept.view.SetClientSize(kWidth, kHeight);
      if (forgetResults) kept.view.ForgetLayoutResults();
      kept.SetText(edited);
      ExpectLaidOutAsANewView(kept, edited, kWidth, what);
      kept.view.ForgetLayoutResults();
      kept.Relayout();
      ExpectLaidOutAsANewView(kept, edited, kWidth, what + ", laid out again");
    }
  }
}

// Widths taken over from the last layout at another width, in both
// directions, and the runs a table's solved run takes from its measuring run.
TEST(MeasuredRuns, WidthChangesTakeTheWidthsAndLayOutAsANewView) {
  ViewedPage kept(kPage, kWidth, kHeight);
  for (const int width : {kWidth - 120, kWidth + 200, kWidth - 10, kWidth}) {
    const int before = kept.view.GetReusedRunWidthCount();
    kept.view.SetClientSize(width, kHeight);
    EXPECT_GT(kept.view.GetReusedRunWidthCount(), before) << width;
    ExpectLaidOutAsANewView(kept, kPage, width, "width " + std::to_string(width));
  }
}

// The same text in another rendering mode: its handlers may give the same
// bytes other fonts, or read them as other runs.
TEST(MeasuredRuns, AnotherRenderingModeLaysOutAsANewView) {
  ViewedPage kept(kPage, kWidth + 40, kHeight);
  kept.view.SetClientSize(kWidth, kHeight);
  for (const int mode : {0, 2, 1, 0}) {
    kept.view.m_Display.m_nBrowserMode = mode;
    kept.view.ForgetLayoutResults();
    kept.Relayout();
    ViewedPage fresh(kPage, kWidth, kHeight, mode);
    const std::string what = "mode " + std::to_string(mode);
    ExpectSameLayout(kept, fresh, what);
    EXPECT_EQ(RecordPaint(kept, kWidth, kHeight), RecordPaint(fresh, kWidth, kHeight)) << what;
  }
}

// Printing lays the page out with the printer's fonts, over the text the
// screen's layout measured: as a view that measured nothing of it does; and
// the screen's layout afterwards is a new view's again.
TEST(MeasuredRuns, PrintingMeasuresWithThePrintersFonts) {
  pvtest::TempDir dir;
  auto job = plat::PrintJob::ToPdf((dir / "x.pdf").string(), 300);
  auto infoDc = job->MakeInfoDc();
  plat::PrintInfo info;
  info.rectDraw = {0, 0, job->PageSize().cx, job->PageSize().cy};
  // The other view's screen layout is the same, of a text one byte apart
  // (its last line end a space).
  ViewedPage kept(kPage, kWidth, kHeight), other(kPage.substr(0, kPage.size() - 1) + " ", kWidth, kHeight);
  other.doc.SetText(kPage, static_cast<int>(kPage.size() + 1024));
  for (ViewedPage* p : {&kept, &other}) p->view.OnBeginPrinting(*infoDc, info);
  ExpectSameLayout(kept, other, "printed");
  kept.view.OnEndPrinting(*infoDc, info);
  ExpectLaidOutAsANewView(kept, kPage, kWidth, "after printing");
}

// A text changed and changed back: the layout between walked the changed
// text from a kept point, and the widths it measured belong to that text,
// not to the first one, whose bytes are the same again.
TEST(MeasuredRuns, ATextChangedAndChangedBackIsLaidOutAsANewView) {
  std::string filler;
  for (int i = 0; filler.size() < 6000; ++i)
    filler += "<p>Filler " + std::to_string(i) + " with <b>bold</b> and caf&eacute; words that wrap.</p>\n";
  const std::string page = filler + "<p>the mmmm wwww run</p>" + filler;
  const std::string changed = filler + "<p>the iiii llll run</p>" + filler;
  ViewedPage kept(page, kWidth, kHeight);
  const int resumed = kept.view.GetResumedLayoutCount();
  kept.SetText(changed);
  ASSERT_GT(kept.view.GetResumedLayoutCount(), resumed) << "the changed text is laid out from a kept point";
  for (const bool forgetResults : {true, false}) {
    if (forgetResults) kept.view.ForgetLayoutResults();
    kept.SetText(page);
    ExpectLaidOutAsANewView(kept, page, kWidth, forgetResults ? "back, laid out whole" : "back, from a kept point");
    kept.SetText(changed);
  }
}

// A view given a new page with the same text: the per-byte widths went with
// the old page's record.
TEST(MeasuredRuns, TheSameTextOnANewPageIsLaidOutAsANewView) {
  ViewedPage kept(kPage, kWidth, kHeight);
  kept.view.ResetForNewPage();
  kept.SetText(kPage);
  kept.view.SetClientSize(kWidth, kHeight);
  ExpectLaidOutAsANewView(kept, kPage, kWidth, "same text, new page");
}

}  // namespace
