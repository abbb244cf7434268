// The window base: virtual message handlers with the Windows parameters,
// and the operations a window offers. A Window works with no host widget
// (tests call the handlers directly); the framework attaches a Qt host when
// the window is shown inside a frame, and the operations then reach it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/cmd_ui.h"
#include "platform/framework/input.h"
#include "platform/gdi/geometry.h"

namespace plat {

class Dc;
class FrameWnd;
class WindowHost;  // the Qt side; platform-internal
class ScrollBarCtrl;

class Window : public CmdTarget {
 public:
  Window();
  ~Window() override;

  // ---- Handlers (defaults do nothing) ----
  // Paint: the framework prepares a Dc on an off-screen image of the clip
  // box and calls OnEraseBkgnd, then OnPaint (whose default calls OnDraw).
  // The Dc's viewport origin already carries the clip box's offset, so
  // window coordinates apply: move it with OffsetViewportOrg, or save and
  // restore it around SetViewportOrg.
  virtual void OnPaint(Dc& dc, const Rect& clip);
  virtual void OnDraw(Dc& dc);
  virtual bool OnEraseBkgnd(Dc& dc);   // default fills the client with white; true = erased

  virtual void OnLButtonDown(unsigned flags, Point point);
  virtual void OnLButtonUp(unsigned flags, Point point);
  virtual void OnLButtonDblClk(unsigned flags, Point point);
  virtual void OnRButtonDown(unsigned flags, Point point);
  virtual void OnRButtonUp(unsigned flags, Point point);
  virtual void OnRButtonDblClk(unsigned flags, Point point);
  virtual void OnMouseMove(unsigned flags, Point point);
  // Wheel: delta in 120ths of a notch, positive away from the user.
  virtual bool OnMouseWheel(unsigned flags, int delta, Point point);
  // The click that activates an inactive window: return MA_ACTIVATEANDEAT to
  // keep the click from reaching the window.
  virtual int OnMouseActivate();

  // key: virtual-key code (VK_..., 'A'..'Z', '0'..'9'); flags: KF_ALTDOWN...
  virtual void OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
  virtual void OnKeyUp(unsigned key, unsigned repeat, unsigned flags);
  // code: 13 Return, 10 Ctrl+Return, 27 Escape, 8 Backspace, 9 Tab,
  // Ctrl+letter 1..26, else the Latin-1 code of the character.
  virtual void OnChar(unsigned code, unsigned repeat, unsigned flags);

  virtual void OnTimer(unsigned id);
  virtual void OnSize(unsigned type, int cx, int cy);
  virtual void OnSetFocus();
  virtual void OnKillFocus();
  // Return true when the window set the cursor itself (SetCursor).
  virtual bool OnSetCursor();
  virtual void OnDropFiles(const std::vector<std::string>& paths, Point point);
  virtual void OnContextMenu(Point screenPoint);
  // The window holds the capture, another one the focus, and the user
  // pressed Escape: end what the capture was for (the key goes no further).
  virtual void OnCancelMode();
  // A scroll bar control of this window was used (SB_* code, the thumb
  // position for SB_THUMBTRACK and SB_THUMBPOSITION).
  virtual void OnVScroll(unsigned code, int thumbPos, ScrollBarCtrl* bar);
  // The command whose tool tip shows at `point` (the text after "\n" in the
  // string of its id); 0 for none. Windows that draw their own buttons say.
  virtual unsigned OnToolHitTest(Point point) const;
  virtual void OnDestroy();
  // Idle update-UI of a window living in a bar (CreateWindowBar): ask
  // `target` the state of the window's commands (CmdUI::DoUpdate).
  virtual void OnIdleUpdateCmdUI(CmdTarget* target);

  // ---- Operations ----
  // Queue a repaint; nothing happens without a host.
  void Invalidate(bool erase = true);
  void InvalidateRect(const Rect& rect, bool erase = true);
  // Paint the queued area now (long work on the UI thread shows progress).
  void UpdateWindow();
  // Moves the client area's pixels by (dx, dy) and queues only the part
  // they uncover (and what was queued, moved along); nothing without a host.
  void ScrollWindow(int dx, int dy);

  // The client area: the host's size, or the size set by SetClientSize.
  Rect GetClientRect() const;
  // Without a host: records the size and calls OnSize, as a resize would.
  void SetClientSize(int cx, int cy);

  // A per-window timer over QTimer; OnTimer(id) every `ms`. Setting an id
  // again restarts it. Without a host (or before one exists) the timer is
  // remembered and only runs once the window has a host.
  unsigned SetTimer(unsigned id, unsigned ms);
  bool KillTimer(unsigned id);
  bool HasTimer(unsigned id) const;

  void SetCapture();
  static void ReleaseCapture();
  static Window* GetCapture();
  // The innermost window shown under a screen point (null: none of ours).
  static Window* WindowFromPoint(Point screenPoint);
  void SetFocus();
  bool HasFocus() const;
  static Window* GetFocus();

  // Cursor of this window (a standard IDC_ id or a cursor resource id).
  void SetCursor(unsigned cursorId);

  void ShowWindow(int showCommand);
  bool IsWindowVisible() const;
  void EnableWindow(bool enable = true);
  bool IsWindowEnabled() const;
  virtual void SetWindowText(std::string_view text);
  std::string GetWindowText() const;
  virtual void DragAcceptFiles(bool accept = true);

  // Client to screen coordinates (identity without a host).
  Point ClientToScreen(Point p) const;
  Point ScreenToClient(Point p) const;

  unsigned GetDlgCtrlID() const { return ctrlId_; }
  void SetDlgCtrlID(unsigned id) { ctrlId_ = id; }

  // The frame holding this window (null when none).
  virtual FrameWnd* GetParentFrame() const;
  Window* GetParent() const { return parent_; }
  void SetParent(Window* parent) { parent_ = parent; }

  // The Qt host (platform-internal; null in handler-only use).
  WindowHost* host() const { return host_; }
  void AttachHost(WindowHost* host);  // framework use
  void DetachHost();                  // framework use

 protected:
  // Where the timers run: the host. A window shown through a widget of its
  // own (the main frame) runs them there; RestartTimers starts the ones set
  // before that widget existed.
  virtual void StartTimerOn(unsigned id, unsigned ms);
  virtual void StopTimerOn(unsigned id);
  void RestartTimers();

 private:
  friend class WindowHost;
  WindowHost* host_ = nullptr;
  Window* parent_ = nullptr;
  unsigned ctrlId_ = 0;
  Size clientSize_;
  std::string text_;
  bool visible_ = true, enabled_ = true, acceptFiles_ = false;
  unsigned cursorId_ = IDC_ARROW;
  std::vector<std::pair<unsigned, unsigned>> timers_;  // id, ms
};

// Whether Shift (VK_SHIFT), Ctrl (VK_CONTROL) or Alt (VK_MENU) was held when
// the key or mouse event being handled was made (else: held now).
bool IsKeyDown(unsigned virtualKey);
// How long ago, in ms, the key event being handled was made (0 when its time
// is unknown or on another clock than the system's monotonic one).
unsigned InputEventAgeMs();
// The same for a given event time stamp (tests post events with their own).
unsigned InputEventAgeMs(unsigned long timestamp);
// Holds a key state for handlers called without an event (tests).
void SetKeyStateForTests(bool shift, bool control);

// Wait cursor over the whole application while the object lives.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace plat
