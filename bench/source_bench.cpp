// The source view on a 1 MB page beside QPlainTextEdit with a small tag
// highlighter, each keeping its document (in the same run, so the two
// compare on one machine):
// - a re-layout after a change of width and the paint of the first screen
//   (the source view walks the first half megabyte and the window's lines at
//   once and leaves the lines below to its slices, as QPlainTextEdit lays
//   out the blocks it shows);
// - one typed key in the middle, from the key to the repainted view (no page
//   view beside it: the page view's deferred layout is not counted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>

#include <cstdlib>
#include <string>

#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "page_samples.h"
#include "tag_highlighter.h"
#include "platform/gdi/qt_dc.h"
#include "offscreen_main.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

struct SourceDoc {
  CQuorinDoc doc;
  CSourceView view;
  explicit SourceDoc(const std::string& text) {
    doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
    doc.AddView(&view);
    view.SetClientSize(kWidth, kHeight);
    view.OnInitialUpdate();
  }
  ~SourceDoc() { doc.RemoveView(&view); }
};

// Each iteration takes the other of two widths, so the whole text wraps
// anew. Counted here: the State's count of iterations stands still while a
// range-for loop runs, which left every iteration at one width (timing the
// paint alone, with a relayout only when a run's count was odd).
int AlternateWidth(int& iteration) { return iteration++ % 2 ? kWidth - 40 : kWidth; }

void BM_SourceViewWidthChangeRelayoutAndPaint1MB(benchmark::State& state) {
  SourceDoc s(MakePage(1 << 20));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  int iteration = 1;
  for (auto _ : state) {
    s.view.SetClientSize(AlternateWidth(iteration), kHeight);  // the text wraps anew
    auto dc = plat::MakeImageDc(&image);
    s.view.OnDraw(*dc);
  }
  state.counters["height"] = s.view.GetTotalSize().cy;
}

// A shown QPlainTextEdit holding the page with the highlighter, the caret in
// the middle of the text.
struct PlainTextEditOf {
  QPlainTextEdit edit;
  TagHighlighter highlighter{edit.document()};
  explicit PlainTextEditOf(const std::string& text) {
    edit.setFont(QFont("Liberation Mono", 10));
    edit.resize(kWidth, kHeight);
    edit.setPlainText(QString::fromLatin1(text));
    edit.show();
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(static_cast<int>(text.find("wrap ", text.size() / 2) + 2));
    edit.setTextCursor(cursor);
  }
  void Render(QImage& image) {
    QPainter painter(&image);
    edit.render(&painter);
  }
};

void BM_PlainTextEditWidthChangeRelayoutAndPaint1MB(benchmark::State& state) {
  PlainTextEditOf p(MakePage(1 << 20));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  int iteration = 1;
  for (auto _ : state) {
    p.edit.resize(AlternateWidth(iteration), kHeight);
    p.Render(image);
  }
}

void BM_SourceViewTypedKeyToRepaint1MB(benchmark::State& state) {
  const std::string text = MakePage(1 << 20);
  SourceDoc s(text);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  const int middle = static_cast<int>(text.find("wrap ", text.size() / 2) + 2);
  s.view.m_nCaret = middle;
  for (auto _ : state) {
    s.view.OnChar('a', 1, 0);  // no window: the update runs at once
    auto dc = plat::MakeImageDc(&image);
    s.view.OnPrepareDC(*dc);
    s.view.OnDraw(*dc);
  }
}

void BM_PlainTextEditTypedKeyToRepaint1MB(benchmark::State& state) {
  PlainTextEditOf p(MakePage(1 << 20));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&p.edit, &key);
    p.Render(image);
  }
}

BENCHMARK(BM_SourceViewWidthChangeRelayoutAndPaint1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextEditWidthChangeRelayoutAndPaint1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceViewTypedKeyToRepaint1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextEditTypedKeyToRepaint1MB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks<QApplication>(
      argc, argv,
      {{"BM_SourceViewWidthChangeRelayoutAndPaint1MB", "BM_PlainTextEditWidthChangeRelayoutAndPaint1MB"},
       {"BM_SourceViewTypedKeyToRepaint1MB", "BM_PlainTextEditTypedKeyToRepaint1MB"}});
}
