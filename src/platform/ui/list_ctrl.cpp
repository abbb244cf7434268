// Report-mode list control over a QTreeWidget with one top-level item per row.
#include "platform/ui/list_ctrl.h"

#include <QHeaderView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

#include "platform/ui/image_list.h"
#include "platform/ui/qt_ui.h"

namespace plat {
namespace {
// The caller's value, the image index and the last reported state sit in column 0 of each row, so
// they travel with the row when it is sorted.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kStateRole = Qt::UserRole + 2;   // LVIS_ bits last reported

// The tree makes every column of an editable row editable; a list control
// edits only its labels, the first column.
class LabelEditDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // A null editor means that the cell is not edited.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return index.column() == 0 ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
  }
};

// A click on a row selected among others selects that row alone, as the
// list control does; only a click on the one selected row edits its label.
// (The tree would start the edit and leave the other rows selected, so a
// command on the selection would still take them all.)
class ListTree : public QTreeWidget {
 public:
  using QTreeWidget::edit;

 protected:
  // Only the click trigger is held back; with several rows selected the edit key still opens the
  // editor.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (trigger == SelectedClicked && selectionModel() && selectionModel()->selectedRows().size() > 1) return false;
    return QTreeWidget::edit(index, trigger, event);
  }
};

}  // namespace

struct ListCtrl::Impl {
  // Becomes null when the tree's parent destroys it first; the methods then return their empty or
  // failure values.
  QPointer<QTreeWidget> tree;
  QPointer<QObject> keyFilter;  // goes with the control: the tree may outlive it
  // Indexed by LVSIL_ value. The lists are not owned and must live as long as rows may take icons
  // from them.
  ImageList* images[2] = {nullptr, nullptr};
  std::function<void(ListNotify&)> handler;
  std::unique_ptr<QObject> guard = std::make_unique<QObject>();   // context of the connections
  // Above 0 while the program itself changes rows or columns, so the tree's signals are not
  // reported as the user's doing. It is a counter because such stretches nest, as SyncStates does
  // inside DeleteItem.
  int quiet = 0;
  int sizing = 0;            // > 0: the program is setting column widths
  bool userSized = false;    // a divider was dragged: the widths are the user's from then on
  bool fitPending = false;

  // A column the program made too narrow for its heading or its texts
  // starts wide enough to show them, until the user sizes one himself.
  void FitColumns() {
    // Cleared before the early return, or no later fit could be scheduled.
    fitPending = false;
    if (!tree || userSized || !tree->isVisible()) return;
    // Keeps the sectionResized handler from taking these widths for the user's.
    ++sizing;
    for (int c = 0; c < tree->columnCount(); ++c) {
      const QAbstractItemView* view = tree.data();   // the tree's own override is not public
      // Columns only ever grow here: with a width of 40, a heading needing 55 and texts needing
      // 70, the column becomes 70.
      const int needed = std::max(tree->header()->sectionSizeHint(c), view->sizeHintForColumn(c));
      if (tree->columnWidth(c) < needed) tree->setColumnWidth(c, needed);
    }
    --sizing;
  }
  // Once the rows of this round of changes are in.
  void ScheduleFit() {
    // A hidden list needs no fit yet; ListKeyFilter asks again when it is shown. The pending flag
    // turns a thousand inserted rows into one fit.
    if (fitPending || userSized || !tree || !tree->isVisible()) return;
    fitPending = true;
    // With the guard as context, the call is dropped if the control goes first.
    QTimer::singleShot(0, guard.get(), [this] { FitColumns(); });
  }

  // The one place that checks row numbers: null for an index out of range and for a tree already
  // gone.
  QTreeWidgetItem* Row(int i) const {
    return tree && i >= 0 && i < tree->topLevelItemCount() ? tree->topLevelItem(i) : nullptr;
  }
  void Send(ListNotify& n) {
    if (handler) handler(n);
  }
  unsigned StateOf(QTreeWidgetItem* item) const {
    return (item->isSelected() ? LVIS_SELECTED : 0) | (tree->currentItem() == item ? LVIS_FOCUSED : 0);
  }
  // Compares every row's state with the one last reported and reports changes.
  void SyncStates() {
    // Tree and count are checked on every pass because the handler called at the end of the loop
    // may remove rows or the tree.
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = tree->topLevelItem(i);
      const unsigned now = StateOf(item);
      const unsigned before = item->data(0, kStateRole).toUInt();
      if (now == before) continue;
      // Taken before the counter goes up, which would otherwise suppress every report. While
      // quiet, the new state is still stored and becomes the baseline, so the change is not
      // reported later either.
      const bool report = quiet == 0;
      ++quiet;   // storing the state is no label edit
      item->setData(0, kStateRole, now);
      --quiet;
      if (!report) continue;
      ListNotify n;
      n.code = LVN_ITEMCHANGED;
      n.item = i;
      n.oldState = before;
      n.newState = now;
      Send(n);
    }
  }
  void ApplyImage(QTreeWidgetItem* item) {
    // The small list wins when both are set. An index outside the list, such as -1, gives a row
    // without an icon.
    ImageList* list = images[LVSIL_SMALL] ? images[LVSIL_SMALL] : images[LVSIL_NORMAL];
    const int image = item->data(0, kImageRole).toInt();
    item->setIcon(0, list ? ImageIcon(*list, image) : QIcon());
  }
};

namespace {

// Delete pressed in the list: reported as LVN_KEYDOWN (other keys keep their
// ordinary meaning in the list and are not reported). Showing the list fits
// its columns to their content.
class ListKeyFilter : public QObject {
 public:
  ListKeyFilter(QObject* parent, ListCtrl* list) : QObject(parent), list_(list) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      list_->UserKeyDown(VK_DELETE_KEY);
      // The key stops here and does not reach the tree.
      return true;
    }
    if (event->type() == QEvent::Show) list_->impl()->ScheduleFit();
    return QObject::eventFilter(watched, event);
  }

 private:
  ListCtrl* list_;
};

}  // namespace

// Sends the same notification as the key itself; ListKeyFilter comes through here.
void ListCtrl::UserKeyDown(unsigned key) {
  ListNotify n;
  n.code = LVN_KEYDOWN;
  n.key = key;
  impl_->Send(n);
}

// Reports a heading click without one having happened in the tree, in the same form as the
// sectionClicked handler.
void ListCtrl::UserColumnClick(int column) {
  ListNotify n;
  n.code = LVN_COLUMNCLICK;
  n.subItem = column;
  impl_->Send(n);
}

ListCtrl::ListCtrl() : impl_(std::make_unique<Impl>()) {
  // Starts without a parent. Unless a widget adopts it, the destructor deletes it directly.
  auto* tree = new ListTree;
  impl_->tree = tree;
  tree->setRootIsDecorated(false);
  tree->setUniformRowHeights(true);
  tree->setItemsExpandable(false);
  tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A new QTreeWidget already has one column, while InsertColumn counts from none.
  tree->setColumnCount(0);
  tree->setHeaderLabels({});
  // A stretched last column would fill the remaining space and not keep the width it is given.
  tree->header()->setStretchLastSection(false);
  tree->header()->setSectionsMovable(false);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setItemDelegate(new LabelEditDelegate(tree));
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  Impl* d = impl_.get();
  impl_->keyFilter = new ListKeyFilter(tree, this);
  tree->installEventFilter(impl_->keyFilter);
  // Selection and current row change through separate signals; both lead to the same comparison,
  // which reports only rows that differ from their stored state.
  QObject::connect(tree, &QTreeWidget::itemSelectionChanged, d->guard.get(), [d] { d->SyncStates(); });
  QObject::connect(tree, &QTreeWidget::currentItemChanged, d->guard.get(), [d] { d->SyncStates(); });
  auto clickNotify = [d](int code, QTreeWidgetItem* item, QPoint pos) {
    ListNotify n;
    n.code = code;
    // -1 tells the handler that no row was hit, as for a right click on the empty area.
    n.item = item ? d->tree->indexOfTopLevelItem(item) : -1;
    n.point = {pos.x(), pos.y()};
    d->Send(n);
  };
  QObject::connect(tree, &QTreeWidget::itemClicked, d->guard.get(), [d, clickNotify](QTreeWidgetItem* item) {
    // itemClicked carries no position, so it is taken from the cursor and mapped to the viewport,
    // the coordinates HitTest expects.
    clickNotify(NM_CLICK, item, d->tree->viewport()->mapFromGlobal(QCursor::pos()));
  });
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, d->guard.get(), [d, clickNotify](QTreeWidgetItem* item) {
    clickNotify(NM_DBLCLK, item, d->tree->viewport()->mapFromGlobal(QCursor::pos()));
  });
  QObject::connect(tree, &QTreeWidget::customContextMenuRequested, d->guard.get(), [d, clickNotify](const QPoint& pos) {
    clickNotify(NM_RCLICK, d->tree->itemAt(pos), pos);
  });
  QObject::connect(tree->header(), &QHeaderView::sectionResized, d->guard.get(), [d] {
    // A resize counts as the user's only while a mouse button is down and the program is not
    // changing columns.
    if (d->sizing == 0 && d->quiet == 0 && QGuiApplication::mouseButtons() != Qt::NoButton) d->userSized = true;
  });
  QObject::connect(tree->header(), &QHeaderView::sectionClicked, d->guard.get(), [d](int column) {
    ListNotify n;
    n.code = LVN_COLUMNCLICK;
    n.subItem = column;
    d->Send(n);
  });
  QObject::connect(tree, &QTreeWidget::itemChanged, d->guard.get(), [d](QTreeWidgetItem* item, int column) {
    // itemChanged also fires for icons, flags and stored data, so quiet stretches are skipped.
    // What remains in column 0 is an edited label, and the row already holds the new text when the
    // handler hears of it.
    if (d->quiet > 0 || column != 0 || d->tree->editTriggers() == QAbstractItemView::NoEditTriggers) return;
    ListNotify n;
    n.code = LVN_ENDLABELEDIT;
    n.item = d->tree->indexOfTopLevelItem(item);
    n.text = item->text(0).toStdString();
    d->Send(n);
  });
}

ListCtrl::~ListCtrl() {
  // The order matters: the filter holds a pointer to this control and the connections point into
  // impl_, while a tree with a parent is only deleted later. Both must be gone before the tree is
  // left to itself.
  delete impl_->keyFilter.data();
  impl_->guard.reset();
  DisposeControlWidget(impl_->tree.data());
}

// A widget with a parent is hidden and deleted once control is back in the event loop, so its own
// calls still on the stack can finish. A null widget is accepted, as when the parent has already
// destroyed it.
void DisposeControlWidget(QWidget* widget) {
  if (!widget) return;
  if (widget->parent()) {
    widget->hide();
    widget->deleteLater();
  } else {
    delete widget;
  }
}

QWidget* WidgetOf(ListCtrl& list) { return list.impl()->tree.data(); }

int ListCtrl::InsertColumn(int column, std::string_view heading, int format, int width) {
  QTreeWidget* t = impl_->tree;
  if (!t) return -1;
  const int count = t->columnCount();
  // A position past the end appends and a negative one inserts in front; the position used is
  // returned.
  column = std::clamp(column, 0, count);
  QTreeWidgetItem* header = t->headerItem();
  QStringList labels;
  // The tree can only add columns at the end, so headings, widths and alignments are collected
  // first, the new column is put among them, and all are written back.
  for (int i = 0; i < count; ++i) labels << header->text(i);
  std::vector<int> widths, aligns;
  for (int i = 0; i < count; ++i) {
    widths.push_back(t->columnWidth(i));
    aligns.push_back(header->data(i, Qt::TextAlignmentRole).toInt());
  }
  labels.insert(column, QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size())));
  const int align = Qt::AlignVCenter |
                    (format == LVCFMT_RIGHT ? Qt::AlignRight : format == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
  widths.insert(widths.begin() + column, width);
  aligns.insert(aligns.begin() + column, align);
  // Existing rows move their texts one column to the right.
  ++impl_->quiet;
  t->setColumnCount(count + 1);
  for (int r = 0; r < t->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = t->topLevelItem(r);
    // Runs from the right so that no text is overwritten before it is copied. Inserting at 1 into
    // two columns moves text 1 to 2, then empties 1.
    for (int c = count; c > column; --c) item->setText(c, item->text(c - 1));
    if (column < count) item->setText(column, QString());
  }
  t->setHeaderLabels(labels);
  for (int i = 0; i <= count; ++i) {
    t->setColumnWidth(i, widths[i]);
    t->headerItem()->setData(i, Qt::TextAlignmentRole, aligns[i]);
  }
  --impl_->quiet;
  return column;
}

bool ListCtrl::DeleteColumn(int column) {
  QTreeWidget* t = impl_->tree;
  if (!t || column < 0 || column >= t->columnCount()) return false;
  ++impl_->quiet;
  const int count = t->columnCount();
  QStringList labels;
  std::vector<int> widths;
  for (int i = 0; i < count; ++i) {
    if (i == column) continue;
    labels << t->headerItem()->text(i);
    widths.push_back(t->columnWidth(i));
  }
  for (int r = 0; r < t->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = t->topLevelItem(r);
    // Runs from the left, the opposite of InsertColumn: deleting column 1 of 3 copies text 2 into
    // 1, and the last column is then cut off.
    for (int c = column; c + 1 < count; ++c) item->setText(c, item->text(c + 1));
  }
  t->setColumnCount(count - 1);
  t->setHeaderLabels(labels);
  for (size_t i = 0; i < widths.size(); ++i) t->setColumnWidth(static_cast<int>(i), widths[i]);
  --impl_->quiet;
  return true;
}

int ListCtrl::GetColumnCount() const { return impl_->tree ? impl_->tree->columnCount() : 0; }
void ListCtrl::SetColumnWidth(int column, int width) {
  if (!impl_->tree) return;
  // Marks the width as the program's, so that columns may still be fitted later.
  ++impl_->sizing;
  impl_->tree->setColumnWidth(column, width);
  --impl_->sizing;
}
int ListCtrl::GetColumnWidth(int column) const { return impl_->tree ? impl_->tree->columnWidth(column) : 0; }

int ListCtrl::InsertItem(int index, std::string_view text, int image) {
  QTreeWidget* t = impl_->tree;
  if (!t) return -1;
  // An index past the end appends: 99 in a list of 3 rows gives 3, which is also what is returned.
  index = std::clamp(index, 0, t->topLevelItemCount());
  ++impl_->quiet;
  auto* item = new QTreeWidgetItem;
  // New rows follow the current edit setting; SetEditLabels changes the rows already there.
  item->setFlags(item->flags() | (t->editTriggers() != QAbstractItemView::NoEditTriggers ? Qt::ItemIsEditable : Qt::NoItemFlags));
  item->setText(0, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(0));
  item->setData(0, kImageRole, image);
  t->insertTopLevelItem(index, item);
  impl_->ApplyImage(item);
  // The new row's state is its baseline, not a change; the other rows keep
  // theirs (comparing every row here made filling a long list quadratic).
  item->setData(0, kStateRole, impl_->StateOf(item));
  --impl_->quiet;
  impl_->ScheduleFit();
  return index;
}

bool ListCtrl::DeleteItem(int index) {
  QTreeWidgetItem* item = impl_->Row(index);
  if (!item) return false;
  // Deleting the item takes it out of the tree and may make another row current. Syncing while
  // quiet stores that as the new baseline without a report.
  ++impl_->quiet;
  delete item;
  impl_->SyncStates();
  --impl_->quiet;
  return true;
}

void ListCtrl::DeleteAllItems() {
  if (!impl_->tree) return;
  // Rows that were selected go without a report.
  ++impl_->quiet;
  impl_->tree->clear();
  --impl_->quiet;
}

int ListCtrl::GetItemCount() const { return impl_->tree ? impl_->tree->topLevelItemCount() : 0; }

bool ListCtrl::SetItemText(int item, int subItem, std::string_view text) {
  QTreeWidgetItem* row = impl_->Row(item);
  // Column 0 is accepted even before a column exists, so a row's label can be set first.
  if (!row || subItem < 0 || subItem >= std::max(1, GetColumnCount())) return false;
  ++impl_->quiet;
  row->setText(subItem, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  --impl_->quiet;
  impl_->ScheduleFit();
  return true;
}

bool ListCtrl::SetItemTip(int item, int subItem, std::string_view text) {
  QTreeWidgetItem* row = impl_->Row(item);
  if (!row || subItem < 0 || subItem >= std::max(1, GetColumnCount())) return false;
  ++impl_->quiet;
  row->setToolTip(subItem, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  --impl_->quiet;
  return true;
}

std::string ListCtrl::GetItemText(int item, int subItem) const {
  QTreeWidgetItem* row = impl_->Row(item);
  return row ? row->text(subItem).toStdString() : std::string();
}

bool ListCtrl::SetItemData(int item, intptr_t data) {
  QTreeWidgetItem* row = impl_->Row(item);
  if (!row) return false;
  ++impl_->quiet;
  // Stored as 64 bits, which holds an intptr_t whole, pointers included.
  row->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
  --impl_->quiet;
  return true;
}

intptr_t ListCtrl::GetItemData(int item) const {
  QTreeWidgetItem* row = impl_->Row(item);
  // 0 is returned for a missing row as well as for a row whose data is 0.
  return row ? static_cast<intptr_t>(row->data(0, kDataRole).toLongLong()) : 0;
}

bool ListCtrl::SetItemImage(int item, int image) {
  QTreeWidgetItem* row = impl_->Row(item);
  if (!row) return false;
  ++impl_->quiet;
  row->setData(0, kImageRole, image);
  impl_->ApplyImage(row);
  --impl_->quiet;
  return true;
}

int ListCtrl::GetItemImage(int item) const {
  QTreeWidgetItem* row = impl_->Row(item);
  return row ? row->data(0, kImageRole).toInt() : -1;
}

bool ListCtrl::SetItemState(int item, unsigned state, unsigned mask) {
  QTreeWidget* t = impl_->tree;
  if (!t) return false;
  // A negative item means every row. In an empty list that gives 0 to -1 and the loop does
  // nothing, yet the call succeeds.
  const int first = item < 0 ? 0 : item;
  const int last = item < 0 ? t->topLevelItemCount() - 1 : item;
  if (item >= t->topLevelItemCount()) return false;
  {
    const QSignalBlocker block(t);   // one report per row after all changes
    for (int i = first; i <= last; ++i) {
      QTreeWidgetItem* row = t->topLevelItem(i);
      // Only the states named in `mask` are touched; the others keep their value whatever `state`
      // says.
      if (mask & LVIS_SELECTED) row->setSelected(state & LVIS_SELECTED);
      if (mask & LVIS_FOCUSED) {
        // NoUpdate moves the focus alone; without it the tree would change the selection as well.
        if (state & LVIS_FOCUSED) t->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        else if (t->currentItem() == row) t->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
      }
    }
  }
  // After the blocker has gone out of scope, compares all rows, so a row that lost the focus to
  // another is reported too.
  impl_->SyncStates();
  return true;
}

unsigned ListCtrl::GetItemState(int item, unsigned mask) const {
  QTreeWidgetItem* row = impl_->Row(item);
  return row ? impl_->StateOf(row) & mask : 0;
}

int ListCtrl::GetNextItem(int start, int flags) const {
  // `start` itself is not considered, so -1 begins at row 0. With rows 1 and 3 selected,
  // LVNI_SELECTED gives 1, then 3, then -1. With both flags a row must meet both, and with none
  // the next row is taken.
  for (int i = start + 1; i < GetItemCount(); ++i) {
    const unsigned s = impl_->StateOf(impl_->Row(i));
    if (((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) || ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED))) continue;
    return i;
  }
  return -1;
}

int ListCtrl::GetSelectedCount() const {
  return impl_->tree ? static_cast<int>(impl_->tree->selectedItems().size()) : 0;
}

bool ListCtrl::EnsureVisible(int item) {
  QTreeWidgetItem* row = impl_->Row(item);
  if (!row) return false;
  impl_->tree->scrollToItem(row);
  return true;
}

void ListCtrl::SortItems(const std::function<int(intptr_t, intptr_t)>& compare) {
  QTreeWidget* t = impl_->tree;
  if (!t) return;
  // Taking rows out changes selection and focus, which would otherwise be reported along the way.
  // Both are put back below, so the states stored in the rows are still right and no sync is
  // needed.
  const QSignalBlocker block(t);
  QTreeWidgetItem* current = t->currentItem();
  std::vector<std::pair<QTreeWidgetItem*, bool>> rows;
  while (t->topLevelItemCount() > 0) {
    QTreeWidgetItem* item = t->topLevelItem(0);
    // Must be read before the row is taken out, since a row outside the tree has no selection.
    rows.emplace_back(item, item->isSelected());
    t->takeTopLevelItem(0);
  }
  // Negative from `compare` puts the first row ahead, and rows that compare equal keep their
  // order. The tree is empty while this runs, so `compare` must work from the data values and
  // cannot look up rows by index.
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
    return compare(static_cast<intptr_t>(a.first->data(0, kDataRole).toLongLong()),
                   static_cast<intptr_t>(b.first->data(0, kDataRole).toLongLong())) < 0;
  });
  for (auto& [item, selected] : rows) t->addTopLevelItem(item);
  // Done once all rows are back, because an item can only be selected inside a tree.
  for (auto& [item, selected] : rows) item->setSelected(selected);
  if (current) t->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

void ListCtrl::SetImageList(ImageList* images, int which) {
  // The two accepted values are also the indexes into `images`.
  if (which != LVSIL_NORMAL && which != LVSIL_SMALL) return;
  impl_->images[which] = images;
  if (!impl_->tree) return;
  // Setting the normal list while a small one is present changes nothing on show. With neither
  // left, the loop below clears the icons.
  ImageList* shown = impl_->images[LVSIL_SMALL] ? impl_->images[LVSIL_SMALL] : impl_->images[LVSIL_NORMAL];
  if (shown) impl_->tree->setIconSize(QSize(shown->ImageSize().cx, shown->ImageSize().cy));
  ++impl_->quiet;
  for (int i = 0; i < impl_->tree->topLevelItemCount(); ++i) impl_->ApplyImage(impl_->tree->topLevelItem(i));
  --impl_->quiet;
}

void ListCtrl::SetSingleSelection(bool single) {
  if (QTreeWidget* t = impl_->tree)
    t->setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

void ListCtrl::SetEditLabels(bool editable) {
  QTreeWidget* t = impl_->tree;
  if (!t) return;
  t->setEditTriggers(editable ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                              : QAbstractItemView::NoEditTriggers);
  // Changing a row's flags fires itemChanged, which would otherwise pass for an edited label now
  // that editing is on.
  ++impl_->quiet;
  for (int i = 0; i < t->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = t->topLevelItem(i);
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
  }
  --impl_->quiet;
}

void ListCtrl::SetShowHeader(bool show) {
  if (impl_->tree) impl_->tree->setHeaderHidden(!show);
}

Rect ListCtrl::GetClientRect() const {
  QTreeWidget* t = impl_->tree;
  if (!t) return {};
  // The area inside the list's border, its header included, less a shown
  // vertical bar. The viewport's own size is only set when the list is
  // first shown, after a dialog has sized its columns from this.
  QSize s = t->contentsRect().size();
  // A list 200 wide inside its border with a bar of 17 gives 183, so columns sized from this do
  // not run under the bar.
  if (t->verticalScrollBar()->isVisible()) s.rwidth() -= t->verticalScrollBar()->width();
  return {0, 0, std::max(0, s.width()), std::max(0, s.height())};
}

int ListCtrl::HitTest(Point p) const {
  if (!impl_->tree) return -1;
  // The point is in viewport coordinates, as in the click notifications; below the last row the
  // result is -1.
  QTreeWidgetItem* item = impl_->tree->itemAt(QPoint(p.x, p.y));
  return item ? impl_->tree->indexOfTopLevelItem(item) : -1;
}

void ListCtrl::SetNotifyHandler(std::function<void(ListNotify&)> handler) { impl_->handler = std::move(handler); }

}  // namespace plat
