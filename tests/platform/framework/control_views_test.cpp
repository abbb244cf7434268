// List and tree views inside a splitter frame: the controls fill their
// panes and their notifications come back to the views.
#include <QTest>
#include <QTreeView>

#include "framework_fixture.h"
#include "platform/framework/control_views.h"
#include "platform/framework/window_host.h"
#include "platform/ui/qt_ui.h"

namespace fwtest {
namespace {

// Shows the document as a single row, its text and its length, and records the codes of the
// notifications that come back from the list control.
class RowsView : public plat::ListView {
 public:
  std::vector<int> codes;
  void OnInitialUpdate() override {
    // The columns are made before the base class runs, so that they exist when OnUpdate writes the
    // text of column 1.
    GetListCtrl().InsertColumn(0, "Description", plat::LVCFMT_LEFT, 120);
    GetListCtrl().InsertColumn(1, "Size", plat::LVCFMT_LEFT, 60);
    plat::ListView::OnInitialUpdate();
  }
  void OnUpdate(plat::View*, const plat::UpdateHint&, void*) override {
    plat::ListCtrl& list = GetListCtrl();
    // Each update rebuilds the list from nothing, which keeps the count at 1 however often it
    // runs. For the text "abc" the row reads "abc" and "3".
    list.DeleteAllItems();
    auto* doc = static_cast<NoteDoc*>(GetDocument());
    int row = list.InsertItem(0, doc->text);
    list.SetItemText(row, 1, std::to_string(doc->text.size()));
  }
  void OnListNotify(plat::ListNotify& n) override { codes.push_back(n.code); }
};

class LinksView : public plat::TreeView {
 public:
  std::vector<int> codes;
  // The content does not depend on the document. Clearing first keeps the tree at two items, the
  // root and its child.
  void OnUpdate(plat::View*, const plat::UpdateHint&, void*) override {
    plat::TreeCtrl& tree = GetTreeCtrl();
    tree.DeleteAllItems();
    plat::HTREEITEM root = tree.InsertItem("root");
    tree.InsertItem("child", 0, 0, root);
  }
  void OnTreeNotify(plat::TreeNotify& n) override { codes.push_back(n.code); }
};

class ReportFrame : public NoteFrame {
 public:
  // Puts a tree above a list and leaves c.newView unused, so the NoteView named in the template is
  // not created by this frame. A false result at any step reports that the client could not be
  // made.
  bool OnCreateClient(plat::CreateContext& c) override {
    if (!rows.CreateStatic(this, 2, 1)) return false;
    auto tree = [] { return std::unique_ptr<plat::View>(new LinksView); };
    auto list = [] { return std::unique_ptr<plat::View>(new RowsView); };
    // The height is split 2 : 1, multiplying before dividing to lose less to rounding: a height of
    // 400 gives 266 and 133.
    return rows.CreateView(0, 0, tree, {c.initialSize.cx, c.initialSize.cy * 2 / 3}, c) &&
           rows.CreateView(1, 0, list, {c.initialSize.cx, c.initialSize.cy / 3}, c);
  }
  plat::SplitterWnd rows;
};

TEST_F(FrameworkTest, ListAndTreeViewsShowTheDocumentAndReportBack) {
  app->AddDocTemplate(plat::DocTemplate::Make<NoteDoc, ReportFrame, NoteView>(29014));
  auto* doc = static_cast<NoteDoc*>(
      app->GetDocManager().GetTemplates().back()->OpenDocumentFile(MakeNote("rows.note", "abc")));
  ASSERT_NE(doc, nullptr);
  auto* frame = static_cast<ReportFrame*>(FrameOf(doc->GetFirstView()));
  // The casts double as a check of the layout: a pane holding another kind of view gives null and
  // stops the test at the assertion below.
  auto* tree = dynamic_cast<LinksView*>(frame->rows.GetPane(0, 0));
  auto* list = dynamic_cast<RowsView*>(frame->rows.GetPane(1, 0));
  ASSERT_TRUE(tree && list);
  EXPECT_EQ(list->GetListCtrl().GetItemCount(), 1);
  EXPECT_EQ(list->GetListCtrl().GetItemText(0, 1), "3");
  EXPECT_EQ(tree->GetTreeCtrl().GetCount(), 2);
  // The controls live inside the views' windows.
  EXPECT_TRUE(list->host()->isAncestorOf(plat::WidgetOf(list->GetListCtrl())));
  EXPECT_TRUE(tree->host()->isAncestorOf(plat::WidgetOf(tree->GetTreeCtrl())));

  // Edit appends to the text and updates the views, so the list shows the new text without being
  // asked to refresh.
  doc->Edit("defg");
  EXPECT_EQ(list->GetListCtrl().GetItemText(0, 0), "abcdefg");
  list->GetListCtrl().SetItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
  // Searched for instead of compared with a full list, because filling the control may have sent
  // other notifications before.
  EXPECT_NE(std::find(list->codes.begin(), list->codes.end(), plat::LVN_ITEMCHANGED), list->codes.end());
  tree->GetTreeCtrl().SelectItem(tree->GetTreeCtrl().GetRootItem());
  EXPECT_NE(std::find(tree->codes.begin(), tree->codes.end(), plat::TVN_SELCHANGED), tree->codes.end());
}

}  // namespace
}  // namespace fwtest
