// GIFs made now by gifsicle and GraphicsMagick decode to what giflib makes
// of them, and our re-encoding of them decodes the same way again.
#include <gtest/gtest.h>

#include "image_test_util.h"
#include "imagefiles/gif_image.h"
#include "support/test_support.h"

using imgtest::Bytes;
using imgtest::PeerGif;

namespace {

// The file is read whole as a string and copied byte for byte, so giflib gets the same bytes that
// LoadFromFile reads from disk.
Bytes ReadBytes(const std::filesystem::path& path) {
  const std::string s = pvtest::ReadFile(path);
  return Bytes(s.begin(), s.end());
}

// The frame count must match before the loop, because the loop indexes gif.m_Frames by the peer's
// count. A failed ASSERT returns from this helper only, so the calling test still goes on to its
// re-encoding checks.
void ExpectSameAsPeer(const ZKTGif& gif, const PeerGif& peer) {
  ASSERT_EQ(gif.m_Frames.size(), peer.frames.size());
  EXPECT_EQ(gif.m_nLoopCount, peer.loopCount);
  EXPECT_EQ(gif.m_nLogicalWidth, peer.width);
  EXPECT_EQ(gif.m_nLogicalHeight, peer.height);
  for (size_t i = 0; i < peer.frames.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    const GifFrame& f = gif.m_Frames[i];
    const imgtest::PeerFrame& p = peer.frames[i];
    // Without this wrapper a fatal failure inside ExpectFrameLikePeer would end just that helper,
    // and the loop would run on over the remaining frames.
    ASSERT_NO_FATAL_FAILURE(imgtest::ExpectFrameLikePeer(gif, i, p));
    EXPECT_EQ(f.delay, p.delay);
    EXPECT_EQ(f.disposal, p.disposal);
    EXPECT_EQ(f.userInput != 0, p.userInput);
  }
}

// gtest builds a new fixture for each test, so each test works in a temporary directory of its own
// and must make the files it needs.
class GifPeers : public testing::Test {
 protected:
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  // args is taken by value, so putting the program name and subcommand in front changes a local
  // copy.
  bool Gm(std::vector<std::string> args) {
    args.insert(args.begin(), {"gm", "convert"});
    return pvtest::RunProgram(args);
  }
  bool Gifsicle(std::vector<std::string> args) {
    args.insert(args.begin(), {"gifsicle", "--no-warnings"});
    return pvtest::RunProgram(args);
  }
  pvtest::TempDir dir_;
};

}  // namespace

TEST_F(GifPeers, DecodeLikeGiflib) {
  // The order of these commands matters: later ones take the files of earlier ones as input.
  // Expected pixels come from giflib at run time, so the tools are free to draw the pictures
  // differently from run to run.
  ASSERT_TRUE(Gm({"-size", "160x120", "plasma:fractal", Path("plasma.gif")}));
  ASSERT_TRUE(Gm({"-size", "150x101", "gradient:yellow-blue", "-interlace", "Line", Path("gradient.gif")}));
  ASSERT_TRUE(Gm({"-size", "97x13", "xc:red", "-fill", "blue", "-draw", "rectangle 10,2 50,10", Path("few.gif")}));
  ASSERT_TRUE(Gm({"-size", "5x3", "xc:white", "-fill", "black", "-draw", "point 1,1", Path("tiny.gif")}));
  ASSERT_TRUE(Gm({"-delay", "20", "-loop", "3", Path("plasma.gif"), Path("few.gif"), "-dispose", "Background",
                  Path("gm-anim.gif")}));
  // Three frames of unequal size (160x120, 150x101, 97x13) with delays 5, 12 and 7, so a frame
  // that picks up its neighbour's delay shows.
  ASSERT_TRUE(Gifsicle({"--loopcount=forever", "--delay=5", Path("plasma.gif"), "--delay=12",
                        "--disposal=previous", Path("gradient.gif"), "-d", "7", Path("few.gif"), "-o",
                        Path("anim.gif")}));
  // At -O3 gifsicle stores just the changed part of a frame where it can, which gives frames with
  // offsets and transparent pixels.
  ASSERT_TRUE(Gifsicle({"-O3", "--colors", "64", Path("anim.gif"), "-o", Path("optimized.gif")}));
  ASSERT_TRUE(Gifsicle({"--interlace", Path("anim.gif"), "-o", Path("interlaced.gif")}));
  // The colour #0000ff is the blue of the rectangle drawn in few.gif, so the transparent index is
  // one the picture really uses.
  ASSERT_TRUE(Gifsicle({"--transparent", "#0000ff", "--disposal", "background", Path("few.gif"), "-o",
                        Path("transparent.gif")}));
  ASSERT_TRUE(Gifsicle({"--careful", "--colors", "2", Path("tiny.gif"), "-o", Path("two.gif")}));

  for (const char* name : {"plasma.gif", "gradient.gif", "few.gif", "tiny.gif", "gm-anim.gif", "anim.gif",
                           "optimized.gif", "interlaced.gif", "transparent.gif", "two.gif"}) {
    SCOPED_TRACE(name);
    const Bytes file = ReadBytes(dir_ / name);
    PeerGif peer;
    ASSERT_TRUE(imgtest::DecodeWithGiflib(file, &peer));
    ZKTGif gif;
    ASSERT_EQ(gif.LoadFromFile(Path(name)), 1);
    ExpectSameAsPeer(gif, peer);

    // Our own encoding of what we read decodes to the same frames.
    PeerGif again;
    // giflib decodes our output too, so a mistake shared by our reader and writer can't cancel
    // itself out.
    ASSERT_TRUE(imgtest::DecodeWithGiflib(gif.EncodeToBytes(), &again));
    ASSERT_EQ(again.frames.size(), peer.frames.size());
    for (size_t i = 0; i < peer.frames.size(); ++i) {
      EXPECT_EQ(again.frames[i].pixels, peer.frames[i].pixels) << "frame " << i;
      EXPECT_EQ(again.frames[i].delay, peer.frames[i].delay) << "frame " << i;
      EXPECT_EQ(again.frames[i].transparent, peer.frames[i].transparent) << "frame " << i;
    }
    EXPECT_EQ(again.loopCount, peer.loopCount);
  }
}

TEST_F(GifPeers, OurFilesReadByGraphicsMagick) {
  ZKTGif gif;
  ASSERT_EQ(gif.Create(40, 30, 8), 1);
  // RgbQuad lists blue first: entry 10 is blue 10, green 245, red 5. Blue differs for each index,
  // so a wrong index changes the colour.
  for (int i = 0; i < 256; ++i) gif.GetColorTable()[i] = RgbQuad{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
  const Bytes pixels = imgtest::NoisePixels(40 * 30, 256, 9);
  for (int y = 0; y < 30; ++y) std::copy_n(pixels.data() + y * 40, 40, gif.ScanLine(29 - y));
  gif.m_nInterlace = 1;
  ASSERT_EQ(gif.SaveToFile(Path("ours.gif")), 1);
  ASSERT_TRUE(Gm({Path("ours.gif"), Path("ours.ppm")}));
  const std::string ppm = pvtest::ReadFile(dir_ / "ours.ppm");
  ASSERT_EQ(ppm.substr(0, 2), "P6");
  // The length of a PPM header varies, so the pixels are taken from the end: 40 * 30 * 3 = 3600
  // bytes, three per pixel in red, green, blue order.
  const std::string body = ppm.substr(ppm.size() - 40 * 30 * 3);
  for (int i = 0; i < 40 * 30; ++i) {
    const RgbQuad q = gif.GetColorTable()[pixels[i]];
    ASSERT_EQ(uint8_t(body[3 * i]), q.rgbRed) << i;
    ASSERT_EQ(uint8_t(body[3 * i + 1]), q.rgbGreen) << i;
    ASSERT_EQ(uint8_t(body[3 * i + 2]), q.rgbBlue) << i;
  }
}
