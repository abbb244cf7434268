// Table structure edits in a table of 1,000 rows of three cells: a new cell
// inserted after a cell in the middle row, then that cell deleted again,
// each command with the re-layouts it asks for (goal: 50 ms each).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <string>

#include "page/commands/table_structure.h"
#include "page/commands/view_commands.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_map_tables.h"
#include "offscreen_main.h"

namespace {

constexpr int kRows = 1000;

std::string BigTablePage() {
  std::string html = "<html><body>\r\n<table BORDER>";
  for (int r = 0; r < kRows; ++r)
    html += "\r\n<tr><td>r" + std::to_string(r) + "a</td><td>r" + std::to_string(r) + "b</td><td>c</td></tr>\r\n";
  return html + "</table>\r\n</body></html>";
}

struct BigTable {
  std::string html = BigTablePage();
  CQuorinDoc doc;
  CQuorinView view;
  int caret = 0;
  BigTable() {
    FillTagMaps();
    doc.AddView(&view);
    doc.SetText(html, static_cast<int>((html.size() / 1024 + 4) * 1024));
    view.SetClientSize(800, 600);
    caret = static_cast<int>(html.find("r500a")) + 2;
  }
  // The page as it was, laid out again (not measured).
  void Reset() {
    doc.SetText(html, static_cast<int>((html.size() / 1024 + 4) * 1024));
    view.m_Page.m_nCaret = caret;
    doc.UpdateAllViews(nullptr);
  }
  std::string Text() const { return std::string(doc.m_pText, static_cast<size_t>(doc.m_nLength)); }
};

void BM_NewCellInAThousandRowTable(benchmark::State& state) {
  BigTable t;
  for (auto _ : state) {
    t.view.m_Page.m_nCaret = t.caret, t.view.m_Page.m_nSelEnd = -1;
    if (!NewCell(CommandContextOf(t.view))) state.SkipWithError("New Cell did nothing");
    state.PauseTiming();
    t.Reset();
    state.ResumeTiming();
  }
}

void BM_DeleteCellInAThousandRowTable(benchmark::State& state) {
  BigTable t;
  for (auto _ : state) {
    t.view.m_Page.m_nCaret = t.caret, t.view.m_Page.m_nSelEnd = -1;
    if (!DeleteCell(CommandContextOf(t.view))) state.SkipWithError("Delete Cell did nothing");
    state.PauseTiming();
    if (t.Text().find("r500a") != std::string::npos) state.SkipWithError("the cell is still there");
    t.Reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_NewCellInAThousandRowTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteCellInAThousandRowTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks<QGuiApplication>(argc, argv); }
