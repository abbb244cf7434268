// Platform-internal: the Qt side of the main frame and its bars.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <map>
#include <memory>
#include <vector>

#include "platform/framework/main_frame.h"

namespace plat {

class MainWindowQt : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindowQt(MainFrame* frame) : frame_(frame) {}
  void Forget() { frame_ = nullptr; }
  MainFrame* Frame() const { return frame_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  MainFrame* frame_;
};

class BarComboImpl : public BarComboBox {
 public:
  BarComboImpl(MainFrame* frame, unsigned ctrlId, QComboBox* combo);
  unsigned GetDlgCtrlID() const override { return id_; }
  int AddString(std::string_view text) override;
  int InsertString(int index, std::string_view text) override;
  int DeleteString(int index) override;
  void ResetContent() override;
  int GetCount() const override;
  int GetCurSel() const override;
  int SetCurSel(int index) override;
  std::string GetLBText(int index) const override;
  int FindStringExact(int start, std::string_view text) const override;
  std::string GetWindowText() const override;
  void SetWindowText(std::string_view text) override;
  void EnableWindow(bool enable) override;
  bool IsWindowEnabled() const override;
  Rect GetWindowRect() const override;
  void SetReturnNotifyId(unsigned id) override { returnId_ = id; }
  void UserSelect(int index) override;
  void UserEnter(std::string_view text) override;

 private:
  MainFrame* frame_;
  unsigned id_, returnId_;
  QPointer<QComboBox> combo_;
};

class ToolBarImpl : public ToolBar {
 public:
  ToolBarImpl(MainFrame* frame, unsigned windowId, QToolBar* bar);
  bool Load(unsigned resourceId);
  void SetContent(Window* content, Size size);
  Window* GetContent() const override { return content_; }
  void SetContentSize(Size size) override;

  unsigned GetDlgCtrlID() const override { return id_; }
  int GetCount() const override;
  unsigned GetItemID(int index) const override;
  Rect GetItemRect(int index) const override;
  void SetButtonInfo(int index, unsigned id, int width) override;
  BarComboBox* CreateComboBox(int index, unsigned ctrlId, int offset, int width, int dropHeight,
                              bool editable) override;
  BarComboBox* GetComboBox(unsigned ctrlId) const override;
  std::string GetWindowText() const override;
  bool IsVisible() const override;
  unsigned GetDockSide() const override;
  bool IsFloating() const override;
  bool IsButtonEnabled(int index) const override;
  bool IsButtonChecked(int index) const override;
  Bitmap GetButtonImage(int imageIndex) const override;
  void SetButtonImage(int imageIndex, const Bitmap& image) override;

  QToolBar* bar() const { return bar_; }
  // Shows or hides the bar; hidden with `keepRow`, it stays in its place,
  // greyed and out of use, and counts as hidden.
  void Show(bool show, bool keepRow);
  // Idle update of the buttons through the frame's route.
  void UpdateButtons();
  // The content's buttons, when it draws its own (null otherwise).
  BarButtons* ContentButtons() const;
  // The action drawn as the `imageIndex`-th button picture.
  QAction* ImageAction(int imageIndex) const;

 private:
  struct Item {
    unsigned id = 0;
    QAction* action = nullptr;     // the shared command action, a separator or a widget action
    QWidget* placeholder = nullptr;
  };
  MainFrame* frame_;
  unsigned id_;
  QPointer<QToolBar> bar_;
  std::vector<Item> items_;
  std::vector<std::unique_ptr<BarComboImpl>> combos_;
  Window* content_ = nullptr;
  QPointer<QWidget> contentHost_;
  bool rowKept_ = false;
  // Combo boxes in a self-drawn bar: the item, and the offset and width within it.
  struct ContentCombo {
    int index, offset, width;
    QPointer<QComboBox> combo;
  };
  std::vector<ContentCombo> contentCombos_;
  void OnOrientation(Qt::Orientation o);
  void PlaceContentCombos(bool horizontal);
};

class ProgressPane;

class StatusBarImpl : public StatusBar {
 public:
  StatusBarImpl(MainFrame* frame, QMainWindow* window, const std::vector<unsigned>& indicators);
  int GetCount() const override { return static_cast<int>(panes_.size()); }
  unsigned GetItemID(int index) const override;
  int CommandToIndex(unsigned id) const override;
  void SetPaneText(int index, std::string_view text, bool update) override;
  std::string GetPaneText(int index) const override;
  void SetPaneWidth(int index, int width) override;
  int GetPaneWidth(int index) const override;
  Rect GetItemRect(int index) const override;
  void BeginProgress(std::string_view text) override;
  void SetProgress(int percent) override;
  void EndProgress() override;
  int GetProgress() const override;
  bool ShowsIdleMessage() const override;
  void UpdatePanes();

 private:
  struct Pane {
    unsigned id = 0;
    QPointer<QLabel> label;   // panes 1..n
    std::string text;
    bool enabled = true;
  };
  void Show(size_t index);
  MainFrame* frame_;
  QPointer<ProgressPane> first_;
  std::vector<Pane> panes_;
};

struct MainFrame::Impl {
  QPointer<MainWindowQt> window;
  QPointer<QMdiArea> mdi;
  std::map<unsigned, QAction*> actions;
  std::vector<std::unique_ptr<ChildFrame>> children;
  std::vector<std::unique_ptr<ChildFrame>> destroyed;
  std::vector<std::unique_ptr<ToolBarImpl>> bars;
  std::unique_ptr<StatusBarImpl> status;
  ChildFrame* active = nullptr;
  Menu* menu = nullptr;
  unsigned dockSides = 0;
  int windowSwitches = 0;  // WindowSwitch scopes open
  std::string title;
  std::map<unsigned, QPointer<QTimer>> timers;  // children of the window

  // The one action of a command id (menus, bars and accelerators share it).
  QAction* Action(MainFrame* frame, unsigned id);
};

// The Window menu (the popup holding the ID_WINDOW_ commands) ends with the
// list of open windows; FillMenu appends it each time the menu opens.
bool IsWindowMenu(const Menu& menu);
void AppendWindowList(MainFrame* frame, QMenu* qmenu);
// "More Windows...": the Select Window dialog; the index chosen, or -1.
int ChooseWindowFromList(const std::vector<std::string>& titles, int active);

Qt::ToolBarArea AreaOf(unsigned side);
unsigned SideOf(Qt::ToolBarArea area);

}  // namespace plat
