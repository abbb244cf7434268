/*
 * Checks how an area selection changes under the wand, a closed freehand path, the brush and the
 * colour mask. Images and expected selections are written as rows of text: TextImage turns the
 * rows into a pixel buffer, hands it to an AreaSelection with the whole image selected, and reads
 * the result back as 'S' and '.'. Tests that add to a selection first clear it with ExcludeAll,
 * since added pixels would not show in a full one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_test_util.h"
#include "imageeditor/selection_mask.h"

namespace {

// An image from text: '#' dark (0, 0, 0), anything else light (200, 200, 200).
struct TextImage {
  // Width comes from the first row, so there must be at least one row and the others must be as
  // long. The buffer holds three bytes per pixel.
  explicit TextImage(std::vector<std::string> rows) : w(int(rows[0].size())), h(int(rows.size())) {
    image = AllocRowBuffer(w, h, 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t v = rows[y][x] == '#' ? 0 : 200;
        image[y][x * 3] = image[y][x * 3 + 1] = image[y][x * 3 + 2] = v;
      }
    area.SetImage(image, w, h);
    area.SelectWholeImage();
  }
  // Frees with the same width and height the buffer was allocated with.
  ~TextImage() { FreeRowBuffer(image, w, h); }
  std::vector<std::string> Selected() const {
    std::vector<std::string> out;
    for (int y = 0; y < h; ++y) {
      std::string row;
      for (int x = 0; x < w; ++x) row += area.IsSelected(x, y) ? 'S' : '.';
      out.push_back(row);
    }
    return out;
  }
  int w, h;
  RowBuffer image;
  AreaSelection area;
};

TEST(MagicWand, FillsTheSmoothRegionUpToItsEdges) {
  struct Case {
    const char* name;
    std::vector<std::string> image;
    int x, y, mode;
    std::vector<std::string> selected;
    int whole;
  } cases[] = {
      {"a flat image selects everything, border included",
       {"........", "........", "........", "........"}, 3, 1, 0,
       {"SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS"}, 0},
      {"a border click selects nothing",
       {"........", "........", "........", "........"}, 0, 0, 0,
       {"........", "........", "........", "........"}, 0},
      // A one-pixel line has no gradient across its own pixels; a wall of two has.
      {"a wall stops the fill, its edge pixels joining the area",
       {"...##.....", "...##.....", "...##.....", "...##.....", "...##.....", "...##....."}, 7, 2, 0,
       {".....SSSSS", ".....SSSSS", ".....SSSSS", ".....SSSSS", ".....SSSSS", ".....SSSSS"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextImage t(c.image);
    t.area.ExcludeAll();  // what the wand tool does first in replace mode
    t.area.m_areaMode = c.mode;
    t.area.MagicWand(c.x, c.y);
    // The flag stays 0 even in the flat image, where each pixel ends up selected: an area that
    // happens to cover everything is still an explicit one.
    EXPECT_EQ(t.area.m_wholeImage, c.whole);
    EXPECT_EQ(t.Selected(), c.selected);
    // No candidate mark lingers either way.
    for (int y = 0; y < t.h; ++y)
      for (int x = 0; x < t.w; ++x) EXPECT_EQ(t.area.PixelValue(x, y) & MASK_CANDIDATE, 0);
  }
}

TEST(MagicWand, SubtractModeTakesTheRegionAway) {
  TextImage t({"...##.....", "...##.....", "...##.....", "...##.....", "...##....."});
  // Box corners are inclusive, so (0, 0) to (9, 4) covers the full 10 x 5 image. The wand then
  // removes columns 5 to 9 and leaves the wall at 3 and 4 selected.
  t.area.ReplaceAreaWithBox(0, 0, 9, 4);
  t.area.m_areaMode = 2;
  t.area.MagicWand(7, 2);
  EXPECT_EQ(t.Selected(), (std::vector<std::string>{"SSSSS.....", "SSSSS.....", "SSSSS.....", "SSSSS.....",
                                                    "SSSSS....."}));
}

TEST(FreehandArea, ExteriorOfAClosedPathLeavesItsInside) {
  TextImage t({"........", "........", "........", "........", "........", "........"});
  t.area.ExcludeAll();
  // A closed square path, as the freehand tool plots it.
  const MaskBrush pixel;
  // Plots columns 2 to 5 of rows 1 and 4, and rows 1 to 4 of columns 2 and 5; the corners are
  // plotted twice.
  for (int i = 2; i <= 5; ++i)
    for (auto [x, y] : {std::pair{i, 1}, {i, 4}, {2, i - 1}, {5, i - 1}}) t.area.OrMaskBits(x, y, MASK_HIGHLIGHT, 1, 1, pixel);
  // The outside is marked from the four corners of the image. Whatever stays unmarked, the path as
  // well as its inside, becomes the selection in the next step, giving a 4 x 4 block.
  for (auto [x, y] : {std::pair{0, 0}, {7, 0}, {0, 5}, {7, 5}}) t.area.MarkExterior(x, y);
  t.area.CommitNonCandidates();
  EXPECT_EQ(t.Selected(), (std::vector<std::string>{"........", "..SSSS..", "..SSSS..", "..SSSS..", "..SSSS..",
                                                    "........"}));
  EXPECT_EQ(t.area.m_areaLeft, 2);
  // The bounds are inclusive: 4 is the last selected row.
  EXPECT_EQ(t.area.m_areaBottom, 4);
}

TEST(BrushSelect, AddsOrRemovesUnderTheBrushByModeAndKeys) {
  struct Case {
    int mode;
    bool ctrl, shift, adds;
  } cases[] = {{0, false, false, true}, {1, false, false, true}, {2, false, false, false},
               {0, true, false, false}, {2, false, true, true},  {0, true, true, true}};
  // Brush rows lie 24 bytes apart whatever the brush's width, so index 24 is the first pixel of
  // the second row.
  uint8_t brushRows[24 * 2] = {};
  brushRows[0] = brushRows[1] = brushRows[24] = 1;  // an L of three pixels
  const MaskBrush brush{brushRows, 2, 2};
  // Shift adds and wins over Ctrl, Ctrl removes, and without keys mode 2 removes while 0 and 1
  // add.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << c.ctrl << c.shift);
    TextImage t({"......", "......", "......"});
    // A removing case keeps the full selection TextImage starts with, so that the brush leaves a
    // visible hole.
    if (c.adds) t.area.ExcludeAll();
    t.area.m_areaMode = c.mode;
    t.area.BrushSelect(2, 1, brush, c.ctrl, c.shift);
    const char x = c.adds ? 'S' : '.', o = c.adds ? '.' : 'S';
    // The brush's top left pixel lands on the given point: (2, 1), (3, 1) and (2, 2) change.
    const std::string r1 = std::string(2, o) + x + x + std::string(2, o);
    const std::string r2 = std::string(2, o) + x + std::string(3, o);
    EXPECT_EQ(t.Selected(), (std::vector<std::string>{std::string(6, o), r1, r2}));
  }
}

TEST(ColorMask, BitsGroupColoursByTheirTopFiveBits) {
  ColorMask m;
  m.Add(8, 8, 8);
  // 8 and 15 both give 1 when shifted right by three bits, while 16 gives 2 and falls into another
  // group.
  EXPECT_TRUE(m.Contains(15, 15, 15));
  EXPECT_FALSE(m.Contains(16, 8, 8));
  m.Add(255, 255, 255);
  // White is group 31 in each channel, index 32767 of 32768 bits: byte 4095, bit 7.
  EXPECT_EQ(m.Bytes()[4095], 0x80);
  AreaSelection a;
  EXPECT_TRUE(a.ColorMaskAllows(1, 2, 3));  // mask off: everything passes
  a.m_colorMaskOn = true;
  // Switched on with an empty set, the mask lets no colour through.
  EXPECT_FALSE(a.ColorMaskAllows(1, 2, 3));
  a.m_colorMask.Add(1, 2, 3);
  EXPECT_TRUE(a.ColorMaskAllows(1, 2, 3));
}

TEST(ColorMask, EditingTheMaskWithTheAreaToolsChangesTheColourSet) {
  TextImage t({"#.....", "......"});
  t.area.m_editColorMask = true;
  t.area.ReplaceAreaWithBox(0, 0, 0, 0);  // the dark pixel's colour joins the set
  EXPECT_TRUE(t.area.ColorInMask(0, 0, 0));
  EXPECT_FALSE(t.area.ColorInMask(200, 200, 200));
  EXPECT_EQ(t.area.PixelValue(3, 1), MASK_COLOR_EXCLUDED);  // 0x08 plays the part of 0x80
  // Inverting swaps the colours in the set with those outside it, so the dark one leaves and the
  // light one enters.
  t.area.InvertArea();
  EXPECT_FALSE(t.area.ColorInMask(0, 0, 0));
  EXPECT_TRUE(t.area.ColorInMask(200, 200, 200));
  t.area.ExcludeAll();
  EXPECT_FALSE(t.area.ColorInMask(200, 200, 200));
}

}  // namespace
