// Text measurement and drawing of 100 KB of mixed-style text through the
// device context, beside QPainter's own measuring and drawText of the same runs.
#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/cp1252.h"
#include "platform/gdi/qt_dc.h"
#include "offscreen_main.h"

namespace {

// One stretch of text in a single style, held twice so that neither side converts inside its loop:
// bytes for the device context, text for Qt. Both have the same number of characters, one QChar
// per byte. The style is an index into Styles().
struct Run {
  std::string bytes;  // Windows-1252
  QString text;
  int style;
};

// The hex escapes are single Windows-1252 bytes, so these words also exercise characters above
// 0x7F.
const char* const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "caf\xE9",
                              "\x93quoted\x94", "page", "layout", "Parvelle", "W", "ill", "M\xFCller"};

// A function static, so the fonts are made on the first call and not before main starts.
std::vector<plat::Font>& Styles() {
  static std::vector<plat::Font> fonts = [] {
    std::vector<plat::Font> f;
    const char* faces[] = {"Times New Roman", "Arial", "Courier New", "Verdana"};
    // The face and both style bits repeat every four entries, but the height cycles every three,
    // so entries i and i + 4 still differ: 0 gets 19 and 4 gets 15, both in Times New Roman.
    for (int i = 0; i < 8; ++i)
      f.push_back(plat::Font::Create(i % 3 == 0 ? 19 : i % 3 == 1 ? 15 : 28, 0, 0, 0, i & 1 ? 700 : 400, i & 2, i == 5,
                                     false, 0, 0, 0, 0, 0, faces[i % 4]));
    return f;
  }();
  return fonts;
}

// About 100 KB of text in runs of one to four words, the style changing per run.
const std::vector<Run>& Runs() {
  static std::vector<Run> runs = [] {
    std::vector<Run> r;
    size_t total = 0;
    // The fixed seed gives the same text in every run of the program, which keeps results
    // comparable.
    unsigned seed = 12345;
    while (total < 100 * 1024) {
      std::string s;
      int words = 1 + int(seed % 4);
      for (int w = 0; w < words; ++w) {
        seed = seed * 1103515245u + 12345u;
        s += kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)];
        s += ' ';
      }
      total += s.size();
      QString q;
      for (char c : s) q += QChar(plat::Cp1252ToUnicode(uint8_t(c)));
      // The style is the run's index modulo 8, so neighbouring runs never share a font and each
      // one costs a font change.
      r.push_back({s, q, int(r.size() % Styles().size())});
    }
    return r;
  }();
  return runs;
}

size_t TotalBytes() {
  size_t n = 0;
  for (const Run& r : Runs()) n += r.bytes.size();
  return n;
}

void BM_GdiMeasure(benchmark::State& state) {
  auto dc = plat::MakeMeasureDc();
  for (auto _ : state) {
    long sum = 0;
    for (const Run& r : Runs()) {
      dc->SelectFont(Styles()[r.style]);
      sum += dc->GetTextExtent(r.bytes).cx;
    }
    benchmark::DoNotOptimize(sum);
  }
  // Qt's side counts these same Windows-1252 bytes, not its UTF-16 size, so the two rates compare
  // directly.
  state.SetBytesProcessed(int64_t(state.iterations() * TotalBytes()));
}

void BM_QtMeasure(benchmark::State& state) {
  std::vector<QFontMetrics> metrics;
  for (const plat::Font& f : Styles()) metrics.emplace_back(plat::QtFont(f));
  for (auto _ : state) {
    long sum = 0;
    for (const Run& r : Runs()) sum += metrics[r.style].horizontalAdvance(r.text);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * TotalBytes()));
}

// Lines of runs across a 1000-pixel page, starting over at the top when full.
template <typename Draw>
void LayOutAndDraw(const std::vector<int>& widths, Draw draw) {
  int x = 0, y = 0;
  for (size_t i = 0; i < Runs().size(); ++i) {
    // widths needs one entry per run, in the order of Runs(). A run that would end past 1000
    // starts the next line; one ending exactly at 1000 stays.
    if (x + widths[i] > 1000) x = 0, y += 30;
    // Lines step by 30, so the last one used is at 750; 780 wraps to 0 and draws over earlier
    // text.
    if (y > 770) y = 0;
    draw(Runs()[i], x, y);
    x += widths[i];
  }
}

void BM_GdiDraw(benchmark::State& state) {
  QImage image(1000, 800, QImage::Format_RGB32);
  auto dc = plat::MakeImageDc(&image);
  dc->SetBkMode(plat::TRANSPARENT);
  std::vector<int> widths;
  // Widths are measured before the loop, so only font selection and drawing are timed.
  for (const Run& r : Runs()) widths.push_back(Styles()[r.style].TextWidth(r.bytes.data(), int(r.bytes.size())));
  for (auto _ : state) {
    LayOutAndDraw(widths, [&](const Run& r, int x, int y) {
      dc->SelectFont(Styles()[r.style]);
      dc->TextOut(x, y, r.bytes);
    });
  }
  state.SetBytesProcessed(int64_t(state.iterations() * TotalBytes()));
}

void BM_QtDrawText(benchmark::State& state) {
  QImage image(1000, 800, QImage::Format_RGB32);
  QPainter painter(&image);
  std::vector<QFont> fonts;
  for (const plat::Font& f : Styles()) fonts.push_back(plat::QtFont(f));
  std::vector<int> widths;
  for (const Run& r : Runs()) widths.push_back(QFontMetrics(fonts[r.style]).horizontalAdvance(r.text));
  for (auto _ : state) {
    LayOutAndDraw(widths, [&](const Run& r, int x, int y) {
      painter.setFont(fonts[r.style]);
      // drawText takes the baseline, not the top of the line, hence the 20 pixels added.
      painter.drawText(x, y + 20, r.text);
    });
  }
  state.SetBytesProcessed(int64_t(state.iterations() * TotalBytes()));
}

BENCHMARK(BM_GdiMeasure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtMeasure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdiDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtDrawText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks<QGuiApplication>(argc, argv); }
