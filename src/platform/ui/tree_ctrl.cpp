// Tree control over a one-column QTreeWidget; an HTREEITEM is the item pointer.
#include "platform/ui/tree_ctrl.h"

#include <QAccessible>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>

#include <QtWidgets/private/qtreeview_p.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/image_list.h"
#include "platform/ui/qt_ui.h"

namespace plat {
namespace {
// The label the control's text callback gives `item`.
QString CallbackText(const QTreeWidgetItem* item);

// Every item of the control: its label, images, data and icon are members
// rather than item roles, since each role the item stores is an allocation of
// its own and a large tree (a site's pages) inserts thousands of items at once.
class Item final : public QTreeWidgetItem {
 public:
  int image = 0, selectedImage = 0;
  intptr_t userData = 0;
  bool textByCallback = false;

  QVariant data(int column, int role) const override {
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
      return textByCallback ? CallbackText(this) : label_;
    if (column == 0 && role == Qt::DecorationRole) return icon_;
    return QTreeWidgetItem::data(column, role);
  }
  void setData(int column, int role, const QVariant& value) override {
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) return SetLabel(value.toString());
    QTreeWidgetItem::setData(column, role, value);
  }
  void SetLabel(QString label) {
    if (!textByCallback && label == label_) return;
    textByCallback = false;
    label_ = std::move(label);
    emitDataChanged();
  }
  void SetIcon(const QIcon& icon) {
    if (icon.cacheKey() == icon_.cacheKey()) return;
    icon_ = icon;
    emitDataChanged();
  }

 private:
  QString label_;
  QIcon icon_;
};

// The tree widget of the control. A site's tree can be thousands of levels
// deep (a chain of pages), which the plain widget handles in time that grows
// with the square of the depth: it draws the branch marks of every level of
// each row, however far left of the window, it lays out such a branch again
// for each level opened, and its layout adds the rows below each opened
// item to every item above it. Here a row draws the marks that show, a deep
// branch opened in one go is laid out once, and in one pass.
class Widget final : public QTreeWidget {
 public:
  void doItemsLayout() override;
  // Lays the items out once, at the next query, rather than each time an
  // item above the rows shown opens.
  void LayOutLater() { scheduleDelayedItemsLayout(); }
  // The scroll bars after the column changed its width.
  void FitScrollBars() { updateGeometries(); }
  std::function<std::string(HTREEITEM)> textCallback;

 protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
    const int indent = indentation();
    const int left = viewport()->rect().left() - indent;
    // A row whose marks all lie in the window is drawn as usual.
    if (isRightToLeft() || indent <= 0 || rect.left() >= left) return QTreeWidget::drawBranches(painter, rect, index);
    // The levels whose marks show, counted out from the item's own (its
    // mark stands just left of `rect`'s right edge).
    const int shown = (rect.right() + 1 - left) / indent;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QStyle::State common = QStyle::State_None;
    if (isEnabled()) common |= QStyle::State_Enabled;
    if (window()->isActiveWindow()) common |= QStyle::State_Active;
    if (selectionModel() && selectionModel()->isSelected(index)) common |= QStyle::State_Selected;
    QRect mark(rect.right() + 1 - indent, rect.top(), indent, rect.height());
    QModelIndex at = index;
    for (int level = 0; level < shown && at.isValid() && (at.parent().isValid() || rootIsDecorated()); ++level) {
      const QModelIndex parent = at.parent();
      QStyle::State state = common;
      if (model()->rowCount(parent) - 1 > at.row()) state |= QStyle::State_Sibling;
      if (level == 0) {
        state |= QStyle::State_Item;
        if (model()->hasChildren(at)) state |= QStyle::State_Children;
        if (isExpanded(at)) state |= QStyle::State_Open;
      }
      option.rect = mark;
      option.state = state;
      style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
      mark.translate(-indent, 0);
      at = parent;
    }
  }
};

// The rows as QTreeView lays them out (every row shown, in order, with its
// level, its parent's row, the count of rows shown below it and whether a
// sibling follows), each counted below its opened item once that item's
// rows are listed, as QTreeView::doItemsLayout does otherwise.
void Widget::doItemsLayout() {
  auto* d = static_cast<QTreeViewPrivate*>(QObjectPrivate::get(this));
  const qsizetype rowsBefore = d->viewItems.size();
  if (d->hasRemovedItems) {
    d->hasRemovedItems = false;
    d->expandedIndexes.removeIf([](const QPersistentModelIndex& index) { return !index.isValid(); });
    d->hiddenIndexes.removeIf([](const QPersistentModelIndex& index) { return !index.isValid(); });
  }
  d->viewItems.clear();
  QAbstractItemModel* m = model();
  const QModelIndex root = rootIndex();
  if (m->hasChildren(root)) {
    if (d->uniformRowHeights) d->defaultItemHeight = indexRowSizeHint(m->index(0, 0, root));
    // The opened items whose children are being listed, the root first.
    struct Open {
      int row;  // -1: the root
      QModelIndex index;
      int count, next = 0;
      int lastShown = -1;  // the row of its last child listed so far
    };
    std::vector<Open> open{{-1, root, m->rowCount(root)}};
    while (!open.empty()) {
      Open& at = open.back();
      if (at.next == at.count) {
        if (at.row >= 0) {
          QTreeViewItem& item = d->viewItems[at.row];
          item.total = static_cast<uint>(d->viewItems.size() - at.row - 1);
          item.hasChildren = item.total > 0;
        }
        open.pop_back();
        continue;
      }
      const QModelIndex index = m->index(at.next++, 0, at.index);
      if (d->isRowHidden(index)) continue;
      if (at.lastShown >= 0) d->viewItems[at.lastShown].hasMoreSiblings = true;
      const int row = static_cast<int>(d->viewItems.size());
      at.lastShown = row;
      QTreeViewItem item;
      item.index = index;
      item.parentItem = at.row;
      item.level = static_cast<uint>(open.size() - 1);
      item.spanning = isFirstColumnSpanned(index.row(), at.index);
      item.expanded = d->isIndexExpanded(index);
      if (!item.expanded) item.hasChildren = d->hasVisibleChildren(index);
      d->viewItems.append(item);
      if (item.expanded) open.push_back({row, index, m->rowCount(index)});
    }
  }
  if (d->viewItems.size() != rowsBefore && QAccessible::isActive()) {
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
  }
  QAbstractItemView::doItemsLayout();
  header()->doItemsLayout();
}

QString CallbackText(const QTreeWidgetItem* item) {
  const auto* tree = static_cast<const Widget*>(item->treeWidget());
  if (!tree || !tree->textCallback) return {};
  const std::string text = tree->textCallback(reinterpret_cast<HTREEITEM>(const_cast<QTreeWidgetItem*>(item)));
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Item* I(QTreeWidgetItem* item) { return static_cast<Item*>(item); }
QTreeWidgetItem* Q(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
HTREEITEM H(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }
bool Special(HTREEITEM h) { return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST; }

int CountBelow(QTreeWidgetItem* item) {
  int n = item->childCount();
  for (int i = 0; i < item->childCount(); ++i) n += CountBelow(item->child(i));
  return n;
}

}  // namespace

struct TreeCtrl::Impl {
  QPointer<QTreeWidget> tree;
  ImageList* images = nullptr;
  unsigned style = 0;
  std::function<void(TreeNotify&)> handler;
  std::unique_ptr<QObject> guard = std::make_unique<QObject>();   // context of the connections

  // The live items: only these are accepted as handles (a hash that keeps
  // its entries in blocks, not one allocation per item).
  QSet<QTreeWidgetItem*> items;
  bool redrawOff = false;
  bool changedUnseen = false;                    // labels changed while redraw was off
  QList<QTreeWidgetItem*> pendingTopLevel;       // top-level items waiting for redraw on
  // Items made by InsertItemsLater, by the parent they wait to join.
  std::vector<std::pair<QTreeWidgetItem*, QList<QTreeWidgetItem*>>> held;
  QList<QTreeWidgetItem*> MakeItems(const std::vector<TreeItemInit>& inits, std::vector<HTREEITEM>& made);
  // Drops the held items whose parent is gone, and `gone` itself if held.
  void DropHeld(QTreeWidgetItem* gone) {
    for (auto it = held.begin(); it != held.end();) {
      it->second.removeOne(gone);
      if (items.contains(it->first)) {
        ++it;
        continue;
      }
      for (QTreeWidgetItem* item : it->second) Forget(item);
      qDeleteAll(it->second);
      it = held.erase(it);
    }
  }

  Widget* Tree() const { return static_cast<Widget*>(tree.data()); }
  int InsertIndex(HTREEITEM parent, HTREEITEM insertAfter, QTreeWidgetItem*& parentItem) const;
  QTreeWidgetItem* MakeItem(std::string_view text, int image, int selectedImage);
  void Place(QTreeWidgetItem* parentItem, int index, const QList<QTreeWidgetItem*>& made);
  bool Owns(HTREEITEM h) const { return tree && h && !Special(h) && items.contains(Q(h)); }
  void Forget(QTreeWidgetItem* item) {
    items.remove(item);
    for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
  }
  void Send(TreeNotify& n) {
    if (handler) handler(n);
  }
  // Where the label of `item` begins in the column (one indentation a
  // level) and how wide it is.
  std::pair<int, int> LabelSpan(QTreeWidgetItem* item) const {
    int levels = tree->rootIsDecorated() ? 1 : 0;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++levels;
    const int margin = tree->indentation();
    return {levels * margin,
            tree->iconSize().width() + tree->fontMetrics().horizontalAdvance(item->text(0)) + margin};
  }
  // The column, as wide as the window until then, grows to hold the label
  // of `item`; returns where the label lies.
  std::pair<int, int> WidenFor(QTreeWidgetItem* item) {
    const auto [left, labelWidth] = LabelSpan(item);
    QHeaderView* header = tree->header();
    if (left + labelWidth > header->sectionSize(0)) {
      header->setStretchLastSection(false);
      header->resizeSection(0, std::max(tree->viewport()->width(), left + labelWidth));
      Tree()->FitScrollBars();
    }
    return {left, labelWidth};
  }
  // Scrolls sideways so that the label of `item` shows: in a deep tree the
  // label lies far beyond the indentation, and a row chosen there would be
  // a bar with no name.
  void ShowLabel(QTreeWidgetItem* item) {
    const auto [left, labelWidth] = WidenFor(item);
    const int view = tree->viewport()->width();
    QScrollBar* bar = tree->horizontalScrollBar();
    if (left < bar->value() || left + std::min(labelWidth, view) > bar->value() + view)
      bar->setValue(std::max(0, left - tree->indentation()));
  }
  // A new tree is as wide as the window again.
  void FitColumnToWindow() { tree->header()->setStretchLastSection(true); }
  void ApplyImage(QTreeWidgetItem* item) {
    Item* it = I(item);
    const int image = it->isSelected() ? it->selectedImage : it->image;
    it->SetIcon(images ? ImageIcon(*images, image) : QIcon());
  }
};

TreeCtrl::TreeCtrl() : impl_(std::make_unique<Impl>()) {
  auto* tree = new Widget;
  impl_->tree = tree;
  tree->setColumnCount(1);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // Every row is one line beside a picture of the image list: the view takes
  // the height of one rather than measuring every row above the one shown.
  tree->setUniformRowHeights(true);

  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  Impl* d = impl_.get();
  QObject::connect(tree, &QTreeWidget::currentItemChanged, d->guard.get(),
                   [d](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                     if (before) d->ApplyImage(before);
                     if (now) {
                       d->ApplyImage(now);
                       d->ShowLabel(now);
                     }
                     TreeNotify n;
                     n.code = TVN_SELCHANGED;
                     n.item = H(now);
                     n.oldItem = H(before);
                     d->Send(n);
                   });
  auto expanded = [d](QTreeWidgetItem* item) {
    TreeNotify n;
    n.code = TVN_ITEMEXPANDED;
    n.item = H(item);
    d->Send(n);
  };
  QObject::connect(tree, &QTreeWidget::itemExpanded, d->guard.get(), expanded);
  QObject::connect(tree, &QTreeWidget::itemCollapsed, d->guard.get(), expanded);
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, d->guard.get(), [d](QTreeWidgetItem* item) {
    TreeNotify n;
    n.code = NM_DBLCLK;
    n.item = H(item);
    const QPoint p = d->tree->viewport()->mapFromGlobal(QCursor::pos());
    n.point = {p.x(), p.y()};
    d->Send(n);
  });
  QObject::connect(tree, &QTreeWidget::customContextMenuRequested, d->guard.get(), [d](const QPoint& pos) {
    TreeNotify n;
    n.code = NM_RCLICK;
    n.item = H(d->tree->itemAt(pos));
    n.point = {pos.x(), pos.y()};
    d->Send(n);
  });
}

TreeCtrl::~TreeCtrl() {
  qDeleteAll(impl_->pendingTopLevel);
  for (auto& [parent, list] : impl_->held) qDeleteAll(list);
  impl_->guard.reset();
  DisposeControlWidget(impl_->tree.data());
}

QWidget* WidgetOf(TreeCtrl& tree) { return tree.impl()->tree.data(); }

// Where an item inserted under `parent` after `insertAfter` goes, or -1 when
// the parent is no item of this control.
int TreeCtrl::Impl::InsertIndex(HTREEITEM parent, HTREEITEM insertAfter, QTreeWidgetItem*& parentItem) const {
  parentItem = nullptr;
  if (parent && parent != TVI_ROOT) {
    if (!Owns(parent)) return -1;
    parentItem = Q(parent);
  }
  const int count = parentItem ? parentItem->childCount() : tree->topLevelItemCount();
  if (insertAfter == TVI_FIRST) return 0;
  if (!insertAfter || insertAfter == TVI_LAST || insertAfter == TVI_ROOT) return count;
  QTreeWidgetItem* after = Q(insertAfter);
  const int at = Owns(insertAfter) && after->parent() == parentItem
                     ? (parentItem ? parentItem->indexOfChild(after) : tree->indexOfTopLevelItem(after))
                     : -1;
  return at >= 0 ? at + 1 : count;
}

// A new item, its picture set before it joins the tree (a change the view
// would otherwise be told of).
QTreeWidgetItem* TreeCtrl::Impl::MakeItem(std::string_view text, int image, int selectedImage) {
  auto* item = new Item;
  item->SetLabel(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  item->image = image;
  item->selectedImage = selectedImage;
  ApplyImage(item);
  items.insert(item);
  return item;
}

void TreeCtrl::Impl::Place(QTreeWidgetItem* parentItem, int index, const QList<QTreeWidgetItem*>& made) {
  if (parentItem) parentItem->insertChildren(index, made);
  else if (redrawOff) pendingTopLevel.append(made);
  else tree->insertTopLevelItems(index, made);
}

HTREEITEM TreeCtrl::InsertItem(std::string_view text, int image, int selectedImage, HTREEITEM parent,
                               HTREEITEM insertAfter) {
  if (!impl_->tree) return nullptr;
  QTreeWidgetItem* parentItem = nullptr;
  const int index = impl_->InsertIndex(parent, insertAfter, parentItem);
  if (index < 0) return nullptr;
  QTreeWidgetItem* item = impl_->MakeItem(text, image, selectedImage);
  impl_->Place(parentItem, index, {item});
  return H(item);
}

QList<QTreeWidgetItem*> TreeCtrl::Impl::MakeItems(const std::vector<TreeItemInit>& inits,
                                                  std::vector<HTREEITEM>& made) {
  QList<QTreeWidgetItem*> list;
  list.reserve(static_cast<qsizetype>(inits.size()));
  made.reserve(inits.size());
  for (const TreeItemInit& init : inits) {
    QTreeWidgetItem* item = MakeItem(init.text, init.image, init.selectedImage);
    I(item)->textByCallback = init.textByCallback;
    if (init.hasChildren) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    list.append(item);
    made.push_back(H(item));
  }
  return list;
}

std::vector<HTREEITEM> TreeCtrl::InsertItems(HTREEITEM parent, const std::vector<TreeItemInit>& items,
                                             HTREEITEM insertAfter) {
  std::vector<HTREEITEM> made;
  if (!impl_->tree) return made;
  QTreeWidgetItem* parentItem = nullptr;
  const int index = impl_->InsertIndex(parent, insertAfter, parentItem);
  if (index < 0) return made;
  impl_->Place(parentItem, index, impl_->MakeItems(items, made));
  return made;
}

std::vector<HTREEITEM> TreeCtrl::InsertItemsLater(HTREEITEM parent, const std::vector<TreeItemInit>& items) {
  std::vector<HTREEITEM> made;
  if (!impl_->Owns(parent)) return made;
  impl_->held.emplace_back(Q(parent), impl_->MakeItems(items, made));
  return made;
}

void TreeCtrl::PlaceHeldItems() {
  for (auto& [parent, list] : std::exchange(impl_->held, {})) parent->addChildren(list);
}

bool TreeCtrl::HasHeldItems() const { return !impl_->held.empty(); }

bool TreeCtrl::DeleteItem(HTREEITEM item) {
  if (item == TVI_ROOT) {
    DeleteAllItems();
    return true;
  }
  if (!impl_->Owns(item)) return false;
  impl_->Forget(Q(item));
  impl_->DropHeld(Q(item));
  impl_->pendingTopLevel.removeOne(Q(item));
  delete Q(item);
  return true;
}

void TreeCtrl::DeleteAllItems() {
  impl_->items.clear();
  for (auto& [parent, list] : impl_->held) qDeleteAll(list);
  impl_->held.clear();
  qDeleteAll(impl_->pendingTopLevel);
  impl_->pendingTopLevel.clear();
  if (!impl_->tree) return;
  impl_->tree->clear();
  impl_->FitColumnToWindow();
}

int TreeCtrl::GetCount() const {
  if (!impl_->tree) return 0;
  return CountBelow(impl_->tree->invisibleRootItem());
}

HTREEITEM TreeCtrl::GetRootItem() const {
  return impl_->tree && impl_->tree->topLevelItemCount() ? H(impl_->tree->topLevelItem(0)) : nullptr;
}

HTREEITEM TreeCtrl::GetChildItem(HTREEITEM item) const {
  QTreeWidgetItem* parent = nullptr;
  if (!item || item == TVI_ROOT) parent = impl_->tree ? impl_->tree->invisibleRootItem() : nullptr;
  else if (impl_->Owns(item)) parent = Q(item);
  return parent && parent->childCount() ? H(parent->child(0)) : nullptr;
}

namespace {
HTREEITEM Sibling(QTreeWidget* tree, QTreeWidgetItem* item, int step) {
  QTreeWidgetItem* parent = item->parent() ? item->parent() : tree->invisibleRootItem();
  const int i = parent->indexOfChild(item) + step;
  return i >= 0 && i < parent->childCount() ? H(parent->child(i)) : nullptr;
}
}  // namespace

HTREEITEM TreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  return impl_->Owns(item) ? Sibling(impl_->tree, Q(item), +1) : nullptr;
}

HTREEITEM TreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
  return impl_->Owns(item) ? Sibling(impl_->tree, Q(item), -1) : nullptr;
}

HTREEITEM TreeCtrl::GetParentItem(HTREEITEM item) const {
  return impl_->Owns(item) ? H(Q(item)->parent()) : nullptr;
}

bool TreeCtrl::ItemHasChildren(HTREEITEM item) const {
  return impl_->Owns(item) &&
         (Q(item)->childCount() > 0 || Q(item)->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

bool TreeCtrl::SetItemHasChildren(HTREEITEM item, bool children) {
  if (!impl_->Owns(item)) return false;
  Q(item)->setChildIndicatorPolicy(children ? QTreeWidgetItem::ShowIndicator
                                            : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  return true;
}

std::string TreeCtrl::GetItemText(HTREEITEM item) const {
  return impl_->Owns(item) ? Q(item)->text(0).toStdString() : std::string();
}

bool TreeCtrl::SetItemText(HTREEITEM item, std::string_view text) {
  if (!impl_->Owns(item)) return false;
  QString label = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (!impl_->redrawOff) {
    I(Q(item))->SetLabel(std::move(label));
    return true;
  }
  // The view is told once, when redraw is on again: item by item, each
  // change would have it look for the item's row among all it shows.
  const QSignalBlocker quiet(impl_->tree->model());
  I(Q(item))->SetLabel(std::move(label));
  impl_->changedUnseen = true;
  return true;
}

bool TreeCtrl::SetItemData(HTREEITEM item, intptr_t data) {
  if (!impl_->Owns(item)) return false;
  I(Q(item))->userData = data;
  return true;
}

intptr_t TreeCtrl::GetItemData(HTREEITEM item) const {
  return impl_->Owns(item) ? I(Q(item))->userData : 0;
}

bool TreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  if (!impl_->Owns(item)) return false;
  I(Q(item))->image = image;
  I(Q(item))->selectedImage = selectedImage;
  impl_->ApplyImage(Q(item));
  return true;
}

bool TreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  if (!impl_->Owns(item)) return false;
  image = I(Q(item))->image;
  selectedImage = I(Q(item))->selectedImage;
  return true;
}

bool TreeCtrl::Expand(HTREEITEM item, int code) {
  if (!impl_->Owns(item)) return false;
  QTreeWidgetItem* q = Q(item);
  const bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !q->isExpanded());
  q->setExpanded(expand);
  return true;
}

bool TreeCtrl::IsExpanded(HTREEITEM item) const { return impl_->Owns(item) && Q(item)->isExpanded(); }

HTREEITEM TreeCtrl::GetSelectedItem() const {
  return impl_->tree ? H(impl_->tree->currentItem()) : nullptr;
}

bool TreeCtrl::SelectItem(HTREEITEM item) {
  if (!impl_->tree) return false;
  if (!item) {
    impl_->tree->setCurrentItem(nullptr);
    return true;
  }
  if (!impl_->Owns(item)) return false;
  impl_->tree->setCurrentItem(Q(item));
  return true;
}

bool TreeCtrl::EnsureVisible(HTREEITEM item) {
  if (!impl_->Owns(item)) return false;
  // Opening a deep branch level by level would lay the rows below each
  // level out again; the view lays them out once instead.
  int closed = 0;
  for (QTreeWidgetItem* p = Q(item)->parent(); p && closed < 2; p = p->parent()) closed += !p->isExpanded();
  if (closed > 1) impl_->Tree()->LayOutLater();
  for (QTreeWidgetItem* p = Q(item)->parent(); p; p = p->parent()) p->setExpanded(true);
  impl_->tree->scrollToItem(Q(item));
  impl_->ShowLabel(Q(item));
  return true;
}

HTREEITEM TreeCtrl::HitTest(Point p) const {
  return impl_->tree ? H(impl_->tree->itemAt(QPoint(p.x, p.y))) : nullptr;
}

void TreeCtrl::SetImageList(ImageList* images, int which) {
  if (which != TVSIL_NORMAL) return;
  impl_->images = images;
  if (!impl_->tree) return;
  if (images) impl_->tree->setIconSize(QSize(images->ImageSize().cx, images->ImageSize().cy));
  for (QTreeWidgetItemIterator it(impl_->tree.data()); *it; ++it) impl_->ApplyImage(*it);
}

void TreeCtrl::ModifyStyle(unsigned remove, unsigned add) {
  impl_->style = (impl_->style & ~remove) | add;
  if (impl_->tree) impl_->tree->setRootIsDecorated(impl_->style & TVS_LINESATROOT);
}

unsigned TreeCtrl::GetStyle() const { return impl_->style; }

Rect TreeCtrl::GetClientRect() const {
  if (!impl_->tree) return {};
  const QSize s = impl_->tree->viewport()->size();
  return {0, 0, s.width(), s.height()};
}

void TreeCtrl::SetRedraw(bool redraw) {
  impl_->redrawOff = !redraw;
  if (redraw && std::exchange(impl_->changedUnseen, false) && impl_->tree) {
    impl_->tree->viewport()->update();
    if (QTreeWidgetItem* current = impl_->tree->currentItem()) impl_->WidenFor(current);
  }
  if (!redraw || impl_->pendingTopLevel.isEmpty()) return;
  const QList<QTreeWidgetItem*> pending = std::exchange(impl_->pendingTopLevel, {});
  if (impl_->tree) impl_->tree->addTopLevelItems(pending);
  else qDeleteAll(pending);
}

void TreeCtrl::SetNotifyHandler(std::function<void(TreeNotify&)> handler) { impl_->handler = std::move(handler); }

void TreeCtrl::SetTextCallback(std::function<std::string(HTREEITEM)> callback) {
  if (impl_->tree) impl_->Tree()->textCallback = std::move(callback);
}

void TreeCtrl::RefreshCallbackTexts() {
  if (!impl_->tree) return;
  impl_->tree->viewport()->update();
  if (QTreeWidgetItem* current = impl_->tree->currentItem()) impl_->WidenFor(current);
}

}  // namespace plat
