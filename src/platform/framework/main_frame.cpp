/*
 * Runs the application's main window on Qt: it owns the MDI child frames, tracks the active one,
 * and rebuilds the menu bar, shortcuts and title when another child takes over. Menu items and
 * accelerators share one QAction per command id, which triggers SendCommand; OnCmdMsg offers a
 * command to the active child, then to this frame, then to the application. LoadFrame creates the
 * Qt window, and DestroyWindow takes everything down again. A child that closes leaves the list at
 * once but is kept as an object until FlushDestroyed, so code still running inside it has
 * something to return to.
 */
#include "platform/framework/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QKeySequence>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>

#include "platform/framework/command_ids.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_internal.h"
#include "platform/framework/main_frame_internal.h"
#include "platform/framework/mdi_layout.h"
#include "platform/framework/menu.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_host.h"
#include "platform/ui/qt_ui.h"

namespace plat {

void MainWindowQt::dragEnterEvent(QDragEnterEvent* e) {
  // Any URL passes here, or Qt would never deliver the drop; dropEvent does the sorting into local
  // files.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void MainWindowQt::dropEvent(QDropEvent* e) {
  std::vector<std::string> paths;
  // A web link and a local file dropped together leave only the file in `paths`.
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  if (paths.empty() || !frame_) return;
  e->acceptProposedAction();
  frame_->OnDropFiles(paths, {e->position().toPoint().x(), e->position().toPoint().y()});
}

void MainWindowQt::closeEvent(QCloseEvent* e) {
  // The frame decides (it asks to save); it destroys the window itself, once
  // this event is over.
  e->ignore();
  if (frame_) frame_->PostClose();
}

QAction* MainFrame::Impl::Action(MainFrame* frame, unsigned id) {
  // A reference to the map's slot, so the assignment below also stores the new action for later
  // calls.
  QAction*& a = actions[id];
  if (!a) {
    a = new QAction(window);
    a->setData(id);
    // The string holds status text, a newline, then the tool tip: "Saves the document\nSave" gives
    // the tool tip "Save". Without a newline all of it is status text.
    std::string tip = LoadString(id);
    if (auto nl = tip.find('\n'); nl != std::string::npos) {
      a->setStatusTip(QString::fromStdString(tip.substr(0, nl)));
      a->setToolTip(QString::fromStdString(tip.substr(nl + 1)));
    } else if (!tip.empty()) {
      a->setStatusTip(QString::fromStdString(tip));
    }
    a->setShortcutContext(Qt::WindowShortcut);
    // With the window as context object the connection ends when the window is destroyed, so
    // `frame` is not called through it after that.
    QObject::connect(a, &QAction::triggered, window, [frame, id] { frame->SendCommand(id); });
    // Qt matches a shortcut only for actions added to a widget; adding it to the window makes the
    // keys of commands found in no menu work too.
    window->addAction(a);
  }
  return a;
}


namespace {

// A key about to be matched against the accelerators: the commands it would
// send take their enabled state now, as a menu opened at that moment would
// show it (a state left from the last time a menu was shown would swallow
// keys of commands that have since become possible, or send disabled ones).
class AcceleratorStateFilter : public QObject {
 public:
  // As a child of the window the filter is deleted with it, and Qt then drops it from the
  // application's filters.
  AcceleratorStateFilter(MainFrame* frame, QWidget* window) : QObject(window), frame_(frame), window_(window) {}
  // Qt sends ShortcutOverride before it looks for a matching shortcut, so the state set here
  // counts for the same key press. The filter sits on the application and sees the events of other
  // windows too, hence the window test. It returns false throughout, so the event goes on as
  // usual.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::ShortcutOverride || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != window_)
      return false;
    // Key and modifiers form a sequence of one stroke, so Ctrl+S equals an action's "Ctrl+S",
    // while an accelerator of two strokes would not match.
    const QKeySequence pressed(static_cast<QKeyEvent*>(e)->keyCombination());
    for (const auto& [id, action] : frame_->impl()->actions) {
      if (!action->shortcuts().contains(pressed)) continue;
      CmdUI ui(id);
      ui.DoUpdate(frame_, true);
      if (ui.enableSet()) action->setEnabled(ui.enabled());
    }
    return false;
  }

 private:
  MainFrame* frame_;
  QWidget* window_;
};

}  // namespace

// The active child is asked before this frame, so a view or document that handles one of these ids
// takes the command over.
MainFrame::MainFrame() : impl_(std::make_unique<Impl>()) {
  MapCommand(ID_WINDOW_TILE_HORZ, &MainFrame::OnWindowTileHorz);
  MapCommand(ID_WINDOW_TILE_VERT, &MainFrame::OnWindowTileVert);
  MapCommand(ID_WINDOW_CASCADE, &MainFrame::OnWindowCascade);
  MapCommand(ID_WINDOW_NEW, &MainFrame::OnWindowNew);
  MapUpdate(ID_WINDOW_NEW, &MainFrame::OnUpdateWindowNew);
  MapCommandRange(AFX_IDM_FIRST_MDICHILD, ID_MORE_WINDOWS, &MainFrame::OnWindowListCommand);
}

// Does nothing after an earlier DestroyWindow, since `created_` is false by then. Virtual calls
// made from here no longer reach a derived class's overrides.
MainFrame::~MainFrame() { DestroyWindow(); }

bool MainFrame::LoadFrame(unsigned resourceId) {
  if (created_) return true;
  auto* w = new MainWindowQt(this);
  impl_->window = w;
  impl_->mdi = new QMdiArea(w);
  w->setCentralWidget(impl_->mdi);
  w->setDockOptions(QMainWindow::AnimatedDocks);
  qApp->installEventFilter(new AcceleratorStateFilter(this, w));
  // Qt also reports a null sub-window when none is active; the cast then yields null and the
  // current child stays the active one.
  QObject::connect(impl_->mdi, &QMdiArea::subWindowActivated, w, [this](QMdiSubWindow* sub) {
    if (auto* cs = qobject_cast<ChildSubWindow*>(sub); cs && cs->frame()) OnChildActivated(cs->frame());
  });
  std::string title = LoadString(resourceId);
  if (auto nl = title.find('\n'); nl != std::string::npos) title.resize(nl);
  if (title.empty() && GetApp()) title = GetApp()->GetAppName();
  impl_->title = title;
  w->setWindowTitle(QString::fromStdString(title));
  ownMenu_ = std::make_unique<Menu>();
  // A missing menu or accelerator table is no failure: the pointer goes back to null, which
  // OnUpdateFrameMenu and RebuildMenuBar accept.
  if (!ownMenu_->LoadMenu(resourceId)) ownMenu_.reset();
  ownAccel_ = std::make_unique<AccelTable>();
  if (!ownAccel_->Load(resourceId)) ownAccel_.reset();
  SetDialogOwner(w);
  // Must be set before OnCreate: DestroyWindow returns at once while it is false, and a refused
  // creation (-1) relies on it to take the window down.
  created_ = true;
  RestartTimers();
  OnUpdateFrameMenu();
  if (OnCreate() == -1) {
    DestroyWindow();
    return false;
  }
  return true;
}

int MainFrame::OnCreate() { return 0; }

void MainFrame::StartTimerOn(unsigned id, unsigned ms) {
  if (!impl_->window) return;
  // One timer per id: starting a running id again restarts it with the new interval. The QPointer
  // becomes null when the window deletes its timers, and a new one is then made.
  QPointer<QTimer>& timer = impl_->timers[id];
  if (!timer) {
    timer = new QTimer(impl_->window);
    QObject::connect(timer, &QTimer::timeout, impl_->window, [this, id] { OnTimer(id); });
  }
  timer->start(static_cast<int>(ms));
}

void MainFrame::StopTimerOn(unsigned id) {
  // Uses find, so an unknown id adds no entry; a stopped timer stays in the map for the next
  // start.
  auto it = impl_->timers.find(id);
  if (it != impl_->timers.end() && it->second) it->second->stop();
}

void MainFrame::OnClose() {
  if (WinApp* app = GetApp()) {
    // A refusal ends the close here, before CloseAllDocuments or DestroyWindow has run.
    if (!app->GetDocManager().SaveAllModified()) return;
    app->GetDocManager().CloseAllDocuments(false);
  }
  DestroyWindow();
  if (GetApp() && GetApp()->GetMainWnd() == this) GetApp()->Quit(0);
}

void MainFrame::PostClose() {
  if (!impl_->window) return;
  // The window, its menu bar and the open menu may be inside the event that
  // asked to close (a menu's triggered action): the close runs once that
  // event has returned, and not at all if the window is gone by then.
  QPointer<MainWindowQt> window = impl_->window;
  // The window pointer is tested before `this` is touched: destroying the frame deletes its
  // window, so a live window that still names this frame means the frame is alive too.
  QTimer::singleShot(0, qApp, [this, window] {
    if (window && window->Frame() == this) OnClose();
  });
}

void MainFrame::DestroyWindow() {
  if (!created_) return;
  // Children go first, while the MDI area still exists. The loop below ends because each child's
  // DestroyWindow has to take it out of `children`, which is OnChildDestroyed's work.
  OnDestroy();
  while (!impl_->children.empty()) impl_->children.back()->DestroyWindow();
  FlushDestroyed();
  impl_->bars.clear();
  impl_->status.reset();
  if (impl_->window) {
    if (DialogOwner() == impl_->window) SetDialogOwner(nullptr);
    // Comes before the delete, since Qt may still send events to a window being destroyed.
    impl_->window->Forget();
    delete impl_->window.data();
  }
  // The actions were children of the window and died with it; the map would keep dangling
  // pointers.
  impl_->actions.clear();
  impl_->active = nullptr;
  created_ = false;
}

// ---- MDI ----

ChildFrame* MainFrame::MDIGetActive() const { return impl_->active; }

void MainFrame::MDIActivate(ChildFrame* frame) {
  if (!frame) return;
  // Runs first, so when setActiveSubWindow makes Qt report the activation, OnChildActivated finds
  // the frame already active and returns.
  OnChildActivated(frame);
  if (auto* sub = frame->impl()->sub.data()) {
    // AddChild leaves the sub-window hidden; its first activation shows it.
    if (!sub->isVisible()) sub->show();
    impl_->mdi->setActiveSubWindow(sub);
  }
}

void MainFrame::MDINext() {
  auto frames = GetChildFrames();
  if (frames.size() < 2) return;
  auto it = std::find(frames.begin(), frames.end(), impl_->active);
  // Steps in order of creation and wraps: of three frames, active index 1 gives 2, and index 2
  // gives (2 + 1) % 3 = 0. With no active frame it starts at 0.
  size_t i = it == frames.end() ? 0 : static_cast<size_t>(it - frames.begin() + 1) % frames.size();
  MDIActivate(frames[i]);
}

std::vector<ChildFrame*> MainFrame::GetChildFrames() const {
  std::vector<ChildFrame*> out;
  for (const auto& c : impl_->children) out.push_back(c.get());
  return out;
}

void MainFrame::AddChild(std::unique_ptr<ChildFrame> frame) {
  // Frames closed earlier are freed when the next one is added.
  FlushDestroyed();
  if (auto* sub = frame->impl()->sub.data()) {
    impl_->mdi->addSubWindow(sub);
    sub->hide();
  }
  impl_->children.push_back(std::move(frame));
}

void MainFrame::OnChildActivated(ChildFrame* frame) {
  if (frame == impl_->active) return;
  const WindowSwitch switching(this);
  ChildFrame* old = impl_->active;
  View* oldView = old ? old->GetActiveView() : nullptr;
  View* newView = frame ? frame->GetActiveView() : nullptr;
  // Set before the views are told, so a handler that calls MDIGetActive already gets the new
  // frame.
  impl_->active = frame;
  if (oldView && oldView != newView) {
    oldView->OnActivateView(false, newView, oldView);
    // What the window left behind wrote into the message pane is not the
    // next one's; a window's first activation keeps what its opening wrote
    // (a page's picture downloads).
    ShowIdleMessage();
  }
  if (newView) {
    newView->OnActivateView(true, newView, oldView);
    newView->SetFocus();
  }
  OnActiveViewChanged(newView);
  OnUpdateFrameMenu();
  OnUpdateFrameTitle(true);
}

void MainFrame::OnActiveViewChanged(View*) {}

// What one window wrote into the message pane is no text of the next one
// (a running progress band keeps its text).
void MainFrame::ShowIdleMessage() {
  // Progress 0 already counts as a running band; only a negative value lets the idle text in.
  if (impl_->status && impl_->status->GetProgress() < 0)
    impl_->status->SetPaneText(0, LoadString(AFX_IDS_IDLEMESSAGE), true);
}


void MainFrame::OnChildDestroyed(ChildFrame* frame) {
  auto& list = impl_->children;
  auto it = std::find_if(list.begin(), list.end(), [frame](const auto& p) { return p.get() == frame; });
  if (it == list.end()) return;
  // Moved, not freed: the call may come from the frame's own code. A second call for the same
  // frame finds nothing and returns above.
  impl_->destroyed.push_back(std::move(*it));
  list.erase(it);
  if (impl_->active != frame) return;
  // Cleared before the next activation, so OnChildActivated sees no old view and sends nothing to
  // the closed one.
  impl_->active = nullptr;
  // The window on top of the rest becomes active.
  ChildFrame* next = nullptr;
  if (impl_->mdi) {
    // Qt lists the stack from bottom to top, so the reverse walk meets the topmost window first.
    // The closing frame's own sub-window may still be listed and is skipped.
    auto subs = impl_->mdi->subWindowList(QMdiArea::StackingOrder);
    for (auto s = subs.rbegin(); s != subs.rend() && !next; ++s)
      if (auto* cs = qobject_cast<ChildSubWindow*>(*s); cs && cs->frame() && cs->frame() != frame) next = cs->frame();
  }
  if (!next && !list.empty()) next = list.back().get();
  ShowIdleMessage();  // the closed window's text goes with it
  if (next) {
    MDIActivate(next);
  } else {
    // No activation follows when the last child is gone, so its closing steps are made here with
    // no view.
    OnActiveViewChanged(nullptr);
    OnUpdateFrameMenu();
    OnUpdateFrameTitle(true);
  }
}

// Must not be called from code running inside one of the closed frames, which are deleted here.
void MainFrame::FlushDestroyed() { impl_->destroyed.clear(); }

Rect MainFrame::GetMDIClientRect() const {
  if (!impl_->mdi) return {};
  QWidget* vp = impl_->mdi->viewport();
  return {0, 0, vp->width(), vp->height()};
}

namespace {

// The children tiling and cascading arrange: not minimised, topmost first.
std::vector<QMdiSubWindow*> ArrangeableChildren(QMdiArea* mdi) {
  std::vector<QMdiSubWindow*> out;
  auto subs = mdi->subWindowList(QMdiArea::StackingOrder);
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if ((*it)->isVisible() && !(*it)->isMinimized()) out.push_back(*it);
  return out;
}

}  // namespace

void MainFrame::MDITile(bool horizontal) {
  if (!impl_->mdi) return;
  auto subs = ArrangeableChildren(impl_->mdi);
  for (QMdiSubWindow* s : subs)
    if (s->isMaximized()) s->showNormal();
  // The topmost child gets the first rectangle. TileRects has to return at least one per child, as
  // the loop indexes both lists alike.
  auto rects = TileRects(GetMDIClientRect(), static_cast<int>(subs.size()), horizontal);
  for (size_t i = 0; i < subs.size(); ++i)
    subs[i]->setGeometry(rects[i].left, rects[i].top, rects[i].Width(), rects[i].Height());
}

void MainFrame::MDICascade() {
  if (!impl_->mdi) return;
  auto subs = ArrangeableChildren(impl_->mdi);
  for (QMdiSubWindow* s : subs)
    if (s->isMaximized()) s->showNormal();
  // A title bar of 24 pixels gives a spacing of 28.
  int spacing = impl_->mdi->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
  auto rects = CascadeRects(GetMDIClientRect(), static_cast<int>(subs.size()), spacing);
  // The bottom window first, so the active one ends on top, furthest in.
  for (size_t i = 0; i < subs.size(); ++i) {
    // With three children, i = 0 takes subs[2], the bottom one, and i = 2 takes subs[0], the top
    // one.
    QMdiSubWindow* s = subs[subs.size() - 1 - i];
    s->setGeometry(rects[i].left, rects[i].top, rects[i].Width(), rects[i].Height());
  }
}

void MainFrame::OnWindowTileHorz() { MDITile(true); }
void MainFrame::OnWindowTileVert() { MDITile(false); }
void MainFrame::OnWindowCascade() { MDICascade(); }

void MainFrame::OnWindowNew() {
  ChildFrame* active = impl_->active;
  Document* doc = active ? active->GetActiveDocument() : nullptr;
  DocTemplate* t = active ? active->GetTemplate() : nullptr;
  if (!doc || !t) return;
  if (ChildFrame* frame = t->CreateNewFrame(doc, active)) t->InitialUpdateFrame(frame, doc, true);
}

void MainFrame::OnUpdateWindowNew(CmdUI& ui) {
  // The same conditions OnWindowNew tests; change both together.
  ui.Enable(impl_->active && impl_->active->GetActiveDocument() && impl_->active->GetTemplate());
}

// ---- Menus and accelerators ----

void MainFrame::SetMenu(Menu* menu) {
  // Null selects the frame's own menu. The choice lasts until the next OnUpdateFrameMenu, which
  // chooses again.
  impl_->menu = menu ? menu : ownMenu_.get();
  RebuildMenuBar();
}

Menu* MainFrame::GetMenu() const { return impl_->menu; }

namespace {

QString TextOf(const MenuItem& item) { return QString::fromStdString(item.text); }

}  // namespace

// Fills a Qt menu from `menu` after running the update handlers on it.
static void FillMenu(MainFrame* frame, QMenu* qmenu, Menu* menu, int index) {
  // Comes first because the loop copies the text, enabled and checked state the handlers leave in
  // the items.
  frame->OnInitMenuPopup(*menu, index, false);
  // Deletes only actions the Qt menu owns; the shared command actions belong to the window and
  // survive.
  qmenu->clear();
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    MenuItem& item = menu->Item(i);
    if (item.separator) {
      qmenu->addSeparator();
    } else if (item.popup) {
      QMenu* sub = qmenu->addMenu(TextOf(item));
      Menu* submenu = item.popup.get();
      // A nested menu is filled only when it opens, with the states of that moment.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [frame, sub, submenu, i] { FillMenu(frame, sub, submenu, i); });
    } else {
      QAction* a = frame->impl()->Action(frame, item.id);
      a->setText(TextOf(item));
      a->setEnabled(item.enabled);
      // A radio item can be checked even while it is off; a plain item only while its mark is set.
      // A click may flip Qt's own mark, and the next fill sets it back to the item's.
      a->setCheckable(item.checked || item.radio);
      a->setChecked(item.checked);
      qmenu->addAction(a);
    }
  }
  if (IsWindowMenu(*menu)) AppendWindowList(frame, qmenu);
}

void MainFrame::DrawMenuBar() { OnUpdateFrameMenu(); }

void MainFrame::RebuildMenuBar() {
  if (!impl_->window) return;
  QMenuBar* bar = impl_->window->menuBar();
  // The bar's old menus go once the event that changed the menu has
  // returned: one of them may be the open menu whose command this is.
  for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
  bar->clear();
  Menu* menu = impl_->menu;
  if (!menu) return;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    MenuItem& item = menu->Item(i);
    if (item.popup) {
      QMenu* qmenu = bar->addMenu(TextOf(item));
      // A bare pointer kept by the connection below, so the Menu must live as long as the bar
      // built from it.
      Menu* popup = item.popup.get();
      QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [this, qmenu, popup, i] { FillMenu(this, qmenu, popup, i); });
      FillMenu(this, qmenu, popup, i);  // so the actions exist for their shortcuts
    } else if (!item.separator) {
      QAction* a = impl_->Action(this, item.id);
      a->setText(TextOf(item));
      bar->addAction(a);
    }
  }
}

void MainFrame::OnUpdateFrameMenu() {
  Menu* menu = ownMenu_.get();
  AccelTable* accel = nullptr;
  if (ChildFrame* child = impl_->active) {
    // The child may call SetFrameMenu in here, so its menu is read only afterwards.
    child->OnUpdateFrameMenu(true);
    if (child->GetFrameMenu()) menu = child->GetFrameMenu();
    accel = child->GetFrameAccel();
  }
  SetMenu(menu);
  // The active template's keys win over the frame's own.
  std::map<unsigned, QList<QKeySequence>> keys;
  std::map<QString, unsigned> byKey;
  // The later table overwrites: if the frame maps Ctrl+S to 10 and the template maps it to 20, the
  // key sends 20. Going through QKeySequence makes "ctrl+s" and "Ctrl+S" the same entry.
  for (AccelTable* table : {ownAccel_.get(), accel})
    if (table)
      for (const Accelerator& a : table->Keys()) byKey[QKeySequence(QString::fromStdString(a.key)).toString()] = a.id;
  for (const auto& [key, id] : byKey) keys[id] << QKeySequence(key);
  // Old keys are cleared on every action first; a key left on two actions is ambiguous to Qt and
  // triggers neither.
  for (auto& [id, action] : impl_->actions) action->setShortcuts({});
  for (const auto& [id, list] : keys) impl_->Action(this, id)->setShortcuts(list);
}

// ---- Routing ----

bool MainFrame::OnCmdMsg(unsigned id, CmdPhase phase, CmdUI* ui) {
  if (impl_->active && impl_->active->OnCmdMsg(id, phase, ui)) return true;
  // Calls Window's version, not FrameWnd's, which would route through an active view of this frame
  // itself; the active child has already covered the views.
  if (Window::OnCmdMsg(id, phase, ui)) return true;
  return GetApp() && GetApp()->OnCmdMsg(id, phase, ui);
}

bool MainFrame::OnNotifyMsg(unsigned ctrlId, int code) {
  if (impl_->active && impl_->active->OnNotifyMsg(ctrlId, code)) return true;
  if (Window::OnNotifyMsg(ctrlId, code)) return true;
  return GetApp() && GetApp()->OnNotifyMsg(ctrlId, code);
}

void MainFrame::OnUpdateFrameTitle(bool) {
  if (!impl_->window) return;
  std::string title = impl_->title;
  // "Editor" with an active child titled "Notes" shows "Editor - Notes"; without a child, or with
  // an empty child title, just "Editor".
  if (impl_->active && !impl_->active->GetTitle().empty()) title += " - " + impl_->active->GetTitle();
  impl_->window->setWindowTitle(QString::fromStdString(title));
}

void MainFrame::UpdateControlBars() {
  for (auto& bar : impl_->bars) bar->UpdateButtons();
  if (impl_->status) impl_->status->UpdatePanes();
}

void MainFrame::DragAcceptFiles(bool accept) {
  // Without a window the request is not remembered, so call this after LoadFrame.
  if (impl_->window) impl_->window->setAcceptDrops(accept);
}

void MainFrame::OnDropFiles(const std::vector<std::string>& paths, Point) {
  if (impl_->window) impl_->window->activateWindow();
  // Files the user dropped open as File > Open opens them.
  for (const std::string& path : paths)
    if (GetApp()) GetApp()->OpenDocumentFile(path, OpenedBy::User);
}

void MainFrame::ShowWindow(int cmd) {
  QMainWindow* w = impl_->window;
  if (!w) return;
  switch (cmd) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: w->showMinimized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: w->showNormal(); break;
    // Covers SW_SHOW and unlisted values; a plain show keeps a maximised or minimised state.
    default: w->show(); break;
  }
}

}  // namespace plat
