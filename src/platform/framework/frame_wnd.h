// Frames: the base frame, MDI child frames and static splitters.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/window.h"

namespace plat {

class DocTemplate;
class Document;
class MainFrame;
class Menu;
class AccelTable;
class SplitterWnd;
class View;

// What a frame gets when it builds its client: the view factory, the
// document and the template; `initialSize` is the client size to divide.
struct CreateContext {
  std::function<std::unique_ptr<View>()> newView;
  Document* currentDoc = nullptr;
  DocTemplate* newDocTemplate = nullptr;
  Size initialSize{600, 400};
};

// A document window's title: the document's title, ":n" for the n-th of
// several windows on one document, and " *" while it has unsaved changes.
std::string DocumentWindowTitle(const std::string& docTitle, int windowNumber, bool modified);

class FrameWnd : public Window {
 public:
  FrameWnd();
  ~FrameWnd() override;

  View* GetActiveView() const { return activeView_; }
  // Notifies both views through OnActivateView.
  void SetActiveView(View* view, bool notify = true);
  Document* GetActiveDocument() const;
  FrameWnd* GetParentFrame() const override { return nullptr; }

  // Builds the client: the default makes one view of context.newView.
  virtual bool OnCreateClient(CreateContext& context);
  // Makes a view of `context.newView` on `context.currentDoc`, owned by
  // this frame, placed in `parent` (a splitter pane) or as the client.
  View* CreateView(CreateContext& context, SplitterWnd* parent = nullptr, int row = 0, int col = 0);
  // Every view the frame owns (the splitters' panes too).
  std::vector<View*> GetViews() const;

  // Titles: "<doc title>[:n][ *]" for child frames; main frame "<app> - <doc>".
  virtual void OnUpdateFrameTitle(bool addToTitle);
  // Runs update handlers over a popup menu's items before it shows.
  void OnInitMenuPopup(Menu& menu, int index, bool sysMenu);

  // Routing: the active view (then its document), then the frame itself.
  bool OnCmdMsg(unsigned id, CmdPhase phase, CmdUI* ui) override;
  bool OnNotifyMsg(unsigned ctrlId, int code) override;
  // Runs a command the way a menu click does: update handlers first; a
  // disabled (or unhandled) command is not dispatched. Returns whether it ran.
  bool SendCommand(unsigned id);
  bool IsCommandEnabled(unsigned id);

  // F6 / Shift+F6: the next or previous view of the frame becomes active.
  void OnNextPane(unsigned id);
  void OnUpdateNextPane(CmdUI& ui);

  // The frame's window number among several frames on one document (0: one).
  int m_nWindow = 0;

 protected:
  View* activeView_ = nullptr;
  std::vector<std::unique_ptr<View>> views_;
};

// Routes a command message from `start` (a view, a frame or any window):
// the window itself (a view asks its document next, a frame its active
// view), then the frame holding it, the main frame and the application.
bool RouteCmdMsg(Window* start, unsigned id, CmdPhase phase, CmdUI* ui);
bool RouteNotify(Window* start, unsigned ctrlId, int code);
// Runs a command from `start` the way a menu click does: update handlers
// first; a disabled or unhandled command is not dispatched.
bool RouteCommandFrom(Window* start, unsigned id);
// The update state `start`'s route gives the command (CmdUI::DoUpdate).
bool IsCommandEnabledFrom(Window* start, unsigned id);
// Numbers the frames of a document ":1", ":2"... when it has several.
void UpdateFrameNumbers(Document& doc);

// An MDI child window holding the views of one document.
class ChildFrame : public FrameWnd {
 public:
  ChildFrame();
  ~ChildFrame() override;

  MainFrame* GetMDIFrame() const;
  // Creates the window inside the main frame's MDI area and its client.
  bool LoadFrame(CreateContext& context, MainFrame* mainFrame);
  bool IsCreated() const { return created_; }

  void MDIActivate();
  bool IsActive() const;
  // Closes the frame after asking the document (last frame: SaveModified).
  virtual void OnClose();
  // The title text of the window.
  std::string GetTitle() const;
  // Destroys the frame without asking.
  void DestroyWindow();

  // Chooses the menu for the menu bar while this frame is active: the
  // default keeps the template's menu. Override and call SetFrameMenu.
  virtual void OnUpdateFrameMenu(bool activate);
  void SetFrameMenu(Menu* menu) { frameMenu_ = menu; }
  Menu* GetFrameMenu() const { return frameMenu_; }
  AccelTable* GetFrameAccel() const;
  // Context menus: update-UI state of `menu`'s items through this frame.
  void UpdatePopupMenuUI(Menu& menu, int index, bool sysMenu) { OnInitMenuPopup(menu, index, sysMenu); }

  // A click into an inactive child: MA_ACTIVATE (the default) activates it
  // and lets the click through; MA_ACTIVATEANDEAT activates it and eats the
  // click; the NOACTIVATE answers leave it inactive. IsActive() still tells
  // the state before the click, and MDIActivate may be called here.
  int OnMouseActivate() override;
  void OnUpdateFrameTitle(bool addToTitle) override;
  void SetWindowText(std::string_view text) override;
  // The plain title has no mark of unsaved changes; a frame that wants the
  // " *" mark in it turns this on.
  void MarkUnsavedChangesInTitle() { marksUnsavedChanges_ = true; }

  // Geometry within the MDI area.
  Rect GetWindowRect() const;
  void MoveWindow(const Rect& rect);
  bool IsIconic() const;
  bool IsZoomed() const;
  void ShowWindow(int showCommand);

  // Framework use.
  void SetTemplate(DocTemplate* t) { template_ = t; }
  DocTemplate* GetTemplate() const { return template_; }
  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
  DocTemplate* template_ = nullptr;
  MainFrame* mainFrame_ = nullptr;
  Menu* frameMenu_ = nullptr;
  bool created_ = false;
  bool closing_ = false;
  bool marksUnsavedChanges_ = false;
};

// A static splitter: rows x columns of panes (views or nested splitters).
// Only one of rows and columns may exceed 1.
class SplitterWnd : public Window {
 public:
  SplitterWnd();
  ~SplitterWnd() override;

  // In `frame`'s client, or in pane (row, col) of `parentSplitter`.
  // `frame` must be a ChildFrame whose window exists (inside OnCreateClient).
  bool CreateStatic(FrameWnd* frame, int rows, int cols, SplitterWnd* parentSplitter = nullptr,
                    int parentRow = 0, int parentCol = 0);
  // Puts a new view in pane (row, col) with an initial size.
  bool CreateView(int row, int col, std::function<std::unique_ptr<View>()> factory, Size initial,
                  CreateContext& context);
  int GetRowCount() const { return rows_; }
  int GetColumnCount() const { return cols_; }
  // The pane's window: a View or a nested SplitterWnd.
  Window* GetPane(int row, int col) const;
  // Framework use: puts a window's widget in the pane.
  void SetPane(int row, int col, Window* pane);
  int IdFromRowCol(int row, int col) const;   // AFX_IDW_PANE_FIRST + row * 16 + col

  // Ideal and minimum sizes; RecalcLayout applies them.
  void SetRowInfo(int row, int ideal, int minimum);
  void GetRowInfo(int row, int& current, int& minimum) const;
  void SetColumnInfo(int col, int ideal, int minimum);
  void GetColumnInfo(int col, int& current, int& minimum) const;
  void RecalcLayout();
  void SetActivePane(int row, int col);
  FrameWnd* GetParentFrame() const override { return frame_; }

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
  FrameWnd* frame_ = nullptr;
  int rows_ = 0, cols_ = 0;
  std::vector<Window*> panes_;
  std::vector<int> ideal_, minimum_;
};

}  // namespace plat
