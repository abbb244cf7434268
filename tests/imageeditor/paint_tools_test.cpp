// Paint tools, shape tools and click tools driven by synthetic mouse events
// on a 10 x 10 white image, with the exact pixels they leave.

#include <algorithm>

#include "imageeditor/shapes.h"
#include "imageeditor/tools.h"
#include "tool_test_util.h"

namespace {

using edtest::Bgr;
using edtest::kBlue;
using edtest::kRed;
using edtest::kWhite;
using Picture = std::vector<std::string>;

class PaintToolsTest : public edtest::ToolFixture {};

// One press, drag and release with a given tool and brush, and the picture it has to leave. In the
// pictures # is the drawing colour, a dot is white and a question mark is another colour.
struct GestureCase {
  const char* name;
  int tool;
  int brush;
  plat::Point press, release;
  unsigned keys;
  Picture expected;
};

TEST_F(PaintToolsTest, GesturesLeaveExactlyTheirPixels) {
  // The line from (0, 9) to (9, 6) rises one row per three columns and changes row where the exact
  // height passes a half: at x = 1 it has risen 0.33 and stays on row 9, at x = 2 it has risen
  // 0.67 and moves to row 8. The 2 x 2 brush covers each point plus its right and lower
  // neighbours, so the frame from (1, 1) to (4, 3) reaches (5, 4) and its one-row interior closes
  // up.
  const GestureCase cases[] = {
      {"freehand drag, one-pixel brush", 1, 20, {1, 1}, {4, 1}, 0,
       {"..........", ".####.....", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", ".........."}},
      {"freehand with Shift is a straight line", 1, 20, {0, 0}, {3, 3}, plat::MK_SHIFT,
       {"#.........", ".#........", "..#.......", "...#......", "..........", "..........", "..........",
        "..........", "..........", ".........."}},
      {"line tool", 23, 20, {0, 9}, {9, 6}, 0,
       {"..........", "..........", "..........", "..........", "..........", "..........", "........##",
        ".....###..", "..###.....", "##........"}},
      {"rectangle frame", 26, 20, {1, 1}, {4, 3}, 0,
       {"..........", ".####.....", ".#..#.....", ".####.....", "..........", "..........", "..........",
        "..........", "..........", ".........."}},
      {"rectangle frame with a 2 x 2 brush reaches right and down", 26, 8, {1, 1}, {4, 3}, 0,
       {"..........", ".#####....", ".#####....", ".#####....", ".#####....", "..........", "..........",
        "..........", "..........", ".........."}},
      {"filled rectangle leaves out the last column and row", 27, 20, {1, 1}, {4, 3}, 0,
       {"..........", ".###......", ".###......", "..........", "..........", "..........", "..........",
        "..........", "..........", ".........."}},
      {"filled rectangle of no size paints nothing", 27, 20, {5, 5}, {5, 5}, 0,
       {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", ".........."}},
      {"rectangle frame of no size paints one dab", 26, 1, {2, 2}, {2, 2}, 0,
       {"..........", "..........", "...###....", "..#####...", "..#####...", "..#####...", "...###....",
        "..........", "..........", ".........."}},
      {"disk frame of radius 2", 28, 20, {4, 4}, {6, 6}, 0,
       {"..........", "..........", "...###....", "..#...#...", "..#...#...", "..#...#...", "...###....",
        "..........", "..........", ".........."}},
      {"filled disk of radius 2", 29, 20, {4, 4}, {6, 6}, 0,
       {"..........", "..........", "...###....", "..#####...", "..#####...", "..#####...", "...###....",
        "..........", "..........", ".........."}},
      {"disk dragged sideways plots its centre", 28, 20, {4, 4}, {8, 4}, 0,
       {"..........", "..........", "..........", "..........", "....#.....", "..........", "..........",
        "..........", "..........", ".........."}},
      {"disk dragged upright plots a vertical run", 28, 20, {4, 4}, {4, 6}, 0,
       {"..........", "..........", "....#.....", "....#.....", "....#.....", "....#.....", "....#.....",
        "..........", "..........", ".........."}},
      {"rounded frame under 10 pixels has square corners", 30, 20, {1, 1}, {4, 3}, 0,
       {"..........", ".####.....", ".#..#.....", ".####.....", "..........", "..........", "..........",
        "..........", "..........", ".........."}},
      {"filled rounded rectangle includes its last column and row", 31, 20, {1, 1}, {4, 3}, 0,
       {"..........", ".####.....", ".####.....", ".####.....", "..........", "..........", "..........",
        "..........", "..........", ".........."}},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh white image for each case keeps the pixels of the previous gesture out of the
    // comparison.
    MakeImage(10, 10);
    Use(c.tool, c.brush);
    Drag(c.press, c.release, c.keys);
    EXPECT_EQ(Pixels(), c.expected);
    EXPECT_EQ(view.Overlay().Figures().size(), 0u);  // rubber bands are gone
    EXPECT_FALSE(view.HasCapture());
  }
}

// A press and release on one point leaves a single dab, which shows the footprint of the brush.
TEST_F(PaintToolsTest, BrushShapesHaveTheirRowsCentred) {
  struct Case {
    int brush;
    Picture expected;
  };
  const Case cases[] = {
      {1, {"..........", ".###......", "#####.....", "#####.....", "#####.....", ".###......", "..........",
           "..........", "..........", ".........."}},
      {0, {"..........", ".#........", "###.......", ".#........", "..........", "..........", "..........",
           "..........", "..........", ".........."}},
      {14, {".........#", "........#.", ".......#..", "......#...", ".....#....", "....#.....", "...#......",
            "..#.......", ".#........", "#........."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brush);
    MakeImage(10, 10);
    Use(1, c.brush);
    // The brush's top-left cell sits on the point; the footprint is clipped.
    const int y = c.brush == 14 ? -6 : 1;
    Down(0, y);
    Up(0, y);
    EXPECT_EQ(Pixels(), c.expected);
  }
}

TEST_F(PaintToolsTest, RightButtonPaintsWithTheThirdColourSlot) {
  Use(1);
  RDown(2, 2);
  view.OnMouseMove(plat::MK_RBUTTON, {3, 2});
  RUp(3, 2);
  EXPECT_EQ(Pixel(2, 2), kBlue);
  EXPECT_EQ(Pixel(3, 2), kBlue);
  // The right press began the undo record itself.
  view.OnEditUndo();
  EXPECT_EQ(Pixel(2, 2), kWhite);
}

TEST_F(PaintToolsTest, ConnectedLinesJoinPressesUntilTheOtherButtonEndsTheChain) {
  Use(24);
  Down(0, 0);
  Up(0, 0);
  Down(3, 0);
  Up(3, 0);
  Down(3, 2);
  // The press at (3, 2) has already drawn its segment, so the right button only ends the chain and
  // (0, 5) stays white.
  RDown(0, 5);  // ends the chain without a segment
  EXPECT_FALSE(view.HasCapture());
  EXPECT_EQ(Pixels(), (Picture{"####......", "...#......", "...#......", "..........", "..........", "..........",
                                "..........", "..........", "..........", ".........."}));
  view.OnEditUndo();  // one undo step for the whole chain
  EXPECT_EQ(Pixel(0, 0), kWhite);
}

TEST_F(PaintToolsTest, FloodFillFollowsTheCorridorsOfAMaze) {
  // Walls of black; the fill starts in the outer corridor, which touches
  // the inner one only diagonally at (1, 1): a 4-connected fill stays out.
  const Picture maze{
      "..........", "..#######.", ".#......#.", ".#.####.#.", ".#.#..#.#.",
      ".#.#..#.#.", ".#.####.#.", ".#......#.", ".########.", "........#.",
  };
  MakeImage(10, 10);
  // The walls have to be drawn before the fill, which then starts from a white pixel and stops at
  // the black ones.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (maze[y][x] == '#') SetPixel(x, y, {0, 0, 0});
  Use(25);
  Down(0, 0);
  Up(0, 0);
  Picture expected = maze;
  // Both replacements are made in one pass over each character. Two separate passes would turn the
  // freshly written # marks into walls as well.
  for (std::string& row : expected)
    for (char& ch : row) ch = ch == '#' ? '?' : '#';
  // The inner corridor and the room are not reached.
  for (int y = 2; y <= 7; ++y)
    for (int x = 2; x <= 7; ++x)
      if (expected[y][x] == '#') expected[y][x] = '.';
  EXPECT_EQ(Pixels(), expected);
}

TEST_F(PaintToolsTest, FloodFillStaysInsideTheAreaAndSkipsItsOwnColour) {
  view.Area().CreateSelectionMask();
  view.Area().ExcludeAll();
  // The box includes its right edge: columns 0 to 4 are filled and column 5 stays white.
  // Everything was excluded first, so the box alone makes up the area.
  view.Area().ReplaceAreaWithBox(0, 0, 4, 9);
  Use(25);
  Down(1, 1);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Pixel(x, 5), x <= 4 ? kRed : kWhite) << x;
  EXPECT_TRUE(doc.IsModified());
  // The first fill set the flag. It is cleared so that the second click is judged by itself.
  doc.SetModifiedFlag(false);
  Down(1, 1);  // the seed already has the fill colour
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(PaintToolsTest, ClicksThatChangeNoPixelLeaveTheDocumentUnmodified) {
  for (int tool : {4, 6}) {
    SCOPED_TRACE(tool);
    doc.SetModifiedFlag(false);
    Use(tool);
    Down(2, 2);
    Up(2, 2);
    EXPECT_FALSE(doc.IsModified());
  }
}

TEST_F(PaintToolsTest, ZoomClicksStepThroughTheZoomsAndStopAtTheLimits) {
  struct Case {
    int from, button, to;
  };
  // The steps run -3, -2, 1, 2, so neither 0 nor -1 occurs: zooming in from -2 gives 1 and zooming
  // out from 1 gives -2. At 8 and -8 a further click changes nothing. Button 1 zooms in and 3
  // zooms out.
  const Case cases[] = {{1, 1, 2}, {-2, 1, 1}, {1, 3, -2}, {-3, 1, -2}, {8, 1, 8}, {-8, 3, -8}, {2, 3, 1}, {-2, 3, -3}};
  Use(4);
  for (const Case& c : cases) {
    view.SetZoom(c.from);
    if (c.button == 1) {
      Down(0, 0);
    } else {
      RDown(0, 0);
    }
    EXPECT_EQ(view.m_zoom, c.to) << c.from << " button " << c.button;
  }
}

TEST_F(PaintToolsTest, ToolNumbersThatAreNoToolsLeaveNoToolObject) {
  Use(1);
  view.SelectTool(40);
  // The old tool object is gone although the tool number stays at 1, so the click below has
  // nothing to paint with and must be harmless.
  EXPECT_EQ(view.m_tool, nullptr);
  EXPECT_EQ(view.m_toolNumber, 1);
  Down(2, 2);
  Up(2, 2);
  EXPECT_EQ(Pixel(2, 2), kWhite);
}

TEST_F(PaintToolsTest, EllipsePreviewsLiveInTheMaskHighlightAndGoAway) {
  Use(28);
  Down(4, 4);
  Move(6, 6);
  // The pixel checks below read the mask, so the preview must have created one first.
  ASSERT_TRUE(view.Area().HasMask());
  // The drag from centre (4, 4) to (6, 6) has radius 2, so (6, 4) is the rightmost point of the
  // outline.
  EXPECT_TRUE(view.Area().PixelValue(6, 4) & MASK_HIGHLIGHT);
  Up(6, 6);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_FALSE(view.Area().PixelValue(x, y) & MASK_HIGHLIGHT);
}

TEST_F(PaintToolsTest, LineRubberBandIsOneOverlayFigureFollowingThePointer) {
  Use(23, 8);  // a 2 x 2 brush: the band sits half a brush right and down
  Down(1, 1);
  Move(5, 1);
  ASSERT_EQ(view.Overlay().Figures().size(), 1u);
  // This refers into the overlay's own figures, so it is read before the release below removes the
  // figure.
  const OverlayFigure& f = view.Overlay().Figures()[0];
  // Half of a 2-pixel brush is 1, so (1, 1) to (5, 1) is shown as (2, 2) to (6, 2).
  EXPECT_EQ(f.points, (std::vector<plat::Point>{{2, 2}, {6, 2}}));
  EXPECT_EQ(f.penWidth, 2);
  Up(5, 1);
  EXPECT_TRUE(view.Overlay().Figures().empty());
}

TEST(RasterShapes, LinesAndEllipsesVisitTheirPoints) {
  CImageView view;
  // Being static, the vector can be used by the lambda without a capture. It also outlives each
  // case, which is why it is cleared before every shape.
  static std::vector<plat::Point> points;
  const StrokeCallback record = [](CImageView*, int x, int y, int, int, int, int) { points.push_back({x, y}); };
  struct Case {
    const char* name;
    int kind;  // 0 line, 1 ellipse
    int a, b, c, d;
    // Order and repeats count. An ellipse plots four mirrored points per step, so points on an
    // axis come twice.
    std::vector<plat::Point> expected;
  };
  // The shallow line is exactly half a row up at x = 2 and still stays on row 0, moving to row 1
  // at x = 3. For ellipses the second pair is a corner point, not the radii: centre (5, 5) with
  // (9, 5) has no height and gives only the centre, four times.
  const Case cases[] = {
      {"one point", 0, 3, 3, 3, 3, {{3, 3}}},
      {"shallow", 0, 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {"steep backwards", 0, 2, 3, 1, 0, {{2, 3}, {2, 2}, {1, 1}, {1, 0}}},
      {"circle of radius 2", 1, 0, 0, 2, 2,
       {{0, 2}, {0, -2}, {0, 2}, {0, -2}, {1, 2}, {1, -2}, {-1, 2}, {-1, -2}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1},
        {2, 0}, {2, 0}, {-2, 0}, {-2, 0}}},
      {"flat ellipse is its centre", 1, 5, 5, 9, 5, {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
  };
  for (const Case& c : cases) {
    points.clear();
    if (c.kind == 0)
      DrawLine(&view, c.a, c.b, c.c, c.d, 0, 0, 0, record, 1);
    else
      DrawEllipse(&view, c.a, c.b, c.c, c.d, 0, 0, 0, record, 1);
    EXPECT_EQ(points, c.expected) << c.name;
  }
}

}  // namespace
