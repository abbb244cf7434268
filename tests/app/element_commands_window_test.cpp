// The element and paragraph commands in the running program: a page opened
// in the main window, a choice in the paragraph style box, the page saved.
#include <QApplication>

#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

CQuorinView* OnlyPageView(const std::vector<plat::Document*>& docs) {
  if (docs.size() != 1 || docs[0]->GetViews().empty()) return nullptr;
  return dynamic_cast<CQuorinView*>(docs[0]->GetViews()[0]);
}

TEST_F(StartupTest, HeadingOneFromTheParagraphStyleBoxIsSavedAsAnH1Element) {
  const std::string page = "<html><body>\r\n<p>Hello world\r\n</body></html>";
  const auto file = install / "myfiles/page.htm";
  pvtest::WriteFile(file, page);
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  CQuorinView* view = OnlyPageView(Documents());
  ASSERT_NE(view, nullptr);
  // The caret in the paragraph's text, as a click there would leave it.
  view->m_Page.m_nCaret = static_cast<int>(page.find("world"));
  view->m_Page.m_nSelEnd = -1;
  view->GetQuorinDoc()->UpdateAllViews(nullptr);
  QApplication::processEvents();
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_NE(frame->m_wndParaStyleBox, nullptr);
  frame->m_wndParaStyleBox->UserSelect(1);  // "Heading 1"
  QApplication::processEvents();
  ASSERT_TRUE(view->GetQuorinDoc()->IsModified());
  view->GetQuorinDoc()->OnFileSave();
  EXPECT_FALSE(view->GetQuorinDoc()->IsModified());
  const std::string saved = pvtest::ReadFile(file);
  EXPECT_NE(saved.find("<h1>Hello world\r\n</h1>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("<p>Hello"), std::string::npos) << saved;
}

TEST_F(StartupTest, TheParagraphStyleBoxFollowsTheCaretWithoutRunningACommand) {
  const std::string page = "<html><body>\r\n<h3>Title</h3>\r\n<p>Text\r\n</body></html>";
  const auto file = install / "myfiles/styles.htm";
  pvtest::WriteFile(file, page);
  ASSERT_TRUE(Start({file.string()}));
  CQuorinView* view = OnlyPageView(Documents());
  ASSERT_NE(view, nullptr);
  CMainFrame* frame = app->GetMainFrame();
  struct Case {
    const char* at;
    int index;
  };
  for (const Case& c : {Case{"itle", 3}, Case{"ext", 0}}) {
    view->m_Page.m_nCaret = static_cast<int>(page.find(c.at));
    view->GetQuorinDoc()->UpdateAllViews(nullptr);
    plat::CmdUI ui(32794);  // Normal Text's update moves the box
    view->OnCmdMsg(32794, plat::CmdPhase::Update, &ui);
    EXPECT_EQ(frame->m_wndParaStyleBox->GetCurSel(), c.index) << c.at;
    EXPECT_EQ(frame->m_nLastParaStyle, c.index) << c.at;
    EXPECT_EQ(ui.check(), c.index == 0 ? 1 : 0) << c.at;
  }
  EXPECT_FALSE(view->GetQuorinDoc()->IsModified());
  EXPECT_EQ(std::string(view->GetQuorinDoc()->m_pText, view->GetQuorinDoc()->m_nLength), page);
}

}  // namespace
}  // namespace apptest
