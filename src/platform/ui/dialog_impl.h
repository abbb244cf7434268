#pragma once
// Platform-internal: the Qt side of a Dialog. The controls of a template
// live in a root widget, which is the dialog window itself or, for the
// file dialog's extra template, a panel inside the Qt file dialog.
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/tree_ctrl.h"

namespace plat {

struct Control {
  ControlTemplate tmpl;
  QWidget* widget = nullptr;
  int index = 0;                 // position in the template
  int rangeMin = 0, rangeMax = 100;
};

class DialogWindow;

struct Dialog::Impl {
  explicit Impl(Dialog& d) : dialog(d) {}
  ~Impl();

  Dialog& dialog;
  DialogTemplate tmpl;
  QPointer<QDialog> window;              // the top-level window
  QPointer<QWidget> root;                // where the controls are
  QObject* guard = nullptr;              // context of every connection; deleted first
  QFont font;
  int baseX = 6, baseY = 13;             // dialog base units of the font
  std::vector<Control> controls;         // template order
  std::map<int, size_t> byId;            // id -> index in controls
  std::map<int, QTimer*> timers;
  std::map<int, std::unique_ptr<ListCtrl>> lists;
  std::map<int, std::unique_ptr<TreeCtrl>> trees;
  std::vector<QPointer<QWidget>> hooked;  // widgets whose event code points back here
  int quiet = 0;                         // > 0: programmatic change, no notification
  int handlerDepth = 0;                  // > 0: inside a handler of the application
  int focusId = 0;                       // focus while the window is not active
  bool modeless = false;
  bool destroyPending = false;
  KeyboardOwner opener;                  // of a modeless dialog: gets the keyboard back

  // Builds the controls of `tmpl` into `root`. False when there is no template.
  bool Build(QWidget* rootWidget);
  // The dialog window with the template's controls, caption and size.
  DialogWindow* MakeWindow();
  void ApplyFocusPolicies();
  void FocusFirstTabStop();
  void PlaceOnScreen();                  // the "center" style
  void Teardown();                       // deletes the window and forgets controls

  Control* Find(int id);
  const Control* Find(int id) const;
  QWidget* Widget(int id) const;
  // The radio group that `id` belongs to: [first, last) indices into controls.
  std::pair<size_t, size_t> GroupOf(size_t index) const;

  // Routes a notification to the application's handler.
  void Notify(int id, int code);
  void Scroll(int id, int code, int pos, bool vertical);
  void Timer(int timerId);
  void PaintOwnerDraw(int id, QWidget* widget, QPainter& painter, unsigned state);
  void RadioClicked(size_t index);
  void SpinStep(size_t index, int step);
  // Enter in multi-line edits and the arrow keys in spin buddies go to `filter`.
  void InstallKeyFilters(QObject* filter);
  void EnterPressed();
  void CancelRequested();
};

// Counts nested handler calls, so a dialog destroyed from inside one of
// its own handlers is deleted only once the handler returns.
class HandlerScope {
 public:
  explicit HandlerScope(Dialog::Impl* impl) : impl_(impl) { ++impl_->handlerDepth; }
  ~HandlerScope() { --impl_->handlerDepth; }

 private:
  Dialog::Impl* impl_;
};

// Blocks notifications while the program itself changes a control.
class QuietScope {
 public:
  explicit QuietScope(const Dialog::Impl* impl) : impl_(const_cast<Dialog::Impl*>(impl)) { ++impl_->quiet; }
  ~QuietScope() { --impl_->quiet; }

 private:
  Dialog::Impl* impl_;
};

// A widget whose event handlers call back into a dialog; the link is cut
// when the dialog's controls go.
class ImplHook {
 public:
  explicit ImplHook(Dialog::Impl* i) : impl(i) {}
  virtual ~ImplHook() = default;
  Dialog::Impl* impl;
};

// Thrown by DataExchange::Fail, caught by UpdateData.
struct DataExchangeFailure {};

// The dialog window: Escape and the close box ask for Cancel, Enter presses
// the focused or the default button as on Windows.
class DialogWindow : public QDialog, public ImplHook {
 public:
  DialogWindow(Dialog::Impl* impl, QWidget* parent);

 protected:
  void reject() override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
};

// A static of the "pathellipsis" style: one line that, when the text is wider
// than the control, shows its end after an ellipsis (the folder's own name
// rather than its parents), with the whole text as its tip.
class PathLabel : public QLabel {
 public:
  explicit PathLabel(QWidget* parent) : QLabel(parent) {}
  void SetWholeText(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ShowEnd();
  QString whole_;
};

// Maps the template's font face to an installed one.
QFont DialogFont(const std::string& face, int pointSize);
// Display text of a label or button: "&&" gives "&", a single "&" marks a mnemonic.
QString LabelText(const std::string& text, bool keepMnemonic);

}  // namespace plat
