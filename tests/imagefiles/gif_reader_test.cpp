// The GIF reader against hand-made files: frames, interlace, control
// blocks, colour tables, loop counts, and broken input.
#include <gtest/gtest.h>

#include "gif_builder.h"
#include "image_test_util.h"
#include "imagefiles/gif_image.h"
#include "support/test_support.h"

using gifdata::Builder;
using gifdata::Bytes;
using gifdata::ImageBlock;
using imgtest::FramePixels;

namespace {

// Colours are written as 0xRRGGBB: index 1 is red, 2 green, 3 blue. The four entries take 12 bytes
// in the file.
const std::vector<uint32_t> kFourColors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// A minimum code size of 2 fits pixel values 0 to 3 and makes 4 the clear code, 5 the end code and
// 6 the first free code. Tests with larger pixel values must raise it.
ImageBlock Block(int width, int height, Bytes pixels, int left = 0, int top = 0) {
  ImageBlock b;
  b.left = left;
  b.top = top;
  b.width = width;
  b.height = height;
  b.pixels = std::move(pixels);
  b.minCodeSize = 2;
  return b;
}

// The values restart at 0 after colors - 1: Ramp(9, 4) gives 0 1 2 3 0 1 2 3 0.
Bytes Ramp(size_t n, int colors) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = uint8_t(i % colors);
  return out;
}

// Multiplying by 0x010101 puts i in all three channels, so entry 5 is 0x050505. It holds for n up
// to 256.
std::vector<uint32_t> Grays(int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(uint32_t(i * 0x010101));
  return out;
}

}  // namespace

// With one frame the image is as large as that frame (3x2), while the 10x8 screen survives only in
// the logical size and the offset in m_nLeft and m_nTop. A file with several frames behaves
// differently: there the image covers the screen.
TEST(GifReader, SingleFrameTakesItsOwnSizeAndPixels) {
  const Bytes pixels = {0, 1, 2, 3, 3, 2};
  const Bytes file = Builder(10, 8, kFourColors).Image(Block(3, 2, pixels, 2, 1)).Finish();
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(file), 1);
  EXPECT_EQ(gif.GetWidth(), 3);
  EXPECT_EQ(gif.GetHeight(), 2);
  EXPECT_EQ(gif.m_nLogicalWidth, 10);
  EXPECT_EQ(gif.m_nLeft, 2);
  EXPECT_EQ(gif.m_nTop, 1);
  EXPECT_EQ(imgtest::ImageIndices(gif), pixels);
  ASSERT_EQ(gif.m_Frames.size(), 1u);
  EXPECT_EQ(FramePixels(gif, 0), pixels);
  EXPECT_EQ(gif.GetBitmapInfo()->bmiHeader.biWidth, 3);
  EXPECT_EQ(gif.GetColorEntries(), 4);
  EXPECT_EQ(imgtest::Rgb(gif.GetColorTable()[1]), 0xFF0000u);
  // No loop extension means one play, and no control block means no transparent index, shown as
  // -1.
  EXPECT_EQ(gif.m_nLoopCount, 1);
  EXPECT_EQ(gif.m_nTransparentIndex, -1);
  EXPECT_FALSE(gif.m_bGif87a);
}

TEST(GifReader, InterlacedRowsLandInPlaceForEveryHeight) {
  // Interlacing sends every 8th row from 0, every 8th from 4, every 4th from 2, then every 2nd
  // from 1. Height 5 gives 0, then 4, then 2, then 1 3. Heights 1 to 10 include those where a pass
  // has no rows at all, such as height 4 without a row 4, and those where the first pass has a
  // second row, 8.
  const std::vector<std::vector<int>> expected = {
      {0}, {0, 1}, {0, 2, 1}, {0, 2, 1, 3}, {0, 4, 2, 1, 3}, {0, 4, 2, 1, 3, 5}, {0, 4, 2, 6, 1, 3, 5},
      {0, 4, 2, 6, 1, 3, 5, 7}, {0, 8, 4, 2, 6, 1, 3, 5, 7}, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}};
  for (int height = 1; height <= 10; ++height) {
    SCOPED_TRACE(height);
    const std::vector<int>& order = expected[height - 1];
    ASSERT_EQ(InterlacedRowOrder(height), order);
    // Row r holds the value r; the file stores the rows in interlace order.
    Bytes filePixels;
    for (int r : order) filePixels.insert(filePixels.end(), 2, uint8_t(r));
    ImageBlock b = Block(2, height, filePixels);
    b.interlace = true;
    // Row values go up to 9, which don't fit in 2 bits. Four bits hold 0 to 15, matching the 16
    // grays.
    b.minCodeSize = 4;
    ZKTGif gif;
    ASSERT_EQ(gif.LoadFromBytes(Builder(2, height, Grays(16)).Image(b).Finish()), 1);
    Bytes want;
    for (int r = 0; r < height; ++r) want.insert(want.end(), 2, uint8_t(r));
    EXPECT_EQ(FramePixels(gif, 0), want);
    EXPECT_EQ(gif.m_Frames[0].interlace, 1);
  }
}

// A control block governs the one image that follows it. The second image has none, so its delay,
// disposal and transparent index must fall back to 0, 0 and -1 instead of keeping the first
// image's 50, 2 and 3. The comment block in between must not disturb this.
TEST(GifReader, ControlBlocksApplyToTheirOwnFrame) {
  const Bytes file = Builder(4, 4, kFourColors)
                         .Loop(0)
                         .Control(2, 50, 3, true)
                         .Image(Block(4, 4, Ramp(16, 4)))
                         .Comment("made by hand")
                         .Image(Block(2, 2, {1, 1, 1, 1}, 1, 1))
                         .Control(1, 7, -1)
                         .Image(Block(1, 1, {2}, 3, 3))
                         .Finish();
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(file), 1);
  ASSERT_EQ(gif.m_Frames.size(), 3u);
  struct Want {
    int left, top, width, height, delay, disposal, userInput, transparent;
  };
  // The second entry is the one that catches leftover control values, and the third has a control
  // block without a transparent colour.
  const Want want[] = {{0, 0, 4, 4, 50, 2, 1, 3}, {1, 1, 2, 2, 0, 0, 0, -1}, {3, 3, 1, 1, 7, 1, 0, -1}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const GifFrame& f = gif.m_Frames[i];
    EXPECT_EQ(f.left, want[i].left);
    EXPECT_EQ(f.top, want[i].top);
    EXPECT_EQ(f.width, want[i].width);
    EXPECT_EQ(f.height, want[i].height);
    EXPECT_EQ(f.delay, want[i].delay);
    EXPECT_EQ(f.disposal, want[i].disposal);
    EXPECT_EQ(f.userInput, want[i].userInput);
    EXPECT_EQ(gif.FrameTransparentIndex(i), want[i].transparent);
  }
  EXPECT_EQ(gif.m_nLoopCount, 0);
  // The image's own transparent index and delay are those of frame 0, not of the last control
  // block read.
  EXPECT_EQ(gif.m_nTransparentIndex, 3);
  EXPECT_EQ(gif.m_nDelay, 50);
  EXPECT_EQ(gif.GetWidth(), 4);
}

// Zero is stored and kept as 0, which means looping forever, while a missing extension gives 1.
// The largest 16-bit count, 65535, must come through without turning negative.
TEST(GifReader, LoopCountCases) {
  struct Case {
    int stored;  // -1: no extension
    int want;
  };
  for (Case c : {Case{-1, 1}, Case{0, 0}, Case{5, 5}, Case{65535, 65535}}) {
    SCOPED_TRACE(c.stored);
    Builder b(1, 1, kFourColors);
    if (c.stored >= 0) b.Loop(c.stored);
    ZKTGif gif;
    ASSERT_EQ(gif.LoadFromBytes(b.Image(Block(1, 1, {1})).Finish()), 1);
    EXPECT_EQ(gif.m_nLoopCount, c.want);
  }
}

// Frame 0 has no local table, so its index 3 resolves through the global one to blue. Frame 1
// resolves index 1 through its own two entries.
TEST(GifReader, FramesKeepTheirOwnColourTables) {
  ImageBlock withLocal = Block(2, 1, {0, 1}, 0, 0);
  withLocal.localColors = {0x112233, 0x445566};
  const Bytes file = Builder(2, 1, kFourColors).Image(Block(2, 1, {3, 2})).Image(withLocal).Finish();
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(file), 1);
  EXPECT_EQ(imgtest::Rgb(gif.FrameColorTable(0)[3]), 0x0000FFu);
  EXPECT_EQ(imgtest::Rgb(gif.FrameColorTable(1)[1]), 0x445566u);
  EXPECT_EQ(imgtest::Rgb(gif.GetColorTable()[1]), 0xFF0000u);  // the global table stays the image's
}

// The image has a single colour table, and the first frame's local table takes that place. The
// global table would then be lost to later frames that rely on it, so such frames get a copy:
// frame 1 still finds red at index 1 and blue at index 3.
TEST(GifReader, FirstFrameLocalTableBecomesTheImagesTable) {
  ImageBlock local = Block(2, 1, {0, 1});
  local.localColors = {0x112233, 0x445566};
  // Single frame: its own table colours the image.
  ZKTGif single;
  ASSERT_EQ(single.LoadFromBytes(Builder(2, 1, kFourColors).Image(local).Finish()), 1);
  EXPECT_EQ(imgtest::Rgb(single.GetColorTable()[1]), 0x445566u);
  EXPECT_EQ(single.GetColorEntries(), 2);
  // Several frames: frames drawn with the global table now carry it themselves.
  ZKTGif multi;
  ASSERT_EQ(multi.LoadFromBytes(Builder(2, 1, kFourColors).Image(local).Image(Block(2, 1, {3, 1})).Finish()), 1);
  EXPECT_EQ(imgtest::Rgb(multi.GetColorTable()[1]), 0x445566u);
  EXPECT_EQ(imgtest::Rgb(multi.FrameColorTable(1)[1]), 0xFF0000u);
  EXPECT_EQ(imgtest::Rgb(multi.FrameColorTable(1)[3]), 0x0000FFu);
}

TEST(GifReader, DeferredClearCodeKeepsDecoding) {
  // Noise fills the code table quickly; the encoder then goes on with 12-bit
  // codes and never sends a clear code.
  const int width = 300, height = 200;
  // The 60000 noise pixels are far more than needed to use up the 4096 codes that 12 bits allow.
  // From then on the decoder must add no entries and must not widen its codes.
  const Bytes pixels = imgtest::NoisePixels(size_t(width) * height, 256, 7);
  ImageBlock b = Block(width, height, pixels);
  b.minCodeSize = 8;
  b.deferClear = true;
  const Bytes file = Builder(width, height, Grays(256)).Image(b).Finish();
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(file), 1);
  EXPECT_EQ(FramePixels(gif, 0), pixels);
  // giflib decodes the same bytes, which shows that the hand-made file itself is sound and not
  // merely agreeable to our reader.
  imgtest::PeerGif peer;
  ASSERT_TRUE(imgtest::DecodeWithGiflib(file, &peer));
  EXPECT_EQ(peer.frames[0].pixels, pixels);
}

TEST(GifReader, CorruptCodeEndsTheFrameCleanly) {
  // clear, pixel 1, then code 7 while only code 6 could come next.
  ImageBlock b = Block(4, 1, {});
  // Each pair is a code and its width in bits. After a clear the first code adds no table entry,
  // so the next code may be at most 6, the entry just being formed. Code 7 refers to nothing.
  b.rawData = gifdata::PackCodes({{4, 3}, {1, 3}, {7, 3}, {2, 3}});
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(Builder(4, 1, kFourColors).Image(b).Image(Block(1, 1, {3})).Finish()), 1);
  ASSERT_EQ(gif.m_Frames.size(), 2u);
  // Decoding stops at the bad code, so the 2 after it isn't drawn and the rest of the row stays 0.
  // The load still succeeds, and the next image is found because the reader moves on past the
  // remaining data.
  EXPECT_EQ(FramePixels(gif, 0), (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(FramePixels(gif, 1), (Bytes{3}));
}

TEST(GifReader, DataAfterTheEndCodeIsPassedOver) {
  ImageBlock b = Block(2, 1, {});
  // Clear, pixel 1, pixel 2 and end take 12 bits, so two bytes carry the picture and the rest is
  // filler.
  Bytes data = gifdata::PackCodes({{4, 3}, {1, 3}, {2, 3}, {5, 3}});
  // A sub-block holds at most 255 bytes, so 600 bytes need at least three. A reader that stopped
  // at the end code without walking to the zero terminator would take filler for the next block.
  data.resize(600, 0xAB);  // more sub-blocks after the end code
  b.rawData = data;
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(Builder(2, 1, kFourColors).Image(b).Image(Block(2, 1, {3, 3})).Finish()), 1);
  ASSERT_EQ(gif.m_Frames.size(), 2u);
  EXPECT_EQ(FramePixels(gif, 0), (Bytes{1, 2}));
  EXPECT_EQ(FramePixels(gif, 1), (Bytes{3, 3}));
}

// With more than one frame the image is the 20x20 screen: background index 2, with frame 0
// covering columns and rows 5 to 14. Frame 1 sets a 3 at the top left corner, which must not
// appear, so the expected value there is 2.
TEST(GifReader, ScreenImageShowsFrameZeroOverTheBackground) {
  const Bytes file = Builder(20, 20, kFourColors, "89a", 2)
                         .Image(Block(10, 10, Bytes(100, 1), 5, 5))
                         .Image(Block(1, 1, {3}))
                         .Finish();
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(file), 1);
  EXPECT_EQ(gif.GetWidth(), 20);
  EXPECT_EQ(gif.GetHeight(), 20);
  const Bytes screen = imgtest::ImageIndices(gif);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
      ASSERT_EQ(screen[y * 20 + x], inside ? 1 : 2) << x << "," << y;
    }
}

// A one-frame file holds its pixels once: the frame is the image, so what
// is painted into the image is what its frame shows and what is written.
// An animation's frames keep rows of their own beside the screen image.
TEST(GifReader, AOneFrameFilesFrameIsItsImage) {
  struct Case {
    const char* name;
    int frames;
  };
  for (const Case c : {Case{"one frame", 1}, Case{"two frames", 2}}) {
    SCOPED_TRACE(c.name);
    Builder builder(2, 2, kFourColors);
    for (int i = 0; i < c.frames; ++i) builder.Image(Block(2, 2, {0, 1, 2, 3}));
    ZKTGif gif;
    ASSERT_EQ(gif.LoadFromBytes(builder.Finish()), 1);
    ASSERT_EQ(gif.m_Frames.size(), size_t(c.frames));
    gif.ScanLine(1)[0] = 3;  // the top left pixel
    const Bytes painted = {3, 1, 2, 3};
    EXPECT_EQ(imgtest::ImageIndices(gif), painted);
    // With two frames the painted 3 shows in the screen image but not in frame 0, which has
    // separate rows.
    EXPECT_EQ(FramePixels(gif, 0), c.frames == 1 ? painted : Bytes({0, 1, 2, 3}));
    ZKTGif back;
    ASSERT_EQ(back.LoadFromBytes(gif.EncodeToBytes()), 1);
    // Encoding follows the frames: the painted pixel is written for the one-frame file and left
    // out for the animation.
    EXPECT_EQ(FramePixels(back, 0), FramePixels(gif, 0));
  }
}

// On a 4x4 screen a 3x3 frame at (2, 3) keeps columns 2 and 3 and row 3, so it shrinks to 2x1 with
// pixels 0 1. The third pixel of each stored row must still be consumed, or later rows would
// shift. Of the three images two remain, as the last lies outside.
TEST(GifReader, FramesAreClippedToTheScreen) {
  const Bytes file = Builder(4, 4, kFourColors)
                         .Image(Block(4, 4, Bytes(16, 0)))
                         .Image(Block(3, 3, Ramp(9, 4), 2, 3))  // sticks out right and below
                         .Image(Block(2, 2, Bytes(4, 1), 10, 10))  // wholly outside: left out
                         .Finish();
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(file), 1);
  ASSERT_EQ(gif.m_Frames.size(), 2u);
  EXPECT_EQ(gif.m_Frames[1].width, 2);
  EXPECT_EQ(gif.m_Frames[1].height, 1);
  EXPECT_EQ(FramePixels(gif, 1), (Bytes{0, 1}));
}

// A 0x0 screen can't hold anything, so the first frame's 3x2 becomes the size instead of the frame
// being clipped away.
TEST(GifReader, FirstFrameWidensATooSmallScreen) {
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(Builder(0, 0, kFourColors).Image(Block(3, 2, Ramp(6, 4))).Finish()), 1);
  EXPECT_EQ(gif.GetWidth(), 3);
  EXPECT_EQ(gif.m_nLogicalHeight, 2);
}

TEST(GifReader, Signatures) {
  struct Case {
    const char* version;
    int result;
  };
  // The final letter may be a capital in 89A, yet the digits and the letter itself must match. The
  // 87a flag is set for that one version.
  for (Case c : {Case{"87a", 1}, Case{"89a", 1}, Case{"89A", 1}, Case{"88a", 0}, Case{"87b", 0}}) {
    SCOPED_TRACE(c.version);
    ZKTGif gif;
    EXPECT_EQ(gif.LoadFromBytes(Builder(1, 1, kFourColors, c.version).Image(Block(1, 1, {1})).Finish()), c.result);
    if (c.result) {
      EXPECT_EQ(gif.m_bGif87a, std::string(c.version) == "87a");
    }
  }
}

TEST(GifReader, StrayBytesBetweenBlocksAreSkipped) {
  // Neither zero bytes nor an unknown byte such as 0x55 ends the file: the reader looks on for the
  // next block it knows. Reaching the end of input without a trailer still counts as success once
  // an image was read.
  const Bytes file = Builder(1, 1, kFourColors).Raw({0, 0, 0x55}).Image(Block(1, 1, {2})).Finish(false);
  ZKTGif gif;
  ASSERT_EQ(gif.LoadFromBytes(file), 1);  // no trailer either
  EXPECT_EQ(FramePixels(gif, 0), Bytes{2});
}

TEST(GifReader, MalformedInputFailsCleanly) {
  // The cuts below rely on this layout: 6 bytes of signature, 7 of screen descriptor and 12 of
  // colours, so the image descriptor starts at 25. Cutting at 17 leaves 4 bytes of the table, and
  // 25 + 5 leaves half of the 10-byte descriptor.
  const Bytes good = Builder(4, 4, kFourColors).Image(Block(4, 4, Ramp(16, 4))).Finish();
  // 65535 x 65535 is over four billion pixels, declared by a file with one byte of image data. The
  // load must fail on the size.
  ImageBlock huge = Block(65535, 65535, {});
  huge.rawData = {0x04};
  ImageBlock zero = Block(0, 0, {});
  zero.rawData = {0x04};
  ImageBlock badCodeSize = Block(1, 1, {1});
  // GIF codes are at most 12 bits wide, and a minimum size of 12 would need 13 bits from the first
  // code on.
  badCodeSize.minCodeSize = 12;
  badCodeSize.rawData = {0x00, 0x10};
  struct Case {
    const char* name;
    Bytes file;
    int result;
  };
  // One case expects 1: a file cut inside its image data already has a complete descriptor, so the
  // frame is kept with the pixels that could be decoded.
  const std::vector<Case> cases = {
      {"empty", {}, 0},
      {"signature only", Bytes(good.begin(), good.begin() + 6), 0},
      {"short screen descriptor", Bytes(good.begin(), good.begin() + 10), 0},
      {"short colour table", Bytes(good.begin(), good.begin() + 17), 0},
      {"no image", Builder(4, 4, kFourColors).Loop(0).Finish(), 0},
      {"short image descriptor", Bytes(good.begin(), good.begin() + 25 + 5), 0},
      {"zero-sized image", Builder(4, 4, kFourColors).Image(zero).Finish(), 0},
      {"huge declared image", Builder(4, 4, kFourColors).Image(huge).Finish(), 0},
      {"huge screen", Builder(65535, 65535, kFourColors).Image(Block(1, 1, {1})).Finish(), 0},
      {"code size out of range", Builder(1, 1, kFourColors).Image(badCodeSize).Finish(), 0},
      {"cut inside the loop extension", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x21, 0xFF, 0x0B, 'N'}, 0},
      {"cut inside the image data", Bytes(good.begin(), good.end() - 4), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case keeps one load's leftovers from affecting the next.
    ZKTGif gif;
    EXPECT_EQ(gif.LoadFromBytes(c.file), c.result);
  }
}

TEST(GifReader, LoadsFromAFileThroughLoad) {
  pvtest::TempDir dir;
  const Bytes file = Builder(3, 1, kFourColors).Image(Block(3, 1, {1, 2, 3})).Finish();
  pvtest::WriteFile(dir / "a.gif", std::string(file.begin(), file.end()));
  ZKTGif gif;
  ASSERT_EQ(gif.Load((dir / "a.gif").string()), 1);
  EXPECT_EQ(imgtest::ImageIndices(gif), (Bytes{1, 2, 3}));
  ASSERT_NE(gif.GetPalette(), nullptr);
  EXPECT_EQ(gif.GetPalette()->GetEntry(2), (PaletteEntry{0, 255, 0, 0}));
  // A file that can't be opened gives the result 0, the same as malformed content.
  ZKTGif missing;
  EXPECT_EQ(missing.Load((dir / "none.gif").string()), 0);
}
