// The element and paragraph commands in the running program: a page opened
// in the main window, a choice in the paragraph style box, the page saved.
#include <QApplication>

#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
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

}  // namespace
}  // namespace apptest
