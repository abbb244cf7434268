// Frame images from image files: the colours they map to and the files
// that give none.
#include <gtest/gtest.h>

#include "anim_test_util.h"
#include "imagefiles/dib_image.h"
#include "imagefiles/dither.h"
#include "library/anim_frame_image.h"
#include "support/test_support.h"

namespace {

using animtest::Rgb;

// Rows are stored bottom-up, while y counts from the top: in an image 10 high with stride 12, y =
// 0 starts at byte 9 * 12 = 108.
uint8_t At(const FrameImage& image, int x, int y) {
  return image.bits[static_cast<size_t>(image.height - 1 - y) * image.stride + x];
}

TEST(FrameImage, PureColoursMapToTheirCubeIndexEverywhere) {
  pvtest::TempDir dir;
  // Cube indices start at 20 and each channel has levels 0 to 5, with steps of 36, 6 and 1. White
  // is 20 + 180 + 30 + 5 = 235, and red, whose step is 1, is 20 + 5 = 25.
  const struct {
    const char* name;
    Rgb color;
    uint8_t index;
  } cases[] = {{"white.bmp", {255, 255, 255}, 235}, {"black.bmp", {0, 0, 0}, 20}, {"red.gif", {255, 0, 0}, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / c.name).string();
    const bool gif = std::string(c.name).ends_with(".gif");
    ASSERT_TRUE(gif ? animtest::WriteSolidGif(path, 9, 10, c.color) : animtest::WriteSolidBmp(path, 9, 10, c.color));
    std::shared_ptr<const FrameImage> image;
    int w = 0, h = 0;
    ASSERT_TRUE(LoadFrameImage(path, image, w, h));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(w, 9);
    EXPECT_EQ(h, 10);
    // Rows are padded to a multiple of four bytes: 9 pixels take 12 bytes, and ten rows make 120.
    EXPECT_EQ(image->stride, 12);
    ASSERT_EQ(image->bits.size(), 120u);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 9; ++x) ASSERT_EQ(At(*image, x, y), c.index) << x << "," << y;
  }
}

TEST(FrameImage, GreyIsDitheredByItsRowAndColumnFromTheTop) {
  pvtest::TempDir dir;
  const std::string path = (dir / "grey.bmp").string();
  ASSERT_TRUE(animtest::WriteSolidBmp(path, 8, 8, {128, 128, 128}));
  std::shared_ptr<const FrameImage> image;
  int w = 0, h = 0;
  ASSERT_TRUE(LoadFrameImage(path, image, w, h));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // 128 = 2 x 51 + 26: level 2, one higher where the threshold is below 26.
      int expected = 20 + 2 * 36 + 2 * 6 + 2;
      // Each channel has its own threshold table and is raised on its own, so a pixel ranges from
      // 20 + 72 + 12 + 2 = 106 up to 149. The tables are indexed by the row from the top, not by
      // the stored row.
      if (g_DitherThresholds[0][y][x] < 26) expected += 36;
      if (g_DitherThresholds[1][y][x] < 26) expected += 6;
      if (g_DitherThresholds[2][y][x] < 26) expected += 1;
      EXPECT_EQ(At(*image, x, y), expected) << x << "," << y;
    }
}

TEST(FrameImage, AGifAndABmpOfOnePictureGiveTheSameImage) {
  pvtest::TempDir dir;
  const std::string gif = (dir / "p.gif").string(), bmp = (dir / "p.bmp").string();
  // 51 and 102 are exact cube levels, but 200 = 3 x 51 + 47 falls between two, so the images match
  // only if both formats are dithered in the same phase.
  ASSERT_TRUE(animtest::WriteSolidGif(gif, 13, 5, {51, 102, 200}));
  ASSERT_TRUE(animtest::WriteSolidBmp(bmp, 13, 5, {51, 102, 200}));
  std::shared_ptr<const FrameImage> a, b;
  int w = 0, h = 0;
  ASSERT_TRUE(LoadFrameImage(gif, a, w, h));
  ASSERT_TRUE(LoadFrameImage(bmp, b, w, h));
  EXPECT_EQ(a->bits, b->bits);
}

TEST(FrameImage, FilesThatAreNoImagesLeaveEverythingAsItWas) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "text.gif", "GIF89a but nothing more");
  pvtest::WriteFile(dir / "plain.txt", "hello");
  for (const std::string name : {"missing.gif", "text.gif", "plain.txt", ""}) {
    SCOPED_TRACE(name);
    std::shared_ptr<const FrameImage> image;
    // Marker values that show whether a failed load touched the caller's size.
    int w = 5, h = 6;
    // The empty name is passed as an empty path, because joining it to the directory would name
    // the directory itself.
    EXPECT_FALSE(LoadFrameImage(name.empty() ? "" : (dir / name).string(), image, w, h));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 6);
  }
}

}  // namespace
