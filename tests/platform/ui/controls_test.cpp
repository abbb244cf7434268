// List and tree controls, alone and inside a dialog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "platform/ui/tree_ctrl.h"

namespace {

using plat::ListCtrl;
using plat::TreeCtrl;

TEST(ListCtrlTest, ReportRowsColumnsAndSorting) {
  ListCtrl list;
  list.InsertColumn(0, "Description", plat::LVCFMT_LEFT, 120);
  list.InsertColumn(1, "Size", plat::LVCFMT_RIGHT, 60);
  const struct {
    const char* text;
    const char* size;
    intptr_t data;
  } rows[] = {{"cat", "3 KB", 30}, {"ant", "1 KB", 10}, {"bee", "2 KB", 20}};
  for (const auto& r : rows) {
    const int i = list.InsertItem(list.GetItemCount(), r.text, 0);
    list.SetItemText(i, 1, r.size);
    list.SetItemData(i, r.data);
  }
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetColumnWidth(0), 120);
  EXPECT_EQ(list.GetItemText(0, 1), "3 KB");

  // A column put in front moves the texts along.
  list.InsertColumn(0, "Name", plat::LVCFMT_LEFT, 50);
  EXPECT_EQ(list.GetColumnCount(), 3);
  EXPECT_EQ(list.GetItemText(0, 1), "cat");
  EXPECT_EQ(list.GetItemText(0, 2), "3 KB");
  EXPECT_EQ(list.GetColumnWidth(1), 120);
  list.DeleteColumn(0);
  EXPECT_EQ(list.GetItemText(0, 0), "cat");

  list.SetItemState(2, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
  list.SortItems([](intptr_t a, intptr_t b) { return static_cast<int>(a - b); });
  EXPECT_EQ(list.GetItemText(0, 0), "ant");
  EXPECT_EQ(list.GetItemText(2, 0), "cat");
  EXPECT_EQ(list.GetItemData(1), 20);
  EXPECT_EQ(list.GetNextItem(-1, plat::LVNI_SELECTED), 1);   // "bee" stays selected
  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_FALSE(list.DeleteItem(7));
  EXPECT_EQ(list.GetItemText(0, 0), "bee");
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
}

// Columns the program made too narrow show their texts from the first show
// on; a column wide enough keeps its width.
TEST(ListCtrlTest, NarrowColumnsStartWideEnoughForTheirTexts) {
  ListCtrl list;
  list.InsertColumn(0, "Filename", plat::LVCFMT_LEFT, 40);
  list.InsertColumn(1, "Title", plat::LVCFMT_LEFT, 400);
  const char* name = "/home/someone/site/pictures/a-rather-long-file-name.gif";
  list.InsertItem(0, name);
  list.SetItemText(0, 1, "GIF 256 color image");
  EXPECT_EQ(list.GetColumnWidth(0), 40);   // not shown yet: nothing to fit
  QWidget* tree = plat::WidgetOf(list);
  tree->resize(300, 200);
  tree->show();
  QApplication::processEvents();
  EXPECT_GE(list.GetColumnWidth(0), tree->fontMetrics().horizontalAdvance(name));
  EXPECT_EQ(list.GetColumnWidth(1), 400);
  // Rows added while it shows widen it again.
  const std::string longer = std::string(name) + "-and-more.gif";
  list.InsertItem(1, longer);
  QApplication::processEvents();
  EXPECT_GE(list.GetColumnWidth(0), tree->fontMetrics().horizontalAdvance(QString::fromStdString(longer)));
  tree->hide();
}

TEST(ListCtrlTest, SelectionChangesAreReported) {
  ListCtrl list;
  list.InsertColumn(0, "Name");
  for (const char* s : {"a", "b", "c"}) list.InsertItem(list.GetItemCount(), s);
  std::vector<plat::ListNotify> seen;
  list.SetNotifyHandler([&](plat::ListNotify& n) { seen.push_back(n); });
  list.SetItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, plat::LVN_ITEMCHANGED);
  EXPECT_EQ(seen[0].item, 1);
  EXPECT_EQ(seen[0].oldState, 0u);
  EXPECT_EQ(seen[0].newState, plat::LVIS_SELECTED);
  seen.clear();
  list.SetItemState(-1, 0, plat::LVIS_SELECTED);   // all rows
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].newState, 0u);
  EXPECT_EQ(list.GetSelectedCount(), 0);
  // A user's selection in the widget is reported the same way.
  seen.clear();
  auto* tree = static_cast<QTreeWidget*>(plat::WidgetOf(list));
  tree->topLevelItem(2)->setSelected(true);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().item, 2);
}

// Rows inserted around a selected one report nothing; the selected row's
// next change is reported at its new place.
TEST(ListCtrlTest, InsertedRowsKeepTheSelectionQuiet) {
  ListCtrl list;
  list.InsertColumn(0, "Name");
  for (const char* s : {"a", "b", "c"}) list.InsertItem(list.GetItemCount(), s);
  list.SetItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
  std::vector<plat::ListNotify> seen;
  list.SetNotifyHandler([&](plat::ListNotify& n) { seen.push_back(n); });
  list.InsertItem(0, "first");
  list.InsertItem(list.GetItemCount(), "last");
  EXPECT_TRUE(seen.empty());
  list.SetItemState(-1, 0, plat::LVIS_SELECTED);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].item, 2);
  EXPECT_EQ(list.GetItemText(2, 0), "b");
  EXPECT_EQ(seen[0].oldState & plat::LVIS_SELECTED, plat::LVIS_SELECTED);
  EXPECT_EQ(seen[0].newState & plat::LVIS_SELECTED, 0u);
}

TEST(ListCtrlTest, EditedLabelsAreReported) {
  ListCtrl list;
  list.InsertColumn(0, "Description");
  list.InsertItem(0, "old");
  std::vector<plat::ListNotify> seen;
  list.SetNotifyHandler([&](plat::ListNotify& n) { seen.push_back(n); });
  auto* tree = static_cast<QTreeWidget*>(plat::WidgetOf(list));
  tree->topLevelItem(0)->setText(0, "typed");   // without label editing: nothing
  EXPECT_TRUE(seen.empty());
  list.SetEditLabels(true);
  list.SetItemText(0, 0, "program");            // the program's own change: nothing
  EXPECT_TRUE(seen.empty());
  tree->topLevelItem(0)->setText(0, "user");    // what the in-place editor does
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, plat::LVN_ENDLABELEDIT);
  EXPECT_EQ(seen[0].item, 0);
  EXPECT_EQ(seen[0].text, "user");
}

// Only the label (the first column) is edited in place: a click on another
// column of a selected row opened an editor there, and what was typed stayed
// on screen while the program never heard of it.
TEST(ListCtrlTest, OnlyTheLabelColumnIsEditedInPlace) {
  ListCtrl list;
  list.InsertColumn(0, "Description");
  list.InsertColumn(1, "Width");
  list.InsertItem(0, "label");
  list.SetItemText(0, 1, "60");
  list.SetEditLabels(true);
  auto* tree = static_cast<QTreeWidget*>(plat::WidgetOf(list));
  tree->resize(300, 200);
  tree->show();
  QApplication::processEvents();
  auto editorOpens = [&](int column) {
    tree->edit(tree->model()->index(0, column));
    QApplication::processEvents();
    QLineEdit* editor = tree->viewport()->findChild<QLineEdit*>();
    const bool open = editor && editor->isVisible();
    if (open) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(editor, &escape);
      QApplication::processEvents();
    }
    return open;
  };
  EXPECT_FALSE(editorOpens(1));
  EXPECT_TRUE(editorOpens(0));
  tree->hide();
}

// A click on a row that is selected among others selects that row alone, as
// the list control does: the in-place editor opened on it and the other rows
// stayed selected, so a command on the selection took them all. A click on
// the one selected row still edits its label.
TEST(ListCtrlTest, AClickOnARowSelectedAmongOthersSelectsItAlone) {
  ListCtrl list;
  list.InsertColumn(0, "Description");
  for (const char* s : {"a", "b", "c"}) list.InsertItem(list.GetItemCount(), s);
  list.SetEditLabels(true);
  auto* tree = static_cast<QTreeWidget*>(plat::WidgetOf(list));
  tree->resize(300, 200);
  tree->show();
  QApplication::processEvents();
  list.SetItemState(-1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
  ASSERT_EQ(list.GetSelectedCount(), 3);
  const QPoint second = tree->visualItemRect(tree->topLevelItem(1)).center();
  auto editor = [tree] {
    QLineEdit* e = tree->viewport()->findChild<QLineEdit*>();
    return e && e->isVisible();
  };

  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  QApplication::processEvents();
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(list.GetNextItem(-1, plat::LVNI_SELECTED), 1);

  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  EXPECT_TRUE(QTest::qWaitFor(editor, 5000));
  EXPECT_EQ(list.GetSelectedCount(), 1);
  tree->hide();
}

// The second press of a double click reaches the list also when its rows
// changed after the first press (here the owner refills the list when a row
// is selected): it is a press on the row now under the pointer, as any
// press is.
TEST(ListCtrlTest, ADoubleClickReachesTheListAfterItsRowsChanged) {
  ListCtrl list;
  list.InsertColumn(0, "Name");
  for (const char* s : {"a", "b", "c"}) list.InsertItem(list.GetItemCount(), s);
  bool refilled = false;
  list.SetNotifyHandler([&](plat::ListNotify& n) {
    if (refilled || n.code != plat::LVN_ITEMCHANGED || !(n.newState & plat::LVIS_SELECTED)) return;
    refilled = true;
    list.DeleteAllItems();
    for (const char* s : {"x", "y", "z"}) list.InsertItem(list.GetItemCount(), s);
  });
  auto* tree = static_cast<QTreeWidget*>(plat::WidgetOf(list));
  tree->resize(300, 200);
  tree->show();
  QApplication::processEvents();
  const QPoint first = tree->visualItemRect(tree->topLevelItem(0)).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, first);
  QApplication::processEvents();
  ASSERT_TRUE(refilled);
  ASSERT_EQ(list.GetSelectedCount(), 0);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, first);
  QApplication::processEvents();
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(list.GetNextItem(-1, plat::LVNI_SELECTED), 0);
  tree->hide();
}

TEST(ListCtrlTest, ImagesComeFromAnImageList) {
  plat::ImageList images(16, 16);
  std::vector<uint8_t> red(4 * 4 * 3);
  for (size_t i = 0; i < red.size(); i += 3) red[i + 2] = 255;
  EXPECT_EQ(images.AddBgrRows(4, 4, red.data()), 0);
  EXPECT_EQ(images.AddBitmapStrip("/no/such.bmp", plat::RGB(255, 255, 255)), 0);
  ListCtrl list;
  list.InsertColumn(0, "Name");
  list.SetImageList(&images, plat::LVSIL_SMALL);
  list.InsertItem(0, "x", 0);
  auto* tree = static_cast<QTreeWidget*>(plat::WidgetOf(list));
  const QImage icon = tree->topLevelItem(0)->icon(0).pixmap(16, 16).toImage();
  EXPECT_EQ(icon.pixelColor(8, 8), QColor(255, 0, 0));
}

TEST(TreeCtrlTest, ItemsChildrenAndNavigation) {
  TreeCtrl tree;
  plat::HTREEITEM root = tree.InsertItem("index.htm", 0, 0);
  plat::HTREEITEM b = tree.InsertItem("b.htm", 0, 0, root);
  plat::HTREEITEM a = tree.InsertItem("a.htm", 0, 0, root, plat::TVI_FIRST);
  plat::HTREEITEM c = tree.InsertItem("c.gif", 3, 3, root, b);
  plat::HTREEITEM part = tree.InsertItem("#part", 0, 0, a);
  tree.SetItemData(b, 42);
  EXPECT_EQ(tree.GetCount(), 5);
  EXPECT_EQ(tree.GetRootItem(), root);
  EXPECT_EQ(tree.GetChildItem(root), a);
  EXPECT_EQ(tree.GetNextSiblingItem(a), b);
  EXPECT_EQ(tree.GetNextSiblingItem(b), c);
  EXPECT_EQ(tree.GetNextSiblingItem(c), nullptr);
  EXPECT_EQ(tree.GetPrevSiblingItem(b), a);
  EXPECT_EQ(tree.GetParentItem(part), a);
  EXPECT_EQ(tree.GetParentItem(root), nullptr);
  EXPECT_EQ(tree.GetItemData(b), 42);
  int image = 0, selected = 0;
  EXPECT_TRUE(tree.GetItemImage(c, image, selected));
  EXPECT_EQ(image, 3);
  EXPECT_TRUE(tree.ItemHasChildren(a));

  tree.Expand(root, plat::TVE_EXPAND);
  EXPECT_TRUE(tree.IsExpanded(root));
  tree.Expand(root, plat::TVE_TOGGLE);
  EXPECT_FALSE(tree.IsExpanded(root));
  EXPECT_TRUE(tree.EnsureVisible(part));   // opens its ancestors
  EXPECT_TRUE(tree.IsExpanded(a));

  // Deleting an item takes its children, and their handles stop working.
  EXPECT_TRUE(tree.DeleteItem(a));
  EXPECT_EQ(tree.GetCount(), 3);
  EXPECT_EQ(tree.GetItemText(part), "");
  EXPECT_FALSE(tree.SetItemText(part, "x"));
  EXPECT_EQ(tree.GetChildItem(root), b);
  tree.DeleteAllItems();
  EXPECT_EQ(tree.GetCount(), 0);
  EXPECT_EQ(tree.GetRootItem(), nullptr);
}

// An item can promise children and make them when it is first opened, by
// the user or by a call, inside or below the item opened.
TEST(TreeCtrlTest, ChildrenMadeWhenAnItemIsOpened) {
  TreeCtrl tree;
  plat::HTREEITEM root = tree.InsertItem("index.htm", 0, 0);
  plat::HTREEITEM later = tree.InsertItem("a.htm", 0, 0, root);
  EXPECT_FALSE(tree.ItemHasChildren(later));
  EXPECT_TRUE(tree.SetItemHasChildren(later, true));
  EXPECT_TRUE(tree.ItemHasChildren(later));
  EXPECT_EQ(tree.GetChildItem(later), nullptr);
  int made = 0;
  tree.SetNotifyHandler([&](plat::TreeNotify& n) {
    if (n.code != plat::TVN_ITEMEXPANDED || n.item != later || !tree.IsExpanded(later) || tree.GetChildItem(later))
      return;
    ++made;
    tree.InsertItem("b.htm", 0, 0, later);
  });
  tree.Expand(root, plat::TVE_EXPAND);
  EXPECT_EQ(made, 0);
  tree.Expand(later, plat::TVE_EXPAND);   // under a collapsed or shown parent alike
  EXPECT_EQ(made, 1);
  EXPECT_EQ(tree.GetItemText(tree.GetChildItem(later)), "b.htm");
  tree.Expand(later, plat::TVE_COLLAPSE);
  tree.Expand(later, plat::TVE_EXPAND);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(tree.GetCount(), 3);
}

// An item shows its image from the image list, its selected image while it
// is the current item, and the images it is given later; a tree built with
// redraw off shows the same pictures.
TEST(TreeCtrlTest, ItemsShowTheirImagesAndTheSelectedImageWhileSelected) {
  plat::ImageList images(16, 16);
  std::vector<uint8_t> red(4 * 4 * 3), blue(4 * 4 * 3), green(4 * 4 * 3);
  for (size_t i = 0; i < red.size(); i += 3) red[i + 2] = 255, blue[i] = 255, green[i + 1] = 255;
  ASSERT_EQ(images.AddBgrRows(4, 4, red.data()), 0);
  ASSERT_EQ(images.AddBgrRows(4, 4, blue.data()), 1);
  ASSERT_EQ(images.AddBgrRows(4, 4, green.data()), 2);
  for (bool redraw : {true, false}) {
    SCOPED_TRACE(redraw ? "redraw on" : "built with redraw off");
    TreeCtrl tree;
    auto* widget = static_cast<QTreeWidget*>(plat::WidgetOf(tree));
    plat::HTREEITEM early = tree.InsertItem("early", 0, 1);   // before the image list
    tree.SetImageList(&images);
    tree.SetRedraw(redraw);
    plat::HTREEITEM root = tree.InsertItem("index.htm", 0, 1);
    plat::HTREEITEM a = tree.InsertItem("a.htm", 2, 1, root);
    tree.SetRedraw(true);
    auto colour = [](plat::HTREEITEM item) {
      return reinterpret_cast<QTreeWidgetItem*>(item)->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    EXPECT_EQ(colour(early), QColor(255, 0, 0));
    EXPECT_EQ(colour(root), QColor(255, 0, 0));
    EXPECT_EQ(colour(a), QColor(0, 255, 0));
    EXPECT_TRUE(widget->model()->index(0, 0).data(Qt::DecorationRole).canConvert<QIcon>());
    tree.SelectItem(a);
    EXPECT_EQ(colour(a), QColor(0, 0, 255));
    tree.SelectItem(root);
    EXPECT_EQ(colour(a), QColor(0, 255, 0));
    EXPECT_EQ(colour(root), QColor(0, 0, 255));
    EXPECT_TRUE(tree.SetItemImage(a, 1, 2));
    EXPECT_EQ(colour(a), QColor(0, 0, 255));
    int image = -1, selected = -1;
    EXPECT_TRUE(tree.GetItemImage(a, image, selected));
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(tree.GetItemData(a), 0);
  }
}

// With redraw off a tree is built out of sight and appears, in order, when
// redraw is on again; deleting a waiting item or all items leaves nothing.
TEST(TreeCtrlTest, ATreeBuiltWithRedrawOffAppearsWhole) {
  TreeCtrl tree;
  tree.InsertItem("before", 0, 0);
  tree.SetRedraw(false);
  plat::HTREEITEM root = tree.InsertItem("index.htm", 0, 0);
  plat::HTREEITEM a = tree.InsertItem("a.htm", 0, 0, root);
  tree.InsertItem("b.htm", 0, 0, root, a);
  plat::HTREEITEM gone = tree.InsertItem("gone", 0, 0);
  EXPECT_TRUE(tree.DeleteItem(gone));
  EXPECT_EQ(tree.GetCount(), 1);  // not shown yet
  tree.SetRedraw(true);
  EXPECT_EQ(tree.GetCount(), 4);
  EXPECT_EQ(tree.GetNextSiblingItem(tree.GetRootItem()), root);
  EXPECT_EQ(tree.GetChildItem(root), a);
  EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(a)), "b.htm");
  EXPECT_EQ(tree.GetNextSiblingItem(root), nullptr);
  tree.SetRedraw(false);
  plat::HTREEITEM waiting = tree.InsertItem("waiting", 0, 0);
  tree.DeleteAllItems();
  EXPECT_EQ(tree.GetItemText(waiting), "");
  tree.SetRedraw(true);
  EXPECT_EQ(tree.GetCount(), 0);
}

TEST(TreeCtrlTest, SelectionIsReported) {
  TreeCtrl tree;
  plat::HTREEITEM root = tree.InsertItem("root");
  plat::HTREEITEM child = tree.InsertItem("child", 0, 0, root);
  std::vector<plat::TreeNotify> seen;
  tree.SetNotifyHandler([&](plat::TreeNotify& n) { seen.push_back(n); });
  EXPECT_TRUE(tree.SelectItem(root));
  EXPECT_TRUE(tree.SelectItem(child));
  EXPECT_EQ(tree.GetSelectedItem(), child);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].code, plat::TVN_SELCHANGED);
  EXPECT_EQ(seen[1].item, child);
  EXPECT_EQ(seen[1].oldItem, root);
}

// Items inserted in one step stand in their order where asked, with their
// pictures and their promise of children; with redraw off they appear with
// the rest, and labels changed meanwhile read back at once.
TEST(TreeCtrlTest, ItemsInsertedInOneStepAndLabelsChangedOutOfSight) {
  TreeCtrl tree;
  plat::HTREEITEM root = tree.InsertItem("index.htm");
  plat::HTREEITEM a = tree.InsertItem("a.htm", 0, 0, root);
  tree.InsertItem("z.htm", 0, 0, root, a);
  const std::vector<plat::HTREEITEM> made = tree.InsertItems(root, {{"b.htm", 1, 2, false}, {"c.htm", 3, 3, true}}, a);
  ASSERT_EQ(made.size(), 2u);
  const std::vector<plat::HTREEITEM> first = tree.InsertItems(root, {{"0.htm"}}, plat::TVI_FIRST);
  std::vector<std::string> labels;
  for (plat::HTREEITEM c = tree.GetChildItem(root); c; c = tree.GetNextSiblingItem(c)) labels.push_back(tree.GetItemText(c));
  EXPECT_EQ(labels, (std::vector<std::string>{"0.htm", "a.htm", "b.htm", "c.htm", "z.htm"}));
  int image = 0, selected = 0;
  EXPECT_TRUE(tree.GetItemImage(made[0], image, selected));
  EXPECT_EQ(image, 1);
  EXPECT_EQ(selected, 2);
  EXPECT_FALSE(tree.ItemHasChildren(made[0]));
  EXPECT_TRUE(tree.ItemHasChildren(made[1]));
  EXPECT_EQ(tree.GetChildItem(made[1]), nullptr);
  EXPECT_EQ(tree.GetParentItem(first[0]), root);
  EXPECT_TRUE(tree.InsertItems(reinterpret_cast<plat::HTREEITEM>(&labels), {{"x"}}).empty());

  tree.SetRedraw(false);
  const std::vector<plat::HTREEITEM> top = tree.InsertItems(plat::TVI_ROOT, {{"one"}, {"two"}});
  EXPECT_TRUE(tree.SetItemText(made[0], "b.htm, Page B"));
  EXPECT_EQ(tree.GetItemText(made[0]), "b.htm, Page B");
  tree.SetRedraw(true);
  EXPECT_EQ(tree.GetNextSiblingItem(root), top[0]);
  EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(top[0])), "two");
  EXPECT_EQ(tree.GetCount(), 8);
}

// Items made with their label by callback ask it whenever it is shown or
// read: a change of every label redraws the rows that show, asking only
// theirs; a label set on such an item stays as set.
TEST(TreeCtrlTest, LabelsByCallbackAreAskedAsTheyShow) {
  TreeCtrl tree;
  auto* widget = static_cast<QTreeWidget*>(plat::WidgetOf(tree));
  widget->resize(300, 200);
  widget->show();
  std::string suffix = "";
  int asked = 0;
  tree.SetTextCallback([&](plat::HTREEITEM item) {
    ++asked;
    return std::to_string(tree.GetItemData(item)) + suffix;
  });
  plat::HTREEITEM root = tree.InsertItem("root");
  std::vector<plat::TreeItemInit> inits(1000);
  for (plat::TreeItemInit& init : inits) init.textByCallback = true;
  const std::vector<plat::HTREEITEM> made = tree.InsertItems(root, inits);
  for (size_t i = 0; i < made.size(); ++i) tree.SetItemData(made[i], static_cast<intptr_t>(i));
  tree.Expand(root, plat::TVE_EXPAND);
  EXPECT_EQ(tree.GetItemText(made[7]), "7");
  QApplication::processEvents();
  suffix = ", titled";
  asked = 0;
  tree.RefreshCallbackTexts();
  widget->repaint();
  EXPECT_GT(asked, 0);
  EXPECT_LT(asked, 100);
  EXPECT_EQ(tree.GetItemText(made[999]), "999, titled");
  EXPECT_EQ(reinterpret_cast<QTreeWidgetItem*>(made[3])->text(0), "3, titled");
  EXPECT_TRUE(tree.SetItemText(made[3], "set"));
  suffix = "";
  EXPECT_EQ(tree.GetItemText(made[3]), "set");
  EXPECT_EQ(tree.GetItemText(made[4]), "4");
  tree.SetTextCallback(nullptr);
  EXPECT_EQ(tree.GetItemText(made[4]), "");
  EXPECT_EQ(tree.GetItemText(root), "root");
}

// Items inserted later stand in no branch until placed, then follow their
// parent's children in the order inserted; those of a parent deleted
// meanwhile go with it.
TEST(TreeCtrlTest, ItemsHeldForLaterJoinTheirBranchesWhenPlaced) {
  TreeCtrl tree;
  plat::HTREEITEM root = tree.InsertItem("root");
  plat::HTREEITEM a = tree.InsertItem("a", 0, 0, root);
  plat::HTREEITEM b = tree.InsertItem("b", 0, 0, root);
  const std::vector<plat::HTREEITEM> underA = tree.InsertItemsLater(a, {{"a1"}, {"a2"}});
  const std::vector<plat::HTREEITEM> underB = tree.InsertItemsLater(b, {{"b1"}});
  tree.InsertItemsLater(root, {{"c"}});
  ASSERT_EQ(underA.size(), 2u);
  EXPECT_TRUE(tree.HasHeldItems());
  EXPECT_EQ(tree.GetChildItem(a), nullptr);
  EXPECT_EQ(tree.GetParentItem(underA[0]), nullptr);
  tree.InsertItem("a0", 0, 0, a);
  EXPECT_TRUE(tree.DeleteItem(b));
  EXPECT_EQ(tree.GetItemText(underB[0]), "");   // gone with its parent
  tree.PlaceHeldItems();
  EXPECT_FALSE(tree.HasHeldItems());
  std::vector<std::string> labels;
  std::function<void(plat::HTREEITEM, const std::string&)> walk = [&](plat::HTREEITEM item, const std::string& indent) {
    for (; item; item = tree.GetNextSiblingItem(item)) {
      labels.push_back(indent + tree.GetItemText(item));
      walk(tree.GetChildItem(item), indent + " ");
    }
  };
  walk(tree.GetRootItem(), "");
  EXPECT_EQ(labels, (std::vector<std::string>{"root", " a", "  a0", "  a1", "  a2", " c"}));
  EXPECT_EQ(tree.GetParentItem(underA[1]), a);
  tree.InsertItemsLater(a, {{"a3"}});
  tree.DeleteAllItems();
  EXPECT_FALSE(tree.HasHeldItems());
  EXPECT_EQ(tree.GetCount(), 0);
}

// A row hundreds of levels deep is opened to, scrolled to and drawn with its
// name in the window.
TEST(TreeCtrlTest, ARowManyLevelsDeepIsShownWithItsName) {
  TreeCtrl tree;
  tree.ModifyStyle(0, plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT);
  auto* widget = static_cast<QTreeWidget*>(plat::WidgetOf(tree));
  widget->resize(300, 200);
  widget->show();
  plat::HTREEITEM at = tree.InsertItem("level 0");
  std::vector<plat::HTREEITEM> chain{at};
  for (int level = 1; level < 400; ++level) {
    const std::vector<plat::HTREEITEM> made =
        tree.InsertItems(at, {{"level " + std::to_string(level), 0, 0, level < 399}, {"beside"}});
    at = made[0];
    chain.push_back(at);
  }
  EXPECT_TRUE(tree.EnsureVisible(at));
  EXPECT_TRUE(tree.SelectItem(at));
  for (size_t i = 0; i + 1 < chain.size(); ++i) EXPECT_TRUE(tree.IsExpanded(chain[i])) << i;
  QApplication::processEvents();
  auto* item = reinterpret_cast<QTreeWidgetItem*>(at);
  const QRect row = widget->visualItemRect(item);
  EXPECT_TRUE(widget->viewport()->rect().intersects(row));
  EXPECT_GE(row.left(), 0);
  EXPECT_LE(row.left() + widget->iconSize().width() + widget->fontMetrics().horizontalAdvance(item->text(0)),
            widget->viewport()->width());
  const QImage shot = widget->grab().toImage();
  EXPECT_FALSE(shot.isNull());
}

// The control lays its rows out itself (in one pass, for deep branches): it
// shows the rows a plain QTreeWidget of the same items shows, at the same
// places, with the same branch marks and buttons: opened and closed
// branches, an opened branch inside a closed one, a row hidden, a button on
// an item without children yet, last children and deep ones.
TEST(TreeCtrlTest, RowsAreLaidOutAsAPlainTreeWidgetLaysThemOut) {
  TreeCtrl tree;
  tree.ModifyStyle(0, plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT);
  auto* ours = static_cast<QTreeWidget*>(plat::WidgetOf(tree));
  QTreeWidget plain;
  plain.setHeaderHidden(true);
  plain.setUniformRowHeights(true);
  // Each item: its label, its parent's number (-1: top level), opened, hidden, a button without children.
  struct Row {
    const char* label;
    int parent;
    bool open = false, hidden = false, button = false;
  };
  const Row rows[] = {
      {"site", -1, true},      {"a", 0, true},           {"a1", 1},          {"a2", 1, false, true},
      {"a3", 1, true},         {"a31", 4},               {"a32", 4, true},   {"a321", 6},
      {"b", 0},                {"b1", 8, true},          {"b11", 9},         {"c", 0, false, false, true},
      {"d", 0, true},          {"d1", 12, false, true},  {"other", -1},      {"last", -1, true},
      {"last1", 15},
  };
  std::vector<plat::HTREEITEM> made;
  std::vector<QTreeWidgetItem*> peers;
  for (const Row& r : rows) {
    const plat::HTREEITEM parent = r.parent < 0 ? plat::TVI_ROOT : made[static_cast<size_t>(r.parent)];
    made.push_back(tree.InsertItem(r.label, 0, 0, parent));
    auto* peer = new QTreeWidgetItem(QStringList{QString::fromLatin1(r.label)});
    if (r.parent < 0) plain.addTopLevelItem(peer);
    else peers[static_cast<size_t>(r.parent)]->addChild(peer);
    peers.push_back(peer);
  }
  for (size_t i = 0; i < std::size(rows); ++i) {
    if (rows[i].button) {
      tree.SetItemHasChildren(made[i], true);
      peers[i]->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (rows[i].hidden) reinterpret_cast<QTreeWidgetItem*>(made[i])->setHidden(true), peers[i]->setHidden(true);
    if (rows[i].open) tree.Expand(made[i], plat::TVE_EXPAND), peers[i]->setExpanded(true);
  }
  // A style that draws the branch lines, which follow the siblings below each row.
  std::unique_ptr<QStyle> lines(QStyleFactory::create("Windows"));
  ASSERT_NE(lines, nullptr);
  for (QTreeWidget* w : {ours, &plain}) {
    w->setStyle(lines.get());
    w->setGeometry(0, 0, 200, 160);
    w->show();
    w->doItemsLayout();
  }
  QApplication::processEvents();
  std::vector<std::string> shown;
  for (QModelIndex a = ours->model()->index(0, 0), b = plain.model()->index(0, 0); a.isValid() || b.isValid();
       a = ours->indexBelow(a), b = plain.indexBelow(b)) {
    ASSERT_TRUE(a.isValid() && b.isValid());
    shown.push_back(a.data().toString().toStdString());
    EXPECT_EQ(a.data(), b.data());
    EXPECT_EQ(ours->visualRect(a), plain.visualRect(b)) << shown.back();
    EXPECT_EQ(ours->isExpanded(a), plain.isExpanded(b)) << shown.back();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"site", "a", "a1", "a3", "a31", "a32", "a321", "b", "c", "d", "other",
                                             "last", "last1"}));
  // Scrolled to the end, too: the rows' count sets the scroll range.
  for (bool end : {false, true}) {
    if (end) ours->scrollToBottom(), plain.scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(ours->verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
    EXPECT_TRUE(ours->grab().toImage() == plain.grab().toImage()) << (end ? "at the end" : "at the top");
  }
}

const char* kListDialog = R"({
  "id": 9100, "caption": "Lists", "size": [160, 100],
  "controls": [
    {"id": 1200, "kind": "listctrl", "rect": [5, 5, 100, 60], "styles": ["tabstop"]},
    {"id": 1201, "kind": "treectrl", "rect": [5, 70, 100, 25], "styles": ["tabstop", "hasbuttons", "linesatroot"]},
    {"id": 1, "kind": "defbutton", "text": "OK", "rect": [110, 5, 45, 14], "styles": ["tabstop"]}
  ]})";

class CListDlg : public plat::Dialog {
 public:
  CListDlg() : Dialog(9100) { EXPECT_TRUE(plat::RegisterDialogTemplate(kListDialog)); }
  std::vector<std::pair<int, int>> commands;
  bool OnInitDialog() override {
    plat::ListCtrl* list = GetListCtrl(1200);
    list->InsertColumn(0, "File");
    list->InsertItem(0, "a.gif");
    GetTreeCtrl(1201)->InsertItem("site");
    return Dialog::OnInitDialog();
  }
  void OnCommand(int id, int code) override {
    commands.emplace_back(id, code);
    Dialog::OnCommand(id, code);
  }
};

TEST(ListCtrlTest, ControlsInsideADialogNotifyIt) {
  CListDlg dlg;
  plat::Responder r;
  r.Dialog(9100, [&dlg](plat::Dialog& d) {
    EXPECT_EQ(d.GetListCtrl(1201), nullptr);
    EXPECT_EQ(d.GetTreeCtrl(1201)->GetCount(), 1);
    d.GetListCtrl(1200)->SetItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    d.GetTreeCtrl(1201)->SelectItem(d.GetTreeCtrl(1201)->GetRootItem());
    EXPECT_NE(std::find(dlg.commands.begin(), dlg.commands.end(), std::make_pair(1200, plat::LVN_ITEMCHANGED)),
              dlg.commands.end());
    EXPECT_NE(std::find(dlg.commands.begin(), dlg.commands.end(), std::make_pair(1201, plat::TVN_SELCHANGED)),
              dlg.commands.end());
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
}

}  // namespace
