// Generated GIFs of every kind the decoder meets (photo-like, screen
// graphics, noise, icons; every code size; interlaced; several frames with
// their own tables and transparency; cut short) decode to what giflib makes
// of the same bytes.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gif_builder.h"
#include "image_test_util.h"
#include "imagefiles/gif_image.h"

using gifdata::Builder;
using gifdata::Bytes;
using gifdata::ImageBlock;

namespace {

// kNoiseAndPhoto: bands of 64 rows of each in turn, so the data change
// character while decoding, both ways.
enum class Kind { kPhoto, kGraphics, kNoise, kIcon, kNoiseAndPhoto };

// Pixels of a kind in `colors` colours, top row first.
Bytes Picture(Kind kind, int w, int h, int colors, uint32_t seed) {
  // One noise byte for each pixel; the same seed gives the same picture, which the cut-short test
  // relies on when it rebuilds the original.
  const Bytes noise = imgtest::NoisePixels(size_t(w) * h, 256, seed);
  Bytes p(size_t(w) * h);
  auto photo = [&](int x, int y) {
    // A smooth wave between 0 and colors with a jitter of -1, 0 or 1. In 256 colours this runs
    // from -1 to 257, which the clamp further down brings back into a byte.
    return int((colors / 2) * (1 + std::sin(x * 0.05) * std::cos(y * 0.07))) + noise[size_t(y) * w + x] % 3 - 1;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      int v = 0;
      switch (kind) {
        case Kind::kPhoto: v = photo(x, y); break;
        // Rows 0 to 63 are noise, rows 64 to 127 photo, and so on.
        case Kind::kNoiseAndPhoto: v = (y / 64) % 2 ? photo(x, y) : noise[i]; break;
        case Kind::kGraphics:
          // Flat tiles of 13 x 7 pixels in five values, separated by lines in the last colour.
          v = (x / 13 + y / 7) % 5;
          if (x % 13 == 0 || y % 7 == 0) v = colors - 1;
          break;
        case Kind::kNoise: v = noise[i]; break;
        case Kind::kIcon: {
          // d is 1 on the circle that touches the shorter sides: background 0 outside it, a rim of
          // 1, and a body of values 2 to 6.
          const double d = std::hypot(x - w / 2.0, y - h / 2.0) / (std::min(w, h) / 2.0);
          v = d > 1 ? 0 : d > 0.8 ? 1 : 2 + (x + y) % 5;
          break;
        }
      }
      // Values too large for a small table wrap around: with 4 colours the icon's 6 becomes 2.
      // This keeps each pixel a valid index.
      p[i] = uint8_t(std::clamp(v, 0, 255) % colors);
    }
  return p;
}

Bytes StoredOrder(const Bytes& pixels, int w, int h, bool interlace) {
  if (!interlace) return pixels;
  Bytes out;
  // An interlaced file holds its rows in four passes; for 8 rows the order is 0, 4, 2, 6, 1, 3, 5,
  // 7. Each entry names the picture row to append next.
  for (int row : InterlacedRowOrder(h)) out.insert(out.end(), pixels.begin() + size_t(row) * w, pixels.begin() + size_t(row + 1) * w);
  return out;
}

std::vector<uint32_t> Palette(int colors, uint32_t tint) {
  std::vector<uint32_t> out;
  // A gray ramp from black to white with the tint's bits flipped, so tables with different tints
  // differ in each entry. The max keeps a single colour from dividing by zero.
  for (int i = 0; i < colors; ++i) out.push_back((uint32_t(i * 255 / std::max(1, colors - 1)) * 0x010101u) ^ tint);
  return out;
}

ImageBlock Frame(Kind kind, int left, int top, int w, int h, int codeSize, bool interlace, uint32_t seed) {
  ImageBlock b;
  b.left = left, b.top = top, b.width = w, b.height = h;
  b.interlace = interlace;
  b.minCodeSize = codeSize;
  // The picture uses 1 << codeSize colours, so that each pixel fits the LZW code size. localColors
  // stays empty, and the frame uses the global table unless the caller sets one.
  b.pixels = StoredOrder(Picture(kind, w, h, 1 << codeSize, seed), w, h, interlace);
  return b;
}

void ExpectFramesLikeGiflib(const Bytes& file) {
  imgtest::PeerGif peer;
  ASSERT_TRUE(imgtest::DecodeWithGiflib(file, &peer));
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(file), 1);
  ASSERT_EQ(gif.m_Frames.size(), peer.frames.size());
  for (size_t i = 0; i < peer.frames.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    // A fatal failure inside the helper only leaves the helper. This macro stops the loop as well,
    // so that one bad frame doesn't bury the log.
    ASSERT_NO_FATAL_FAILURE(imgtest::ExpectFrameLikePeer(gif, i, peer.frames[i]));
  }
  // The object's own image is frame 0 (or the screen with frame 0 on it).
  if (peer.frames.size() == 1) {
    // Here the single frame covers the whole screen, so the image and the frame must hold the same
    // pixels.
    EXPECT_EQ(imgtest::ImageIndices(gif), peer.frames[0].pixels);
  }
}

// The rows giflib reads from a frame cut short, in file order, before it
// reports the data ended.
std::vector<Bytes> GiflibRowsBeforeTheCut(const Bytes& file) {
  struct Input {
    const Bytes* bytes;
    size_t pos;
  } input{&file, 0};
  auto read = [](GifFileType* g, GifByteType* dst, int n) {
    auto* in = static_cast<Input*>(g->UserData);
    // Near the end fewer bytes than asked for are returned, which giflib takes as a failed read.
    // This is how the cut shows itself.
    const size_t count = std::min<size_t>(size_t(n), in->bytes->size() - in->pos);
    std::memcpy(dst, in->bytes->data() + in->pos, count);
    in->pos += count;
    return int(count);
  };
  std::vector<Bytes> rows;
  int error = 0;
  GifFileType* gif = DGifOpen(&input, read, &error);
  if (!gif) return rows;
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  // Walks over the extensions to the first image. The sub-blocks of each extension have to be read
  // to the end before the next record type can be asked for.
  while (DGifGetRecordType(gif, &type) == GIF_OK && type != IMAGE_DESC_RECORD_TYPE && type != TERMINATE_RECORD_TYPE) {
    if (type != EXTENSION_RECORD_TYPE) break;
    int code = 0;
    GifByteType* ext = nullptr;
    if (DGifGetExtension(gif, &code, &ext) != GIF_OK) break;
    while (ext && DGifGetExtensionNext(gif, &ext) == GIF_OK) {
    }
  }
  if (type == IMAGE_DESC_RECORD_TYPE && DGifGetImageDesc(gif) == GIF_OK) {
    const int w = gif->Image.Width;
    for (int y = 0; y < gif->Image.Height; ++y) {
      Bytes row(static_cast<size_t>(w), 0);
      // The row in which the data run out is dropped, so the result holds complete rows only.
      if (DGifGetLine(gif, row.data(), w) != GIF_OK) break;
      rows.push_back(std::move(row));
    }
  }
  // Reached on each path after a successful open, also when no image was found.
  DGifCloseFile(gif, &error);
  return rows;
}

}  // namespace

TEST(GifDecodeLikeGiflib, EveryKindAndCodeSize) {
  struct Case {
    const char* name;
    Kind kind;
    int width, height, codeSize;
    bool interlace;
  };
  // The sizes are mostly odd, so rows and interlace passes don't fall on round numbers. 256 x 256
  // pixels of noise fill the 4096-entry code table again and again, which forces many clear codes.
  // The 512 rows in turn make eight bands, four of each kind.
  const Case cases[] = {
      {"photo, 8 bits", Kind::kPhoto, 301, 203, 8, false},
      {"photo, 7 bits, interlaced", Kind::kPhoto, 257, 131, 7, true},
      {"photo, 5 bits", Kind::kPhoto, 199, 77, 5, false},
      {"graphics, 4 bits", Kind::kGraphics, 640, 97, 4, false},
      {"graphics, 3 bits, interlaced", Kind::kGraphics, 123, 45, 3, true},
      {"noise, 8 bits", Kind::kNoise, 256, 256, 8, false},
      {"noise, 6 bits, interlaced", Kind::kNoise, 111, 99, 6, true},
      {"noise, 2 bits", Kind::kNoise, 97, 61, 2, false},
      {"noise and photo in turn, 8 bits", Kind::kNoiseAndPhoto, 300, 512, 8, false},
      {"icon, 4 bits", Kind::kIcon, 32, 32, 4, false},
      {"icon, 3 bits, interlaced", Kind::kIcon, 16, 16, 3, true},
      {"one pixel", Kind::kIcon, 1, 1, 2, false},
      {"one column, interlaced", Kind::kPhoto, 1, 37, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int colors = 1 << c.codeSize;
    // The table has exactly as many entries as the code size can name.
    ExpectFramesLikeGiflib(Builder(c.width, c.height, Palette(colors, 0x102030))
                               .Image(Frame(c.kind, 0, 0, c.width, c.height, c.codeSize, c.interlace, 5))
                               .Finish());
  }
}

TEST(GifDecodeLikeGiflib, FramesWithTheirOwnTablesTransparencyAndInterlace) {
  ImageBlock local = Frame(Kind::kNoise, 30, 20, 50, 40, 5, true, 11);
  // 32 entries match the code size of 5, and the transparent index 31 given for this frame is the
  // last of them.
  local.localColors = Palette(32, 0xFF0000);
  // 30000 pixels of noise soon use up the 3838 codes that are free after a clear at 8 bits. From
  // then on the decoder has to go on with 12-bit codes and a table that no longer grows.
  ImageBlock deferred = Frame(Kind::kNoise, 0, 0, 200, 150, 8, false, 13);
  deferred.deferClear = true;  // a full table with no clear code after it
  // Frames of different sizes, offsets and code sizes follow each other, so that state left over
  // from one frame would spoil the next. The deferred frame comes straight after another image,
  // with no control block of its own.
  const Bytes file = Builder(200, 150, Palette(256, 0x000000), "89a", 7)
                         .Loop(0)
                         .Control(1, 10, 0)
                         .Image(Frame(Kind::kPhoto, 0, 0, 200, 150, 8, false, 1))
                         .Control(2, 20, 31)
                         .Image(local)
                         .Control(3, 5, -1)
                         .Image(Frame(Kind::kGraphics, 150, 100, 40, 40, 4, true, 3))
                         .Image(deferred)
                         .Control(0, 0, 2)
                         .Image(Frame(Kind::kIcon, 100, 50, 32, 32, 2, false, 4))
                         .Finish();
  ExpectFramesLikeGiflib(file);
}

TEST(GifDecodeLikeGiflib, DataCutShortKeepsTheRowsGiflibReads) {
  struct Case {
    const char* name;
    Kind kind;
    int codeSize;
    double keep;  // share of the file kept
  };
  const Case cases[] = {{"photo at 60 %", Kind::kPhoto, 8, 0.6},
                        {"graphics at 30 %", Kind::kGraphics, 3, 0.3},
                        {"noise at 85 %", Kind::kNoise, 8, 0.85},
                        {"noise, 5 bits, at 10 %", Kind::kNoise, 5, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = 173, h = 119;
    const Bytes full = Builder(w, h, Palette(1 << c.codeSize, 0)).Image(Frame(c.kind, 0, 0, w, h, c.codeSize, false, 9)).Finish();
    // The cut also takes the trailer away, so the file ends in the middle of the image data.
    const Bytes cut(full.begin(), full.begin() + std::ptrdiff_t(double(full.size()) * c.keep));
    const std::vector<Bytes> rows = GiflibRowsBeforeTheCut(cut);
    // The cut must fall inside the picture: with no rows there would be nothing to compare, and
    // with all of them nothing would be missing.
    ASSERT_GT(rows.size(), 0u);
    ASSERT_LT(rows.size(), size_t(h));
    ZKTGif gif;
    // A shortened file still counts as loaded, with the one frame it has.
    ASSERT_EQ(gif.LoadFromBytes(cut), 1);
    ASSERT_EQ(gif.m_Frames.size(), 1u);
    const Bytes ours = imgtest::FramePixels(gif, 0);
    // These frames aren't interlaced, so giflib's row y is also row y of the picture.
    for (size_t y = 0; y < rows.size(); ++y)
      ASSERT_EQ(Bytes(ours.begin() + std::ptrdiff_t(y * w), ours.begin() + std::ptrdiff_t((y + 1) * w)), rows[y]) << "row " << y;
    // Past what the data reach the frame holds the original's pixels up to
    // a point and index 0 after it.
    const Bytes original = Picture(c.kind, w, h, 1 << c.codeSize, 9);
    // Our decoder may get further than giflib's last complete row, so the scan starts there and
    // follows the original pixel by pixel. It stops at the first difference, and from that pixel
    // on only index 0 is allowed. An original pixel that happens to be 0 just moves the stop a
    // little further.
    size_t same = rows.size() * w;
    while (same < ours.size() && ours[same] == original[same]) ++same;
    for (size_t i = same; i < ours.size(); ++i) ASSERT_EQ(ours[i], 0) << "pixel " << i;
  }
}
