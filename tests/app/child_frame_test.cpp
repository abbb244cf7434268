// Child frames: titles by view kind and browse state, and the shared menu
// chosen for the active view.
#include <gtest/gtest.h>

#include "app/child_frame.h"
#include "app/shared_resources.h"
#include "frame_fixture.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/view.h"

namespace {

// Stands in for the page view: the frame reads only what the service says.
class FakePageView : public plat::View {
 public:
  // Filled in by a test after the view exists, so a title or menu computed while the document was
  // being opened does not reflect it.
  PageViewFrameState state;
};
class OtherView : public plat::View {};

class ChildFrameTest : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // The services are one global object shared by all frames. A copy is kept here, before the two
    // callbacks are replaced, so that TearDown can put the originals back.
    saved_ = GetChildFrameServices();
    // Returning false for a view that is not a FakePageView leaves `s` untouched and tells the
    // frame that there is no page state. Frames over OtherView depend on this to get the plain
    // document title and no shared menu.
    GetChildFrameServices().describePageView = [](plat::View* v, PageViewFrameState& s) {
      auto* page = dynamic_cast<FakePageView*>(v);
      if (page) s = page->state;
      return page != nullptr;
    };
    GetChildFrameServices().isImageView = [](plat::View*) { return false; };
    LoadSharedMenus();
    MakeFrame();
    auto page = plat::DocTemplate::Make<plat::Document, CChildFrame, FakePageView>(29710);
    // The raw pointer has to be taken before the next line moves the template into the
    // application. From then on the application owns it, and pages_ only refers to it.
    pages_ = page.get();
    app_->AddDocTemplate(std::move(page));
    auto other = plat::DocTemplate::Make<plat::Document, CChildFrame, OtherView>(29711);
    others_ = other.get();
    app_->AddDocTemplate(std::move(other));
  }
  void TearDown() override {
    // The base teardown runs while the replaced callbacks are still installed. Only afterwards are
    // the saved services restored, so later tests do not see the fakes.
    FrameFixture::TearDown();
    GetChildFrameServices() = saved_;
  }
  // Opens a page document and gives its view `state`; returns its frame.
  CChildFrame* OpenPage(const PageViewFrameState& state) {
    plat::Document* doc = pages_->OpenDocumentFile("");
    EXPECT_NE(doc, nullptr);
    auto* view = dynamic_cast<FakePageView*>(doc->GetFirstView());
    view->state = state;
    auto* frame = dynamic_cast<CChildFrame*>(view->GetParentFrame());
    // The state was assigned after the frame was created, so the title is rebuilt here. Without
    // this call the title tests would compare a text made from a default state.
    frame->OnUpdateFrameTitle(true);
    return frame;
  }

  ChildFrameServices saved_;
  plat::DocTemplate* pages_ = nullptr;
  plat::DocTemplate* others_ = nullptr;
};

TEST_F(ChildFrameTest, TitleTellsTheRenderingModeAndBrowseState) {
  struct Case {
    PageViewFrameState state;
    std::string expect;  // "%s" stands for the document's title
  };
  auto make = [](bool browse, int mode, bool own, std::string title, bool docText, std::string entry,
                 std::string location) {
    PageViewFrameState s;
    s.browseMode = browse;
    s.renderMode = mode;
    s.hasOwnText = own;
    s.pageTitle = std::move(title);
    s.docHasText = docText;
    s.historyEntry = std::move(entry);
    s.location = std::move(location);
    return s;
  };
  // With browse mode and own text both set, the page title wins. If it is empty, docHasText picks
  // the address: false gives the location "/h/b.htm", true gives the history entry "/h/a.htm". If
  // either flag is missing, the frame falls back to the preview wording.
  const Case cases[] = {
      {make(false, 2, false, "", false, "", ""), "Internet Explorer Preview - %s"},
      {make(false, 1, false, "", false, "", ""), "Navigator Preview - %s"},
      {make(false, 0, false, "", false, "", ""), "Preview - %s"},
      {make(true, 1, false, "Ignored", false, "", ""), "Navigator Preview - %s"},  // no own text yet
      {make(true, 1, true, "Welcome", false, "", "/h/w.htm"), "Navigator Test - Welcome"},
      {make(true, 2, true, "", false, "/h/a.htm", "/h/b.htm"), "Internet Explorer Test - /h/b.htm"},
      {make(true, 0, true, "", true, "/h/a.htm", "/h/b.htm"), "Test - /h/a.htm"},
  };
  for (const Case& c : cases) {
    CChildFrame* frame = OpenPage(c.state);
    std::string expect = c.expect;
    // Each case opens another document, so its title is known only at run time. For "Preview - %s"
    // the marker is found at 10 and its two characters are replaced. Rows without a marker are
    // compared as written.
    if (auto at = expect.find("%s"); at != std::string::npos)
      expect.replace(at, 2, frame->GetActiveDocument()->GetTitle());
    EXPECT_EQ(frame->GetTitle(), expect);
  }
}

TEST_F(ChildFrameTest, SecondWindowIsNumberedAndModifiedIsMarked) {
  PageViewFrameState ie;
  ie.renderMode = 2;
  CChildFrame* first = OpenPage(ie);
  plat::Document* doc = first->GetActiveDocument();
  // A second frame on the same document has its own view, and the state belongs to the view. It
  // therefore has to be set again below, or the new window would be titled from default values.
  plat::ChildFrame* second = pages_->CreateNewFrame(doc, first);
  ASSERT_NE(second, nullptr);
  pages_->InitialUpdateFrame(second, doc, true);
  dynamic_cast<FakePageView*>(second->GetActiveView())->state = ie;
  doc->SetModifiedFlag(true);
  second->OnUpdateFrameTitle(true);
  EXPECT_EQ(second->GetTitle(), "Internet Explorer Preview - " + doc->GetTitle() + ":2 *");

  // A browsed page shows no number and no mark.
  PageViewFrameState browsing;
  // renderMode is left at its default, and the "Navigator" title expected below shows that this
  // default is 1.
  browsing.browseMode = true;
  browsing.hasOwnText = true;
  browsing.pageTitle = "Help";
  dynamic_cast<FakePageView*>(second->GetActiveView())->state = browsing;
  second->OnUpdateFrameTitle(true);
  EXPECT_EQ(second->GetTitle(), "Navigator Test - Help");
}

TEST_F(ChildFrameTest, OtherViewsShowTheDocumentTitleOnly) {
  plat::Document* doc = others_->OpenDocumentFile("");
  auto* frame = dynamic_cast<CChildFrame*>(doc->GetFirstView()->GetParentFrame());
  frame->OnUpdateFrameTitle(true);
  EXPECT_EQ(frame->GetTitle(), doc->GetTitle());
  EXPECT_EQ(frame->ChooseMenu(), nullptr);
}

TEST_F(ChildFrameTest, MenuFollowsTheActivePageViewsState) {
  struct Case {
    bool browse, own, frameset;
    int mode;
    plat::Menu* expect;
  };
  // Rows run in order of precedence. The first also has frameset set, yet expects the test menu,
  // so browsing a page with own text beats the frameset check. Mode 0 has no shared menu.
  const Case cases[] = {
      {true, true, true, 1, g_TestMenu.get()},
      {false, false, true, 1, g_FramesetMenu.get()},  // frameset wins over the mode
      {false, false, false, 2, g_ExplorerPreviewMenu.get()},
      {false, false, false, 1, g_NavigatorPreviewMenu.get()},
      {false, false, false, 0, nullptr},
  };
  // An unloaded menu would be null on both sides of the comparison below and the case would pass
  // without testing anything.
  ASSERT_NE(g_TestMenu, nullptr);
  ASSERT_NE(g_FramesetMenu, nullptr);
  for (const Case& c : cases) {
    PageViewFrameState s;
    s.browseMode = c.browse;
    s.hasOwnText = c.own;
    s.framesetPage = c.frameset;
    s.renderMode = c.mode;
    CChildFrame* frame = OpenPage(s);
    EXPECT_EQ(frame->ChooseMenu(), c.expect);
    frame->OnUpdateFrameMenu(true);
    // A null choice means the frame shows its template's menu, as in the mode 0 case.
    EXPECT_EQ(frame->GetFrameMenu(), c.expect ? c.expect : pages_->GetMenu());
  }
}

}  // namespace

namespace {

TEST_F(ChildFrameTest, WindowTileCommandsArrangeTheChildren) {
  frame_->SetWindowPlacement({0, plat::SW_SHOWNORMAL, {-1, -1}, {-1, -1}, {0, 0, 1000, 700}});
  frame_->ShowWindow(plat::SW_SHOWNORMAL);
  others_->OpenDocumentFile("");
  others_->OpenDocumentFile("");
  auto children = frame_->GetChildFrames();
  ASSERT_EQ(children.size(), 2u);
  plat::Rect area = frame_->GetMDIClientRect();
  ASSERT_GT(area.Height(), 0);

  EXPECT_TRUE(frame_->SendCommand(plat::ID_WINDOW_TILE_HORZ));  // one below the other
  // Only full width and differing tops are checked, so the test does not depend on which child is
  // placed first.
  plat::Rect a = children[0]->GetWindowRect(), b = children[1]->GetWindowRect();
  EXPECT_EQ(a.Width(), area.Width());
  EXPECT_EQ(b.Width(), area.Width());
  EXPECT_NE(a.top, b.top);

  EXPECT_TRUE(frame_->SendCommand(plat::ID_WINDOW_TILE_VERT));  // side by side
  // The rectangles are copies taken after the first command, so they must be read again after the
  // second.
  a = children[0]->GetWindowRect();
  b = children[1]->GetWindowRect();
  EXPECT_EQ(a.Height(), area.Height());
  EXPECT_NE(a.left, b.left);
}

}  // namespace
