// Framesets and frames: the split of rows/cols lists, golden layouts and
// paints of frameset pages in the edit view, and sub-pages of a browse view
// loaded from local files.
#include <gtest/gtest.h>

#include <cstring>

#include "frames_test_support.h"
#include <QImage>

#include "page/view/frameset_layout.h"
#include "platform/gdi/qt_dc.h"
#include "support/test_support.h"

namespace {

using frtest::BrowsePage;
using frtest::EditPage;

TEST(FrameSplitTest, SlotSizes) {
  struct Case {
    const char* list;
    int total;
    bool columns;
    std::vector<int> sizes;
  } cases[] = {
      {"100,*,2*", 600, true, {101, 166, 333}},  // the pixel left over goes to the first slot
      {"50%,50%", 401, false, {201, 200}},
      {"*", 300, true, {300}},
      {"*,*,*", 100, false, {34, 33, 33}},       // rows: (left / weights) x weight
      {"*,*,*", 100, true, {34, 33, 33}},
      {"200,200", 300, true, {200, 100}},        // cut to what is left
      {"0,,50", 300, true, {300}},               // empty and zero entries append nothing
      {"25%,x 25 %", 400, true, {300, 100}},     // other characters skipped; the rest to the first
      {"99999999999999999999,*", 500, true, {500, 0}},  // numbers saturate, then are cut
      {"", 300, true, {}},
      {"10,20", -5, true, {0, 0}},               // no room at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(SplitFrameSizes(c.list, c.total, c.columns), c.sizes);
  }
}

TEST(FrameSplitTest, SlotCountIsBounded) {
  std::string list;
  for (int i = 0; i < 5000; ++i) list += "1,";
  EXPECT_EQ(static_cast<int>(SplitFrameSizes(list, 100000, true).size()), kMaxFrameSlots);
  std::string stars(100000, '*');
  const std::vector<int> sizes = SplitFrameSizes(stars, 1000, false);
  EXPECT_EQ(static_cast<int>(sizes.size()), kMaxFrameSlots);
}

TEST(FrameRectStackTest, PeekAndPopNeedSixNumbers) {
  PageRecord page;
  FrameRect r;
  EXPECT_EQ(PeekFrameRect(page, r), 0);
  EXPECT_EQ(PopFrameRect(page, &r), 0);
  page.m_FrameRects = {1, 2, 3};
  EXPECT_EQ(PeekFrameRect(page, r), 0);
  PushFrameRect(page, {5, 6, 7, 8, 9, 10});
  ASSERT_EQ(PopFrameRect(page, &r), 1);
  EXPECT_EQ(r.slot, 5);
  EXPECT_EQ(r.height, 10);
  EXPECT_EQ(page.m_FrameRects.size(), 3u);
}

std::string Describe(EditPage& p, const std::string& text) {
  std::string out = pvtest::DumpLayout(p.page(), text);
  for (int i = 0; i < p.page().m_nTokenCount; ++i) {
    const int s = p.page().m_TokenStart[i];
    if (text.compare(static_cast<size_t>(s), 6, "<frame") == 0)
      out += "box T" + std::to_string(i) + " " + std::to_string(p.page().m_TokenX[i]) + "," +
             std::to_string(p.page().m_TokenY[i]) + " " + std::to_string(p.page().m_TokenWidth[i]) + "x" +
             std::to_string(p.page().m_TokenHeight[i]) + "\n";
  }
  out += frtest::DescribeFrames(p.page(), p.view);
  out += "--- paint\n" + frtest::RecordPaint(p);
  out += "after paint: " + frtest::DescribeFrames(p.page(), p.view);
  return out;
}

struct GoldenCase {
  const char* name;
  const char* text;
  int mode;
  int caret;
};

TEST(FramesetGoldenTest, EditViewLayoutsAndPaints) {
  const GoldenCase cases[] = {
      {"rows.txt", "<frameset rows=\"50%,50%\"><frame src=\"top.htm\" name=t><frame src=\"bottom.htm\"></frameset>",
       1, -1},
      {"cols_star.txt",
       "<frameset cols=\"100,*,2*\"><frame src=\"a.htm\"><frame src=\"b.htm\"><frame src=\"c.htm\"></frameset>", 2,
       40},
      {"nested.txt",
       "<frameset cols=\"150,*\"><frame src=\"menu.htm\"><frameset rows=\"80,*\"><frame src=\"head.htm\">"
       "<frame src=\"main.htm\" marginwidth=4 marginheight=3></frameset></frameset>",
       2, 55},
      {"noborder.txt",
       "<frameset rows=\"*,*\" frameborder=0><frame src=\"x.htm\"><frameset cols=\"*,*\"><frame src=\"y.htm\">"
       "<frame src=\"z.htm\"></frameset></frameset>",
       2, -1},
      {"both_lists.txt",
       "<frameset cols=\"200,*\" rows=\"10,*\"><frame src=\"one.htm\"><frame><frame src=\"two.htm\">"
       "<frame src=\"three.htm\"></frameset>",
       1, -1},
      {"noframes.txt",
       "<frameset cols=\"*\"><frame src=\"only.htm\"><noframes>Your browser <b>lacks</b> frames</noframes>"
       "</frameset>",
       1, -1},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditPage p(c.text, c.mode, c.caret);
    frtest::ExpectFramesGolden(c.name, Describe(p, c.text));
  }
}

TEST(FramesetRuleTest, SlotsAndRecords) {
  // Both lists: split by cols only; a frame without src takes a slot but is
  // not counted; frames after all slots are used get nothing.
  EditPage p("<frameset cols=\"200,*\" rows=\"10,*\"><frame><frame src=\"b.htm\"><frame src=\"c.htm\"></frameset>",
             1);
  ASSERT_EQ(p.page().m_nFrameCount, 1);
  EXPECT_EQ(p.page().m_FrameSrc[0], "b.htm");
  EXPECT_EQ(p.page().m_FrameX[0], 206);
  EXPECT_EQ(p.page().m_FrameWidth[0], 600 - 200 - 12);
  EXPECT_EQ(p.page().m_FrameHeight[0], 400 - 12);
  EXPECT_EQ(p.page().m_bFramesetPage, 1);
  // The frameset took the page's own entry; its surplus slots went at its end.
  EXPECT_TRUE(p.page().m_FrameRects.empty());
}

TEST(FramesetRuleTest, FramesOffShowsNoframesContent) {
  const std::string text = "<frameset cols=\"*\"><frame src=\"f.htm\"><noframes>shown text</noframes></frameset>";
  EditPage on(text, 1);
  EXPECT_EQ(on.page().m_nFrameCount, 1);
  const std::string paintOn = frtest::RecordPaint(on);
  EXPECT_EQ(paintOn.find("\"shown\""), std::string::npos);

  frtest::InstallAllTagMaps();
  pvtest::ViewedPage off(text, 600, 400, 1);
  off.view.m_Display.m_bFramesShown = 0;
  off.Relayout();
  EXPECT_EQ(off.page().m_nFrameCount, 0);
  EXPECT_EQ(off.page().m_bFramesetPage, 0);
  EXPECT_NE(frtest::RecordPaint(off).find("\"shown\""), std::string::npos);
  EXPECT_EQ(off.page().m_nNoframesStart, on.page().m_nNoframesStart);
  EXPECT_EQ(off.page().m_nNoframesEnd, on.page().m_nNoframesEnd);
}

TEST(FramesetRuleTest, UnbalancedTagsLeaveTheStackUsable) {
  // A stray end tag discards the free area; what follows gets no rectangle
  // and nothing underflows.
  EditPage p("</frameset></frameset><frame src=a.htm></noframes><frameset rows=10000000000,*><frame src=b.htm>",
             2);
  EXPECT_EQ(p.page().m_nFrameCount, 0);
  EditPage q("<frameset rows=10000000000,*><frame src=b.htm><frame src=c.htm></noframes>", 2);
  // The saturated first row takes the whole height; the star row is empty.
  ASSERT_EQ(q.page().m_nFrameCount, 2);
  EXPECT_EQ(q.page().m_FrameHeight[0], 400 - 12);
  EXPECT_EQ(q.page().m_FrameHeight[1], -12);
  frtest::RecordPaint(p);
  EXPECT_EQ(p.page().m_nHiddenTextDepth, 0);
}

class SubPageTest : public ::testing::Test {
 protected:
  pvtest::TempDir dir;
  std::string PagePath(const std::string& name, const std::string& text) {
    pvtest::WriteFile(dir / name, text);
    return (dir / name).string();
  }
};

// Each frame of `page` as its source, then its sub-page's frames in
// brackets, or "-" when the frame got no sub-page.
std::string FrameTree(const PageRecord& page) {
  std::string out;
  for (int i = 0; i < page.m_nFrameCount; ++i) {
    const PageRecord* sub = i < static_cast<int>(page.m_SubPages.size()) ? page.m_SubPages[i].get() : nullptr;
    out += (i ? " " : "") + page.m_FrameSrc[i] + (sub ? "[" + FrameTree(*sub) + "]" : "-");
  }
  return out;
}

TEST_F(SubPageTest, LocalSourcesLoadAndPaint) {
  PagePath("left.htm", "<html><body>Left pane text</body></html>");
  PagePath("inner.htm", "<frameset rows=\"*,*\"><frame src=\"left.htm\"><frame src=\"gone.htm\"></frameset>");
  const std::string main = PagePath(
      "main.htm", "<frameset cols=\"40%,*\"><frame src=\"left.htm\"><frame src=\"inner.htm\"></frameset>");
  BrowsePage p(pvtest::ReadFile(main), main);
  ASSERT_EQ(p.page().m_nFrameCount, 2);
  ASSERT_EQ(p.page().m_SubPages.size(), 2u);
  PageRecord* left = p.view.GetPage(&p.page(), 0);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->m_nFrameIndex, 0);
  EXPECT_EQ(std::string(left->m_pPageText), "<html><body>Left pane text</body></html>");
  // The frame rectangle inset by 6, less the scroll bar.
  EXPECT_EQ(left->m_rcClient[0], 6);
  EXPECT_EQ(left->m_rcPage[2], 240 - 12 - kFrameScrollBarWidth);
  PageRecord* inner = p.view.GetPage(&p.page(), 1);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->m_bFramesetPage, 1);
  ASSERT_EQ(inner->m_SubPages.size(), 2u);
  // A local source that does not open shows the built-in test page.
  EXPECT_NE(std::string(inner->m_SubPages[1]->m_pPageText).find("This is a test"), std::string::npos);
  EXPECT_EQ(p.view.GetPage(&p.page(), 2), nullptr);
  EXPECT_EQ(p.view.GetPage(nullptr, 0), &p.page());

  const std::string paint = frtest::RecordPaint(p);
  EXPECT_NE(paint.find("\"Left\""), std::string::npos);
  EXPECT_NE(paint.find("\"test\""), std::string::npos);
  frtest::ExpectFramesGolden("browse_nested_paint.txt", paint);

  p.view.FreeSubPages(p.page());
  EXPECT_TRUE(p.page().m_SubPages.empty());
  EXPECT_TRUE(p.page().m_FrameScrollBars.empty());
}

// A frame's source is read with its references as characters: the page
// loaded is the one the address names, and the edit view's frame shows the
// address so.
TEST_F(SubPageTest, ASourceIsReadWithItsReferencesAsCharacters) {
  PagePath("t&j.htm", "<html><body>Tom and Jerry</body></html>");
  const std::string main =
      PagePath("main.htm", "<frameset cols=\"50%,*\"><frame src=\"t&amp;j.htm\"><frame src=\"b.htm\"></frameset>");
  BrowsePage p(pvtest::ReadFile(main), main);
  PageRecord* left = p.view.GetPage(&p.page(), 0);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(std::string(left->m_pPageText), "<html><body>Tom and Jerry</body></html>");
  EditPage edit(pvtest::ReadFile(main), 1);
  const std::string paint = frtest::RecordPaint(edit);
  EXPECT_NE(paint.find("DrawText \"t&j.htm\""), std::string::npos) << paint;
}

// The view's text shown as the page fetched from `location`, its frames laid
// out afresh with what earlier fetches left in the view (failed sources,
// downloaded files).
void ShowAsFetched(BrowsePage& p, const std::string& location) {
  p.view.m_Browse.m_bLocalPage = 0;
  p.view.m_Browse.m_strLocation = location;
  p.view.FreeSubPages(p.page());
  p.Relayout();
}

TEST_F(SubPageTest, FailedAndDownloadedSources) {
  const std::string fetched = PagePath("fetched.htm", "<body>Fetched page</body>");
  const std::string text =
      "<frameset rows=\"*,*\"><frame src=\"http://127.0.0.1:9/a.htm\"><frame src=\"http://127.0.0.1:9/b.htm\">"
      "</frameset>";
  frtest::InstallAllTagMaps();
  BrowsePage p(text, (dir / "x.htm").string());
  p.view.m_Browse.FailedUrlSet.insert("http://127.0.0.1:9/a.htm");
  p.view.m_Download.DownloadedFileMap["http://127.0.0.1:9/b.htm"] = fetched;
  ShowAsFetched(p, "http://127.0.0.1:9/index.htm");
  ASSERT_EQ(p.page().m_SubPages.size(), 2u);
  EXPECT_NE(std::string(p.page().m_SubPages[0]->m_pPageText).find("URL not found"), std::string::npos);
  EXPECT_EQ(std::string(p.page().m_SubPages[1]->m_pPageText), "<body>Fetched page</body>");
  p.view.m_Download.DownloadedFileMap.clear();  // the view would delete the file otherwise
}

// A fetched page's frames naming its own address, written relative or whole
// and with or without a fragment, fetch nothing and get no sub-page.
TEST_F(SubPageTest, AFetchedPageFramingItselfFetchesNothing) {
  const std::string fetched = PagePath("fetched.htm", "<body>Fetched page</body>");
  const std::string text =
      "<frameset rows=\"*,*,*\"><frame src=\"self.htm\"><frame src=\"http://127.0.0.1:9/dir/self.htm#top\">"
      "<frame src=\"other.htm\"></frameset>";
  frtest::InstallAllTagMaps();
  BrowsePage p(text, (dir / "x.htm").string());
  p.view.m_Download.DownloadedFileMap["other.htm"] = fetched;
  ShowAsFetched(p, "http://127.0.0.1:9/dir/self.htm#intro");
  EXPECT_EQ(FrameTree(p.page()), "self.htm- http://127.0.0.1:9/dir/self.htm#top- other.htm[]");
  EXPECT_EQ(p.view.m_Download.m_bDownloading, 0);
  p.view.m_Download.DownloadedFileMap.clear();  // the view would delete the file otherwise
}

// A layout of the frames reads each source once for all the frames that
// name it; the next layout reads it again, so a file changed between two
// layouts shows as it is now, in every frame.
TEST_F(SubPageTest, OneSourceInManyFramesShowsAsTheFileIsAtEachLayout) {
  PagePath("pane.htm", "<body>First text</body>");
  const std::string main = PagePath(
      "main.htm",
      "<frameset rows=\"*,*,*\"><frame src=\"pane.htm\"><frame src=\"pane.htm\"><frame src=\"gone.htm\"></frameset>");
  BrowsePage p(pvtest::ReadFile(main), main);
  auto texts = [&] {
    std::string out;
    for (const auto& sub : p.page().m_SubPages) out += std::string(sub->m_pPageText, sub->m_nPageTextLength) + "|";
    return out;
  };
  ASSERT_EQ(p.page().m_SubPages.size(), 3u);
  const std::string testPage = std::string(p.page().m_SubPages[2]->m_pPageText);
  EXPECT_NE(testPage.find("This is a test"), std::string::npos);
  EXPECT_EQ(texts(), "<body>First text</body>|<body>First text</body>|" + testPage + "|");

  PagePath("pane.htm", "<body>Second text, longer</body>");
  PagePath("gone.htm", "<body>Now there</body>");
  p.view.FreeSubPages(p.page());
  p.Relayout();
  ASSERT_EQ(p.page().m_SubPages.size(), 3u);
  EXPECT_EQ(texts(), "<body>Second text, longer</body>|<body>Second text, longer</body>|<body>Now there</body>|");
}

// Every frame's layout, frames within frames included.
std::string FrameLayouts(const PageRecord& page) {
  std::string out;
  for (const auto& sub : page.m_SubPages) {
    if (!sub) continue;
    const std::string text = sub->m_pPageText ? std::string(sub->m_pPageText, sub->m_nPageTextLength) : "";
    out += "frame " + std::to_string(sub->m_nFrameIndex) + "\n" + pvtest::DumpLayout(*sub, text) + FrameLayouts(*sub);
  }
  return out;
}

// The records of frames let go are taken again, with their arrays' room, by
// later frames: a frameset page shown after another lays out and paints its
// frames as a new view does.
TEST_F(SubPageTest, FramesTakenAgainShowAsInANewView) {
  PagePath("cells.htm",
           "<table border=1 width=90%><caption>cap</caption><tr><td>Left <b>pane</b></td><td><table><tr><td>"
           "nested</td></tr></table></td></tr></table><p>after the table");
  PagePath("list.htm", "<font size=6 color=red>Big</font><ul><li>one<li>two</ul><pre>pre\ttext</pre>");
  const std::string many = PagePath("many.htm",
                                    "<frameset rows=\"*,*,*\"><frame src=\"list.htm\"><frame src=\"cells.htm\">"
                                    "<frame src=\"many.htm\"></frameset>");
  const std::string two = PagePath(
      "two.htm", "<frameset cols=\"40%,*\"><frame src=\"cells.htm\"><frame src=\"list.htm\"></frameset>");
  BrowsePage fresh(pvtest::ReadFile(two), two);
  const std::string expected = frtest::RecordPaint(fresh) + FrameLayouts(fresh.page());
  ASSERT_NE(FrameLayouts(fresh.page()).find("[nested]"), std::string::npos);

  BrowsePage reused(pvtest::ReadFile(many), many);
  frtest::RecordPaint(reused);
  reused.view.FreeSubPages(reused.page());
  reused.Show(pvtest::ReadFile(two), two);
  EXPECT_EQ(frtest::RecordPaint(reused) + FrameLayouts(reused.page()), expected);
}

int CountSubPages(const PageRecord& page) {
  int n = 0;
  for (const auto& sub : page.m_SubPages)
    if (sub) n += 1 + CountSubPages(*sub);
  return n;
}

// A frame whose source (without its "#fragment") is the page holding it or
// a page framing that one gets no sub-page: pages framing themselves or each
// other would nest without end. Pages beside each other may show one file.
TEST_F(SubPageTest, FramesNamingAPageAboveGetNoSubPage) {
  const std::string other = "<body>Other pane</body>";
  const std::string pair = "<frameset cols=\"*,*\"><frame src=\"%1\"><frame src=\"%2\"></frameset>";
  auto frameset = [&](const std::string& first, const std::string& second) {
    std::string text = pair;
    text.replace(text.find("%1"), 2, first);
    text.replace(text.find("%2"), 2, second);
    return text;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // the first is the page shown
    const char* frames;
  };
  const Case cases[] = {
      {"itself", {{"self.htm", frameset("self.htm", "other.htm")}}, "self.htm- other.htm[]"},
      {"itself in every frame but one",
       {{"wide.htm",
         "<frameset rows=\"*,*,*,*\"><frame src=\"wide.htm\"><frame src=\"wide.htm\"><frame src=\"other.htm\">"
         "<frame src=\"wide.htm\"></frameset>"}},
       "wide.htm- wide.htm- other.htm[] wide.htm-"},
      {"itself with a fragment", {{"self.htm", frameset("self.htm#top", "other.htm")}}, "self.htm#top- other.htm[]"},
      {"each other",
       {{"a.htm", frameset("b.htm", "other.htm")}, {"b.htm", frameset("a.htm", "other.htm")}},
       "b.htm[a.htm- other.htm[]] other.htm[]"},
      {"one page in two sibling frames",
       {{"main.htm", frameset("twin.htm", "twin.htm")}, {"twin.htm", frameset("other.htm", "main.htm#x")}},
       "twin.htm[other.htm[] main.htm#x-] twin.htm[other.htm[] main.htm#x-]"},
      {"a sibling's page one level down",
       {{"main.htm", frameset("b.htm", "c.htm")}, {"b.htm", other}, {"c.htm", frameset("b.htm", "other.htm")}},
       "b.htm[] c.htm[b.htm[] other.htm[]]"},
      {"deeper in a chain",
       {{"a.htm", frameset("b.htm", "other.htm")},
        {"b.htm", frameset("c.htm", "other.htm")},
        {"c.htm",
         "<frameset rows=\"*,*,*\"><frame src=\"b.htm\"><frame src=\"a.htm\"><frame src=\"other.htm\"></frameset>"}},
       "b.htm[c.htm[b.htm- a.htm- other.htm[]] other.htm[]] other.htm[]"},
  };
  PagePath("other.htm", other);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, text] : c.files) PagePath(name, text);
    const std::string shown = (dir / c.files[0].first).string();
    BrowsePage p(pvtest::ReadFile(shown), shown);
    EXPECT_EQ(FrameTree(p.page()), c.frames);
    const std::string paint = frtest::RecordPaint(p);
    EXPECT_NE(paint.find("\"Other\""), std::string::npos);
    // The view's own address names the page as well, as Test View sets it.
    p.view.FreeSubPages(p.page());
    p.doc.SetPathName((dir / "elsewhere.htm").string(), false);
    p.view.m_Browse.m_strLocation = shown;
    p.Relayout();
    EXPECT_EQ(FrameTree(p.page()), c.frames);
  }
}

// A refused frame shows as a frame without a source: the well, no name, no
// pane; the wheel and a click over it change nothing, the other frames scroll.
TEST_F(SubPageTest, ARefusedFrameShowsAsAFrameWithoutSource) {
  std::string longPage = "<body>";
  for (int i = 0; i < 80; ++i) longPage += "line " + std::to_string(i) + "<br>";
  PagePath("long.htm", longPage + "</body>");
  const std::string self =
      PagePath("self.htm", "<frameset cols=\"50%,50%\"><frame src=\"self.htm\"><frame src=\"long.htm\"></frameset>");
  const std::string blank =
      PagePath("blank.htm", "<frameset cols=\"50%,50%\"><frame><frame src=\"long.htm\"></frameset>");
  BrowsePage refused(pvtest::ReadFile(self), self);
  BrowsePage empty(pvtest::ReadFile(blank), blank);
  const std::string paint = frtest::RecordPaint(refused);
  EXPECT_EQ(paint, frtest::RecordPaint(empty));
  EXPECT_EQ(paint.find("self.htm"), std::string::npos);
  EXPECT_FALSE(refused.view.OnMouseWheel(0, -120, {150, 200}));
  refused.view.OnLButtonDown(0, {150, 200});
  refused.view.OnLButtonUp(0, {150, 200});
  EXPECT_EQ(FrameTree(refused.page()), "self.htm- long.htm[]");
  EXPECT_TRUE(refused.view.OnMouseWheel(0, -120, {450, 200}));
  EXPECT_GT(refused.page().m_FrameScrollPos[1], 0);
  EXPECT_TRUE(empty.view.OnMouseWheel(0, -120, {450, 200}));
  EXPECT_EQ(frtest::RecordPaint(refused), frtest::RecordPaint(empty));
}

// Different pages framing each other's next page nest as deep as the view
// allows and no further, and the number of panes stays bounded.
TEST_F(SubPageTest, AChainOfDifferentPagesStaysBounded) {
  const int pages = 12;
  for (int i = 0; i < pages; ++i) {
    const std::string next = "p" + std::to_string(i + 1) + ".htm";
    std::string frames;
    for (int k = 0; k < 3; ++k) frames += "<frame src=\"" + next + "\">";
    PagePath("p" + std::to_string(i) + ".htm", "<frameset rows=\"*,*,*\">" + frames + "</frameset>");
  }
  const std::string first = (dir / "p0.htm").string();
  BrowsePage p(pvtest::ReadFile(first), first, 2, 200, 400);
  int depth = 0;
  for (const PageRecord* r = &p.page(); r && !r->m_SubPages.empty(); r = r->m_SubPages[0].get()) ++depth;
  EXPECT_GT(depth, 3);
  EXPECT_LE(depth, 8);
  EXPECT_GT(CountSubPages(p.page()), 3);
  EXPECT_LE(CountSubPages(p.page()), 256);
  frtest::RecordPaint(p, 200, 400);
}

}  // namespace

#include <chrono>
#include <thread>

#include "page/view/page_download.h"
#include "page/view/page_images.h"
#include "support/test_servers.h"

namespace {

// Waits for the running download's worker to finish.
bool WaitDownloadDone(CQuorinView& view) {
  for (int i = 0; i < 1000 && !view.m_Download.m_pDownload->m_bDone.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return view.m_Download.m_pDownload->m_bDone.load() != 0;
}

TEST_F(SubPageTest, RemoteSourcesDownloadOneAtATime) {
  pvtest::WriteFile(dir / "one.htm", "<body>First remote frame</body>");
  pvtest::WriteFile(dir / "two.htm", "<body>Second remote frame</body>");
  pvtest::HttpServer server(dir.path().string());
  pvtest::TempDir other;
  BrowsePage p("", (other / "x.htm").string());
  p.view.m_Browse.m_bLocalPage = 0;
  p.view.m_Browse.m_strLocation = server.url() + "/index.htm";
  p.SetText("");
  const std::string text = "<frameset cols=\"*,*\"><frame src=\"one.htm\"><frame src=\"two.htm\"></frameset>";
  p.view.m_Browse.m_OwnText = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(p.view.m_Browse.m_OwnText.get(), text.data(), text.size());
  p.page().m_pOwnText = p.view.m_Browse.m_OwnText.get();
  p.page().m_nOwnTextLength = static_cast<int>(text.size());
  p.Relayout();
  // The first frame's source is being fetched; the second waits its turn.
  ASSERT_EQ(p.page().m_SubPages.size(), 2u);
  EXPECT_EQ(p.page().m_SubPages[0]->m_pPageText, nullptr);
  EXPECT_EQ(p.page().m_SubPages[1]->m_pPageText, nullptr);
  EXPECT_EQ(p.view.m_Download.m_strDownloadKey, "one.htm");
  EXPECT_EQ(p.view.m_Download.m_bFrameSourceDownload, 1);
  EXPECT_EQ(p.view.m_Download.m_pDownload->m_strUrl, server.url() + "/one.htm");
  for (const char* key : {"one.htm", "two.htm"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(WaitDownloadDone(p.view));
    ASSERT_EQ(p.view.m_Download.m_strDownloadKey, key);
    // What the view timer does with a finished frame source.
    p.view.m_Download.m_bDownloading = 0;
    RecordDownloadedFile(p.view, p.view.m_Download.m_strDownloadKey, p.view.m_Download.m_strDownloadFile);
    p.Relayout();
  }
  EXPECT_EQ(std::string(p.page().m_SubPages[0]->m_pPageText), "<body>First remote frame</body>");
  EXPECT_EQ(std::string(p.page().m_SubPages[1]->m_pPageText), "<body>Second remote frame</body>");
  EXPECT_NE(frtest::RecordPaint(p).find("\"Second\""), std::string::npos);
}

}  // namespace

namespace {

// A 2 x 2 24-bit BMP, every pixel the given colour.
std::string SolidBmp(uint8_t r, uint8_t g, uint8_t b) {
  std::string bmp = std::string("BM") + std::string(4, '\0') + std::string(4, '\0');
  auto le32 = [](uint32_t v) {
    return std::string{char(v & 255), char((v >> 8) & 255), char((v >> 16) & 255), char(v >> 24)};
  };
  auto le16 = [](uint16_t v) { return std::string{char(v & 255), char(v >> 8)}; };
  bmp += le32(54);
  bmp += le32(40) + le32(2) + le32(2) + le16(1) + le16(24) + le32(0) + le32(16) + le32(2835) + le32(2835) +
         le32(0) + le32(0);
  for (int row = 0; row < 2; ++row) bmp += std::string{char(b), char(g), char(r), char(b), char(g), char(r), 0, 0};
  const uint32_t size = static_cast<uint32_t>(bmp.size());
  bmp.replace(2, 4, le32(size));
  return bmp;
}

TEST_F(SubPageTest, FrameBackgroundPictureIsTiled) {
  pvtest::WriteFile(dir / "tile.bmp", SolidBmp(0, 0, 255));
  PagePath("pic.htm", "<body background=\"tile.bmp\">over the picture</body>");
  const std::string main = PagePath("main.htm", "<frameset cols=\"*\"><frame src=\"pic.htm\"></frameset>");
  BrowsePage p(pvtest::ReadFile(main), main);
  ASSERT_EQ(p.page().m_SubPages.size(), 1u);
  ASSERT_NE(p.page().m_SubPages[0]->m_pBgImage, nullptr);
  const std::string paint = frtest::RecordPaint(p);
  // One tile of the frame area, built from the picture.
  EXPECT_NE(paint.find("StretchDIBits 6,6 588x388 from 24-bit 588x388"), std::string::npos) << paint.substr(0, 2000);
  EXPECT_NE(paint.find("\"picture\""), std::string::npos);
  // The pixels of the frame area are the picture's.
  QImage image(600, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  auto dc = plat::MakeImageDc(&image);
  p.view.PaintPage(*dc, p.view.GetClientRect());
  dc.reset();
  EXPECT_EQ(image.pixel(300, 390), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(7, 7), qRgb(0, 0, 255));
}

}  // namespace

namespace {

TEST_F(SubPageTest, WheelScrollsTheFrameUnderThePointer) {
  std::string longPage = "<body>";
  for (int i = 0; i < 80; ++i) longPage += "line " + std::to_string(i) + "<br>";
  PagePath("long.htm", longPage + "</body>");
  PagePath("short.htm", "<body>short</body>");
  const std::string main =
      PagePath("main.htm", "<frameset cols=\"50%,50%\"><frame src=\"long.htm\"><frame src=\"short.htm\"></frameset>");
  BrowsePage p(pvtest::ReadFile(main), main);
  frtest::RecordPaint(p);
  ASSERT_EQ(p.page().m_FrameScrollPos.size(), 2u);
  EXPECT_TRUE(p.page().m_FrameScrollBars[0]->visible);
  EXPECT_FALSE(p.page().m_FrameScrollBars[1]->visible);
  EXPECT_TRUE(p.view.OnMouseWheel(0, -120, {100, 100}));
  EXPECT_GT(p.page().m_FrameScrollPos[0], 0);
  EXPECT_TRUE(p.view.OnMouseWheel(0, 120 * 100, {100, 100}));
  EXPECT_EQ(p.page().m_FrameScrollPos[0], 0);  // held at the top
  EXPECT_FALSE(p.view.OnMouseWheel(0, -120, {450, 100}));  // the short frame has nothing to scroll
  EXPECT_EQ(p.page().m_FrameScrollPos[1], 0);
  // A scrolled frame paints its text moved up.
  p.view.OnMouseWheel(0, -120 * 5, {100, 100});
  const std::string paint = frtest::RecordPaint(p);
  EXPECT_EQ(paint.find("\"0\""), std::string::npos);
}

}  // namespace
