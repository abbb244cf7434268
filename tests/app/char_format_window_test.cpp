// Character formatting in the running program: a word selected in a page
// of the main window, the Bold button of the Formatting bar pressed, the
// page saved.
#include <QApplication>
#include <QImage>
#include <QTest>

#include "app/drag_bar.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/window_host.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

constexpr unsigned ID_TEXT_BOLD = 32771;

// The summed darkness (255 - grey) of the pixels in a rectangle of the view.
long long Darkness(const QImage& shot, int x, int y, int w, int h) {
  long long sum = 0;
  for (int yy = y; yy < y + h && yy < shot.height(); ++yy)
    for (int xx = x; xx < x + w && xx < shot.width(); ++xx) sum += 255 - qGray(shot.pixel(xx, yy));
  return sum;
}

TEST_F(StartupTest, BoldFromTheFormattingBarIsSavedAndDrawnDarker) {
  const std::string page = "<html><body>\r\nplain word here\r\n</body></html>";
  const auto file = install / "myfiles/bold.htm";
  pvtest::WriteFile(file, page);
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  std::vector<plat::Document*> docs = Documents();
  ASSERT_EQ(docs.size(), 1u);
  auto* view = dynamic_cast<CQuorinView*>(docs[0]->GetViews()[0]);
  ASSERT_NE(view, nullptr);
  QWidget* port = view->host()->viewport();

  // The word's token: where it is drawn.
  const int word = static_cast<int>(page.find("word"));
  int k = 0;
  while (k < view->m_Page.m_nTokenCount && view->m_Page.m_TokenStart[k] != word) ++k;
  ASSERT_LT(k, view->m_Page.m_nTokenCount);
  const int x = view->m_Page.m_TokenX[k], y = view->m_Page.m_TokenY[k];
  const int w = view->m_Page.m_TokenWidth[k], h = view->m_Page.m_TokenHeight[k];
  // The page as drawn with the caret at its start (no selection drawn over the word).
  auto darknessOfWord = [&] {
    view->m_Page.m_nCaret = 0;
    view->m_Page.m_nSelEnd = -1;
    view->GetQuorinDoc()->UpdateAllViews(nullptr);
    QApplication::processEvents();
    return Darkness(port->grab().toImage(), x, y, w + 8, h);
  };
  const long long before = darknessOfWord();
  // The word selected, as dragging over it leaves it.
  view->m_Page.m_nCaret = word;
  view->m_Page.m_nSelEnd = word + 4;
  view->GetQuorinDoc()->UpdateAllViews(nullptr);
  QApplication::processEvents();

  // Press and release the Bold button.
  CMainFrame* frame = app->GetMainFrame();
  auto* bar = dynamic_cast<CDragBar*>(frame->m_wndFormatBar->GetContent());
  ASSERT_NE(bar, nullptr);
  int button = 0;
  while (button < bar->GetCount() && frame->m_wndFormatBar->GetItemID(button) != ID_TEXT_BOLD) ++button;
  ASSERT_LT(button, bar->GetCount());
  const plat::Rect r = bar->GetItemRect(button);
  const plat::Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  bar->OnLButtonDown(plat::MK_LBUTTON, centre);
  bar->OnLButtonUp(0, centre);
  QApplication::processEvents();

  const std::string text(view->GetQuorinDoc()->m_pText, static_cast<size_t>(view->GetQuorinDoc()->m_nLength));
  EXPECT_NE(text.find("plain <b>word</b> here"), std::string::npos) << text;
  EXPECT_EQ(view->m_Page.m_nCaret, word + 3);  // the selection is still on the word
  EXPECT_EQ(view->m_Page.m_nSelEnd, word + 7);
  EXPECT_GT(darknessOfWord(), before);
  view->GetQuorinDoc()->OnFileSave();
  EXPECT_NE(pvtest::ReadFile(file).find("<b>word</b>"), std::string::npos);

  // Ctrl+I through the program's accelerators on the next word.
  const int here = static_cast<int>(text.find("here"));
  view->m_Page.m_nCaret = here, view->m_Page.m_nSelEnd = here + 4;
  view->GetQuorinDoc()->UpdateAllViews(nullptr);
  app->OnIdle(0);
  QTest::keyClick(port, Qt::Key_I, Qt::ControlModifier);
  QApplication::processEvents();
  const std::string italic(view->GetQuorinDoc()->m_pText, static_cast<size_t>(view->GetQuorinDoc()->m_nLength));
  EXPECT_NE(italic.find("</b> <i>here</i>"), std::string::npos) << italic;
}

TEST_F(StartupTest, TheFontSizeBoxFollowsTheCaretAndSetsTheSize) {
  const std::string page = "<html><body>\r\n<font size=5>big</font> small\r\n</body></html>";
  const auto file = install / "myfiles/sizes.htm";
  pvtest::WriteFile(file, page);
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  auto* view = dynamic_cast<CQuorinView*>(Documents().at(0)->GetViews()[0]);
  ASSERT_NE(view, nullptr);
  CMainFrame* frame = app->GetMainFrame();
  struct Case {
    const char* at;
    int index;
  };
  for (const Case& c : {Case{"ig", 4}, Case{"mall", 2}}) {
    view->m_Page.m_nCaret = static_cast<int>(page.find(c.at));
    view->m_Page.m_nSelEnd = -1;
    view->GetQuorinDoc()->UpdateAllViews(nullptr);
    plat::CmdUI ui(ID_TEXT_BOLD);  // Bold's update moves both boxes
    view->OnCmdMsg(ID_TEXT_BOLD, plat::CmdPhase::Update, &ui);
    EXPECT_EQ(frame->m_wndFontSizeBox->GetCurSel(), c.index) << c.at;
    EXPECT_EQ(frame->m_nLastFontSize, c.index) << c.at;
    EXPECT_EQ(frame->m_wndParaStyleBox->GetCurSel(), 0) << c.at;
  }
  EXPECT_FALSE(view->GetQuorinDoc()->IsModified());
  // Choosing "  7" makes the selected word size 7.
  const int small = static_cast<int>(page.find("small"));
  view->m_Page.m_nCaret = small, view->m_Page.m_nSelEnd = small + 5;
  view->GetQuorinDoc()->UpdateAllViews(nullptr);
  frame->m_wndFontSizeBox->UserSelect(6);
  QApplication::processEvents();
  const std::string text(view->GetQuorinDoc()->m_pText, static_cast<size_t>(view->GetQuorinDoc()->m_nLength));
  EXPECT_NE(text.find("<font size=7>small</font>"), std::string::npos) << text;
}

}  // namespace
}  // namespace apptest
