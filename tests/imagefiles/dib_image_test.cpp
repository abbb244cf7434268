// The device-independent bitmap: row layouts, buffered reading, palettes,
// and BMP file images in and out (also through an archive).
#include <gtest/gtest.h>

#include <cstring>

#include "image_test_util.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/image_limits.h"
#include "platform/archive/archive.h"
#include "support/test_support.h"

using imgtest::Bytes;

namespace {

// CDibImage is abstract; this one exposes the reader's file for the tests.
class TestDib : public CDibImage {
 public:
  std::string_view ArchiveClassName() const override { return "TestDib"; }
  int SaveToFile(const std::string&) override { return 0; }
  int LoadFromFile(const std::string&) override { return 0; }
  using CDibImage::AttachFile;
};

// Low byte first, as BMP fields are stored: 0x1234 becomes 0x34, 0x12.
Bytes Le16(int v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// A BMP file image written field by field.
Bytes MakeBmp(int width, int height, int bits, const Bytes& table, const Bytes& pixels, uint32_t offsetFix = 0,
              uint32_t compression = 0, uint32_t headerSize = 40) {
  Bytes out = {'B', 'M'};
  // Zero for offsetFix means the true offset, right behind the headers and the table. With a
  // 40-byte header and 1024 bytes of table that is 14 + 40 + 1024 = 1078. Any other value goes
  // into the file unchanged, which lets a test state a wrong offset.
  const uint32_t offset = offsetFix ? offsetFix : 14 + headerSize + uint32_t(table.size());
  // With the two signature bytes these fields make 54 bytes: a 14-byte file header and a 40-byte
  // info header. A negative height passes through the unsigned cast with its bits intact and so
  // marks a top-down image.
  for (const Bytes& part : {Le32(offset + uint32_t(pixels.size())), Le32(0), Le32(offset), Le32(headerSize),
                            Le32(uint32_t(width)), Le32(uint32_t(height)), Le16(1), Le16(bits), Le32(compression),
                            Le32(0), Le32(0), Le32(0), Le32(0), Le32(0)})
    out.insert(out.end(), part.begin(), part.end());
  // Does nothing for the usual 40-byte header. A headerSize of 12 cuts the output back to 26
  // bytes, so that the file is as short as its header claims.
  out.resize(14 + headerSize, 0);
  out.insert(out.end(), table.begin(), table.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

int LoadBmp(CDibImage& image, const Bytes& bytes) {
  MemorySource source(bytes);
  return image.ReadBmp(source);
}

// Rows are joined without padding, top row first, so that images of different depth or stored row
// order can be compared byte for byte.
Bytes RgbRows(const CDibImage& image) {
  Bytes out(size_t(image.GetWidth()) * image.GetHeight() * 3);
  for (int y = 0; y < image.GetHeight(); ++y) image.GetRgbRow(y, out.data() + size_t(y) * image.GetWidth() * 3);
  return out;
}

}  // namespace

TEST(DibImage, CreateMakesAlignedBottomUpRows) {
  TestDib dib;
  ASSERT_EQ(dib.Create(6, 3, 8), 1);
  // Rows are padded to a multiple of four bytes: 6 pixels of 8 bits take 8 bytes, and 5 pixels of
  // 24 bits take 15, rounded up to 16.
  EXPECT_EQ(dib.GetAlignedWidth(), 8);
  EXPECT_EQ(dib.RowStride(), 8);
  EXPECT_EQ(dib.GetColorEntries(), 256);
  EXPECT_EQ(dib.GetBitmapInfo()->bmiHeader.biBitCount, 8);
  EXPECT_EQ(dib.GetBitmapInfo()->bmiHeader.biClrUsed, 256u);
  TestDib rgb;
  ASSERT_EQ(rgb.Create(5, 2, 24), 1);
  EXPECT_EQ(rgb.RowStride(), 16);
  EXPECT_EQ(rgb.GetColorCount(), 0);
  TestDib none;
  EXPECT_EQ(none.Create(0, 5, 8), 0);
  // 70000 x 70000 is 4.9 billion bytes, more than 32 bits can count, so Create has to refuse
  // before a wrapped size gets allocated.
  EXPECT_EQ(none.Create(70000, 70000, 8), 0);
}

TEST(DibImage, PackAlignAndFlipRows) {
  TestDib dib;
  ASSERT_EQ(dib.Create(6, 3, 8), 1);
  // Only the six pixel bytes of each row are set; the two padding bytes are left alone and must
  // not turn up in the packed string.
  for (int i = 0; i < 3; ++i) std::memset(dib.ScanLine(i), 'a' + i, 6);
  ASSERT_EQ(dib.PackRows(), 1);
  EXPECT_FALSE(dib.RowsAligned());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(dib.GetBits()), 18), "aaaaaabbbbbbcccccc");
  // Puts the padding back, so the rows begin at bytes 0, 8 and 16 again.
  ASSERT_EQ(dib.AlignRows(), 1);
  EXPECT_EQ(dib.GetBits()[8], 'b');
  EXPECT_EQ(dib.GetBits()[16], 'c');
  ASSERT_EQ(dib.FlipRows(), 1);
  EXPECT_EQ(dib.GetBits()[0], 'c');
  EXPECT_EQ(dib.GetBits()[16], 'a');

  TestDib four;  // 12-byte rows are aligned already: nothing moves
  ASSERT_EQ(four.Create(4, 2, 24), 1);
  // Row 1 begins at byte 12 both before and after packing, since 4 pixels x 3 bytes leave no
  // padding to remove.
  four.ScanLine(1)[0] = 9;
  ASSERT_EQ(four.PackRows(), 1);
  EXPECT_EQ(four.GetBits()[12], 9);

  // A single row has no partner to trade places with and must survive the flip.
  TestDib one;
  ASSERT_EQ(one.Create(3, 1, 8), 1);
  one.GetBits()[0] = 7;
  ASSERT_EQ(one.FlipRows(), 1);
  EXPECT_EQ(one.GetBits()[0], 7);
}

TEST(DibImage, BufferedReadingRefillsAcrossBlocks) {
  Bytes data(100000);
  // i * 7 alone would repeat every 256 bytes. The i / 256 term shifts each such run by one, so
  // that a stretch delivered twice or skipped shows up in the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + i / 256);
  TestDib dib;
  dib.AttachFile(std::make_unique<MemorySource>(data));
  ASSERT_EQ(dib.OpenReadBuffer(60000, 1), 1);
  Bytes got(100000);
  // One call asks for more than the 60000 given to OpenReadBuffer, so the buffer has to be
  // refilled in the middle of the request.
  EXPECT_EQ(dib.ReadBytes(got.data(), 100000), 100000);
  EXPECT_EQ(got, data);
  uint8_t more;
  // At the end of the data a read reports 0 bytes.
  EXPECT_EQ(dib.ReadBytes(&more, 1), 0);
  dib.CloseReadBuffer();
}

TEST(DibImage, PaletteTakesTheUsedColoursOnly) {
  TestDib dib;
  ASSERT_EQ(dib.Create(2, 2, 8), 1);
  // All 256 entries get a colour, but biClrUsed then admits only the first 16. Entry 16 must
  // therefore come out black although the table holds a colour there.
  for (int i = 0; i < 256; ++i) dib.GetColorTable()[i] = RgbQuad{10, 20, 30, 0};
  dib.GetBitmapInfo()->bmiHeader.biClrUsed = 16;
  ASSERT_EQ(dib.BuildPalette(), 1);
  ASSERT_EQ(dib.GetPalette()->GetEntryCount(), 256);
  // RgbQuad starts with blue and PaletteEntry with red, hence 10, 20, 30 turns into 30, 20, 10.
  EXPECT_EQ(dib.GetPalette()->GetEntry(15), (PaletteEntry{30, 20, 10, 0}));
  EXPECT_EQ(dib.GetPalette()->GetEntry(16), (PaletteEntry{0, 0, 0, 0}));
  TestDib rgb;
  ASSERT_EQ(rgb.Create(2, 2, 24), 1);
  // A 24-bit image has no colour table. That counts as success, but no palette is made.
  EXPECT_EQ(rgb.BuildPalette(), 1);
  EXPECT_EQ(rgb.GetPalette(), nullptr);
}

TEST(DibImage, BmpDepthsReadAsTheirColours) {
  const Bytes table = {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0};  // black, white, red (b, g, r, 0)
  struct Case {
    const char* name;
    Bytes file;
    Bytes rgb;  // top row first, b, g, r
  };
  Bytes table16 = table;
  // A 4-bit file carries 16 entries of 4 bytes; those after the first three are black.
  table16.resize(64, 0);
  const Bytes K = {0, 0, 0}, W = {255, 255, 255}, R = {0, 0, 255};
  auto rows = [](std::initializer_list<Bytes> px) {
    Bytes out;
    for (const Bytes& p : px) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // Each stored row is padded to four bytes. A positive height stores the bottom row first, so the
  // 24-bit file holds 1, 2, 3 before 4, 5, 6 while the expected list has them the other way round.
  // The height of -2 stores the top row first: indices 2, 1, then 0, 2 give red, white, black,
  // red.
  const std::vector<Case> cases = {
      // 1 bit, 3 x 2: bottom row "1 0 1", top row "0 1 0"
      {"1-bit", MakeBmp(3, 2, 1, Bytes(table.begin(), table.begin() + 8), {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
       rows({K, W, K, W, K, W})},
      // 4 bit, 3 x 1: indices 2, 1, 0
      {"4-bit", MakeBmp(3, 1, 4, table16, {0x21, 0x00, 0, 0}),
       rows({R, W, K})},
      {"8-bit top-down", MakeBmp(2, -2, 8, table, {2, 1, 0, 0, 0, 2, 0, 0}), rows({R, W, K, R})},
      {"24-bit", MakeBmp(1, 2, 24, {}, {1, 2, 3, 0, 4, 5, 6, 0}), rows({{4, 5, 6}, {1, 2, 3}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDib dib;
    ASSERT_EQ(LoadBmp(dib, c.file), 1);
    EXPECT_EQ(RgbRows(dib), c.rgb);
    // Stored and read back, the image is the same.
    TestDib back;
    ASSERT_EQ(LoadBmp(back, dib.WriteBmp()), 1);
    EXPECT_EQ(RgbRows(back), c.rgb);
    // Equal colours alone would also pass if WriteBmp widened the image to 24 bits.
    EXPECT_EQ(back.GetImageDepth(), dib.GetImageDepth());
  }
}

TEST(DibImage, MalformedBmpFailsCleanly) {
  // A complete 8-bit file: 256 table entries of 4 bytes and two rows padded to four bytes.
  const Bytes good = MakeBmp(2, 2, 8, Bytes(1024, 0), {1, 2, 0, 0, 3, 4, 0, 0});
  Bytes notBm = good;
  notBm[0] = 'X';
  Bytes shortPixels(good.begin(), good.end() - 1);
  struct Case {
    const char* name;
    Bytes file;
  };
  // The offset 20 points into the 54 header bytes. 60000 x 60000 pixels of 3 bytes would need 10.8
  // billion bytes, while the file holds 64. INT32_MIN has no positive counterpart in 32 bits, so
  // turning it into a row count by negation would overflow. BMP defines run lengths for 4 and 8
  // bits only, and the last case puts its pixel data directly behind the 40-byte header, leaving
  // no room for masks.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"not BM", notBm},
      {"file header only", Bytes(good.begin(), good.begin() + 14)},
      {"offset past the end", MakeBmp(2, 2, 8, {}, {}, 0x7FFFFFF0)},
      {"offset inside the header", MakeBmp(2, 2, 8, {}, Bytes(8, 0), 20)},
      {"header size too small", MakeBmp(2, 2, 8, {}, Bytes(8, 0), 0, 0, 12)},
      {"pixels cut short", shortPixels},
      {"huge declared size", MakeBmp(60000, 60000, 24, {}, Bytes(64, 0))},
      {"zero width", MakeBmp(0, 2, 24, {}, Bytes(8, 0))},
      {"most negative height", MakeBmp(2, INT32_MIN, 24, {}, Bytes(8, 0))},
      {"compressed as JPEG", MakeBmp(2, 2, 8, {}, Bytes(8, 0), 0, 4)},
      {"run lengths on 24 bits", MakeBmp(2, 2, 24, {}, Bytes(16, 0), 0, 1)},
      {"bit fields without their masks", MakeBmp(2, 2, 32, {}, Bytes(16, 0), 0, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDib dib;
    EXPECT_EQ(LoadBmp(dib, c.file), 0);
  }
  TestDib ok;
  // The file that notBm and shortPixels were made from does load, so those two fail because of
  // their damage and not because of MakeBmp.
  EXPECT_EQ(LoadBmp(ok, good), 1);
}

TEST(DibImage, SerializesAsBmpThroughAnArchive) {
  ZKTGif gif;
  ASSERT_EQ(gif.Create(3, 2, 8), 1);
  gif.GetColorTable()[5] = RgbQuad{1, 2, 3, 0};
  // One pixel differs from the rest, and its palette entry has three different values, so lost
  // pixels or swapped colour channels would be noticed.
  gif.ScanLine(0)[1] = 5;
  std::vector<uint8_t> bytes;
  // The number behind the object shows whether loading consumed exactly the bytes that storing
  // wrote.
  ASSERT_TRUE(plat::StoreToBytes([&](plat::Archive& ar) { ar.WriteObject(&gif); ar.WriteU32(0xCAFE); }, &bytes));
  std::unique_ptr<ZKTGif> back;
  uint32_t after = 0;
  ASSERT_TRUE(plat::LoadFromBytes(bytes, [&](plat::Archive& ar) {
    back = ar.ReadObjectAs<ZKTGif>({ZKTGifArchiveClass()});
    after = ar.ReadU32();
  }));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(after, 0xCAFEu);  // the BMP ends where it says
  EXPECT_EQ(back->GetWidth(), 3);
  EXPECT_EQ(RgbRows(*back), RgbRows(gif));
  // A broken image inside an archive fails the load.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 10);
  // The last 10 bytes are the 4 of the trailing number and 6 of the object, so the cut reaches
  // into the image itself.
  EXPECT_FALSE(plat::LoadFromBytes(cut, [&](plat::Archive& ar) { ar.ReadObjectAs<ZKTGif>({ZKTGifArchiveClass()}); }));
}

TEST(DibImage, BmpFromGraphicsMagick) {
  pvtest::TempDir dir;
  // A picture with few colours, so that palette depths come out.
  ASSERT_TRUE(pvtest::RunProgram({"gm", "convert", "-size", "13x7", "xc:white", "-fill", "red", "-draw",
                                   "rectangle 2,1 6,4", (dir / "src.ppm").string()}));
  for (const char* type : {"Bilevel", "Palette", "TrueColor"}) {
    SCOPED_TRACE(type);
    const std::string bmp = (dir / (std::string(type) + ".bmp")).string();
    // The BMP3 prefix asks for the Windows version 3 format with its 40-byte header.
    ASSERT_TRUE(pvtest::RunProgram({"gm", "convert", (dir / "src.ppm").string(), "-type", type, "BMP3:" + bmp}));
    const std::string file = pvtest::ReadFile(bmp);
    TestDib dib;
    ASSERT_EQ(LoadBmp(dib, Bytes(file.begin(), file.end())), 1);
    const Bytes rgb = RgbRows(dib);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) {
        // A red rectangle on white; as two grays the red becomes its luminance.
        const bool inside = x >= 2 && x <= 6 && y >= 1 && y <= 4;
        const bool gray = std::string(type) == "Bilevel";
        const uint8_t* p = rgb.data() + 3 * (y * 13 + x);
        // Pure red has a luminance of 0.299 x 255, about 76. As a gray it has 76 in all three
        // channels; in colour, blue and green are 0 and red stays 255. Bytes are in b, g, r order,
        // so red is p[2].
        const uint8_t other = inside ? (gray ? 76 : 0) : 255;
        const uint8_t red = inside && gray ? 76 : 255;
        ASSERT_EQ(p[0], other) << x << "," << y;
        ASSERT_EQ(p[1], other) << x << "," << y;
        ASSERT_EQ(p[2], red) << x << "," << y;
      }
  }
}

TEST(DibImage, FourBitImageSavesAsGif) {
  Bytes table(64, 0);
  // Entries take 4 bytes in b, g, r, 0 order, so the red byte of entry 2 is byte 10.
  table[4 * 2 + 2] = 255;  // entry 2 red
  ZKTGif gif;
  // The first stored row is the bottom one: 0x21, 0x00 holds indices 2, 1, 0, and 0x02, 0x10 holds
  // 0, 2, 1. GIF stores the top row first, which gives 0, 2, 1, 2, 1, 0 below.
  ASSERT_EQ(LoadBmp(gif, MakeBmp(3, 2, 4, table, {0x21, 0x00, 0, 0, 0x02, 0x10, 0, 0})), 1);
  imgtest::PeerGif peer;
  ASSERT_TRUE(imgtest::DecodeWithGiflib(gif.EncodeToBytes(), &peer));
  ASSERT_EQ(peer.frames.size(), 1u);
  EXPECT_EQ(peer.frames[0].pixels, (Bytes{0, 2, 1, 2, 1, 0}));
  ASSERT_EQ(peer.frames[0].colors.size(), 16u);
  EXPECT_EQ(peer.frames[0].colors[2], 0xFF0000u);
}
