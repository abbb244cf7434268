// Frames in the running program: a new frame page from the frames wizard,
// a click into one of its empty panes that links the pane to a page after
// the New Frame dialog and the save-first question, and a frame pane of a
// browsed frameset page scrolled with its own scroll bar.
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/shared_resources.h"
#include "page/view/frameset_layout.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/window_host.h"
#include "platform/ui/property_sheet.h"
#include "page_window_fixture.h"

namespace apptest {
namespace {

constexpr unsigned ID_TEST_VIEW = 33087;

class FramesWindowTest : public PageWindowTest {
 protected:
  CQuorinView* ActivePageView() {
    auto* child = dynamic_cast<CChildFrame*>(app->GetMainFrame()->MDIGetActive());
    return child ? dynamic_cast<CQuorinView*>(child->GetActiveView()) : nullptr;
  }
  // The program started on `page` and View > Test View chosen: the test
  // view, or null when a step failed.
  CQuorinView* TestViewOf(const std::filesystem::path& page) {
    SetSetting("auto_open_source", 0);
    if (!Start({page.string()})) return nullptr;
    Settle();
    if (!app->GetMainFrame()->SendCommand(ID_TEST_VIEW)) return nullptr;
    Settle();
    for (plat::View* v : Documents()[0]->GetViews())
      if (auto* p = dynamic_cast<CQuorinView*>(v); p && p->m_Browse.m_bBrowseMode && p->host()) return p;
    return nullptr;
  }
  // The program started, then File > New > Frame Page with the wizard's
  // fourth two-frame picture (two equal columns): the new page's view.
  CQuorinView* StartWithNewFramePage() {
    SetSetting("auto_open_source", 0);
    SetSetting("add_made_by", 0);
    if (!Start()) return nullptr;
    Settle();
    plat::Responder r;
    r.Dialog(kNewKindDialog, PickNewKind("Frame  Page"));
    r.Dialog(plat::kPropertySheetTemplateId, [](plat::Dialog& d) {
      EXPECT_EQ(d.GetWindowText(), "New Frame Page");
      EXPECT_FALSE(d.IsWindowVisible(plat::IDOK));
      static_cast<plat::PropertySheet&>(d).GetPage(0)->ClickButton(1288);
      return 0;
    });
    app->OnFileNew();
    EXPECT_TRUE(r.Done());
    Settle();
    return ActivePageView();
  }
};

TEST_F(FramesWindowTest, AClickInAnEmptyPaneLinksItsFrameToAPage) {
  CQuorinView* view = StartWithNewFramePage();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->host(), nullptr);
  EXPECT_NE(Text(view).find("<frameset cols=\"50%,50%\">\r\n</frameset>"), std::string::npos);
  ASSERT_TRUE(view->m_Page.m_bFramesetPage);

  // A click into the left pane, which has no frame yet.
  const plat::Point scroll = view->GetScrollPosition();
  const plat::Rect client = view->GetClientRect();
  const QPoint left(client.Width() / 4 - scroll.x, client.Height() / 2 - scroll.y);
  plat::Responder r;
  r.Dialog(213, [](plat::Dialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(1267), 1);  // a link to another web page
    return plat::IDOK;
  });
  r.MessageBox(plat::IDNO);  // the page was never saved: go on without saving
  r.Dialog(214, [](plat::Dialog& d) {
    EXPECT_FALSE(d.IsWindowEnabled(1028));
    EXPECT_EQ(d.GetDlgItemText(1279), "50");
    EXPECT_EQ(d.IsDlgButtonChecked(1282), 1);  // in percent of the container
    d.SetDlgItemText(1274, "left.htm");
    d.SetDlgItemText(1356, "menu");
    return plat::IDOK;
  });
  QTest::mouseClick(view->host()->viewport(), Qt::LeftButton, Qt::NoModifier, left);
  Settle();
  EXPECT_TRUE(r.Done());
  ASSERT_GE(r.asked().size(), 2u);
  EXPECT_EQ(r.asked()[1].text.rfind("This web page has not yet been saved.", 0), 0u);
  EXPECT_NE(Text(view).find("<frameset cols=\"50%,50%\">\r\n<frame src=\"left.htm\" name=\"menu\">\r\n</frameset>"),
            std::string::npos)
      << Text(view);
  EXPECT_TRUE(view->GetDocument()->IsModified());
}

// Frames > Split Vertically and Split Horizontally divide the frame at the
// caret: on a new frame page, whose panes hold no frame yet, they are
// greyed; once a click has made a pane's frame, Split Vertically divides it.
TEST_F(FramesWindowTest, TheSplitCommandsWaitForAFrameAndThenSplitIt) {
  CQuorinView* view = StartWithNewFramePage();
  ASSERT_NE(view, nullptr);
  for (unsigned id : {33123u, 33122u}) {
    QAction* split = MenuAction(MainWindow(), id);
    ASSERT_NE(split, nullptr) << id;
    EXPECT_FALSE(split->isEnabled()) << id;
  }
  // A click into the left pane makes its frame, linked to a page.
  const plat::Point scroll = view->GetScrollPosition();
  const plat::Rect client = view->GetClientRect();
  {
    plat::Responder r;
    r.Dialog(213, [](plat::Dialog&) { return plat::IDOK; });
    r.MessageBox(plat::IDNO);
    r.Dialog(214, [](plat::Dialog& d) {
      d.SetDlgItemText(1274, "left.htm");
      return plat::IDOK;
    });
    QTest::mouseClick(view->host()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(client.Width() / 4 - scroll.x, client.Height() / 2 - scroll.y));
    Settle();
    EXPECT_TRUE(r.Done());
  }
  QAction* split = MenuAction(MainWindow(), 33123);
  ASSERT_NE(split, nullptr);
  ASSERT_TRUE(split->isEnabled());
  split->trigger();
  Settle();
  const std::string text = Text(view);
  EXPECT_NE(text.find("<frame src=\"left.htm\">\r\n<frame>\r\n</frameset>"), std::string::npos) << text;
  EXPECT_EQ(text.find("cols=\"50%,50%\""), std::string::npos) << text;
}

TEST_F(FramesWindowTest, AFramePaneScrollsWithItsScrollBar) {
  std::string longPage = "<html><body>";
  for (int i = 0; i < 120; ++i) longPage += "line " + std::to_string(i) + "<br>\r\n";
  pvtest::WriteFile(install / "myfiles/long.htm", longPage + "</body></html>");
  pvtest::WriteFile(install / "myfiles/short.htm", "<html><body>short</body></html>");
  const auto main = install / "myfiles/frames.htm";
  pvtest::WriteFile(main, "<html><frameset cols=\"50%,50%\"><frame src=\"long.htm\"><frame src=\"short.htm\">"
                          "</frameset></html>");
  CQuorinView* browse = TestViewOf(main);
  ASSERT_NE(browse, nullptr);
  PageRecord& page = browse->m_Page;
  ASSERT_EQ(page.m_FrameScrollBars.size(), 2u);
  auto* bar = browse->host()->viewport()->findChild<QScrollBar*>("scrollbar0");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  auto* idle = browse->host()->viewport()->findChild<QScrollBar*>("scrollbar1");
  ASSERT_NE(idle, nullptr);
  EXPECT_FALSE(idle->isVisible());  // the short page has nothing to scroll
  const int pane = page.m_FrameScrollBars[0]->paneHeight;
  ASSERT_GT(pane, 0);

  // The line arrow moves a tenth of the pane, the trough three quarters.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  Settle();
  EXPECT_EQ(page.m_FrameScrollPos[0], pane / 10);
  EXPECT_EQ(bar->value(), pane / 10);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  Settle();
  EXPECT_EQ(page.m_FrameScrollPos[0], pane / 10 + 3 * pane / 4);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  Settle();
  EXPECT_EQ(page.m_FrameScrollPos[0], bar->maximum());
  EXPECT_EQ(page.m_FrameScrollPos[1], 0);
  // A click at the bottom of the bar's trough pages down no further than its end.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - bar->width() - 2));
  Settle();
  EXPECT_EQ(page.m_FrameScrollPos[0], bar->maximum());
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  Settle();
  EXPECT_EQ(page.m_FrameScrollPos[0], 0);
}

// A click on a link inside a frame of the browsed frameset page: a target
// that names a frame shows the page in that frame, "_top" replaces the
// whole page and takes a history entry.
TEST_F(FramesWindowTest, LinksInAFrameLoadTheTargetFrameOrTheWholePage) {
  const auto dir = install / "myfiles";
  pvtest::WriteFile(dir / "nav.htm", "<html><body><a href=\"main2.htm\" target=\"main\">second</a><br>\r\n"
                                     "<a href=\"main3.htm\" target=\"_top\">third</a></body></html>");
  pvtest::WriteFile(dir / "main1.htm", "<html><body>first page</body></html>");
  pvtest::WriteFile(dir / "main2.htm", "<html><body>second page</body></html>");
  pvtest::WriteFile(dir / "main3.htm", "<html><body>third page</body></html>");
  const auto top = dir / "frames.htm";
  pvtest::WriteFile(top, "<html><frameset cols=\"30%,70%\"><frame src=\"nav.htm\" name=\"nav\">"
                         "<frame src=\"main1.htm\" name=\"main\"></frameset></html>");
  CQuorinView* browse = TestViewOf(top);
  ASSERT_NE(browse, nullptr);
  PageRecord& page = browse->m_Page;
  ASSERT_EQ(page.m_SubPages.size(), 2u);
  auto frameText = [&](int i) {
    const PageRecord* sub = page.m_SubPages[static_cast<size_t>(i)].get();
    return sub && sub->m_pPageText ? std::string(sub->m_pPageText, static_cast<size_t>(sub->m_nPageTextLength))
                                   : std::string();
  };
  // The window point of the word `run` of the navigation frame.
  auto pointInNav = [&](const std::string& run) {
    const PageRecord& nav = *page.m_SubPages[0];
    const std::string text = frameText(0);
    for (int k = 0; k < TokenCountOf(nav); ++k)
      if (text.compare(static_cast<size_t>(nav.m_TokenStart[k]),
                       static_cast<size_t>(nav.m_TokenEnd[k] - nav.m_TokenStart[k]), run) == 0) {
        const plat::Point scroll = browse->GetScrollPosition();
        return QPoint(nav.m_rcClient[0] + nav.m_TokenX[k] + 3 - scroll.x, nav.m_rcClient[1] + nav.m_TokenY[k] + 3 - scroll.y);
      }
    ADD_FAILURE() << run;
    return QPoint();
  };
  ASSERT_NE(frameText(1).find("first page"), std::string::npos);
  QWidget* port = browse->host()->viewport();

  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, pointInNav("second"));
  Settle();
  EXPECT_NE(frameText(1).find("second page"), std::string::npos) << frameText(1);
  EXPECT_NE(frameText(0).find("third"), std::string::npos);  // the clicked frame keeps its page
  EXPECT_EQ(browse->m_Browse.m_VisitedUrls.size(), 1u);
  EXPECT_EQ(browse->m_Browse.m_strLocation, top.string());

  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, pointInNav("third"));
  Settle();
  EXPECT_EQ(std::string(browse->m_Browse.m_OwnText.get(), static_cast<size_t>(browse->m_Browse.m_nOwnTextLength)),
            "<html><body>third page</body></html>");
  EXPECT_EQ(browse->m_Browse.m_VisitedUrls, (std::vector<std::string>{top.string(), (dir / "main3.htm").string()}));
  EXPECT_EQ(browse->m_Browse.m_nHistoryIndex, 1);
  EXPECT_FALSE(page.m_bFramesetPage);
  EXPECT_FALSE(Documents()[0]->IsModified());
}

TEST_F(FramesWindowTest, TheBrowserModeSwitchChangesTheMenus) {
  const auto file = install / "myfiles/plain.htm";
  pvtest::WriteFile(file, "<html><body>plain</body></html>");
  SetSetting("auto_open_source", 0);
  ASSERT_TRUE(Start({file.string()}));
  Settle();
  CQuorinView* view = ActivePageView();
  ASSERT_NE(view, nullptr);
  auto* child = dynamic_cast<CChildFrame*>(view->GetParentFrame());
  ASSERT_NE(child, nullptr);
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_TRUE(frame->SendCommand(33073));
  Settle();
  EXPECT_EQ(view->m_Display.m_nBrowserMode, 2);
  EXPECT_EQ(child->GetFrameMenu(), g_ExplorerPreviewMenu.get());
  ASSERT_TRUE(frame->SendCommand(33072));
  Settle();
  EXPECT_EQ(view->m_Display.m_nBrowserMode, 1);
  EXPECT_EQ(child->GetFrameMenu(), g_NavigatorPreviewMenu.get());
}

}  // namespace
}  // namespace apptest
