// The GIF codec against giflib on the same images in one run: decoding the
// same files (large photo-like, graphics and noise pictures, the photo
// interlaced, a many-frame animation and a 32 x 32 icon), and encoding the
// same pixels. Throughput is in decoded pixels (bytes of 8-bit image) per
// second.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "imagefiles/gif_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct TestImage {
  int width = 0, height = 0;
  std::vector<Bytes> frames;  // each frame's pixels, top row first
  int colors = 256;           // colour table size, a power of two
  bool interlace = false;
  Bytes file;                 // the same frames as written by giflib
  const Bytes& pixels() const { return frames.front(); }
  size_t PixelCount() const { return frames.size() * frames.front().size(); }
};

uint32_t Next(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// A photograph-like picture: smooth colour fields with fine grain, as a
// dithered 256-colour photo has.
Bytes Photo(int w, int h) {
  Bytes p(size_t(w) * h);
  uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double v = 96 + 60 * std::sin(x * 0.013) * std::cos(y * 0.021) + 40 * std::sin((x + y) * 0.004);
      p[size_t(y) * w + x] = uint8_t(int(v) + int(Next(s) % 7) - 3);
    }
  return p;
}

// Screen graphics: flat boxes, lines and text-like runs in a few colours.
Bytes Graphics(int w, int h) {
  Bytes p(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t c = uint8_t(((x / 97) + (y / 61)) % 6);
      if ((y % 61) > 10 && (y % 61) < 20 && ((x * 7 + y) % 11) < 4) c = 15;
      if (x % 97 == 0 || y % 61 == 0) c = 9;
      p[size_t(y) * w + x] = c;
    }
  return p;
}

Bytes Noise(int w, int h) {
  Bytes p(size_t(w) * h);
  uint32_t s = 777;
  for (auto& v : p) v = uint8_t(Next(s));
  return p;
}

// A toolbar icon: a disc with a rim in 16 colours on a transparent ground.
Bytes Icon(int w, int h) {
  Bytes p(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x - w / 2.0 + 0.5, y - h / 2.0 + 0.5) / (w / 2.0);
      p[size_t(y) * w + x] = d > 1 ? 0 : d > 0.8 ? 1 : uint8_t(2 + (x + 2 * y) % 14);
    }
  return p;
}

// Animation frames: a photo-like picture with a box moving over it.
std::vector<Bytes> Animation(int w, int h, int count) {
  const Bytes still = Photo(w, h);
  std::vector<Bytes> frames;
  for (int f = 0; f < count; ++f) {
    Bytes p = still;
    for (int y = h / 4; y < h / 2; ++y)
      for (int x = f * w / count / 2; x < f * w / count / 2 + w / 4; ++x) p[size_t(y) * w + x] = uint8_t(200 + f);
    frames.push_back(std::move(p));
  }
  return frames;
}

int WriteMemory(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

struct Input {
  const Bytes* bytes;
  size_t pos = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* dst, int n) {
  auto* in = static_cast<Input*>(gif->UserData);
  const size_t count = std::min<size_t>(size_t(n), in->bytes->size() - in->pos);
  std::memcpy(dst, in->bytes->data() + in->pos, count);
  in->pos += count;
  return int(count);
}

// Rows of an interlaced image in the order the file stores them.
std::vector<int> StoredRowOrder(int height, bool interlace) {
  std::vector<int> order;
  static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < (interlace ? 4 : 1); ++pass)
    for (int row = interlace ? kStart[pass] : 0; row < height; row += interlace ? kStep[pass] : 1)
      order.push_back(row);
  return order;
}

Bytes GiflibEncode(const TestImage& image) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteMemory, &error);
  GifColorType colors[256];
  for (int i = 0; i < 256; ++i) colors[i] = {GifByteType(i), GifByteType(255 - i), GifByteType(i / 2)};
  ColorMapObject* map = GifMakeMapObject(image.colors, colors);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map);
  for (const Bytes& pixels : image.frames) {
    if (image.frames.size() > 1 || image.colors < 256) {
      // A delay for animations, the transparent ground for the icon.
      GraphicsControlBlock control{DISPOSE_DO_NOT, false, 5, image.colors < 256 ? 0 : NO_TRANSPARENT_COLOR};
      GifByteType block[4];
      EGifGCBToExtension(&control, block);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
    }
    EGifPutImageDesc(gif, 0, 0, image.width, image.height, image.interlace, nullptr);
    for (int y : StoredRowOrder(image.height, image.interlace))
      EGifPutLine(gif, const_cast<GifPixelType*>(pixels.data() + size_t(y) * image.width), image.width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

const TestImage& Image(const std::string& name) {
  static std::map<std::string, TestImage> images;
  auto it = images.find(name);
  if (it != images.end()) return it->second;
  TestImage t;
  if (name == "photo") t = {2048, 1536, {Photo(2048, 1536)}, 256, false, {}};
  if (name == "graphics") t = {2048, 1536, {Graphics(2048, 1536)}, 256, false, {}};
  if (name == "noise") t = {1024, 1024, {Noise(1024, 1024)}, 256, false, {}};
  if (name == "interlaced") t = {2048, 1536, {Photo(2048, 1536)}, 256, true, {}};
  if (name == "animation") t = {640, 480, Animation(640, 480, 12), 256, false, {}};
  if (name == "icon") t = {32, 32, {Icon(32, 32)}, 16, false, {}};
  t.file = GiflibEncode(t);
  return images[name] = std::move(t);
}

// Decoding covers every kind; encoding the single large pictures (the first three).
const char* kImages[] = {"photo", "graphics", "noise", "interlaced", "animation", "icon"};

void DecodeOurs(benchmark::State& state) {
  const TestImage& image = Image(kImages[state.range(0)]);
  for (auto _ : state) {
    ZKTGif gif;
    if (!gif.LoadFromBytes(image.file)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(gif.GetBits());
  }
  state.SetLabel(kImages[state.range(0)]);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.PixelCount()));
}

void DecodeGiflib(benchmark::State& state) {
  const TestImage& image = Image(kImages[state.range(0)]);
  for (auto _ : state) {
    Input in{&image.file};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, ReadMemory, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    DGifCloseFile(gif, &error);
  }
  state.SetLabel(kImages[state.range(0)]);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.PixelCount()));
}

void EncodeOurs(benchmark::State& state) {
  const TestImage& image = Image(kImages[state.range(0)]);
  ZKTGif gif;
  gif.Create(image.width, image.height, 8);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(gif.ScanLine(image.height - 1 - y), image.pixels().data() + size_t(y) * image.width, image.width);
  for (auto _ : state) {
    Bytes out = gif.EncodeToBytes();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(kImages[state.range(0)]);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.PixelCount()));
}

void EncodeGiflib(benchmark::State& state) {
  const TestImage& image = Image(kImages[state.range(0)]);
  for (auto _ : state) {
    Bytes out = GiflibEncode(image);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(kImages[state.range(0)]);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.PixelCount()));
}

}  // namespace

BENCHMARK(DecodeOurs)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeGiflib)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeOurs)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeGiflib)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
