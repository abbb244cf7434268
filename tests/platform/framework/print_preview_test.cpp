// Printing through the print dialog, print setup, and the print preview
// window, all through a view's printing steps.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <regex>

#include "framework_fixture.h"
#include "platform/framework/print_preview.h"
#include "platform/gdi/qt_dc.h"
#include "platform/ui/print_dialogs.h"
#include "platform/ui/responder.h"

namespace fwtest {
namespace {

// Each page shows a black band across its top whose width tells the page:
// page n of N covers n/N of the width.
class PagedView : public NoteView {
 public:
  // NoteView maps none of these commands, so this view adds them and points them at the base
  // class's own print handlers. Those in turn reach the overrides below.
  PagedView() {
    MapCommand(plat::ID_FILE_PRINT, &plat::View::OnFilePrint);
    MapCommand(plat::ID_FILE_PRINT_DIRECT, &plat::View::OnFilePrintDirect);
    MapCommand(plat::ID_FILE_PRINT_PREVIEW, &plat::View::OnFilePrintPreview);
  }
  int pages = 4;
  std::vector<int> printed;            // pages painted, each once
  std::vector<std::string> steps;
  plat::Size caps;                     // HORZRES x VERTRES at OnBeginPrinting

  void OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info) override {
    steps.push_back(info.preview ? "begin preview" : "begin print");
    caps = {dc.GetDeviceCaps(plat::HORZRES), dc.GetDeviceCaps(plat::VERTRES)};
    // Sets the last page, which limits what may be asked for: with 4 pages, a request for 3 to 9
    // prints 3 and 4.
    info.maxPage = pages;
  }
  void OnPrint(plat::Dc& dc, plat::PrintInfo& info) override {
    // Only repeats in a row are dropped, so a page painted in several passes counts once. Pages 1,
    // 1, 2 are kept as 1, 2, but going back to page 1 would add it again.
    if (printed.empty() || printed.back() != info.curPage) printed.push_back(info.curPage);
    const plat::Rect r = info.rectDraw;
    // Multiplying before dividing keeps the integer result from falling to zero. On a page 1000
    // wide, page 2 of 4 gets a band 1000 * 2 / 4 = 500 wide.
    dc.FillSolidRect({0, 0, r.Width() * info.curPage / pages, r.Height() / 4}, plat::RGB(0, 0, 0));
  }
  void OnEndPrinting(plat::Dc&, plat::PrintInfo&) override { steps.push_back("end"); }
};

// Counts the page objects in the raw text of the PDF. The lookahead rejects "/Type /Pages", the
// node that groups pages, which would otherwise add to the count.
int CountPdfPages(const std::string& pdf) {
  std::regex page("/Type\\s*/Page(?![a-zA-Z])");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// The fraction of the top band of a page picture that is dark.
double DarkShare(const plat::Bitmap& page) {
  const QImage* image = plat::BitmapImage(page);
  // The band fills the top quarter, so an eighth of the way down is its middle, clear of both
  // edges. A picture 320 high is sampled at row 40, in a band that ends at 80.
  const int y = image->height() / 8;
  int dark = 0;
  // Each comparison adds 0 or 1. The threshold of 100 out of 255 leaves out the lighter pixels of
  // a blurred band edge.
  for (int x = 0; x < image->width(); ++x) dark += qGray(image->pixel(x, y)) < 100;
  return double(dark) / image->width();
}

class PrintTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    app->AddDocTemplate(plat::DocTemplate::Make<NoteDoc, NoteFrame, PagedView>(29017));
    // Opened through the template just added, not through the application, so that the view made
    // is a PagedView. The cast below depends on it.
    doc = app->GetDocManager().GetTemplates().back()->OpenDocumentFile(MakeNote("paged.note"));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
    // pointers without checking them.
    ASSERT_NE(doc, nullptr);
    view = static_cast<PagedView*>(doc->GetFirstView());
  }
  // Neither pointer is deleted by this fixture, and neither may be used after TearDown has
  // destroyed the frame.
  plat::Document* doc = nullptr;
  PagedView* view = nullptr;
};

TEST_F(PrintTest, PrintDialogChoosesThePagesThatGoToTheFile) {
  const struct {
    int from, to;
    std::vector<int> pages;
  } cases[] = {
      {0, 0, {1, 2, 3, 4}},
      {2, 3, {2, 3}},
      {3, 9, {3, 4}},   // beyond the last page: up to the last
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
    // The first page of the range goes into the name, so the passes write out0.pdf, out2.pdf and
    // out3.pdf and none reads another's output.
    const std::string pdf = (dir / ("out" + std::to_string(c.from) + ".pdf")).string();
    // The same view serves each pass, so its records would otherwise pile up and the exact
    // comparisons below would fail from the second case on.
    view->printed.clear();
    view->steps.clear();
    // A new responder for each pass starts with no recorded questions, which is why exactly one is
    // expected below.
    plat::Responder r;
    r.Print(pdf, c.from, c.to);
    EXPECT_TRUE(app->frame->SendCommand(plat::ID_FILE_PRINT));
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].kind, plat::AskKind::Print);
    EXPECT_EQ(r.asked()[0].minPage, 1);
    EXPECT_EQ(view->printed, c.pages);
    EXPECT_EQ(view->steps, (std::vector<std::string>{"begin print", "end"}));
    EXPECT_EQ(CountPdfPages(pvtest::ReadFile(pdf)), static_cast<int>(c.pages.size()));
    // Pages are painted at the PDF resolution, not the screen's.
    EXPECT_GT(view->caps.cx, 2000);
  }
}

TEST_F(PrintTest, CancelledPrintDialogPrintsNothing) {
  plat::Responder r;
  r.Print("");
  app->frame->SendCommand(plat::ID_FILE_PRINT);
  EXPECT_TRUE(view->printed.empty());
  // No steps at all means that the print job was never begun, not just that no page was painted.
  EXPECT_TRUE(view->steps.empty());
}

// The view's page size, taken when printing begins, shows which orientation was in force. The wide
// shape must survive a cancelled setup, and the last part turns it back to tall. The scopes end
// each responder before the next one is made.
TEST_F(PrintTest, PrintSetupChoiceHoldsForTheNextPrint) {
  const std::string pdf = (dir / "setup.pdf").string();
  {
    plat::Responder r;
    r.PrintSetup(true).Print(pdf);
    EXPECT_TRUE(app->frame->SendCommand(plat::ID_FILE_PRINT_SETUP));
    EXPECT_EQ(r.asked()[0].kind, plat::AskKind::PrintSetup);
    app->frame->SendCommand(plat::ID_FILE_PRINT);
    EXPECT_GT(view->caps.cx, view->caps.cy);   // landscape
  }
  {
    // A cancelled setup changes nothing.
    plat::Responder r;
    r.Cancel(plat::AskKind::PrintSetup).Print(pdf);
    app->frame->SendCommand(plat::ID_FILE_PRINT_SETUP);
    app->frame->SendCommand(plat::ID_FILE_PRINT);
    EXPECT_GT(view->caps.cx, view->caps.cy);
  }
  plat::Responder r;
  r.PrintSetup(false).Print(pdf);
  app->frame->SendCommand(plat::ID_FILE_PRINT_SETUP);
  app->frame->SendCommand(plat::ID_FILE_PRINT);
  EXPECT_LT(view->caps.cx, view->caps.cy);
}

TEST_F(PrintTest, DirectPrintWithoutAPrinterAsksWhereToPrint) {
  // With a usable printer there is no reason to ask for a destination, so the case under test
  // would not arise.
  if (plat::HasUsablePrinter()) GTEST_SKIP() << "a printer is installed here";
  const std::string pdf = (dir / "direct.pdf").string();
  plat::Responder r;
  r.Print(pdf);
  app->frame->SendCommand(plat::ID_FILE_PRINT_DIRECT);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(CountPdfPages(pvtest::ReadFile(pdf)), 4);
}

TEST_F(PrintTest, PreviewStepsThroughThePagesAndKeepsThePageCount) {
  view->pages = 3;
  app->frame->SendCommand(plat::ID_FILE_PRINT_PREVIEW);   // no dialog: nothing scripted
  plat::PrintPreview* preview = view->GetPrintPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(preview->IsOpen());
  // There is no "end" yet: the preview keeps the print job open while it shows, and the step
  // appears only after Close.
  EXPECT_EQ(view->steps, std::vector<std::string>{"begin preview"});
  EXPECT_EQ(preview->GetLastPage(), 3);
  EXPECT_EQ(preview->GetNumPages(), 1);
  EXPECT_EQ(preview->GetPageText(), "Page 1");
  EXPECT_FALSE(preview->CanPrevPage());

  preview->NextPage();
  EXPECT_EQ(preview->GetCurPage(), 2);
  preview->SetNumPages(2);
  // The default of 0 differs from the expected 2, so the key must really have been written.
  EXPECT_EQ(plat::UserSettings().GetInt("Settings", "PreviewPages", 0), 2);
  EXPECT_EQ(preview->GetPageText(), "Pages 2-3");
  // Pages 2 and 3 are on show and 3 is the last, so the next step is refused, and the call below
  // leaves the current page at 2.
  EXPECT_FALSE(preview->CanNextPage());
  preview->NextPage();
  EXPECT_EQ(preview->GetCurPage(), 2);

  // Zoomed in, one page shows.
  preview->ZoomIn();
  EXPECT_EQ(preview->GetZoom(), 1);
  EXPECT_EQ(preview->GetPageText(), "Page 2");
  preview->ZoomIn();
  // The zoom has the levels 0, 1 and 2. This third step in has no effect, so two steps out are
  // enough to return to 0 and the pair of pages.
  preview->ZoomIn();
  EXPECT_EQ(preview->GetZoom(), 2);
  preview->ZoomOut();
  preview->ZoomOut();
  EXPECT_EQ(preview->GetPageText(), "Pages 2-3");

  // Each page pictured as printed, in the paper's shape.
  for (int page = 1; page <= 3; ++page) {
    plat::Bitmap picture = preview->RenderPage(page, 240);
    ASSERT_EQ(picture.GetSize().cx, 240);
    EXPECT_GT(picture.GetSize().cy, 240);
    // The expected shares are 0.333, 0.667 and 1.0 for the three pages. The tolerance of 0.03 is
    // about 7 of the 240 pixels.
    EXPECT_NEAR(DarkShare(picture), page / 3.0, 0.03) << page;
  }
  preview->Close();
  EXPECT_FALSE(preview->IsOpen());
  EXPECT_EQ(view->steps, (std::vector<std::string>{"begin preview", "end"}));
}

// A missing key gives one page, and a saved count that is too large comes down to two: 7 shows 2.
TEST_F(PrintTest, PreviewStartsWithTheSavedNumberOfPages) {
  const struct {
    int saved;      // 0: no key
    int shown;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {7, 2}};
  for (const auto& c : cases) {
    // The key left by the pass before is removed first, so the case with 0 really runs without
    // one.
    plat::UserSettings().DeleteKey("Settings", "PreviewPages");
    if (c.saved) plat::UserSettings().WriteInt("Settings", "PreviewPages", c.saved);
    app->frame->SendCommand(plat::ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(view->GetPrintPreview(), nullptr);
    EXPECT_EQ(view->GetPrintPreview()->GetNumPages(), c.shown) << c.saved;
    view->GetPrintPreview()->Close();
  }
}

TEST_F(PrintTest, PreviewButtonsStepCloseAndPrint) {
  app->frame->SendCommand(plat::ID_FILE_PRINT_PREVIEW);
  plat::PrintPreview* preview = view->GetPrintPreview();
  ASSERT_NE(preview, nullptr);
  QWidget* window = nullptr;
  // The visibility check passes over preview windows that are closed but not yet deleted.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Print Preview") window = w;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
  // Looks a button up by its Qt object name, so renaming one breaks this test. An unknown name
  // gives null.
  auto button = [&](const char* name) { return window->findChild<QPushButton*>(name); };
  ASSERT_NE(button("next"), nullptr);
  EXPECT_FALSE(button("prev")->isEnabled());
  button("next")->click();
  EXPECT_EQ(preview->GetCurPage(), 2);
  EXPECT_TRUE(button("prev")->isEnabled());
  button("numpage")->click();
  EXPECT_EQ(preview->GetNumPages(), 2);
  // The label names what the next click would do, so it offers one page while two are shown.
  EXPECT_EQ(button("numpage")->text(), "&One Page");
  window->grab();   // paints the pages through the view
  // The current page is 2 and two pages show, so painting the window must have reached page 3 as
  // well.
  EXPECT_NE(std::find(view->printed.begin(), view->printed.end(), 3), view->printed.end());

  // Print...: the preview closes, then the print dialog prints every page.
  const std::string pdf = (dir / "from-preview.pdf").string();
  // The answer has to be in place before the click, because click() runs the connected handlers
  // before it returns and the print dialog comes up within it.
  plat::Responder r;
  r.Print(pdf);
  button("print")->click();
  EXPECT_TRUE(r.Done());
  EXPECT_FALSE(preview->IsOpen());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(CountPdfPages(pvtest::ReadFile(pdf)), 4);
  // The records were never cleared in this test, so they show the whole order: the preview's job
  // ends before the real print begins.
  EXPECT_EQ(view->steps, (std::vector<std::string>{"begin preview", "end", "begin print", "end"}));

  // Escape closes a preview as Close does.
  app->frame->SendCommand(plat::ID_FILE_PRINT_PREVIEW);
  ASSERT_TRUE(view->GetPrintPreview()->IsOpen());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Print Preview") QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(view->GetPrintPreview()->IsOpen());
  // Delivers pending deletions now, while the application and its frame still exist, instead of
  // leaving them to TearDown.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace fwtest
