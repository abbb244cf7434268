/*
 * Keeps a window's state (text, cursor, timers, enabled and visible flags, client size) in the
 * object and passes changes on to a Qt host widget while one is attached, so the setters also work
 * without a host. AttachHost hands the kept state to a new host. Drawing requests go to the host's
 * viewport, and the area waiting to be painted is noted on the host as well, for UpdateWindow and
 * ScrollWindow to use. Capture, focus and the current input event are shared by all windows
 * through variables of this file, so their order of change matters to every handler called from
 * here.
 */
#include "platform/framework/window.h"

#include <QApplication>
#include <chrono>
#include <QKeyEvent>
#include <QScrollBar>
#include <cstdlib>

#include "platform/framework/frame_wnd.h"
#include "platform/framework/window_host.h"
#include "platform/gdi/dc.h"

namespace plat {
namespace {
Window* g_capture = nullptr;
Window* g_focus = nullptr;

// Escape while a window holds the capture goes to that window's
// OnCancelMode when the keyboard focus is elsewhere (a window that has the
// focus sees the key itself, as ever).
class CaptureKeys : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (g_capture && g_focus != g_capture && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      g_capture->OnCancelMode();
      // Swallows the key, so the widget with the keyboard focus does not act on the same Escape.
      return true;
    }
    return QObject::eventFilter(watched, e);
  }
};

void WatchCaptureKeys() {
  static CaptureKeys* filter = nullptr;
  // One filter serves all windows. Before there is an application the pointer stays null, so a
  // later SetCapture tries again.
  if (filter || !qApp) return;
  filter = new CaptureKeys;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}
}  // namespace

Window::Window() = default;

Window::~Window() {
  // Must run while host_ is still set, because ReleaseCapture gives up the mouse grab through it.
  if (g_capture == this) ReleaseCapture();
  if (g_focus == this) g_focus = nullptr;
  if (host_) {
    host_->Forget();
    // The widget outlives this object until Qt handles the deferred deletion, so a window
    // destroyed from inside one of its host's events does not delete the widget Qt is still
    // working with.
    host_->deleteLater();
    host_ = nullptr;
  }
}

void Window::OnPaint(Dc& dc, const Rect&) { OnDraw(dc); }
void Window::OnDraw(Dc&) {}
bool Window::OnEraseBkgnd(Dc& dc) {
  dc.FillSolidRect(GetClientRect(), RGB(255, 255, 255));
  return true;
}
void Window::OnLButtonDown(unsigned, Point) {}
void Window::OnLButtonUp(unsigned, Point) {}
void Window::OnLButtonDblClk(unsigned, Point) {}
void Window::OnRButtonDown(unsigned, Point) {}
void Window::OnRButtonUp(unsigned, Point) {}
void Window::OnRButtonDblClk(unsigned, Point) {}
void Window::OnMouseMove(unsigned, Point) {}
bool Window::OnMouseWheel(unsigned, int, Point) { return false; }
int Window::OnMouseActivate() { return MA_ACTIVATE; }
void Window::OnKeyDown(unsigned, unsigned, unsigned) {}
void Window::OnKeyUp(unsigned, unsigned, unsigned) {}
void Window::OnChar(unsigned, unsigned, unsigned) {}
void Window::OnTimer(unsigned) {}
void Window::OnSize(unsigned, int, int) {}
void Window::OnSetFocus() {}
void Window::OnKillFocus() {}
bool Window::OnSetCursor() { return false; }
void Window::OnDropFiles(const std::vector<std::string>&, Point) {}
void Window::OnContextMenu(Point) {}
void Window::OnCancelMode() {}
void Window::OnVScroll(unsigned, int, ScrollBarCtrl*) {}
unsigned Window::OnToolHitTest(Point) const { return 0; }
void Window::OnDestroy() {}
void Window::OnIdleUpdateCmdUI(CmdTarget*) {}

void Window::Invalidate(bool) {
  if (!host_) return;
  // Noted beside Qt's own update request, because UpdateWindow and ScrollWindow read the waiting
  // area back from the host.
  host_->NoteQueued(GetClientRect());
  host_->viewport()->update();
}

void Window::InvalidateRect(const Rect& r, bool) {
  if (!host_ || r.IsEmpty()) return;
  host_->NoteQueued(r);
  host_->viewport()->update(r.left, r.top, r.Width(), r.Height());
}

void Window::UpdateWindow() {
  if (!host_) return;
  // Only what was queued since the last paint is painted now (Qt repaints
  // all that waits at once): the rest of the window is not drawn again.
  const Rect r = host_->Queued();
  // With nothing noted the whole viewport is repainted, so a call without a prior invalidation
  // still paints.
  if (r.IsEmpty()) return host_->viewport()->repaint();
  host_->viewport()->repaint(r.left, r.top, r.Width(), r.Height());
}

void Window::ScrollWindow(int dx, int dy) {
  if (!host_ || (dx == 0 && dy == 0)) return;
  const Rect client = GetClientRect();
  // A shift as large as the client area leaves no shown pixel to reuse.
  if (std::abs(dx) >= client.Width() || std::abs(dy) >= client.Height()) return Invalidate(true);
  // What waits to be painted moves with the pixels; Qt moves its own part.
  Rect queued = host_->Queued();
  if (!queued.IsEmpty()) queued = {queued.left + dx, queued.top + dy, queued.right + dx, queued.bottom + dy};
  // Only a scroll along one axis narrows this to a strip; a diagonal one keeps the whole client
  // area. In a client area 100 high, dy = -10 uncovers 90..100 and dy = 30 uncovers 0..30.
  Rect uncovered = client;
  if (dx == 0 && dy > 0) uncovered.bottom = dy;
  if (dx == 0 && dy < 0) uncovered.top = client.bottom + dy;
  if (dy == 0 && dx > 0) uncovered.right = dx;
  if (dy == 0 && dx < 0) uncovered.left = client.right + dx;
  // The moved area and the new strip become one rectangle: rows 40..60 waiting and dy = -10 give
  // 30..50, joined with 90..100 to 30..100. What moved out of the client area is dropped.
  host_->ResetQueued(queued.United(uncovered).Intersected(client));
  host_->viewport()->scroll(dx, dy);
}

Rect Window::GetClientRect() const {
  if (host_) return {0, 0, host_->viewport()->width(), host_->viewport()->height()};
  return {0, 0, clientSize_.cx, clientSize_.cy};
}

void Window::SetClientSize(int cx, int cy) {
  clientSize_ = {cx, cy};
  if (host_) {
    // The viewport gets the size; the scroll bars come on top.
    int extraW = host_->width() - host_->viewport()->width();
    int extraH = host_->height() - host_->viewport()->height();
    // A host 217 wide around a viewport 200 wide has 17 extra, so a request for 300 makes the host
    // 317 wide.
    host_->resize(cx + extraW, cy + extraH);
    return;  // the resize event calls OnSize
  }
  // Without a host no resize event follows, so the handler is called here.
  OnSize(SIZE_RESTORED, cx, cy);
}

unsigned Window::SetTimer(unsigned id, unsigned ms) {
  // Keeps each id at most once in timers_, which KillTimer relies on when it stops at the first
  // match. Setting a running timer again replaces its interval.
  KillTimer(id);
  // Remembered even without a host; RestartTimers starts it when one is attached.
  timers_.emplace_back(id, ms);
  StartTimerOn(id, ms);
  return id;
}

bool Window::KillTimer(unsigned id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first != id) continue;
    timers_.erase(it);
    StopTimerOn(id);
    return true;
  }
  return false;
}

void Window::StartTimerOn(unsigned id, unsigned ms) {
  if (host_) host_->StartTimer(id, ms);
}

void Window::StopTimerOn(unsigned id) {
  if (host_) host_->StopTimer(id);
}

void Window::RestartTimers() {
  for (const auto& [id, ms] : timers_) StartTimerOn(id, ms);
}

bool Window::HasTimer(unsigned id) const {
  for (const auto& t : timers_)
    if (t.first == id) return true;
  return false;
}

void Window::SetCapture() {
  if (g_capture && g_capture != this) ReleaseCapture();
  g_capture = this;
  WatchCaptureKeys();
  if (host_) host_->viewport()->grabMouse();
}

// Releases whichever window holds the capture, not just the caller's. The pointer is cleared
// first, so anything Qt triggers while releasing the mouse already sees no capture.
void Window::ReleaseCapture() {
  Window* w = g_capture;
  g_capture = nullptr;
  if (w && w->host_) w->host_->viewport()->releaseMouse();
}

Window* Window::GetCapture() { return g_capture; }

Window* Window::WindowFromPoint(Point p) {
  if (!qApp) return nullptr;
  // The widget at this screen point may lie inside a host, so the parents are searched for the
  // nearest host that still has a window.
  for (QWidget* w = QApplication::widgetAt(QPoint(p.x, p.y)); w; w = w->parentWidget())
    if (auto* host = qobject_cast<WindowHost*>(w); host && host->window()) return host->window();
  return nullptr;
}

void Window::SetFocus() {
  // The handlers run now: an inactive (or offscreen) window may never see
  // Qt's focus event.
  if (host_) host_->setFocus(Qt::OtherFocusReason);
  // Qt may have delivered the focus event during setFocus, in which case NoteFocus has already run
  // the handlers.
  if (g_focus == this) return;
  Window* old = g_focus;
  // Set before the handlers run, so GetFocus names the new window even inside the old one's
  // OnKillFocus.
  g_focus = this;
  if (old) old->OnKillFocus();
  OnSetFocus();
}

bool Window::HasFocus() const { return g_focus == this; }
Window* Window::GetFocus() { return g_focus; }

namespace {
// The modifiers and time stamp of the input event being handled.
struct InputState {
  bool inEvent = false;
  Qt::KeyboardModifiers modifiers;
  unsigned long timestamp = 0;
  bool forced = false;
  Qt::KeyboardModifiers forcedModifiers;
} g_input;
}  // namespace

void NoteInputEvent(const QInputEvent* e) {
  // A null event ends the handling. The old modifiers and time stamp remain, but readers check
  // inEvent first.
  g_input.inEvent = e != nullptr;
  if (e) g_input.modifiers = e->modifiers(), g_input.timestamp = e->timestamp();
}

bool IsKeyDown(unsigned vk) {
  // Forced test keys win, then the state stored with the event being handled, which may differ
  // from the keys held by now; the live keyboard is asked only outside an event.
  const Qt::KeyboardModifiers m = g_input.forced ? g_input.forcedModifiers
                                  : g_input.inEvent ? g_input.modifiers
                                                    : QGuiApplication::queryKeyboardModifiers();
  if (vk == VK_SHIFT) return m & Qt::ShiftModifier;
  if (vk == VK_CONTROL) return m & Qt::ControlModifier;
  if (vk == VK_MENU) return m & Qt::AltModifier;
  return false;
}

unsigned InputEventAgeMs(unsigned long timestamp) {
  // Window systems on Linux stamp input with the monotonic clock in ms.
  const unsigned long now = static_cast<unsigned long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now().time_since_epoch()).count());
  // A stamp later than now wraps around here and is rejected below. With now = 5000, a stamp of
  // 4800 gives 200, while 5100 gives 0, as do a missing stamp and an age above one hour.
  const unsigned long age = now - timestamp;
  if (timestamp == 0 || timestamp > now || age > 3600UL * 1000) return 0;
  return static_cast<unsigned>(age);
}

unsigned InputEventAgeMs() { return g_input.inEvent ? InputEventAgeMs(g_input.timestamp) : 0; }

void SetKeyStateForTests(bool shift, bool control) {
  // Passing false for both returns to the real key state; with either one forced, the other keys
  // read as up.
  g_input.forced = shift || control;
  g_input.forcedModifiers = {};
  if (shift) g_input.forcedModifiers |= Qt::ShiftModifier;
  if (control) g_input.forcedModifiers |= Qt::ControlModifier;
}

// The host's focus events: a change Window::SetFocus has already told is not told again.
void NoteFocus(Window* w, bool in) {
  if (in) {
    if (g_focus == w) return;
    Window* old = g_focus;
    g_focus = w;
    if (old) old->OnKillFocus();
    w->OnSetFocus();
  } else if (g_focus == w) {
    // Reached only if this window still has the focus. A late focus-out, after SetFocus chose
    // another window, changes nothing.
    g_focus = nullptr;
    w->OnKillFocus();
  }
}

void Window::SetCursor(unsigned cursorId) {
  cursorId_ = cursorId;
  if (host_) host_->viewport()->setCursor(CursorOf(cursorId));
}

void Window::ShowWindow(int showCommand) {
  visible_ = showCommand != SW_HIDE;
  if (host_) host_->setVisible(visible_);
}

// With a host this is Qt's answer, which is also false while a parent widget is hidden.
bool Window::IsWindowVisible() const { return host_ ? host_->isVisible() : visible_; }

void Window::EnableWindow(bool enable) {
  enabled_ = enable;
  if (host_) host_->setEnabled(enable);
}

bool Window::IsWindowEnabled() const { return enabled_; }

void Window::SetWindowText(std::string_view text) {
  text_ = std::string(text);
  if (host_) host_->setWindowTitle(QString::fromStdString(text_));
}

std::string Window::GetWindowText() const { return text_; }

void Window::DragAcceptFiles(bool accept) {
  acceptFiles_ = accept;
  if (host_) {
    host_->setAcceptDrops(accept);
    host_->viewport()->setAcceptDrops(accept);  // drops arrive at the viewport
  }
}

Point Window::ClientToScreen(Point p) const {
  if (!host_) return p;
  QPoint q = host_->viewport()->mapToGlobal(QPoint(p.x, p.y));
  return {q.x(), q.y()};
}

Point Window::ScreenToClient(Point p) const {
  if (!host_) return p;
  QPoint q = host_->viewport()->mapFromGlobal(QPoint(p.x, p.y));
  return {q.x(), q.y()};
}

FrameWnd* Window::GetParentFrame() const {
  // Starts at the parent, so a frame never finds itself.
  for (Window* w = parent_; w; w = w->GetParent())
    if (auto* f = dynamic_cast<FrameWnd*>(w)) return f;
  return nullptr;
}

void Window::AttachHost(WindowHost* host) {
  // Must be set before RestartTimers, since StartTimerOn does nothing without a host.
  host_ = host;
  host_->setWindowTitle(QString::fromStdString(text_));
  host_->setAcceptDrops(acceptFiles_);
  host_->viewport()->setAcceptDrops(acceptFiles_);
  host_->viewport()->setCursor(CursorOf(cursorId_));
  if (!enabled_) host_->setEnabled(false);
  RestartTimers();
}

void Window::DetachHost() {
  // Done before host_ is cleared, or the mouse grab would stay with the widget. timers_ is left
  // alone, so the next host starts the same timers.
  if (g_capture == this) ReleaseCapture();
  host_ = nullptr;
}

WaitCursor::WaitCursor() {
  // Qt stacks override cursors, so nested WaitCursor objects each undo just their own.
  if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
  if (qApp) QApplication::restoreOverrideCursor();
}

}  // namespace plat
