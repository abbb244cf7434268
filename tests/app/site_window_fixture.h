// A site tree window made through File > New from a page file, its three
// views, and the helpers the site window tests share: the items of its
// trees, waiting for a crawl or pass to end, and the bytes of a file.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/command_ids.h"
#include "platform/framework/menu.h"
#include "site/site_dialogs.h"
#include "site/site_map_doc.h"
#include "startup_fixture.h"

namespace sitewindow {

using Strings = std::vector<std::string>;

class SiteWindowTest : public apptest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetSetting("auto_open_welcome", 0);
    ASSERT_TRUE(Start());
  }

  // File > New, "Site Tree", then the answers `ask` scripts for the New Site
  // Tree dialog and what follows it.
  CSiteMapDoc* NewSiteTree(const std::function<void(plat::Responder&)>& ask) {
    const std::vector<plat::Document*> before = Documents();
    {
      plat::Responder r;
      r.Dialog(apptest::kNewKindDialog, apptest::PickNewKind("Site Tree"));
      ask(r);
      app->GetMainFrame()->SendCommand(plat::ID_FILE_NEW);
    }
    for (plat::Document* d : Documents())
      if (std::find(before.begin(), before.end(), d) == before.end()) return dynamic_cast<CSiteMapDoc*>(d);
    return nullptr;
  }
};

template <class V>
inline V* ViewOf(plat::Document* doc) {
  for (plat::View* v : doc->GetViews())
    if (auto* view = dynamic_cast<V*>(v)) return view;
  return nullptr;
}

inline Strings Children(const plat::TreeCtrl& tree, plat::HTREEITEM item) {
  Strings names;
  for (plat::HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c)) names.push_back(tree.GetItemText(c));
  return names;
}

inline plat::HTREEITEM ChildNamed(const plat::TreeCtrl& tree, plat::HTREEITEM item, const std::string& label) {
  for (plat::HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
    if (tree.GetItemText(c) == label) return c;
  return nullptr;
}

// Lets the timers run until the crawl or pass has ended; `during` is called
// on every turn while it runs.
inline void WaitWhileBusy(CSiteMapDoc* doc, const std::function<void()>& during = {}) {
  const auto start = std::chrono::steady_clock::now();
  while (doc->IsBusy()) {
    if (during) during();
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  }
  QApplication::processEvents();
}

inline std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The Qt tree that shows `tree`'s root item.
inline QTreeWidget* WidgetOf(const plat::TreeCtrl& tree) {
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QTreeWidget* w : top->findChildren<QTreeWidget*>())
      if (w->topLevelItemCount() > 0 && w->topLevelItem(0)->text(0).toStdString() == tree.GetItemText(tree.GetRootItem()))
        return w;
  return nullptr;
}

// A small site on disk (index.htm linking a.htm, b.htm and logo.gif) in a
// site tree window, crawled.
class SiteItemCommandsTest : public SiteWindowTest {
 protected:
  void SetUp() override {
    SiteWindowTest::SetUp();
    root = site.path().string();
    pvtest::WriteFile(site / "index.htm", "<title>Home</title><a href=a.htm>A</a><a href=b.htm>B</a><img src=logo.gif>");
    pvtest::WriteFile(site / "a.htm", "<title>Page A</title><a href=b.htm>b</a>");
    pvtest::WriteFile(site / "b.htm", "<title>Page B</title><a href=a.htm>a</a><a href=index.htm>home</a>");
    pvtest::WriteFile(site / "logo.gif", "GIF89a");
    doc = NewSiteTree([this](plat::Responder& r) {
      r.Dialog(CNewSiteTreeDlg::IDD, [](plat::Dialog&) { return plat::IDOK; });
      r.FileOpen(root + "/index.htm");
    });
    ASSERT_NE(doc, nullptr);
    tree = ViewOf<CSiteMapView>(doc);
    list = ViewOf<CSiteListView>(doc);
    frame = dynamic_cast<CSiteSplitterFrame*>(tree->GetParentFrame());
    ASSERT_TRUE(tree && list && frame);
    WaitWhileBusy(doc);
  }
  void TearDown() override {
    plat::SetPopupMenuHookForTests(nullptr);
    if (doc) doc->OnCloseDocument();
    SiteWindowTest::TearDown();
  }
  void Select(const std::string& label) {
    const plat::TreeCtrl& t = tree->GetTreeCtrl();
    plat::HTREEITEM item = label.empty() ? t.GetRootItem() : ChildNamed(t, t.GetRootItem(), label);
    ASSERT_NE(item, nullptr) << label;
    tree->GetTreeCtrl().SelectItem(item);
    QApplication::processEvents();
  }

  pvtest::TempDir site;
  std::string root;
  CSiteMapDoc* doc = nullptr;
  CSiteMapView* tree = nullptr;
  CSiteListView* list = nullptr;
  CSiteSplitterFrame* frame = nullptr;
};

}  // namespace sitewindow
