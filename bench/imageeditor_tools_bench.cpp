// The paint tools and the text renderer under load: a recorded 2000-point drag of the Round8
// brush over a 1920 x 1080 image with an area mask and the colour mask on,
// timed per move event (mean and 99th percentile as counters); and the
// flood fill of a flat 12-megapixel image beside GraphicsMagick's flood
// fill of the same pixels (one thread); 300 characters of text beside
// QPainter::drawText.
#include <benchmark/benchmark.h>
#include <magick/api.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/strokes.h"
#include "imageeditor/text_render.h"
#include "imageeditor/tools.h"
#include "platform/framework/input.h"
#include "offscreen_main.h"

namespace {

RowBuffer FlatRows(int w, int h, uint8_t value) {
  RowBuffer rows = AllocRowBuffer(w, h, 3);
  for (int y = 0; y < h; ++y) std::fill(rows[y], rows[y] + static_cast<size_t>(w) * 3, value);
  return rows;
}

// A drag as a hand makes it: a slow loop with a wobble, 2000 pointer positions.
std::vector<plat::Point> RecordedDrag() {
  std::vector<plat::Point> points;
  for (int i = 0; i < 2000; ++i) {
    const double t = i / 2000.0 * 6.283185307179586;
    points.push_back({static_cast<int>(960 + 700 * std::cos(t) + 15 * std::sin(i * 0.37)),
                      static_cast<int>(540 + 400 * std::sin(2 * t) + 9 * std::cos(i * 0.23))});
  }
  return points;
}

void BM_Round8DragPerMove(benchmark::State& state) {
  constexpr int kW = 1920, kH = 1080;
  CImageDoc doc;
  CImageView view;
  doc.SetImage(FlatRows(kW, kH, 200), kW, kH);
  doc.AddView(&view);
  view.SyncAreaImage();
  view.m_active = 1;
  view.SetClientSize(kW, kH);
  view.SelectTool(TOOL_FREEHAND);
  view.SelectBrush(7);  // Round8
  view.Area().CreateSelectionMask();
  view.Area().ExcludeAll();
  view.Area().ReplaceAreaWithBox(100, 60, kW - 100, kH - 60);
  view.Area().m_colorMaskOn = true;
  view.Area().m_colorMask.Fill(0xFF);
  const std::vector<plat::Point> drag = RecordedDrag();
  std::vector<double> times;
  times.reserve(drag.size() * 4);
  for (auto _ : state) {
    view.OnLButtonDown(plat::MK_LBUTTON, drag[0]);
    for (size_t i = 1; i < drag.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      view.OnMouseMove(plat::MK_LBUTTON, drag[i]);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    view.OnLButtonUp(0, drag.back());
  }
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  state.counters["mean_ms"] = times.empty() ? 0 : sum / static_cast<double>(times.size());
  state.counters["p99_ms"] = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
  view.ReleaseCapture();
  doc.RemoveView(&view);
}
BENCHMARK(BM_Round8DragPerMove)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kFillW = 4000, kFillH = 3000;

void BM_FloodFill12Mp_Ours(benchmark::State& state) {
  CImageDoc doc;
  CImageView view;
  doc.SetImage(FlatRows(kFillW, kFillH, 100), kFillW, kFillH);
  doc.AddView(&view);
  view.SyncAreaImage();
  int colour = 0;
  for (auto _ : state) {
    // Alternate the colour so that every fill repaints the whole image.
    colour ^= 1;
    FloodFill(&view, kFillW / 2, kFillH / 2, colour ? 10 : 100, colour ? 20 : 100, colour ? 30 : 100, 1);
  }
  state.SetItemsProcessed(state.iterations() * kFillW * kFillH);
  doc.RemoveView(&view);
}
BENCHMARK(BM_FloodFill12Mp_Ours)->Unit(benchmark::kMillisecond);

void BM_FloodFill12Mp_Magick(benchmark::State& state) {
  static const bool ready = [] {
    InitializeMagick(nullptr);
    SetMagickResourceLimit(ThreadsResource, 1);
    return true;
  }();
  (void)ready;
  std::vector<uint8_t> bytes(static_cast<size_t>(kFillW) * kFillH * 3, 100);
  ExceptionInfo e;
  GetExceptionInfo(&e);
  Image* image = ConstituteImage(kFillW, kFillH, "BGR", CharPixel, bytes.data(), &e);
  ImageInfo* info = CloneImageInfo(nullptr);
  DrawInfo* draw = CloneDrawInfo(info, nullptr);
  int colour = 0;
  for (auto _ : state) {
    colour ^= 1;
    PixelPacket target = *AcquireImagePixels(image, kFillW / 2, kFillH / 2, 1, 1, &e);
    draw->fill.red = ScaleCharToQuantum(colour ? 30 : 100);
    draw->fill.green = ScaleCharToQuantum(colour ? 20 : 100);
    draw->fill.blue = ScaleCharToQuantum(colour ? 10 : 100);
    draw->fill.opacity = OpaqueOpacity;
    ColorFloodfillImage(image, draw, target, kFillW / 2, kFillH / 2, FloodfillMethod);
  }
  state.SetItemsProcessed(state.iterations() * kFillW * kFillH);
  DestroyDrawInfo(draw);
  DestroyImageInfo(info);
  DestroyImage(image);
  DestroyExceptionInfo(&e);
}
BENCHMARK(BM_FloodFill12Mp_Magick)->Unit(benchmark::kMillisecond);

// 300 characters of text at 48 pixels, style 0, rendered into a text
// object, beside QPainter drawing the same string into a QImage.
std::string ThreeHundredCharacters() {
  std::string text;
  const char* words = "The quick brown fox jumps over the lazy dog. ";
  while (text.size() < 300) text += words;
  text.resize(300);
  return text;
}

void BM_Text300At48_Ours(benchmark::State& state) {
  CTextLayer text;
  text.m_LogFont.height = 48;
  text.m_Text = ThreeHundredCharacters();
  for (auto _ : state) RenderTextObject(nullptr, &text, 0);
  state.counters["width"] = text.m_width;
}
BENCHMARK(BM_Text300At48_Ours)->Unit(benchmark::kMillisecond);

void BM_Text300At48_QPainter(benchmark::State& state) {
  CTextLayer text;
  text.m_LogFont.height = 48;
  // The same family as ours, at the same cell height.
  QFont f(QString::fromStdString(plat::Font(TextFontOf(text)).RealisedFamily()));
  f.setPixelSize(48);
  const QString string = QString::fromStdString(ThreeHundredCharacters());
  const int width = QFontMetrics(f).horizontalAdvance(string) + 8;
  QImage image(width, 64, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::blue);
    QPainter p(&image);
    p.setFont(f);
    p.setPen(Qt::red);
    p.drawText(4, 50, string);
  }
  state.counters["width"] = width;
}
BENCHMARK(BM_Text300At48_QPainter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks<QGuiApplication>(argc, argv); }
