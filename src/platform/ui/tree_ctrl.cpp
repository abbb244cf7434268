// Tree control over a one-column QTreeWidget; an HTREEITEM is the item pointer.
#include "platform/ui/tree_ctrl.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/ui/image_list.h"
#include "platform/ui/qt_ui.h"

namespace plat {
namespace {
// Every item of the control: its images, its data and its icon are members
// rather than item roles, since each role the item stores is an allocation of
// its own and a large tree (a site's pages) inserts thousands of items at once.
class Item final : public QTreeWidgetItem {
 public:
  int image = 0, selectedImage = 0;
  intptr_t userData = 0;

  QVariant data(int column, int role) const override {
    if (column == 0 && role == Qt::DecorationRole) return icon_;
    return QTreeWidgetItem::data(column, role);
  }
  void SetIcon(const QIcon& icon) {
    if (icon.cacheKey() == icon_.cacheKey()) return;
    icon_ = icon;
    emitDataChanged();
  }

 private:
  QIcon icon_;
};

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

  std::unordered_set<QTreeWidgetItem*> items;   // the live items: only these are accepted as handles
  bool deferTopLevel = false;                    // redraw off
  QList<QTreeWidgetItem*> pendingTopLevel;       // top-level items waiting for redraw on

  bool Owns(HTREEITEM h) const { return tree && h && !Special(h) && items.count(Q(h)); }
  void Forget(QTreeWidgetItem* item) {
    items.erase(item);
    for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
  }
  void Send(TreeNotify& n) {
    if (handler) handler(n);
  }
  // Scrolls sideways so that the label of `item` shows: in a deep tree the
  // label lies far beyond the indentation, and a row chosen there would be
  // a bar with no name. The column, as wide as the window until then, grows
  // to hold the label first.
  void ShowLabel(QTreeWidgetItem* item) {
    // Where the label begins in the column: one indentation a level.
    int levels = tree->rootIsDecorated() ? 1 : 0;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++levels;
    const int margin = tree->indentation();
    const int left = levels * margin;
    const int labelWidth = tree->iconSize().width() + tree->fontMetrics().horizontalAdvance(item->text(0)) + margin;
    const int view = tree->viewport()->width();
    QHeaderView* header = tree->header();
    if (left + labelWidth > header->sectionSize(0)) {
      header->setStretchLastSection(false);
      header->resizeSection(0, std::max(view, left + labelWidth));
      tree->doItemsLayout();
    }
    QScrollBar* bar = tree->horizontalScrollBar();
    if (left < bar->value() || left + std::min(labelWidth, view) > bar->value() + view)
      bar->setValue(std::max(0, left - margin));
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
  auto* tree = new QTreeWidget;
  impl_->tree = tree;
  tree->setColumnCount(1);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);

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
  impl_->guard.reset();
  DisposeControlWidget(impl_->tree.data());
}

QWidget* WidgetOf(TreeCtrl& tree) { return tree.impl()->tree.data(); }

HTREEITEM TreeCtrl::InsertItem(std::string_view text, int image, int selectedImage, HTREEITEM parent,
                               HTREEITEM insertAfter) {
  QTreeWidget* t = impl_->tree;
  if (!t) return nullptr;
  QTreeWidgetItem* parentItem = nullptr;
  if (parent && parent != TVI_ROOT) {
    if (!impl_->Owns(parent)) return nullptr;
    parentItem = Q(parent);
  }
  const int count = parentItem ? parentItem->childCount() : t->topLevelItemCount();
  int index = count;
  if (insertAfter == TVI_FIRST) {
    index = 0;
  } else if (insertAfter && insertAfter != TVI_LAST && insertAfter != TVI_ROOT) {
    QTreeWidgetItem* after = Q(insertAfter);
    const int at = impl_->Owns(insertAfter) && after->parent() == parentItem
                       ? (parentItem ? parentItem->indexOfChild(after) : t->indexOfTopLevelItem(after))
                       : -1;
    index = at >= 0 ? at + 1 : count;
  }
  auto* item = new Item;
  item->setText(0, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  item->image = image;
  item->selectedImage = selectedImage;
  impl_->items.insert(item);
  if (parentItem) parentItem->insertChild(index, item);
  else if (impl_->deferTopLevel) impl_->pendingTopLevel.append(item);
  else t->insertTopLevelItem(index, item);
  impl_->ApplyImage(item);
  return H(item);
}

bool TreeCtrl::DeleteItem(HTREEITEM item) {
  if (item == TVI_ROOT) {
    DeleteAllItems();
    return true;
  }
  if (!impl_->Owns(item)) return false;
  impl_->Forget(Q(item));
  impl_->pendingTopLevel.removeOne(Q(item));
  delete Q(item);
  return true;
}

void TreeCtrl::DeleteAllItems() {
  impl_->items.clear();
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
  Q(item)->setText(0, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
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
  impl_->deferTopLevel = !redraw;
  if (!redraw || impl_->pendingTopLevel.isEmpty()) return;
  const QList<QTreeWidgetItem*> pending = std::exchange(impl_->pendingTopLevel, {});
  if (impl_->tree) impl_->tree->addTopLevelItems(pending);
  else qDeleteAll(pending);
}

void TreeCtrl::SetNotifyHandler(std::function<void(TreeNotify&)> handler) { impl_->handler = std::move(handler); }

}  // namespace plat
