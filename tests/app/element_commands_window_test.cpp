// The element and paragraph commands in the running program: a page opened
// in the main window, a choice in the paragraph style box, the page saved.
#include <QApplication>

#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/responder.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

CQuorinView* OnlyPageView(const std::vector<plat::Document*>& docs) {
  if (docs.size() != 1 || docs[0]->GetViews().empty()) return nullptr;
  return dynamic_cast<CQuorinView*>(docs[0]->GetViews()[0]);
}

// Lays the page out again with the caret at `caret` and no selection, as a
// click there would leave it.
void PlaceCaret(CQuorinView* view, int caret) {
  view->m_Page.m_nCaret = caret;
  view->m_Page.m_nSelEnd = -1;
  view->GetQuorinDoc()->UpdateAllViews(nullptr);
}

TEST_F(StartupTest, HeadingOneFromTheParagraphStyleBoxIsSavedAsAnH1Element) {
  const std::string page = "<html><body>\r\n<p>Hello world\r\n</body></html>";
  const auto file = install / "myfiles/page.htm";
  pvtest::WriteFile(file, page);
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  CQuorinView* view = OnlyPageView(Documents());
  ASSERT_NE(view, nullptr);
  PlaceCaret(view, static_cast<int>(page.find("world")));  // in the paragraph's text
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

// A heading chosen in the box where none can be made (a page of bare text,
// with no tag to begin a paragraph at): the command refuses, and the box
// goes back to the style at the caret, also after another page is chosen.
TEST_F(StartupTest, TheParagraphStyleBoxComesBackToTheCaretsStyleWhenNoHeadingIsMade) {
  const std::string page = "Hello world";
  const auto file = install / "myfiles/bare.htm";
  pvtest::WriteFile(file, page);
  const auto other = install / "myfiles/other.htm";
  pvtest::WriteFile(other, "<html><body>\r\n<p>Other words\r\n</body></html>");
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  CQuorinView* view = OnlyPageView(Documents());
  ASSERT_NE(view, nullptr);
  PlaceCaret(view, static_cast<int>(page.find("world")));
  app->OnIdle(0);
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_EQ(frame->m_wndParaStyleBox->GetCurSel(), 0);
  frame->m_wndParaStyleBox->UserSelect(1);  // "Heading 1"
  QApplication::processEvents();
  EXPECT_EQ(std::string(view->GetQuorinDoc()->m_pText, view->GetQuorinDoc()->m_nLength), page);
  app->OnIdle(0);
  EXPECT_EQ(frame->m_wndParaStyleBox->GetCurSel(), 0);
  // File > Open of another page: its caret is in no heading either.
  plat::Responder r;
  r.FileOpen(other.string());
  app->OnFileOpen();
  QApplication::processEvents();
  app->OnIdle(0);
  EXPECT_EQ(frame->m_wndParaStyleBox->GetCurSel(), 0);
}

}  // namespace
}  // namespace apptest
