#pragma once
// A tree control: items with children, images, item data, expansion and
// selection. Usable in dialogs (Dialog::GetTreeCtrl) and embedded in views.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/ui/notify_codes.h"

namespace plat {

class ImageList;

struct TreeItemTag;
using HTREEITEM = TreeItemTag*;   // null = no item
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));

constexpr int TVE_COLLAPSE = 1, TVE_EXPAND = 2, TVE_TOGGLE = 3;
constexpr unsigned TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4;
constexpr int TVSIL_NORMAL = 0;

struct TreeNotify {
  int code = 0;                  // TVN_SELCHANGED, TVN_ITEMEXPANDED, NM_DBLCLK, NM_RCLICK, NM_CLICK
  HTREEITEM item = nullptr;      // the new selection, the item expanded, or the item hit
  HTREEITEM oldItem = nullptr;   // TVN_SELCHANGED: the previous selection
  Point point;                   // client pixels for clicks
};

// One item of a bulk insertion (TreeCtrl::InsertItems).
struct TreeItemInit {
  std::string text;
  int image = 0, selectedImage = 0;
  bool hasChildren = false;   // shows the expand button before its children exist
  // The label is not kept but asked of the text callback (SetTextCallback)
  // each time it is shown or read: a large tree whose labels all change at
  // once then draws again only the rows that show.
  bool textByCallback = false;
};

class TreeCtrl {
 public:
  TreeCtrl();
  ~TreeCtrl();
  TreeCtrl(const TreeCtrl&) = delete;
  TreeCtrl& operator=(const TreeCtrl&) = delete;

  HTREEITEM InsertItem(std::string_view text, int image = 0, int selectedImage = 0,
                       HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
  // Inserts `items`, in their order, under `parent` after `insertAfter` in
  // one step (a large tree fills a branch without the view following each
  // item); returns their handles in the same order.
  std::vector<HTREEITEM> InsertItems(HTREEITEM parent, const std::vector<TreeItemInit>& items,
                                     HTREEITEM insertAfter = TVI_LAST);
  // Makes `items` now and puts them under `parent`, after its children,
  // only at PlaceHeldItems: a large tree grows by many branches with one
  // layout of the view rather than one a branch. Until then they stand in
  // no branch (and go with their parent).
  std::vector<HTREEITEM> InsertItemsLater(HTREEITEM parent, const std::vector<TreeItemInit>& items);
  // Every item held by InsertItemsLater goes into its branch, in the order
  // inserted.
  void PlaceHeldItems();
  bool HasHeldItems() const;
  bool DeleteItem(HTREEITEM item);
  void DeleteAllItems();
  int GetCount() const;

  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  // True when the item has children or shows that it will have them.
  bool ItemHasChildren(HTREEITEM item) const;
  // Shows the item's expand button before its children exist, so that a large
  // tree can make an item's children when the user first opens it (on
  // TVN_ITEMEXPANDED).
  bool SetItemHasChildren(HTREEITEM item, bool children);

  std::string GetItemText(HTREEITEM item) const;
  bool SetItemText(HTREEITEM item, std::string_view text);
  bool SetItemData(HTREEITEM item, intptr_t data);
  intptr_t GetItemData(HTREEITEM item) const;
  bool SetItemImage(HTREEITEM item, int image, int selectedImage);
  bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;

  bool Expand(HTREEITEM item, int code);
  bool IsExpanded(HTREEITEM item) const;
  HTREEITEM GetSelectedItem() const;
  bool SelectItem(HTREEITEM item);        // sends TVN_SELCHANGED when it changes
  bool EnsureVisible(HTREEITEM item);
  HTREEITEM HitTest(Point clientPoint) const;

  void SetImageList(ImageList* images, int which = TVSIL_NORMAL);   // not owned
  void ModifyStyle(unsigned remove, unsigned add);                  // TVS_ bits
  unsigned GetStyle() const;
  Rect GetClientRect() const;

  void SetNotifyHandler(std::function<void(TreeNotify&)> handler);
  // The labels of the items made with `textByCallback`; the callback's
  // labels changed: RefreshCallbackTexts draws again what shows.
  void SetTextCallback(std::function<std::string(HTREEITEM)> callback);
  void RefreshCallbackTexts();

  // Bulk building: while redraw is off, new top-level items (with all that is
  // inserted below them) stay out of the control, appended in order, so a
  // large tree is built without updating the view item by item. The control
  // shows them, and its queries see them, when redraw is on again.
  void SetRedraw(bool redraw);

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
