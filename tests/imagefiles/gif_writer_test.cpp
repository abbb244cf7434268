// The GIF writer: exact bytes of small files, and files that decode back
// (by our reader and by giflib) to what was written.
#include <gtest/gtest.h>

#include <cstring>

#include "image_test_util.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/lzw.h"
#include "support/test_support.h"

using imgtest::Bytes;

namespace {

// Joins the pieces in the order given, so an expected file can be written down block by block.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// An 8-bit image whose top-down pixels are given.
void Fill(ZKTGif& gif, int width, int height, const Bytes& pixels, int depth = 8) {
  // A failed ASSERT leaves Fill but not the test that called it.
  ASSERT_EQ(gif.Create(width, height, depth), 1);
  for (int y = 0; y < height; ++y)
    std::memcpy(gif.ScanLine(height - 1 - y), pixels.data() + size_t(y) * width, size_t(width));
}

// Builds a frame in the layout the writer reads: rows bottom-up, each padded to a multiple of 4
// bytes. A 3x4 frame has stride 4 and 16 bytes, and its top row starts at offset 12. Padding bytes
// stay 0. Fields not set here keep GifFrame's defaults, and tests change them afterwards.
GifFrame MakeFrame(int left, int top, int width, int height, const Bytes& pixels) {
  GifFrame f;
  f.left = left;
  f.top = top;
  f.width = width;
  f.height = height;
  const size_t stride = size_t(DibStride(width, 8));
  f.bits.assign(stride * height, 0);
  for (int y = 0; y < height; ++y)
    std::memcpy(f.bits.data() + (height - 1 - y) * stride, pixels.data() + size_t(y) * width, size_t(width));
  return f;
}

// Where the image data of the first image descriptor begins (its code size byte).
size_t FindImageData(const Bytes& file) {
  // The header and screen descriptor take 13 bytes, and the low three bits n of byte 10 give a
  // table of 2^(n+1) colours: 0xF7 means 256 colours, so blocks start at 781. The loop then steps
  // over control blocks (8 bytes) and takes anything else for the loop extension (19 bytes).
  size_t pos = 13 + 3 * (size_t(1) << ((file[10] & 7) + 1));
  while (file[pos] != 0x2C) pos += (file[pos + 1] == 0xF9) ? 8 : 19;
  // Skips the separator and the 9 descriptor bytes. This holds only when the first image has no
  // local colour table, which would sit in between.
  return pos + 10;
}

// Joins the sub-blocks starting at pos; returns their lengths.
std::vector<int> JoinSubBlocks(const Bytes& file, size_t pos, Bytes* data) {
  // Each sub-block is a length byte followed by that many bytes, and a length of 0 ends the chain.
  // The file must contain that terminator, as nothing else stops the loop. The bytes are appended,
  // so data should be empty at the start.
  std::vector<int> lengths;
  while (file[pos] != 0) {
    lengths.push_back(file[pos]);
    data->insert(data->end(), file.begin() + pos + 1, file.begin() + pos + 1 + file[pos]);
    pos += 1 + file[pos];
  }
  return lengths;
}

}  // namespace

TEST(GifWriter, OnePixelImageGoldenBytes) {
  ZKTGif gif;
  Fill(gif, 1, 1, {1});
  // RgbQuad is blue, green, red, while the file stores red first, so these values appear reversed
  // at offsets 3 to 5 of the table.
  gif.GetColorTable()[1] = RgbQuad{0x30, 0x20, 0x10, 0};
  Bytes table(768, 0);
  table[3] = 0x10;
  table[4] = 0x20;
  table[5] = 0x30;
  // The flag byte 0xF7 announces a global table of 256 entries. Codes are packed from the low bit
  // up: 256 sets bit 8, pixel 1 sets bit 9, and 257 sets bits 18 and 26, which gives the bytes 00
  // 03 04 04. Before them stand the code size 8 and the sub-block length 4.
  const Bytes want = Concat({{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0xF7, 0, 0},
                             table,
                             {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00},
                             // clear 256, pixel 1, end 257, each in 9 bits
                             {0x08, 0x04, 0x00, 0x03, 0x04, 0x04, 0x00},
                             {0x3B}});
  EXPECT_EQ(gif.EncodeToBytes(), want);
}

// A count of 1 is what a reader assumes without the extension, so none is written and the image
// descriptor follows the colour table directly. Zero does need the extension, since it means
// endless looping.
TEST(GifWriter, LoopExtensionOnlyWhenLooping) {
  const Bytes loop = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0x00, 0x00, 0x00};
  for (int count : {0, 1, 300}) {
    SCOPED_TRACE(count);
    ZKTGif gif;
    Fill(gif, 1, 1, {0});
    gif.m_nLoopCount = count;
    const Bytes file = gif.EncodeToBytes();
    // The extension would fill offsets 781 to 799. Without it this one-pixel file is just 799
    // bytes long, so the end has to be limited to the file size.
    const Bytes at(file.begin() + 781, file.begin() + std::min<size_t>(file.size(), 800));
    if (count == 1) {
      EXPECT_EQ(file[781], 0x2C);
    } else {
      Bytes want = loop;
      // The count is stored low byte first: 300 becomes 0x2C 0x01.
      want[16] = uint8_t(count);
      want[17] = uint8_t(count >> 8);
      EXPECT_EQ(at, want);
    }
  }
}

TEST(GifWriter, ControlBlockCases) {
  struct Case {
    const char* name;
    int transparent, delay, disposal, userInput;
    Bytes block;  // empty: none written
  };
  // The flag byte holds disposal shifted left by 2, user input as bit 1 and transparency as bit 0.
  // Disposal 2 with user input and a transparent index gives 8 + 2 + 1 = 0x0B. The delay is stored
  // low byte first, so 300 is 0x2C 0x01. With everything at its default no block is written.
  const std::vector<Case> cases = {
      {"plain image", -1, 0, 0, 0, {}},
      {"delay only", -1, 25, 0, 0, {0x21, 0xF9, 0x04, 0x00, 25, 0, 0, 0}},
      {"disposal only", -1, 0, 2, 0, {0x21, 0xF9, 0x04, 0x08, 0, 0, 0, 0}},
      {"transparent", 7, 0, 0, 0, {0x21, 0xF9, 0x04, 0x01, 0, 0, 7, 0}},
      {"user input, disposal 2, index 5", 5, 300, 2, 1, {0x21, 0xF9, 0x04, 0x0B, 0x2C, 0x01, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZKTGif gif;
    Fill(gif, 1, 1, {0});
    gif.m_nTransparentIndex = c.transparent;
    gif.m_nDelay = c.delay;
    gif.m_nDisposal = c.disposal;
    gif.m_nUserInput = c.userInput;
    const Bytes file = gif.EncodeToBytes();
    const Bytes got(file.begin() + 781, file.begin() + 781 + c.block.size());
    EXPECT_EQ(got, c.block);
    // The separator right after the expected block shows that nothing more was written; for the
    // empty case it stands at 781 itself.
    EXPECT_EQ(file[781 + c.block.size()], 0x2C);
  }
}

TEST(GifWriter, ColourTableIsPaddedToTheDepth) {
  ZKTGif gif;
  Fill(gif, 1, 1, {3});
  gif.SetColorEntries(16);
  // Entries from 16 up are filled too, so a writer that copied them instead of padding with zeros
  // would be noticed.
  for (int i = 0; i < 256; ++i) gif.GetColorTable()[i] = RgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
  const Bytes file = gif.EncodeToBytes();
  ASSERT_GT(file.size(), 13u + 768);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(file[13 + 3 * i], i);
  // Sixteen colours take 48 bytes, and the other 720 bytes of the 256-entry table must be 0.
  for (size_t i = 13 + 48; i < 13 + 768; ++i) ASSERT_EQ(file[i], 0) << i;
}

TEST(GifWriter, DataSplitIntoSubBlocksOf254) {
  const int width = 200, height = 100;
  // Noise compresses badly, so 20000 pixels give enough data for several sub-blocks.
  const Bytes pixels = imgtest::NoisePixels(size_t(width) * height, 256, 3);
  ZKTGif gif;
  Fill(gif, width, height, pixels);
  const Bytes file = gif.EncodeToBytes();
  Bytes data;
  // The + 1 steps over the code size byte to the first length byte.
  const std::vector<int> lengths = JoinSubBlocks(file, FindImageData(file) + 1, &data);
  ASSERT_GT(lengths.size(), 2u);
  for (size_t i = 0; i + 1 < lengths.size(); ++i) ASSERT_EQ(lengths[i], 254);
  EXPECT_LT(lengths.back(), 254);
  Bytes decoded(pixels.size());
  // LzwDecode returns the number of pixels it produced, so a stream that ends early is caught here
  // as well as by the comparison below.
  EXPECT_EQ(LzwDecode(8, data.data(), data.size(), decoded.data(), decoded.size()), decoded.size());
  EXPECT_EQ(decoded, pixels);
}

TEST(GifWriter, InterlacedRowsAreEncodedInPassOrder) {
  Bytes pixels;
  // Each row has a value of its own, so the decoded stream reveals the order in which rows were
  // written.
  for (int r = 0; r < 10; ++r) pixels.insert(pixels.end(), 3, uint8_t(r * 10));
  ZKTGif gif;
  Fill(gif, 3, 10, pixels);
  gif.m_nInterlace = 1;
  const Bytes file = gif.EncodeToBytes();
  const size_t data = FindImageData(file);
  // The last descriptor byte holds the flags: 0x40 is the interlace bit, and no local table is
  // announced.
  EXPECT_EQ(file[data - 1], 0x40);
  Bytes joined;
  JoinSubBlocks(file, data + 1, &joined);
  Bytes decoded(30);
  // The raw stream is decoded without putting rows back in place, which checks the file order
  // itself. The reload further down checks that our reader undoes it.
  LzwDecode(8, joined.data(), joined.size(), decoded.data(), decoded.size());
  Bytes want;
  for (int r : {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}) want.insert(want.end(), 3, uint8_t(r * 10));
  EXPECT_EQ(decoded, want);
  ZKTGif back;
  ASSERT_EQ(back.LoadFromBytes(file), 1);
  EXPECT_EQ(imgtest::ImageIndices(back), pixels);
}

TEST(GifWriter, TwoColourImageIsAValidGif) {
  const Bytes pixels = imgtest::NoisePixels(37 * 23, 2, 5);
  ZKTGif gif;
  Fill(gif, 37, 23, pixels, 1);
  gif.GetColorTable()[1] = RgbQuad{255, 255, 255, 0};
  const Bytes file = gif.EncodeToBytes();
  // Low bits of 0 mean 2 entries, or 6 bytes, so the image descriptor starts at 19 and its data at
  // 29. The code size there is 2 because GIF doesn't allow 1, even for one-bit pixels.
  EXPECT_EQ(file[10], 0xF0);            // two-entry table
  EXPECT_EQ(file[13 + 6 + 10], 2);      // LZW minimum code size 2
  imgtest::PeerGif peer;
  ASSERT_TRUE(imgtest::DecodeWithGiflib(file, &peer));
  EXPECT_EQ(peer.frames[0].pixels, pixels);
  EXPECT_EQ(peer.frames[0].colors, (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
}

TEST(GifWriter, EncodesLikeGiflibDecodesForManyShapes) {
  struct Case {
    int width, height, depth, colors;
  };
  // Widths such as 513, 999 and 1 aren't multiples of 4, so row padding must stay out of the data.
  // At 640x480 the 307200 noise pixels use up the 4096 codes, so the encoder has to cope with a
  // full table. The smaller depths need other code sizes and table lengths.
  for (Case c : {Case{1, 1, 8, 256}, Case{513, 3, 8, 256}, Case{640, 480, 8, 256}, Case{300, 300, 8, 3},
                 Case{100, 70, 4, 16}, Case{64, 64, 2, 4}, Case{999, 1, 8, 2}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " depth " << c.depth);
    const Bytes pixels = imgtest::NoisePixels(size_t(c.width) * c.height, c.colors, c.width);
    ZKTGif gif;
    Fill(gif, c.width, c.height, pixels, c.depth);
    const Bytes file = gif.EncodeToBytes();
    imgtest::PeerGif peer;
    ASSERT_TRUE(imgtest::DecodeWithGiflib(file, &peer));
    ASSERT_EQ(peer.frames.size(), 1u);
    EXPECT_EQ(peer.frames[0].pixels, pixels);
  }
}

// The frames cover a full one, a smaller interlaced one and a single pixel in the bottom right
// corner, (7, 5) of an 8x6 screen, which must not be clipped away.
TEST(GifWriter, AnimationRoundTrip) {
  ZKTGif gif;
  ASSERT_EQ(gif.Create(8, 6, 8), 1);
  gif.m_nLogicalWidth = 8;
  gif.m_nLogicalHeight = 6;
  gif.m_nLoopCount = 0;
  // This is the image's transparent index. The comparison goes through FrameTransparentIndex, so
  // it checks the index that applies to each frame and not how the frame stores it.
  gif.m_nTransparentIndex = 4;
  for (int i = 0; i < 4; ++i) gif.GetColorTable()[i] = RgbQuad{uint8_t(i * 50), 0, 0, 0};
  gif.m_Frames.push_back(MakeFrame(0, 0, 8, 6, imgtest::NoisePixels(48, 5, 1)));
  gif.m_Frames.push_back(MakeFrame(2, 1, 3, 4, imgtest::NoisePixels(12, 5, 2)));
  gif.m_Frames.push_back(MakeFrame(7, 5, 1, 1, {3}));
  gif.m_Frames[0].delay = 10;
  gif.m_Frames[1].delay = 20;
  gif.m_Frames[1].disposal = 2;
  gif.m_Frames[1].interlace = 1;
  gif.m_Frames[2].transparentIndex = -1;  // this frame has no transparent colour
  gif.m_Frames[2].delay = 30;
  gif.m_Frames[2].disposal = 3;
  pvtest::TempDir dir;
  const std::string path = (dir / "anim.gif").string();
  ASSERT_EQ(gif.SaveToFile(path), 1);

  ZKTGif back;
  ASSERT_EQ(back.LoadFromFile(path), 1);
  ASSERT_EQ(back.m_Frames.size(), 3u);
  EXPECT_EQ(back.m_nLoopCount, 0);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const GifFrame& a = gif.m_Frames[i];
    const GifFrame& b = back.m_Frames[i];
    EXPECT_EQ(b.left, a.left);
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(b.delay, a.delay);
    EXPECT_EQ(b.disposal, a.disposal);
    EXPECT_EQ(b.interlace, a.interlace);
    EXPECT_EQ(imgtest::FramePixels(back, i), imgtest::FramePixels(gif, i));
    EXPECT_EQ(back.FrameTransparentIndex(i), gif.FrameTransparentIndex(i));
  }
  // Writing what was read gives the same file again.
  const std::string written = pvtest::ReadFile(path);
  // Byte equality goes further than the checks above: it also covers what they leave out, such as
  // the colour table and the order of blocks.
  EXPECT_EQ(back.EncodeToBytes(), Bytes(written.begin(), written.end()));
}

// The same index 1 is red in the image's table and green in the second frame's own, so mixing up
// the two tables shows at once.
TEST(GifWriter, LocalColourTablesSurviveARoundTrip) {
  ZKTGif gif;
  ASSERT_EQ(gif.Create(2, 1, 8), 1);
  gif.GetColorTable()[1] = RgbQuad{0, 0, 255, 0};
  gif.m_Frames.push_back(MakeFrame(0, 0, 2, 1, {1, 1}));
  gif.m_Frames.push_back(MakeFrame(0, 0, 2, 1, {1, 0}));
  gif.m_Frames[1].colors.assign(256, RgbQuad{});
  gif.m_Frames[1].colors[1] = RgbQuad{0, 255, 0, 0};
  ZKTGif back;
  ASSERT_EQ(back.LoadFromBytes(gif.EncodeToBytes()), 1);
  EXPECT_EQ(imgtest::Rgb(back.FrameColorTable(0)[1]), 0xFF0000u);
  EXPECT_EQ(imgtest::Rgb(back.FrameColorTable(1)[1]), 0x00FF00u);
}

// SaveToFile returns 0 when it refuses, and the file already at the path must keep its contents.
// Both reasons inside the image (no pixels, too many bits, too little data) and a folder that
// doesn't exist are tried before one save succeeds.
TEST(GifWriter, RefusalsLeaveTheOldFile) {
  pvtest::TempDir dir;
  const std::string path = (dir / "keep.gif").string();
  pvtest::WriteFile(path, "old contents");
  ZKTGif empty;
  EXPECT_EQ(empty.SaveToFile(path), 0);  // no pixels
  ZKTGif deep;
  ASSERT_EQ(deep.Create(2, 2, 24), 1);
  EXPECT_EQ(deep.SaveToFile(path), 0);  // more than 8 bits per pixel
  ZKTGif bad;
  Fill(bad, 2, 2, {0, 0, 0, 0});
  bad.m_Frames.push_back(MakeFrame(0, 0, 2, 2, {0, 0, 0, 0}));
  // A 2x2 frame needs two rows of 4 bytes, so 3 bytes are too few and reading on would leave the
  // buffer.
  bad.m_Frames[0].bits.resize(3);  // too few pixels for its size
  EXPECT_EQ(bad.SaveToFile(path), 0);
  ZKTGif good;
  Fill(good, 2, 2, {0, 1, 1, 0});
  EXPECT_EQ(good.SaveToFile((dir / "no-such-folder" / "x.gif").string()), 0);
  EXPECT_EQ(pvtest::ReadFile(path), "old contents");
  EXPECT_EQ(good.SaveToFile(path), 1);
  EXPECT_EQ(pvtest::ReadFile(path).substr(0, 6), "GIF89a");
  // Looks for names starting with .keep, which would be remains of the failed or the finished
  // saves to keep.gif.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().rfind(".keep", 0), std::string::npos) << "temporary file left";
}

// A fixed animation against its file in tests/data: any change to the
// bytes the writer makes shows here. The file itself decodes with giflib
// to the frames below.
TEST(GifWriter, AnimationGoldenFile) {
  ZKTGif gif;
  ASSERT_EQ(gif.Create(6, 5, 8), 1);
  gif.SetColorEntries(4);
  // In blue, green, red order these are black, red, green and blue.
  const RgbQuad colors[4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
  std::copy(colors, colors + 4, gif.GetColorTable());
  gif.m_nLogicalWidth = 6;
  gif.m_nLogicalHeight = 5;
  gif.m_nLoopCount = 0;
  const Bytes first = {0, 1, 2, 3, 0, 1, 1, 2, 3, 0, 1, 2, 2, 3, 0, 1, 2, 3, 3, 0, 1, 2, 3, 0, 0, 1, 2, 3, 0, 1};
  gif.m_Frames.push_back(MakeFrame(0, 0, 6, 5, first));
  gif.m_Frames.push_back(MakeFrame(1, 2, 2, 3, {3, 3, 2, 2, 1, 1}));
  gif.m_Frames[0].delay = 40;
  gif.m_Frames[0].transparentIndex = -1;
  gif.m_Frames[1].delay = 15;
  gif.m_Frames[1].disposal = 2;
  gif.m_Frames[1].interlace = 1;
  gif.m_Frames[1].transparentIndex = 1;
  gif.m_Frames[1].colors.assign(colors, colors + 4);
  // The frame's table now differs from the image's in one entry, so a local table has to be
  // written and read for this gray to appear.
  gif.m_Frames[1].colors[2] = RgbQuad{9, 9, 9, 0};
  // The bytes must match exactly, so an intended change in the writer's output calls for a new
  // animation.gif as well.
  const Bytes bytes = gif.EncodeToBytes();
  const std::string golden = pvtest::ReadFile(pvtest::DataDir() / "imagefiles" / "animation.gif");
  EXPECT_EQ(bytes, Bytes(golden.begin(), golden.end()));

  imgtest::PeerGif peer;
  // giflib gets the stored file and not the fresh bytes, so these checks vouch for the golden file
  // even when the comparison above fails.
  ASSERT_TRUE(imgtest::DecodeWithGiflib(Bytes(golden.begin(), golden.end()), &peer));
  ASSERT_EQ(peer.frames.size(), 2u);
  EXPECT_EQ(peer.loopCount, 0);
  EXPECT_EQ(peer.frames[0].pixels, first);
  EXPECT_EQ(peer.frames[0].delay, 40);
  EXPECT_EQ(peer.frames[0].transparent, -1);
  EXPECT_EQ(peer.frames[1].pixels, (Bytes{3, 3, 2, 2, 1, 1}));
  EXPECT_EQ(peer.frames[1].left, 1);
  EXPECT_EQ(peer.frames[1].top, 2);
  EXPECT_EQ(peer.frames[1].disposal, 2);
  EXPECT_EQ(peer.frames[1].transparent, 1);
  EXPECT_TRUE(peer.frames[1].interlace);
  EXPECT_EQ(peer.frames[1].colors[2], 0x090909u);
}
