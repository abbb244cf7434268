// The colour filters beside their GraphicsMagick counterparts on the same
// pixels, GraphicsMagick held to one thread: 3 x 3 sharpen and blur against
// ConvolveImage; posterize, gray-scale, fill, even RGB and HSL Adjust Color
// and the flips against the nearest single call; horizontal and circular
// Adjust Color against ModulateImage. Then every area filter on a
// 12-megapixel image, as the Area > Filters commands run them (undo copies
// of every row included).
#include <benchmark/benchmark.h>
#include <magick/api.h>

#include <cstring>
#include <functional>
#include <vector>

#include "imagefilters/area_filters.h"
#include "imagefilters/object_filters.h"

namespace {

using namespace filters;

// A photo-like picture of w x h pixels, 3 bytes each (blue, green, red).
struct Picture {
  int w, h;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> rows;
  // `rows` holds raw pointers into `bytes`, so a copied Picture would still point at the source's
  // pixels; pass it by reference. Rows are packed without padding: 2000 pixels take 6000 bytes,
  // the layout ConstituteImage is given below.
  Picture(int width, int height) : w(width), h(height), bytes(static_cast<size_t>(width) * height * 3), rows(height) {
    for (int y = 0; y < h; ++y) {
      rows[y] = bytes.data() + static_cast<size_t>(y) * w * 3;
      for (int x = 0; x < w; ++x) {
        uint8_t* p = rows[y] + 3 * x;
        // The casts keep the low 8 bits, so blue and green wrap into repeating ramps. At x = 100,
        // y = 50: blue 750 becomes 238, green is 150 ^ 25 = 143, red is 128 + (5000 >> 9) = 137.
        p[0] = uint8_t(x * 7 + y), p[1] = uint8_t((y * 3) ^ (x >> 2)), p[2] = uint8_t(128 + (x * y >> 9));
      }
    }
  }
  // Hands out pointers to this picture's own rows, not a copy: what a filter writes lands here,
  // and the picture must outlive the result.
  ObjectPixels Object() { return {rows.data(), nullptr, w, h}; }
};

constexpr int kW = 2000, kH = 1500;  // 3 megapixels for the comparisons
constexpr int kBigW = 4000, kBigH = 3000;

// Built on the first call and kept for the process. The flip benchmarks run on it directly, and
// MagickPicture takes its pixels from it.
Picture& Shared() {
  static Picture p(kW, kH);
  return p;
}

// GraphicsMagick's copy of the same pixels.
struct MagickPicture {
  Image* image = nullptr;
  MagickPicture() {
    // The static's initializer runs on the first construction only, so the library is set up once,
    // before any other GraphicsMagick call, and the thread limit holds for every later picture.
    static const bool ready = [] {
      InitializeMagick(nullptr);
      SetMagickResourceLimit(ThreadsResource, 1);
      return true;
    }();
    (void)ready;
    ExceptionInfo e;
    GetExceptionInfo(&e);
    // "BGR" with CharPixel matches Picture's byte order and packed 8-bit rows. Another map would
    // swap channels and make the two sides work on different colours.
    image = ConstituteImage(kW, kH, "BGR", CharPixel, Shared().bytes.data(), &e);
    DestroyExceptionInfo(&e);
  }
  ~MagickPicture() {
    if (image) DestroyImage(image);
  }
};

// Each benchmark run gets a picture of its own, leaving Shared() alone. Nothing restores the
// pixels between iterations, so a filter that writes in place starts from its own earlier output
// from the second iteration on.
void Ours(benchmark::State& state, const std::function<void(const ObjectPixels&)>& filter) {
  Picture picture(kW, kH);
  for (auto _ : state) filter(picture.Object());
  // An item is a pixel, so 10 iterations report 30 million items whatever the filter does per
  // pixel.
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

// `make` returns a new image (destroyed here) or null after changing `image` in place.
void Magick(benchmark::State& state, const std::function<Image*(Image*, ExceptionInfo*)>& run) {
  // This must come before GetExceptionInfo, because its constructor is what initializes the
  // library.
  MagickPicture picture;
  ExceptionInfo e;
  GetExceptionInfo(&e);
  for (auto _ : state) {
    // Operations that return a new image leave the source unchanged for the next iteration; those
    // that return null have altered it. Freeing the result is inside the timed loop and counts as
    // part of the operation.
    Image* made = run(picture.image, &e);
    if (made) DestroyImage(made);
  }
  DestroyExceptionInfo(&e);
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

// Builds a kernel with one weight in the middle and the same weight on all eight neighbours.
// Callers pass weights that sum to 1, so flat areas keep their brightness.
Image* Convolve3x3(Image* image, ExceptionInfo* e, double centre, double neighbour) {
  const double kernel[9] = {neighbour, neighbour, neighbour, neighbour, centre,
                            neighbour, neighbour, neighbour, neighbour};
  return ConvolveImage(image, 3, kernel, e);
}

void BM_Blur3x3_Ours(benchmark::State& s) {
  Ours(s, [](auto& o) { BlurRows({}, o, 0); });
}
void BM_Blur3x3_Magick(benchmark::State& s) {
  // 21/29 + 8 x 1/29 = 1.
  Magick(s, [](Image* i, ExceptionInfo* e) { return Convolve3x3(i, e, 21.0 / 29, 1.0 / 29); });
}
void BM_Sharpen3x3_Ours(benchmark::State& s) {
  Ours(s, [](auto& o) { SharpenRows({}, o, 5); });
}
void BM_Sharpen3x3_Magick(benchmark::State& s) {
  // 14/6 - 8 x 1/6 = 1; the negative neighbours raise the contrast at edges.
  Magick(s, [](Image* i, ExceptionInfo* e) { return Convolve3x3(i, e, 14.0 / 6, -1.0 / 6); });
}
void BM_Posterize_Ours(benchmark::State& s) {
  Ours(s, [](auto& o) { PosterizeRows({}, o, 4); });
}
void BM_Posterize_Magick(benchmark::State& s) {
  // Keeping the top bits of each channel is GraphicsMagick's nearest posterize.
  Magick(s, [](Image* i, ExceptionInfo* e) {
    // The mask is written for 16-bit quantums: it keeps the top two bits, leaving the four levels
    // 0x0000, 0x4000, 0x8000 and 0xC000. For example 0x9ABC becomes 0x8000.
    QuantumOperatorImage(i, AllChannels, AndQuantumOp, 0xC000, e);
    return static_cast<Image*>(nullptr);
  });
}
void BM_Grayscale_Ours(benchmark::State& s) {
  Ours(s, [](auto& o) { GrayscaleRows({}, o); });
}
void BM_Grayscale_Magick(benchmark::State& s) {
  Magick(s, [](Image* i, ExceptionInfo*) {
    // The previous iteration left the image marked as gray, and TransformColorspace does nothing
    // when the image is already in the target space. Relabelling it as RGB makes every iteration
    // do the conversion; the pixels stay gray.
    i->colorspace = RGBColorspace;
    TransformColorspace(i, GRAYColorspace);
    return static_cast<Image*>(nullptr);
  });
}
void BM_FillEvenly_Ours(benchmark::State& s) {
  Ours(s, [](auto& o) { FillRows({}, o, Sweep::Evenly, 50, 0, {200, 40, 90}, {}); });
}
void BM_FillEvenly_Magick(benchmark::State& s) {
  PixelPacket colour{};
  // Multiplying by 257 stretches 8 bits to 16 exactly: 255 becomes 65535 and 200 becomes 51400.
  // The colour is the one FillRows gets above.
  colour.red = 200 * 257, colour.green = 40 * 257, colour.blue = 90 * 257;
  Magick(s, [colour](Image* i, ExceptionInfo* e) { return ColorizeImage(i, "50", colour, e); });
}
void BM_AdjustEvenlyRgb_Ours(benchmark::State& s) {
  Ours(s, [](auto& o) { AdjustColorRows({}, o, AdjustModel::Rgb, Sweep::Evenly, {50, 30, -20}, {}); });
}
void BM_AdjustEvenlyRgb_Magick(benchmark::State& s) {
  Magick(s, [](Image* i, ExceptionInfo*) {
    // One gamma each for red, green and blue: above 1 lightens, below 1 darkens, in the same
    // directions as 50, 30 and -20 above. The image changes in place, so the effect builds up over
    // the iterations.
    GammaImage(i, "2.0,1.43,0.5");
    return static_cast<Image*>(nullptr);
  });
}
void BM_AdjustEvenlyHsl_Ours(benchmark::State& s) {
  Ours(s, [](auto& o) { AdjustColorRows({}, o, AdjustModel::Hsl, Sweep::Evenly, {10, 30, -20}, {}); });
}
void BM_AdjustEvenlyHsl_Magick(benchmark::State& s) {
  Magick(s, [](Image* i, ExceptionInfo*) {
    // The percentages are brightness, saturation and hue, with 100 meaning no change: brightness
    // drops to 90% and saturation rises to 130%.
    ModulateImage(i, "90,130,96");
    return static_cast<Image*>(nullptr);
  });
}
void BM_AdjustHorizontalHsl_Ours(benchmark::State& s) {
  // The sweeps that vary over the picture get a second set of amounts, here the first with its
  // signs reversed; the Evenly calls pass an empty one.
  Ours(s, [](auto& o) { AdjustColorRows({}, o, AdjustModel::Hsl, Sweep::Horizontal, {10, 30, -20}, {-10, -30, 20}); });
}
void BM_AdjustCircularHsl_Ours(benchmark::State& s) {
  Ours(s, [](auto& o) { AdjustColorRows({}, o, AdjustModel::Hsl, Sweep::Circular, {10, 30, -20}, {-10, -30, 20}); });
}
// GraphicsMagick has no gradient form: one ModulateImage over the picture
// is the nearest operation for the horizontal and circular HSL sweeps.
void BM_AdjustGradientHsl_Magick(benchmark::State& s) {
  Magick(s, [](Image* i, ExceptionInfo*) {
    ModulateImage(i, "90,130,96");
    return static_cast<Image*>(nullptr);
  });
}
void BM_AdjustCircularRgb_Ours(benchmark::State& s) {
  Ours(s, [](auto& o) { AdjustColorRows({}, o, AdjustModel::Rgb, Sweep::Circular, {10, 30, -20}, {-10, -30, 20}); });
}

// The area form over the whole picture, with the undo copies the command keeps.
struct AreaRun {
  Picture& picture;
  std::vector<std::vector<uint8_t>> saved;
  AreaPixels area;
  // Both callbacks capture `this`, so an AreaRun must not be copied or moved once built. `saved`
  // has one slot per image row from the start, so the callbacks can index it by y.
  explicit AreaRun(Picture& p) : picture(p), saved(static_cast<size_t>(p.h)) {
    area.image = p.rows.data();
    area.width = p.w, area.height = p.h;
    // The right and bottom edges are inclusive: a width of 2000 gives right = 1999.
    area.left = 0, area.top = 0, area.right = p.w - 1, area.bottom = p.h - 1;
    area.backupRow = [this](int y) {
      auto& row = saved[static_cast<size_t>(y)];
      // An empty slot means "not saved yet". Only the first call for a row since Reset copies it,
      // so a later call can't replace the original pixels with filtered ones.
      if (row.empty()) row.assign(picture.rows[y], picture.rows[y] + picture.w * 3);
    };
    // Points at pixels only after backupRow(y) has run; until then the row's slot is empty.
    area.savedRow = [this](int y) { return saved[static_cast<size_t>(y)].data(); };
  }
  // Marks every row as unsaved but does not put the pixels back. clear() keeps each row's
  // capacity, so later iterations copy without allocating again.
  void Reset() {
    for (auto& row : saved) row.clear();
  }
};

void AreaBench(benchmark::State& state, Picture& picture, const std::function<void(const AreaPixels&)>& filter) {
  AreaRun run(picture);
  for (auto _ : state) {
    // Inside the timed loop on purpose: without it only the first iteration would make the undo
    // copies.
    run.Reset();
    filter(run.area);
  }
  state.SetItemsProcessed(state.iterations() * picture.w * picture.h);
}

void BM_FlipHorizontal_Ours(benchmark::State& s) {
  AreaBench(s, Shared(), [](auto& a) { FlipAreaHorizontally({}, a); });
}
void BM_FlipHorizontal_Magick(benchmark::State& s) {
  // GraphicsMagick calls the left-to-right mirror "flop"; its FlipImage, used below, turns the
  // picture top to bottom. Both return a new image.
  Magick(s, [](Image* i, ExceptionInfo* e) { return FlopImage(i, e); });
}
void BM_FlipVertical_Ours(benchmark::State& s) {
  AreaBench(s, Shared(), [](auto& a) { FlipAreaVertically({}, a); });
}
void BM_FlipVertical_Magick(benchmark::State& s) {
  Magick(s, [](Image* i, ExceptionInfo* e) { return FlipImage(i, e); });
}

// 36 MB of pixels, built on first use and shared by all the 12-megapixel benchmarks. Nothing
// resets it, so each filter starts from whatever pixels the one before left.
Picture& Big() {
  static Picture p(kBigW, kBigH);
  return p;
}

void BM_Area12MP(benchmark::State& s, std::function<void(const AreaPixels&)> filter) { AreaBench(s, Big(), filter); }

}  // namespace

BENCHMARK(BM_Blur3x3_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur3x3_Magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sharpen3x3_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sharpen3x3_Magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posterize_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posterize_Magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grayscale_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grayscale_Magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillEvenly_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillEvenly_Magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustEvenlyRgb_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustEvenlyRgb_Magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustEvenlyHsl_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustEvenlyHsl_Magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustHorizontalHsl_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustCircularHsl_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustGradientHsl_Magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustCircularRgb_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipHorizontal_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipHorizontal_Magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipVertical_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipVertical_Magick)->Unit(benchmark::kMillisecond);
// The second argument becomes part of the reported name, as in BM_Area12MP/posterize, and the
// lambda is passed on as `filter`.
BENCHMARK_CAPTURE(BM_Area12MP, posterize, [](auto& a) { PosterizeArea({}, a, 4); }) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, tint, [](auto& a) { TintArea({}, a, {200, 40, 90}); }) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, grayscale, [](auto& a) { GrayscaleArea({}, a); }) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, sharpen, [](auto& a) { SharpenArea({}, a, 5); }) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, blur, [](auto& a) { BlurArea({}, a, 5); }) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, flip_horizontal, [](auto& a) { FlipAreaHorizontally({}, a); })
    -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, flip_vertical, [](auto& a) { FlipAreaVertically({}, a); })
    -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, fill_evenly, [](auto& a) {
  FillArea({}, a, Sweep::Evenly, 50, 0, {200, 40, 90}, {});
}) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, fill_horizontal, [](auto& a) {
  FillArea({}, a, Sweep::Horizontal, 100, 0, {200, 40, 90}, {0, 0, 255});
}) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, fill_vertical, [](auto& a) {
  FillArea({}, a, Sweep::Vertical, 100, 0, {200, 40, 90}, {0, 0, 255});
}) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, fill_circular, [](auto& a) {
  FillArea({}, a, Sweep::Circular, 100, 0, {200, 40, 90}, {0, 0, 255});
}) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, adjust_evenly_hsl, [](auto& a) {
  AdjustAreaColor({}, a, AdjustModel::Hsl, Sweep::Evenly, {10, 30, -20}, {});
}) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, adjust_vertical_hsc, [](auto& a) {
  AdjustAreaColor({}, a, AdjustModel::Hsc, Sweep::Vertical, {10, 30, -20}, {-10, -30, 20});
}) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, adjust_horizontal_rgb, [](auto& a) {
  AdjustAreaColor({}, a, AdjustModel::Rgb, Sweep::Horizontal, {10, 30, -20}, {-10, -30, 20});
}) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, adjust_horizontal_hsl, [](auto& a) {
  AdjustAreaColor({}, a, AdjustModel::Hsl, Sweep::Horizontal, {10, 30, -20}, {-10, -30, 20});
}) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, adjust_circular_hsl, [](auto& a) {
  AdjustAreaColor({}, a, AdjustModel::Hsl, Sweep::Circular, {10, 30, -20}, {-10, -30, 20});
}) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Area12MP, stamp, [](auto& a) {
  // Static, so the tile is built once, in the first iteration that runs. 4000 / 64 = 62.5 and 3000
  // / 64 = 46.875, so whole tiles cannot cover the area exactly.
  static Picture tile(64, 64);
  TileObjectIntoSelection({}, a, tile.Object());
}) -> Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
