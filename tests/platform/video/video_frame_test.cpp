/*
 * Checks that the first key frame of AVI, MOV and FLC files comes back as BGR pixels and that
 * other input is refused with false. Clips are made by ffmpeg in a temporary folder while the test
 * runs; the FLC file is put together byte by byte. Each test hands a path and a VideoFrame to
 * plat::ReadFirstKeyFrame(). The pixel limit is shared by the whole process, so the test that
 * changes it also puts it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/imaging/fixture_tools.h"
#include "platform/video/video_frame.h"
#include "support/test_support.h"

namespace {

// One second of a solid colour as `codec` in the container the name implies.
bool MakeVideo(const std::string& path, const std::string& codec, const std::string& colour = "red") {
  // Callers assert the result, so a clip that could not be made shows up as such and not as a
  // failed read.
  return pvtest::RunTool({"ffmpeg", "-nostdin", "-y", "-loglevel", "quiet", "-f", "lavfi", "-i",
                          "color=c=" + colour + ":s=32x24:d=1:r=5", "-c:v", codec, "-pix_fmt",
                          codec == "mjpeg" ? "yuvj420p" : "yuv420p", path});
}

TEST(VideoFrame, FirstKeyFrameOfEachContainer) {
  pvtest::TempDir dir;
  struct Case {
    const char* name;
    const char* codec;
  } cases[] = {{"a.avi", "mpeg4"}, {"b.avi", "mjpeg"}, {"c.mov", "mjpeg"}, {"d.mov", "mpeg4"}};
  for (const Case& c : cases) {
    const std::string path = (dir / c.name).string();
    ASSERT_TRUE(MakeVideo(path, c.codec)) << c.name;
    plat::VideoFrame frame;
    ASSERT_TRUE(plat::ReadFirstKeyFrame(path, frame)) << c.name;
    EXPECT_EQ(frame.width, 32);
    EXPECT_EQ(frame.height, 24);
    ASSERT_EQ(frame.bgr.size(), 32u * 24 * 3);
    // The middle pixel, column 16 of row 12, with its bytes in the order blue, green, red. The
    // bounds are loose because both codecs are lossy.
    const uint8_t* p = frame.Row(12) + 16 * 3;
    EXPECT_LT(p[0], 40) << c.name;
    EXPECT_LT(p[1], 40) << c.name;
    EXPECT_GT(p[2], 200) << c.name;
  }
}

// FFmpeg writes no FLIC files: an 8 x 4 FLC of one frame made by hand, its
// top two rows red (index 1), the others blue (index 2).
std::string HandMadeFlc() {
  // Built from the inside out, since each chunk, the frame and the file begin with a size that
  // counts their own header. Here the chunks take 778 and 18 bytes, the frame 16 + 796 = 812 and
  // the file 128 + 812 = 940.
  std::string chunks;
  auto w16 = [](std::string& s, int v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); };
  auto w32 = [&](std::string& s, uint32_t v) { w16(s, static_cast<int>(v & 0xFFFF)), w16(s, static_cast<int>(v >> 16)); };
  std::string palette(256 * 3, '\0');
  // Three bytes per entry: 3 is the red of entry 1, and 8 = 2 * 3 + 2 the blue of entry 2.
  palette[3] = '\xff', palette[8] = '\xff';
  std::string colour;
  // The second zero is the count: one byte cannot hold 256, so 0 stands for it.
  w16(colour, 1), colour += std::string(2, '\0') + palette;          // one packet: skip 0, all 256
  std::string rows;
  for (int y = 0; y < 4; ++y) rows += std::string{1, 8, char(y < 2 ? 1 : 2)};   // one run per line
  std::string body;
  w32(body, 6 + static_cast<uint32_t>(colour.size())), w16(body, 4), body += colour;
  w32(body, 6 + static_cast<uint32_t>(rows.size())), w16(body, 15), body += rows;
  std::string frame;
  w32(frame, 16 + static_cast<uint32_t>(body.size())), w16(frame, 0xF1FA), w16(frame, 2), frame += std::string(8, '\0');
  frame += body;
  std::string header;
  w32(header, 128 + static_cast<uint32_t>(frame.size())), w16(header, 0xAF12), w16(header, 1), w16(header, 8),
      w16(header, 4), w16(header, 8), w16(header, 3), w32(header, 100);
  // Twenty bytes are written so far; zeros up to 80 put the next value, the offset of the first
  // frame, in its place.
  header.resize(80, '\0');
  w32(header, 128);
  header.resize(128, '\0');
  return header + frame;
}

TEST(VideoFrame, FlicFile) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "a.flc", HandMadeFlc());
  plat::VideoFrame frame;
  ASSERT_TRUE(plat::ReadFirstKeyFrame((dir / "a.flc").string(), frame));
  ASSERT_EQ(frame.width, 8);
  ASSERT_EQ(frame.height, 4);
  EXPECT_EQ(frame.Row(0)[2], 255);
  EXPECT_EQ(frame.Row(0)[0], 0);
  // Byte 21 is 7 * 3, the blue of the last pixel in the row, and 23 is its red.
  EXPECT_EQ(frame.Row(3)[21], 255);
  EXPECT_EQ(frame.Row(3)[23], 0);
}

TEST(VideoFrame, RefusesFilesWithoutAVideoStream) {
  pvtest::TempDir dir;
  const std::string audio = (dir / "sound.avi").string();
  ASSERT_TRUE(pvtest::RunTool({"ffmpeg", "-nostdin", "-y", "-loglevel", "quiet", "-f", "lavfi", "-i",
                               "anullsrc=r=8000:cl=mono", "-t", "0.2", "-c:a", "pcm_s16le", audio}));
  pvtest::WriteFile(dir / "text.avi", "RIFF not really a video");
  const std::string mkv = (dir / "other.mkv").string();
  // The first test reads the same codec from an AVI file, so only the container can be the reason
  // for the refusal.
  ASSERT_TRUE(MakeVideo(mkv, "mpeg4"));
  plat::VideoFrame frame;
  EXPECT_FALSE(plat::ReadFirstKeyFrame(audio, frame));
  EXPECT_FALSE(plat::ReadFirstKeyFrame((dir / "text.avi").string(), frame));
  EXPECT_FALSE(plat::ReadFirstKeyFrame((dir / "missing.avi").string(), frame));
  EXPECT_FALSE(plat::ReadFirstKeyFrame("", frame));
  // Matroska is no container of the program's.
  EXPECT_FALSE(plat::ReadFirstKeyFrame(mkv, frame));
}

TEST(VideoFrame, AFrameLargerThanTheLimitIsRefused) {
  pvtest::TempDir dir;
  const std::string path = (dir / "clip.avi").string();
  ASSERT_TRUE(MakeVideo(path, "mpeg4"));
  // A destructor runs on every way out of the test, a failed ASSERT included.
  struct Restore {
    ~Restore() { plat::SetMaxVideoFramePixels(plat::kMaxVideoFramePixels); }
  } restore;
  plat::VideoFrame frame;
  // The clip has 768 pixels: a limit of 767 refuses it, and 768 itself still admits it.
  plat::SetMaxVideoFramePixels(32 * 24 - 1);
  EXPECT_FALSE(plat::ReadFirstKeyFrame(path, frame));
  plat::SetMaxVideoFramePixels(32 * 24);
  EXPECT_TRUE(plat::ReadFirstKeyFrame(path, frame));
  // The limit only ever lowers the built-in one.
  plat::SetMaxVideoFramePixels(plat::kMaxVideoFramePixels * 2);
  EXPECT_EQ(plat::MaxVideoFramePixels(), plat::kMaxVideoFramePixels);
}

TEST(VideoFrame, ANamedPipeIsRefusedAtOnce) {
  pvtest::TempDir dir;
  const std::string pipe = (dir / "clip.avi").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  plat::VideoFrame frame;
  // Opening a pipe to read normally waits for a writer, and there is none here, so a reader that
  // simply opened it would hang the test.
  EXPECT_FALSE(plat::ReadFirstKeyFrame(pipe, frame));
}

TEST(VideoFrame, ANameIsAFileNeverAProtocol) {
  pvtest::TempDir dir;
  const std::string path = (dir / "clip.avi").string();
  ASSERT_TRUE(MakeVideo(path, "mpeg4"));
  plat::VideoFrame frame;
  // The path given twice is a readable clip, so FFmpeg's concat protocol would find a frame here
  // if the name were taken as a URL.
  EXPECT_FALSE(plat::ReadFirstKeyFrame("concat:" + path + "|" + path, frame));
  // A real file whose name holds a colon still opens.
  const std::string colon = (dir / "a:b.avi").string();
  std::filesystem::copy_file(path, colon);
  EXPECT_TRUE(plat::ReadFirstKeyFrame(colon, frame));
}

}  // namespace
