// Opening a 10 MB page beside QTextEdit, each pair in the same run, each
// iteration one open (neither side's teardown is timed):
// - the first screen: a new document and page view take the page's text,
//   lay it out as the view in a window does (down to the screen shown; the
//   rest waits for the slices laid out while the window is idle) and paint
//   one screen, against a new QTextEdit of the same size given the page by
//   setHtml and its first screen painted (it lays out what it shows, and the
//   rest on its own timer);
// - the whole layout: the same open, then every slice to the page's end,
//   against the same QTextEdit's document laid out to its end. The peer takes
//   about a minute here: one iteration each.
// - a key typed as soon as the page shows: a click in its first screen and a
//   character typed there, against QTextEdit's cursor placed and a
//   character inserted at the same point, each to its repainted screen;
//   also with the source view beside the page view, as the window opens it
//   once the page shows (its first screen shown, its lines below walked
//   later), against the same QTextEdit.
// On the generated sample page (headings, paragraphs, a list and a small
// table, repeated), whose layout can stop between any two of its tables.
// The iterations after the first find the heap the earlier ones grew: the
// first open in a new process is printed apart for each side before the
// benchmarks run (the whole layout of QTextEdit's only in the benchmark).
// So is the peak memory of opening the 1 MB sample page, laid out to its
// end and its first screen painted, in a new process for each side: the
// process's highest resident size, all of it (the libraries' and the
// application's too, as a user sees the program's memory).
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QTextCursor>
#include <QTextEdit>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "new_process.h"
#include "offscreen_main.h"
#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_map_tables.h"
#include "page_samples.h"
#include "platform/gdi/qt_dc.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

const std::string& TenMegabytePage() {
  static const std::string page = MakePage(10 << 20);
  return page;
}

struct OpenedPage {
  CQuorinDoc doc;
  CQuorinView view;
  std::unique_ptr<CSourceView> source;  // only with `withSource`
  explicit OpenedPage(const std::string& html, bool withSource = false) {
    FillTagMaps();
    doc.AddView(&view);
    // As in a window: the view of a long page lays it out in slices.
    view.SetLayoutSlicing({.withoutWindow = true});
    view.SetClientSize(kWidth, kHeight);
    doc.SetText(html, static_cast<int>((html.size() / 1024 + 1) * 1024));
    view.OnUpdate(nullptr, {}, nullptr);
    if (!withSource) return;
    source = std::make_unique<CSourceView>();
    doc.AddView(source.get());
    source->SetClientSize(kWidth, kHeight);
    source->OnInitialUpdate();
  }
  ~OpenedPage() {
    if (source) doc.RemoveView(source.get());
    doc.RemoveView(&view);
  }
  void PaintScreen(QImage& image) {
    auto dc = plat::MakeImageDc(&image);
    view.PaintPage(*dc, {0, 0, kWidth, kHeight});
  }
};

// `whole`: every slice laid out too, to the page's end.
void ParvelleOpen(benchmark::State& state, bool whole) {
  const std::string& html = TenMegabytePage();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::unique_ptr<OpenedPage> p;
  int slices = 0;
  for (auto _ : state) {
    if (p) {
      state.PauseTiming();
      p.reset();
      state.ResumeTiming();
    }
    p = std::make_unique<OpenedPage>(html);
    p->PaintScreen(image);
    while (whole && p->view.LayOutNextSlice()) ++slices;
  }
  state.counters["slices"] = benchmark::Counter(slices, benchmark::Counter::kAvgIterations);
  state.counters["tokens"] = p->view.m_Page.m_nTokenCount;
  state.counters["height"] = p->view.GetTotalSize().cy;
  state.counters["unfinished"] = p->view.IsLayoutUnfinished();
}

void BM_ParvelleOpenFirstScreen(benchmark::State& state) { ParvelleOpen(state, false); }
void BM_ParvelleOpenWholeLayout(benchmark::State& state) { ParvelleOpen(state, true); }

// `whole`: its document laid out to the end too.
void QTextEditOpen(benchmark::State& state, bool whole) {
  const QString html = QString::fromLatin1(TenMegabytePage());
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::unique_ptr<QTextEdit> edit;
  for (auto _ : state) {
    if (edit) {
      state.PauseTiming();
      edit.reset();
      state.ResumeTiming();
    }
    edit = std::make_unique<QTextEdit>();
    edit->resize(kWidth, kHeight);
    edit->setHtml(html);
    edit->viewport()->render(&image);
    if (whole) benchmark::DoNotOptimize(edit->document()->documentLayout()->documentSize());
  }
}

void BM_QTextEditOpenFirstScreen(benchmark::State& state) { QTextEditOpen(state, false); }
void BM_QTextEditOpenWholeLayout(benchmark::State& state) { QTextEditOpen(state, true); }

// A click in the middle of the first screen and a key typed there as soon as
// the 10 MB page shows (its slices not yet run), to the repainted screen:
// each iteration opens the page anew (not timed). Beside QTextEdit given
// the page by setHtml and its first screen painted, then the cursor placed
// at the same point, a character inserted and the screen painted again.
// `withSource`: the source view beside the page view.
void ParvelleKeyAfterFirstScreen(benchmark::State& state, bool withSource) {
  const std::string& html = TenMegabytePage();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  const plat::Point middle{kWidth / 2, kHeight / 2};
  bool laidOutWhole = false;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<OpenedPage>(html, withSource);
    p->PaintScreen(image);
    state.ResumeTiming();
    p->view.OnLButtonDown(0, middle);
    p->view.OnLButtonUp(0, middle);
    p->view.OnChar('x', 1, 0);
    p->PaintScreen(image);
    state.PauseTiming();
    laidOutWhole = laidOutWhole || !p->view.IsLayoutUnfinished();
    p.reset();
    state.ResumeTiming();
  }
  state.counters["laid_out_whole"] = laidOutWhole;
}

void BM_ParvelleKeyAfterFirstScreen(benchmark::State& state) { ParvelleKeyAfterFirstScreen(state, false); }
void BM_ParvelleKeyBesideSourceAfterFirstScreen(benchmark::State& state) { ParvelleKeyAfterFirstScreen(state, true); }

void BM_QTextEditKeyAfterFirstScreen(benchmark::State& state) {
  const QString html = QString::fromLatin1(TenMegabytePage());
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    state.PauseTiming();
    auto edit = std::make_unique<QTextEdit>();
    edit->resize(kWidth, kHeight);
    edit->setHtml(html);
    edit->viewport()->render(&image);
    state.ResumeTiming();
    QTextCursor cursor = edit->cursorForPosition(QPoint(kWidth / 2, kHeight / 2));
    edit->setTextCursor(cursor);
    cursor.insertText(QStringLiteral("x"));
    edit->viewport()->render(&image);
    state.PauseTiming();
    edit.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_ParvelleOpenFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextEditOpenFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParvelleOpenWholeLayout)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QTextEditOpenWholeLayout)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParvelleKeyAfterFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParvelleKeyBesideSourceAfterFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QTextEditKeyAfterFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first screen and the whole layout of one open in a new process.
struct FirstOpen {
  Spent firstScreen, whole;
};

void PrintFirstOpensInNewProcesses(int argc, char** argv) {
  const FirstOpen ours = InNewProcess<QApplication>(argc, argv, [] {
    const std::string& html = TenMegabytePage();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const Clocks start;
    OpenedPage p(html);
    p.PaintScreen(image);
    const Spent firstScreen = start.Since();
    while (p.view.LayOutNextSlice()) {
    }
    return FirstOpen{firstScreen, start.Since()};
  });
  const Spent peer = InNewProcess<QApplication>(argc, argv, [] {
    const QString html = QString::fromLatin1(TenMegabytePage());
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const Clocks start;
    QTextEdit edit;
    edit.resize(kWidth, kHeight);
    edit.setHtml(html);
    edit.viewport()->render(&image);
    return start.Since();
  });
  std::printf("first open of the 10 MB page in a new process: Parvelle first screen cpu %.1f ms wall %.1f ms, "
              "whole layout cpu %.1f ms wall %.1f ms; QTextEdit first screen cpu %.1f ms wall %.1f ms; "
              "first screens' ratio wall %.3fx\n",
              ours.firstScreen.cpu, ours.firstScreen.wall, ours.whole.cpu, ours.whole.wall, peer.cpu, peer.wall,
              peer.wall > 0 ? ours.firstScreen.wall / peer.wall : 0.0);
  std::fflush(stdout);
}

// The highest resident size of this process so far, in kilobytes.
long PeakResidentKilobytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  long kilobytes = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
  std::fclose(status);
  return kilobytes;
}

void PrintPeakMemoryInNewProcesses(int argc, char** argv) {
  const long ours = InNewProcess<QApplication>(argc, argv, [] {
    const std::string html = MakePage(1 << 20);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    OpenedPage p(html);
    while (p.view.LayOutNextSlice()) {
    }
    p.PaintScreen(image);
    return PeakResidentKilobytes();
  });
  const long peer = InNewProcess<QApplication>(argc, argv, [] {
    const QString html = QString::fromLatin1(MakePage(1 << 20));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QTextEdit edit;
    edit.resize(kWidth, kHeight);
    edit.setHtml(html);
    benchmark::DoNotOptimize(edit.document()->documentLayout()->documentSize());
    edit.viewport()->render(&image);
    return PeakResidentKilobytes();
  });
  std::printf("peak memory of opening the 1 MB page in a new process (laid out to its end): Parvelle %.1f MB, "
              "QTextEdit %.1f MB, ratio %.3fx\n",
              ours / 1024.0, peer / 1024.0, peer > 0 ? static_cast<double>(ours) / static_cast<double>(peer) : 0.0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  PrintFirstOpensInNewProcesses(argc, argv);
  PrintPeakMemoryInNewProcesses(argc, argv);
  return RunOffscreenBenchmarks<QApplication>(
      argc, argv,
      {{"BM_ParvelleOpenFirstScreen", "BM_QTextEditOpenFirstScreen"},
       {"BM_ParvelleOpenWholeLayout", "BM_QTextEditOpenWholeLayout"},
       {"BM_ParvelleKeyAfterFirstScreen", "BM_QTextEditKeyAfterFirstScreen"},
       {"BM_ParvelleKeyBesideSourceAfterFirstScreen", "BM_QTextEditKeyAfterFirstScreen"}});
}
