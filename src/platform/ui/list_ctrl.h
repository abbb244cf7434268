#pragma once
// A list control in report mode: columns with headings, rows with a text per
// column, an image and item data, selection, sorting and label editing.
// Usable in dialogs (Dialog::GetListCtrl) and embedded in views.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/geometry.h"
#include "platform/ui/notify_codes.h"

namespace plat {

class ImageList;

constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2;
constexpr unsigned LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2;
constexpr int LVNI_ALL = 0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2;
constexpr int LVSIL_NORMAL = 0, LVSIL_SMALL = 1;

// A notification from the control. For LVN_ITEMCHANGED oldState/newState
// carry LVIS_ bits; for LVN_ENDLABELEDIT `text` is the new label and
// `cancelled` tells whether the edit was abandoned; for NM_RCLICK `point` is
// in the control's client pixels.
struct ListNotify {
  int code = 0;
  int item = -1;
  int subItem = 0;
  unsigned oldState = 0, newState = 0;
  Point point;
  std::string text;
  bool cancelled = false;
  unsigned key = 0;  // LVN_KEYDOWN: the virtual key (VK_DELETE_KEY for Delete)
};

class ListCtrl {
 public:
  ListCtrl();
  ~ListCtrl();
  ListCtrl(const ListCtrl&) = delete;
  ListCtrl& operator=(const ListCtrl&) = delete;

  // Columns.
  int InsertColumn(int column, std::string_view heading, int format = LVCFMT_LEFT, int width = 80);
  bool DeleteColumn(int column);
  int GetColumnCount() const;
  void SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;

  // Rows.
  int InsertItem(int index, std::string_view text, int image = -1);   // index of the new row
  bool DeleteItem(int index);
  void DeleteAllItems();
  int GetItemCount() const;
  bool SetItemText(int item, int subItem, std::string_view text);
  std::string GetItemText(int item, int subItem) const;
  // The text shown when the pointer rests on a cell (a shortened text's
  // whole form).
  bool SetItemTip(int item, int subItem, std::string_view text);
  bool SetItemData(int item, intptr_t data);
  intptr_t GetItemData(int item) const;
  bool SetItemImage(int item, int image);
  int GetItemImage(int item) const;

  // Selection and focus (LVIS_SELECTED, LVIS_FOCUSED). Programmatic changes
  // send LVN_ITEMCHANGED as the real control does.
  bool SetItemState(int item, unsigned state, unsigned mask);
  unsigned GetItemState(int item, unsigned mask) const;
  int GetNextItem(int start, int flags) const;   // -1 start = from the beginning
  int GetSelectedCount() const;
  bool EnsureVisible(int item);

  // Sorts the rows by `compare(data1, data2)` (negative, zero, positive) on item data.
  void SortItems(const std::function<int(intptr_t, intptr_t)>& compare);

  void SetImageList(ImageList* images, int which);   // not owned
  void SetEditLabels(bool editable);                 // LVS_EDITLABELS
  void SetSingleSelection(bool single);              // LVS_SINGLESEL
  void SetShowHeader(bool show);
  Rect GetClientRect() const;
  int HitTest(Point clientPoint) const;             // row under the point, -1 none

  void SetNotifyHandler(std::function<void(ListNotify&)> handler);
  // Simulated user actions (tests): a key pressed in the list, a click on a column heading.
  void UserKeyDown(unsigned key);
  void UserColumnClick(int column);

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
