// Thumbnails, type names and size texts of real image files.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/thumb_make.h"
#include "library_test_support.h"
#include "support/test_support.h"

namespace {

// The rectangle of bytes that are not the cube's white.
struct Box {
  int left = kThumbSize, top = kThumbSize, right = -1, bottom = -1;
  bool operator==(const Box&) const = default;
};

Box DrawnBox(const ThumbBlock& block) {
  Box b;
  for (int r = 0; r < kThumbSize; ++r)
    for (int c = 0; c < kThumbSize; ++c)
      if (block[r * kThumbSize + c] != kThumbWhite) {
        b.left = std::min(b.left, c);
        b.top = std::min(b.top, r);
        b.right = std::max(b.right, c);
        b.bottom = std::max(b.bottom, r);
      }
  return b;
}

ThumbBlock DrawBlack(int width, int height) {
  ThumbBlock block;
  block.fill(kThumbWhite);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3, 0);
  DrawIntoThumbnail(block, width, height, [&](int) { return row.data(); });
  return block;
}

TEST(ThumbMake, PicturesAreScaledIntoTheCentre) {
  struct Case {
    int width, height;
    Box box;  // inclusive; empty when nothing is drawn
  } cases[] = {
      {640, 480, {0, 8, 63, 55}},   // 64 x 48 from row 8
      {100, 50, {0, 16, 63, 47}},   // 64 x 32 from row 16
      {40, 10, {12, 27, 51, 36}},   // not scaled, from byte 27 x 64 + 12
      {64, 64, {0, 0, 63, 63}},
      {65, 65, {0, 0, 63, 63}},
      {3, 2, {30, 31, 32, 32}},     // odd margins: the extra pixel right and below
      {1000, 10, {}},               // scaled to no rows at all
      {10, 1000, {}},
  };
  for (const Case& c : cases) {
    const ThumbBlock block = DrawBlack(c.width, c.height);
    EXPECT_EQ(DrawnBox(block), c.box) << c.width << " x " << c.height;
    // Black is the cube's first entry wherever the dither stands.
    for (uint8_t v : block) EXPECT_TRUE(v == kThumbWhite || v == 20);
  }
}

TEST(ThumbMake, RowsAreTakenFromTheTopDown) {
  // A 64 x 128 picture: its top half red, its bottom half blue.
  ThumbBlock block;
  block.fill(kThumbWhite);
  std::vector<uint8_t> red = {0, 0, 255}, blue = {255, 0, 0};
  red.resize(64 * 3);
  blue.resize(64 * 3);
  for (size_t i = 0; i < red.size(); i += 3) {
    red[i + 2] = 255;
    blue[i] = 255;
  }
  DrawIntoThumbnail(block, 64, 128, [&](int y) { return y < 64 ? red.data() : blue.data(); });
  // 32 x 64 from column 16: rows 0..31 red (entry 25), 32..63 blue (200).
  EXPECT_EQ(block[0 * 64 + 16], 25);
  EXPECT_EQ(block[31 * 64 + 47], 25);
  EXPECT_EQ(block[32 * 64 + 16], 200);
  EXPECT_EQ(block[0 * 64 + 15], kThumbWhite);
}

TEST(ThumbMake, SizeTextsRoundToTheNearestKilobyte) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0KB"}, {511, "0KB"}, {512, "1KB"}, {1535, "1KB"}, {1536, "2KB"}, {int64_t{5} << 30, "5242880KB"}};
  for (const auto& [length, text] : cases) EXPECT_EQ(ThumbSizeText(length), text) << length;
}

TEST(ThumbMake, RealFilesGiveTheirSizeAndTypeName) {
  pvtest::TempDir dir;
  struct Case {
    const char* name;
    const char* format;
    int width, height;
    const char* typeName;
  } cases[] = {
      {"wide.bmp", "BMP", 640, 480, "bmp file"},
      {"photo.jpg", "JPEG", 100, 50, "jpeg file"},
      {"small.gif", "GIF", 40, 10, "GIF Image"},
      {"scan.tif", "TIFF", 30, 90, "tiff file"},
  };
  for (const Case& c : cases) {
    const auto path = dir / c.name;
    ASSERT_TRUE(libtest::WriteSolidImage(path, c.format, c.width, c.height, 0, 0, 0)) << c.name;
    ThumbFacts facts;
    ASSERT_TRUE(ReadThumbFacts(path.string(), facts)) << c.name;
    EXPECT_EQ(facts.typeName, c.typeName) << c.name;
    EXPECT_EQ(facts.widthText, std::to_string(c.width)) << c.name;
    EXPECT_EQ(facts.heightText, std::to_string(c.height)) << c.name;
    EXPECT_EQ(facts.sizeText, ThumbSizeText(static_cast<int64_t>(std::filesystem::file_size(path)))) << c.name;
    EXPECT_NE(DrawnBox(facts.thumbnail), Box{}) << c.name;
  }
}

TEST(ThumbMake, FilesThatAreNoImageOrCannotBeRead) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "notes.txt", "just some words\n");
  ThumbFacts facts;
  EXPECT_FALSE(ReadThumbFacts((dir / "notes.txt").string(), facts));
  EXPECT_FALSE(ReadThumbFacts((dir / "missing.bmp").string(), facts));
  // A GIF header that promises 10 x 10 and holds no picture: still an
  // item, with a white thumbnail and no width or height.
  pvtest::WriteFile(dir / "empty.gif", std::string("GIF89a\x0A\x00\x0A\x00\x00\x00\x00;", 14));
  ThumbFacts empty;
  ASSERT_TRUE(ReadThumbFacts((dir / "empty.gif").string(), empty));
  EXPECT_EQ(empty.typeName, "GIF Image");
  EXPECT_EQ(empty.widthText, "");
  EXPECT_EQ(empty.heightText, "");
  EXPECT_EQ(DrawnBox(empty.thumbnail), Box{});
  // A picture larger than the imaging limits is not decoded at all.
  pvtest::WriteFile(dir / "huge.gif", std::string("GIF89a\xFF\xFF\xFF\xFF\x00\x00\x00"
                                                  ",\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x00"
                                                  "\x02\x02\x4C\x01\x00;", 28));
  ThumbFacts huge;
  ASSERT_TRUE(ReadThumbFacts((dir / "huge.gif").string(), huge));
  EXPECT_EQ(huge.widthText, "");
  EXPECT_EQ(DrawnBox(huge.thumbnail), Box{});
}

}  // namespace
