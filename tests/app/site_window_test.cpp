// A site tree in the running program: a new site tree crawls a fixture
// folder on its tree view's timer and shows the tree, the detail view and the
// list in one frame; a picture of the window is kept as site_tree.png when
// PV_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "site/site_map_doc.h"
#include "startup_fixture.h"

namespace {

class SiteWindowTest : public apptest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetSetting("auto_open_welcome", 0);
    ASSERT_TRUE(Start());
  }
};

template <class V>
V* ViewOf(plat::Document* doc) {
  for (plat::View* v : doc->GetViews())
    if (auto* view = dynamic_cast<V*>(v)) return view;
  return nullptr;
}

std::vector<std::string> Children(const plat::TreeCtrl& tree, plat::HTREEITEM item) {
  std::vector<std::string> names;
  for (plat::HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c)) names.push_back(tree.GetItemText(c));
  return names;
}

TEST_F(SiteWindowTest, ANewSiteTreeCrawlsOnItsTimerAndShowsThreeViews) {
  pvtest::TempDir site;
  const std::string root = site.path().string();
  std::filesystem::create_directories(site / "sub");
  pvtest::WriteFile(site / "index.htm",
                    "<title>Home</title><a name=top></a><a href=a.htm>A</a><a href=sub/b.htm>B</a>"
                    "<a href=gone.htm>x</a><img src=logo.gif><a href=mailto:me@example.com>mail</a>");
  pvtest::WriteFile(site / "a.htm", "<title>Page A</title><a href=index.htm>home</a><form></form>");
  pvtest::WriteFile(site / "sub/b.htm", "<title>Page B</title><a href=../a.htm>a</a>");
  pvtest::WriteFile(site / "logo.gif", "GIF89a");

  auto* doc = dynamic_cast<CSiteMapDoc*>(app->m_pSiteTreeTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* tree = ViewOf<CSiteMapView>(doc);
  auto* detail = ViewOf<CSiteDetailView>(doc);
  auto* list = ViewOf<CSiteListView>(doc);
  ASSERT_TRUE(tree && detail && list);
  // What the New Site Tree dialog and the file chooser give the document.
  doc->m_strStartPage = doc->m_strSelectedPage = root + "/index.htm";
  doc->StartCrawl(static_cast<plat::View*>(tree), doc->m_strStartPage);

  const auto start = std::chrono::steady_clock::now();
  while (doc->IsBusy()) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  }
  QApplication::processEvents();

  const plat::TreeCtrl& t = tree->GetTreeCtrl();
  plat::HTREEITEM top = t.GetRootItem();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(t.GetItemText(top), root + "/index.htm, Home");
  EXPECT_EQ(Children(t, top), (std::vector<std::string>{"a.htm, Page A", "sub/b.htm, Page B", "gone.htm"}));
  int image = -1, selected = -1;
  t.GetItemImage(t.GetChildItem(top), image, selected);
  EXPECT_EQ(image, 17);  // a page with a form

  const plat::TreeCtrl& d = detail->GetTreeCtrl();
  EXPECT_EQ(Children(d, d.GetRootItem()),
            (std::vector<std::string>{"a.htm, Page A", "sub/b.htm, Page B", "gone.htm", "#top",
                                      "mailto:me@example.com", "logo.gif"}));
  const plat::ListCtrl& l = list->GetListCtrl();
  ASSERT_EQ(l.GetItemCount(), 4);
  EXPECT_EQ(l.GetItemText(3, 0), root + "/logo.gif");
  EXPECT_EQ(l.GetItemText(3, 1), "GIF 256 color image");

  // Choosing a page in the tree shows its links in the other two views.
  tree->GetTreeCtrl().SelectItem(tree->GetTreeCtrl().GetChildItem(top));
  QApplication::processEvents();
  EXPECT_EQ(doc->m_strSelectedPage, root + "/a.htm");
  EXPECT_EQ(d.GetItemText(d.GetRootItem()), root + "/a.htm, Page A");
  EXPECT_EQ(l.GetItemCount(), 1);

  // Page Titles off from the View menu: labels lose their titles in every
  // view; turning names off too brings names back.
  ASSERT_TRUE(tree->OnCmdMsg(33190, plat::CmdPhase::Execute, nullptr));
  EXPECT_EQ(t.GetItemText(t.GetRootItem()), root + "/index.htm");
  EXPECT_EQ(d.GetItemText(d.GetRootItem()), root + "/a.htm");
  ASSERT_TRUE(list->OnCmdMsg(33191, plat::CmdPhase::Execute, nullptr));
  EXPECT_EQ(doc->m_bShowPageNames, 1);
  plat::CmdUI check(33190);
  ASSERT_TRUE(detail->OnCmdMsg(33190, plat::CmdPhase::Update, &check));
  EXPECT_EQ(check.check(), 0);
  ASSERT_TRUE(tree->OnCmdMsg(33192, plat::CmdPhase::Execute, nullptr));
  EXPECT_EQ(doc->m_bShowTitles, 1);

  // Update Site crawls again and selects the page chosen before.
  ASSERT_TRUE(tree->OnCmdMsg(33237, plat::CmdPhase::Execute, nullptr));
  EXPECT_TRUE(doc->IsBusy());
  while (doc->IsBusy()) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(40));
  }
  QApplication::processEvents();
  EXPECT_EQ(doc->m_strSelectedPage, root + "/a.htm");
  EXPECT_EQ(t.GetItemText(t.GetSelectedItem()), "a.htm, Page A");

  QMainWindow* w = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMainWindow*>(widget); m && m->isVisible()) w = m;
  ASSERT_NE(w, nullptr);
  w->resize(1200, 800);
  auto* frame = dynamic_cast<CSiteSplitterFrame*>(tree->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow({0, 0, 1150, 640});
  QApplication::processEvents();
  QPixmap shot = w->grab();
  ASSERT_FALSE(shot.isNull());
  pvtest::TempDir temp;
  const char* keep = std::getenv("PV_SCREENSHOT_DIR");
  const QString dir = keep && *keep ? QString::fromLocal8Bit(keep) : QString::fromStdString(temp.path().string());
  EXPECT_TRUE(shot.save(dir + "/site_tree.png"));
  doc->OnCloseDocument();
}

}  // namespace
