// Image maps under the mouse: the hotspot entries and coordinates as the
// layout records them, and every area shape drawn and edited on a selected
// image by the page view's handlers, down to the exact area tag written.
#include <gtest/gtest.h>

#include <functional>

#include "marked_text.h"
#include "page/editing/image_map.h"
#include "page/editing/undo.h"

namespace {

using edittest::LaidOut;

// An entry is split at its first three colons into shape, coordinates, offset and href. The space
// before 57 does not spoil the number, and an empty offset field reads 0.
TEST(ImageMapEntries, DescriptorsAndCoordinatesReadAsTheLayoutWritesThem) {
  const HotspotEntry e = ReadHotspotEntry("RECT:1,2,3,4: 57:http://x.org/a:b");
  EXPECT_EQ(e.shape, "RECT");
  EXPECT_EQ(e.coords, "1,2,3,4");
  EXPECT_EQ(e.offset, 57);
  EXPECT_EQ(e.href, "http://x.org/a:b");  // the href keeps its own colons
  EXPECT_EQ(ReadHotspotEntry("poly:::").offset, 0);

  // A count above zero fixes how many values come back: "10 20 30 40" with 4 gives 10 and three
  // zeros. A count of 0 takes as many as the text holds and fills up the last pair, so "1,2,3"
  // gives four values.
  struct Case {
    const char* coords;
    size_t count;
    std::vector<int> values;
  };
  const Case cases[] = {
      {" 10 , 20 ,30,40", 4, {10, 20, 30, 40}},  // spaces around numbers are harmless
      {"10 20 30 40", 4, {10, 0, 0, 0}},        // spaces alone separate nothing
      {"5,x,7", 3, {5, 0, 7}},                   // not a number reads 0
      {"1,2,3", 0, {1, 2, 3, 0}},                // a pair without y gets 0
      {"1,2,3,4,", 0, {1, 2, 3, 4}},             // a trailing comma adds nothing
      {"-3,+4", 0, {-3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadCoordValues(c.coords, c.count), c.values) << c.coords;
}

TEST(ImageMapEntries, VertexInsertedOnTheNearestEdgeAndVerticesHitByTheirHandles) {
  struct Case {
    std::vector<int> xs, ys;
    int x, y;
    std::vector<int> afterX, afterY;
  };
  // The triangle's corners are 0,0 and 100,0 and 50,80. The point 50,-5 is 5 away from the first
  // edge, so it goes in at index 1. The point 20,45 is about 7 away from the edge that runs from
  // the last corner back to the first, so it goes behind the last corner.
  const Case cases[] = {
      {{0, 100, 50}, {0, 0, 80}, 50, -5, {0, 50, 100, 50}, {0, -5, 0, 80}},  // on the first edge
      {{0, 100, 50}, {0, 0, 80}, 20, 45, {0, 100, 50, 20}, {0, 0, 80, 45}},  // near the closing edge: appended
      {{}, {}, 7, 8, {7}, {8}},                                              // an empty polygon gets its first vertex
  };
  for (const Case& c : cases) {
    // InsertVertexNear changes both lists in place, so each case works on copies. The lists run in
    // parallel: the same index in both is one vertex.
    std::vector<int> xs = c.xs, ys = c.ys;
    InsertVertexNear(xs, ys, c.x, c.y);
    EXPECT_EQ(xs, c.afterX);
    EXPECT_EQ(ys, c.afterY);
  }
  // A handle reaches from two below its vertex to one above it on each axis. The vertex at 10
  // covers 8 to 11 and the one at 11 covers 9 to 12, so 11,11 lies in both; for the vertex at 40,
  // 38 and 41 are inside and 42 is outside.
  const std::vector<int> xs{10, 11, 40}, ys{10, 11, 40};
  EXPECT_EQ(VertexAt(xs, ys, 11, 11), 1);  // two handles hold the point: the last wins
  EXPECT_EQ(VertexAt(xs, ys, 42, 40), -1);  // X+2 is outside the 4 x 4 handle
  EXPECT_EQ(VertexAt(xs, ys, 38, 41), 2);
}

TEST(ImageMapEntries, AreaTagsKeepTheirOtherAttributesQuotedInOrder) {
  // The other attributes come as names and values in turn, each ended by a zero byte, with one
  // more zero byte ending the list. The length 21 must be given, since a string made from the bare
  // literal would stop after "alt".
  EXPECT_EQ(BuildAreaTag("rect", "1,2,3,4", "", std::string("alt\0x y\0target\0_top\0\0", 21), true),
            "<area shape=\"rect\" coords=\"1,2,3,4\" href=\"\" alt=\"x y\" target=\"_top\">");
  // The last argument decides whether an href is written at all: with true an empty one still
  // appears as href="", with false it is left out. A quote inside the href is written as &quot; so
  // that it cannot end the attribute early.
  EXPECT_EQ(BuildAreaTag("circle", "5,5,2", "", {}, false), "<area shape=\"circle\" coords=\"5,5,2\">");
  EXPECT_EQ(BuildAreaTag("poly", "1,1", "a\"b", {}, true), "<area shape=\"poly\" coords=\"1,1\" href=\"a&quot;b\">");
}

// A 100 x 80 image with a map behind it, selected, laid out and painted.
const char* const kMapPage =
    "x[<img src=\"none.gif\" width=100 height=80 usemap=\"#m\">]"
    "<map name=\"m\"><area shape=\"rect\" coords=\"10,10,40,30\" href=\"a.htm\" alt=\"A\">"
    "<area shape=\"circle\" coords=\"70,40,8\"><area shape=\"poly\" coords=\"20,50,40,50,30,70\"></map>";

// Drives the view's mouse handlers in image-relative points, the same units as the coords in the
// area tags, so a test's numbers can be compared directly with the tags it expects.
struct MapPage : LaidOut {
  MapPage() : LaidOut(kMapPage) {}
  // The box is read from the page at each call, not kept, so points stay right when a layout has
  // moved the image.
  int ix() { return page().m_SelImageBox[0]; }
  int iy() { return page().m_SelImageBox[1]; }
  // Image-relative points, as the window gives them (the page is not scrolled).
  plat::Point At(int x, int y) { return {ix() + x, iy() + y}; }
  void Down(int x, int y) { p.view.OnLButtonDown(plat::MK_LBUTTON, At(x, y)); }
  void Move(int x, int y) { p.view.OnMouseMove(plat::MK_LBUTTON, At(x, y)); }
  // The release is where a drag's result reaches the text. The layout after it brings the page's
  // records in line with that text before the next press or check.
  void Up(int x, int y) {
    p.view.OnLButtonUp(0, At(x, y));
    Relayout();
  }
  // Cases that pull a circle's or a polygon's handle choose the area first. Cases that move a
  // shape press inside it without this call.
  void Select(int area) {
    page().m_nSelHotspot = area;
    Relayout();
  }
  // The one move stops halfway, so the result shows that the release point counts and not the last
  // move: from 20,20 to 25,22 the rectangle shifts by the full 5,2.
  void Drag(int x0, int y0, int x1, int y1) {
    Down(x0, y0);
    Move((x0 + x1) / 2, (y0 + y1) / 2);
    Up(x1, y1);
  }
  // The map's area tags as they stand in the text.
  std::string Areas() {
    // 14 is the length of the map's start tag, so the slice begins right behind it. Both tags must
    // be in the text, as the results of find are not checked.
    const std::string t = Text();
    const size_t a = t.find("<map name=\"m\">") + 14, b = t.find("</map>");
    return t.substr(a, b - a);
  }
};

TEST(ImageMapMouse, TheSelectedImageKnowsItsMapAndWhereNewAreasGo) {
  MapPage m;
  EXPECT_EQ(m.page().m_SelImageBox[2], 100);
  EXPECT_EQ(m.page().m_SelImageBox[3], 80);
  ASSERT_NE(m.page().m_pEditedArea, nullptr);
  EXPECT_EQ(m.page().m_pEditedArea->size(), 3u);
  // The page keeps, under the map's name, the offset of its end tag; this is the place where a new
  // area tag goes in.
  EXPECT_EQ(m.page().m_MapAreas.at("m"), static_cast<int>(m.Text().find("</map>")));
  // Moving the caret off the image forgets both on the next pass.
  m.page().m_nCaret = 0, m.page().m_nSelEnd = -1;
  m.Relayout();
  EXPECT_EQ(m.page().m_SelImageBox[2], 0);
  EXPECT_EQ(m.page().m_pEditedArea, nullptr);
}

struct DragCase {
  const char* name;
  std::function<void(MapPage&)> drive;
};

// These three must match the tags in kMapPage character for character, because the tests compare
// the map's whole text with them.
const char* const kRect = "<area shape=\"rect\" coords=\"10,10,40,30\" href=\"a.htm\" alt=\"A\">";
const char* const kCircle = "<area shape=\"circle\" coords=\"70,40,8\">";
const char* const kPoly = "<area shape=\"poly\" coords=\"20,50,40,50,30,70\">";

std::string Areas(const std::string& a, const std::string& b, const std::string& c, const std::string& more = {}) {
  return a + b + c + more;
}

TEST(ImageMapMouse, EachShapeDrawnAndEditedWritesItsExactAreaTag) {
  // The percent sign marks where the coordinates go. Each call fills a copy, so the pattern can be
  // used again. The href and alt must come through a rewrite unchanged.
  const std::string rectRewritten = "<area shape=\"rect\" coords=\"%\" href=\"a.htm\" alt=\"A\">";
  auto rect = [&](const char* coords) {
    std::string s = rectRewritten;
    return s.replace(s.find('%'), 1, coords);
  };
  // The circle and the polygon have no href in the page, but a rewrite gives them an empty one. An
  // area that was not touched keeps its old spelling, so the expected text also shows which area
  // was rewritten.
  const std::string circleHref = "<area shape=\"circle\" coords=\"%\" href=\"\">";
  auto circle = [&](const char* coords) {
    std::string s = circleHref;
    return s.replace(s.find('%'), 1, coords);
  };
  auto poly = [](const char* coords) { return std::string("<area shape=\"poly\" coords=\"") + coords + "\" href=\"\">"; };
  // Cases and expected results are paired by index, so an entry added to or moved in one list
  // needs the same change in the other.
  const std::vector<DragCase> cases = {
      {"rectangle moved", [](MapPage& m) { m.Drag(20, 20, 25, 22); }},
      {"rectangle corner", [](MapPage& m) { m.Drag(40, 30, 60, 50); }},
      {"rectangle move past the edge is refused",
       [](MapPage& m) {
         // The shift of 70 would put the right side at 110, outside an image 100 wide. The whole
         // move is dropped; the rectangle is not cut or pushed back to the edge.
         m.Down(20, 20);
         m.Up(90, 20);
       }},
      {"circle right handle",
       [](MapPage& m) {
         m.Select(1);
         // The right handle sits at the centre plus the radius, 70 + 8 = 78. Pulled to 81, it
         // makes the radius 11 and leaves the centre where it was.
         m.Drag(78, 40, 81, 40);
       }},
      {"circle moved", [](MapPage& m) { m.Drag(70, 38, 60, 38); }},
      {"polygon vertex",
       [](MapPage& m) {
         m.Select(2);
         m.Drag(30, 70, 30, 75);
       }},
      {"polygon moved", [](MapPage& m) { m.Drag(30, 55, 35, 53); }},
      {"click inside without a move", [](MapPage& m) { m.Drag(20, 20, 20, 20); }},
  };
  const std::vector<std::string> expected = {
      Areas(rect("15,12,45,32"), kCircle, kPoly),
      Areas(rect("10,10,60,50"), kCircle, kPoly),
      Areas(rect("10,10,40,30"), kCircle, kPoly),
      Areas(kRect, circle("70,40,11"), kPoly),
      Areas(kRect, circle("60,40,8"), kPoly),
      Areas(kRect, kCircle, poly("20,50,40,50,30,75")),
      Areas(kRect, kCircle, poly("25,48,45,48,35,68")),
      Areas(rect("10,10,40,30"), kCircle, kPoly),
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Every case starts on a fresh page with nothing to undo. That is why having nothing left
    // after a single undo proves that the edit made no more than one step.
    MapPage m;
    cases[i].drive(m);
    EXPECT_EQ(m.Areas(), expected[i]);
    EXPECT_EQ(m.Marked().substr(0, 2), "x[");  // the image stays selected
    // One undo step brings the map back.
    m.p.view.OnEditUndo();
    EXPECT_EQ(m.Areas(), Areas(kRect, kCircle, kPoly));
    EXPECT_EQ(m.Marked().substr(0, 2), "x[");
    EXPECT_FALSE(CanUndo(m.p.doc));
  }
}

TEST(ImageMapMouse, NewShapesGoBeforeTheMapEndAndBecomeTheSelectedArea) {
  const std::string before = Areas(kRect, kCircle, kPoly);
  struct Case {
    const char* name;
    std::function<void(MapPage&)> drive;
    const char* added;
  };
  const Case cases[] = {
      {"rectangle drawn backwards",
       [](MapPage& m) {
         m.page().m_bAddRectArea = 1;
         m.Drag(90, 70, 60, 55);
       },
       "<area shape=\"rect\" coords=\"60,55,90,70\">"},
      {"rectangle pinned to the image's edge",
       [](MapPage& m) {
         m.page().m_bAddRectArea = 1;
         // The release far outside is pulled back to 99,79, the last pixel of a 100 x 80 image,
         // since coordinates count from 0.
         m.Drag(50, 60, 500, 500);
       },
       "<area shape=\"rect\" coords=\"50,60,99,79\">"},
      {"circle",
       [](MapPage& m) {
         m.page().m_bAddCircleArea = 1;
         // The press sets the centre and the distance to the release gives the radius: 6 across
         // and 8 down make 10.
         m.Drag(50, 40, 56, 48);
       },
       "<area shape=\"circle\" coords=\"50,40,10\">"},
      {"circle too large keeps its last size",
       [](MapPage& m) {
         m.page().m_bAddCircleArea = 1;
         m.Down(50, 40);
         m.Move(55, 40);
         // A radius of 40 around 50,40 would reach down to 80, one past the last row, so the 5
         // from the move before it stands.
         m.Up(50, 0);
       },
       "<area shape=\"circle\" coords=\"50,40,5\">"},
      {"polygon of three presses finished by the right button outside the image",
       [](MapPage& m) {
         m.page().m_bAddPolygonArea = 1;
         m.Down(5, 5);
         m.Up(5, 5);
         m.Move(50, 5);
         m.Down(50, 5);
         m.Up(50, 5);
         m.Move(50, 60);
         m.Down(50, 60);
         m.Up(50, 60);
         EXPECT_EQ(m.p.view.m_Mouse.m_Overlay.shape, MouseOverlay::Shape::kPolyline);
         EXPECT_TRUE(m.p.view.m_Mouse.m_Overlay.closed);
         EXPECT_EQ(m.p.view.m_Mouse.m_Overlay.points.size(), 4u);
         // The right button adds its own point as the last vertex before it finishes the polygon.
         // The point is pinned to the image like the others, so x -20 becomes 0.
         m.p.view.OnRButtonDown(0, m.At(-20, 70));
         m.Relayout();
       },
       "<area shape=\"poly\" coords=\"5,5,50,5,50,60,0,70\">"},
      {"polygon of one press has two vertices",
       [](MapPage& m) {
         m.page().m_bAddPolygonArea = 1;
         m.Down(5, 5);
         m.Up(5, 5);
         m.p.view.OnRButtonDown(0, m.At(9, 9));
         m.Relayout();
       },
       "<area shape=\"poly\" coords=\"5,5,9,9\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapPage m;
    c.drive(m);
    EXPECT_EQ(m.Areas(), before + c.added);
    // Areas count from 0, so the new one behind the three existing areas is number 3.
    EXPECT_EQ(m.page().m_nSelHotspot, 3);
    EXPECT_FALSE(m.page().m_bAddRectArea || m.page().m_bAddCircleArea || m.page().m_bAddPolygonArea);
    EXPECT_EQ(plat::Window::GetCapture(), nullptr);
    EXPECT_EQ(m.p.view.m_Mouse.m_Overlay.shape, MouseOverlay::Shape::kNone);
  }
}

TEST(ImageMapMouse, RubberBandsAreOverlayStateThatFollowsThePointer) {
  MapPage m;
  m.Down(40, 30);  // the rectangle's bottom-right handle
  EXPECT_EQ(m.page().m_nRectEdit, 4);
  m.Move(200, 45);  // pinned to the image
  // A reference to the live overlay, so the checks further down see each later change without
  // fetching it again.
  const MouseOverlay& o = m.p.view.m_Mouse.m_Overlay;
  EXPECT_EQ(o.shape, MouseOverlay::Shape::kFocusRect);
  // The overlay is kept in window coordinates, so the image's corner is added to the area's own
  // numbers.
  EXPECT_EQ(o.box.left, m.ix() + 10);
  EXPECT_EQ(o.box.right, m.ix() + 99);
  EXPECT_EQ(o.box.bottom, m.iy() + 45);
  m.Up(200, 45);
  EXPECT_EQ(o.shape, MouseOverlay::Shape::kNone);
  m.Select(1);
  // The top handle is at the centre's y less the radius, 40 - 8 = 32. The ellipse is there from
  // the press on, before any move.
  m.Down(70, 32);  // the circle's top handle
  EXPECT_EQ(m.page().m_nCircleEdit, 1);
  EXPECT_EQ(o.shape, MouseOverlay::Shape::kEllipse);
  m.Up(70, 32);
}

TEST(ImageMapMouse, ResizeCornersComeBeforeAreasAndNoModeWaitsWithoutAMap) {
  LaidOut l("[<img src=\"none.gif\" width=60 height=40 usemap=\"#m\">]<map name=\"m\">"
            "<area shape=\"rect\" coords=\"0,0,30,30\"></map>");
  const int ix = l.page().m_SelImageBox[0], iy = l.page().m_SelImageBox[1];
  // The point 2,2 lies both in the image's top-left resize handle and in the area 0,0,30,30. The
  // resize must win, or an area that fills the corner would make the handle impossible to reach.
  l.p.view.OnLButtonDown(0, {ix + 2, iy + 2});
  EXPECT_EQ(l.page().m_nResizeCorner, 1);
  EXPECT_EQ(l.page().m_nRectEdit, 0);
  l.p.view.OnLButtonUp(0, {ix + 2, iy + 2});

  // A map placed before its image: its end is never known, so a new
  // rectangle inserts nothing and the mode stays for another try.
  LaidOut before("<map name=\"m\"></map>[<img src=\"none.gif\" width=60 height=40 usemap=\"#m\">]");
  const int bx = before.page().m_SelImageBox[0], by = before.page().m_SelImageBox[1];
  const std::string text = before.Text();
  before.page().m_bAddRectArea = 1;
  before.p.view.OnLButtonDown(0, {bx + 10, by + 10});
  before.p.view.OnLButtonUp(0, {bx + 20, by + 20});
  EXPECT_EQ(before.Text(), text);
  EXPECT_EQ(before.page().m_bAddRectArea, 1);
}

TEST(ImageMapMouse, PolygonPointsAddedAndDeletedAndTheLastOneKept) {
  MapPage m;
  m.Select(2);
  m.page().m_bAddPolyPoint = 1;
  // The press alone does the insertion and no capture is held afterwards, so no release follows
  // and the test has to lay the page out itself. The point is 5 above the edge from 20,50 to 40,50
  // and goes between those two.
  m.Down(30, 45);
  EXPECT_EQ(m.page().m_bAddPolyPoint, 0);
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  m.Relayout();
  EXPECT_EQ(m.Areas(), Areas(kRect, kCircle, "<area shape=\"poly\" coords=\"20,50,30,45,40,50,30,70\" href=\"\">"));

  // Delete: a click beside every vertex beeps and keeps the mode.
  m.page().m_bDeletePolyPoint = 1;
  m.Down(60, 60);
  EXPECT_EQ(m.page().m_bDeletePolyPoint, 1);
  // One below the vertex 40,50 is still within its handle, so this press deletes it and ends the
  // mode.
  m.Down(40, 51);
  EXPECT_EQ(m.page().m_bDeletePolyPoint, 0);
  m.Relayout();
  EXPECT_EQ(m.Areas(), Areas(kRect, kCircle, "<area shape=\"poly\" coords=\"20,50,30,45,30,70\" href=\"\">"));

  LaidOut single("[<img src=\"none.gif\" width=60 height=40 usemap=\"#m\">]<map name=\"m\">"
                 "<area shape=\"poly\" coords=\"5,5\"></map>");
  const std::string text = single.Text();
  const int sx = single.page().m_SelImageBox[0], sy = single.page().m_SelImageBox[1];
  single.page().m_bDeletePolyPoint = 1;
  single.p.view.OnLButtonDown(0, {sx + 5, sy + 5});
  EXPECT_EQ(single.Text(), text);  // a polygon keeps its last vertex
  EXPECT_EQ(single.page().m_bDeletePolyPoint, 1);
}

TEST(ImageMapMouse, ARightClickBeforeTheFirstVertexDoesNothing) {
  MapPage m;
  const std::string text = m.Text();
  m.page().m_bAddPolygonArea = 1;
  m.p.view.OnRButtonDown(0, m.At(10, 10));
  EXPECT_EQ(m.Text(), text);
  EXPECT_EQ(m.page().m_bAddPolygonArea, 1);
  // While a polygon is being drawn the right button belongs to the drawing, so the context menu
  // stays away even when there is no vertex to finish with.
  EXPECT_EQ(m.p.view.m_Mouse.m_nContextMenuShown, 0u);
}

TEST(ImageMapMouse, StaleOffsetsAreNeverSplicedInto) {
  MapPage m;
  // The text changed behind the layout's back: the area's offset no longer
  // holds an area tag, so the rewrite is refused.
  const std::string text = m.Text();
  std::string attrs;
  // Offset 3 falls inside the img tag, where there is neither an area tag nor the map's end. Both
  // calls must leave the text alone and add no undo step.
  m.p.view.RewriteAreaTag(3, attrs, 1, 1, 2, 2);
  m.p.view.InsertAreaTag(3, "rect", "1,1,2,2", "");
  EXPECT_EQ(m.Text(), text);
  EXPECT_FALSE(CanUndo(m.p.doc));
}

TEST(ImageResize, TheBottomRightHandleWritesTheExactSize) {
  struct Case {
    const char* tag;
    int dx, dy;  // where the bottom-right corner is released, from the image's top-left
    const char* after;
  };
  // The size counts both end pixels, so a release at 80,50 gives 81 x 51, and one at -30,0 gives
  // 31 x 1. The tag is written anew in a fixed order with src quoted: texttop becomes top, while
  // baseline and a border of 0 are dropped.
  const Case cases[] = {
      {"<img src=\"p.gif\" width=60 height=40 alt=\"a b\" align=texttop hspace=3 border=0>", 80, 50,
       "<img src=\"p.gif\" width=81 height=51 hspace=3 align=top alt=\"a b\">"},
      {"<img src=p.gif width=60 height=40 align=baseline border=2>", 9, 4,
       "<img src=\"p.gif\" width=10 height=5 border=2>"},
      // Dragged past the opposite corner: the band is normalised, never below one pixel.
      {"<img src=p.gif width=60 height=40>", -30, 0, "<img src=\"p.gif\" width=31 height=1>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    LaidOut l(std::string("a[") + c.tag + "]b");
    const int* box = l.page().m_SelImageBox;
    // Copies of the corner, because box points into the page's own record, which a later layout
    // can change.
    const int x0 = box[0], y0 = box[1];
    l.p.view.OnLButtonDown(0, {x0 + box[2] - 2, y0 + box[3] - 2});
    EXPECT_EQ(l.page().m_nResizeCorner, 4);
    l.p.view.OnMouseMove(plat::MK_LBUTTON, {x0 + c.dx, y0 + c.dy});
    EXPECT_EQ(l.p.view.m_Mouse.m_Overlay.shape, MouseOverlay::Shape::kFocusRect);
    // During the drag the band's right side is simply the pointer, even when that is left of the
    // image's corner, as with -30. Its sides are put in order only for the size that is written.
    EXPECT_EQ(l.p.view.m_Mouse.m_Overlay.box.right, x0 + c.dx);
    l.p.view.OnLButtonUp(0, {x0 + c.dx, y0 + c.dy});
    EXPECT_EQ(l.Marked(), std::string("a[") + c.after + "]b");
    EXPECT_EQ(l.p.view.m_Mouse.m_Overlay.shape, MouseOverlay::Shape::kNone);
    l.p.view.OnEditUndo();
    // Undo brings back the tag's old spelling too, with its unquoted src and its dropped
    // attributes, not just the old size.
    EXPECT_EQ(l.Text(), std::string("a") + c.tag + "b");
  }
}

}  // namespace
