// Views that are a list control (report rows) or a tree control. The
// control's notifications come back to the view (OnListNotify /
// OnTreeNotify), as the control's parent reflects them on Windows.
#pragma once

#include <memory>

#include "platform/framework/view.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/tree_ctrl.h"

namespace plat {

class ListView : public View {
 public:
  ListView();
  ~ListView() override;
  ListCtrl& GetListCtrl() { return *list_; }
  const ListCtrl& GetListCtrl() const { return *list_; }
  virtual void OnListNotify(ListNotify& notify);

 private:
  std::unique_ptr<ListCtrl> list_;
};

class TreeView : public View {
 public:
  TreeView();
  ~TreeView() override;
  TreeCtrl& GetTreeCtrl() { return *tree_; }
  const TreeCtrl& GetTreeCtrl() const { return *tree_; }
  virtual void OnTreeNotify(TreeNotify& notify);

 private:
  std::unique_ptr<TreeCtrl> tree_;
};

}  // namespace plat
