// Keys in shown windows, from the key event to the window painted, each
// beside its peer in the same run and at the same size (offscreen):
// - a key typed in the middle of a 1 MB page in the source view, beside
//   QPlainTextEdit with a small tag highlighter;
// - Page Down through a 1 MB page in the page view, from its top to its end,
//   beside QTextEdit showing the same page: the time of a press on average.
// - a letter typed in the middle of a 10 MB page, then Page Down, in the
//   page view beside QTextEdit: the time of the Page Down after the letter
//   (what follows a layout that changed the page).
// What each window painted per key is given as the counter "painted_rows".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "offscreen_main.h"
#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_map_tables.h"
#include "page_samples.h"
#include "tag_highlighter.h"
#include "platform/framework/window_host.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr size_t kPageBytes = 1 << 20;

// Handles the key's queued work: timers due at once (a deferred update),
// posted events and the paints they asked for.
void Settle() {
  for (int i = 0; i < 100; ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    if (!plat::TimerDueAtOnce()) break;
  }
}

// Counts the rows a widget paints (its area over its width).
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  long long rows = 0;
  void Report(benchmark::State& state) const {
    state.counters["painted_rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    long long area = 0;
    for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) area += static_cast<long long>(r.width()) * r.height();
    rows += area / std::max(1, widget_->width());
    return false;
  }

 private:
  QWidget* widget_;
};

void Press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
}

// A window of ours showing `view` of a document with the page text.
template <class View>
struct Shown {
  CQuorinDoc doc;
  View view;
  std::unique_ptr<plat::WindowHost> host;
  explicit Shown(const std::string& text) {
    FillTagMaps();
    QApplication::setCursorFlashTime(0);
    doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
    doc.AddView(&view);
    host = std::make_unique<plat::WindowHost>(&view);
    host->resize(kWidth, kHeight);
    host->show();
    view.OnInitialUpdate();
    view.SetFocus();
    Settle();
  }
  ~Shown() {
    view.DetachHost();
    host.reset();
    doc.RemoveView(&view);
  }
};

int MiddleOfText(const std::string& text) { return static_cast<int>(text.find("wrap ", text.size() / 2) + 2); }

// ---- A key typed in the source view

void BM_SourceViewKeyEcho(benchmark::State& state) {
  const std::string text = MakePage(kPageBytes);
  Shown<CSourceView> s(text);
  s.view.m_nCaret = MiddleOfText(text);
  s.view.GeneralUpdate();
  Settle();
  PaintCounter painted(s.host->viewport());
  int64_t typed = 0;
  for (auto _ : state) {
    const char c = TypedAt(typed++);
    Press(s.host.get(), 0, Qt::NoModifier, QString(QChar(c)));
    Settle();
  }
  painted.Report(state);
}

void BM_PlainTextEditKeyEcho(benchmark::State& state) {
  const std::string text = MakePage(kPageBytes);
  QApplication::setCursorFlashTime(0);
  QPlainTextEdit edit;
  TagHighlighter highlighter(edit.document());
  edit.setFont(QFont("Liberation Mono", 10));
  edit.resize(kWidth, kHeight);
  edit.setPlainText(QString::fromLatin1(text));
  edit.show();
  edit.setFocus();
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(MiddleOfText(text));
  edit.setTextCursor(cursor);
  edit.centerCursor();
  Settle();
  PaintCounter painted(edit.viewport());
  int64_t typed = 0;
  for (auto _ : state) {
    const char c = TypedAt(typed++);
    Press(&edit, 0, Qt::NoModifier, QString(QChar(c)));
    Settle();
  }
  painted.Report(state);
}

// ---- Page Down in the page view

// Each iteration: from the top (untimed), Page Down until the view stops
// moving, the time of a press on average over the whole page (the cost of a
// press may grow with the place in the page), and the rows painted per press.
template <class ScrollY>
void PageDownPasses(benchmark::State& state, QWidget* keys, QWidget* painting, ScrollY scrollY) {
  PaintCounter painted(painting);
  long long presses = 0;
  for (auto _ : state) {
    Press(keys, Qt::Key_Home, Qt::ControlModifier);
    Settle();
    const auto start = std::chrono::steady_clock::now();
    int n = 0;
    for (int before = -1; scrollY() != before; ++n) {
      before = scrollY();
      Press(keys, Qt::Key_PageDown);
      Settle();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count() / std::max(1, n));
    presses += n;
  }
  state.counters["presses"] = static_cast<double>(presses) / static_cast<double>(state.iterations());
  state.counters["painted_rows"] = static_cast<double>(painted.rows) / static_cast<double>(std::max(1LL, presses));
}

void BM_PageViewPageDown(benchmark::State& state) {
  Shown<CQuorinView> p(MakePage(kPageBytes));
  // The caret at the top, as after a click there.
  p.view.m_Page.m_nCaret = p.view.m_Page.m_nBodyStartGt + 1;
  p.view.UpdateAllViewsFull();
  Settle();
  PageDownPasses(state, p.host.get(), p.host->viewport(), [&] { return p.view.GetScrollPosition().y; });
}

void BM_TextEditPageDown(benchmark::State& state) {
  QApplication::setCursorFlashTime(0);
  QTextEdit edit;
  edit.resize(kWidth, kHeight);
  edit.setHtml(QString::fromLatin1(MakePage(kPageBytes)));
  edit.show();
  edit.setFocus();
  Settle();
  PageDownPasses(state, &edit, edit.viewport(), [&] { return edit.verticalScrollBar()->value(); });
}

// ---- A letter typed, then Page Down

// Each iteration: a letter typed at the caret (untimed, its layout and
// paint done), then Page Down, timed from the press to the window painted.
template <class Type>
void PageDownAfterLetter(benchmark::State& state, QWidget* keys, QWidget* painting, Type type) {
  PaintCounter painted(painting);
  int64_t typed = 0;
  for (auto _ : state) {
    type(TypedAt(typed++));
    Settle();
    const long long before = painted.rows;
    const auto start = std::chrono::steady_clock::now();
    Press(keys, Qt::Key_PageDown);
    Settle();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    if (painted.rows == before) state.SkipWithError("Page Down painted nothing");
  }
}

constexpr size_t kLongPageBytes = 10 << 20;

void BM_PageViewPageDownAfterLetter(benchmark::State& state) {
  const std::string text = MakePage(kLongPageBytes);
  Shown<CQuorinView> p(text);
  p.view.m_Page.m_nCaret = MiddleOfText(text);
  p.view.UpdateAllViewsFull();
  p.view.ScrollCaretIntoView();
  Settle();
  PageDownAfterLetter(state, p.host.get(), p.host->viewport(),
                      [&](char c) { Press(p.host.get(), 0, Qt::NoModifier, QString(QChar(c))); });
}

void BM_TextEditPageDownAfterLetter(benchmark::State& state) {
  const std::string text = MakePage(kLongPageBytes);
  QApplication::setCursorFlashTime(0);
  QTextEdit edit;
  edit.resize(kWidth, kHeight);
  edit.setHtml(QString::fromLatin1(text));
  edit.show();
  edit.setFocus();
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(edit.document()->characterCount() / 2);
  edit.setTextCursor(cursor);
  edit.ensureCursorVisible();
  Settle();
  PageDownAfterLetter(state, &edit, edit.viewport(),
                      [&](char c) { Press(&edit, 0, Qt::NoModifier, QString(QChar(c))); });
}

BENCHMARK(BM_SourceViewKeyEcho)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextEditKeyEcho)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageViewPageDown)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextEditPageDown)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageViewPageDownAfterLetter)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextEditPageDownAfterLetter)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks<QApplication>(argc, argv,
                                              {{"BM_SourceViewKeyEcho", "BM_PlainTextEditKeyEcho"},
                                               {"BM_PageViewPageDown", "BM_TextEditPageDown"},
                                               {"BM_PageViewPageDownAfterLetter", "BM_TextEditPageDownAfterLetter"}});
}
