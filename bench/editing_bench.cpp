// Editing a page: words and spaces typed a character at a time in the
// middle of a 100 KB page, each from the key to the repainted view, beside QTextDocument's insertText, a
// relayout (of the whole document, and of what the insertion changed) and
// the paint of the screen that shows the caret; an undo snapshot of a 4 MB
// page; a hit test on a page of 100,000 tokens, alone and as every mouse
// move of a drag runs it.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdlib>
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

int MiddleOfText(const std::string& html) {
  // A text byte near the middle: behind the next "wrap " of a paragraph.
  return static_cast<int>(html.find("wrap ", html.size() / 2) + 2);
}

void TypedCharacterToRepaint(benchmark::State& state, bool resumable) {
  const std::string html = MakePage(100 << 10);
  ViewedDoc v(html);
  v.view.EnableResumedLayout(resumable);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  v.view.m_Page.m_nCaret = MiddleOfText(html);
  int64_t typed = 0;
  for (auto _ : state) {
    v.view.OnChar(static_cast<unsigned char>(TypedAt(typed++)), 1, 0);  // no window: the layout runs at once
    auto dc = plat::MakeImageDc(&image);
    v.view.PaintPage(*dc, {0, 0, kWidth, kHeight});
  }
  state.counters["tokens"] = v.view.m_Page.m_nTokenCount;
}

// The layout goes on from the last resumable point before the edit.
void BM_TypedCharacterToRepaint(benchmark::State& state) { TypedCharacterToRepaint(state, true); }
// Every layout walks the whole page, as before resumable points.
void BM_TypedCharacterToRepaintWholeLayout(benchmark::State& state) { TypedCharacterToRepaint(state, false); }

// QTextDocument keeps its document; after each typed character it lays the
// document out again (the whole of it, or what the insertion changed, as
// it does by itself) and paints the screen that shows the caret, as the page
// view shows it after a typed key.
void QTextCursorInsertAndRelayout(benchmark::State& state, bool wholeDocument) {
  const std::string html = MakePage(100 << 10);
  QTextDocument doc;
  doc.setHtml(QString::fromLatin1(html));
  doc.setTextWidth(kWidth);
  benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  QTextCursor cursor(&doc);
  cursor.setPosition(doc.characterCount() / 2);
  const qreal top = std::max(0.0, doc.documentLayout()->blockBoundingRect(cursor.block()).top() - kHeight / 2);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  int64_t typed = 0;
  for (auto _ : state) {
    cursor.insertText(QString(QChar::fromLatin1(TypedAt(typed++))));
    if (wholeDocument) doc.markContentsDirty(0, doc.characterCount());
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    QPainter painter(&image);
    painter.translate(0, -top);
    doc.drawContents(&painter, QRectF(0, top, kWidth, kHeight));
  }
}

void BM_QTextCursorInsertAndRelayout(benchmark::State& state) { QTextCursorInsertAndRelayout(state, true); }
void BM_QTextCursorInsertOwnRelayout(benchmark::State& state) { QTextCursorInsertAndRelayout(state, false); }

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

BENCHMARK(BM_TypedCharacterToRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedCharacterToRepaintWholeLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorInsertAndRelayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorInsertOwnRelayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshot4MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest100kTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMoveOver100kTokens)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Only like against like: the resumed layout beside QTextDocument's own
  // incremental one, the whole page beside its whole document.
  return RunOffscreenBenchmarks<QGuiApplication>(argc, argv,
                                                 {{"BM_TypedCharacterToRepaint", "BM_QTextCursorInsertOwnRelayout"},
                                                  {"BM_TypedCharacterToRepaintWholeLayout", "BM_QTextCursorInsertAndRelayout"}});
}
