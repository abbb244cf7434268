// The object tools (move, size, rotate), driven by synthetic mouse events.

#include "imageeditor/image_commands.h"
#include "imageeditor/tools.h"
#include "tool_test_util.h"

namespace {

class ObjectToolsTest : public edtest::ToolFixture {
 protected:
  void SetUp() override {
    ToolFixture::SetUp();
    MakeImage(60, 60);
    a = edtest::SolidObject(0, 0, 10, 10, {1, 1, 1}, -1);
    b = edtest::SolidObject(20, 20, 10, 10, {2, 2, 2}, -1);
    doc.AddLayer(a);
    doc.AddLayer(b);
  }
  CLayer *a = nullptr, *b = nullptr;
};

// Edit > Delete and Object > Delete take the same path: the object goes and
// Undo brings it back where it was.
TEST_F(ObjectToolsTest, EditDeleteAndObjectDeleteAreBothUndone) {
  for (unsigned command : {ID_IMAGE_DELETE, ID_OBJECT_DELETE}) {
    ASSERT_EQ(doc.m_layers.GetCount(), 2) << command;
    CLayer* doomed = doc.m_layers.GetTail();
    const plat::Rect where = doomed->GetRect();
    view.SetCurrentObject(doomed);
    view.OnCmdMsg(command, plat::CmdPhase::Execute, nullptr);
    ASSERT_EQ(doc.m_layers.GetCount(), 1) << command;
    EXPECT_EQ(view.GetCurrentObject(), nullptr) << command;
    view.OnEditUndo();
    ASSERT_EQ(doc.m_layers.GetCount(), 2) << command;
    EXPECT_EQ(doc.m_layers.GetTail()->GetRect(), where) << command;
  }
}

TEST_F(ObjectToolsTest, ShiftClickTogglesAndAMoveOfSeveralUndoesEveryOne) {
  Use(TOOL_MOVE_OBJECT);
  Down(5, 5);
  Up(5, 5);
  EXPECT_EQ(view.GetCurrentObject(), a);
  Down(25, 25, plat::MK_SHIFT);  // joins the selection, starts no drag
  EXPECT_FALSE(view.HasCapture());
  EXPECT_EQ(view.Selection().GetCount(), 2);
  Down(25, 25);
  Move(28, 29);
  Up(40, 40);  // the release point itself is not used
  EXPECT_EQ(a->GetRect(), (plat::Rect{3, 4, 13, 14}));
  EXPECT_EQ(b->GetRect(), (plat::Rect{23, 24, 33, 34}));
  EXPECT_TRUE(view.Overlay().Figures().empty());
  view.OnEditUndo();
  EXPECT_EQ(doc.m_layers.GetAt(0)->GetRect(), (plat::Rect{0, 0, 10, 10}));
  EXPECT_EQ(doc.m_layers.GetAt(1)->GetRect(), (plat::Rect{20, 20, 30, 30}));
  view.SetCurrentObject(nullptr);
  Down(5, 5);
  Up(5, 5);
  Down(25, 25, plat::MK_CONTROL);
  Down(25, 25, plat::MK_CONTROL);  // and leaves it again
  EXPECT_EQ(view.Selection().GetCount(), 1);
}

TEST_F(ObjectToolsTest, ARubberBandSelectsTheObjectsItTouches) {
  Use(TOOL_MOVE_OBJECT);
  Down(40, 40);
  Move(15, 15);
  EXPECT_EQ(view.Overlay().Figures().size(), 1u);
  Up(15, 15);
  EXPECT_EQ(view.Selection().GetCount(), 1);
  EXPECT_EQ(view.GetCurrentObject(), b);
}

TEST_F(ObjectToolsTest, SizingHandlesAreFoundAroundTheObject) {
  // A 40 x 40 object at (10, 10): arms of 10.
  CLayer* o = edtest::SolidObject(10, 10, 40, 40, {}, -1);
  struct Case {
    plat::Point p;
    int handle;
  };
  const Case cases[] = {{{52, 52}, 8}, {{45, 50}, 8}, {{52, 8}, 6}, {{50, 15}, 6}, {{8, 8}, 5}, {{15, 6}, 5},
                        {{8, 52}, 7}, {{6, 30}, 3}, {{54, 30}, 4}, {{30, 6}, 1}, {{30, 54}, 2}, {{30, 30}, 0},
                        {{55, 30}, 0}};
  for (const Case& c : cases) EXPECT_EQ(HitSizingHandle(*o, c.p), c.handle) << c.p.x << "," << c.p.y;
  delete o;
}

TEST_F(ObjectToolsTest, HandleDragsResizeAboutTheCentreKeepingCornerProportions) {
  struct Case {
    int handle, dx, dy, w, h;
  };
  // Press size 40 x 20.
  const Case cases[] = {
      {4, 5, 3, 50, 20},    // right: width by twice the move
      {3, 5, 0, 30, 20},    // left: the other way
      {1, 0, -4, 40, 28},   // top
      {8, 10, 2, 60, 30},   // corner, x moved more: height follows
      {5, 1, 5, 20, 10},    // top-left, y moved more: width follows
      {2, 0, -50, 40, 1},   // never below 1
      {8, -40, 0, 1, 0 + 1},
  };
  for (const Case& c : cases) {
    int w = 40, h = 20;
    SizeForHandleDrag(c.handle, c.dx, c.dy, 40, 20, w, h);
    EXPECT_EQ(w, c.w) << c.handle;
    EXPECT_EQ(h, c.h) << c.handle;
  }
}

TEST_F(ObjectToolsTest, TheSizeToolResizesAboutTheCentreAndLockedObjectsBeep) {
  view.SetCurrentObject(b);
  Use(TOOL_SIZE);
  Down(32, 25);  // right handle
  Move(37, 25);
  Up(37, 25);
  EXPECT_EQ(b->m_width, 20);
  EXPECT_EQ(b->m_height, 10);
  EXPECT_EQ(b->m_x, 15);  // the centre (25, 25) stays
  b->m_flags |= OBJ_LOCKED;
  Down(32 + 5, 25);
  EXPECT_FALSE(view.HasCapture());
}

}  // namespace
