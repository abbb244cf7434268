// Editing a page: words and spaces typed a character at a time in the
// middle of a page of 100 KB or 10 MB, and a paste of 10 KB or 100 KB from
// the clipboard into a page of 100 KB or 1 MB, each from the key to the
// repainted view, beside QTextDocument's insertText, a relayout (of the
// whole document, and of what the insertion changed) and the paint of the
// screen that shows the caret (the slowest and the median key, and the first
// key after opening a page, clicked into or not, against the keys after it,
// and the first paste after typing against the pastes after it); an undo snapshot of
// a 4 MB page; a hit test
// on a page of 100,000 tokens, alone and as every mouse move of a drag runs it.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <QClipboard>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "page_samples.h"
#include "page/editing/hit_test.h"
#include "page/editing/undo.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_map_tables.h"
#include "platform/gdi/qt_dc.h"
#include "offscreen_main.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// A page view over a document with `html`, laid out at the bench's size.
struct ViewedDoc {
  CQuorinDoc doc;
  CQuorinView view;
  explicit ViewedDoc(const std::string& html) {
    FillTagMaps();
    doc.AddView(&view);
    doc.SetText(html, static_cast<int>((html.size() / 1024 + 1) * 1024));
    view.SetClientSize(kWidth, kHeight);
  }
  ~ViewedDoc() { doc.RemoveView(&view); }
};

// The slowest and the median iteration, in milliseconds, as counters beside
// the mean: a user feels the worst key, not the average one.
class WorstIteration {
 public:
  void Start() { start_ = std::chrono::steady_clock::now(); }
  void Stop() {
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start_;
    took_.push_back(took.count());
  }
  void Report(benchmark::State& state) {
    if (took_.empty()) return;
    state.counters["worst_ms"] = *std::max_element(took_.begin(), took_.end());
    std::nth_element(took_.begin(), took_.begin() + static_cast<std::ptrdiff_t>(took_.size() / 2), took_.end());
    state.counters["median_ms"] = took_[took_.size() / 2];
  }

 private:
  std::chrono::steady_clock::time_point start_;
  std::vector<double> took_;
};

int MiddleOfText(const std::string& html) {
  // A text byte near the middle: behind the next "wrap " of a paragraph.
  return static_cast<int>(html.find("wrap ", html.size() / 2) + 2);
}

void PaintView(ViewedDoc& v, QImage& image) {
  auto dc = plat::MakeImageDc(&image);
  v.view.PaintPage(*dc, {0, 0, kWidth, kHeight});
}

// The program's idle pass after a page shows: the undo ring's spare block
// (made off the UI thread, done by the user's first key) and the view's
// room for editing (what it makes off the UI thread a later pass takes,
// as one does while the user pauses).
void RunIdlePass(ViewedDoc& v) {
  PrepareUndoRoom(v.doc);
  if (v.doc.m_UndoSpare.valid()) v.doc.m_UndoSpare.wait();
  v.view.PrepareEditRoom();
  if (!v.view.m_Edit.m_CopyRoom.valid()) return;
  v.view.m_Edit.m_CopyRoom.wait();
  v.view.PrepareEditRoom();
}

// The page view shows the middle of the page, where its caret is, as after a
// click there. The page is laid out whole first, as it is when opened, and
// painted, as the window shows it before the user types; then the
// program's idle pass runs.
void ShowMiddleOfPage(ViewedDoc& v, const std::string& html) {
  v.view.m_Page.m_nCaret = MiddleOfText(html);
  v.view.UpdateAllViewsFull();
  v.view.ScrollCaretIntoView();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  PaintView(v, image);
  RunIdlePass(v);
}

// Each iteration: `act` (a key or a command, which lays the page out: no
// window), then the paint of the view.
template <class Act>
void ActToRepaint(benchmark::State& state, ViewedDoc& v, Act act) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  WorstIteration worst;
  for (auto _ : state) {
    worst.Start();
    act();
    PaintView(v, image);
    worst.Stop();
  }
  worst.Report(state);
  state.counters["tokens"] = v.view.m_Page.m_nTokenCount;
}

void TypedCharacterToRepaint(benchmark::State& state, bool resumable) {
  const std::string html = MakePage(static_cast<size_t>(state.range(0)));
  ViewedDoc v(html);
  v.view.EnableResumedLayout(resumable);
  ShowMiddleOfPage(v, html);
  int64_t typed = 0;
  ActToRepaint(state, v, [&] { v.view.OnChar(static_cast<unsigned char>(TypedAt(typed++)), 1, 0); });
}

// Keys timed after the first one, for the later key's median.
constexpr int kLaterKeys = 15;

double MillisecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Each iteration: `open` (not timed) opens a page anew and gives the key to
// time; the iteration's time is the first key's, and the keys after it give
// the later key's median beside it.
void FirstKeyAgainstLater(benchmark::State& state, const std::function<std::function<void()>()>& open) {
  std::vector<double> first, later;
  for (auto _ : state) {
    state.PauseTiming();
    std::function<void()> key = open();
    state.ResumeTiming();
    first.push_back(MillisecondsOf(key));
    state.PauseTiming();
    for (int k = 0; k < kLaterKeys; ++k) later.push_back(MillisecondsOf(key));
    key = nullptr;  // the page goes
    state.ResumeTiming();
  }
  state.counters["first_ms"] = Median(first);
  state.counters["later_ms"] = Median(later);
  state.counters["first_over_later"] = Median(first) / Median(later);
}

// The first key typed (to the repainted view) after a page of range(0)
// bytes was opened and shown, against the keys after it: what is done once
// belongs before the user's first key, not in it. `clicked`: the user
// clicked into the middle of the page first; otherwise the key is typed
// as soon as the page shows, at the start of its text, where the key
// starts the caret.
void FirstKeyAfterOpening(benchmark::State& state, bool clicked) {
  const std::string html = MakePage(static_cast<size_t>(state.range(0)));
  auto image = std::make_shared<QImage>(kWidth, kHeight, QImage::Format_RGB32);
  FirstKeyAgainstLater(state, [&]() -> std::function<void()> {
    auto v = std::make_shared<ViewedDoc>(html);
    if (clicked) {
      ShowMiddleOfPage(*v, html);
    } else {
      PaintView(*v, *image);
      RunIdlePass(*v);
    }
    return [v, image, typed = int64_t{0}]() mutable {
      v->view.OnChar(static_cast<unsigned char>(TypedAt(typed++)), 1, 0);
      PaintView(*v, *image);
    };
  });
}

void BM_FirstKeyAfterOpening(benchmark::State& state) { FirstKeyAfterOpening(state, true); }
void BM_FirstKeyAfterOpeningUnclicked(benchmark::State& state) { FirstKeyAfterOpening(state, false); }

void PaintDocumentFrom(QTextDocument& doc, QImage& image, qreal top) {
  QPainter painter(&image);
  painter.translate(0, -top);
  doc.drawContents(&painter, QRectF(0, top, kWidth, kHeight));
}

// The peer's page: `html` set into a QTextDocument laid out at the view's
// width, a cursor at its middle (or at its start), and the top of the
// screen that shows it.
struct PeerPage {
  std::shared_ptr<QTextDocument> doc;
  std::shared_ptr<QTextCursor> cursor;
  qreal top;
};
PeerPage OpenPeer(const std::string& html, bool atMiddle = true) {
  auto doc = std::make_shared<QTextDocument>();
  doc->setHtml(QString::fromLatin1(html));
  doc->setTextWidth(kWidth);
  auto cursor = std::make_shared<QTextCursor>(doc.get());
  if (atMiddle) cursor->setPosition(doc->characterCount() / 2);
  const qreal top = std::max(0.0, doc->documentLayout()->blockBoundingRect(cursor->block()).top() - kHeight / 2);
  return {doc, cursor, top};
}

// The same for QTextDocument: the page set as HTML, laid out and painted,
// then a character inserted at its middle (or at its start), laid out as
// it does by itself and painted.
void QTextCursorFirstKeyAfterOpening(benchmark::State& state, bool middle) {
  const std::string html = MakePage(static_cast<size_t>(state.range(0)));
  auto image = std::make_shared<QImage>(kWidth, kHeight, QImage::Format_RGB32);
  FirstKeyAgainstLater(state, [&]() -> std::function<void()> {
    auto [doc, cursor, top] = OpenPeer(html, middle);
    PaintDocumentFrom(*doc, *image, top);
    return [doc, cursor, image, top, typed = int64_t{0}]() mutable {
      cursor->insertText(QString(QChar::fromLatin1(TypedAt(typed++))));
      benchmark::DoNotOptimize(doc->documentLayout()->documentSize());
      PaintDocumentFrom(*doc, *image, top);
    };
  });
}

void BM_QTextCursorFirstKeyAfterOpening(benchmark::State& state) { QTextCursorFirstKeyAfterOpening(state, true); }
void BM_QTextCursorFirstKeyAfterOpeningAtStart(benchmark::State& state) {
  QTextCursorFirstKeyAfterOpening(state, false);
}

// What a paste benchmark pastes: `size` bytes of words and spaces.
std::string PastedWords(size_t size) {
  std::string words;
  while (words.size() < size) words += kTypedText;
  words.resize(size);
  return words;
}

// Edit > Paste of range(1) bytes of plain words from the clipboard at the
// caret in the middle of a page of range(0) bytes, the page growing by a
// paste every iteration.
void BM_PasteToRepaint(benchmark::State& state) {
  const std::string html = MakePage(static_cast<size_t>(state.range(0)));
  ViewedDoc v(html);
  ShowMiddleOfPage(v, html);
  QGuiApplication::clipboard()->setText(QString::fromLatin1(PastedWords(static_cast<size_t>(state.range(1)))));
  ActToRepaint(state, v, [&] { v.view.OnEditPaste(); });
}

// The first Edit > Paste of range(1) bytes after a page of range(0) bytes
// was opened, shown and typed into (a few keys at the caret, then the
// program's idle pass), to the repainted view, against the pastes after it:
// what the first paste does once (room its layout takes over the first
// time) belongs before it, not in it.
void BM_FirstPasteAfterTyping(benchmark::State& state) {
  const std::string html = MakePage(static_cast<size_t>(state.range(0)));
  QGuiApplication::clipboard()->setText(QString::fromLatin1(PastedWords(static_cast<size_t>(state.range(1)))));
  auto image = std::make_shared<QImage>(kWidth, kHeight, QImage::Format_RGB32);
  FirstKeyAgainstLater(state, [&]() -> std::function<void()> {
    auto v = std::make_shared<ViewedDoc>(html);
    ShowMiddleOfPage(*v, html);
    for (int64_t typed = 0; typed < 4; ++typed) v->view.OnChar(static_cast<unsigned char>(TypedAt(typed)), 1, 0);
    PaintView(*v, *image);
    RunIdlePass(*v);
    return [v, image] {
      v->view.OnEditPaste();
      PaintView(*v, *image);
    };
  });
}

// The same for QTextDocument: a few characters inserted, then the
// clipboard's text inserted at the cursor, laid out and painted.
void BM_QTextCursorFirstPasteAfterTyping(benchmark::State& state) {
  const std::string html = MakePage(static_cast<size_t>(state.range(0)));
  QGuiApplication::clipboard()->setText(QString::fromLatin1(PastedWords(static_cast<size_t>(state.range(1)))));
  auto image = std::make_shared<QImage>(kWidth, kHeight, QImage::Format_RGB32);
  FirstKeyAgainstLater(state, [&]() -> std::function<void()> {
    auto [doc, cursor, top] = OpenPeer(html);
    for (int64_t typed = 0; typed < 4; ++typed) {
      cursor->insertText(QString(QChar::fromLatin1(TypedAt(typed))));
      benchmark::DoNotOptimize(doc->documentLayout()->documentSize());
    }
    PaintDocumentFrom(*doc, *image, top);
    return [doc, cursor, image, top] {
      cursor->insertText(QGuiApplication::clipboard()->text());
      benchmark::DoNotOptimize(doc->documentLayout()->documentSize());
      PaintDocumentFrom(*doc, *image, top);
    };
  });
}

// The layout goes on from the last resumable point before the edit.
void BM_TypedCharacterToRepaint(benchmark::State& state) { TypedCharacterToRepaint(state, true); }
// Every layout walks the whole page, as before resumable points.
void BM_TypedCharacterToRepaintWholeLayout(benchmark::State& state) { TypedCharacterToRepaint(state, false); }

// QTextDocument keeps its document; after each typed character it lays the
// document out again (the whole of it, or what the insertion changed, as
// it does by itself) and paints the screen that shows the caret, as the page
// view shows it after a typed key.
// Each iteration inserts what `insert` gives at the cursor in the middle of
// a QTextDocument of the page of range(0) bytes, lays it out and paints.
template <class Insert>
void QTextCursorInsertAndRelayout(benchmark::State& state, bool wholeDocument, Insert insert) {
  const std::string html = MakePage(static_cast<size_t>(state.range(0)));
  QTextDocument doc;
  doc.setHtml(QString::fromLatin1(html));
  doc.setTextWidth(kWidth);
  benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  QTextCursor cursor(&doc);
  cursor.setPosition(doc.characterCount() / 2);
  const qreal top = std::max(0.0, doc.documentLayout()->blockBoundingRect(cursor.block()).top() - kHeight / 2);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  WorstIteration worst;
  for (auto _ : state) {
    worst.Start();
    cursor.insertText(insert());
    if (wholeDocument) doc.markContentsDirty(0, doc.characterCount());
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    QPainter painter(&image);
    painter.translate(0, -top);
    doc.drawContents(&painter, QRectF(0, top, kWidth, kHeight));
    worst.Stop();
  }
  worst.Report(state);
}

void QTextCursorTypeAndRelayout(benchmark::State& state, bool wholeDocument) {
  int64_t typed = 0;
  QTextCursorInsertAndRelayout(state, wholeDocument, [&] { return QString(QChar::fromLatin1(TypedAt(typed++))); });
}

void BM_QTextCursorInsertAndRelayout(benchmark::State& state) { QTextCursorTypeAndRelayout(state, true); }
void BM_QTextCursorInsertOwnRelayout(benchmark::State& state) { QTextCursorTypeAndRelayout(state, false); }

// The same paste into QTextDocument: the clipboard's text read and inserted.
void BM_QTextCursorPaste(benchmark::State& state) {
  QGuiApplication::clipboard()->setText(QString::fromLatin1(PastedWords(static_cast<size_t>(state.range(1)))));
  QTextCursorInsertAndRelayout(state, false, [] { return QGuiApplication::clipboard()->text(); });
}

void BM_UndoSnapshot4MB(benchmark::State& state) {
  PageDocumentState doc;
  doc.SetText(std::string(4 << 20, 'x'), 0);
  for (auto _ : state) SaveUndoSnapshot(doc, {10, -1, 1});
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (4 << 20));
}

void BM_HitTest100kTokens(benchmark::State& state) {
  std::string html = "<html><body>\r\n";
  for (int i = 0; i < 100000; ++i) html += "w" + std::to_string(i % 1000) + " ";
  html += "</body></html>";
  ViewedDoc v(html);
  PageRecord& page = v.view.m_Page;
  const std::string_view text(v.doc.m_pText, static_cast<size_t>(v.doc.m_nLength));
  const int last = page.m_nTokenCount - 3;
  const int x = page.m_TokenX[last] + 2, y = page.m_TokenY[last] + 2;
  for (auto _ : state) benchmark::DoNotOptimize(HitTestText(text, page, x, y, HitMode::kPlaceCaret));
  state.counters["tokens"] = page.m_nTokenCount;
}

// A drag selecting down a page of 100,000 tokens: each move runs the page
// view's mouse-move handler (the hit test that moves the selection end) at
// the next point of a sweep over the whole page. Goal: <= 2 ms per move.
void BM_DragMoveOver100kTokens(benchmark::State& state) {
  std::string html = "<html><body>\r\n";
  for (int i = 0; i < 100000; ++i) html += "w" + std::to_string(i % 1000) + " ";
  html += "</body></html>";
  ViewedDoc v(html);
  PageRecord& page = v.view.m_Page;
  const int tokens = page.m_nTokenCount;
  v.view.OnLButtonDown(plat::MK_LBUTTON, {page.m_TokenX[1] + 1, page.m_TokenY[1] + 1});
  // Document points of the sweep; the view is not scrolled, so they are its window points.
  std::vector<plat::Point> points;
  for (int k = 1; k < tokens; k += std::max(1, tokens / 997)) points.push_back({page.m_TokenX[k] + 2, page.m_TokenY[k] + 2});
  size_t next = 0;
  for (auto _ : state) {
    v.view.OnMouseMove(plat::MK_LBUTTON, points[next]);
    next = (next + 1) % points.size();
  }
  benchmark::DoNotOptimize(page.m_nSelEnd);
  v.view.OnLButtonUp(0, points.back());
  state.counters["tokens"] = tokens;
}

// Pages of 100 KB and 10 MB (the whole-layout pair only at 100 KB); at 10 MB
// a hundred keys, for the slowest and the median key.
BENCHMARK(BM_TypedCharacterToRepaint)->Arg(100 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedCharacterToRepaint)->Arg(10 << 20)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedCharacterToRepaintWholeLayout)->Arg(100 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorInsertAndRelayout)->Arg(100 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorInsertOwnRelayout)->Arg(100 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorInsertOwnRelayout)->Arg(10 << 20)->Iterations(100)->Unit(benchmark::kMillisecond);
// Page size, pasted size; as many pastes on both sides, so that the pages grow alike.
constexpr int kPastes = 30;
BENCHMARK(BM_PasteToRepaint)->Args({100 << 10, 10 << 10})->Args({1 << 20, 10 << 10})->Args({1 << 20, 100 << 10})
    ->Iterations(kPastes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorPaste)->Args({100 << 10, 10 << 10})->Args({1 << 20, 10 << 10})->Args({1 << 20, 100 << 10})
    ->Iterations(kPastes)->Unit(benchmark::kMillisecond);
// The first key after opening a page of 1 MB, against the keys after it (at
// 10 MB the first of the hundred keys above is the first after opening).
BENCHMARK(BM_FirstKeyAfterOpening)->Arg(1 << 20)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPasteAfterTyping)->Args({1 << 20, 10 << 10})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorFirstPasteAfterTyping)->Args({1 << 20, 10 << 10})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorFirstKeyAfterOpening)->Arg(1 << 20)->Iterations(5)->Unit(benchmark::kMillisecond);
// The same key typed as soon as the page shows, before a click.
BENCHMARK(BM_FirstKeyAfterOpeningUnclicked)->Arg(1 << 20)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorFirstKeyAfterOpeningAtStart)->Arg(1 << 20)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshot4MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest100kTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMoveOver100kTokens)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Only like against like: the resumed layout beside QTextDocument's own
  // incremental one, the whole page beside its whole document.
  return RunOffscreenBenchmarks<QGuiApplication>(argc, argv,
                                                 {{"BM_TypedCharacterToRepaint", "BM_QTextCursorInsertOwnRelayout"},
                                                  {"BM_TypedCharacterToRepaintWholeLayout", "BM_QTextCursorInsertAndRelayout"},
                                                  {"BM_PasteToRepaint", "BM_QTextCursorPaste"},
                                                  {"BM_FirstKeyAfterOpening", "BM_QTextCursorFirstKeyAfterOpening"},
                                                  {"BM_FirstKeyAfterOpeningUnclicked", "BM_QTextCursorFirstKeyAfterOpeningAtStart"},
                                                  {"BM_FirstPasteAfterTyping", "BM_QTextCursorFirstPasteAfterTyping"}});
}
