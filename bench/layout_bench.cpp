// Page layout beside QTextDocument, each pair in the same run:
// - re-layout + paint after a width change: the document kept, the view made
//   800 or 790 pixels wide in turn (the whole page laid out again) and one
//   screen painted, against QTextDocument with its document kept, its text
//   width set to 800 or 790 in turn, laid out and one screen drawn;
// - re-layout + paint after an edit: one character (of words and spaces)
//   typed in the middle of the page, then the whole page laid out as the edit leaves it (the text
//   changed under every measure and tag the view kept; no resumed layout)
//   and one screen painted, against QTextDocument with the character
//   inserted, its contents marked dirty, laid out and one screen drawn;
// - typing: words and spaces typed in the middle of the page a character an
//   iteration, each laid out as the
//   view lays out a typed key (resumed from the last point before the edit)
//   and the screen at the caret painted, against QTextDocument's insertText
//   with its own incremental layout and the same screen drawn;
// - first layout: a new document and view, SetText + the first layout + one
//   screen, against a new QTextDocument, setHtml + layout + one screen (what
//   opening a page costs; neither side's teardown is timed). The iterations
//   after the first find the heap the earlier ones grew: the first layout in
//   a new process is printed apart for each side before the benchmarks run
//   (CPU and wall time, one process per side and page).
// Each benchmark also reports its slowest iteration's wall time.
// On three kinds of page: the mixed sample page (100 KB, 1 MB), reference
// pages in layout tables as documentation generators write them (100 KB,
// 1 MB), and a 900 KB reference page whose whole text sits in one cell.
// Saved pages are measured the same way when PV_BENCH_PAGES names them
// (paths separated by ':'), each as "file:<name>".
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "new_process.h"
#include "offscreen_main.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_map_tables.h"
#include "page_samples.h"
#include "platform/gdi/qt_dc.h"
#include "reference_pages.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

enum PageKind { kSample = 0, kFramedReference = 1, kSingleCellReference = 2 };

std::string MakeBenchPage(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(1));
  switch (state.range(0)) {
    case kFramedReference: return MakeFramedReferencePage(size);
    case kSingleCellReference: return MakeSingleCellReferencePage(size);
    default: return MakePage(size);
  }
}

int BufferSize(const std::string& html) { return static_cast<int>((html.size() / 1024 + 1) * 1024); }

struct PageViewOf {
  CQuorinDoc doc;
  CQuorinView view;
  PageViewOf() {
    FillTagMaps();  // every tag of the page handled, tables included
    doc.AddView(&view);
  }
  ~PageViewOf() { doc.RemoveView(&view); }
  void PaintScreen(QImage& image) {
    auto dc = plat::MakeImageDc(&image);
    view.PaintPage(*dc, {0, 0, kWidth, kHeight});
  }
};

// `keptBefore`, `reusedBefore`: the view's counts of tables laid out from a
// kept measuring run, and of nested tables solved without a second
// measuring run, before the loop.
void Describe(benchmark::State& state, const std::string& html, const CQuorinView& view, int keptBefore,
              int reusedBefore) {
  const auto perIteration = [&](int count) { return static_cast<double>(count) / static_cast<double>(state.iterations()); };
  state.counters["kept_tables_per_iteration"] = perIteration(view.GetKeptTableMeasureCount() - keptBefore);
  state.counters["nested_reused_per_iteration"] = perIteration(view.GetReusedNestedMeasureCount() - reusedBefore);
  state.counters["tokens"] = view.m_Page.m_nTokenCount;
  state.counters["height"] = view.GetTotalSize().cy;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}

// The two widths a width-change iteration alternates between.
constexpr int kNarrowerWidth = kWidth - 10;
int IterationWidth(int64_t iteration) { return iteration % 2 == 0 ? kNarrowerWidth : kWidth; }

enum class Relayout { kWidthChanged, kEdited };

// A text byte near the middle of the page, inside a word of its text.
int MiddleOfText(const std::string& html) {
  size_t at = html.size() / 2;
  while (at < html.size()) {
    if (html[at] == '<') at = html.find('>', at);
    else if (std::isalpha(static_cast<unsigned char>(html[at])) && at > 0 && html[at - 1] != '&') return static_cast<int>(at + 1);
    if (at == std::string::npos) break;
    ++at;
  }
  return static_cast<int>(html.size() / 2);
}

// One timed iteration, a function of its own so that a profiler can count
// exactly what it runs (valgrind --tool=callgrind --toggle-collect='*RelayoutIteration*').
[[gnu::noinline]] void RelayoutIteration(PageViewOf& p, QImage& image, Relayout kind, int64_t& iteration) {
  if (kind == Relayout::kWidthChanged) {
    p.view.SetClientSize(IterationWidth(iteration++), kHeight);  // lays the page out at the new width
  } else {
    p.view.OnChar(static_cast<unsigned char>(TypedAt(iteration++)), 1, 0);  // no window: the layout runs at once
  }
  p.PaintScreen(image);
}

// The wall time of the slowest iteration: a mean hides the one key in many
// that stalls (a list copied whole when it outgrows its room), which is the
// key a user feels.
class SlowestIteration {
 public:
  void Start() { start_ = std::chrono::steady_clock::now(); }
  void Stop() { slowest_ = std::max(slowest_, std::chrono::steady_clock::now() - start_); }
  void Report(benchmark::State& state) const {
    state.counters["slowest_iteration_ms"] = std::chrono::duration<double, std::milli>(slowest_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::duration slowest_{};
};

// `resumed`: an edit's layout goes on from the last resumable point before
// it, as the view lays out a typed key; otherwise the whole page is laid out.
void ParvelleRelayoutAndPaint(benchmark::State& state, const std::string& html, Relayout kind, bool resumed = false) {
  PageViewOf p;
  p.doc.SetText(html, BufferSize(html) + (1 << 16));
  p.view.SetClientSize(kWidth, kHeight);
  p.view.EnableResumedLayout(resumed);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  p.view.OnUpdate(nullptr, {}, nullptr);  // the scroll bars settled before the loop
  p.view.m_Page.m_nCaret = MiddleOfText(html);
  const int layoutsBefore = p.view.GetFullLayoutCount();
  const int keptBefore = p.view.GetKeptTableMeasureCount(), reusedBefore = p.view.GetReusedNestedMeasureCount();
  int64_t iteration = 0;
  SlowestIteration slowest;
  for (auto _ : state) {
    slowest.Start();
    RelayoutIteration(p, image, kind, iteration);
    slowest.Stop();
  }
  slowest.Report(state);
  state.counters["layouts_per_iteration"] =
      static_cast<double>(p.view.GetFullLayoutCount() - layoutsBefore) / static_cast<double>(state.iterations());
  Describe(state, html, p.view, keptBefore, reusedBefore);
}

// QTextDocument's layout, forced to the end, and one screen drawn from `top`.
void QtLayoutAndDraw(QTextDocument& doc, QImage& image, qreal top = 0) {
  benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  QPainter painter(&image);
  painter.translate(0, -top);
  doc.drawContents(&painter, QRectF(0, top, kWidth, kHeight));
}

// `ownLayout`: after an edit QTextDocument lays out what the insertion
// changed, as it does by itself; otherwise its whole contents are marked dirty.
void QTextDocumentRelayoutAndPaint(benchmark::State& state, const std::string& html, Relayout kind,
                                   bool ownLayout = false) {
  QTextDocument doc;
  doc.setHtml(QString::fromLatin1(html));
  doc.setTextWidth(kWidth);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QtLayoutAndDraw(doc, image);
  QTextCursor cursor(&doc);
  cursor.setPosition(doc.characterCount() / 2);
  // An edit shows the screen around the caret; a width change the top one.
  const qreal top = kind == Relayout::kEdited
                        ? std::max(0.0, doc.documentLayout()->blockBoundingRect(cursor.block()).top() - kHeight / 2)
                        : 0.0;
  int64_t iteration = 0;
  SlowestIteration slowest;
  for (auto _ : state) {
    slowest.Start();
    if (kind == Relayout::kWidthChanged) {
      doc.setTextWidth(IterationWidth(iteration++));
    } else {
      cursor.insertText(QString(QChar::fromLatin1(TypedAt(iteration++))));
      if (!ownLayout) doc.markContentsDirty(0, doc.characterCount());
    }
    QtLayoutAndDraw(doc, image, top);
    slowest.Stop();
  }
  slowest.Report(state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}

void ParvelleFirstLayout(benchmark::State& state, const std::string& html) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::unique_ptr<PageViewOf> p;
  for (auto _ : state) {
    if (p) {
      state.PauseTiming();
      p.reset();
      state.ResumeTiming();
    }
    // A new view, as a page opened: nothing of an earlier layout serves, nor
    // the room an earlier view's walks grew.
    p = std::make_unique<PageViewOf>();
    p->view.SetClientSize(kWidth, kHeight);
    p->doc.SetText(html, BufferSize(html));
    p->view.OnUpdate(nullptr, {}, nullptr);
    p->PaintScreen(image);
  }
  Describe(state, html, p->view, 0, 0);
}

void QTextDocumentFirstLayout(benchmark::State& state, const std::string& bytes) {
  const QString html = QString::fromLatin1(bytes);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::unique_ptr<QTextDocument> doc;
  for (auto _ : state) {
    if (doc) {
      state.PauseTiming();
      doc.reset();
      state.ResumeTiming();
    }
    doc = std::make_unique<QTextDocument>();
    doc->setHtml(html);
    doc->setTextWidth(kWidth);
    QtLayoutAndDraw(*doc, image);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * html.size());
}

void PageArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "bytes"});
  b->Args({kSample, 100 << 10})->Args({kSample, 1 << 20});
  b->Args({kFramedReference, 100 << 10})->Args({kFramedReference, 1 << 20});
  b->Args({kSingleCellReference, 900 << 10});
  b->Unit(benchmark::kMillisecond);
}

void ParvelleWidthChange(benchmark::State& state, const std::string& html) {
  ParvelleRelayoutAndPaint(state, html, Relayout::kWidthChanged);
}
void QTextDocumentWidthChange(benchmark::State& state, const std::string& html) {
  QTextDocumentRelayoutAndPaint(state, html, Relayout::kWidthChanged);
}
void ParvelleEdited(benchmark::State& state, const std::string& html) {
  ParvelleRelayoutAndPaint(state, html, Relayout::kEdited);
}
void QTextDocumentEdited(benchmark::State& state, const std::string& html) {
  QTextDocumentRelayoutAndPaint(state, html, Relayout::kEdited);
}
void ParvelleTyping(benchmark::State& state, const std::string& html) {
  ParvelleRelayoutAndPaint(state, html, Relayout::kEdited, true);
}
void QTextDocumentTyping(benchmark::State& state, const std::string& html) {
  QTextDocumentRelayoutAndPaint(state, html, Relayout::kEdited, true);
}

using PageBenchmark = void (*)(benchmark::State&, const std::string&);
struct NamedBenchmark {
  const char* name;
  PageBenchmark run;
};
constexpr NamedBenchmark kPageBenchmarks[] = {
    {"BM_ParvelleRelayoutAndPaint", ParvelleWidthChange},
    {"BM_QTextDocumentRelayoutAndPaint", QTextDocumentWidthChange},
    {"BM_ParvelleDirtyRelayoutAndPaint", ParvelleEdited},
    {"BM_QTextDocumentDirtyRelayoutAndPaint", QTextDocumentEdited},
    {"BM_ParvelleTypingAndPaint", ParvelleTyping},
    {"BM_QTextDocumentTypingAndPaint", QTextDocumentTyping},
    {"BM_ParvelleFirstLayout", ParvelleFirstLayout},
    {"BM_QTextDocumentFirstLayout", QTextDocumentFirstLayout},
};

void RegisterGeneratedPages() {
  for (const NamedBenchmark& b : kPageBenchmarks)
    benchmark::RegisterBenchmark(b.name, [run = b.run](benchmark::State& state) { run(state, MakeBenchPage(state)); })
        ->Apply(PageArguments);
}

// Tables nested 5,000 deep around a few words, as a generated or damaged page
// can hold them: first layout and re-layout stay prompt although every table
// past the nesting bound is laid out as its cell's text. No peer: QTextDocument
// takes minutes on this page.
void RegisterDeeplyNestedTables() {
  constexpr int kDepth = 5000;
  std::string html = "<html><body>";
  for (int i = 0; i < kDepth; ++i) html += "<table><tr><td>";
  html += "Innermost words";
  for (int i = 0; i < kDepth; ++i) html += "</td></tr></table>";
  html += "after</body></html>";
  auto page = std::make_shared<const std::string>(std::move(html));
  for (const NamedBenchmark& b : {kPageBenchmarks[0], kPageBenchmarks[6]})
    benchmark::RegisterBenchmark((b.name + std::string("/tables_nested:5000")).c_str(),
                                 [run = b.run, page](benchmark::State& state) { run(state, *page); })
        ->Unit(benchmark::kMillisecond);
}

void RegisterPageFiles() {
  const char* list = std::getenv("PV_BENCH_PAGES");
  if (!list) return;
  std::stringstream paths(list);
  for (std::string path; std::getline(paths, path, ':');) {
    if (path.empty()) continue;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto html = std::make_shared<const std::string>(bytes.str());
    const std::string name = "/file:" + std::filesystem::path(path).filename().string();
    for (const NamedBenchmark& b : kPageBenchmarks)
      benchmark::RegisterBenchmark((b.name + name).c_str(), [run = b.run, html](benchmark::State& state) {
        run(state, *html);
      })->Unit(benchmark::kMillisecond);
  }
}

// One first layout and paint of `html` in this (new) process: Parvelle's or the peer's.
Spent FirstLayoutInThisProcess(const std::string& html, bool peer) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  const Clocks start;
  if (peer) {
    QTextDocument doc;
    doc.setHtml(QString::fromLatin1(html));
    doc.setTextWidth(kWidth);
    QtLayoutAndDraw(doc, image);
    return start.Since();
  }
  PageViewOf p;
  p.view.SetClientSize(kWidth, kHeight);
  p.doc.SetText(html, BufferSize(html));
  p.view.OnUpdate(nullptr, {}, nullptr);
  p.PaintScreen(image);
  return start.Since();
}

// The first layout of the sample pages, each side in a process of its own
// made for it (forked before anything else ran), printed before the benchmarks.
void PrintFirstLayoutsInNewProcesses(int argc, char** argv) {
  for (const int bytes : {100 << 10, 1 << 20}) {
    Spent spent[2];
    for (const bool peer : {false, true})
      spent[peer] = InNewProcess<QGuiApplication>(argc, argv, [&] {
        const std::string html = MakePage(static_cast<size_t>(bytes));
        return FirstLayoutInThisProcess(html, peer);
      });
    std::printf("first layout in a new process, sample page of %d KB: Parvelle cpu %.1f ms wall %.1f ms, "
                "QTextDocument cpu %.1f ms wall %.1f ms, ratio cpu %.3fx wall %.3fx\n",
                bytes >> 10, spent[0].cpu, spent[0].wall, spent[1].cpu, spent[1].wall,
                spent[1].cpu > 0 ? spent[0].cpu / spent[1].cpu : 0.0, spent[1].wall > 0 ? spent[0].wall / spent[1].wall : 0.0);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  PrintFirstLayoutsInNewProcesses(argc, argv);
  RegisterGeneratedPages();
  RegisterDeeplyNestedTables();
  RegisterPageFiles();
  return RunOffscreenBenchmarks<QGuiApplication>(
      argc, argv,
      {{"BM_ParvelleRelayoutAndPaint", "BM_QTextDocumentRelayoutAndPaint"},
       {"BM_ParvelleDirtyRelayoutAndPaint", "BM_QTextDocumentDirtyRelayoutAndPaint"},
       {"BM_ParvelleTypingAndPaint", "BM_QTextDocumentTypingAndPaint"},
       {"BM_ParvelleFirstLayout", "BM_QTextDocumentFirstLayout"}});
}
