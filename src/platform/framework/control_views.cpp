#include "platform/framework/control_views.h"

#include <QAbstractScrollArea>
#include <QEvent>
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

namespace {

// The control takes its clicks itself, so the host never sees the press that
// makes a pane the frame's active view: the control passes it on.
class ActivateOnPress : public QObject {
 public:
  ActivateOnPress(Window* window, QObject* parent) : QObject(parent), window_(window) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::FocusIn) window_->OnMouseActivate();
    return false;
  }

 private:
  Window* window_;
};

}  // namespace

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
  auto* filter = new ActivateOnPress(window, control);
  control->installEventFilter(filter);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) area->viewport()->installEventFilter(filter);
  host->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

}  // namespace plat
