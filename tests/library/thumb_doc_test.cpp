// The library document and its views without a window: placement, Arrange,
// layout bounds, undo, the modified flag, drags and the report rows.
#include <gtest/gtest.h>

#include "library/library_commands.h"
#include "library/thumb_dialogs.h"
#include "library/thumb_doc.h"
#include "library_test_support.h"
#include "platform/ui/responder.h"
#include "support/test_support.h"

namespace {

// Gives the item a ready white thumbnail, so tests can use paths for which no file exists. The
// description and the report texts keep their defaults.
ThumbItem Item(const std::string& path, int x, int y) {
  ThumbItem item;
  item.path = path;
  item.thumbnail.fill(kThumbWhite);
  item.x = x;
  item.y = y;
  return item;
}

TEST(ThumbPlacement, NewItemsFlowInRowsOfTheViewsWidth) {
  // -1, -1 stands for a library in which nothing has been placed yet.
  int lastX = -1, lastY = -1;
  std::vector<plat::Point> placed;
  for (int i = 0; i < 5; ++i) {
    // Each result is fed back as the last place. Places are 128 apart both ways; after x = 288 the
    // next would be 416, for which a view 500 wide has no room, so the flow returns to x = 32 one
    // row down.
    const plat::Point p = NextItemPlace(lastX, lastY, 500);
    placed.push_back(p);
    lastX = p.x;
    lastY = p.y;
  }
  EXPECT_EQ(placed, (std::vector<plat::Point>{{32, 0}, {160, 0}, {288, 0}, {32, 128}, {160, 128}}));
  // A view too narrow for even one place wraps before the first item, which therefore lands in row
  // 128 and not in row 0.
  EXPECT_EQ(NextItemPlace(-1, -1, 159), (plat::Point{32, 128}));
  // The next place stays inside what the file can hold.
  EXPECT_EQ(NextItemPlace(32767, 32767, 100), (plat::Point{32, 32767}));
}

TEST(ThumbDoc, ArrangeWrapsEveryItemInANarrowWindow) {
  CThumbDoc doc;
  doc.InsertItem(Item("/a.gif", 500, 500));
  doc.InsertItem(Item("/b.gif", 700, 0));
  doc.SetModifiedFlag(false);
  // At width 100 every item wraps, the first included, so the rows are 128 and 256. Items are
  // placed in list order, whatever their old positions were.
  doc.ArrangeItems(100);
  EXPECT_EQ(doc.m_ItemX, (std::vector<int>{32, 32}));
  EXPECT_EQ(doc.m_ItemY, (std::vector<int>{128, 256}));
  // The last place follows the arranged items, so the next new item continues from there.
  EXPECT_EQ(doc.m_LastY, 256);
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(false);
  doc.ArrangeItems(100);  // nothing moves
  EXPECT_FALSE(doc.IsModified());
}

TEST(ThumbDoc, LayoutBoundsFollowTheItems) {
  CThumbDoc doc;
  doc.RecalcLayout();
  // An empty library has zero bounds, not leftover extremes from a search for the minimum.
  EXPECT_EQ((std::vector<int>{doc.m_MinX, doc.m_MinY, doc.m_MaxX, doc.m_MaxY}), (std::vector<int>{0, 0, 0, 0}));
  doc.InsertItem(Item("/pics/near the edge.gif", -20, 0));
  // Items may lie left of the origin, and the bounds must reach out to them.
  EXPECT_EQ(doc.m_MinX, -20);
  EXPECT_EQ(doc.m_MinY, 0);
  EXPECT_GE(doc.m_MaxX, 43);
  // The label's lines lie below the cell.
  EXPECT_GT(doc.m_MaxY, 72);
}

TEST(ThumbDoc, WhatChangesTheLibraryMarksItModifiedAndSelectionDoesNot) {
  struct Case {
    const char* name;
    void (*act)(CThumbDoc&);
    bool modified;
  } cases[] = {
      {"select", [](CThumbDoc& d) { d.m_Selected[0] = 0; }, false},
      {"move to the same place", [](CThumbDoc& d) { d.MoveItem(0, 32, 0); }, false},
      {"move", [](CThumbDoc& d) { d.MoveItem(0, 33, 0); }, true},
      {"same description", [](CThumbDoc& d) { d.SetDescription(0, "old"); }, false},
      {"description", [](CThumbDoc& d) { d.SetDescription(0, "new"); }, true},
      {"undo", [](CThumbDoc& d) { d.RestoreUndoState(); }, true},
      {"delete", [](CThumbDoc& d) { d.DeleteItem(0); }, true},
  };
  for (const Case& c : cases) {
    CThumbDoc doc;
    ThumbItem item = Item("/a.gif", 32, 0);
    item.description = "old";
    doc.InsertItem(item);
    // The copy gives the undo case something to restore. The flag is cleared afterwards because
    // inserting the item has set it; from here on only the action under test can set it again.
    // Restoring a copy equal to the present state still counts as a change.
    doc.SaveUndoState();
    doc.SetModifiedFlag(false);
    c.act(doc);
    EXPECT_EQ(doc.IsModified(), c.modified) << c.name;
  }
}

TEST(ThumbDoc, UndoRestoresTheCopyAsOftenAsAsked) {
  CThumbDoc doc;
  doc.InsertItem(Item("/a.gif", 32, 0));
  // Undo before any copy was taken leaves the library alone.
  doc.RestoreUndoState();
  EXPECT_EQ(doc.Count(), 1);
  doc.SaveUndoState();
  doc.InsertItem(Item("/b.gif", 160, 0));
  doc.MoveItem(0, 500, 500);
  // The copy holds the whole library, so one undo takes back both the insertion and the move.
  doc.RestoreUndoState();
  EXPECT_EQ(doc.m_Paths, std::vector<std::string>{"/a.gif"});
  EXPECT_EQ(doc.m_ItemX[0], 32);
  // Restoring does not use up the copy and is no redo: a second undo gives the same state again.
  doc.RestoreUndoState();
  EXPECT_EQ(doc.Count(), 1);
  EXPECT_TRUE(doc.Consistent());
}

TEST(ThumbDoc, AddingAFileThatIsNoImageSaysSoAndChangesNothing) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "notes.txt", "words");
  CThumbDoc doc;
  doc.OnNewDocument();
  plat::Responder r;
  // The answer is queued before the call that asks, so the message box returns at once and its
  // text can be checked afterwards.
  r.MessageBox(plat::IDOK);
  const std::string path = (dir / "notes.txt").string();
  EXPECT_EQ(doc.AddItem(path, "", 32, 0), -1);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "The file \"" + path + "\" is not an image file");
  EXPECT_EQ(r.asked()[0].caption, "ERROR");
  EXPECT_EQ(doc.Count(), 0);
  // The refused file used up no place: the next item still starts the first row.
  EXPECT_EQ(doc.m_LastX, -1);
  EXPECT_FALSE(doc.IsModified());

  ASSERT_TRUE(libtest::WriteSolidImage(dir / "a.bmp", "BMP", 8, 8, 255, 255, 255));
  // A successful add returns the new item's index, here 0, and selects the item.
  EXPECT_EQ(doc.AddItem((dir / "a.bmp").string(), "first", 32, 0), 0);
  EXPECT_EQ(doc.m_Selected, std::vector<uint16_t>{1});
  EXPECT_EQ(doc.m_WidthTexts[0], "8");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.UpdateItem(3, (dir / "a.bmp").string(), ""), -1);  // no such item, no message
}

// Two libraries, each with a thumbnail view (no window: points are logical).
struct TwoLibraries {
  CThumbDoc source, target;
  CThumbView sourceView, targetView;
  TwoLibraries() {
    source.AddView(&sourceView);
    target.AddView(&targetView);
    source.InsertItem(Item("/pics/a.gif", 32, 0));
    source.InsertItem(Item("/pics/b.gif", 160, 0));
    // Inserting marks the source modified; clearing the flag lets the tests see what the drag
    // alone does.
    source.SetModifiedFlag(false);
  }
  // Presses on `from`, lets go at `to` over `over`.
  void Drag(plat::Point from, CThumbView& over, plat::Point to) {
    sourceView.OnLButtonDown(0, from);
    // There is no window to find the view under the pointer, so the drop target is set by hand
    // between press and release.
    sourceView.m_DropView = &over;
    sourceView.OnLButtonUp(0, to);
  }
};

TEST(ThumbDrag, MovingAnItemInItsOwnLibrary) {
  TwoLibraries t;
  // The pointer keeps its grip on the item: item 1 lies at (160, 0) and is pressed at (170, 10),
  // so releasing at (300, 210) puts its corner at (290, 200).
  t.Drag({170, 10}, t.sourceView, {300, 210});
  EXPECT_EQ(t.source.m_ItemX[1], 290);
  EXPECT_EQ(t.source.m_ItemY[1], 200);
  EXPECT_EQ((plat::Point{t.source.m_LastX, t.source.m_LastY}), (plat::Point{290, 200}));
  EXPECT_EQ(t.source.m_Selected, (std::vector<uint16_t>{0, 1}));
  EXPECT_TRUE(t.source.IsModified());
  // A drag past the left edge keeps the negative place.
  t.Drag({300, 210}, t.sourceView, {-10, 210});
  EXPECT_EQ(t.source.m_ItemX[1], -20);
  t.source.RestoreUndoState();
  // Each move takes a new copy in place of the old one, so undo returns to 290 and not to the 160
  // of the start.
  EXPECT_EQ(t.source.m_ItemX[1], 290);
}

TEST(ThumbDrag, AClickSelectsWithoutTakingTheUndoCopy) {
  TwoLibraries t;
  t.source.SaveUndoState();
  t.source.DeleteItem(0);
  t.source.SetModifiedFlag(false);
  // After the deletion /b.gif is the only item, still at (160, 0). Press and release at one point
  // move nothing; a copy taken here would overwrite the one that holds the deleted item.
  t.Drag({170, 10}, t.sourceView, {170, 10});
  EXPECT_EQ(t.source.m_Selected, std::vector<uint16_t>{1});
  EXPECT_FALSE(t.source.IsModified());
  // The delete can still be undone.
  t.source.RestoreUndoState();
  EXPECT_EQ(t.source.Count(), 2);
  // A click on empty space clears the selection.
  t.sourceView.OnLButtonDown(0, {600, 600});
  EXPECT_EQ(t.source.SelectedCount(), 0);
}

TEST(ThumbDrag, DroppingIntoAnotherLibraryCopiesTheItem) {
  TwoLibraries t;
  t.target.InsertItem(Item("/other.gif", 32, 0));
  // Item 0 at (32, 0) is gripped at (8, 20), so the copy lands at (100 - 8, 300 - 20) = (92, 280)
  // in the target.
  t.Drag({40, 20}, t.targetView, {100, 300});
  ASSERT_EQ(t.target.Count(), 2);
  EXPECT_EQ(t.target.m_Paths[1], "/pics/a.gif");
  EXPECT_EQ(t.target.m_ItemX[1], 92);
  EXPECT_EQ(t.target.m_ItemY[1], 280);
  EXPECT_EQ(t.target.m_Selected[1], 1);
  EXPECT_TRUE(t.target.IsModified());
  EXPECT_EQ(t.source.Count(), 2);
  // The source only lent the item: it is neither changed nor marked.
  EXPECT_FALSE(t.source.IsModified());
  // The undo copy was taken in the target, the library that the drop changes.
  t.target.RestoreUndoState();
  EXPECT_EQ(t.target.m_Paths, std::vector<std::string>{"/other.gif"});
  // Dropped over no view at all: nothing changes anywhere.
  t.sourceView.OnLButtonDown(0, {40, 20});
  t.sourceView.m_DropView = nullptr;
  t.sourceView.OnLButtonUp(0, {100, 300});
  EXPECT_EQ(t.target.Count(), 1);
  EXPECT_EQ(t.source.m_ItemX[0], 32);
}

TEST(ReportView, PathsAreShortenedForDisplay) {
  // The first folder and the file name stay, and one dash replaces the folders between, however
  // many there are. A single folder between is kept, since a dash would hide it for little gain in
  // width.
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b/c/d.gif", "/a/-/d.gif"},
      {"/a/b/c/e/d.gif", "/a/-/d.gif"},
      {"/a/b.gif", "/a/b.gif"},
      {"/a/b/c.gif", "/a/b/c.gif"},
      {"b.gif", "b.gif"},
      {"", ""},
  };
  for (const auto& [path, shown] : cases) EXPECT_EQ(AbbreviatePath(path), shown) << path;
}

TEST(ReportView, ColumnsShareTheWidth) {
  // Columns 0 and 4 halve what the other columns leave. At 600 that is 365, split into 183 and 182
  // with the odd unit going to the description; at 300 the halves would be too narrow, so both
  // stop at 50.
  const struct {
    int width, description, fileName;
  } cases[] = {{600, 183, 182}, {300, 50, 50}};
  for (const auto& c : cases) {
    CThumbDoc doc;
    CReportView view;
    doc.AddView(&view);
    view.OnInitialUpdate();
    view.SetClientSize(c.width, 200);
    EXPECT_EQ(view.GetListCtrl().GetColumnWidth(0), c.description) << c.width;
    EXPECT_EQ(view.GetListCtrl().GetColumnWidth(4), c.fileName) << c.width;
    EXPECT_EQ(view.GetListCtrl().GetColumnWidth(3), 75);
  }
}

TEST(ReportView, RowsMirrorTheItemsAndTheSelection) {
  CThumbDoc doc;
  CThumbView thumbs;
  CReportView report;
  doc.AddView(&thumbs);
  doc.AddView(&report);
  ThumbItem a = Item("/x/y/z/a.gif", 32, 0);
  a.description = "first";
  a.widthText = "40";
  a.typeName = "GIF Image";
  a.sizeText = "2KB";
  doc.InsertItem(a);
  doc.InsertItem(Item("/b.gif", 160, 0));
  report.OnInitialUpdate();
  plat::ListCtrl& list = report.GetListCtrl();
  ASSERT_EQ(list.GetItemCount(), 2);
  // One form from the first fill on: a library opened again shows its paths
  // as items just added show them.
  EXPECT_EQ(list.GetItemText(0, 4), "/x/-/a.gif");
  // Written straight into the document, which tells no view, hence the UpdateAllViews call. The
  // list keeps one entry per item.
  doc.m_Selected = {0, 0};
  doc.UpdateAllViews(nullptr);
  EXPECT_EQ(list.GetItemText(0, 0), "first");
  EXPECT_EQ(list.GetItemText(0, 1), "40");
  EXPECT_EQ(list.GetItemText(0, 3), "GIF Image");
  EXPECT_EQ(list.GetItemText(0, 4), "/x/-/a.gif");
  EXPECT_EQ(list.GetItemText(0, 5), "2KB");
  EXPECT_EQ(list.GetSelectedCount(), 0);

  doc.SetModifiedFlag(false);
  // Selecting in the list writes back to the document. Zero means unselected; the list stores 2
  // for item 1, where a drag in the thumbnail view stores 1.
  list.SetItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
  EXPECT_EQ(doc.m_Selected, (std::vector<uint16_t>{0, 2}));
  EXPECT_FALSE(doc.IsModified());

  // Stands in for the notification the list sends when the user finishes editing a label, which is
  // the description in column 0.
  plat::ListNotify edit;
  edit.code = plat::LVN_ENDLABELEDIT;
  edit.item = 0;
  edit.text = "edited";
  report.OnListNotify(edit);
  EXPECT_EQ(doc.m_Descriptions[0], "edited");
  EXPECT_TRUE(doc.IsModified());
  // A cancelled edit arrives with empty text; taking that text would wipe the description.
  edit.cancelled = true;
  edit.text = "";
  report.OnListNotify(edit);
  EXPECT_EQ(doc.m_Descriptions[0], "edited");
}

}  // namespace

namespace {

TEST(ThumbProgress, StopEndsTheRunBetweenFiles) {
  std::vector<int> ran;
  plat::Responder r;
  // The handler plays the user: each timer tick runs one step, so two ticks followed by Stop leave
  // steps 2 to 4 undone, and the call returns the two that ran.
  r.Dialog(IDD_THUMB_PROGRESS, [](plat::Dialog& d) {
    d.OnTimer(1);
    d.OnTimer(1);
    return plat::IDCANCEL;  // Stop
  });
  EXPECT_EQ(RunThumbSteps(5, [&](int i) {
              ran.push_back(i);
              return true;
            }),
            2);
  EXPECT_EQ(ran, (std::vector<int>{0, 1}));
  // Confirms that the scripted dialog was really opened.
  EXPECT_TRUE(r.Done());
  // Nothing to do asks nothing.
  EXPECT_EQ(RunThumbSteps(0, [&](int i) {
              ran.push_back(i);
              return true;
            }),
            0);
}

}  // namespace
