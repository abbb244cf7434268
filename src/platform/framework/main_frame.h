// The MDI main window: menu bar, tool bars that dock on every side, the
// status bar with panes and a progress band, and the MDI area with its
// tiling and cascading.
//
// res/toolbars/<id>.json: { "id": 128, "buttons": [ { "id": 57600, "icon": "new" },
//   { "separator": true }, ... ] }   (icons: res/icons/<name>.svg; tool tips
// are the string table's texts of the ids, after the "\n")
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/frame_wnd.h"
#include "platform/gdi/dc.h"

namespace plat {

class AccelTable;
class Bitmap;
class ChildFrame;
class Menu;

// Sides a bar may dock on (EnableDocking masks) and where it is.
constexpr unsigned CBRS_ALIGN_LEFT = 0x1000, CBRS_ALIGN_TOP = 0x2000, CBRS_ALIGN_RIGHT = 0x4000,
                   CBRS_ALIGN_BOTTOM = 0x8000, CBRS_ALIGN_ANY = 0xF000, CBRS_FLOATING = 0x0004;

// The window placement record (the fields in their Windows order).
struct WindowPlacement {
  unsigned flags = 0;
  unsigned showCmd = SW_SHOWNORMAL;
  Point ptMinPosition{-1, -1};
  Point ptMaxPosition{-1, -1};
  Rect rcNormalPosition;
};
constexpr unsigned WPF_RESTORETOMAXIMIZED = 2;

// A combo box living in a tool bar; its notifications (CBN_SELCHANGE, and
// NM_RETURN for Enter in an editable one) are routed like commands, from
// the active view on, under the control id (or SetReturnNotifyId's id).
class BarComboBox {
 public:
  virtual ~BarComboBox() = default;
  virtual unsigned GetDlgCtrlID() const = 0;
  virtual int AddString(std::string_view text) = 0;
  virtual int InsertString(int index, std::string_view text) = 0;
  virtual int DeleteString(int index) = 0;
  virtual void ResetContent() = 0;
  virtual int GetCount() const = 0;
  virtual int GetCurSel() const = 0;
  virtual int SetCurSel(int index) = 0;
  virtual std::string GetLBText(int index) const = 0;
  virtual int FindStringExact(int start, std::string_view text) const = 0;
  virtual std::string GetWindowText() const = 0;
  virtual void SetWindowText(std::string_view text) = 0;
  virtual void EnableWindow(bool enable) = 0;
  virtual bool IsWindowEnabled() const = 0;
  virtual Rect GetWindowRect() const = 0;   // within the bar
  // Enter sends NM_RETURN with this id (default: the control's own id).
  virtual void SetReturnNotifyId(unsigned id) = 0;
  // As the user would: select (sends CBN_SELCHANGE) / type and press Enter.
  virtual void UserSelect(int index) = 0;
  virtual void UserEnter(std::string_view text) = 0;
};

class ToolBar {
 public:
  virtual ~ToolBar() = default;
  virtual unsigned GetDlgCtrlID() const = 0;
  virtual int GetCount() const = 0;
  virtual unsigned GetItemID(int index) const = 0;   // 0 for separators
  virtual Rect GetItemRect(int index) const = 0;
  // Turns item `index` into a separator of `width` carrying `id` (room for a control).
  virtual void SetButtonInfo(int index, unsigned id, int width) = 0;
  // A combo box inside item `index` (a separator made room for controls by
  // SetButtonInfo), `offset` pixels from the item's left edge, `width` wide,
  // with `dropHeight` for its open list; editable or a drop-down list.
  virtual BarComboBox* CreateComboBox(int index, unsigned ctrlId, int offset, int width, int dropHeight,
                                      bool editable) = 0;
  virtual BarComboBox* GetComboBox(unsigned ctrlId) const = 0;
  virtual std::string GetWindowText() const = 0;
  virtual bool IsVisible() const = 0;
  virtual unsigned GetDockSide() const = 0;   // a CBRS_ALIGN_ value, or CBRS_FLOATING
  virtual bool IsFloating() const = 0;
  // Update-UI state of button `index` (as idle processing sets it).
  virtual bool IsButtonEnabled(int index) const = 0;
  virtual bool IsButtonChecked(int index) const = 0;
  // The picture of the `imageIndex`-th button (separators not counted), for
  // bars whose pictures show a state such as a chosen colour.
  virtual Bitmap GetButtonImage(int imageIndex) const = 0;
  virtual void SetButtonImage(int imageIndex, const Bitmap& image) = 0;
  // A bar made by CreateWindowBar: its window and the window's size.
  virtual Window* GetContent() const = 0;
  virtual void SetContentSize(Size size) = 0;
};

// The buttons of a bar made by CreateWindowBar whose content window
// implements this: the bar's item calls (GetCount, GetItemID, GetItemRect,
// SetButtonInfo, CreateComboBox, the button states) answer from it, and
// when the bar turns (docked on a side, or back) the content is sized anew.
class BarButtons {
 public:
  virtual ~BarButtons() = default;
  virtual int GetButtonCount() const = 0;
  virtual unsigned GetButtonId(int index) const = 0;   // 0 for separators
  virtual Rect GetButtonRect(int index) const = 0;     // content client coordinates
  // Item `index` becomes a separator of `width` carrying `id` (room for a control).
  virtual void SetButtonSeparator(int index, unsigned id, int width) = 0;
  virtual bool IsButtonEnabled(int index) const = 0;
  virtual bool IsButtonChecked(int index) const = 0;
  // Lays the buttons out along or across and gives the content's size.
  virtual Size CalcBarSize(bool horizontal) = 0;
  // The bar's button pictures, for bars that keep them (none by default).
  virtual Bitmap GetButtonImage(int /*imageIndex*/) const { return {}; }
  virtual void SetButtonImage(int /*imageIndex*/, const Bitmap& /*image*/) {}
};

// A tool-bar table for a bar that draws its own buttons: the command ids
// (0 for a separator) and a strip of the buttons' images side by side, image
// i at x = i * imageSize.cx, painted over `background`. False when the table
// is missing or empty.
bool LoadToolBarStrip(unsigned resourceId, Size imageSize, ColorRef background, std::vector<unsigned>& ids,
                      Bitmap& strip);

class StatusBar {
 public:
  virtual ~StatusBar() = default;
  virtual int GetCount() const = 0;
  virtual unsigned GetItemID(int index) const = 0;
  virtual int CommandToIndex(unsigned id) const = 0;   // -1 when absent
  virtual void SetPaneText(int index, std::string_view text, bool update = true) = 0;
  virtual std::string GetPaneText(int index) const = 0;
  virtual void SetPaneWidth(int index, int width) = 0;
  virtual int GetPaneWidth(int index) const = 0;
  virtual Rect GetItemRect(int index) const = 0;   // status-bar client coordinates
  // The progress band over pane 0: -1..100 percent; painted at once.
  // Start shows `text` in pane 0; End shows the idle message again.
  virtual void BeginProgress(std::string_view text) = 0;
  virtual void SetProgress(int percent) = 0;
  virtual void EndProgress() = 0;
  virtual int GetProgress() const = 0;   // -1 when none shown
  // Pane 0 is free for a view's idle text: no progress and no menu or
  // button help shown over it.
  virtual bool ShowsIdleMessage() const = 0;
};

class MainFrame : public FrameWnd {
 public:
  MainFrame();
  ~MainFrame() override;

  // Creates the window with menu, accelerators and title `resourceId`,
  // then calls OnCreate; false (window gone) when OnCreate returns -1.
  bool LoadFrame(unsigned resourceId);
  // The application's bars and state; return -1 to fail creation.
  virtual int OnCreate();
  // Closing: asks to save modified documents (may be cancelled), then the
  // window goes and the application's loop ends.
  virtual void OnClose();
  // OnClose once the current event has returned (File > Exit, the window's
  // close box): the window is never destroyed inside its own menu's event.
  void PostClose();
  bool IsCreated() const { return created_; }
  void DestroyWindow();

  // MDI.
  ChildFrame* MDIGetActive() const;
  void MDIActivate(ChildFrame* frame);
  void MDINext();
  std::vector<ChildFrame*> GetChildFrames() const;   // in creation order
  // Tiling of the non-minimised children: horizontal puts them one below
  // another, vertical side by side (wrapping into a grid when there are
  // many, as the system's tiling does); cascade staggers them.
  void MDITile(bool horizontal);
  void MDICascade();
  Rect GetMDIClientRect() const;   // the MDI area's client rectangle

  // Menus.
  void SetMenu(Menu* menu);          // the menu bar's menu (null: the frame's own)
  Menu* GetMenu() const;
  Menu* GetDefaultMenu() const { return ownMenu_.get(); }
  // Asks the active child for its menu again (OnUpdateFrameMenu) and
  // rebuilds the menu bar: views call it after changing their mode.
  void DrawMenuBar();
  void OnUpdateFrameMenu();          // the active child's menu and keys, else our own

  // Tool bars.
  ToolBar* CreateToolBar(unsigned windowId, unsigned resourceId, std::string_view caption);
  // A bar whose content is an application window that draws and handles
  // its own buttons (OnPaint, the mouse handlers, SetCapture). It docks and
  // keeps its state like the tool bars; at idle its content's
  // OnIdleUpdateCmdUI runs with this frame as the target.
  ToolBar* CreateWindowBar(unsigned windowId, Window* content, std::string_view caption, Size size);
  ToolBar* GetToolBar(unsigned windowId) const;
  std::vector<ToolBar*> GetToolBars() const;
  void EnableDocking(unsigned sides);
  // Docks the bar on `side`; like the Windows frame, each bar docked this way
  // starts a row (column) of its own unless `newRow` is false.
  void DockControlBar(ToolBar* bar, unsigned side = CBRS_ALIGN_TOP, bool newRow = true);
  void FloatControlBar(ToolBar* bar, Point screenPoint);
  // While windows or views switch (see WindowSwitch), a docked bar hidden
  // keeps its row, greyed and out of use, until it is shown again.
  void ShowControlBar(ToolBar* bar, bool show, bool delay = false);
  // A docked bar hidden that keeps its row, greyed and out of use, as a
  // window switch leaves it: a bar the active window may show before long
  // then takes its place without moving what lies below the bars.
  void KeepControlBarRow(ToolBar* bar);
  // Bar state in the settings: "<name>-Summary" and "<name>-Bar<n>".
  void SaveBarState(std::string_view profileName) const;
  void LoadBarState(std::string_view profileName);

  // Status bar.
  bool CreateStatusBar(const std::vector<unsigned>& indicators);
  StatusBar* GetStatusBar() const;
  void SetMessageText(std::string_view text);

  // Placement.
  WindowPlacement GetWindowPlacement() const;
  void SetWindowPlacement(const WindowPlacement& placement);
  // The WindowPos text ("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d") and its parsing.
  static std::string FormatWindowPos(const WindowPlacement& placement);
  static bool ParseWindowPos(std::string_view text, WindowPlacement& placement);
  void ShowWindow(int showCommand);

  // Files dropped on the frame open as documents (after DragAcceptFiles).
  void DragAcceptFiles(bool accept = true) override;
  void OnDropFiles(const std::vector<std::string>& paths, Point point) override;

  // Routing: the active child (view, document, frame), then this frame,
  // then the application.
  bool OnCmdMsg(unsigned id, CmdPhase phase, CmdUI* ui) override;
  bool OnNotifyMsg(unsigned ctrlId, int code) override;
  void OnUpdateFrameTitle(bool addToTitle) override;
  // Idle update of tool-bar buttons and status panes.
  void UpdateControlBars();

  // The Window menu's list: the first nine children in creation order, the
  // active one in the ninth place when it comes later.
  std::vector<ChildFrame*> ListedWindows() const;
  // AFX_IDM_FIRST_MDICHILD + n activates listed window n; ID_MORE_WINDOWS
  // asks for any window in the Select Window dialog.
  void OnWindowListCommand(unsigned id);

  void OnWindowTileHorz();
  void OnWindowTileVert();
  void OnWindowCascade();
  // ID_WINDOW_NEW: another frame with a view of the active document.
  void OnWindowNew();
  void OnUpdateWindowNew(CmdUI& ui);

  // The active child's view changed (null: no child is left). The message
  // pane has its idle text again by then; the frame may show the bars that
  // concern the new view.
  virtual void OnActiveViewChanged(View* view);

  // Framework use.
  // Held while one window or view takes over from another: activating a
  // window never moves the workspace under the pointer that activated it.
  class WindowSwitch {
   public:
    explicit WindowSwitch(MainFrame* frame);
    ~WindowSwitch();
    WindowSwitch(const WindowSwitch&) = delete;
    WindowSwitch& operator=(const WindowSwitch&) = delete;

   private:
    MainFrame* frame_;
  };
  void OnChildActivated(ChildFrame* frame);
  void OnChildDestroyed(ChildFrame* frame);
  void AddChild(std::unique_ptr<ChildFrame> frame);
  // Deletes frames that were closed (their deletion waits for a safe moment).
  void FlushDestroyed();
  struct Impl;
  Impl* impl() const { return impl_.get(); }

 protected:
  // The main frame's timers run on its own window, which has no view host.
  void StartTimerOn(unsigned id, unsigned ms) override;
  void StopTimerOn(unsigned id) override;

 private:
  void RebuildMenuBar();
  void ShowIdleMessage();
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Menu> ownMenu_;
  std::unique_ptr<AccelTable> ownAccel_;
  bool created_ = false;
};

}  // namespace plat
