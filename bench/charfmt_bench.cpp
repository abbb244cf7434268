// Character formatting: Bold and then Bold again (unbold) on a selection
// inside five nested inline elements of a 200 KB page, each command with its
// re-layouts, beside QTextCursor::mergeCharFormat making the same selection
// bold and normal again in a QTextDocument of the same page (laid out after
// each change).
//
// The whole-layout variant lays the whole page out after each command, as
// the view did before it kept resumable points; QTextDocument lays out only
// the block a format changed, so that variant cannot come down to it: two
// whole layouts of 200 KB against two of one paragraph. Its fair peer is
// QTextDocument laying its whole contents out after each change as well
// (marked dirty throughout), which it stands beside too.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "page/commands/char_style_engine.h"
#include "page/commands/view_commands.h"
#include "page_samples.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_map_tables.h"
#include "offscreen_main.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr const char* kTarget = "selected words here";

// The page with the nested elements around the target in its middle.
std::string NestedPage() {
  std::string html = MakePage(200 << 10);
  const size_t middle = html.find("<p>", html.size() / 2);
  html.insert(middle, "<p><i><u><tt><small><font color=red>before " + std::string(kTarget) +
                          " after</font></small></tt></u></i></p>\r\n");
  return html;
}

void BoldThenUnboldInFiveNestedElements(benchmark::State& state, bool resumable) {
  const std::string html = NestedPage();
  FillTagMaps();
  CQuorinDoc doc;
  CQuorinView view;
  view.EnableResumedLayout(resumable);
  doc.AddView(&view);
  doc.SetText(html, static_cast<int>((html.size() / 1024 + 4) * 1024));
  view.SetClientSize(kWidth, kHeight);
  const int start = static_cast<int>(html.find(kTarget));
  const int length = static_cast<int>(std::string(kTarget).size());
  {
    // What is measured: the first command writes the b element, the second takes it away.
    view.m_Page.m_nCaret = start, view.m_Page.m_nSelEnd = start + length;
    ToggleInlineStyle(CommandContextOf(view), kStyleBold, style_code::kB, "<b>", "</b>");
    if (std::string(doc.m_pText, static_cast<size_t>(doc.m_nLength)).find("<b>" + std::string(kTarget) + "</b>") ==
        std::string::npos)
      state.SkipWithError("Bold did not wrap the selection");
    ToggleInlineStyle(CommandContextOf(view), kStyleBold, style_code::kB, "<b>", "</b>");
    if (std::string(doc.m_pText, static_cast<size_t>(doc.m_nLength)) != html) state.SkipWithError("unbold left tags");
  }
  const int splicedBefore = view.GetSplicedLayoutCount();
  for (auto _ : state) {
    view.m_Page.m_nCaret = start, view.m_Page.m_nSelEnd = start + length;
    const CommandContext ctx = CommandContextOf(view);
    ToggleInlineStyle(ctx, kStyleBold, style_code::kB, "<b>", "</b>");
    ToggleInlineStyle(ctx, kStyleBold, style_code::kB, "<b>", "</b>");
    state.PauseTiming();
    doc.SetText(html, static_cast<int>((html.size() / 1024 + 4) * 1024));
    doc.UpdateAllViews(nullptr);
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(html.size());
  // Layouts per iteration that took the rest of the page over from the last one.
  state.counters["taken_over"] = static_cast<double>(view.GetSplicedLayoutCount() - splicedBefore) /
                                 static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  doc.RemoveView(&view);
}

// The layouts go on from the last resumable point before the edit.
void BM_BoldThenUnboldInFiveNestedElements(benchmark::State& state) { BoldThenUnboldInFiveNestedElements(state, true); }
// Every layout walks the whole page, as before resumable points.
void BM_BoldThenUnboldWholeLayout(benchmark::State& state) {
  BoldThenUnboldInFiveNestedElements(state, false);
  state.SetLabel("whole page laid out twice; the mergeCharFormat peer lays out one block");
}

// `wholeLayout`: the whole contents marked dirty after each change, so
// that every layout covers the page, as the whole-layout variant's does.
void QTextCursorMergeCharFormat(benchmark::State& state, bool wholeLayout) {
  const std::string html = NestedPage();
  QTextDocument doc;
  doc.setHtml(QString::fromLatin1(html));
  doc.setTextWidth(kWidth);
  benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  const int start = static_cast<int>(doc.toPlainText().indexOf(QLatin1String(kTarget)));
  QTextCursor cursor(&doc);
  cursor.setPosition(start);
  cursor.setPosition(start + static_cast<int>(std::string(kTarget).size()), QTextCursor::KeepAnchor);
  QTextCharFormat bold, normal;
  bold.setFontWeight(QFont::Bold);
  normal.setFontWeight(QFont::Normal);
  for (auto _ : state) {
    for (const QTextCharFormat& format : {bold, normal}) {
      cursor.mergeCharFormat(format);
      if (wholeLayout) doc.markContentsDirty(0, doc.characterCount());
      benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    }
  }
}

void BM_QTextCursorMergeCharFormat(benchmark::State& state) { QTextCursorMergeCharFormat(state, false); }
void BM_QTextCursorMergeCharFormatWholeLayout(benchmark::State& state) { QTextCursorMergeCharFormat(state, true); }

BENCHMARK(BM_BoldThenUnboldInFiveNestedElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoldThenUnboldWholeLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorMergeCharFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextCursorMergeCharFormatWholeLayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunOffscreenBenchmarks<QGuiApplication>(
      argc, argv, {{"BM_BoldThenUnboldInFiveNestedElements", "BM_QTextCursorMergeCharFormat"},
                 {"BM_BoldThenUnboldWholeLayout", "BM_QTextCursorMergeCharFormat"},
                 {"BM_BoldThenUnboldWholeLayout", "BM_QTextCursorMergeCharFormatWholeLayout"}});
}
