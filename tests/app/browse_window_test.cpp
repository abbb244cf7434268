// Browse mode in the running program: View > Test View opens the browse
// view beside the page, Enter in the address box opens a page, the
// Navigate bar's toggle and the status panes answer through the page view.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/editing/tokens.h"
#include "platform/framework/window_host.h"
#include "platform/framework/cmd_ui.h"
#include "page_window_fixture.h"
#include "support/test_servers.h"

namespace apptest {
namespace {

constexpr unsigned ID_TEST_VIEW = 33087, ID_BACK = 33088, ID_NAVIGATE_BAR = 33148, ID_FORMAT_BAR = 33112,
                   ID_INDICATOR_DOWNLOAD = 33171, ID_INDICATOR_MODULE = 33157;

bool Enabled(plat::CmdTarget& target, unsigned id) {
  plat::CmdUI ui(id);
  ui.DoUpdate(&target);
  return ui.enabled();
}

// Whether the tool bar button of `id` is enabled (false when no bar has it).
bool BarButtonEnabled(unsigned id) {
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QToolBar* bar : top->findChildren<QToolBar*>())
      for (QAction* a : bar->actions())
        if (!a->data().isNull() && a->data().toUInt() == id) return a->isEnabled();
  return false;
}

TEST_F(StartupTest, TestViewBrowsesThePageAndTheAddressBoxOpensAnother) {
  const std::string page = "<html><body><a href=\"other.htm\">other</a></body></html>";
  const auto file = install / "myfiles/page.htm", other = install / "myfiles/other.htm";
  pvtest::WriteFile(file, page);
  pvtest::WriteFile(other, "<html><body>the other page</body></html>");
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_TRUE(frame->SendCommand(ID_TEST_VIEW));
  QApplication::processEvents();
  ASSERT_EQ(Documents().size(), 1u);
  CQuorinView* browse = BrowseViewOf(Documents()[0]);
  ASSERT_NE(browse, nullptr);
  // The new test view is the active one: the Navigate bar shows at once and
  // the text style boxes rest.
  EXPECT_TRUE(frame->m_wndBrowseBar->IsVisible());
  EXPECT_FALSE(frame->m_wndFontSizeBox->IsWindowEnabled());
  EXPECT_FALSE(frame->m_wndParaStyleBox->IsWindowEnabled());
  EXPECT_EQ(browse->m_Browse.m_VisitedUrls, std::vector<std::string>{file.string()});
  EXPECT_EQ(std::string(browse->m_Browse.m_OwnText.get(), browse->m_Browse.m_nOwnTextLength), page);
  // A second Test View brings the same browse view forward.
  ASSERT_TRUE(frame->SendCommand(ID_TEST_VIEW));
  int browseViews = 0;
  for (plat::View* v : Documents()[0]->GetViews())
    if (auto* p = dynamic_cast<CQuorinView*>(v); p && p->m_Browse.m_bBrowseMode) ++browseViews;
  EXPECT_EQ(browseViews, 1);

  frame->MDIActivate(dynamic_cast<plat::ChildFrame*>(browse->GetParentFrame()));
  QApplication::processEvents();
  EXPECT_FALSE(Enabled(*browse, ID_BACK));
  frame->m_wndUrlBox->UserEnter(other.string());
  QApplication::processEvents();
  EXPECT_EQ(browse->m_Browse.m_strLocation, other.string());
  EXPECT_EQ(std::string(browse->m_Browse.m_OwnText.get(), browse->m_Browse.m_nOwnTextLength),
            "<html><body>the other page</body></html>");
  EXPECT_TRUE(Enabled(*browse, ID_BACK));
  app->OnIdle(0);
  EXPECT_TRUE(BarButtonEnabled(ID_BACK));
  plat::IniFile& settings = plat::UserSettings();
  EXPECT_EQ(settings.GetString("Settings", "BrowseURLs"), "1");
  EXPECT_EQ(settings.GetString("Settings", "BrowseURL0"), other.string());
  // The document itself was never touched.
  EXPECT_FALSE(Documents()[0]->IsModified());

  // The download pane puts the browse view's state in the message pane.
  plat::CmdUI pane(ID_INDICATOR_DOWNLOAD);
  browse->OnCmdMsg(ID_INDICATOR_DOWNLOAD, plat::CmdPhase::Update, &pane);
  EXPECT_EQ(frame->m_wndStatusBar->GetPaneText(0), "Done");
  EXPECT_EQ(pane.text(), "");
  plat::CmdUI module(ID_INDICATOR_MODULE);
  browse->OnCmdMsg(ID_INDICATOR_MODULE, plat::CmdPhase::Update, &module);
  EXPECT_EQ(module.text(), "Parvelle Penwrell");
}

TEST_F(StartupTest, BarTogglesOfThePageViewKeepTheirFlagsInTheSettings) {
  const auto file = install / "myfiles/page.htm";
  pvtest::WriteFile(file, "<html><body>x</body></html>");
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  CMainFrame* frame = app->GetMainFrame();
  plat::IniFile& settings = plat::UserSettings();
  const struct {
    unsigned id;
    const char* key;
    int CMainFrame::*flag;
  } bars[] = {{ID_NAVIGATE_BAR, "BrowseBarFlag", &CMainFrame::m_nBrowseBarFlag},
              {ID_FORMAT_BAR, "FormatToolBarFlag", &CMainFrame::m_nFormatBarFlag},
              {33113, "ElementBarFlag", &CMainFrame::m_nElementBarFlag},
              {33114, "FormBarFlag", &CMainFrame::m_nFormBarFlag}};
  for (const auto& bar : bars) {
    const int before = frame->*bar.flag;
    plat::CmdUI ui(bar.id);
    ui.DoUpdate(frame->MDIGetActive()->GetActiveView());
    EXPECT_EQ(ui.check(), before) << bar.key;
    ASSERT_TRUE(frame->SendCommand(bar.id)) << bar.key;
    EXPECT_EQ(frame->*bar.flag, 1 - before) << bar.key;
    EXPECT_EQ(settings.GetString("Settings", bar.key), std::to_string(1 - before)) << bar.key;
    ASSERT_TRUE(frame->SendCommand(bar.id));
    EXPECT_EQ(frame->*bar.flag, before) << bar.key;
    EXPECT_EQ(settings.GetString("Settings", bar.key), std::to_string(before)) << bar.key;
  }
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

void ActivateFrameOf(CMainFrame* frame, CQuorinView* view) {
  frame->MDIActivate(dynamic_cast<plat::ChildFrame*>(view->GetParentFrame()));
  QApplication::processEvents();
}

// View > Test View for `doc`, its browse view made the active one; null
// when the command or the view is missing.
CQuorinView* ShowTestView(CMainFrame* frame, plat::Document* doc) {
  if (!frame->SendCommand(ID_TEST_VIEW)) return nullptr;
  QApplication::processEvents();
  CQuorinView* browse = BrowseViewOf(doc);
  if (browse) ActivateFrameOf(frame, browse);
  return browse;
}

// The first View > Test View, and going back to the page's own view, move
// nothing below the bars: the page window stays where the user saw it.
TEST_F(StartupTest, OpeningTheTestViewMovesNoPageWindow) {
  const auto file = install / "myfiles/page.htm";
  pvtest::WriteFile(file, "<html><body>\r\n<p>A page to test.\r\n</body></html>");
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_EQ(frame->m_nBrowseBarFlag, 1);
  CQuorinView* edit = dynamic_cast<CQuorinView*>(Documents()[0]->GetViews()[0]);
  ASSERT_NE(edit, nullptr);
  QWidget* port = edit->host()->viewport();
  const QPoint at = port->mapToGlobal(QPoint(0, 0));
  CQuorinView* browse = ShowTestView(frame, Documents()[0]);
  ASSERT_NE(browse, nullptr);
  EXPECT_TRUE(frame->m_wndBrowseBar->IsVisible());
  EXPECT_EQ(port->mapToGlobal(QPoint(0, 0)), at);
  ActivateFrameOf(frame, edit);
  EXPECT_FALSE(frame->m_wndBrowseBar->IsVisible());
  EXPECT_EQ(port->mapToGlobal(QPoint(0, 0)), at);
}

TEST_F(StartupTest, AClickOnALinkInTheTestViewShowsTheLinkedPageAndTheBarsFollowTheView) {
  const auto file = install / "myfiles/page.htm", other = install / "myfiles/other.htm";
  pvtest::WriteFile(file, "<html><body>\r\n<p>Go to <a href=\"other.htm\">elsewhere</a> now <a name=\"here\">spot</a>\r\n</body></html>");
  pvtest::WriteFile(other, "<html><body>arrived</body></html>");
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  CMainFrame* frame = app->GetMainFrame();
  CQuorinView* edit = dynamic_cast<CQuorinView*>(Documents()[0]->GetViews()[0]);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(frame->SendCommand(ID_TEST_VIEW));
  QApplication::processEvents();
  CQuorinView* browse = BrowseViewOf(Documents()[0]);
  ASSERT_NE(browse, nullptr);

  // The bars follow the active view: the Navigate bar and no text boxes for
  // the test view, the other way round for the page's own view.
  struct Case {
    CQuorinView* view;
    bool navigate, boxes;
  };
  for (const Case& c : {Case{edit, false, true}, Case{browse, true, false}}) {
    ActivateFrameOf(frame, c.view);
    EXPECT_EQ(frame->m_wndBrowseBar->IsVisible(), c.navigate);
    EXPECT_EQ(frame->m_wndFontSizeBox->IsWindowEnabled(), c.boxes);
    EXPECT_EQ(frame->m_wndParaStyleBox->IsWindowEnabled(), c.boxes);
  }

  // A named anchor and plain text are not followed; the link is.
  QWidget* port = browse->host()->viewport();
  for (const char* run : {"Go", "spot"}) {
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, PointOfRun(browse, run, 3));
    QApplication::processEvents();
    EXPECT_EQ(browse->m_Browse.m_strLocation, file.string()) << run;
  }
  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, PointOfRun(browse, "elsewhere", 3));
  QApplication::processEvents();
  EXPECT_EQ(browse->m_Browse.m_strLocation, other.string());
  // The address box follows the link; the list of typed addresses does not grow.
  EXPECT_EQ(frame->m_wndUrlBox->GetWindowText(), other.string());
  EXPECT_EQ(frame->m_wndUrlBox->GetCount(), 0);
  EXPECT_EQ(std::string(browse->m_Browse.m_OwnText.get(), browse->m_Browse.m_nOwnTextLength), "<html><body>arrived</body></html>");
  EXPECT_FALSE(Documents()[0]->IsModified());
}

TEST_F(StartupTest, AClickOnAHotspotOfAnImageMapInTheTestViewShowsItsPage) {
  const auto file = install / "myfiles/map.htm", other = install / "myfiles/other.htm";
  pvtest::WriteFile(install / "myfiles/pic.bmp", TinyBmp());
  const std::string page =
      "<html><body>\r\n<img src=\"pic.bmp\" width=120 height=90 usemap=\"#m\">"
      "<map name=\"m\"><area shape=\"rect\" coords=\"0,0,60,90\" href=\"other.htm\"></map>\r\n</body></html>";
  pvtest::WriteFile(file, page);
  pvtest::WriteFile(other, "<html><body>arrived</body></html>");
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  CMainFrame* frame = app->GetMainFrame();
  CQuorinView* browse = ShowTestView(frame, Documents()[0]);
  ASSERT_NE(browse, nullptr);
  const PageRecord& record = browse->m_Page;
  const int img = static_cast<int>(page.find("<img"));
  int k = 0;
  while (k < TokenCountOf(record) && record.m_TokenStart[k] != img) ++k;
  ASSERT_LT(k, TokenCountOf(record));
  const plat::Point scroll = browse->GetScrollPosition();
  const QPoint onHotspot(record.m_TokenX[k] + 20 - scroll.x, record.m_TokenY[k] + 40 - scroll.y);
  // The right half of the picture has no hotspot: nothing is followed.
  QTest::mouseClick(browse->host()->viewport(), Qt::LeftButton, Qt::NoModifier, onHotspot + QPoint(70, 0));
  QApplication::processEvents();
  EXPECT_EQ(browse->m_Browse.m_strLocation, file.string());
  QTest::mouseClick(browse->host()->viewport(), Qt::LeftButton, Qt::NoModifier, onHotspot);
  QApplication::processEvents();
  EXPECT_EQ(browse->m_Browse.m_strLocation, other.string());
  EXPECT_EQ(std::string(browse->m_Browse.m_OwnText.get(), browse->m_Browse.m_nOwnTextLength), "<html><body>arrived</body></html>");
}

TEST_F(StartupTest, AnAddressTypedIntoTheTestViewsBoxWinsOverTheListsLastChoice) {
  pvtest::TempDir site;
  pvtest::WriteFile(site / "first.htm", "<html><body>first page</body></html>");
  pvtest::WriteFile(site / "second.htm", "<html><body>second page</body></html>");
  pvtest::HttpServer server(site.path().string());
  const auto file = install / "myfiles/page.htm";
  pvtest::WriteFile(file, "<html><body>start</body></html>");
  ASSERT_TRUE(Start({file.string()}));
  QApplication::processEvents();
  CMainFrame* frame = app->GetMainFrame();
  CQuorinView* browse = ShowTestView(frame, Documents()[0]);
  ASSERT_NE(browse, nullptr);
  auto shows = [browse](const std::string& words) {
    return QTest::qWaitFor([&] {
      return !browse->m_Download.m_bDownloading && browse->m_Browse.m_OwnText &&
             std::string(browse->m_Browse.m_OwnText.get(), browse->m_Browse.m_nOwnTextLength).find(words) != std::string::npos;
    }, 10000);
  };
  // The first address joins the box's list and stays its chosen item.
  frame->m_wndUrlBox->UserEnter(server.url() + "/first.htm");
  ASSERT_TRUE(shows("first page"));
  ASSERT_EQ(frame->m_wndUrlBox->GetCount(), 1);

  // The user types another address over it and presses Enter.
  auto* box = MainWindow()->findChild<QComboBox*>("c33182");
  ASSERT_TRUE(box && box->lineEdit());
  box->lineEdit()->selectAll();
  QTest::keyClicks(box->lineEdit(), QString::fromStdString(server.url() + "/second.htm"));
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(shows("second page"));
  EXPECT_EQ(browse->m_Browse.m_strLocation, server.url() + "/second.htm");
  // Back goes to the page before: the Navigate bar's button says so.
  EXPECT_TRUE(Enabled(*browse, ID_BACK));
  app->OnIdle(0);
  EXPECT_TRUE(BarButtonEnabled(ID_BACK));
}

}  // namespace
}  // namespace apptest
