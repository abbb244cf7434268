// BMP files of every header version the program meets, written by a small
// writer of our own, read the same way by the editor's loader and by batch
// conversion; files the program cannot open are refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "imagefiles/batch_convert.h"
#include "imagefiles/toolkit_image.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, unsigned v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& out, uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }

// The 3 x 2 picture every fixture holds: top row red, green, blue; bottom
// row white, black, gray.
struct Px {
  uint8_t r, g, b;
};
const Px kPicture[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};

struct BmpSpec {
  uint32_t headerSize = 40;  // 40, 108 (V4) or 124 (V5)
  int bits = 24;             // 16, 24 or 32
  bool bitFields = false;    // masks below; else the default layout
  uint32_t masks[3] = {0, 0, 0};
  bool topDown = false;
  uint32_t gap = 0;          // bytes between the headers and the pixels
  int width = 3, height = 2;
};

uint32_t Pack(Px p, const uint32_t masks[3]) {
  uint32_t v = 0;
  const uint8_t channel[3] = {p.r, p.g, p.b};
  for (int i = 0; i < 3; ++i) {
    int shift = 0;
    while (!((masks[i] >> shift) & 1)) ++shift;
    const uint32_t maximum = masks[i] >> shift;
    v |= ((channel[i] * maximum + 127) / 255) << shift;
  }
  return v;
}

Bytes WriteBmp(const BmpSpec& s) {
  const uint32_t defaultMasks16[3] = {0x7C00, 0x03E0, 0x001F}, defaultMasks32[3] = {0xFF0000, 0xFF00, 0xFF};
  const uint32_t* masks = s.bitFields ? s.masks : s.bits == 16 ? defaultMasks16 : defaultMasks32;
  const bool masksAfterHeader = s.bitFields && s.headerSize == 40;
  const uint32_t offset = 14 + s.headerSize + (masksAfterHeader ? 12 : 0) + s.gap;
  const uint32_t stride = (uint32_t(s.width) * s.bits + 31) / 32 * 4;
  Bytes out = {'B', 'M'};
  Put32(out, offset + stride * s.height);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, s.headerSize);
  Put32(out, uint32_t(s.width));
  Put32(out, uint32_t(s.topDown ? -s.height : s.height));
  Put16(out, 1);
  Put16(out, s.bits);
  Put32(out, s.bitFields ? 3 : 0);
  for (int i = 0; i < 5; ++i) Put32(out, 0);
  if (s.headerSize > 40 || masksAfterHeader)
    for (int i = 0; i < 3; ++i) Put32(out, s.bitFields ? s.masks[i] : 0);
  if (s.headerSize > 40) {
    Put32(out, 0);            // alpha mask
    Put32(out, 0x73524742);   // 'sRGB'
  }
  out.resize(offset - s.gap, 0);  // the rest of a V4 or V5 header
  out.resize(offset, 0xEE);       // the gap holds bytes that are no pixels
  for (int row = 0; row < s.height; ++row) {
    const int y = s.topDown ? row : s.height - 1 - row;
    const size_t start = out.size();
    for (int x = 0; x < s.width; ++x) {
      const Px p = kPicture[y % 2][x % 3];
      if (s.bits == 24) {
        out.insert(out.end(), {p.b, p.g, p.r});
      } else if (s.bits == 16) {
        Put16(out, Pack(p, masks));
      } else {
        Put32(out, Pack(p, masks));
      }
    }
    out.resize(start + stride, 0);
  }
  return out;
}

class BmpFiles : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir / name;
    pvtest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }
  // The picture as the editor loads it; empty when refused.
  std::vector<Px> Load(const fs::path& path, int* type = nullptr) {
    RowBuffer rows = nullptr;
    int w = 0, h = 0, t = 0, bits = 0;
    if (LoadImageRows(path.string(), &rows, &w, &h, &t, &bits) < 0) return {};
    std::vector<Px> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.push_back({rows[y][x * 3 + 2], rows[y][x * 3 + 1], rows[y][x * 3]});
    FreeRowBuffer(rows, w, h);
    if (type) *type = t;
    return out;
  }
  static void ExpectPicture(const std::vector<Px>& got, int tolerance) {
    ASSERT_EQ(got.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      const Px want = kPicture[i / 3][i % 3];
      EXPECT_NEAR(got[size_t(i)].r, want.r, tolerance) << i;
      EXPECT_NEAR(got[size_t(i)].g, want.g, tolerance) << i;
      EXPECT_NEAR(got[size_t(i)].b, want.b, tolerance) << i;
    }
  }
  pvtest::TempDir dir;
};

struct VersionCase {
  const char* name;
  BmpSpec spec;
  int tolerance;
};

const VersionCase kVersions[] = {
    {"40-byte header", {}, 0},
    {"V4 header", {.headerSize = 108}, 0},
    {"V5 header", {.headerSize = 124}, 0},
    {"V5 header, top-down rows", {.headerSize = 124, .topDown = true}, 0},
    {"V5 header, pixels after a gap", {.headerSize = 124, .gap = 20}, 0},
    {"V5 header, 32 bits with bit fields",
     {.headerSize = 124, .bits = 32, .bitFields = true, .masks = {0xFF0000, 0xFF00, 0xFF}}, 0},
    {"V4 header, 32 bits, masks in another order",
     {.headerSize = 108, .bits = 32, .bitFields = true, .masks = {0xFF, 0xFF00, 0xFF0000}}, 0},
    {"40-byte header, 16 bits 5-6-5 with the masks after it",
     {.bits = 16, .bitFields = true, .masks = {0xF800, 0x07E0, 0x001F}}, 5},
    {"16 bits in the default 5-5-5 layout", {.bits = 16}, 5},
    {"32 bits in the default layout", {.bits = 32}, 0},
};

TEST_F(BmpFiles, EveryHeaderVersionLoadsThePicture) {
  for (const VersionCase& c : kVersions) {
    SCOPED_TRACE(c.name);
    int type = 0;
    const std::vector<Px> got = Load(Write("v.bmp", WriteBmp(c.spec)), &type);
    EXPECT_EQ(type, kFileTypeBmp);
    ExpectPicture(got, c.tolerance);
  }
}

TEST_F(BmpFiles, BatchConversionReadsThemAlike) {
  std::vector<std::string> files;
  for (size_t i = 0; i < std::size(kVersions); ++i)
    files.push_back(Write("in" + std::to_string(i) + ".bmp", WriteBmp(kVersions[i].spec)).string());
  fs::create_directory(dir / "out");
  BatchOptions options;
  options.targetIndex = 0;  // BMP, 24 bits
  ASSERT_EQ(g_BatchTargets[0].fileType, kFileTypeBmp);
  options.destination = (dir / "out").string();
  CBatchConversion work(files, options);
  while (!work.Done()) work.Step();
  for (size_t i = 0; i < std::size(kVersions); ++i) {
    SCOPED_TRACE(kVersions[i].name);
    ASSERT_EQ(work.Results()[i].outcome, BatchOutcome::Converted);
    ExpectPicture(Load(work.Results()[i].output), kVersions[i].tolerance);
  }
}

// A palette file of the 3 x 2 picture (or of another size) whose pixels are
// run-length data: compression 1 (8 bits) or 2 (4 bits). Indices 0..5 are
// red, green, blue, white, black, gray. The header's image size is the
// length of the runs unless `declared` gives another.
struct RunLengthSpec {
  int width = 3, height = 2;
  int64_t declared = -1;
};

Bytes WriteRunLengthBmp(int bits, const Bytes& runs, RunLengthSpec spec = {}) {
  const uint32_t offset = 14 + 40 + 4 * 6;
  Bytes out = {'B', 'M'};
  Put32(out, offset + uint32_t(runs.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, uint32_t(spec.width));
  Put32(out, uint32_t(spec.height));
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, bits == 8 ? 1 : 2);
  Put32(out, uint32_t(spec.declared >= 0 ? spec.declared : int64_t(runs.size())));
  for (int i = 0; i < 4; ++i) Put32(out, i == 2 ? 6 : 0);  // six colours used
  for (const Px& p : {kPicture[0][0], kPicture[0][1], kPicture[0][2], kPicture[1][0], kPicture[1][1], kPicture[1][2]})
    out.insert(out.end(), {p.b, p.g, p.r, 0});
  out.insert(out.end(), runs.begin(), runs.end());
  return out;
}

TEST_F(BmpFiles, RunLengthCompressedPalettePicturesLoad) {
  struct Case {
    const char* name;
    int bits;
    Bytes runs;  // bottom row first
  } cases[] = {
      // Bottom row: a literal stretch of three (padded to an even count);
      // top row: a jump over the red pixel (index 0 stays), then runs.
      {"8 bits", 8, {0, 3, 3, 4, 5, 0, 0, 0, 0, 2, 1, 0, 1, 1, 1, 2, 0, 1}},
      // Bottom row: a literal of three nibbles; top row: a run of two
      // alternating indices, then one.
      {"4 bits", 4, {0, 3, 0x34, 0x50, 0, 0, 2, 0x01, 1, 0x20, 0, 0, 0, 1}},
      // The same without the closing escapes: the data just ends.
      {"4 bits, no end marks", 4, {0, 3, 0x34, 0x50, 0, 0, 2, 0x01, 1, 0x20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Write("rle.bmp", WriteRunLengthBmp(c.bits, c.runs));
    int type = 0;
    ExpectPicture(Load(path, &type), 0);
    EXPECT_EQ(type, kFileTypeBmp);
  }
  // A run-length flag on a depth it does not belong to is still refused.
  Bytes wrongDepth = WriteRunLengthBmp(8, {0, 1});
  wrongDepth[30] = 2;
  const fs::path path = Write("rle.bmp", wrongDepth);
  EXPECT_TRUE(Load(path).empty());
  EXPECT_EQ(ImageFileProblem(path.string()), "its pixels are compressed in a way the program does not read");
}

// The header's image size may say less than the run data the file holds
// (writers fill it carelessly): the data the file holds is read, all of it.
TEST_F(BmpFiles, RunLengthDataIsWhatTheFileHolds) {
  // Bottom row white, black, gray, then an end of row; then the top row
  // blue, which the declared size of 8 bytes would leave out.
  const Bytes runs = {0, 3, 3, 4, 5, 0, 0, 0, 3, 2, 0, 1};
  for (const int64_t declared : {int64_t(-1), int64_t(8), int64_t(2)}) {
    SCOPED_TRACE(declared);
    const fs::path path = Write("rle.bmp", WriteRunLengthBmp(8, runs, {.declared = declared}));
    const std::vector<Px> picture = Load(path);
    ASSERT_EQ(picture.size(), 6u) << ImageFileProblem(path.string());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(picture[size_t(i)].b, 255) << i;  // blue, top row
    for (int i = 3; i < 6; ++i) EXPECT_EQ(picture[size_t(i)].r, kPicture[1][i - 3].r) << i;
  }
}

// Run-length data can leave rows out, but each of its codes reaches at most
// one row further (a jump 255) and sets at most 255 pixels: a picture taller
// than its few bytes could ever reach, or far larger than its runs could
// set, is refused with the reason, before anything is allocated for it, also
// by the editor's reader, which takes any size up to 64 M pixels.
TEST_F(BmpFiles, RunLengthClaimsTheirDataCannotReachAreRefused) {
  Bytes jumps;  // four jumps of 255 rows, then the end of the picture
  for (int i = 0; i < 4; ++i) jumps.insert(jumps.end(), {0, 2, 0, 255});
  jumps.insert(jumps.end(), {0, 1});
  Bytes runs;  // a few runs and rows, as a hostile file holds
  for (int i = 0; i < 40; ++i) runs.insert(runs.end(), {7, 0x12, 0, 0});
  const Bytes few(runs.begin(), runs.begin() + 16);
  const std::string tooShort = "its run-length data is far too short for the picture size it claims";
  struct Case {
    const char* name;
    int bits;
    Bytes runs;
    RunLengthSpec spec;
    const char* problem;  // null: it loads
  } cases[] = {
      {"4 bits, 7 x 8,388,610 pixels from 160 bytes", 4, runs, {.width = 7, .height = 8388610},
       "its header gives a picture of 7 x 8388610 pixels, larger than the program can open"},
      {"8 bits, 4,000 x 16,000 pixels from 16 bytes", 8, few, {.width = 4000, .height = 16000}, tooShort.c_str()},
      {"16,000 x 4,000 pixels from 64 bytes", 8, Bytes(runs.begin(), runs.begin() + 64),
       {.width = 16000, .height = 4000}, tooShort.c_str()},
      {"a header's image size less than the data", 8, runs, {.width = 7, .height = 10000, .declared = 16}, nullptr},
      {"1,000 rows reached by jumps", 8, jumps, {.width = 7, .height = 1000}, nullptr},
      {"10,000 rows from 160 bytes", 4, runs, {.width = 7, .height = 10000}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Write("claim.bmp", WriteRunLengthBmp(c.bits, c.runs, c.spec));
    ZKTGeneric editor;
    if (!c.problem) {
      ASSERT_EQ(editor.Load(path.string()), 1);
      EXPECT_EQ(editor.GetHeight(), c.spec.height);
      EXPECT_EQ(Load(path).size(), size_t(c.spec.width) * c.spec.height);
    } else {
      EXPECT_EQ(editor.Load(path.string()), 0);
      EXPECT_TRUE(Load(path).empty());
      EXPECT_EQ(ImageFileProblem(path.string()), c.problem);
    }
  }
}

TEST_F(BmpFiles, DeclaredLayoutsOutsideTheFileAreRefused) {
  Bytes pastEnd = WriteBmp({.headerSize = 124});
  pastEnd[10] = 0xF0, pastEnd[11] = 0xFF;  // pixel offset beyond the file
  Bytes cut = WriteBmp({.headerSize = 124});
  cut.resize(cut.size() - 3);
  Bytes noMasks = WriteBmp({.bits = 16, .bitFields = true, .masks = {0xF800, 0x07E0, 0x001F}});
  noMasks[10] = 54, noMasks[11] = 0;  // the pixels would start where the masks are
  Bytes hugeHeader = WriteBmp({.headerSize = 124});
  hugeHeader[14] = 0xFF, hugeHeader[15] = 0xFF, hugeHeader[16] = 0xFF;
  struct Case {
    const char* name;
    Bytes file;
    const char* problem;
  } cases[] = {
      {"pixel offset past the end", pastEnd, "its pixel data lies outside the file"},
      {"pixels cut short", cut, "its pixel data is cut short"},
      {"masks missing", noMasks, "its colour masks are missing"},
      {"header size past the offset", hugeHeader, "its header is of an unknown kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Write("bad.bmp", c.file);
    EXPECT_TRUE(Load(path).empty());
    EXPECT_EQ(ImageFileProblem(path.string()), c.problem);
  }
}

TEST_F(BmpFiles, ProblemsOfFilesThatCannotBeOpenedAreNamed) {
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0};
  Bytes pcx(128, 0);
  pcx[0] = 0x0A, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8;
  pcx[8] = uint8_t(59999 & 0xFF), pcx[9] = uint8_t(59999 >> 8), pcx[10] = pcx[8], pcx[11] = pcx[9];
  pcx[65] = 3;
  pcx[66] = uint8_t(60000 & 0xFF), pcx[67] = uint8_t(60000 >> 8);
  Bytes tga(18, 0);
  tga[2] = 2;
  tga[12] = tga[14] = uint8_t(60000 & 0xFF), tga[13] = tga[15] = uint8_t(60000 >> 8);
  tga[16] = 24;
  Bytes bmp = WriteBmp({});
  bmp[18] = bmp[22] = uint8_t(60000 & 0xFF), bmp[19] = bmp[23] = uint8_t(60000 >> 8);
  struct Case {
    const char* name;
    Bytes file;
    const char* problem;
  } cases[] = {
      {"empty.gif", {}, "the file is empty"},
      {"huge.gif", gif, "its header gives a picture of 65535 x 65535 pixels, larger than the program can open"},
      {"huge.pcx", pcx, "its header gives a picture of 60000 x 60000 pixels, larger than the program can open"},
      {"huge.tga", tga, "its header gives a picture of 60000 x 60000 pixels, larger than the program can open"},
      {"huge.bmp", bmp, "its header gives a picture of 60000 x 60000 pixels, larger than the program can open"},
      {"notes.gif", {'h', 'i'}, "it is not an image file of a kind the program reads"},
      // Not named by the user (a page's picture): PostScript is not run.
      {"picture.eps", {'%', '!', 'P', 'S', '-', 'A', 'd', 'o', 'b', 'e', '\n'},
       "PostScript pictures are read only from a file the user opens (File > Open, a recent file, a library "
       "item or a dropped file), not from a page's pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Write(c.name, c.file);
    EXPECT_TRUE(Load(path).empty());
    EXPECT_EQ(ImageFileProblem(path.string()), c.problem);
  }
}

}  // namespace
