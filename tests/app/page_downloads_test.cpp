// A page with a web picture, opened for editing in the running program: the
// picture is fetched from a loopback HTTP server and the download ends (the
// picture taken in, or marked as failed) with "Done" in the status bar.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include "page/view/quorin_view.h"
#include "support/test_servers.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

CQuorinView* PageViewOf(plat::Document* doc) {
  for (plat::View* v : doc->GetViews())
    if (auto* page = dynamic_cast<CQuorinView*>(v)) return page;
  return nullptr;
}

TEST_F(StartupTest, WebPicturesOfAnEditedPageEndTheirDownloadAndTheStatusBarSaysDone) {
  pvtest::TempDir root;
  std::filesystem::copy_file(pvtest::DataDir() / "imagefiles/animation.gif", root / "pic.gif");
  pvtest::WriteFile(root / "text.gif", "<html>this is not a picture</html>");
  pvtest::HttpServer server(root.path().string());
  pvtest::HttpServer gone(root.path().string());
  gone.stop();  // nothing answers on its port any more

  struct Case {
    std::string name, url;
    bool pictureArrives;
  };
  const std::vector<Case> cases = {
      {"picture", server.url() + "/pic.gif", true},
      {"not a picture", server.url() + "/text.gif", false},
      {"refused", gone.url() + "/pic.gif", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto page = install / ("myfiles/" + std::to_string(&c - cases.data()) + ".htm");
    pvtest::WriteFile(page, "<html><body><p>Picture:</p><img src=\"" + c.url + "\"></body></html>");
    ASSERT_TRUE(Start({page.string()}));
    ASSERT_EQ(Documents().size(), 1u);
    CQuorinView* view = PageViewOf(Documents()[0]);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->m_Browse.m_bBrowseMode);
    plat::StatusBar* status = app->GetMainFrame()->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(view->m_Download.m_bDownloading, 1);
    EXPECT_NE(status->GetPaneText(0).find(c.url), std::string::npos) << status->GetPaneText(0);

    // The worker's time-outs are 10 s each; a download still running after
    // 30 s has been forgotten.
    QElapsedTimer waited;
    waited.start();
    while ((view->m_Download.m_bDownloading || status->GetPaneText(0) != "Done") && waited.elapsed() < 30000) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(10);
    }
    EXPECT_EQ(view->m_Download.m_bDownloading, 0);
    EXPECT_EQ(status->GetPaneText(0), "Done");
    EXPECT_EQ(view->m_Browse.BrowseImageCache.count(c.url), c.pictureArrives ? 1u : 0u);
    EXPECT_EQ(view->m_Browse.FailedUrlSet.count(c.url), c.pictureArrives ? 0u : 1u);
    app->ExitInstance();
    app.reset();
  }
}

}  // namespace
}  // namespace apptest
