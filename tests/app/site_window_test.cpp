// Site trees in the running program: File > New makes a site tree from a
// page file or a web address, the crawl runs on the tree view's timer with
// its progress dialog and Stop, and the three views show the site; a
// picture of the window is kept as site_tree.png when PV_SCREENSHOT_DIR is
// set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QPixmap>
#include <QTest>
#include <QAbstractItemView>
#include <QTreeWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include <unistd.h>

#include "platform/framework/command_ids.h"
#include "platform/framework/menu.h"
#include "platform/framework/window_host.h"
#include "site/site_dialogs.h"
#include "site/site_map_doc.h"
#include "site/site_view_support.h"
#include "site_window_fixture.h"
#include "startup_fixture.h"
#include "support/test_servers.h"

namespace {

using namespace sitewindow;

TEST_F(SiteWindowTest, ANewSiteTreeFromAPageFileCrawlsWithProgressAndShowsThreeViews) {
  pvtest::TempDir site;
  const std::string root = site.path().string();
  std::filesystem::create_directories(site / "sub");
  pvtest::WriteFile(site / "index.htm",
                    "<title>Home</title><a name=top></a><a href=a.htm>A</a><a href=sub/b.htm>B</a>"
                    "<a href=gone.htm>x</a><img src=logo.gif><a href=mailto:me@example.com>mail</a>");
  pvtest::WriteFile(site / "a.htm", "<title>Page A</title><a href=index.htm>home</a><form></form>");
  pvtest::WriteFile(site / "sub/b.htm", "<title>Page B</title><a href=../a.htm>a</a>");
  pvtest::WriteFile(site / "logo.gif", "GIF89a");

  CSiteMapDoc* doc = NewSiteTree([&](plat::Responder& r) {
    r.Dialog(CNewSiteTreeDlg::IDD, [](plat::Dialog& d) {
      EXPECT_EQ(d.GetWindowText(), "New Site Tree");
      EXPECT_EQ(d.IsDlgButtonChecked(CNewSiteTreeDlg::IDC_LOCAL_FILE), plat::BST_CHECKED);
      return plat::IDOK;
    });
    r.FileOpen(root + "/index.htm");
  });
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_strStartPage, root + "/index.htm");
  auto* tree = ViewOf<CSiteMapView>(doc);
  auto* detail = ViewOf<CSiteDetailView>(doc);
  auto* list = ViewOf<CSiteListView>(doc);
  ASSERT_TRUE(tree && detail && list);
  auto* frame = dynamic_cast<CSiteSplitterFrame*>(tree->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetWindowText(), doc->GetTitle() + " * (" + root + "/index.htm)");

  // The crawl runs on the tree view's timer; a site this small is read
  // within one tick, too soon for the "Building Site Tree" dialog to show.
  EXPECT_TRUE(doc->m_bCrawlActive);
  std::string caption;
  WaitWhileBusy(doc, [&] {
    if (tree->m_pProgressDlg) caption = tree->m_pProgressDlg->GetWindowText();
  });
  EXPECT_TRUE(caption.empty() || caption == "Building Site Tree") << caption;
  EXPECT_EQ(tree->m_pProgressDlg, nullptr);

  const plat::TreeCtrl& t = tree->GetTreeCtrl();
  plat::HTREEITEM top = t.GetRootItem();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(t.GetItemText(top), root + "/index.htm, Home");
  EXPECT_EQ(Children(t, top), (Strings{"a.htm, Page A", "sub/b.htm, Page B", "gone.htm"}));
  int image = -1, selected = -1;
  t.GetItemImage(t.GetChildItem(top), image, selected);
  EXPECT_EQ(image, 17);  // a page with a form
  ASSERT_NE(tree->m_imageList, nullptr);
  EXPECT_EQ(tree->m_imageList->GetImageCount(), 37);
  EXPECT_EQ(list->m_imageListSmall->GetImageCount(), 35);
  EXPECT_EQ(list->m_imageListLarge->GetImageCount(), 1);

  const plat::TreeCtrl& d = detail->GetTreeCtrl();
  EXPECT_EQ(Children(d, d.GetRootItem()),
            (Strings{"a.htm, Page A", "sub/b.htm, Page B", "gone.htm", "#top", "mailto:me@example.com", "logo.gif"}));
  const plat::ListCtrl& l = list->GetListCtrl();
  // The pages, the missing page crossed out, then the files.
  ASSERT_EQ(l.GetItemCount(), 5);
  EXPECT_EQ(l.GetItemText(3, 0), root + "/gone.htm");
  EXPECT_EQ(l.GetItemImage(3), 3);
  EXPECT_EQ(l.GetItemText(4, 0), root + "/logo.gif");
  EXPECT_EQ(l.GetItemText(4, 1), "GIF 256 color image");
  // From the first show the columns are wide enough for every name and type.
  QApplication::processEvents();
  QTreeWidget* rows = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QTreeWidget* w : top->findChildren<QTreeWidget*>())
      if (w->headerItem()->text(0) == "Filename" && w->topLevelItemCount() == l.GetItemCount()) rows = w;
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(rows->isVisible());
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < l.GetItemCount(); ++i) {
      const QString text = QString::fromStdString(l.GetItemText(i, c));
      const int icon = c == 0 ? rows->iconSize().width() : 0;
      EXPECT_GE(l.GetColumnWidth(c), rows->fontMetrics().horizontalAdvance(text) + icon) << c << " " << i;
    }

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
  ASSERT_TRUE(frame->SendCommand(33237));
  EXPECT_TRUE(doc->IsBusy());
  {
    // Meanwhile every command that would change the site waits.
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    ASSERT_TRUE(frame->SendCommand(33237));
    EXPECT_EQ(r.asked().at(0).text, "Already adding a page!");
  }
  WaitWhileBusy(doc);
  EXPECT_EQ(doc->m_strSelectedPage, root + "/a.htm");
  EXPECT_EQ(t.GetItemText(t.GetSelectedItem()), "a.htm, Page A");

  // A row chosen alone in the list shows its page in the tree.
  tree->GetTreeCtrl().SelectItem(t.GetRootItem());
  QApplication::processEvents();
  for (int i = 0; i < l.GetItemCount(); ++i)
    if (l.GetItemText(i, 0) == root + "/sub/b.htm") list->GetListCtrl().SetItemState(i, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
  QApplication::processEvents();
  EXPECT_EQ(doc->m_strSelectedPage, root + "/sub/b.htm");
  EXPECT_EQ(t.GetItemText(t.GetSelectedItem()), "sub/b.htm, Page B");

  QMainWindow* w = MainWindow();
  ASSERT_NE(w, nullptr);
  w->resize(1200, 800);
  frame->MoveWindow({0, 0, 1150, 640});
  QApplication::processEvents();
  // The right column has its share of the width from the start.
  int width = 0, minimum = 0;
  frame->m_wndSplitter.GetColumnInfo(1, width, minimum);
  EXPECT_GT(width, 300);
  QPixmap shot = w->grab();
  ASSERT_FALSE(shot.isNull());
  pvtest::TempDir temp;
  const char* keep = std::getenv("PV_SCREENSHOT_DIR");
  const QString dir = keep && *keep ? QString::fromLocal8Bit(keep) : QString::fromStdString(temp.path().string());
  EXPECT_TRUE(shot.save(dir + "/site_tree.png"));
  doc->OnCloseDocument();
}

// A chain of 5,000 pages, each linking the next: the last page chosen from
// the file list is shown in the tree with its name in view, however far
// its row is indented.
TEST_F(SiteWindowTest, APageDeepInALongChainShowsItsNameInTheTree) {
  pvtest::TempDir site;
  const std::string root = site.path().string();
  constexpr int kPages = 5000;
  for (int i = 0; i < kPages; ++i) {
    std::string page = "<title>Page " + std::to_string(i) + "</title>";
    if (i + 1 < kPages) page += "<a href=p" + std::to_string(i + 1) + ".htm>next</a>";
    pvtest::WriteFile(site / ("p" + std::to_string(i) + ".htm"), page);
  }
  CSiteMapDoc* doc = NewSiteTree([&](plat::Responder& r) {
    r.Dialog(CNewSiteTreeDlg::IDD, [](plat::Dialog&) { return plat::IDOK; });
    r.FileOpen(root + "/p0.htm");
  });
  ASSERT_NE(doc, nullptr);
  WaitWhileBusy(doc);
  auto* tree = ViewOf<CSiteMapView>(doc);
  ASSERT_NE(tree, nullptr);
  MainWindow()->resize(1200, 700);
  auto* frame = dynamic_cast<CSiteSplitterFrame*>(tree->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow({0, 0, 1150, 640});
  QApplication::processEvents();
  const std::string last = root + "/p" + std::to_string(kPages - 1) + ".htm";
  ASSERT_TRUE(doc->HasPage(last));
  ASSERT_TRUE(tree->ShowPageItem(last));
  QApplication::processEvents();
  QTreeWidget* widget = WidgetOf(tree->GetTreeCtrl());
  ASSERT_NE(widget, nullptr);
  QTreeWidgetItem* chosen = widget->currentItem();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->text(0).toStdString(), "p" + std::to_string(kPages - 1) + ".htm, Page " + std::to_string(kPages - 1));
  // The label begins inside the window, and its name fits there.
  const QRect label = widget->visualItemRect(chosen);
  const int nameWidth = widget->fontMetrics().horizontalAdvance(chosen->text(0));
  EXPECT_GE(label.left(), 0);
  EXPECT_LE(label.left() + widget->iconSize().width() + nameWidth, widget->viewport()->width())
      << "label at " << label.left() << " of " << widget->viewport()->width();

  // With the start page chosen again the file list holds every page; End
  // there goes to its last row, a page far down the chain, which the tree
  // then shows and selects the same way.
  tree->GetTreeCtrl().SelectItem(tree->GetTreeCtrl().GetRootItem());
  QApplication::processEvents();
  QTreeWidget* rows = nullptr;
  for (QTreeWidget* w : MainWindow()->findChildren<QTreeWidget*>())
    if (!w->isHeaderHidden() && w->headerItem()->text(0) == "Filename") rows = w;
  ASSERT_NE(rows, nullptr);
  rows->setFocus();
  ASSERT_EQ(rows->topLevelItemCount(), kPages);
  QTest::keyClick(rows, Qt::Key_End);
  QApplication::processEvents();
  const std::string end = rows->topLevelItem(rows->topLevelItemCount() - 1)->text(0).toStdString();
  EXPECT_EQ(end, root + "/p999.htm");
  EXPECT_EQ(doc->m_strSelectedPage, end);
  chosen = widget->currentItem();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->text(0).toStdString(), "p999.htm, Page 999");
  int depth = 0;
  for (QTreeWidgetItem* p = chosen->parent(); p; p = p->parent(), ++depth) EXPECT_TRUE(p->isExpanded());
  EXPECT_EQ(depth, 999);
  const QRect endLabel = widget->visualItemRect(chosen);
  EXPECT_GE(endLabel.left(), 0);
  EXPECT_LE(endLabel.left() + widget->iconSize().width() + widget->fontMetrics().horizontalAdvance(chosen->text(0)),
            widget->viewport()->width());
  doc->OnCloseDocument();
}

TEST_F(SiteWindowTest, CancellingTheNewSiteTreeQuestionsMakesNoDocument) {
  const std::vector<std::function<void(plat::Responder&)>> cancels = {
      [](plat::Responder& r) { r.Dialog(CNewSiteTreeDlg::IDD, [](plat::Dialog&) { return plat::IDCANCEL; }); },
      [](plat::Responder& r) {
        r.Dialog(CNewSiteTreeDlg::IDD, [](plat::Dialog&) { return plat::IDOK; });
        r.Cancel(plat::AskKind::FileOpen);
      },
      [](plat::Responder& r) {
        r.Dialog(CNewSiteTreeDlg::IDD, [](plat::Dialog& d) {
          d.ClickButton(CNewSiteTreeDlg::IDC_WEB_FILE);
          return plat::IDOK;
        });
        r.Dialog(251, [](plat::Dialog&) { return plat::IDCANCEL; });
      },
  };
  for (size_t i = 0; i < cancels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(NewSiteTree(cancels[i]), nullptr);
    EXPECT_TRUE(Documents().empty());
  }
}

// A web site on a loopback server: the Browse Web dialog names it, the
// progress dialog shows the page being read, and its Stop button ends the
// crawl during a slow page without freezing the window.
TEST_F(SiteWindowTest, AWebSiteCrawlStopsFromItsProgressDialog) {
  pvtest::TempDir www;
  pvtest::WriteFile(www / "index.htm", "<title>Web</title><a href=later.htm>l</a><a href=slow.htm>s</a>");
  pvtest::WriteFile(www / "later.htm", "x");
  pvtest::WriteFile(www / "script.json", R"({"/slow.htm": {"status": 200, "body": "late", "delay": 20}})");
  pvtest::HttpServer server(www.path().string(), (www / "script.json").string());
  const std::string start = server.url() + "/index.htm";

  CSiteMapDoc* doc = NewSiteTree([&](plat::Responder& r) {
    r.Dialog(CNewSiteTreeDlg::IDD, [](plat::Dialog& d) {
      d.ClickButton(CNewSiteTreeDlg::IDC_WEB_FILE);
      return plat::IDOK;
    });
    r.Dialog(251, [&start](plat::Dialog& d) {
      EXPECT_EQ(d.GetDlgItemText(1349), "http://");
      d.SetDlgItemText(1349, start);
      return plat::IDOK;
    });
  });
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_strStartPage, start);
  auto* tree = ViewOf<CSiteMapView>(doc);
  ASSERT_NE(tree, nullptr);

  const auto begin = std::chrono::steady_clock::now();
  bool stopped = false;
  std::string current, pages;
  WaitWhileBusy(doc, [&] {
    CBuildingSiteTreeDlg* dlg = tree->m_pProgressDlg;
    if (stopped || !dlg || dlg->GetDlgItemText(CBuildingSiteTreeDlg::IDC_CURRENT_PAGE) != server.url() + "/slow.htm")
      return;
    current = dlg->GetDlgItemText(CBuildingSiteTreeDlg::IDC_CURRENT_PAGE);
    pages = dlg->GetDlgItemText(CBuildingSiteTreeDlg::IDC_PAGES);
    dlg->ClickButton(plat::IDOK);  // Stop
    stopped = true;
  });
  EXPECT_TRUE(stopped);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(15));
  EXPECT_EQ(pages, "1");
  EXPECT_EQ(tree->m_pProgressDlg, nullptr);
  // The page being read counts as missing; the unvisited one stays queued.
  EXPECT_EQ(doc->m_arrMissingFiles, Strings{server.url() + "/slow.htm"});
  EXPECT_EQ(doc->m_arrToVisit, Strings{server.url() + "/later.htm"});
  const plat::TreeCtrl& t = tree->GetTreeCtrl();
  EXPECT_EQ(t.GetItemText(t.GetRootItem()), start + ", Web");
  doc->OnCloseDocument();
}

// Escape sends the progress dialog away; the crawl goes on to its end and
// the dialog does not come back for the pages that follow.
TEST_F(SiteWindowTest, EscapeHidesTheProgressAndTheCrawlGoesOn) {
  pvtest::TempDir www;
  pvtest::WriteFile(www / "index.htm", "<a href=later.htm>l</a><a href=slow.htm>s</a>");
  pvtest::WriteFile(www / "later.htm", "<title>Later</title>");
  pvtest::WriteFile(www / "script.json", R"({"/slow.htm": {"status": 200, "body": "<title>Slow</title>", "delay": 1}})");
  pvtest::HttpServer server(www.path().string(), (www / "script.json").string());
  CSiteMapDoc* doc = NewSiteTree([&](plat::Responder& r) {
    r.Dialog(CNewSiteTreeDlg::IDD, [](plat::Dialog& d) {
      d.ClickButton(CNewSiteTreeDlg::IDC_WEB_FILE);
      return plat::IDOK;
    });
    r.Dialog(251, [&server](plat::Dialog& d) {
      d.SetDlgItemText(1349, server.url() + "/index.htm");
      return plat::IDOK;
    });
  });
  ASSERT_NE(doc, nullptr);
  auto* tree = ViewOf<CSiteMapView>(doc);
  bool escaped = false, cameBack = false;
  WaitWhileBusy(doc, [&] {
    if (escaped) {
      cameBack = cameBack || tree->m_pProgressDlg != nullptr;
    } else if (tree->m_pProgressDlg) {
      tree->m_pProgressDlg->PressEscape();
      escaped = true;
    }
  });
  EXPECT_TRUE(escaped);
  EXPECT_FALSE(cameBack);
  EXPECT_EQ(doc->m_mapTitles[server.url() + "/slow.htm"], "Slow");
  EXPECT_EQ(doc->m_mapTitles[server.url() + "/later.htm"], "Later");
  EXPECT_FALSE(tree->m_bProgressDismissed);  // the next crawl shows it again
  doc->OnCloseDocument();
}

// Rename Item from the tree's context menu: the file gets its new name and
// title, every page that linked to it links to the new name, and the site is
// crawled again under its new names.
TEST_F(SiteItemCommandsTest, RenameFromTheContextMenuRewritesTheReferrers) {
  Select("a.htm, Page A");
  std::vector<std::pair<std::string, bool>> items;
  plat::SetPopupMenuHookForTests([&items](const plat::Menu& m) {
    for (int i = 0; i < m.GetMenuItemCount(); ++i)
      if (!m.Item(i).separator) items.emplace_back(m.Item(i).text, m.Item(i).enabled);
    return 33193u;
  });
  {
    plat::Responder r;
    r.Dialog(CSiteTreeItemRenameDlg::IDD, [](plat::Dialog& d) {
      EXPECT_EQ(d.GetDlgItemText(CSiteTreeItemRenameDlg::IDC_FILE_NAME), "a.htm");
      EXPECT_EQ(d.GetDlgItemText(CSiteTreeItemRenameDlg::IDC_TITLE), "Page A");
      d.SetDlgItemText(CSiteTreeItemRenameDlg::IDC_FILE_NAME, "renamed.htm");
      d.SetDlgItemText(CSiteTreeItemRenameDlg::IDC_TITLE, "New A");
      return plat::IDOK;
    });
    // A right click over the tree, as the user makes it.
    QTreeWidget* widget = WidgetOf(tree->GetTreeCtrl());
    ASSERT_NE(widget, nullptr);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), widget->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget->viewport(), &click);
  }
  EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{
                       {"&Rename Item", true}, {"Move Item", true}, {"&Edit Item", true}, {"&Test Item", true}}));
  EXPECT_TRUE(doc->m_bRewritePass);
  EXPECT_EQ(frame->GetWindowText(), doc->GetTitle() + " * (" + root + "/index.htm)");
  WaitWhileBusy(doc);

  EXPECT_FALSE(std::filesystem::exists(site / "a.htm"));
  EXPECT_NE(Read(site / "renamed.htm").find("<title>New A</title>"), std::string::npos);
  EXPECT_NE(Read(site / "index.htm").find("renamed.htm"), std::string::npos);
  EXPECT_NE(Read(site / "b.htm").find("renamed.htm"), std::string::npos);
  const plat::TreeCtrl& t = tree->GetTreeCtrl();
  EXPECT_EQ(Children(t, t.GetRootItem()), (Strings{"renamed.htm, New A", "b.htm, Page B"}));

  // A name that is taken is refused; nothing is queued.
  Select("b.htm, Page B");
  plat::Responder r;
  r.Dialog(CSiteTreeItemRenameDlg::IDD, [](plat::Dialog& d) {
    d.SetDlgItemText(CSiteTreeItemRenameDlg::IDC_FILE_NAME, "index.htm");
    return plat::IDOK;
  });
  r.MessageBox(plat::IDOK);
  ASSERT_TRUE(frame->SendCommand(33193));
  EXPECT_EQ(r.asked().back().text, "This file already exists");
  EXPECT_FALSE(doc->IsBusy());
}

// Move Item into a place the file cannot go: the message says so, and no
// page is rewritten for the move that did not happen.
TEST_F(SiteItemCommandsTest, AMoveThatCannotBeDoneRewritesNoPage) {
  struct Case {
    const char* name;
    const char* folder;
    std::function<void()> make;
  };
  std::vector<Case> cases = {
      {"a folder name taken by a file", "locked", [this] { pvtest::WriteFile(site / "locked", "a file"); }},
  };
  // Permissions do not hold back the superuser.
  if (::geteuid() != 0)
    cases.push_back({"a folder that cannot be written", "readonly", [this] {
                       std::filesystem::create_directories(site / "readonly");
                       std::filesystem::permissions(site / "readonly", std::filesystem::perms::owner_read |
                                                                           std::filesystem::perms::owner_exec);
                     }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const std::string index = Read(site / "index.htm"), b = Read(site / "b.htm");
    Select("b.htm, Page B");
    plat::Responder r;
    r.Folder(root + "/" + c.folder);
    r.MessageBox(plat::IDOK);
    ASSERT_TRUE(frame->SendCommand(33225));
    WaitWhileBusy(doc);
    ASSERT_EQ(r.asked().size(), 2u);
    const std::string& said = r.asked()[1].text;
    EXPECT_EQ(said.rfind("These files could not be moved:\n" + root + "/b.htm -> " + root + "/" + c.folder + "/b.htm: ", 0),
              0u) << said;
    EXPECT_NE(said.find("\nNo file was moved and no page was changed."), std::string::npos) << said;
    EXPECT_EQ(Read(site / "index.htm"), index);
    EXPECT_EQ(Read(site / "b.htm"), b);
    EXPECT_TRUE(doc->HasPage(root + "/b.htm"));
    std::filesystem::permissions(site / c.folder, std::filesystem::perms::owner_all);
  }
}

// Move Item into another folder, and the copy of the whole site into a
// folder of its own.
TEST_F(SiteItemCommandsTest, MoveAnItemThenCopyTheSiteLocally) {
  std::filesystem::create_directories(site / "sub");
  Select("b.htm, Page B");
  {
    plat::Responder r;
    r.Folder(root + "/sub");
    ASSERT_TRUE(frame->SendCommand(33225));
  }
  WaitWhileBusy(doc);
  EXPECT_FALSE(std::filesystem::exists(site / "b.htm"));
  EXPECT_TRUE(std::filesystem::exists(site / "sub/b.htm"));
  EXPECT_NE(Read(site / "index.htm").find("sub/b.htm"), std::string::npos);
  // The moved page's own links follow it, relative to its new folder.
  EXPECT_NE(Read(site / "sub/b.htm").find("href=../a.htm"), std::string::npos);

  pvtest::TempDir parent;
  std::filesystem::create_directories(parent / "copy");
  std::string caption;
  {
    plat::Responder r;
    r.Folder((parent / "copy").string());
    ASSERT_TRUE(frame->SendCommand(33246));
  }
  WaitWhileBusy(doc, [&] {
    if (tree->m_pProgressDlg && caption.empty()) caption = tree->m_pProgressDlg->GetWindowText();
  });
  // A copy this small ends within one tick, before any dialog shows.
  EXPECT_TRUE(caption.empty() || caption == "Saving Files Locally") << caption;
  for (const char* name : {"index.htm", "a.htm", "sub/b.htm", "logo.gif"})
    EXPECT_TRUE(std::filesystem::exists(parent / "copy" / name)) << name;
  // Nothing lands beside the chosen folder.
  Strings beside;
  for (const auto& e : std::filesystem::directory_iterator(parent.path())) beside.push_back(e.path().filename());
  EXPECT_EQ(beside, Strings{"copy"});
}

// Select Descendents marks in the list the pages below the selected page
// (the list shows what that page links to); with "Ignore links to home
// page?" answered Yes the start page stays out.
TEST_F(SiteItemCommandsTest, SelectDescendentsSelectsThePagesBelow) {
  const struct {
    int answer;
    Strings rows;
  } cases[] = {
      {plat::IDYES, {root + "/a.htm"}},
      {plat::IDNO, {root + "/a.htm", root + "/index.htm"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Select("");
    Select("b.htm, Page B");
    ASSERT_EQ(list->GetListCtrl().GetItemCount(), 2);
    plat::Responder r;
    r.MessageBox(c.answer);
    ASSERT_TRUE(frame->SendCommand(33199));
    EXPECT_EQ(r.asked().at(0).text, "Ignore links to home page?");
    Strings rows = list->SelectedRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, c.rows);
    // Rows selected by the command do not move the tree.
    EXPECT_EQ(doc->m_strSelectedPage, root + "/b.htm");
  }
}

// The questions and refusals of the item commands, each leaving the site's
// files as they were.
TEST_F(SiteItemCommandsTest, RefusedRenamesAndMovesChangeNothing) {
  std::filesystem::create_directories(site / "x");
  std::filesystem::create_directories(site / "y");
  pvtest::WriteFile(site / "x/a.htm", "<title>XA</title>");
  pvtest::WriteFile(site / "y/a.htm", "<title>YA</title>");
  pvtest::WriteFile(site / "index.htm", "<a href=a.htm>A</a><a href=x/a.htm>XA</a><a href=y/a.htm>YA</a>");
  ASSERT_TRUE(frame->SendCommand(33237));
  WaitWhileBusy(doc);
  const std::string before = Read(site / "index.htm");
  struct Case {
    const char* name;
    std::function<void(plat::Responder&)> answers;
    std::function<void()> act;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"rename to a name with a folder",
       [](plat::Responder& r) {
         r.Dialog(CSiteTreeItemRenameDlg::IDD, [](plat::Dialog& d) {
           d.SetDlgItemText(CSiteTreeItemRenameDlg::IDC_FILE_NAME, "../a.htm");
           return plat::IDOK;
         });
       },
       [this] {
         Select("a.htm, Page A");
         ASSERT_TRUE(frame->SendCommand(33193));
       },
       "This file name is invalid"},
      {"move onto a file that exists, not replaced",
       [this](plat::Responder& r) { r.Folder(root + "/x").MessageBox(plat::IDCANCEL); },
       [this] {
         Select("a.htm, Page A");
         ASSERT_TRUE(frame->SendCommand(33225));
       },
       "A file with this name exists in that directory. Overwrite it?"},
      {"two rows of the list to one name",
       [this](plat::Responder& r) { r.Folder(root + "/x"); },
       [this] {
         Select("");
         list->SelectRows({root + "/x/a.htm", root + "/y/a.htm"});
         ASSERT_EQ(list->SelectedRows().size(), 2u);
         frame->SetActiveView(list);
         ASSERT_TRUE(frame->SendCommand(33225));
         frame->SetActiveView(tree);
       },
       "This would move two different files to the same name : " + root + "/x/a.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Responder r;
    c.answers(r);
    if (c.message.find("Overwrite") == std::string::npos) r.MessageBox(plat::IDOK);
    c.act();
    ASSERT_FALSE(r.asked().empty());
    EXPECT_EQ(r.asked().back().text, c.message);
    EXPECT_FALSE(doc->IsBusy());
    EXPECT_EQ(Read(site / "index.htm"), before);
    EXPECT_TRUE(std::filesystem::exists(site / "a.htm"));
  }
}

// Fix Broken Link points the links to a missing page at a file the user
// chooses; nothing is moved.
TEST_F(SiteItemCommandsTest, FixBrokenLinkPointsTheReferrersAtAChosenFile) {
  pvtest::WriteFile(site / "b.htm", "<title>Page B</title><a href=a.htm>a</a><a href=gone.htm>gone</a>");
  ASSERT_TRUE(frame->SendCommand(33237));
  WaitWhileBusy(doc);
  Select("b.htm, Page B");
  Select("");
  const plat::TreeCtrl& t = tree->GetTreeCtrl();
  plat::HTREEITEM b = ChildNamed(t, t.GetRootItem(), "b.htm, Page B");
  ASSERT_NE(b, nullptr);
  tree->GetTreeCtrl().Expand(b, plat::TVE_EXPAND);   // its items are made when it opens
  plat::HTREEITEM gone = ChildNamed(t, b, "gone.htm");
  ASSERT_NE(gone, nullptr);
  tree->GetTreeCtrl().SelectItem(gone);
  QApplication::processEvents();
  plat::CmdUI ui(33225);
  ASSERT_TRUE(tree->OnCmdMsg(33225, plat::CmdPhase::Update, &ui));
  EXPECT_EQ(ui.text(), "&Fix Broken Link");
  EXPECT_TRUE(ui.enabled());
  {
    plat::Responder r;
    r.FileOpen(root + "/index.htm");
    ASSERT_TRUE(frame->SendCommand(33225));
  }
  WaitWhileBusy(doc);
  EXPECT_NE(Read(site / "b.htm").find("href=index.htm>gone"), std::string::npos) << Read(site / "b.htm");
  EXPECT_TRUE(std::filesystem::exists(site / "index.htm"));
  EXPECT_TRUE(doc->m_arrMissingFiles.empty());
}

// Rename Item of a page that the site links only with a query: the crawl
// follows the link to the file, and the rename writes the new name into the
// link and the form action, their queries and fragment kept as written.
TEST_F(SiteItemCommandsTest, RenamingAPageLinkedWithAQueryKeepsTheQuery) {
  const std::string index =
      "<title>Home</title><a href=\"a.htm?x=1&amp;y=2#top\">A</a>"
      "<form action=\"a.htm?from=home&amp;v=2\" method=\"post\"></form>";
  pvtest::WriteFile(site / "index.htm", index);
  pvtest::WriteFile(site / "a.htm", "<title>Page A</title><a href=\"index.htm?from=a\">home</a>");
  ASSERT_TRUE(frame->SendCommand(33237));
  WaitWhileBusy(doc);
  Select("");
  Select("a.htm, Page A");
  {
    plat::Responder r;
    r.Dialog(CSiteTreeItemRenameDlg::IDD, [](plat::Dialog& d) {
      d.SetDlgItemText(CSiteTreeItemRenameDlg::IDC_FILE_NAME, "renamed.htm");
      return plat::IDOK;
    });
    ASSERT_TRUE(frame->SendCommand(33193));
    WaitWhileBusy(doc);
  }
  EXPECT_EQ(Read(site / "index.htm"),
            "<title>Home</title><a href=\"renamed.htm?x=1&amp;y=2#top\">A</a>"
            "<form action=\"renamed.htm?from=home&amp;v=2\" method=\"post\"></form>");
  EXPECT_EQ(Read(site / "renamed.htm"), "<title>Page A</title><a href=\"index.htm?from=a\">home</a>");
  const plat::TreeCtrl& t = tree->GetTreeCtrl();
  EXPECT_EQ(Children(t, t.GetRootItem()), (Strings{"renamed.htm, Page A"}));
}

// Edit Item opens the page in the page editor, Test Item in a browse view,
// and a browser launch passes the page's path as its one argument.
TEST_F(SiteItemCommandsTest, EditTestAndLaunchOpenTheSelectedPage) {
  Select("a.htm, Page A");
  auto opened = [this](unsigned command) -> plat::Document* {
    const std::vector<plat::Document*> before = Documents();
    EXPECT_TRUE(frame->SendCommand(command));
    for (plat::Document* d : Documents())
      if (std::find(before.begin(), before.end(), d) == before.end()) return d;
    return nullptr;
  };
  plat::Document* edited = opened(33194);
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->GetPathName(), root + "/a.htm");
  plat::Document* tested = opened(33195);
  ASSERT_NE(tested, nullptr);
  EXPECT_EQ(TemplateOf(tested), 189u);
  for (plat::Document* d : Documents())
    if (d != doc) d->OnCloseDocument();

  pvtest::TempDir bin;
  const std::string out = (bin / "args").string();
  pvtest::WriteFile(bin / "browser", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + out + ".tmp' && mv '" + out + ".tmp' '" + out + "'\n");
  std::filesystem::permissions(bin / "browser", std::filesystem::perms::owner_all);
  EXPECT_FALSE(frame->SendCommand(33221));  // no program set: disabled
  app->m_strCustomPath = (bin / "browser").string();
  ASSERT_TRUE(frame->SendCommand(33221));
  const auto start = std::chrono::steady_clock::now();
  while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Read(out), root + "/a.htm|");
}

// Save All Files Locally For Page copies the selected page and its files,
// not the rest of the site, and selects that page again afterwards.
TEST_F(SiteItemCommandsTest, SaveOnePageLocally) {
  Select("a.htm, Page A");
  pvtest::TempDir copy;
  {
    plat::Responder r;
    r.Folder(copy.path().string());
    ASSERT_TRUE(frame->SendCommand(33247));
  }
  EXPECT_EQ(doc->m_strReselectPage, root + "/a.htm");
  WaitWhileBusy(doc);
  EXPECT_TRUE(std::filesystem::exists(copy / "a.htm"));
  EXPECT_FALSE(std::filesystem::exists(copy / "index.htm"));
  EXPECT_FALSE(std::filesystem::exists(copy / "b.htm"));
  EXPECT_EQ(doc->m_strSelectedPage, root + "/a.htm");
}

// The detail view: Show Contents goes to the page's own item in the tree,
// and its context menu runs the item commands on the item selected there.
TEST_F(SiteItemCommandsTest, TheDetailViewGoesToAPageAndOpensItsItems) {
  auto* detail = ViewOf<CSiteDetailView>(doc);
  ASSERT_NE(detail, nullptr);
  Select("a.htm, Page A");
  const plat::TreeCtrl& d = detail->GetTreeCtrl();
  plat::HTREEITEM b = ChildNamed(d, d.GetRootItem(), "b.htm, Page B");
  ASSERT_NE(b, nullptr);
  detail->GetTreeCtrl().SelectItem(b);
  frame->SetActiveView(detail);
  ASSERT_TRUE(frame->SendCommand(33198));
  EXPECT_EQ(doc->m_strSelectedPage, root + "/b.htm");
  EXPECT_EQ(tree->GetTreeCtrl().GetItemText(tree->GetTreeCtrl().GetSelectedItem()), "b.htm, Page B");
  EXPECT_EQ(d.GetItemText(d.GetRootItem()), root + "/b.htm, Page B");

  // The detail view's root is the selected page: Edit Item from its menu.
  detail->GetTreeCtrl().SelectItem(d.GetRootItem());
  std::vector<std::string> texts;
  plat::SetPopupMenuHookForTests([&texts](const plat::Menu& m) {
    for (int i = 0; i < m.GetMenuItemCount(); ++i)
      if (!m.Item(i).separator) texts.push_back(m.Item(i).text);
    return 33194u;
  });
  const std::vector<plat::Document*> before = Documents();
  QTreeWidget* widget = WidgetOf(d);
  ASSERT_NE(widget, nullptr);
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), widget->viewport()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(widget->viewport(), &click);
  EXPECT_EQ(texts, (Strings{"&Rename Item", "Move Item", "&Edit Item", "&Test Item"}));
  plat::Document* opened = nullptr;
  for (plat::Document* each : Documents())
    if (std::find(before.begin(), before.end(), each) == before.end()) opened = each;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetPathName(), root + "/b.htm");
  opened->OnCloseDocument();
}

// A click in the list pane makes the list the active view, so the Site
// menu asks the list for its rows (and a click in the tree gives it back).
TEST_F(SiteItemCommandsTest, AClickInAPaneMakesItsViewTheActiveOne) {
  Select("");
  frame->SetActiveView(tree);
  // The Qt control embedded in each pane.
  auto controlOf = [](plat::View* v) { return v->host()->viewport()->findChild<QAbstractItemView*>(); };
  QAbstractItemView* listWidget = controlOf(list);
  ASSERT_NE(listWidget, nullptr);
  ASSERT_GT(listWidget->model()->rowCount(), 0);
  const QRect row = listWidget->visualRect(listWidget->model()->index(0, 0));
  QTest::mouseClick(listWidget->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  QApplication::processEvents();
  EXPECT_EQ(frame->GetActiveView(), list);

  QAbstractItemView* treeWidget = controlOf(tree);
  ASSERT_NE(treeWidget, nullptr);
  QTest::mouseClick(treeWidget->viewport(), Qt::LeftButton, Qt::NoModifier,
                    treeWidget->visualRect(treeWidget->model()->index(0, 0)).center());
  QApplication::processEvents();
  EXPECT_EQ(frame->GetActiveView(), tree);
}

// A page chosen in the list becomes the selected page of the tree and the
// detail view, while the list keeps its rows with the chosen one selected:
// the item commands of the Site menu take it as they take a page chosen in
// the tree.
TEST_F(SiteItemCommandsTest, APageChosenInTheListKeepsTheListAndItsItemCommands) {
  Select("");
  const plat::ListCtrl& l = list->GetListCtrl();
  Strings before;
  for (int i = 0; i < l.GetItemCount(); ++i) before.push_back(l.GetItemText(i, 0));
  ASSERT_EQ(before.at(0), root + "/a.htm");
  QAbstractItemView* rows = list->host()->viewport()->findChild<QAbstractItemView*>();
  ASSERT_NE(rows, nullptr);
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, rows->visualRect(rows->model()->index(0, 0)).center());
  QApplication::processEvents();

  EXPECT_EQ(doc->m_strSelectedPage, root + "/a.htm");
  const plat::TreeCtrl& t = tree->GetTreeCtrl();
  EXPECT_EQ(t.GetItemText(t.GetSelectedItem()), "a.htm, Page A");
  auto* detail = ViewOf<CSiteDetailView>(doc);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->GetTreeCtrl().GetItemText(detail->GetTreeCtrl().GetRootItem()), root + "/a.htm, Page A");
  Strings after;
  for (int i = 0; i < l.GetItemCount(); ++i) after.push_back(l.GetItemText(i, 0));
  EXPECT_EQ(after, before);
  EXPECT_EQ(list->SelectedRows(), (Strings{root + "/a.htm"}));
  EXPECT_EQ(frame->GetActiveView(), list);
  for (unsigned id : {33193u, 33225u, 33194u, 33195u}) EXPECT_TRUE(frame->IsCommandEnabled(id)) << id;
}

// A double click on a page in the list: the second press lands on the page
// the first one chose, which stays the selected page.
TEST_F(SiteItemCommandsTest, ADoubleClickInTheListKeepsThePageDoubleClicked) {
  Select("");
  QAbstractItemView* rows = list->host()->viewport()->findChild<QAbstractItemView*>();
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(list->GetListCtrl().GetItemText(0, 0), root + "/a.htm");
  const QPoint at = rows->visualRect(rows->model()->index(0, 0)).center();
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
  EXPECT_EQ(doc->m_strSelectedPage, root + "/a.htm");
  const plat::TreeCtrl& t = tree->GetTreeCtrl();
  EXPECT_EQ(t.GetItemText(t.GetSelectedItem()), "a.htm, Page A");
  EXPECT_EQ(list->SelectedRows(), (Strings{root + "/a.htm"}));
}

// Change Directory moves the selected rows into the folder of the chosen
// file name; a name without a folder is refused.
TEST_F(SiteItemCommandsTest, ChangeDirectoryMovesTheRowsIntoTheChosenFolder) {
  std::filesystem::create_directories(site / "x");
  Select("");
  list->SelectRows({root + "/a.htm"});
  frame->SetActiveView(list);
  {
    plat::Responder r;
    r.FileSave("a.htm").MessageBox(plat::IDOK);
    ASSERT_TRUE(frame->SendCommand(33197));
    EXPECT_EQ(r.asked().at(0).caption, "Save to same directory As");
    EXPECT_EQ(r.asked().at(0).text, root + "/a.htm");
    EXPECT_EQ(r.asked().back().text, "This directory is invalid");
  }
  EXPECT_FALSE(doc->IsBusy());
  list->SelectRows({root + "/a.htm"});
  {
    plat::Responder r;
    r.FileSave(root + "/x/whatever.htm");
    ASSERT_TRUE(frame->SendCommand(33197));
  }
  WaitWhileBusy(doc);
  EXPECT_TRUE(std::filesystem::exists(site / "x/a.htm"));
  EXPECT_FALSE(std::filesystem::exists(site / "a.htm"));
  EXPECT_NE(Read(site / "index.htm").find("x/a.htm"), std::string::npos);
}

// A second window on the site is numbered in both titles.
TEST_F(SiteItemCommandsTest, ASecondWindowIsNumberedInTheTitles) {
  ASSERT_TRUE(app->GetMainFrame()->SendCommand(plat::ID_WINDOW_NEW));
  std::vector<std::string> titles;
  for (plat::View* v : doc->GetViews())
    if (auto* t = dynamic_cast<CSiteMapView*>(v)) titles.push_back(t->GetParentFrame()->GetWindowText());
  std::sort(titles.begin(), titles.end());
  const std::string start = " * (" + root + "/index.htm)";
  EXPECT_EQ(titles, (Strings{doc->GetTitle() + ":1" + start, doc->GetTitle() + ":2" + start}));
}

// Add Page File starts a new site from another page, from the tree or the
// list; not while a crawl runs.
TEST_F(SiteItemCommandsTest, AddPageFileStartsTheSiteAgainFromAnotherPage) {
  const struct {
    bool fromList;
    const char* page;
  } cases[] = {{false, "/b.htm"}, {true, "/a.htm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    frame->SetActiveView(c.fromList ? static_cast<plat::View*>(list) : tree);
    {
      plat::Responder r;
      r.FileOpen(root + c.page);
      ASSERT_TRUE(frame->SendCommand(33187));
    }
    EXPECT_EQ(doc->m_strStartPage, root + c.page);
    {
      plat::Responder r;
      r.MessageBox(plat::IDOK);
      ASSERT_TRUE(frame->SendCommand(33187));
      EXPECT_EQ(r.asked().at(0).text, "Already adding a page!");
    }
    WaitWhileBusy(doc);
    const plat::TreeCtrl& t = tree->GetTreeCtrl();
    EXPECT_EQ(t.GetItemText(t.GetRootItem()).rfind(root + c.page, 0), 0u);
  }
}

// A generated site of 300 pages with 20 links each, served over HTTP, gives
// the window the same site as the same files crawled from disk, page by
// page and in the same order, and the same tree: the pages are loaded
// several at a time and ahead of their turn, but taken in the crawl's order.
TEST_F(SiteWindowTest, ALoopbackSiteCrawlsLikeTheSameFilesOnDisk) {
  pvtest::TempDir www;
  for (int i = 0; i < 300; ++i) {
    std::string page = "<title>P" + std::to_string(i) + "</title>";
    for (int k = 0; k < 20; ++k) page += "<a href=p" + std::to_string((i * 7 + k * 13 + 1) % 310) + ".htm>x</a>";
    if (i % 50 == 0) page += "<a href=p" + std::to_string(i + 1) + ".htm#part>part</a><img src=i" + std::to_string(i) + ".gif>";
    pvtest::WriteFile(www / ("p" + std::to_string(i) + ".htm"), page);
    if (i % 50 == 0) pvtest::WriteFile(www / ("i" + std::to_string(i) + ".gif"), "GIF89a");
  }
  pvtest::HttpServer server(www.path().string());
  const std::string root = www.path().string();
  auto crawl = [&](const std::string& start, bool web) {
    CSiteMapDoc* doc = NewSiteTree([&](plat::Responder& r) {
      r.Dialog(CNewSiteTreeDlg::IDD, [web](plat::Dialog& d) {
        if (web) d.ClickButton(CNewSiteTreeDlg::IDC_WEB_FILE);
        return plat::IDOK;
      });
      if (web)
        r.Dialog(251, [&start](plat::Dialog& d) {
          d.SetDlgItemText(1349, start);
          return plat::IDOK;
        });
      else
        r.FileOpen(start);
    });
    EXPECT_NE(doc, nullptr);
    return doc;
  };
  CSiteMapDoc* web = crawl(server.url() + "/p0.htm", true);
  ASSERT_NE(web, nullptr);
  WaitWhileBusy(web);
  CSiteMapDoc* disk = crawl(root + "/p0.htm", false);
  ASSERT_NE(disk, nullptr);
  WaitWhileBusy(disk);
  // Everything the crawl recorded, in the order it recorded it, with the
  // site's own address left out.
  auto site = [](const CSiteMapDoc& doc, const std::string& base) {
    auto below = [&base](const std::string& entry) {
      return entry.rfind(base, 0) == 0 ? entry.substr(base.size()) : entry;
    };
    std::vector<std::string> pages(doc.m_arrLinkLists.size());
    for (const auto& [key, index] : doc.m_mapPageLinks) pages.at(index) = key;
    Strings out;
    for (size_t i = 0; i < pages.size(); ++i) {
      std::string line = below(pages[i]) + " \"" + TitleOf(doc, pages[i]) + "\":";
      for (size_t k = 0; k < doc.m_arrLinkLists[i]->links.size(); ++k)
        line += " " + below(doc.m_arrLinkLists[i]->links[k]) + "/" + std::to_string(doc.m_arrKindLists[i]->kinds.at(k));
      out.push_back(line);
    }
    for (const std::string& f : doc.m_arrMissingFiles) out.push_back("missing " + below(f));
    for (const std::string& f : doc.m_arrReferencedFiles) out.push_back("file " + below(f));
    return out;
  };
  EXPECT_EQ(web->m_mapPageLinks.size(), 300u);
  EXPECT_EQ(site(*web, server.url()), site(*disk, root));
  EXPECT_FALSE(web->m_arrMissingFiles.empty());
  // The trees the views show below their roots, every item opened (a web
  // site's items name their pages in full).
  auto shown = [](CSiteMapDoc* doc, const std::string& base) {
    plat::TreeCtrl& t = ViewOf<CSiteMapView>(doc)->GetTreeCtrl();
    Strings lines;
    std::function<void(plat::HTREEITEM, const std::string&)> walk = [&](plat::HTREEITEM item, const std::string& indent) {
      t.Expand(item, plat::TVE_EXPAND);
      for (plat::HTREEITEM c = t.GetChildItem(item); c; c = t.GetNextSiblingItem(c)) {
        const std::string label = t.GetItemText(c);
        lines.push_back(indent + (label.rfind(base, 0) == 0 ? label.substr(base.size()) : label));
        walk(c, indent + " ");
      }
    };
    walk(t.GetRootItem(), "");
    return lines;
  };
  const Strings webTree = shown(web, server.url() + "/");
  EXPECT_GT(webTree.size(), 300u);
  EXPECT_EQ(webTree, shown(disk, ""));
  web->OnCloseDocument();
  disk->OnCloseDocument();
}

// A damaged site tree file says why it cannot be opened, with its name.
TEST_F(SiteWindowTest, ADamagedSiteTreeFileFromFileOpenSaysWhy) {
  pvtest::TempDir dir;
  SiteTree tree;
  tree.m_strStartPage = "/site/index.htm";
  tree.m_arrMissingFiles = {"/site/gone.htm"};
  const size_t index = tree.RecordPage("/site/index.htm");
  tree.m_arrLinkLists[index]->links = {"/site/a.htm"};
  tree.m_arrKindLists[index]->kinds = {LINK_KIND_PLAIN};
  const std::string good = (dir / "good.pvm").string();
  ASSERT_TRUE(SaveSiteTreeFile(good, tree));
  std::string bytes = Read(good);
  std::string cut = bytes.substr(0, bytes.size() / 2), flipped = bytes;
  flipped[0] = static_cast<char>(flipped[0] ^ 0x40);  // the start page's length
  for (const auto& [name, content] : {std::pair<std::string, std::string>{"cut.pvm", cut}, {"flipped.pvm", flipped}}) {
    SCOPED_TRACE(name);
    const std::string path = (dir / name).string();
    pvtest::WriteFile(dir / name, content);
    const size_t before = Documents().size();
    plat::Responder r;
    r.FileOpen(path);
    r.MessageBox(plat::IDOK);
    app->GetMainFrame()->SendCommand(plat::ID_FILE_OPEN);
    ASSERT_EQ(r.asked().size(), 2u);
    EXPECT_EQ(r.asked()[1].text.rfind("The file " + path + " is not a site tree that can be opened.\n", 0), 0u)
        << r.asked()[1].text;
    EXPECT_EQ(Documents().size(), before);
  }
}

// A site tree that cannot be saved (its folder cannot be made) says so.
TEST_F(SiteWindowTest, ASiteTreeThatCannotBeSavedSaysSo) {
  pvtest::TempDir site;
  pvtest::WriteFile(site / "index.htm", "<title>Home</title>");
  CSiteMapDoc* doc = NewSiteTree([&](plat::Responder& r) {
    r.Dialog(CNewSiteTreeDlg::IDD, [](plat::Dialog&) { return plat::IDOK; });
    r.FileOpen((site / "index.htm").string());
  });
  ASSERT_NE(doc, nullptr);
  WaitWhileBusy(doc);
  // A plain file where the folder should be: no user may write below it.
  const std::string path = (site / "index.htm").string() + "/site.pvm";
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  EXPECT_FALSE(doc->OnSaveDocument(path));
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text.rfind("The site tree could not be saved as " + path + ".", 0), 0u) << r.asked()[0].text;
  doc->OnCloseDocument();
}

// From the command line too: the message comes before the program gives up.
class SiteStartupTest : public apptest::StartupTest {};

TEST_F(SiteStartupTest, ADamagedSiteTreeOnTheCommandLineSaysWhy) {
  pvtest::TempDir dir;
  const std::string path = (dir / "cut.pvm").string();
  pvtest::WriteFile(dir / "cut.pvm", std::string("\x20/site/in", 9));
  SetSetting("auto_open_welcome", 0);
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  EXPECT_FALSE(Start({path}));
  ASSERT_GE(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text.rfind("The file " + path + " is not a site tree that can be opened.\n", 0), 0u)
      << r.asked()[0].text;
}

}  // namespace
