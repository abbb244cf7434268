// A full repaint of a 1920 x 1080 image view over a photo with 20 objects
// (half of them with alpha, one a text object), ants and highlight on, at
// 1:1, 8:1 and 1:8, beside QPainter compositing the same layers as
// premultiplied images onto the same target and drawing the same marks:
// the area's outline (two-colour dashes) and highlight (an inverting fill),
// and every object's outline (border objects as a rectangle, the others as
// the outline pixels, worked out once beforehand, as points), the current
// object's in its own colour. Then each selection-mask operation on an
// 8000 x 8000 image.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/text_layer.h"
#include "imageeditor/row_util.h"
#include "platform/gdi/qt_dc.h"

namespace {

constexpr int kViewW = 1920, kViewH = 1080;
constexpr int kImageW = 2400, kImageH = 1600;

struct Scene {
  CImageDoc doc;
  CImageView view;
  std::vector<QImage> layers;  // the peer's premultiplied copies
  std::vector<QPoint> positions;
  // Each object's outline for the peer: a rectangle, or its outline pixels.
  std::vector<bool> borderOnly;
  std::vector<QPolygon> outlinePoints;
  QImage base;

  Scene() {
    RowBuffer image = AllocRowBuffer(kImageW, kImageH, 3);
    base = QImage(kImageW, kImageH, QImage::Format_RGB32);
    for (int y = 0; y < kImageH; ++y)
      for (int x = 0; x < kImageW; ++x) {
        uint8_t* p = image[y] + x * 3;
        p[0] = uint8_t(x * 7 + y), p[1] = uint8_t(y * 3), p[2] = uint8_t(x ^ y);
        base.setPixel(x, y, qRgb(p[2], p[1], p[0]));
      }
    doc.SetImage(image, kImageW, kImageH);
    for (int i = 0; i < 20; ++i) {
      const int w = 200 + i * 17, h = 150 + i * 11, x = (i * 97) % 1800, y = (i * 53) % 900;
      CLayer* o = i == 19 ? new CTextLayer(plat::Rect{x, y, x + w, y + h}) : new CLayer(plat::Rect{x, y, x + w, y + h});
      RowBuffer rows = AllocRowBuffer(w, h, 3);
      RowBuffer alpha = (i % 2 || i == 19) ? AllocRowBuffer(w, h, 1) : nullptr;
      QImage q(w, h, QImage::Format_ARGB32_Premultiplied);
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
          uint8_t* p = rows[r] + c * 3;
          p[0] = uint8_t(c + i * 10), p[1] = uint8_t(r * 2), p[2] = uint8_t(200 - i);
          int a = 0;
          if (alpha) {
            const double d = std::hypot(c - w / 2.0, r - h / 2.0) / (w / 2.0);
            a = d > 1 ? 255 : int(d * 127);
            alpha[r][c] = uint8_t(a);
          }
          // Our alpha is the weight of what lies below out of 127.
          const int opacity = a & 0x80 ? 0 : 255 - a * 255 / 127;
          q.setPixel(c, r, qPremultiply(qRgba(p[2], p[1], p[0], opacity)));
        }
      // The outline pixels: shown, and on the edge or beside a hidden pixel.
      QPolygon points;
      if (alpha && !o->IsTextObject()) {
        auto hidden = [&](int c, int r) { return c < 0 || r < 0 || c >= w || r >= h || (alpha[r][c] & 0x80); };
        for (int r = 0; r < h; ++r)
          for (int c = 0; c < w; ++c)
            if (!hidden(c, r) && (hidden(c - 1, r) || hidden(c + 1, r) || hidden(c, r - 1) || hidden(c, r + 1)))
              points.append(QPoint(x + c, y + r));
      }
      borderOnly.push_back(!alpha || o->IsTextObject());
      outlinePoints.push_back(points);
      o->AdoptRows(rows, alpha, w, h);
      o->m_x = x, o->m_y = y;
      doc.AddLayer(o);
      layers.push_back(q);
      positions.push_back({x, y});
    }
    doc.AddView(&view);
    view.SyncAreaImage();
    view.Area().ReplaceAreaWithBox(100, 80, 1500, 900);
    const MaskBrush pixel;
    view.Area().OrMaskBits(300, 300, MASK_HIGHLIGHT, 1, 1, pixel);
    for (int y = 200; y < 400; ++y) view.Area().OrMaskBits(200, y, MASK_HIGHLIGHT, 24, 1, pixel);
    view.SetCurrentObject(doc.m_layers.GetAt(3));
  }
  ~Scene() { doc.RemoveView(&view); }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_RepaintView(benchmark::State& state) {
  Scene& s = TheScene();
  s.view.m_zoom = static_cast<int>(state.range(0));
  QImage target(kViewW, kViewH, QImage::Format_RGB32);
  std::unique_ptr<plat::Dc> dc = plat::MakeImageDc(&target);
  for (auto _ : state) {
    s.view.RenderImage(*dc, 0, 0, kViewW, kViewH, false, nullptr);
    benchmark::DoNotOptimize(target.constBits());
  }
}

void BM_QPainterPeer(benchmark::State& state) {
  Scene& s = TheScene();
  const int zoom = static_cast<int>(state.range(0));
  const double scale = zoom > 0 ? zoom : 1.0 / -zoom;
  QImage target(kViewW, kViewH, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&target);
    p.fillRect(target.rect(), Qt::white);
    p.scale(scale, scale);
    const QRectF visible(0, 0, kViewW / scale, kViewH / scale);
    p.drawImage(visible, s.base, visible);
    // The area's marks lie on the image, under the objects.
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(100, 80, 1400, 820);
    QPen dashes(Qt::white, 1);
    dashes.setDashPattern({4, 4});
    p.setPen(dashes);
    p.drawRect(100, 80, 1400, 820);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(QRect(200, 200, 24, 200), QColor(128, 128, 128));
    p.fillRect(QRect(300, 300, 1, 1), QColor(128, 128, 128));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (size_t i = 0; i < s.layers.size(); ++i) {
      const QRect box(s.positions[i], s.layers[i].size());
      if (!QRectF(box).intersects(visible)) continue;
      p.drawImage(s.positions[i], s.layers[i]);
      p.setPen(QPen(i == 3 ? Qt::red : Qt::white, 1));
      if (s.borderOnly[i]) p.drawRect(box.adjusted(0, 0, -1, -1));
      else p.drawPoints(s.outlinePoints[i]);
    }
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}

// CPU time of the whole process: QPainter hands parts of large fills and
// blends to Qt's pool of threads (at 1:1 here), whose time the calling
// thread's clock leaves out.
BENCHMARK(BM_RepaintView)->Arg(1)->Arg(8)->Arg(-8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_QPainterPeer)->Arg(1)->Arg(8)->Arg(-8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// ---- Selection-mask operations on 8000 x 8000 ----

constexpr int kMaskSide = 8000;

struct MaskScene {
  RowBuffer image = NewClearedRows(kMaskSide, kMaskSide, 3);
  AreaSelection area;
  MaskScene() { area.SetImage(image, kMaskSide, kMaskSide); }
  ~MaskScene() { FreeRowBuffer(image, kMaskSide, kMaskSide); }
};

MaskScene& TheMask() {
  static MaskScene m;
  return m;
}

enum MaskOp { kSelectWhole, kExcludeAll, kReplaceBox, kAddBox, kSubtractBox, kInvert, kMarkOutline, kShrink, kWand };

void BM_MaskOperation(benchmark::State& state) {
  AreaSelection& a = TheMask().area;
  const auto op = static_cast<MaskOp>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    a.m_areaMode = 0;
    a.ReplaceAreaWithBox(1000, 1000, 6999, 6999);
    state.ResumeTiming();
    switch (op) {
      case kSelectWhole: a.SelectWholeImage(); break;
      case kExcludeAll: a.ExcludeAll(); break;
      case kReplaceBox: a.ReplaceAreaWithBox(10, 10, 7989, 7989); break;
      case kAddBox: a.AddBoxToArea(500, 500, 7500, 7500); break;
      case kSubtractBox: a.SubtractBoxFromArea(2000, 2000, 5999, 5999); break;
      case kInvert: a.InvertArea(); break;
      case kMarkOutline: a.MarkOutline(0, 0, kMaskSide - 1, kMaskSide - 1); break;
      case kShrink: a.ShrinkSelectionBounds(); break;
      case kWand: a.MagicWand(4000, 4000); break;
    }
  }
}

BENCHMARK(BM_MaskOperation)
    ->ArgName("op")
    ->DenseRange(kSelectWhole, kWand)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
