#include <gtest/gtest.h>

#include "editor_test_util.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"

namespace {

// A document with three objects (bottom to top: a, b, c) and its view.
class ViewObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.SetImage(edtest::SolidRows(50, 50, {}), 50, 50);
    doc.AddView(&view);
    view.SyncAreaImage();
    a = edtest::SolidObject(0, 0, 10, 10, {1, 1, 1}, -1);
    b = edtest::SolidObject(5, 5, 10, 10, {2, 2, 2}, -1);
    c = edtest::SolidObject(30, 30, 5, 5, {3, 3, 3}, -1);
    for (CLayer* o : {a, b, c}) doc.AddLayer(o);
  }
  void TearDown() override { doc.RemoveView(&view); }
  CImageDoc doc;
  CImageView view;
  CLayer *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(ViewObjectsTest, HitSelectPrefersTheCurrentThenTheSelectedThenTheTopmost) {
  EXPECT_EQ(view.HitSelect(7, 7), 1);
  EXPECT_EQ(view.GetCurrentObject(), b);  // topmost of a and b
  view.SetCurrentObject(nullptr);
  view.SetCurrentObject(a);
  EXPECT_EQ(view.HitSelect(7, 7), 1);
  EXPECT_EQ(view.GetCurrentObject(), a);  // the current object keeps the click
  EXPECT_EQ(view.HitSelect(10, 0), 0);    // right edge of a is outside; nothing there
  c->m_flags |= OBJ_LOCKED;
  view.SetCurrentObject(nullptr);
  EXPECT_EQ(view.HitSelect(31, 31), 0);   // locked objects are never picked
}

TEST_F(ViewObjectsTest, RectangleSelectionIncludesItsEdgesButDeselectionDoesNot) {
  // The rectangle's last column is column 30, where c begins.
  EXPECT_EQ(SelectObjectsInRect(&view, 20, 20, 30, 40, 1), 1);
  EXPECT_EQ(view.GetCurrentObject(), c);
  EXPECT_EQ(DeselectObjectsInRect(&view, 20, 20, 30, 40, 0), 0);
  EXPECT_TRUE(view.Selection().Contains(c));
  EXPECT_EQ(SelectObjectsInRect(&view, 0, 0, 49, 49, 1), 1);
  EXPECT_EQ(view.Selection().GetCount(), 3);
  EXPECT_EQ(view.GetCurrentObject(), c);  // the topmost match ends up current
  EXPECT_EQ(DeselectObjectsInRect(&view, 30, 30, 40, 40, 0), 1);
  EXPECT_EQ(view.Selection().GetCount(), 2);
  EXPECT_EQ(view.GetCurrentObject(), a);
}

TEST_F(ViewObjectsTest, UndoOfAMovePutsTheOldObjectBackInItsPlace) {
  view.SetCurrentObject(b);
  view.BeginObjectUndo();
  b->MoveTo({20, 20, 30, 30}, &view);
  EXPECT_EQ(b->GetRect(), (plat::Rect{20, 20, 30, 30}));
  view.OnEditUndo();
  ASSERT_EQ(doc.m_layers.GetCount(), 3);
  CLayer* back = doc.m_layers.GetAt(1);  // same stacking position
  EXPECT_NE(back, b);                    // the clone took its place; b is gone
  EXPECT_EQ(back->GetRect(), (plat::Rect{5, 5, 15, 15}));
  EXPECT_EQ(back->m_id, 2);
  EXPECT_EQ(view.GetCurrentObject(), back);
  EXPECT_EQ(view.Undo().Pending(), UNDO_NONE);
}

TEST_F(ViewObjectsTest, RemovingAnObjectForgetsItInTheSelection) {
  view.SetCurrentObject(a);
  view.SetCurrentObject(c);
  doc.RemoveLayer(c);
  EXPECT_FALSE(view.Selection().Contains(c));
  EXPECT_EQ(view.GetCurrentObject(), a);
  delete c;
}

}  // namespace
