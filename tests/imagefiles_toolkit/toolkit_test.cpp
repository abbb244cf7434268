/*
 * Checks that picture files of many kinds are recognised, decoded and, where possible, written
 * again. Fixtures come from GraphicsMagick or ffmpeg, or are put together byte by byte, and are
 * loaded in one of two ways. LoadImageRows returns 0 on success and hands out blue-first 24-bit
 * rows that the caller gives back with FreeRowBuffer. The image classes return 1 on success and
 * keep the picture themselves, as true colour or as palette indices with a colour table. A test
 * that mixes the two has to mind these opposite return values.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "imagefiles/app_palette.h"
#include "imagefiles/avi_image.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/toolkit_image.h"
#include "platform/imaging/fixture_tools.h"
#include "platform/imaging/imaging.h"
#include "support/test_support.h"

namespace {

// Several codes can share one type, as 3, 11 and 17 all give 7. A code without a type gives either
// 0 or -1, and the table pins down which.
TEST(FormatCodeTable, MapsToolkitCodesToFileTypes) {
  const std::pair<int, int> cases[] = {
      {0, 0},   {1, 0},   {2, 6},   {62, 6},  {3, 7},   {11, 7},  {17, 7},  {4, 1},   {61, 1},
      {5, 12},  {20, 12}, {6, 3},   {10, 11}, {16, 16}, {52, 21}, {53, 5},  {57, 22}, {58, 14},
      {60, 4},  {7, -1},  {63, -1}, {64, -1}, {-1, -1}, {9, 2},   {12, 8},  {13, 10},
  };
  for (auto [code, type] : cases) EXPECT_EQ(FileTypeOfFormatCode(code), type) << code;
  EXPECT_STREQ(FileTypeName(1), "tga file");
  EXPECT_STREQ(FileTypeName(14), "photo cd file");
  EXPECT_STREQ(FileTypeName(22), "pct file");
  // Numbers outside the named types, such as 23 just past the last one checked, must give an empty
  // string and not null: EXPECT_STREQ tells the two apart.
  EXPECT_STREQ(FileTypeName(0), "");
  EXPECT_STREQ(FileTypeName(-1), "");
  EXPECT_STREQ(FileTypeName(23), "");
}

struct RowsCase {
  std::string target;   // gm coder prefix
  std::string name;     // fixture file name
  int fileType;
  // Largest difference allowed per colour byte; a negative value means that only the type and the
  // fixed size are checked.
  int tolerance;
  // Further arguments handed to the fixture maker, such as a colour count or a quality.
  std::vector<std::string> extra;
};

class LoadImageRowsTest : public ::testing::TestWithParam<RowsCase> {};

bool Near(int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; }

TEST_P(LoadImageRowsTest, LoadsEveryReadableType) {
  const RowsCase& c = GetParam();
  pvtest::TempDir dir;
  const std::string path = (dir / c.name).string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage(c.target + ":" + path, c.extra));
  RowBuffer rows = nullptr;
  int width = 0, height = 0, type = 0, bits = 0;
  // Run permits PostScript to be executed, which the EPS case needs; without this argument an EPS
  // file is refused with -1.
  ASSERT_EQ(LoadImageRows(path, &rows, &width, &height, &type, &bits, plat::PostScriptRead::Run), 0);
  EXPECT_EQ(type, c.fileType);
  // These two stop the test, because the pixel checks below index with width - 1 and height - 1.
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  // Row pointers are packed: 3 bytes per pixel, no padding.
  if (height > 1) {
    // The fixture is 6 pixels wide, so rows lie 18 bytes apart; rows padded to four bytes would
    // lie 20 apart.
    EXPECT_EQ(rows[1] - rows[0], width * 3);
  }
  // Left part blue, right part red. Photo CD is a fixed-size, colour-
  // converted format: its size and type are checked, not its colours.
  if (c.tolerance < 0) {
    EXPECT_EQ(width, 768);
    EXPECT_EQ(height, 512);
  }
  // Both the first and the last row are read, so a picture that is decoded only in part is
  // noticed. The colours split left and right, so this says nothing about the order of the rows.
  for (int y : {0, height - 1}) {
    if (c.tolerance < 0) break;
    const uint8_t* left = rows[y];
    const uint8_t* right = rows[y] + (width - 1) * 3;
    EXPECT_TRUE(Near(left[0], 255, c.tolerance) && Near(left[2], 0, c.tolerance))
        << c.name << " row " << y << ": " << int(left[0]) << "," << int(left[1]) << "," << int(left[2]);
    EXPECT_TRUE(Near(right[0], 0, c.tolerance) && Near(right[2], 255, c.tolerance)) << c.name << " row " << y;
  }
  FreeRowBuffer(rows, width, height);
}

// Lossless formats must match exactly. JPEG loses detail and EPS is drawn by an interpreter, so
// both may be off by 40. The second BMP is a palette file and must come out as the same 24-bit
// rows.
INSTANTIATE_TEST_SUITE_P(
    Types, LoadImageRowsTest,
    ::testing::Values(RowsCase{"TGA", "a.tga", 1, 0, {}}, RowsCase{"PCX", "a.pcx", 2, 0, {}},
                      RowsCase{"BMP3", "a.bmp", 3, 0, {}}, RowsCase{"BMP3", "p.bmp", 3, 0, {"-colors", "16"}},
                      RowsCase{"GIF", "a.gif", 6, 0, {}}, RowsCase{"TIFF", "a.tif", 7, 0, {}},
                      RowsCase{"EPS", "a.eps", 10, 40, {}}, RowsCase{"JPEG", "a.jpg", 11, 40, {"-quality", "95"}},
                      RowsCase{"PCD", "a.pcd", 14, -1, {}}, RowsCase{"PICT", "a.pct", 22, 0, {}}));

// A Photo CD file opens at its base resolution, 768 x 512, every pixel as
// GraphicsMagick's own converter reads it (the same YCC-to-RGB conversion):
// the picture fills the whole size, not only the corner its 192 x 128
// thumbnail would cover.
TEST(LoadImageRows, PhotoCdOpensTheWholeBasePicture) {
  pvtest::TempDir dir;
  const std::string pcd = (dir / "quarters.pcd").string(), reference = (dir / "reference.ppm").string();
  // Four quarters of different colours, so that any part left white shows.
  ASSERT_TRUE(pvtest::RunTool({"gm", "convert", "-size", "768x512", "xc:#3070c0", "-fill", "#c04020", "-draw",
                               "rectangle 384,0 767,255", "-fill", "#40a040", "-draw", "rectangle 0,256 383,511",
                               "-fill", "#202020", "-draw", "rectangle 384,256 767,511", "PCD:" + pcd}));
  ASSERT_TRUE(pvtest::RunTool({"gm", "convert", pcd, "-depth", "8", "PPM:" + reference}));
  // The reference: a binary PPM with the header "P6\n768 512\n255\n".
  const std::string ppm = pvtest::ReadFile(reference);
  const std::string header = "P6\n768 512\n255\n";
  ASSERT_EQ(ppm.substr(0, header.size()), header);
  // The loop below indexes this string without further checks, so its length has to be exact: 15
  // header bytes and 1,179,648 colour bytes.
  ASSERT_EQ(ppm.size(), header.size() + 768u * 512 * 3);
  RowBuffer rows = nullptr;
  int width = 0, height = 0, type = 0, bits = 0;
  ASSERT_EQ(LoadImageRows(pcd, &rows, &width, &height, &type, &bits), 0);
  EXPECT_EQ(type, kFileTypePhotoCd);
  ASSERT_EQ(width, 768);
  ASSERT_EQ(height, 512);
  uint64_t error = 0;
  int worst = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        // PPM stores red first, so channel c = 0 is compared with byte 2 of our pixel.
        const int ours = rows[y][x * 3 + (2 - c)];  // rows hold blue, green, red
        // The cast keeps bytes of 128 and above from turning negative where char is signed.
        const int theirs = static_cast<unsigned char>(ppm[header.size() + (size_t(y) * width + x) * 3 + c]);
        error += static_cast<uint64_t>(std::abs(ours - theirs));
        worst = std::max(worst, std::abs(ours - theirs));
      }
  FreeRowBuffer(rows, width, height);
  EXPECT_LE(worst, 1);
  // No byte is off by more than 1, so the error sum counts the bytes that differ: at most 58,982
  // of 1,179,648 may do so.
  EXPECT_LT(static_cast<double>(error) / (768.0 * 512 * 3), 0.05);
}

// GraphicsMagick writes no icons: a 2 x 2 24-bit icon made by hand, left
// column blue, right column red.
std::string HandMadeIcon() {
  auto le16 = [](int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
  auto le32 = [&](int v) { return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF); };
  // Two pixels take 6 bytes, and two zeros pad the row to a multiple of four. The explicit length
  // 8 keeps the zero bytes, at which the literal would otherwise end.
  const std::string row = std::string("\xff\x00\x00\x00\x00\xff\x00\x00", 8);
  // The mask has one bit per pixel and is padded to 4 bytes a row, 8 bytes for two rows; zero bits
  // leave the pixels opaque.
  const std::string pixels = row + row, mask(8, '\0');
  // The height is given as 4 for a 2-pixel icon, because an icon's bitmap header counts the colour
  // rows and the mask rows together.
  const std::string header = le32(40) + le32(2) + le32(4) + le16(1) + le16(24) + le32(0) +
                             le32(static_cast<int>(pixels.size() + mask.size())) + le32(0) + le32(0) + le32(0) + le32(0);
  const std::string image = header + pixels + mask;
  // The picture data starts at byte 22: 6 bytes of file header and one 16-byte directory entry
  // come before it.
  return le16(0) + le16(1) + le16(1) + std::string{2, 2, 0, 0} + le16(1) + le16(24) +
         le32(static_cast<int>(image.size())) + le32(22) + image;
}

TEST(LoadImageRows, IconFile) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "a.ico", HandMadeIcon());
  RowBuffer rows = nullptr;
  int width = 0, height = 0, type = 0, bits = 0;
  ASSERT_EQ(LoadImageRows((dir / "a.ico").string(), &rows, &width, &height, &type, &bits), 0);
  EXPECT_EQ(type, kFileTypeIcon);
  ASSERT_EQ(width, 2);
  ASSERT_EQ(height, 2);
  EXPECT_EQ(rows[0][0], 255);
  EXPECT_EQ(rows[0][2], 0);
  // Bytes 3 to 5 are the second pixel of the row, the red one.
  EXPECT_EQ(rows[1][3], 0);
  EXPECT_EQ(rows[1][5], 255);
  FreeRowBuffer(rows, width, height);
}

// Nor metafiles: a placeable 100 x 50 metafile filling a red rectangle.
std::string HandMadeMetafile() {
  std::string out;
  auto w16 = [&](int v) { out += char(v & 0xFF), out += char((v >> 8) & 0xFF); };
  auto w32 = [&](uint32_t v) { w16(static_cast<int>(v & 0xFFFF)), w16(static_cast<int>(v >> 16)); };
  w32(0x9AC6CDD7), w16(0), w16(0), w16(0), w16(100), w16(50), w16(72), w32(0);
  // The checksum is the XOR of the ten 16-bit words written so far, so it has to be worked out
  // before anything more is added. A change to the size above changes it as well.
  uint16_t check = 0;
  for (int i = 0; i < 20; i += 2) check ^= static_cast<uint16_t>(uint8_t(out[i]) | (uint8_t(out[i + 1]) << 8));
  w16(check);
  // Sizes count 16-bit words: the header is 9 words, and the records below add 5 + 5 + 7 + 4 + 7 +
  // 3 = 31. The largest record, 7 words, is named too, so an added or altered record means
  // changing these numbers.
  w16(1), w16(9), w16(0x0300), w32(9 + 31), w16(1), w32(7), w16(0);
  w32(5), w16(0x020B), w16(0), w16(0);              // window origin
  w32(5), w16(0x020C), w16(50), w16(100);           // window extent
  w32(7), w16(0x02FC), w16(0), w32(0xFF), w16(0);   // solid red brush
  w32(4), w16(0x012D), w16(0);                      // select it
  // Metafile records hold their arguments in reverse, so the rectangle is written as bottom 50,
  // right 100, top 0, left 0.
  w32(7), w16(0x041B), w16(50), w16(100), w16(0), w16(0);   // rectangle
  w32(3), w16(0);                                   // end
  return out;
}

TEST(LoadImageRows, MetafileIsDrawn) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "a.wmf", HandMadeMetafile());
  RowBuffer rows = nullptr;
  int width = 0, height = 0, type = 0, bits = 0;
  ASSERT_EQ(LoadImageRows((dir / "a.wmf").string(), &rows, &width, &height, &type, &bits), 0);
  EXPECT_EQ(type, kFileTypeWmf);
  ASSERT_EQ(width, 100);
  ASSERT_EQ(height, 50);
  // The middle of the picture lies well inside the filled rectangle, away from its edges.
  const uint8_t* centre = rows[25] + 50 * 3;
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[2], 255);
  FreeRowBuffer(rows, width, height);
}

TEST(LoadImageRows, NotAnImageFileLeavesResultsUntouched) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "notes.txt", "plain text\n");
  const std::string eps = (dir / "page.eps").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("EPS:" + eps));
  // A named pipe is refused at once instead of waiting for a writer.
  const std::string pipe = (dir / "pipe.gif").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ZKTGif gif;
  EXPECT_EQ(gif.LoadFromFile(pipe), 0);
  // An address that is never followed, only compared afterwards: a refused file must leave the
  // pointer and the four numbers as they were.
  RowBuffer rows = reinterpret_cast<RowBuffer>(0x1);
  int width = 7, height = 7, type = 7, bits = 7;
  // Four ways to be refused: plain text, a file that does not exist, PostScript without
  // permission, and a pipe.
  for (const std::string& path : {(dir / "notes.txt").string(), (dir / "none.bmp").string(), eps, pipe}) {
    // A page's pictures never start Ghostscript: without the user's say an
    // EPS file is no image.
    EXPECT_EQ(LoadImageRows(path, &rows, &width, &height, &type, &bits), -1) << path;
    EXPECT_EQ(rows, reinterpret_cast<RowBuffer>(0x1));
    // Four values of 7 add up to 28.
    EXPECT_EQ(width + height + type + bits, 28);
  }
}

TEST(LoadImageRows, GifFrameSmallerThanItsScreenLeavesTheRestWhite) {
  pvtest::TempDir dir;
  const std::string path = (dir / "small.gif").string();
  ASSERT_TRUE(pvtest::RunTool({"gm", "convert", "-size", "4x2", "xc:#ff0000", "-page", "8x6+0+0", "GIF:" + path}));
  RowBuffer rows = nullptr;
  int width = 0, height = 0, type = 0, bits = 0;
  ASSERT_EQ(LoadImageRows(path, &rows, &width, &height, &type, &bits), 0);
  EXPECT_EQ(type, kFileTypeGif);
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 6);
  EXPECT_EQ(rows[0][2], 255);
  EXPECT_EQ(rows[0][0], 0);
  // The last pixel of the 8 x 6 screen, outside the 4 x 2 frame; the sum reaches 765 only if all
  // three bytes are 255.
  const uint8_t* corner = rows[5] + 7 * 3;
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255);
  FreeRowBuffer(rows, width, height);
}

TEST(ZKTGenericTest, WidthFiveTrueColourRowsAndPaletteFiles) {
  pvtest::TempDir dir;
  const std::string deep = (dir / "w5.tif").string();
  ASSERT_TRUE(pvtest::RunTool({"gm", "convert", "-size", "5x3", "xc:#102030", "-type", "TrueColor", "TIFF:" + deep}));
  ZKTGeneric image;
  // An empty name gives -1, while a file that is no picture gives 0, as checked at the end of this
  // test.
  EXPECT_EQ(image.LoadFromFile(""), -1);
  ASSERT_EQ(image.LoadFromFile(deep), 1);
  // Five pixels take 15 bytes, and the stored row is padded to 16. GetRgbRow hands out the row
  // without the padding, so a buffer of 15 is enough.
  EXPECT_EQ(image.GetRowBytes(), 16);
  EXPECT_EQ(image.GetImageDepth(), 24);
  // Code 3 is one of the codes that the table test above maps to type 7, the type expected of a
  // TIFF file.
  EXPECT_EQ(image.GetFormatCode(), 3);
  uint8_t bgr[15];
  ASSERT_TRUE(image.GetRgbRow(2, bgr));
  EXPECT_EQ(bgr[0], 0x30);
  EXPECT_EQ(bgr[2], 0x10);

  // A 16-colour file: one index byte per pixel and a 256-entry table.
  const std::string pal = (dir / "p.bmp").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("BMP3:" + pal, {"-colors", "16"}));
  ZKTGeneric indexed;
  ASSERT_EQ(indexed.LoadFromFile(pal), 1);
  EXPECT_EQ(indexed.StorageBits(), 8);
  EXPECT_EQ(indexed.GetColorEntries(), 256);
  // Six index bytes, padded to a multiple of four.
  EXPECT_EQ(indexed.GetRowBytes(), 8);
  uint8_t idx[6];
  ASSERT_TRUE(indexed.GetIndexRow(0, idx));
  // The colour is looked up through the table, since the order of its entries is up to the program
  // that wrote the file.
  const RgbQuad& left = indexed.GetColorTable()[idx[0]];
  EXPECT_EQ(left, (RgbQuad{255, 0, 0, 0}));

  pvtest::WriteFile(dir / "x.txt", "no picture");
  ZKTGeneric none;
  EXPECT_EQ(none.LoadFromFile((dir / "x.txt").string()), 0);
  // With nothing loaded there is nothing to save, and the call reports failure.
  EXPECT_EQ(none.SaveToFile((dir / "y.bmp").string()), 0);
}

// Widths whose rows need no padding (the decoded rows are kept as they
// are): top rows blue, bottom rows red, in true colour and as palette
// indices.
TEST(ZKTGenericTest, RowsWithoutPaddingKeepTheirOrderAndColours) {
  struct Case {
    const char* target;
    int width;
    std::vector<std::string> extra;
    int storageBits;
  };
  // Both row sizes are already multiples of four: 4 pixels of 3 bytes make 12, and 8 indices make
  // 8.
  const Case cases[] = {{"TIFF", 4, {"-type", "TrueColor"}, 24}, {"PCX", 8, {"-type", "Palette"}, 8}};
  for (const Case& c : cases) {
    pvtest::TempDir dir;
    // The name has no ending, so the format has to be recognised from the contents.
    const std::string path = (dir / "rows").string();
    const std::string size = std::to_string(c.width) + "x4";
    const std::string topRows = "rectangle 0,0 " + std::to_string(c.width - 1) + ",1";
    std::vector<std::string> args = {"gm", "convert", "-size", size, "xc:#ff0000", "-fill", "#0000ff", "-draw", topRows};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    args.push_back(std::string(c.target) + ":" + path);
    ASSERT_TRUE(pvtest::RunTool(args));
    ZKTGeneric image;
    ASSERT_EQ(image.LoadFromFile(path), 1) << c.target;
    EXPECT_EQ(image.StorageBits(), c.storageBits) << c.target;
    EXPECT_EQ(image.GetRowBytes(), c.width * c.storageBits / 8) << c.target;
    std::vector<uint8_t> bgr(static_cast<size_t>(c.width) * 3);
    for (int y = 0; y < 4; ++y) {
      ASSERT_TRUE(image.GetRgbRow(y, bgr.data()));
      // Blue comes first in each pixel, so {255, 0, 0} is blue and {0, 0, 255} is red. Rows read
      // upside down would swap the two.
      const std::vector<uint8_t> want = y < 2 ? std::vector<uint8_t>{255, 0, 0} : std::vector<uint8_t>{0, 0, 255};
      for (int x : {0, c.width - 1})
        EXPECT_EQ(std::vector<uint8_t>(bgr.begin() + x * 3, bgr.begin() + x * 3 + 3), want)
            << c.target << " row " << y << " column " << x;
    }
  }
}

TEST(ZKTGenericTest, SavesInTheFormatItWasReadFrom) {
  pvtest::TempDir dir;
  const std::string src = (dir / "in.pcx").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("PCX:" + src));
  ZKTGeneric image;
  ASSERT_EQ(image.LoadFromFile(src), 1);
  const std::string out = (dir / "out.bin").string();
  ASSERT_EQ(image.SaveToFile(out), 1);
  // The file is a PCX in spite of its .bin ending: the format comes from the loaded picture, not
  // from the new name.
  EXPECT_EQ(plat::DetectImageFormat(out), "PCX");
  EXPECT_EQ(image.SaveToFile(""), 0);

  // Photo CD can be read but not written: the save says so.
  const std::string pcd = (dir / "in.pcd").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("PCD:" + pcd));
  ZKTGeneric photo;
  ASSERT_EQ(photo.LoadFromFile(pcd), 1);
  EXPECT_EQ(photo.SaveToFile((dir / "out.pcd").string()), 0);
  // A refused save must not leave a file behind either.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.pcd"));
}

TEST(ZKTGenericTest, SerializesAsBmpThroughTheArchive) {
  pvtest::TempDir dir;
  const std::string src = (dir / "in.tga").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("TGA:" + src));
  ZKTGeneric image;
  ASSERT_EQ(image.Load(src), 1);
  plat::Archive store;
  image.Serialize(store);
  // An archive made from bytes reads them back, while the one made without any collects what is
  // written.
  plat::Archive load(store.TakeBytes());
  ZKTGeneric copy;
  copy.Serialize(load);
  ASSERT_EQ(copy.GetWidth(), 6);
  // One row of 6 pixels at 3 bytes each.
  uint8_t a[18], b[18];
  ASSERT_TRUE(image.GetRgbRow(1, a));
  ASSERT_TRUE(copy.GetRgbRow(1, b));
  EXPECT_EQ(0, std::memcmp(a, b, sizeof a));
}

// Has ffmpeg render a generated source into an MPEG-4 video and returns whether that worked. The
// option -nostdin keeps ffmpeg from reading the test's input, and -y from asking before it
// overwrites a file.
bool MakeVideo(const std::string& path, const std::string& source) {
  return pvtest::RunTool({"ffmpeg", "-nostdin", "-y", "-loglevel", "quiet", "-f", "lavfi", "-i", source, "-c:v",
                          "mpeg4", "-pix_fmt", "yuv420p", path});
}

TEST(ZKTAVITest, FirstKeyFrameInTheApplicationPalette) {
  // The frame is turned into indices of this palette, so it is built before the clip is loaded.
  BuildAppPalette();
  pvtest::TempDir dir;
  const std::string path = (dir / "clip.avi").string();
  ASSERT_TRUE(MakeVideo(path, "color=c=#ff0000:s=16x8:d=1:r=5"));
  ZKTAVI avi;
  ASSERT_EQ(avi.Load(path), 1);
  EXPECT_EQ(avi.GetFileType(), kFileTypeAvi);
  EXPECT_EQ(avi.GetWidth(), 16);
  EXPECT_EQ(avi.GetHeight(), 8);
  EXPECT_EQ(avi.StorageBits(), 8);
  EXPECT_EQ(avi.GetColorEntries(), 256);
  uint8_t idx[16];
  ASSERT_TRUE(avi.GetIndexRow(4, idx));
  // Pure red lands on (or, dithered, right next to) the cube's red corner.
  for (uint8_t i : idx) EXPECT_TRUE(i >= 20 && i <= 235);
  EXPECT_EQ(idx[8], CubeIndex(5, 0, 0));
  // Table entries hold blue, green, red and a spare byte, so this is pure red.
  EXPECT_EQ(avi.GetColorTable()[CubeIndex(5, 0, 0)], (RgbQuad{0, 0, 255, 0}));
  EXPECT_EQ(avi.SaveToFile((dir / "ignored.avi").string()), 1);
}

TEST(ZKTAVITest, FilesWithoutVideoFail) {
  pvtest::TempDir dir;
  const std::string audio = (dir / "sound.avi").string();
  // A sound-only AVI is a proper file of its kind but has no picture to take.
  ASSERT_TRUE(pvtest::RunTool({"ffmpeg", "-nostdin", "-y", "-loglevel", "quiet", "-f", "lavfi", "-i",
                               "anullsrc=r=8000:cl=mono", "-t", "0.2", "-c:a", "pcm_s16le", audio}));
  ZKTAVI avi;
  EXPECT_EQ(avi.LoadFromFile(audio), 0);
  EXPECT_EQ(avi.LoadFromFile(""), 0);
  // Failed loads leave the object without a file type.
  EXPECT_EQ(avi.GetFileType(), 0);
}

}  // namespace
