// One page view reset between pages lays each out and paints it exactly as
// a new view does, whatever page it showed before.
#include <gtest/gtest.h>

#include <string>

#include "page/view_support/layout_comparison.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/gdi/dc.h"

namespace {

struct Page {
  const char* text;
  int width, height, browserMode, caret;
};

// Pages that leave different state behind: colours, anchors and a title,
// nested tables with a caption, preformatted text and fonts, lists and form
// fields, a wrapped paragraph scrolled past the window, and no text at all.
const Page kPages[] = {
    {"<html><head><title>One</title></head><body bgcolor=#ffcc00 text=blue><h1>Title</h1>"
     "<p>Some <b>bold</b> text <a name=x>here</a> and <a href=#x>a link</a>.</body></html>",
     300, 200, 1, 5},
    {"<table border=2 width=90% cellpadding=4><caption>cap</caption><tr><td>a<table><tr><td>nested"
     "</td></tr></table></td><td width=40 bgcolor=red>b</td></tr><tr><td colspan=2>wide</td></tr></table>",
     250, 120, 2, -1},
    {"<pre>  line one\n\tline two</pre><font size=7 face=Arial color=red>big</font><hr width=50%>"
     "<center><i>centred</i></center>",
     400, 300, 1, 3},
    {"<ul><li>one<li>two<ol><li>three</ol></ul><form><input type=text value=x><select><option>o</select>"
     "<textarea rows=2>t</textarea></form>",
     180, 90, 0, -1},
    {"plain text that is long enough to wrap over several lines of a narrow window, and then some more "
     "text so that the page is taller than the window it is shown in",
     120, 60, 1, 10},
    {"", 200, 100, 1, -1},
};

// What a layout and a paint of `view` leave: the tokens and lines, the page
// and scroll sizes, the colours and title, and the recorded paint.
std::string Outcome(CQuorinView& view, const Page& page) {
  view.m_Page.m_nCaret = page.caret;
  std::string painted;
  auto dc = plat::MakeRecordingDc(&painted, {page.width, page.height});
  view.PaintPage(*dc, view.GetClientRect());
  const PageRecord& record = view.m_Page;
  const plat::Size total = view.GetTotalSize();
  return pvtest::DumpLayout(record, page.text) + "height=" + std::to_string(view.GetPageHeight()) +
         " total=" + std::to_string(total.cx) + "x" + std::to_string(total.cy) +
         " bg=" + std::to_string(record.m_nBgRed) + "," + std::to_string(record.m_nBgGreen) + "," +
         std::to_string(record.m_nBgBlue) + " title=" + view.m_Layout.m_strTitle + "\n" + painted;
}

// Also when the room kept for later layouts goes with each reset.
TEST(ViewReuseTest, AResetViewLaysOutAndPaintsAsANewOne) {
  pvtest::InstallAllTagMaps();
  for (bool releaseRoom : {false, true}) {
    CQuorinDoc doc;
    CQuorinView view;
    doc.AddView(&view);
    // Every page follows another in one order and a third in the other.
    std::vector<const Page*> order;
    for (const Page& page : kPages) order.push_back(&page);
    for (auto it = std::rbegin(kPages); it != std::rend(kPages); ++it) order.push_back(&*it);
    for (const Page* page : order) {
      pvtest::ViewedPage fresh(page->text, page->width, page->height, page->browserMode);
      const std::string expected = Outcome(fresh.view, *page);

      view.ResetForNewPage();
      if (releaseRoom) view.ReleaseKeptRoom();
      view.m_Display.m_nBrowserMode = page->browserMode;
      const std::string text = page->text;
      doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
      view.SetClientSize(page->width, page->height);
      EXPECT_EQ(Outcome(view, *page), expected) << "page: " << page->text << (releaseRoom ? " (room released)" : "");
    }
    doc.RemoveView(&view);
  }
}

// A reset view takes again what the application configured it with (not
// what the last page switched, nor only what a bare view reads from the settings).
TEST(ViewReuseTest, AResetViewKeepsItsConfiguredOptions) {
  CQuorinView view;
  ViewOptions options;
  options.browserMode = kRenderExplorer;
  options.caretColor = plat::RGB(10, 20, 30);
  options.installFolder = "/opt/parvelle";
  view.Configure(options);
  view.m_Display.m_nBrowserMode = kRenderNavigator;
  view.m_Caret.m_crCaret = plat::RGB(0, 0, 0);
  view.m_Display.m_strInstallFolder.clear();
  view.ResetForNewPage();
  EXPECT_EQ(view.m_Display.m_nBrowserMode, kRenderExplorer);
  EXPECT_EQ(view.m_Caret.m_crCaret, plat::RGB(10, 20, 30));
  EXPECT_EQ(view.m_Display.m_strInstallFolder, "/opt/parvelle");
}

// Letting go of the room kept for later layouts (resumable points, per-table
// lists) changes no layout: the page laid out again, and edited after it,
// is what a new view of the same text lays out.
TEST(ViewReuseTest, ReleasingKeptRoomChangesNoLayout) {
  // Long enough for several resumable points, with tables for the per-table lists.
  std::string text;
  for (int i = 0; text.size() < 7000; ++i) {
    text += "<p>Paragraph " + std::to_string(i) + " with <b>bold</b> and <i>italic</i> words that wrap.</p>\r\n";
    if (i % 20 == 0) text += std::string(kPages[1].text) + "\r\n";
  }
  const int width = 300, height = 200;
  pvtest::ViewedPage shown(text, width, height);
  const std::string before = Outcome(shown.view, {text.c_str(), width, height, 1, -1});
  shown.view.ReleaseKeptRoom();
  shown.Relayout();
  EXPECT_EQ(Outcome(shown.view, {text.c_str(), width, height, 1, -1}), before) << "laid out again";

  // Edits near the end, one after a release and one resumed from the points the layout after it recorded.
  const int at = static_cast<int>(text.rfind("words"));
  for (char typed : {'x', 'y'}) {
    shown.view.m_Page.m_nCaret = at;
    shown.Relayout();
    if (typed == 'x') shown.view.ReleaseKeptRoom();
    const int resumed = shown.view.GetResumedLayoutCount();
    shown.view.OnChar(static_cast<unsigned>(typed), 1, 0);
    EXPECT_EQ(shown.view.GetResumedLayoutCount() - resumed, typed == 'x' ? 0 : 1) << "went on from a point";
    const std::string edited(shown.doc.m_pText, static_cast<size_t>(shown.doc.m_nLength));
    ASSERT_EQ(edited.substr(static_cast<size_t>(at), 1), std::string(1, typed));
    pvtest::ViewedPage fresh(edited, width, height);
    fresh.page().m_nCaret = shown.page().m_nCaret;
    fresh.Relayout();
    const std::string what = std::string("after typing ") + typed;
    pvtest::ExpectSameLayout(shown, fresh, what);
    fresh.view.ScrollToPosition(shown.view.GetScrollPosition());
    EXPECT_EQ(pvtest::RecordPaint(shown, width, height), pvtest::RecordPaint(fresh, width, height)) << what;
  }
}

}  // namespace
