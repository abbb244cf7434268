/*
 * Carries commands and notifications from a window out through the frames to the application, and
 * builds document frames and splitter panes from views and Qt widgets. A child frame creates its
 * MDI window first, then its client, which makes views, ties them to a document and places their
 * host widgets. Each frame owns its views and tracks one of them as active; that view is asked
 * first for commands and supplies the document for the title. Closing takes the views from their
 * documents before the window goes, and a document left without views closes too. Qt may delete
 * widgets by itself, so windows and splitters are held through QPointer and tested before use.
 */
#include "platform/framework/frame_wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <algorithm>

#include "platform/framework/command_ids.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_internal.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/menu.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_host.h"

namespace plat {

// ---- Routing ----

namespace {

// Walks the route of a message from `start`: `full` asks a target with its
// own routing (a view asks its document, a frame its active view), `own`
// asks only a target's own map (frames already asked through `start`).
template <class Full, class Own>
bool WalkRoute(Window* start, Full full, Own own) {
  if (!start) return false;
  // From the main frame the walk is only that frame's own routing; the application is not asked
  // separately here.
  if (auto* main = dynamic_cast<MainFrame*>(start)) return full(main);
  if (full(start)) return true;
  FrameWnd* frame = dynamic_cast<FrameWnd*>(start);
  if (!frame) {
    frame = start->GetParentFrame();
    // From a view in a child frame the order is the view in full, the child frame's own map, the
    // main frame's own map, then the application in full.
    if (frame && own(frame)) return true;
  }
  MainFrame* main = nullptr;
  if (auto* child = dynamic_cast<ChildFrame*>(frame)) main = child->GetMDIFrame();
  if (!main && GetApp()) main = GetApp()->GetMainWnd();
  // When the start's frame is the main frame itself it has been asked already, hence the
  // comparison.
  if (main && main != frame && own(main)) return true;
  return GetApp() && full(GetApp());
}

}  // namespace

bool RouteCmdMsg(Window* start, unsigned id, CmdPhase phase, CmdUI* ui) {
  // The second callback names CmdTarget::OnCmdMsg explicitly, which bypasses the virtual override.
  // A plain call would reach FrameWnd::OnCmdMsg and go down into the active view again.
  return WalkRoute(
      start, [&](CmdTarget* t) { return t->OnCmdMsg(id, phase, ui); },
      [&](CmdTarget* t) { return t->CmdTarget::OnCmdMsg(id, phase, ui); });
}

bool RouteNotify(Window* start, unsigned ctrlId, int code) {
  return WalkRoute(
      start, [&](CmdTarget* t) { return t->OnNotifyMsg(ctrlId, code); },
      [&](CmdTarget* t) { return t->CmdTarget::OnNotifyMsg(ctrlId, code); });
}

namespace {

// Lets CmdUI::DoUpdate walk a whole route.
class RouteTarget : public CmdTarget {
 public:
  explicit RouteTarget(Window* start) : start_(start) {}
  // The route is walked anew from the start window on each call, so one DoUpdate asks every target
  // a real command would reach.
  bool OnCmdMsg(unsigned id, CmdPhase phase, CmdUI* ui) override { return RouteCmdMsg(start_, id, phase, ui); }

 private:
  Window* start_;
};

}  // namespace

bool IsCommandEnabledFrom(Window* start, unsigned id) {
  RouteTarget target(start);
  CmdUI ui(id);
  ui.DoUpdate(&target, true);
  return ui.enabled();
}

bool RouteCommandFrom(Window* start, unsigned id) {
  // The update handlers decide first; a command they leave disabled is not executed and counts as
  // not handled.
  if (!IsCommandEnabledFrom(start, id)) return false;
  return RouteCmdMsg(start, id, CmdPhase::Execute, nullptr);
}

// ---- FrameWnd ----

FrameWnd::FrameWnd() {
  MapCommandRange(ID_NEXT_PANE, ID_PREV_PANE, &FrameWnd::OnNextPane);
  MapUpdateRange(ID_NEXT_PANE, ID_PREV_PANE, &FrameWnd::OnUpdateNextPane);
}

void FrameWnd::OnNextPane(unsigned id) {
  size_t n = views_.size();
  if (n < 2) return;
  size_t i = 0;
  while (i < n && views_[i].get() != activeView_) ++i;
  // If the active view is not among the views, i equals n and the first one is taken. Otherwise
  // the step wraps round: with three views, previous from 0 gives (0 + 3 - 1) % 3 = 2 and next
  // from 2 gives 0. Adding n first keeps the unsigned index from going below zero.
  i = i == n ? 0 : (id == ID_NEXT_PANE ? i + 1 : i + n - 1) % n;
  SetActiveView(views_[i].get());
  views_[i]->SetFocus();
}

void FrameWnd::OnUpdateNextPane(CmdUI& ui) { ui.Enable(views_.size() > 1); }

FrameWnd::~FrameWnd() {
  // Cleared before the views are destroyed, so that no code running meanwhile finds a pointer to a
  // dead view.
  activeView_ = nullptr;
  views_.clear();
}

void FrameWnd::SetActiveView(View* view, bool notify) {
  View* old = activeView_;
  if (old == view) return;
  // Set before the callbacks, so they already see the new view, and a nested call for the same
  // view returns at once.
  activeView_ = view;
  if (!notify) return;
  auto* child = dynamic_cast<ChildFrame*>(this);
  // Lives until the function returns and so spans both callbacks; it gets null when this is no
  // child frame or has no main frame.
  const MainFrame::WindowSwitch switching(child ? child->GetMDIFrame() : nullptr);
  // The old view is told before the new one; either may be null, at the first activation or when
  // the active view is cleared.
  if (old) old->OnActivateView(false, view, old);
  if (view) view->OnActivateView(true, view, old);
}

Document* FrameWnd::GetActiveDocument() const { return activeView_ ? activeView_->GetDocument() : nullptr; }

// Without a view factory, or when the factory yields nothing, this returns false and LoadFrame
// gives up the window.
bool FrameWnd::OnCreateClient(CreateContext& context) { return context.newView && CreateView(context) != nullptr; }

View* FrameWnd::CreateView(CreateContext& context, SplitterWnd* parent, int row, int col) {
  if (!context.newView) return nullptr;
  std::unique_ptr<View> view = context.newView();
  if (!view) return nullptr;
  View* v = view.get();
  // The parent frame is set before AddView, because AddView ends in OnChangedViewList, which finds
  // the frames to retitle through each view's parent frame.
  v->SetParentFrame(this);
  v->SetParent(parent ? static_cast<Window*>(parent) : this);
  if (context.currentDoc) context.currentDoc->AddView(v);
  // The frame owns the view from here on; the document keeps only a plain pointer.
  views_.push_back(std::move(view));
  // The host has to exist before the view is placed: SetPane gets the widget through the view's
  // host().
  auto* host = new WindowHost(v);
  if (parent)
    parent->SetPane(row, col, v);
  else
    PlaceClient(this, host);
  return v;
}

std::vector<View*> FrameWnd::GetViews() const {
  std::vector<View*> out;
  for (const auto& v : views_) out.push_back(v.get());
  return out;
}

void FrameWnd::OnUpdateFrameTitle(bool) {}

namespace {

// The recent files go where the menu has its first recent-file item.
void FillRecentFiles(Menu& menu) {
  int first = -1;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    unsigned id = menu.GetMenuItemID(i);
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
      if (first < 0) first = i;
      // Removing an item moves the next one into its index, so i steps back to look at the same
      // position again.
      menu.RemoveMenu(static_cast<unsigned>(i--), MF_BYPOSITION);
    }
  }
  // A menu without a recent-file item leaves first at -1 and gets no list.
  if (first < 0 || !GetApp()) return;
  const auto& files = GetApp()->GetDocManager().GetRecentFiles();
  if (files.empty()) {
    // The greyed item keeps the list's place in the menu, since a later opening looks for such an
    // item to learn where to insert.
    menu.InsertMenu(static_cast<unsigned>(first), MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File");
    return;
  }
  // The first file gets the text "&1 " and its path at position first, the second "&2 " at first +
  // 1, with command ids counting up alike.
  for (size_t i = 0; i < files.size(); ++i)
    menu.InsertMenu(static_cast<unsigned>(first + static_cast<int>(i)), MF_STRING,
                    ID_FILE_MRU_FILE1 + static_cast<unsigned>(i), "&" + std::to_string(i + 1) + " " + files[i]);
}

}  // namespace

void FrameWnd::OnInitMenuPopup(Menu& menu, int, bool sysMenu) {
  if (sysMenu) return;
  // Done before the update loop, because it changes the number and positions of the items.
  FillRecentFiles(menu);
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    MenuItem& item = menu.Item(i);
    if (item.separator || item.popup) continue;
    CmdUI ui(item.id);
    ui.m_pMenu = &menu;
    ui.m_nIndex = i;
    RouteTarget target(this);
    ui.DoUpdate(&target, true);
    // Only what a handler has set is copied; the rest of the item keeps its earlier state.
    if (ui.enableSet()) item.enabled = ui.enabled();
    if (ui.checkSet()) {
      item.checked = ui.check() != 0;
      item.radio = ui.radio();
    }
    if (ui.textSet()) item.text = ui.text();
  }
}

bool FrameWnd::OnCmdMsg(unsigned id, CmdPhase phase, CmdUI* ui) {
  // The active view comes before the frame's own map, so a view can take over a command that the
  // frame handles too.
  if (activeView_ && activeView_->OnCmdMsg(id, phase, ui)) return true;
  return Window::OnCmdMsg(id, phase, ui);
}

bool FrameWnd::OnNotifyMsg(unsigned ctrlId, int code) {
  if (activeView_ && activeView_->OnNotifyMsg(ctrlId, code)) return true;
  return Window::OnNotifyMsg(ctrlId, code);
}

bool FrameWnd::SendCommand(unsigned id) { return RouteCommandFrom(this, id); }

bool FrameWnd::IsCommandEnabled(unsigned id) { return IsCommandEnabledFrom(this, id); }

// ---- ChildFrame ----

void ChildSubWindow::closeEvent(QCloseEvent* e) {
  // The frame decides (it may ask to save); it destroys the window itself.
  e->ignore();
  // After Forget there is no frame to ask, and the close request is simply ignored.
  if (frame_) frame_->OnClose();
}

void ChildSubWindow::mousePressEvent(QMouseEvent* e) {
  QMdiSubWindow::mousePressEvent(e);
  if (frame_ && !frame_->IsActive()) frame_->MDIActivate();
}

ChildFrame::ChildFrame() : impl_(std::make_unique<Impl>()) {}

ChildFrame::~ChildFrame() {
  // The widgets go here, before the base destructor destroys the views they show. The QPointer is
  // null if Qt deleted the window already, and Forget keeps late events from reaching a frame that
  // is being destroyed.
  if (impl_->sub) {
    impl_->sub->Forget();
    delete impl_->sub.data();
  }
}

MainFrame* ChildFrame::GetMDIFrame() const { return mainFrame_; }

bool ChildFrame::LoadFrame(CreateContext& context, MainFrame* mainFrame) {
  if (!mainFrame || !mainFrame->IsCreated()) return false;
  mainFrame_ = mainFrame;
  // Created before OnCreateClient, since PlaceClient puts the client widget into this window and
  // does nothing without it.
  impl_->sub = new ChildSubWindow(this);
  impl_->sub->setAttribute(Qt::WA_DeleteOnClose, false);
  // A click into a view must not activate the window by focus before the
  // frame is asked (the activating click is eaten).
  impl_->sub->setFocusPolicy(Qt::NoFocus);
  if (!OnCreateClient(context)) {
    delete impl_->sub.data();
    return false;
  }
  // An OnCreateClient override may have chosen an active view already; otherwise the first becomes
  // active, without OnActivateView calls while the frame is still being built.
  if (!activeView_ && !views_.empty()) SetActiveView(views_.front().get(), false);
  Size s = context.initialSize;
  impl_->sub->resize(s.cx, s.cy);
  created_ = true;
  return true;
}

void ChildFrame::MDIActivate() {
  if (mainFrame_) mainFrame_->MDIActivate(this);
}

bool ChildFrame::IsActive() const { return mainFrame_ && mainFrame_->MDIGetActive() == this; }

std::string ChildFrame::GetTitle() const { return GetWindowText(); }

void ChildFrame::OnClose() {
  if (closing_) return;
  // CanCloseFrame may ask the user to save; a refusal leaves the frame open. A frame whose active
  // view has no document closes without asking.
  if (Document* doc = GetActiveDocument(); doc && !doc->CanCloseFrame(this)) return;
  DestroyWindow();
}

void ChildFrame::DestroyWindow() {
  // Closing runs both ways: a document being closed destroys its child frames, and a frame losing
  // a document's last view closes that document. This flag and the document's own stop the second
  // entry.
  if (closing_) return;
  closing_ = true;
  OnDestroy();
  // The documents lose these views now; a document left without views closes.
  std::vector<Document*> docs;
  for (auto& v : views_) {
    Document* d = v->GetDocument();
    // Two panes on one document add it once; OnCloseDocument may delete the document, so a second
    // entry would be a dangling pointer.
    if (d && std::find(docs.begin(), docs.end(), d) == docs.end()) docs.push_back(d);
    if (d) d->RemoveView(v.get());
  }
  activeView_ = nullptr;
  if (impl_->sub) {
    impl_->sub->Forget();
    impl_->sub->hide();
    if (auto* area = impl_->sub->mdiArea()) area->removeSubWindow(impl_->sub);
    // Deleted later because this can run inside the window's own closeEvent, which still needs the
    // object when it returns.
    impl_->sub->deleteLater();
  }
  // Frames that remain are renumbered: of two frames titled :1 and :2, the one left loses its
  // number.
  for (Document* d : docs)
    if (d->GetViews().empty()) d->OnCloseDocument();
    else UpdateFrameNumbers(*d);
  if (mainFrame_) mainFrame_->OnChildDestroyed(this);  // takes and later deletes this frame
}

void ChildFrame::OnUpdateFrameMenu(bool) {
  frameMenu_ = template_ ? template_->GetMenu() : nullptr;
}

AccelTable* ChildFrame::GetFrameAccel() const { return template_ ? template_->GetAccelTable() : nullptr; }

int ChildFrame::OnMouseActivate() { return MA_ACTIVATE; }

std::string DocumentWindowTitle(const std::string& docTitle, int windowNumber, bool modified) {
  std::string title = docTitle;
  // Number 0 means the only window. "a.txt" with number 2 and unsaved changes becomes "a.txt:2 *".
  if (windowNumber > 0) title += ":" + std::to_string(windowNumber);
  if (modified) title += " *";
  return title;
}

void ChildFrame::OnUpdateFrameTitle(bool addToTitle) {
  Document* doc = GetActiveDocument();
  if (!addToTitle || !doc) return;
  SetWindowText(DocumentWindowTitle(doc->GetTitle(), m_nWindow, marksUnsavedChanges_ && doc->IsModified()));
}

void ChildFrame::SetWindowText(std::string_view text) {
  // Titles are refreshed on many occasions; unchanged text stops here and does not reach Qt or the
  // main frame.
  if (GetWindowText() == text) return;
  Window::SetWindowText(text);
  if (impl_->sub) impl_->sub->setWindowTitle(QString::fromStdString(std::string(text)));
  if (mainFrame_ && IsActive()) mainFrame_->OnUpdateFrameTitle(true);
}

Rect ChildFrame::GetWindowRect() const {
  if (!impl_->sub) return {};
  QRect g = impl_->sub->geometry();
  // Right and bottom are exclusive, while QRect::right() is one less: left 10 and width 100 give
  // 110 here, not 109. MoveWindow takes the same form back.
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void ChildFrame::MoveWindow(const Rect& r) {
  if (impl_->sub) impl_->sub->setGeometry(r.left, r.top, r.Width(), r.Height());
}

bool ChildFrame::IsIconic() const { return impl_->sub && impl_->sub->isMinimized(); }
bool ChildFrame::IsZoomed() const { return impl_->sub && impl_->sub->isMaximized(); }

void ChildFrame::ShowWindow(int cmd) {
  if (!impl_->sub) return;
  switch (cmd) {
    case SW_HIDE: impl_->sub->hide(); break;
    case SW_SHOWMAXIMIZED: impl_->sub->showMaximized(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: impl_->sub->showMinimized(); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: impl_->sub->showNormal(); break;
    default: impl_->sub->show(); break;
  }
}

void PlaceClient(FrameWnd* frame, QWidget* widget) {
  // The subwindow becomes the parent of the widget, which is then deleted along with it.
  if (auto* child = dynamic_cast<ChildFrame*>(frame); child && child->impl()->sub)
    child->impl()->sub->setWidget(widget);
}

QWidget* WidgetOfWindow(Window* w) {
  if (auto* s = dynamic_cast<SplitterWnd*>(w)) return s->impl()->splitter;
  return w ? w->host() : nullptr;
}

void UpdateFrameNumbers(Document& doc) {
  std::vector<FrameWnd*> frames = FramesOf(doc);
  // Numbers start at 1 only when several frames show the document, in the order of its views; a
  // single frame gets 0.
  int n = frames.size() > 1 ? 1 : 0;
  for (FrameWnd* f : frames) {
    f->m_nWindow = n ? n++ : 0;
    f->OnUpdateFrameTitle(true);
  }
}

// ---- SplitterWnd ----

SplitterWnd::SplitterWnd() : impl_(std::make_unique<Impl>()) {}

SplitterWnd::~SplitterWnd() {
  // Views outlive their panes' widgets only as plain objects.
  if (impl_->splitter && !impl_->splitter->parent()) delete impl_->splitter.data();
}

bool SplitterWnd::CreateStatic(FrameWnd* frame, int rows, int cols, SplitterWnd* parentSplitter, int parentRow,
                               int parentCol) {
  // Panes run in one direction only: 1 by 3 or 3 by 1 is accepted, 2 by 2 is not.
  if (!frame || rows < 1 || cols < 1 || (rows > 1 && cols > 1)) return false;
  frame_ = frame;
  rows_ = rows;
  cols_ = cols;
  int n = rows * cols;
  panes_.assign(static_cast<size_t>(n), nullptr);
  ideal_.assign(static_cast<size_t>(n), 0);
  minimum_.assign(static_cast<size_t>(n), 0);
  auto* s = new QSplitter(rows > 1 ? Qt::Vertical : Qt::Horizontal);
  // RecalcLayout hides a pane by giving it size 0, which needs collapsible children.
  s->setChildrenCollapsible(true);
  // SetPane replaces a widget by index, so each index needs one from the start.
  for (int i = 0; i < n; ++i) s->addWidget(new QWidget);  // placeholders until the panes come
  // Stored before the splitter is placed, because a parent splitter's SetPane reads it through
  // WidgetOfWindow.
  impl_->splitter = s;
  SetParent(parentSplitter ? static_cast<Window*>(parentSplitter) : frame);
  if (parentSplitter)
    parentSplitter->SetPane(parentRow, parentCol, this);
  else
    PlaceClient(frame, s);
  return true;
}

bool SplitterWnd::CreateView(int row, int col, std::function<std::unique_ptr<View>()> factory, Size initial,
                             CreateContext& context) {
  if (!frame_ || row < 0 || row >= rows_ || col < 0 || col >= cols_) return false;
  // A copy, so the caller's context keeps its own factory and initial size.
  CreateContext ctx = context;
  ctx.newView = std::move(factory);
  ctx.initialSize = initial;
  if (!frame_->CreateView(ctx, this, row, col)) return false;
  // One of the two dimensions is 1, so the index is simply the row or the column: with three rows,
  // row 2 gives 2 * 1 + 0 = 2.
  size_t i = static_cast<size_t>(row * cols_ + col);
  ideal_[i] = rows_ > 1 ? initial.cy : initial.cx;
  RecalcLayout();
  return true;
}

void SplitterWnd::SetPane(int row, int col, Window* pane) {
  size_t i = static_cast<size_t>(row * cols_ + col);
  // A negative index turns into a huge unsigned one and fails this test as well.
  if (i >= panes_.size() || !impl_->splitter) return;
  panes_[i] = pane;
  QWidget* w = WidgetOfWindow(pane);
  QWidget* old = impl_->splitter->replaceWidget(static_cast<int>(i), w);
  // The replaced widget no longer has the splitter as parent, so it has to be deleted here.
  if (old && old != w) old->deleteLater();
}

Window* SplitterWnd::GetPane(int row, int col) const {
  size_t i = static_cast<size_t>(row * cols_ + col);
  return i < panes_.size() ? panes_[i] : nullptr;
}

int SplitterWnd::IdFromRowCol(int row, int col) const {
  // Row 1, column 2 gives the first pane id plus 18; ids stay distinct while there are at most 16
  // columns.
  return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col;
}

void SplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  // With a single row the sizes describe columns, and writing row 0 would overwrite those of
  // column 0. New values take effect at the next RecalcLayout.
  if (rows_ == 1 || row < 0 || row >= rows_) return;
  ideal_[static_cast<size_t>(row)] = ideal;
  minimum_[static_cast<size_t>(row)] = minimum;
}

void SplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
  if (cols_ == 1 || col < 0 || col >= cols_) return;
  ideal_[static_cast<size_t>(col)] = ideal;
  minimum_[static_cast<size_t>(col)] = minimum;
}

void SplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
  current = minimum = 0;
  if (!impl_->splitter || row < 0 || row >= rows_) return;
  // A single row fills the whole height and has no minimum of its own.
  if (rows_ == 1) {
    current = impl_->splitter->height();
    return;
  }
  current = impl_->splitter->sizes().value(row);
  minimum = minimum_[static_cast<size_t>(row)];
}

void SplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const {
  current = minimum = 0;
  if (!impl_->splitter || col < 0 || col >= cols_) return;
  if (cols_ == 1) {
    current = impl_->splitter->width();
    return;
  }
  current = impl_->splitter->sizes().value(col);
  minimum = minimum_[static_cast<size_t>(col)];
}

void SplitterWnd::RecalcLayout() {
  if (!impl_->splitter) return;
  // A pane whose ideal size is below its minimum is hidden, as a static
  // splitter does; the last pane takes what is left.
  QList<int> sizes;
  for (size_t i = 0; i < ideal_.size(); ++i) sizes << (ideal_[i] < minimum_[i] ? 0 : std::max(0, ideal_[i]));
  QSplitter* s = impl_->splitter;
  // The room for panes is the splitter's length without its handles: 400 high with three panes and
  // handles of 5 leaves 390.
  int total = (s->orientation() == Qt::Vertical ? s->height() : s->width()) -
              s->handleWidth() * (static_cast<int>(sizes.size()) - 1);
  // Before the splitter has a usable length the ideal sizes go in as they are, and a hidden last
  // pane stays hidden. Otherwise, of 390 with 100 and 50 taken, the last pane gets 240.
  if (total > 0 && sizes.size() > 1 && sizes.back() > 0) {
    int others = 0;
    for (qsizetype i = 0; i + 1 < sizes.size(); ++i) others += sizes[i];
    sizes.back() = std::max(0, total - others);
  }
  s->setSizes(sizes);
}

void SplitterWnd::SetActivePane(int row, int col) {
  // A pane that is empty or holds a nested splitter is no view, and the active view then stays as
  // it is.
  if (auto* v = dynamic_cast<View*>(GetPane(row, col)); v && frame_) {
    frame_->SetActiveView(v);
    v->SetFocus();
  }
}

}  // namespace plat
