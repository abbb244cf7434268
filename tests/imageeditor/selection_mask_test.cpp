/*
 * Checks the selection mask of a small image and the undo record that saves areas, image rows and
 * objects. The fixture gives a test a 6 by 5 image whose whole area is selected; box operations
 * then reshape the area, and the result is read back as a text picture plus bounds, or straight
 * from the mask bytes. The undo tests follow one order: begin a record, change the data, restore,
 * then compare with the state before the change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_test_util.h"
#include "imageeditor/selection_mask.h"
#include "imageeditor/undo_record.h"

namespace {

// The area drawn as text: '#' selected and outlined, '+' selected inside,
// '.' excluded; one string per row.
std::vector<std::string> Picture(const AreaSelection& a) {
  std::vector<std::string> rows;
  for (int y = 0; y < a.ImageHeight(); ++y) {
    std::string row;
    for (int x = 0; x < a.ImageWidth(); ++x) {
      const uint8_t v = a.PixelValue(x, y);
      // Exclusion is tested before the outline, so an excluded pixel that also carries an outline
      // bit still shows as '.'; such bits can only be seen in the raw mask.
      row += (v & a.ExclusionBit()) ? '.' : (v & MASK_OUTLINE) ? '#' : '+';
    }
    rows.push_back(row);
  }
  return rows;
}

// Edges are inclusive: a box replaced at 1,1,3,3 covers three columns and three rows. The whole
// flag is compared too, because a full-size rectangle alone does not tell the whole-image state
// from an empty area.
struct Bounds {
  int left, top, right, bottom, whole;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};
Bounds BoundsOf(const AreaSelection& a) {
  return {a.m_areaLeft, a.m_areaTop, a.m_areaRight, a.m_areaBottom, a.m_wholeImage};
}
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << b.left << "," << b.top << "," << b.right << "," << b.bottom << " whole " << b.whole;
}

class MaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image = edtest::SolidRows(6, 5, {10, 10, 10});
    area.SetImage(image, 6, 5);
    area.SelectWholeImage();
  }
  void TearDown() override { FreeRowBuffer(image, 6, 5); }
  RowBuffer image = nullptr;
  AreaSelection area;
};

TEST_F(MaskTest, BoxOperationsGiveTheirShapesOutlinesAndBounds) {
  struct Step {
    char op;  // R replace, A add, S subtract, I invert, E exclude all
    int l, t, r, b;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> picture;
    Bounds bounds;
  } cases[] = {
      {"replace", {{'R', 1, 1, 3, 3}},
       {"......", ".###..", ".#+#..", ".###..", "......"}, {1, 1, 3, 3, 0}},
      {"add beside", {{'R', 1, 1, 2, 2}, {'A', 3, 2, 4, 3}},
       {"......", ".##...", ".####.", "...##.", "......"}, {1, 1, 4, 3, 0}},
      {"subtract a hole", {{'R', 0, 0, 5, 4}, {'S', 2, 2, 2, 2}},
       {"######", "#+#++#", "##.#+#", "#+#++#", "######"}, {0, 0, 5, 4, 0}},
      {"subtract from the whole image", {{'S', 0, 0, 2, 4}},
       {"...###", "...#+#", "...#+#", "...#+#", "...###"}, {3, 0, 5, 4, 0}},
      {"subtract everything returns to the whole image", {{'R', 1, 1, 2, 2}, {'S', 0, 0, 5, 4}},
       {"++++++", "++++++", "++++++", "++++++", "++++++"}, {0, 0, 5, 4, 1}},
      {"invert a box", {{'R', 1, 1, 4, 3}, {'I', 0, 0, 0, 0}},
       {"######", "#....#", "#....#", "#....#", "######"}, {0, 0, 5, 4, 0}},
      {"invert the whole image leaves nothing", {{'I', 0, 0, 0, 0}},
       {"......", "......", "......", "......", "......"}, {0, 0, 5, 4, 0}},
      {"exclude all", {{'E', 0, 0, 0, 0}},
       {"......", "......", "......", "......", "......"}, {0, 0, 5, 4, 0}},
  };
  // The expected pictures fix the outline rule: a selected pixel is outlined when it lies on the
  // image border or one of its four direct neighbours is excluded. With the hole at 2,2, pixel 1,2
  // becomes '#' while the diagonal 1,1 stays '+'. Bounds shrink to what is left, as with left 3
  // after columns 0 to 2 are subtracted, but an area with nothing selected reports the full image
  // with whole 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The area is shared by the cases, so it must be reset before the steps run.
    area.SelectWholeImage();
    for (const Step& s : c.steps) {
      switch (s.op) {
        case 'R': area.ReplaceAreaWithBox(s.l, s.t, s.r, s.b); break;
        case 'A': area.AddBoxToArea(s.l, s.t, s.r, s.b); break;
        case 'S': area.SubtractBoxFromArea(s.l, s.t, s.r, s.b); break;
        case 'I': area.InvertArea(); break;
        case 'E': area.ExcludeAll(); break;
      }
    }
    EXPECT_EQ(Picture(area), c.picture);
    EXPECT_EQ(BoundsOf(area), c.bounds);
  }
}

TEST_F(MaskTest, InvertingTheWholeImageOutlinesTheBorderOfAnEmptyArea) {
  area.InvertArea();
  // Byte 0 of a mask row is the row flag and pixel x sits at index x + 1, so indexes 1 and 6 are
  // the first and last of the six pixels.
  RowBuffer m = area.Mask();
  EXPECT_EQ(m[0][1], MASK_OUTLINE);          // the first row carries the border outline
  EXPECT_EQ(m[2][1] & MASK_OUTLINE, MASK_OUTLINE);  // first and last pixel of middle rows
  EXPECT_EQ(m[2][6] & MASK_OUTLINE, MASK_OUTLINE);
  EXPECT_EQ(m[2][3] & MASK_OUTLINE, 0);
  EXPECT_FALSE(area.IsSelected(3, 2));
  EXPECT_EQ(area.m_wholeImage, 0);
}

TEST_F(MaskTest, UniformRowsCountAsTheirFlagUntilExpanded) {
  uint8_t row[5] = {0x81, 0, 0, 0, 0};
  // Expanding moves the flag into the four pixels without its low bit, 0x81 giving 0x80, and
  // clears byte 0 so that the pixel bytes count from then on.
  ExpandMaskRow(row, 4);
  EXPECT_EQ(row[0], 0);
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(row[x], 0x80);
  area.ReplaceAreaWithBox(1, 1, 2, 2);
  // Row 0 lies outside the box and keeps its uniform flag; PixelValue still answers 0x80, the same
  // value an expanded row would hold.
  EXPECT_EQ(area.Mask()[0][0], 0x81);
  EXPECT_EQ(area.PixelValue(3, 0), 0x80);
}

TEST_F(MaskTest, AreaUndoRestoresEveryPixelAndTheWholeImageState) {
  UndoRecord undo;
  area.ReplaceAreaWithBox(0, 1, 5, 3);  // the last column is selected
  undo.BeginArea(area);
  EXPECT_EQ(undo.Pending(), UNDO_AREA);
  area.SubtractBoxFromArea(5, 0, 5, 4);
  undo.RestoreArea(area);
  EXPECT_EQ(Picture(area), (std::vector<std::string>{"......", "######", "#++++#", "######", "......"}));
  EXPECT_EQ(BoundsOf(area), (Bounds{0, 1, 5, 3, 0}));
  // From the whole image: undo gives the whole-image state, no outline.
  area.SelectWholeImage();
  // Beginning again replaces the earlier area snapshot, so the restore below brings back the
  // whole-image state and not the box.
  undo.BeginArea(area);
  area.ReplaceAreaWithBox(1, 1, 1, 1);
  undo.RestoreArea(area);
  EXPECT_EQ(area.m_wholeImage, 1);
  EXPECT_EQ(Picture(area)[0], "++++++");
  undo.Clear();
  EXPECT_EQ(undo.Pending(), UNDO_NONE);
}

TEST_F(MaskTest, ImageUndoCopiesEachRowOnceBeforeItChanges) {
  UndoRecord undo;
  undo.BeginImage(5);
  undo.BackupRow(2, image, 6, 5);
  image[2][0] = 99;
  undo.BackupRow(2, image, 6, 5);  // already saved: the first copy stays
  // Rows -1 and 9 lie outside the five rows begun above and must be ignored.
  undo.BackupRow(-1, image, 6, 5);
  undo.BackupRow(9, image, 6, 5);
  image[3][0] = 77;  // never saved: stays as it is after undo
  undo.RestoreImage(image, 6);
  EXPECT_EQ(image[2][0], 10);
  EXPECT_EQ(image[3][0], 77);
}

TEST_F(MaskTest, ObjectUndoKeepsClonesWithTheirIds) {
  UndoRecord undo;
  std::unique_ptr<CLayer> o(edtest::SolidObject(0, 0, 2, 2, {}, 0));
  o->m_id = 4;
  undo.BeginObject(o.get());
  // The same object is added twice and gives two entries; the record holds copies, so the test's
  // pointer still owns the original.
  undo.AddObject(o.get());
  EXPECT_EQ(undo.Pending(), UNDO_OBJECT);
  ASSERT_EQ(undo.m_undoObjects.GetCount(), 2);
  EXPECT_EQ(undo.m_undoObjects.GetHead()->m_id, 4);
  EXPECT_NE(undo.m_undoObjects.GetHead(), o.get());
}

}  // namespace
