#include "platform/framework/control_views.h"

#include <QVBoxLayout>

#include "platform/framework/window_host.h"
#include "platform/ui/qt_ui.h"

namespace plat {

ListView::ListView() : list_(std::make_unique<ListCtrl>()) {
  list_->SetNotifyHandler([this](ListNotify& n) { OnListNotify(n); });
}

ListView::~ListView() { list_->SetNotifyHandler({}); }

void ListView::OnListNotify(ListNotify&) {}

TreeView::TreeView() : tree_(std::make_unique<TreeCtrl>()) {
  tree_->SetNotifyHandler([this](TreeNotify& n) { OnTreeNotify(n); });
}

TreeView::~TreeView() { tree_->SetNotifyHandler({}); }

void TreeView::OnTreeNotify(TreeNotify&) {}

// The control fills the host's client area; it paints and takes the input itself.
void EmbedControlOf(Window* window, WindowHost* host) {
  QWidget* control = nullptr;
  if (auto* lv = dynamic_cast<ListView*>(window)) control = WidgetOf(lv->GetListCtrl());
  if (auto* tv = dynamic_cast<TreeView*>(window)) control = WidgetOf(tv->GetTreeCtrl());
  if (!control) return;
  auto* layout = new QVBoxLayout(host->viewport());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(control);
  host->setFocusProxy(control);
  host->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

}  // namespace plat
