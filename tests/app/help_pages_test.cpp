// Help pages open as pages in browse mode, once each.
#include <gtest/gtest.h>

#include <map>

#include "app/child_frame.h"
#include "app/shared_resources.h"
#include "page/view/quorin_view.h"
#include "platform/framework/command_ids.h"
#include "startup_fixture.h"

namespace {

class HelpPagesTest : public apptest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    saved_ = GetMainFrameServices();
  }
  // Start-up plugs in the page view; these stand-ins replace it afterwards.
  void UseStandIns() {
    GetMainFrameServices().isBrowsingFile = [this](plat::View* v, const std::string& path) {
      auto it = browsing_.find(v);
      return it != browsing_.end() && it->second == path;
    };
    GetMainFrameServices().showHelpPage = [this](plat::View* v, const std::string& path, const std::string& text) {
      browsing_[v] = path;
      texts_.push_back(text);
    };
  }
  void TearDown() override {
    StartupTest::TearDown();
    GetMainFrameServices() = saved_;
  }
  MainFrameServices saved_;
  std::map<plat::View*, std::string> browsing_;
  std::vector<std::string> texts_;
};

TEST_F(HelpPagesTest, SecondRequestActivatesTheOpenHelpPage) {
  pvtest::WriteFile(install / "help/toc.htm", "<html>contents</html>");
  pvtest::WriteFile(install / "help/images.htm", "<html>images</html>");
  ASSERT_TRUE(Start());
  UseStandIns();
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_NE(frame->MDIGetActive(), nullptr);  // the welcome page
  size_t before = frame->GetChildFrames().size();

  EXPECT_TRUE(frame->SendCommand(ID_HELP_PAGE));
  ASSERT_EQ(frame->GetChildFrames().size(), before + 1);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0], "<html>contents</html>");
  plat::ChildFrame* help = frame->MDIGetActive();
  EXPECT_EQ(browsing_[help->GetActiveView()], (install / "help/toc.htm").string());

  frame->MDIActivate(frame->GetChildFrames().front());
  EXPECT_TRUE(frame->SendCommand(plat::ID_HELP));  // F1 asks for the same page
  EXPECT_EQ(frame->GetChildFrames().size(), before + 1);
  EXPECT_EQ(frame->MDIGetActive(), help);

  EXPECT_TRUE(frame->SendCommand(ID_HELP_IMAGES));
  EXPECT_EQ(frame->GetChildFrames().size(), before + 2);
  EXPECT_TRUE(frame->SendCommand(ID_HELP_SITE_TREE));  // not installed: nothing
  EXPECT_EQ(frame->GetChildFrames().size(), before + 2);
}

}  // namespace

namespace {

using PageViewsTest = apptest::StartupTest;

TEST_F(PageViewsTest, SourceAndPreviewActivateOrOpenAViewOfTheActivePage) {
  ASSERT_TRUE(Start());
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_NE(frame->MDIGetActive(), nullptr);  // the welcome page
  plat::Document* page = frame->MDIGetActive()->GetActiveDocument();
  size_t before = frame->GetChildFrames().size();

  EXPECT_TRUE(frame->SendCommand(ID_VIEW_SOURCE));
  ASSERT_EQ(frame->GetChildFrames().size(), before + 1);
  plat::ChildFrame* source = frame->MDIGetActive();
  EXPECT_EQ(source->GetActiveDocument(), page);
  EXPECT_EQ(source->GetTemplate()->GetResourceId(), 130u);

  EXPECT_TRUE(frame->SendCommand(ID_VIEW_PREVIEW));  // the page view exists: activated
  EXPECT_EQ(frame->GetChildFrames().size(), before + 1);
  EXPECT_EQ(frame->MDIGetActive()->GetTemplate()->GetResourceId(), 129u);
  EXPECT_TRUE(frame->SendCommand(ID_VIEW_SOURCE));
  EXPECT_EQ(frame->MDIGetActive(), source);
  EXPECT_EQ(frame->GetChildFrames().size(), before + 1);
}

}  // namespace

namespace {

using RealHelpPagesTest = apptest::StartupTest;

// With the program's own page view: the help page is browsed, titled and
// given the test menu; a frameset page gets the frameset menu.
TEST_F(RealHelpPagesTest, HelpPageIsBrowsedInAPageView) {
  pvtest::WriteFile(install / "help/toc.htm", "<html><head><title>Contents</title></head><body>x</body></html>");
  ASSERT_TRUE(Start());
  CMainFrame* frame = app->GetMainFrame();
  auto* welcome = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
  ASSERT_NE(welcome, nullptr);
  auto* welcomeView = dynamic_cast<CQuorinView*>(welcome->GetActiveView());
  ASSERT_NE(welcomeView, nullptr);
  welcomeView->m_Page.m_bFramesetPage = 1;
  EXPECT_EQ(welcome->ChooseMenu(), g_FramesetMenu.get());
  welcomeView->m_Page.m_bFramesetPage = 0;

  const size_t before = frame->GetChildFrames().size();
  EXPECT_TRUE(frame->SendCommand(ID_HELP_PAGE));
  ASSERT_EQ(frame->GetChildFrames().size(), before + 1);
  auto* help = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
  ASSERT_NE(help, nullptr);
  auto* view = dynamic_cast<CQuorinView*>(help->GetActiveView());
  ASSERT_NE(view, nullptr);
  const std::string path = (install / "help/toc.htm").string();
  EXPECT_TRUE(view->m_bBrowseMode);
  EXPECT_EQ(view->m_nBrowserMode, 1);
  EXPECT_EQ(view->m_strLocation, path);
  ASSERT_NE(view->m_Page.m_pOwnText, nullptr);
  EXPECT_EQ(std::string(view->m_Page.m_pOwnText, view->m_Page.m_nOwnTextLength), pvtest::ReadFile(path));
  EXPECT_EQ(help->GetWindowText(), "Navigator Test - Contents");
  EXPECT_EQ(help->ChooseMenu(), g_TestMenu.get());

  frame->MDIActivate(welcome);
  EXPECT_TRUE(frame->SendCommand(ID_HELP_PAGE));
  EXPECT_EQ(frame->GetChildFrames().size(), before + 1);
  EXPECT_EQ(frame->MDIGetActive(), help);
}

}  // namespace
