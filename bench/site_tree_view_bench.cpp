// Rebuilding the site tree view for a site of 5,000 pages with 20 links
// each (goal: 300 ms or less), as every crawl end and display option does;
// with the detail and list views' refills beside it, and a peer written
// with Qt's own containers and tree widget doing the same work. Then End
// in a 5,000-page chain's list and Page Titles, beside QTreeWidgets.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/ui/qt_ui.h"
#include "site/site_map_doc.h"
#include "offscreen_main.h"

namespace {

constexpr int kPages = 5000;
constexpr int kLinks = 20;

// Pages p0..p4999 below one folder; every page links to 20 others, some
// missing, with a title each.
void FillSite(CSiteMapDoc& doc) {
  doc.m_strStartPage = doc.m_strSelectedPage = "/site/p0.htm";
  for (int i = 0; i < kPages; ++i) {
    const std::string key = "/site/p" + std::to_string(i) + ".htm";
    const size_t index = doc.RecordPage(key);
    for (int k = 0; k < kLinks; ++k) {
      doc.m_arrLinkLists[index]->links.push_back("/site/p" + std::to_string((i * 7 + k * 13 + 1) % (kPages + 50)) +
                                                 ".htm");
      doc.m_arrKindLists[index]->kinds.push_back(LINK_KIND_PLAIN);
    }
    doc.m_mapPageFlags[key] = 0;
    doc.m_mapTitles[key] = "Page " + std::to_string(i);
  }
  for (int i = kPages; i < kPages + 50; ++i) doc.m_arrMissingFiles.push_back("/site/p" + std::to_string(i) + ".htm");
}

template <class V>
void Rebuild(benchmark::State& state) {
  CSiteMapDoc doc;
  FillSite(doc);
  V view;
  // The pictures the views show, as in the program.
  plat::ImageList images(24, 24);
  if (images.AddBitmapStrip(PV_SOURCE_DIR "/res/bitmaps/258.png", plat::RGB(255, 255, 255)) != 37)
    state.SkipWithError("the site pictures are missing");
  if constexpr (!std::is_same_v<V, CSiteListView>) view.GetTreeCtrl().SetImageList(&images);
  doc.AddView(&view);
  for (auto _ : state) view.OnUpdate(nullptr, {}, nullptr);
  doc.RemoveView(&view);
}

void BM_RebuildSiteTree5000(benchmark::State& state) { Rebuild<CSiteMapView>(state); }

// The peer: the same site as Qt lists, the pages that open found level by
// level with a QSet (what any tree of this site must decide), and the rows
// shown filled into a QTreeWidget.
void BM_QTreeWidgetSameRows(benchmark::State& state) {
  QHash<QString, QStringList> site;
  for (int i = 0; i < kPages; ++i) {
    QStringList& links = site["/site/p" + QString::number(i) + ".htm"];
    for (int k = 0; k < kLinks; ++k) links.push_back("/site/p" + QString::number((i * 7 + k * 13 + 1) % (kPages + 50)) + ".htm");
  }
  const QString start = "/site/p0.htm";
  QTreeWidget tree;
  const QIcon icon(PV_SOURCE_DIR "/res/bitmaps/258.png");
  for (auto _ : state) {
    QSet<QString> opened{start};
    QHash<QString, QString> openerOf;
    QStringList level{start}, next;
    while (!level.isEmpty()) {
      for (const QString& page : level)
        for (const QString& link : site.value(page))
          if (site.contains(link) && !opened.contains(link)) {
            opened.insert(link);
            openerOf.insert(link, page);
            next.push_back(link);
          }
      level = std::exchange(next, {});
    }
    tree.clear();
    auto* root = new QTreeWidgetItem(QStringList{"p0.htm, Page 0"});
    root->setIcon(0, icon);
    for (const QString& link : site.value(start)) {
      auto* item = new QTreeWidgetItem(root, QStringList{link.mid(6) + ", Page"});
      item->setIcon(0, icon);
      if (openerOf.value(link) == start) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    tree.addTopLevelItem(root);
    root->setExpanded(true);
    benchmark::DoNotOptimize(openerOf.size());
  }
}

void BM_RefillSiteList5000(benchmark::State& state) { Rebuild<CSiteListView>(state); }

// A site that is one long chain of 5,000 pages: each links on to the next
// and back to `links - 1` earlier ones.
std::string ChainPage(int i) { return "/site/p" + std::to_string(i) + ".htm"; }
void FillChain(CSiteMapDoc& doc, int links) {
  doc.m_strStartPage = doc.m_strSelectedPage = ChainPage(0);
  for (int i = 0; i < kPages; ++i) {
    const std::string key = ChainPage(i);
    const size_t index = doc.RecordPage(key);
    for (int k = 0; k < links; ++k) {
      const int to = k == 0 ? (i + 1) % kPages : (i * 7 + k * 13) % (i + 1);
      doc.m_arrLinkLists[index]->links.push_back(ChainPage(to));
      doc.m_arrKindLists[index]->kinds.push_back(LINK_KIND_PLAIN);
    }
    doc.m_mapPageFlags[key] = 0;
    doc.m_mapTitles[key] = "Page " + std::to_string(i);
  }
}

// With its last page selected, the rebuild makes every item down the chain
// to show it, so its cost must stay linear in the chain.
void BM_RebuildShowingTheEndOfA5000PageChain(benchmark::State& state) {
  CSiteMapDoc doc;
  FillChain(doc, kLinks);
  doc.m_strSelectedPage = ChainPage(kPages - 1);
  CSiteMapView view;
  doc.AddView(&view);
  for (auto _ : state) view.OnUpdate(nullptr, {}, nullptr);
  doc.RemoveView(&view);
}

// The window of the site tree's panes, shown as in the program, so that the
// trees lay out and paint what they show.
struct ShownPanes {
  plat::ImageList images{24, 24};
  explicit ShownPanes(benchmark::State& state) {
    if (images.AddBitmapStrip(PV_SOURCE_DIR "/res/bitmaps/258.png", plat::RGB(255, 255, 255)) != 37)
      state.SkipWithError("the site pictures are missing");
  }
  void Show(plat::TreeCtrl& tree, int x) {
    tree.SetImageList(&images);
    tree.ModifyStyle(0, plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT);
    QWidget* w = plat::WidgetOf(tree);
    w->setGeometry(x, 0, 500, 600);
    w->show();
  }
};

// End in the file list of a chain site: the list's last row is the chain's
// last page, which the tree then shows (making the items down to it) and
// selects, and the detail view shows; until the window has painted. As in
// the window, the items each branch above it has below the window are made
// afterwards, in slices: their time is the counter "rest_ms" (untimed), and
// the slices "rest_slices".
void BM_EndOfA5000PageChain(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  CSiteMapDoc doc;
  FillChain(doc, links);
  CSiteMapView tree;
  tree.m_bSliceItemsWithoutWindow = true;
  double restMs = 0, restSlices = 0;
  CSiteDetailView detail;
  ShownPanes panes(state);
  panes.Show(tree.GetTreeCtrl(), 0);
  panes.Show(detail.GetTreeCtrl(), 500);
  doc.AddView(&tree);
  doc.AddView(&detail);
  const std::string last = ChainPage(kPages - 1);
  for (auto _ : state) {
    state.PauseTiming();
    doc.m_strSelectedPage = doc.m_strStartPage;
    doc.UpdateAllViews(nullptr);
    QApplication::processEvents();
    state.ResumeTiming();
    if (!tree.ShowPageItem(last)) state.SkipWithError("the chain's end is not in the tree");
    QApplication::processEvents();
    state.PauseTiming();
    const auto restStart = std::chrono::steady_clock::now();
    for (bool more = true; more; ++restSlices) {
      more = tree.MakeItemSlice();
      QApplication::processEvents();
    }
    restMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - restStart).count();
    state.ResumeTiming();
  }
  if (doc.m_strSelectedPage != last) state.SkipWithError("the chain's end was not selected");
  if (tree.GetTreeCtrl().GetCount() != static_cast<int>(tree.m_mapItemLinks.size()) + 1 ||
      tree.m_mapItemLinks.size() < static_cast<size_t>((kPages - 1) * links))
    state.SkipWithError("items of the chain were not made");
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["rest_ms"] = restMs / n;
  state.counters["rest_slices"] = restSlices / n;
  doc.RemoveView(&detail);
  doc.RemoveView(&tree);
}

// The peer: a QTreeWidget that holds the start page and its links, made the
// plain way (an item made under its parent, with its label and picture),
// goes down the same chain: under each page's item the items of its links,
// the next page's first; then the chain's end selected and scrolled to.
void BM_QTreeWidgetDownTheSameChain(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  QTreeWidget tree;
  tree.setHeaderHidden(true);
  tree.setIconSize(QSize(24, 24));
  tree.setGeometry(0, 0, 500, 600);
  tree.show();
  const QIcon icon(PV_SOURCE_DIR "/res/bitmaps/258.png");
  auto label = [](int i) { return "p" + QString::number(i) + ".htm, Page " + QString::number(i); };
  auto addLinks = [&](QTreeWidgetItem* parent, int i) {
    QTreeWidgetItem* next = nullptr;
    for (int k = 0; k < links; ++k) {
      const int to = k == 0 ? (i + 1) % kPages : (i * 7 + k * 13) % (i + 1);
      auto* item = new QTreeWidgetItem(parent, QStringList{label(to)});
      item->setIcon(0, icon);
      if (k == 0) next = item;
    }
    return next;
  };
  for (auto _ : state) {
    state.PauseTiming();
    tree.clear();
    auto* root = new QTreeWidgetItem(&tree, QStringList{label(0)});
    root->setIcon(0, icon);
    QTreeWidgetItem* at = addLinks(root, 0);
    root->setExpanded(true);
    QApplication::processEvents();
    state.ResumeTiming();
    for (int i = 1; i < kPages; ++i) at = addLinks(at, i);
    tree.setCurrentItem(at);
    tree.scrollToItem(at);
    QApplication::processEvents();
  }
}

// View > Page Titles, off and on again, on a 5,000-page site whose tree
// shows the start page's links: every view's labels change.
void BM_PageTitlesOn5000PageTree(benchmark::State& state) {
  CSiteMapDoc doc;
  FillSite(doc);
  CSiteMapView tree;
  CSiteDetailView detail;
  CSiteListView list;
  ShownPanes panes(state);
  panes.Show(tree.GetTreeCtrl(), 0);
  panes.Show(detail.GetTreeCtrl(), 500);
  QWidget* rows = plat::WidgetOf(list.GetListCtrl());
  rows->setGeometry(1000, 0, 500, 600);
  rows->show();
  list.GetListCtrl().InsertColumn(0, "Filename", plat::LVCFMT_LEFT, 250);
  list.GetListCtrl().InsertColumn(1, "Title", plat::LVCFMT_LEFT, 250);
  doc.AddView(&tree);
  doc.AddView(&detail);
  doc.AddView(&list);
  doc.UpdateAllViews(nullptr);
  QApplication::processEvents();
  for (auto _ : state) {
    tree.OnCmdMsg(33190, plat::CmdPhase::Execute, nullptr);
    QApplication::processEvents();
  }
  if (doc.m_bShowTitles != (state.iterations() % 2 ? 0 : 1)) state.SkipWithError("Page Titles did not toggle");
  doc.RemoveView(&list);
  doc.RemoveView(&detail);
  doc.RemoveView(&tree);
}

// The peer: QTreeWidgets holding the same items (the start page with its
// links, and the same in the detail pane) relabelled in place.
void BM_QTreeWidgetRelabelSameItems(benchmark::State& state) {
  QTreeWidget tree, detail;
  int x = 0;
  for (QTreeWidget* t : {&tree, &detail}) {
    t->setHeaderHidden(true);
    t->setIconSize(QSize(24, 24));
    t->setGeometry(x, 0, 500, 600);
    x += 500;
    auto* root = new QTreeWidgetItem(t, QStringList{"p0.htm, Page 0"});
    for (int k = 0; k < kLinks; ++k) new QTreeWidgetItem(root, QStringList{"p" + QString::number((k * 13 + 1) % (kPages + 50)) + ".htm"});
    root->setExpanded(true);
    t->show();
  }
  QApplication::processEvents();
  bool titles = true;
  for (auto _ : state) {
    titles = !titles;
    for (QTreeWidget* t : {&tree, &detail})
      for (QTreeWidgetItemIterator it(t); *it; ++it) {
        const QString text = (*it)->text(0);
        const qsizetype comma = text.indexOf(',');
        const QString name = comma < 0 ? text : text.left(comma);
        (*it)->setText(0, titles ? name + ", Page " + name.mid(1, name.size() - 5) : name);
      }
    QApplication::processEvents();
  }
}

// View > Page Titles, off and on again, on the tree the chain's last page
// was shown in: every item down the chain made (a hundred thousand), a few
// of them in the window.
void BM_PageTitlesOnTheEndOfA5000PageChain(benchmark::State& state) {
  CSiteMapDoc doc;
  FillChain(doc, kLinks);
  CSiteMapView tree;
  ShownPanes panes(state);
  panes.Show(tree.GetTreeCtrl(), 0);
  doc.AddView(&tree);
  doc.UpdateAllViews(nullptr);
  if (!tree.ShowPageItem(ChainPage(kPages - 1))) state.SkipWithError("the chain's end is not in the tree");
  QApplication::processEvents();
  state.counters["items"] = static_cast<double>(tree.GetTreeCtrl().GetCount());
  for (auto _ : state) {
    tree.OnCmdMsg(33190, plat::CmdPhase::Execute, nullptr);
    QApplication::processEvents();
  }
  doc.RemoveView(&tree);
}

// The peer: a QTreeWidget holding the same items down the same chain,
// relabelled in place with the model quiet and the window drawn again once
// (told item by item, the view takes seconds over a chain this deep).
void BM_QTreeWidgetRelabelTheSameChain(benchmark::State& state) {
  QTreeWidget tree;
  tree.setHeaderHidden(true);
  tree.setIconSize(QSize(24, 24));
  tree.setGeometry(0, 0, 500, 600);
  tree.show();
  auto label = [](int i) { return "p" + QString::number(i) + ".htm, Page " + QString::number(i); };
  QTreeWidgetItem* at = new QTreeWidgetItem(&tree, QStringList{label(0)});
  for (int i = 0; i < kPages - 1; ++i) {
    QTreeWidgetItem* next = nullptr;
    for (int k = 0; k < kLinks; ++k) {
      const int to = k == 0 ? i + 1 : (i * 7 + k * 13) % (i + 1);
      auto* item = new QTreeWidgetItem(at, QStringList{label(to)});
      if (k == 0) next = item;
    }
    at = next;
  }
  tree.setCurrentItem(at);
  tree.scrollToItem(at);
  QApplication::processEvents();
  int items = 0;
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) ++items;
  state.counters["items"] = items;
  bool titles = true;
  for (auto _ : state) {
    titles = !titles;
    {
      const QSignalBlocker quiet(tree.model());
      for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        const QString text = (*it)->text(0);
        const qsizetype comma = text.indexOf(',');
        const QString name = comma < 0 ? text : text.left(comma);
        (*it)->setText(0, titles ? name + ", Page " + name.mid(1, name.size() - 5) : name);
      }
    }
    tree.viewport()->update();
    QApplication::processEvents();
  }
}

void BM_RebuildDetailOfStartPage(benchmark::State& state) { Rebuild<CSiteDetailView>(state); }

BENCHMARK(BM_RebuildSiteTree5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTreeWidgetSameRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillSiteList5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildDetailOfStartPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildShowingTheEndOfA5000PageChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndOfA5000PageChain)->Arg(1)->Arg(kLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTreeWidgetDownTheSameChain)->Arg(1)->Arg(kLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTitlesOn5000PageTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTreeWidgetRelabelSameItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTitlesOnTheEndOfA5000PageChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTreeWidgetRelabelTheSameChain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks<QApplication>(argc, argv, {{"BM_RebuildSiteTree5000", "BM_QTreeWidgetSameRows"},
                                                      {"BM_EndOfA5000PageChain", "BM_QTreeWidgetDownTheSameChain"},
                                                      {"BM_PageTitlesOn5000PageTree", "BM_QTreeWidgetRelabelSameItems"},
                                                      {"BM_PageTitlesOnTheEndOfA5000PageChain",
                                                       "BM_QTreeWidgetRelabelTheSameChain"}});
}
