/*
 * Checks the half-open edges, intersection and union of Rect, and the byte order of packed
 * colours.
 */
#include <gtest/gtest.h>

#include "platform/gdi/geometry.h"

using namespace plat;

TEST(GdiGeometry, RectRules) {
  Rect r{10, 20, 30, 25};
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 5);
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_FALSE(r.Contains({30, 20}));  // right edge exclusive
  EXPECT_FALSE(r.Contains({10, 25}));  // bottom edge exclusive
  EXPECT_TRUE((Rect{0, 0, 0, 5}.IsEmpty()));
  // Rectangles that do not meet give the default Rect, not one with its edges crossed.
  EXPECT_EQ(r.Intersected({100, 100, 200, 200}), Rect{});
  EXPECT_EQ(r.Intersected({0, 0, 15, 22}), (Rect{10, 20, 15, 22}));
  EXPECT_EQ(r.United(Rect{}), r);
}

TEST(GdiGeometry, ColorRefIsBgr) {
  // Red takes the lowest byte.
  static_assert(RGB(1, 2, 3) == 0x030201);
  EXPECT_EQ(GetRValue(RGB(200, 100, 50)), 200);
  EXPECT_EQ(GetGValue(RGB(200, 100, 50)), 100);
  EXPECT_EQ(GetBValue(RGB(200, 100, 50)), 50);
}
