// The area tools driven through the view's mouse handlers: what they select
// and what the filters and fills then reach.

#include "imageeditor/filter_command_ids.h"
#include "imageeditor/tools.h"
#include "imageeditor/shapes.h"
#include "tool_test_util.h"

namespace {

using edtest::Bgr;
using edtest::kRed;
using edtest::kWhite;

constexpr Bgr kBlack{0, 0, 0};
constexpr Bgr kGreen{0, 255, 0};

// A slanted quadrilateral on a 14 x 14 image: every side is a line of
// one-pixel diagonal steps.
const plat::Point kQuad[] = {{7, 1}, {12, 6}, {7, 11}, {2, 6}};
constexpr plat::Point kInside{7, 6};
constexpr plat::Point kOutside[] = {{0, 0}, {13, 13}, {2, 2}, {12, 10}, {0, 6}};

class AreaToolsTest : public edtest::ToolFixture {
 protected:
  // The quadrilateral's outline drawn into the image in `ink`.
  void DrawOutline(Bgr ink) {
    static Bgr s_ink;
    s_ink = ink;
    const StrokeCallback set = [](CImageView* v, int x, int y, int, int, int, int) {
      uint8_t* p = v->GetImageDocument()->m_image[y] + x * 3;
      p[0] = s_ink.b, p[1] = s_ink.g, p[2] = s_ink.r;
    };
    for (int i = 0; i < 4; ++i) {
      const plat::Point a = kQuad[i], b = kQuad[(i + 1) % 4];
      DrawLine(&view, a.x, a.y, b.x, b.y, 0, 0, 0, set, 1);
    }
  }
  // The freehand area tool: press at the first corner, drag through the
  // others, close with the right button.
  void SelectQuadFreehand() {
    Use(TOOL_DRAG_FREEHAND);
    Down(kQuad[0].x, kQuad[0].y);
    for (int i = 1; i < 4; ++i) Move(kQuad[i].x, kQuad[i].y);
    RDown(kQuad[3].x, kQuad[3].y);
    RUp(kQuad[3].x, kQuad[3].y);
  }
};

TEST_F(AreaToolsTest, DragBoxReplacesAddsAndSubtracts) {
  Use(TOOL_DRAG_BOX);
  Drag({2, 2}, {4, 3});
  EXPECT_TRUE(view.Area().IsSelected(2, 2));
  EXPECT_TRUE(view.Area().IsSelected(4, 3));
  EXPECT_FALSE(view.Area().IsSelected(5, 3));
  Drag({6, 6}, {7, 7}, plat::MK_SHIFT);  // adds
  EXPECT_TRUE(view.Area().IsSelected(2, 2));
  EXPECT_TRUE(view.Area().IsSelected(7, 7));
  Drag({2, 2}, {2, 2}, plat::MK_CONTROL);  // subtracts one pixel
  EXPECT_FALSE(view.Area().IsSelected(2, 2));
  EXPECT_TRUE(view.Area().IsSelected(3, 2));
  Drag({-5, -5}, {1, 1});  // clamped to the image, replaces
  EXPECT_TRUE(view.Area().IsSelected(0, 0));
  EXPECT_FALSE(view.Area().IsSelected(3, 2));
}

TEST_F(AreaToolsTest, AddModeAppliesToTheNextDragOnly) {
  Use(TOOL_DRAG_BOX);
  Drag({0, 0}, {1, 1});
  view.Area().m_areaMode = 1;
  Drag({5, 5}, {6, 6});
  EXPECT_TRUE(view.Area().IsSelected(0, 0));
  Drag({8, 8}, {9, 9});
  EXPECT_FALSE(view.Area().IsSelected(0, 0));
  EXPECT_FALSE(view.Area().IsSelected(5, 5));
}

TEST_F(AreaToolsTest, AFreehandOutlineClosedByTheRightButtonSelectsItsInside) {
  Use(TOOL_DRAG_FREEHAND);
  Down(2, 2);
  Move(7, 2);
  Move(7, 7);
  Move(2, 7, plat::MK_LBUTTON);
  Up(2, 7);
  RDown(0, 0);
  EXPECT_FALSE(view.HasCapture());
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(view.Area().IsSelected(x, y), x >= 2 && x <= 7 && y >= 2 && y <= 7) << x << "," << y;
}

TEST_F(AreaToolsTest, BrushSelectAndMagicWandChangeTheArea) {
  Use(TOOL_BRUSH_SELECT, 8);  // 2 x 2
  Down(3, 3);
  Up(3, 3);
  EXPECT_TRUE(view.Area().IsSelected(4, 4));
  EXPECT_FALSE(view.Area().IsSelected(5, 5));
  view.OnEditUndo();
  Use(TOOL_MAGIC_WAND);
  Down(5, 5);
  EXPECT_TRUE(view.Area().IsSelected(0, 0));  // the whole flat image
  EXPECT_TRUE(view.Area().IsSelected(9, 9));
}

TEST_F(AreaToolsTest, FreehandOutlineWithSlantedSidesSelectsItsInside) {
  MakeImage(14, 14, kRed);
  SelectQuadFreehand();
  EXPECT_TRUE(view.Area().IsSelected(kInside.x, kInside.y));
  view.OnAreaFilter(ID_AREA_GRAYSCALE);
  // The whole inside row turns gray, the outside keeps its colour.
  for (int x = 2; x <= 12; ++x) EXPECT_NE(Pixel(x, 6), kRed) << x;
  for (int x = 3; x <= 11; ++x) EXPECT_NE(Pixel(x, 5), kRed) << x;
  for (plat::Point p : kOutside) EXPECT_EQ(Pixel(p.x, p.y), kRed) << p.x << "," << p.y;
}

TEST_F(AreaToolsTest, FreehandOutlineAddsTheColoursInsideToTheColourMask) {
  MakeImage(14, 14);
  for (int y = 5; y <= 7; ++y)
    for (int x = 6; x <= 8; ++x) SetPixel(x, y, kGreen);
  view.Area().m_editColorMask = true;
  SelectQuadFreehand();
  EXPECT_TRUE(view.Area().ColorInMask(kGreen.r, kGreen.g, kGreen.b));
}

TEST_F(AreaToolsTest, FillsStayOnTheirSideOfADiagonalOutline) {
  struct Case {
    const char* name;
    int tool;
  } cases[] = {{"magic wand", 33}, {"flood fill", 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeImage(14, 14);
    DrawOutline(kBlack);
    view.Area().SelectWholeImage();
    Use(c.tool);
    Down(kInside.x, kInside.y);
    Up(kInside.x, kInside.y);
    if (c.tool == 33) {
      EXPECT_TRUE(view.Area().IsSelected(kInside.x, kInside.y));
      for (plat::Point p : kOutside) EXPECT_FALSE(view.Area().IsSelected(p.x, p.y)) << p.x << "," << p.y;
    } else {
      EXPECT_EQ(Pixel(kInside.x, kInside.y), kRed);
      for (plat::Point p : kOutside) EXPECT_EQ(Pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
    }
  }
}

TEST_F(AreaToolsTest, AreaBoxClickWithoutADragLeavesNoAreaToClipStrokes) {
  MakeImage(14, 14);
  Use(TOOL_DRAG_BOX);
  Drag({2, 2}, {5, 5});
  EXPECT_EQ(view.Area().m_wholeImage, 0);
  // A plain click: nothing is selected explicitly, as one area step.
  Down(9, 9);
  Up(9, 9);
  EXPECT_EQ(view.Area().m_wholeImage, 1);
  view.OnEditUndo();
  EXPECT_EQ(view.Area().m_wholeImage, 0);
  EXPECT_FALSE(view.Area().IsSelected(9, 9));
  Down(9, 9);
  Up(9, 9);
  // A stroke then reaches anywhere.
  Use(1);
  Drag({8, 1}, {12, 1});
  for (int x = 8; x <= 12; ++x) EXPECT_EQ(Pixel(x, 1), kRed) << x;
}

}  // namespace
