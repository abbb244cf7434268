// The animation document with real frame files: opening and saving .gal
// files and writing the animated GIF, read back by our GIF reader and by
// GraphicsMagick and gifsicle.
#include <gtest/gtest.h>

#include <algorithm>

#include "anim_test_util.h"
#include "imagefiles/app_palette.h"
#include "imagefiles/gif_image.h"
#include "library/gif_anim_lib.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "support/test_support.h"

namespace {

using animtest::Rgb;

// The file must exist already, since its picture and size are read here. The path is kept too,
// because export and reopening read the file again.
AnimFrame FrameOf(const std::string& path, int left, int top, int delay, int disposal) {
  AnimFrame f;
  f.path = path;
  f.left = left, f.top = top, f.delay = delay, f.disposal = disposal;
  LoadFrameImage(path, f.pixels, f.width, f.height);
  return f;
}

// Gives each test a folder with three one-colour pictures and a 20 x 12 animation made of them.
// The frames differ in size, place, delay and disposal, so that mixed-up values show. The blue one
// ends exactly at the right and bottom edges (17 + 3 and 9 + 3), so a larger picture in its file
// no longer fits.
class AnimDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildAppPalette();
    // A failed ASSERT in SetUp keeps the test body from running, so no test works on frames
    // without files.
    ASSERT_TRUE(animtest::WriteSolidGif(Path("red.gif"), 10, 8, {255, 0, 0}));
    ASSERT_TRUE(animtest::WriteSolidBmp(Path("green.bmp"), 6, 4, {0, 255, 0}));
    ASSERT_TRUE(animtest::WriteSolidGif(Path("blue.gif"), 3, 3, {0, 0, 255}));
    doc.m_AnimWidth = 20, doc.m_AnimHeight = 12;
    doc.m_Frames = {FrameOf(Path("red.gif"), 0, 0, 20, 2), FrameOf(Path("green.bmp"), 5, 6, 7, 1),
                    FrameOf(Path("blue.gif"), 17, 9, 0, 0)};
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // EXPECT is used because ASSERT cannot return from a function with a result; after a failed load
  // the caller still gets an object, without a usable picture.
  std::unique_ptr<ZKTGif> ReadBack(const std::string& path) {
    auto gif = std::make_unique<ZKTGif>();
    EXPECT_EQ(gif->LoadFromFile(path), 1);
    return gif;
  }

  pvtest::TempDir dir;
  CGifAnimLib doc;
};

TEST_F(AnimDocTest, TheAnimatedGifHoldsEveryFrameWithItsPlaceDelayAndDisposal) {
  const std::string out = Path("out.gif");
  std::string error;
  ASSERT_TRUE(doc.WriteAnimatedGif(out, &error)) << error;
  const auto read = ReadBack(out);
  ZKTGif& gif = *read;
  EXPECT_EQ(gif.m_nLogicalWidth, 20);
  EXPECT_EQ(gif.m_nLogicalHeight, 12);
  EXPECT_EQ(gif.m_nLoopCount, 0);
  ASSERT_EQ(gif.m_Frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const AnimFrame& f = doc.m_Frames[i];
    const GifFrame& g = gif.m_Frames[i];
    EXPECT_EQ(g.left, f.left);
    EXPECT_EQ(g.top, f.top);
    EXPECT_EQ(g.width, f.width);
    EXPECT_EQ(g.height, f.height);
    EXPECT_EQ(g.delay, f.delay);
    EXPECT_EQ(g.disposal, f.disposal);
    // The palette indices must come back unchanged, not just the colours they stand for.
    EXPECT_EQ(g.bits, f.pixels->bits);
    // Entry 235 is white in the application palette, so finding it there shows that the frame is
    // drawn with that palette's order.
    const RgbQuad white = gif.FrameColorTable(i)[235];
    EXPECT_EQ(white, (RgbQuad{255, 255, 255, 0}));
  }

  std::string identify;
  ASSERT_TRUE(pvtest::RunProgram({"gm", "identify", out}, &identify));
  // identify prints one line for each image, so the line breaks count the frames.
  EXPECT_EQ(std::count(identify.begin(), identify.end(), '\n'), 3) << identify;
  for (const char* expected : {"GIF 10x8+0+0", "GIF 6x4+5+6", "GIF 3x3+17+9"})
    EXPECT_NE(identify.find(expected), std::string::npos) << expected << "\n" << identify;
  std::string info;
  ASSERT_TRUE(pvtest::RunProgram({"gifsicle", "--info", out}, &info));
  // Delays are hundredths of a second, 20 being 0.20s. Disposal 2 reads as background and 1 as
  // asis, and loop count 0 as forever.
  for (const char* expected : {"3 images", "logical screen 20x12", "loop forever", "disposal background delay 0.20s",
                               "image #1 6x4 at 5,6", "disposal asis delay 0.07s", "image #2 3x3 at 17,9"})
    EXPECT_NE(info.find(expected), std::string::npos) << expected << "\n" << info;
}

// Each frame keeps its own colours: a 256-colour GIF with a transparent
// colour and a 24-bit picture of 200 colours, neither in the application
// palette, come back pixel for pixel, each with a table of its own, the
// GIF's transparent pixels still transparent; a frame in the palette's
// colours is drawn with the animation's table.
TEST_F(AnimDocTest, FramesKeepTheirOwnColoursAndTransparency) {
  // 16 x 16 pixels hold each of the 256 colours once, and 20 x 10 pixels each of the 200, so a
  // single lost or merged colour is noticed.
  ASSERT_TRUE(animtest::WriteManyColourGif(Path("many.gif"), 16, 16, 256, 7));
  ASSERT_TRUE(animtest::WriteManyColourBmp(Path("many.bmp"), 20, 10, 200));
  doc.m_AnimWidth = 24, doc.m_AnimHeight = 20;
  doc.m_Frames = {FrameOf(Path("many.gif"), 0, 0, 10, 1), FrameOf(Path("many.bmp"), 0, 2, 10, 1),
                  FrameOf(Path("red.gif"), 4, 4, 10, 1)};
  const std::string out = Path("colours.gif");
  ASSERT_TRUE(doc.WriteAnimatedGif(out, nullptr));
  const auto read = ReadBack(out);
  ZKTGif& gif = *read;
  ASSERT_EQ(gif.m_Frames.size(), 3u);
  struct Expected {
    int width, height, colours;
    bool transparent;  // index 7 of the file is transparent
  } expected[] = {{16, 16, 256, true}, {20, 10, 200, false}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i];
    const GifFrame& g = gif.m_Frames[i];
    ASSERT_EQ(g.width, e.width);
    ASSERT_EQ(g.height, e.height);
    const std::span<const uint8_t> bits = gif.FrameBits(i);
    const RgbQuad* table = gif.FrameColorTable(i);
    const int transparent = gif.FrameTransparentIndex(i);
    EXPECT_EQ(transparent >= 0, e.transparent);
    // Rows are padded to the DIB stride and stored bottom up, so picture row y is found at height
    // - 1 - y.
    const size_t stride = size_t(DibStride(e.width, 8));
    for (int y = 0; y < e.height; ++y)
      for (int x = 0; x < e.width; ++x) {
        const int n = (x + e.width * y) % e.colours;
        const uint8_t index = bits[size_t(e.height - 1 - y) * stride + size_t(x)];
        // Where colour 7 stood, only the transparent index counts; its table colour is not
        // compared because it is never drawn.
        if (e.transparent && n == 7) {
          ASSERT_EQ(index, transparent) << x << "," << y;
          continue;
        }
        // No opaque pixel may land on the transparent index. For the second frame that index is
        // negative, which no byte can equal.
        ASSERT_NE(index, transparent) << x << "," << y;
        const Rgb want = animtest::ManyColour(n);
        ASSERT_EQ(table[index], (RgbQuad{want.b, want.g, want.r, 0})) << x << "," << y;
      }
  }
  // The red frame is the red of the palette's cube, at its place there.
  EXPECT_EQ(gif.m_Frames[2].bits, doc.m_Frames[2].pixels->bits);

  std::string info;
  ASSERT_TRUE(pvtest::RunProgram({"gifsicle", "--info", out}, &info));
  size_t tables = 0;
  // Two tables are expected for three frames: the red one needs none of its own.
  for (size_t at = info.find("local color table"); at != std::string::npos; at = info.find("local color table", at + 1))
    ++tables;
  EXPECT_EQ(tables, 2u) << info;
  EXPECT_NE(info.find("transparent"), std::string::npos) << info;
}

TEST_F(AnimDocTest, LoopCountOneWritesNoLoopingExtension) {
  // The same file is written over each time, so a count left from the round before would show.
  for (int loops : {1, 0, 5}) {
    SCOPED_TRACE(loops);
    doc.m_LoopCount = loops;
    ASSERT_TRUE(doc.WriteAnimatedGif(Path("loop.gif"), nullptr));
    EXPECT_EQ(ReadBack(Path("loop.gif"))->m_nLoopCount, loops);
  }
}

TEST_F(AnimDocTest, ExportReadsEveryFrameFileAgain) {
  // Edited after the animation was opened: the new picture is written, cut
  // to the animation where it grew beyond it.
  ASSERT_TRUE(animtest::WriteSolidGif(Path("blue.gif"), 9, 9, {255, 255, 255}));
  std::filesystem::remove(Path("green.bmp"));
  ASSERT_TRUE(doc.WriteAnimatedGif(Path("edited.gif"), nullptr));
  const auto read = ReadBack(Path("edited.gif"));
  ZKTGif& gif = *read;
  ASSERT_EQ(gif.m_Frames.size(), 2u);  // the missing file is left out
  // With the green frame left out, the blue one moves from third to second place.
  const GifFrame& g = gif.m_Frames[1];
  EXPECT_EQ(g.width, 3);
  EXPECT_EQ(g.height, 3);
  EXPECT_EQ(g.bits[0], 235);
}

TEST_F(AnimDocTest, WithNoReadableFrameTheFileHoldsTheEmptyBaseImage) {
  // Just the paths change. The pictures loaded in SetUp are still in memory but must not be used
  // in place of the files, and writing has to succeed all the same.
  for (AnimFrame& f : doc.m_Frames) f.path = Path("gone.gif");
  ASSERT_TRUE(doc.WriteAnimatedGif(Path("base.gif"), nullptr));
  const auto read = ReadBack(Path("base.gif"));
  ZKTGif& gif = *read;
  EXPECT_EQ(gif.GetWidth(), 20);
  EXPECT_EQ(gif.m_nDelay, 100);
  // The base image may be reported as one frame or as none; the three frames must not appear.
  EXPECT_LE(gif.m_Frames.size(), 1u);
}

TEST_F(AnimDocTest, FailuresToMakeOrWriteTheGifAreReported) {
  std::string error;
  EXPECT_FALSE(doc.WriteAnimatedGif(Path("no/such/folder/out.gif"), &error));
  EXPECT_EQ(error, "the file could not be written");
  doc.m_AnimWidth = 0;
  EXPECT_FALSE(doc.WriteAnimatedGif(Path("zero.gif"), &error));
  // A refused size must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(Path("zero.gif")));
  // 65535 x 65535 is beyond what an image may be.
  doc.m_AnimWidth = doc.m_AnimHeight = 65535;
  EXPECT_FALSE(doc.WriteAnimatedGif(Path("huge.gif"), &error));
  EXPECT_EQ(error, "an image of the animation's size could not be made");
}

TEST_F(AnimDocTest, SavedAnimationsOpenWithTheirFramesReadAgain) {
  doc.m_LoopCount = 4;
  // A value without meaning to the test, set to show that the field survives saving and opening.
  doc.m_Reserved2 = 99;
  ASSERT_TRUE(doc.OnSaveDocument(Path("a.gal")));
  // The blue frame's file grows past the animation and the green one goes.
  ASSERT_TRUE(animtest::WriteSolidGif(Path("blue.gif"), 8, 5, {0, 0, 255}));
  std::filesystem::remove(Path("green.bmp"));
  CGifAnimLib opened;
  ASSERT_TRUE(opened.OnOpenDocument(Path("a.gal"), plat::OpenedBy::User));
  ASSERT_EQ(opened.FrameCount(), 3);
  EXPECT_EQ(opened.m_LoopCount, 4);
  EXPECT_EQ(opened.m_Reserved2, 99);
  // A frame whose file is gone keeps its place in the list with null pixels, whereas export leaves
  // such a frame out. Code that walks the frames has to allow for the null.
  EXPECT_EQ(opened.m_Frames[1].pixels, nullptr);
  EXPECT_EQ(opened.m_Frames[1].width, 6);  // the recorded size stays
  EXPECT_EQ(opened.m_Frames[2].width, 8);
  EXPECT_EQ(opened.m_AnimWidth, 25);  // grown to hold 17 + 8
  // Grown likewise to hold 9 + 5.
  EXPECT_EQ(opened.m_AnimHeight, 14);
  EXPECT_EQ(opened.m_Frames[0].pixels->bits, doc.m_Frames[0].pixels->bits);
}

TEST_F(AnimDocTest, DamagedFilesAreRefusedWithAMessage) {
  doc.m_Frames[2].left = 65535;  // cannot fit in any animation once read
  ASSERT_TRUE(doc.OnSaveDocument(Path("wide.gal")));
  // The length is given because the second byte is zero, where a plain C string would end.
  pvtest::WriteFile(dir / "short.gal", std::string("\x01\x00\x05", 3));
  for (const char* name : {"wide.gal", "short.gal", "missing.gal"}) {
    SCOPED_TRACE(name);
    // A new responder for each file starts its list of messages empty, and it needs its answer
    // ready before the open call asks.
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    CGifAnimLib opened;
    EXPECT_FALSE(opened.OnOpenDocument(Path(name), plat::OpenedBy::User));
    // One message is expected, no more, and the check protects the index below.
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_NE(r.asked()[0].text.find(Path(name)), std::string::npos);
  }
}

}  // namespace
