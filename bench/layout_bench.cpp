// A full re-layout of a generated page plus the paint of one screen of it,
// at 100 KB and 1 MB, beside QTextDocument's setHtml and layout of the same
// HTML in the same run.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>

#include <cstdlib>
#include <string>

#include "page_samples.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_map_tables.h"
#include "page/view/tag_maps.h"
#include "platform/gdi/qt_dc.h"
#include "offscreen_main.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

void InstallMaps() {
  FillTagMaps();  // every tag of the page handled, tables included
}

void BM_ParvelleLayoutAndPaint(benchmark::State& state) {
  InstallMaps();
  const std::string html = MakePage(static_cast<size_t>(state.range(0)));
  CQuorinDoc doc;
  CQuorinView view;
  doc.AddView(&view);
  doc.SetText(html, static_cast<int>((html.size() / 1024 + 1) * 1024));
  view.SetClientSize(kWidth, kHeight);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    view.OnUpdate(nullptr, {}, nullptr);
    auto dc = plat::MakeImageDc(&image);
    view.PaintPage(*dc, {0, 0, kWidth, kHeight});
  }
  state.counters["tokens"] = view.m_Page.m_nTokenCount;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
  doc.RemoveView(&view);
}

void BM_QTextDocumentLayout(benchmark::State& state) {
  const QString html = QString::fromLatin1(MakePage(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    QTextDocument doc;
    doc.setHtml(html);
    doc.setTextWidth(kWidth);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * html.size());
}

BENCHMARK(BM_ParvelleLayoutAndPaint)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextDocumentLayout)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks<QGuiApplication>(argc, argv); }
