// The proportional size editing of the size dialogs, as tables of typing.

#include <gtest/gtest.h>

#include "editor_test_util.h"
#include "imageeditor/size_edit.h"

namespace {

// One typed value and the four fields expected after it, starting from 400 by 300 pixels at 100 %
// both ways.
struct TypingCase {
  const char* name;
  bool proportional;
  char field;  // 'w' pixels, 'W' scale, 'h' pixels, 'H' scale
  int value;
  int widthPixels, widthScale, heightPixels, heightScale;
};

// A scale is the pixels times 100 divided by the reference size, with the fraction dropped. When
// proportional, the other side takes the new scale: 30 pixels of height is 10 %, so the width
// becomes 40. Typing 401 still gives 100 %, which leaves the height at 300.
TEST(SizeEdit, TypingKeepsPixelsAndScalesInStepForA400By300Image) {
  const TypingCase cases[] = {
      {"width pixels, proportional", true, 'w', 200, 200, 50, 150, 50},
      {"height pixels, free", false, 'h', 150, 400, 100, 150, 50},
      {"401 pixels truncate to 100 %: nothing follows", true, 'w', 401, 401, 100, 300, 100},
      {"width scale, proportional", true, 'W', 25, 100, 25, 75, 25},
      {"height scale, proportional", true, 'H', 200, 800, 200, 600, 200},
      {"height pixels, proportional", true, 'h', 30, 40, 10, 30, 10},
      {"zero pixels", true, 'w', 0, 0, 0, 0, 0},
  };
  for (const TypingCase& c : cases) {
    // Fresh fields for every case, so no typing builds on the result of an earlier one.
    SizeFields f = SizeFields::ForSize(400, 300);
    f.proportional = c.proportional;
    switch (c.field) {
      case 'w': f.WidthPixelsTyped(c.value); break;
      case 'W': f.WidthScaleTyped(c.value); break;
      case 'h': f.HeightPixelsTyped(c.value); break;
      default: f.HeightScaleTyped(c.value); break;
    }
    EXPECT_EQ(f.widthPixels, c.widthPixels) << c.name;
    EXPECT_EQ(f.widthScale, c.widthScale) << c.name;
    EXPECT_EQ(f.heightPixels, c.heightPixels) << c.name;
    EXPECT_EQ(f.heightScale, c.heightScale) << c.name;
  }
}

// The angle stays within 0 to 359: 300 plus 90 is 390, which wraps to 30, and 30 minus 90 is -60,
// which wraps to 300.
TEST(SizeEdit, QuarterTurnsWrapAroundTheCircle) {
  const struct {
    int from;
    bool clockwise;
    int to;
  } cases[] = {{300, true, 30}, {30, false, 300}, {0, true, 90}, {0, false, 270}, {270, true, 0}};
  for (const auto& c : cases) {
    SizeFields f;
    f.angle = c.from;
    f.RotateBy90(c.clockwise);
    EXPECT_EQ(f.angle, c.to) << c.from;
  }
}

TEST(SizeEdit, AnObjectsReferenceComesFromItsOriginalAndTargetSizes) {
  // Original 100 x 100 shown at 200 x 100: scales 200 and 100, not proportional.
  CLayer* o = edtest::SolidObject(0, 0, 100, 100, {}, -1);
  // Only the width is doubled, so the two scales differ and the proportional setting must start
  // off.
  o->m_width = o->m_targetWidth = 200;
  SizeFields f = SizeFields::ForObject(*o);
  EXPECT_EQ(f.refWidth, 100);
  EXPECT_EQ(f.widthScale, 200);
  EXPECT_EQ(f.heightScale, 100);
  EXPECT_FALSE(f.proportional);
  // No target and no original: the current size is the reference, never 0.
  o->m_targetWidth = o->m_targetHeight = 0;
  // With the original width gone as well, the reference falls back to the current width of 200,
  // which makes the scale 100 and both sides equal again.
  o->m_origWidth = 0;
  f = SizeFields::ForObject(*o);
  EXPECT_EQ(f.refWidth, 200);
  EXPECT_EQ(f.widthScale, 100);
  EXPECT_TRUE(f.proportional);
  o->m_width = 0;
  // Even a current width of 0 gives a reference of 1, since the reference is what scales are
  // divided by.
  EXPECT_EQ(SizeFields::ForObject(*o).refWidth, 1);
  o->m_width = 200;
  delete o;
}

}  // namespace
