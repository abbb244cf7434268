// Resizing a page whose width follows the window: showing or hiding a scroll
// bar changes the width the page is laid out at, and the view must settle
// its bars without laying out again for every bar it changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <memory>
#include <string>

#include "page/view/tag_maps.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/framework/window_host.h"
#include "support/test_support.h"

namespace {

// Every handler bound for the test's pages; the other tests of this program
// get the tag maps back as they found them.
class ResizeTest : public ::testing::Test {
 protected:
  void SetUp() override { pvtest::InstallAllTagMaps(); }
  void TearDown() override {
    g_TagHandlerMap = savedMaps_[0], g_NavigatorTagHandlerMap = savedMaps_[1], g_ExplorerTagHandlerMap = savedMaps_[2];
    g_TagFlagMap = savedFlags_;
  }

 private:
  TagHandlerMap savedMaps_[3] = {g_TagHandlerMap, g_NavigatorTagHandlerMap, g_ExplorerTagHandlerMap};
  TagFlagMap savedFlags_ = g_TagFlagMap;
};

// A page view that fails the test instead of overflowing the stack when a
// resize reaches its size handler again before the first one ended.
class GuardedView : public CQuorinView {
 public:
  void OnSize(unsigned type, int cx, int cy) override {
    if (depth_ > 0) {
      ADD_FAILURE() << "OnSize re-entered at " << cx << " x " << cy;
      return;
    }
    ++depth_;
    CQuorinView::OnSize(type, cx, cy);
    --depth_;
  }

 private:
  int depth_ = 0;
};

// A page view of `doc` in its own offscreen window.
struct HostedView {
  GuardedView view;
  plat::WindowHost* host;
  HostedView(CQuorinDoc& doc, int width, int height) {
    doc.AddView(&view);
    host = new plat::WindowHost(&view);
    host->resize(width, height);
    host->show();
    view.OnInitialUpdate();
    QApplication::processEvents();
  }
  ~HostedView() {
    if (CQuorinDoc* doc = view.GetQuorinDoc()) doc->RemoveView(&view);
    view.DetachHost();
    delete host;
  }
  // Resizes the window; the layouts the resize ran.
  int Resize(int width, int height) {
    const int before = view.GetFullLayoutCount();
    host->resize(width, height);
    QApplication::processEvents();
    return view.GetFullLayoutCount() - before;
  }
  bool VerticalBarShown() const { return host->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn; }
};

std::string Fixture() { return pvtest::ReadFile(std::filesystem::path(PV_TEST_DATA) / "page_view/nested-percent-tables.htm"); }

// The page's height laid out at `width`, with no window and so no bars.
int HeightAt(const std::string& text, int width) {
  CQuorinDoc doc;
  CQuorinView view;
  doc.AddView(&view);
  doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
  view.SetClientSize(width, 2000);
  const int height = view.GetPageHeight();
  doc.RemoveView(&view);
  return height;
}

TEST_F(ResizeTest, BarsSettleInTwoLayoutsAcrossTheWidthWhereThePageStopsFitting) {
  const std::string text = Fixture();
  // The widest width at which one pixel less makes the page taller: a
  // window exactly as tall as the page at that width needs a vertical bar
  // just below it, and the bar itself takes the page below it.
  int threshold = 0;
  for (int w = 700; w > 150 && !threshold; --w)
    if (HeightAt(text, w - 1) > HeightAt(text, w)) threshold = w;
  ASSERT_GT(threshold, 0) << "the page's height does not follow its width";
  const int height = HeightAt(text, threshold);

  CQuorinDoc doc;
  doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
  HostedView first(doc, threshold, height);
  const int bar = first.host->verticalScrollBar()->sizeHint().width();
  ASSERT_GT(bar, 0);
  // A second window on the same page, resized in step with the first.
  HostedView second(doc, threshold + 40, height);

  bool sawBar = false, sawNoBar = false;
  std::vector<int> widths;
  for (int w = threshold - 2 * bar; w <= threshold + 2 * bar; ++w) widths.push_back(w);
  for (int i = static_cast<int>(widths.size()) - 1; i >= 0; --i) widths.push_back(widths[i]);  // and back
  for (int w : widths) {
    for (HostedView* hv : {&first, &second}) {
      SCOPED_TRACE("width " + std::to_string(w));
      EXPECT_LE(hv->Resize(w, height), 2);
      // The page is laid out at the width it is shown at.
      const PageRecord& page = hv->view.m_Page;
      EXPECT_EQ(page.m_rcClient[2] - page.m_rcClient[0], hv->host->viewport()->width());
      // A bar shows exactly when the page laid out at the whole width does
      // not fit; once shown for it, it stays beside the narrower page.
      const bool fitsWhole = HeightAt(text, w) <= height;
      EXPECT_EQ(hv->VerticalBarShown(), !fitsWhole);
      (hv->VerticalBarShown() ? sawBar : sawNoBar) = true;
    }
  }
  EXPECT_TRUE(sawBar);
  EXPECT_TRUE(sawNoBar);
}

// An edit settles the bars too: the page that grows past the window gets a
// bar and is laid out beside it; the page that shrinks back loses it.
TEST_F(ResizeTest, EditsSettleTheBarsBesideTheChangedPage) {
  const std::string shortPage = "<p>A few words</p>";
  std::string longPage;
  for (int i = 0; i < 60; ++i) longPage += "<p>Line " + std::to_string(i) + " of a long page</p>";
  CQuorinDoc doc;
  doc.SetText(shortPage, 1024);
  HostedView hv(doc, 300, 200);
  ASSERT_FALSE(hv.VerticalBarShown());
  struct Step {
    const std::string* text;
    bool bar;
  } steps[] = {{&longPage, true}, {&longPage, true}, {&shortPage, false}};
  for (const Step& s : steps) {
    const int before = hv.view.GetFullLayoutCount();
    doc.SetText(*s.text, static_cast<int>((s.text->size() / 1024 + 1) * 1024));
    doc.UpdateAllViews(nullptr, {}, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(hv.VerticalBarShown(), s.bar);
    EXPECT_LE(hv.view.GetFullLayoutCount() - before, 3);
    const PageRecord& page = hv.view.m_Page;
    EXPECT_EQ(page.m_rcClient[2] - page.m_rcClient[0], hv.host->viewport()->width());
  }
}

}  // namespace
