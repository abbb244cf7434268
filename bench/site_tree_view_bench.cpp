// Rebuilding the site tree view for a site of 5,000 pages with 20 links
// each (goal: 300 ms or less), as every crawl end and display option does;
// with the detail and list views' refills beside it, and a peer written
// with Qt's own containers and tree widget doing the same work.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTreeWidget>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>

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

// A site that is one long chain (each page links on to the next, and back to
// earlier ones) with its last page selected: the rebuild makes every item
// down the chain to show it, so its cost must stay linear in the chain.
void BM_RebuildShowingTheEndOfA5000PageChain(benchmark::State& state) {
  CSiteMapDoc doc;
  doc.m_strStartPage = "/site/p0.htm";
  doc.m_strSelectedPage = "/site/p" + std::to_string(kPages - 1) + ".htm";
  for (int i = 0; i < kPages; ++i) {
    const std::string key = "/site/p" + std::to_string(i) + ".htm";
    const size_t index = doc.RecordPage(key);
    for (int k = 0; k < kLinks; ++k) {
      const int to = k == 0 ? (i + 1) % kPages : (i * 7 + k * 13) % (i + 1);
      doc.m_arrLinkLists[index]->links.push_back("/site/p" + std::to_string(to) + ".htm");
      doc.m_arrKindLists[index]->kinds.push_back(LINK_KIND_PLAIN);
    }
    doc.m_mapPageFlags[key] = 0;
    doc.m_mapTitles[key] = "Page " + std::to_string(i);
  }
  CSiteMapView view;
  doc.AddView(&view);
  for (auto _ : state) view.OnUpdate(nullptr, {}, nullptr);
  doc.RemoveView(&view);
}
void BM_RebuildDetailOfStartPage(benchmark::State& state) { Rebuild<CSiteDetailView>(state); }

BENCHMARK(BM_RebuildSiteTree5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTreeWidgetSameRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillSiteList5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildDetailOfStartPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildShowingTheEndOfA5000PageChain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks<QApplication>(argc, argv, {{"BM_RebuildSiteTree5000", "BM_QTreeWidgetSameRows"}});
}
