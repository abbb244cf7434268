// GIF files of 24-bit rows (saved images, web images, batch conversion,
// animation frames): written, then read back by giflib, colour by colour.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "image_test_util.h"
#include "imagefiles/app_palette.h"
#include "imagefiles/dither.h"
#include "imagefiles/palette_gif.h"

using imgtest::Bytes;

namespace {

// 32 * 9 = 288 pixels, just more than the 256 colours a GIF table can hold, so a picture with a
// new colour at each pixel cannot fit.
constexpr int kWidth = 32, kHeight = 9;

// Colour i of a picture: distinct for each i below 256, most of them
// outside the palette's cube.
uint32_t ColourOf(int i) { return (uint32_t(i) << 16) | (uint32_t(255 - i) << 8) | uint32_t(i * 37 % 256); }

// The last % 6 wraps indices past the cube's 216 colours: 225, the highest one used below, gives
// the same colour as 9.
uint32_t CubeColour(int i) { return uint32_t(i % 6 * 51) << 16 | uint32_t(i / 6 % 6 * 51) << 8 | uint32_t(i / 36 % 6 * 51); }

// The colour's index in the palette's cube, or -1.
int CubePlace(uint32_t colour) {
  // Cube channels are multiples of 51. 0xFF0000 gives level 5 for red and 0 for the others, index
  // 25.
  const int red = int(colour >> 16), green = int(colour >> 8 & 255), blue = int(colour & 255);
  if (red % 51 || green % 51 || blue % 51) return -1;
  return CubeIndex(red / 51, green / 51, blue / 51);
}

// A bottom-up order is not used here: rows[0] is the top row. The row pointers lead into pixels,
// so pixels must not be resized, and a copied Picture would still point at the original's bytes.
struct Picture {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kWidth) * kHeight * 3);
  std::vector<uint8_t*> rows;
  explicit Picture(const std::function<uint32_t(int x, int y)>& colour) {
    for (int y = 0; y < kHeight; ++y) {
      rows.push_back(pixels.data() + size_t(y) * kWidth * 3);
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t c = colour(x, y);
        // Bytes go in as blue, green, red, the order DitherToCube takes its arguments in below.
        rows.back()[3 * x] = uint8_t(c), rows.back()[3 * x + 1] = uint8_t(c >> 8), rows.back()[3 * x + 2] = uint8_t(c >> 16);
      }
    }
  }
  uint32_t At(int x, int y) const {
    const uint8_t* p = rows[size_t(y)] + 3 * x;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  }
};

TEST(PaletteGif, PicturesKeepTheirOwnColoursWhereTheyFit) {
  BuildAppPalette();
  // Transparency costs one of the 256 entries, so 255 colours still fit beside it. In the last
  // case only pixel (31, 8) is transparent, and its colour, number 287 % 256 = 31, also shows at
  // (31, 0); 256 opaque colours plus the transparent entry make 257, one too many.
  struct Case {
    const char* name;
    std::function<uint32_t(int x, int y)> colour;
    // An empty function means the picture has no transparency.
    std::function<bool(int x, int y)> transparent;
    bool exact;  // else dithered onto the cube
  } cases[] = {
      {"256 colours of its own", [](int x, int y) { return ColourOf((x + kWidth * y) % 256); }, {}, true},
      {"the cube's colours", [](int x, int y) { return CubeColour(x * 7 + y); }, {}, true},
      {"255 colours and transparent pixels", [](int x, int y) { return ColourOf((x + kWidth * y) % 255); },
       [](int x, int y) { return (x + y) % 5 == 0; }, true},
      {"transparent pixels before black ones", [](int x, int) { return x % 2 ? 0u : ColourOf(x); },
       [](int x, int) { return x % 4 == 0; }, true},
      {"288 colours", [](int x, int y) { return (uint32_t(x * 8) << 16) | (uint32_t(y * 28) << 8) | 7u; }, {}, false},
      {"256 colours and transparent pixels", [](int x, int y) { return ColourOf((x + kWidth * y) % 256); },
       [](int x, int y) { return x == 31 && y == 8; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture(c.colour);
    ZKTGif gif;
    ASSERT_TRUE(RowsToGif(picture.rows.data(), kWidth, kHeight, gif, c.transparent));
    imgtest::PeerGif peer;
    ASSERT_TRUE(imgtest::DecodeWithGiflib(gif.EncodeToBytes(), &peer));
    ASSERT_EQ(peer.frames.size(), 1u);
    const imgtest::PeerFrame& f = peer.frames[0];
    ASSERT_EQ(f.pixels.size(), size_t(kWidth) * kHeight);
    ASSERT_EQ(f.colors.size(), 256u);
    // Entry 0 is the transparent one whenever a transparency function is given, and opaque pixels
    // must avoid it, black ones included.
    EXPECT_EQ(f.transparent, c.transparent ? 0 : -1);
    std::set<uint32_t> opaque;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t index = f.pixels[size_t(y) * kWidth + x];
        if (c.transparent && c.transparent(x, y)) {
          EXPECT_EQ(index, 0) << x << "," << y;
          continue;
        }
        EXPECT_NE(int(index), f.transparent) << x << "," << y;
        // Collects the colours that opaque pixels really show, for the check of the table's
        // changed entries further down.
        opaque.insert(f.colors[index]);
        const uint32_t want = picture.At(x, y);
        if (c.exact) {
          ASSERT_EQ(f.colors[index], want) << x << "," << y;
        } else {
          const uint8_t* p = picture.rows[size_t(y)] + 3 * x;
          // The dither is worked out again from the source pixel. Cube indices run from 20 to 235,
          // so they cannot collide with transparent entry 0.
          ASSERT_EQ(index, DitherToCube(p[0], p[1], p[2], x, y)) << x << "," << y;
        }
      }
    if (c.exact) {
      // A colour the cube holds stays at its place there; the table is the
      // application palette wherever the picture leaves it free.
      for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = g_AppLogPalette.palPalEntry[size_t(i)];
        const uint32_t palette = (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
        // An entry may differ from the application palette only if an opaque pixel needs its
        // colour.
        if (f.colors[size_t(i)] != palette) {
          EXPECT_TRUE(opaque.count(f.colors[size_t(i)])) << i;
        }
      }
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          // Even the first case has such a colour: ColourOf(0) is 0x00FF00, green level 5, which
          // must stay at 20 + 5 * 6 = 50.
          const int place = CubePlace(picture.At(x, y));
          if (place >= 0 && !(c.transparent && c.transparent(x, y))) {
            EXPECT_EQ(f.pixels[size_t(y) * kWidth + x], place) << x << "," << y;
          }
        }
    }
  }
}

}  // namespace
