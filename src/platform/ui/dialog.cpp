// Dialog life cycle: modal and modeless runs, routing of notifications,
// owner draw and timers.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/gdi/qt_dc.h"
#include "platform/ui/dialog_impl.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"

namespace plat {

namespace {
// A QPointer turns null when the widget is destroyed, so DialogOwner never hands out a dead
// window.
QPointer<QWidget> g_dialogOwner;
}

void SetDialogOwner(QWidget* owner) { g_dialogOwner = owner; }

// A running modal dialog comes first, so that a dialog opened from it is parented to it; then the
// active window, then the registered one. May return null.
QWidget* DialogOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return g_dialogOwner.data();
}

QWidget* WidgetOf(Dialog& dialog) {
  Dialog::Impl* d = dialog.impl();
  return d->window ? static_cast<QWidget*>(d->window.data()) : d->root.data();
}

// ---- DialogWindow

DialogWindow::DialogWindow(Dialog::Impl* i, QWidget* parent) : QDialog(parent), ImplHook(i) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

// Qt sends Escape and the close button here. The base class is deliberately not called: the window
// stays open until the dialog's IDCANCEL handling ends it, so an override of OnCancel can refuse.
void DialogWindow::reject() {
  if (impl) impl->CancelRequested();
}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
  // Teardown clears impl, and a window awaiting its deferred delete can still receive events.
  if (!impl) return QDialog::keyPressEvent(e);
  // The Enter key of the number pad arrives with KeypadModifier, so both states must be let
  // through.
  if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) { impl->EnterPressed(); return; }
    if (e->key() == Qt::Key_Escape) { reject(); return; }
  }
  QDialog::keyPressEvent(e);
}

// Multi-line edits without wantreturn leave Enter to the dialog (Ctrl+Enter
// types the line break), and spin buddies step with the arrow keys, as on
// Windows. Alt with a character reaches a box only when no label or button
// of the dialog has it as its mnemonic: it then beeps and types nothing.
bool DialogWindow::eventFilter(QObject* watched, QEvent* e) {
  if (!impl || e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
  auto* k = static_cast<QKeyEvent*>(e);
  // Ctrl together with Alt is let through, because AltGr characters can arrive in that form.
  if ((k->modifiers() & Qt::AltModifier) && !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
      !k->text().isEmpty() && k->text().at(0).isPrint()) {
    QApplication::beep();
    return true;
  }
  // An unset property gives an invalid QVariant, so only boxes marked as spin buddies step.
  // Returning true keeps the arrow key from the box itself.
  const QVariant spin = watched->property("spinIndex");
  if (spin.isValid() && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
    impl->SpinStep(spin.toULongLong(), k->key() == Qt::Key_Up ? 1 : -1);
    return true;
  }
  auto* edit = qobject_cast<QPlainTextEdit*>(watched);
  const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  // Other combinations, such as Shift+Enter, fall through to the edit's own handling.
  if (edit && enter && watched->property("enterEndsDialog").toBool()) {
    if (k->modifiers() == Qt::NoModifier) {
      impl->EnterPressed();
      return true;
    }
    if (k->modifiers() == Qt::ControlModifier) {
      edit->textCursor().insertText("\n");
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// ---- Impl

Dialog::Impl::~Impl() { Teardown(); }

// Returns the object to its state without a window. DoModal, Create, DestroyWindow and the
// destructor all come through here, so it must also work when nothing has been built or everything
// is already gone. The order matters: widgets are first cut off from this Impl, then connections
// end, then the control tables go, and the window is deleted last.
void Dialog::Impl::Teardown() {
  // Widgets may outlive this call through a deferred delete, so each surviving one must forget the
  // Impl before it goes away. Entries whose widget is already destroyed are null.
  for (auto& w : hooked) {
    if (!w) continue;
    if (auto* hook = dynamic_cast<ImplHook*>(w.data())) hook->impl = nullptr;
  }
  hooked.clear();
  delete guard;   // ends every connection and the timers
  guard = nullptr;
  // The timers are children of guard and were deleted with it; this only drops the stale pointers.
  timers.clear();
  lists.clear();
  trees.clear();
  controls.clear();
  byId.clear();
  if (auto* dw = dynamic_cast<DialogWindow*>(window.data())) dw->impl = nullptr;
  // Here the controls sit in a root of their own inside the window, so the root is deleted by
  // itself. A window that is not a DialogWindow is not deleted below, only forgotten.
  if (window && window.data() != root.data() && root) root->deleteLater();
  if (window && dynamic_cast<DialogWindow*>(window.data())) {
    window->hide();
    // While a handler runs, one of this window's widgets may still be on the call stack, and
    // deleting it now would return into a destroyed object. The window is hidden at once and
    // deleted from the event loop.
    if (handlerDepth > 0) window->deleteLater();
    else delete window.data();
  }
  window = nullptr;
  root = nullptr;
}

DialogWindow* Dialog::Impl::MakeWindow() {
  auto* w = new DialogWindow(this, DialogOwner());
  window = w;
  Build(w);
  hooked.push_back(w);
  w->setWindowTitle(QString::fromStdString(tmpl.caption));
  // Must come before the window is shown, since Qt hides a widget whose window flags change.
  if (tmpl.styles & kDialogPopup) w->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  const Size size = dialog.MapDialogUnits({tmpl.cx, tmpl.cy});
  // The template gives the size in dialog units; the user cannot resize the window, but
  // SetDialogSize can.
  w->setFixedSize(size.cx, size.cy);
  InstallKeyFilters(w);
  return w;
}

// Once OnInitDialog has given the dialog its final size.
void Dialog::Impl::PlaceOnScreen() {
  if (!window || !(tmpl.styles & kDialogCenter)) return;
  // Centres on the screen that holds the owner, not over the owner itself; the available area
  // leaves out the taskbar.
  QScreen* screen = window->parentWidget() ? window->parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

// The pointer leads into the `controls` vector, so it must not be kept past a Teardown, which a
// handler can cause.
Control* Dialog::Impl::Find(int id) {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : &controls[it->second];
}
const Control* Dialog::Impl::Find(int id) const {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : &controls[it->second];
}
QWidget* Dialog::Impl::Widget(int id) const {
  const Control* c = Find(id);
  return c ? c->widget : nullptr;
}

// Half-open range of the group around `index`: back to the nearest control with kGroup (or the
// very first), forward to just before the next one. With six controls and kGroup on 0 and 3, index
// 1 gives {0, 3} and index 4 gives {3, 6}.
std::pair<size_t, size_t> Dialog::Impl::GroupOf(size_t index) const {
  size_t first = index;
  while (first > 0 && !(controls[first].tmpl.styles & kGroup)) --first;
  size_t last = index + 1;
  while (last < controls.size() && !(controls[last].tmpl.styles & kGroup)) ++last;
  return {first, last};
}

void Dialog::Impl::Notify(int id, int code) {
  if (quiet > 0 && code != EN_CHANGE) return;   // Windows reports EN_CHANGE for any change
  // No guard means the controls have been torn down, so a late notification is dropped.
  if (!guard) return;
  // Counts as a running handler, which makes Teardown and DestroyWindow defer their deletes.
  HandlerScope scope(this);
  dialog.OnCommand(id, code);
}

void Dialog::Impl::Scroll(int id, int code, int pos, bool vertical) {
  if (quiet > 0 || !guard) return;
  HandlerScope scope(this);
  if (vertical) dialog.OnVScroll(id, code, pos);
  else dialog.OnHScroll(id, code, pos);
}

void Dialog::Impl::Timer(int timerId) {
  HandlerScope scope(this);
  dialog.OnTimer(timerId);
}

void Dialog::Impl::RadioClicked(size_t index) {
  auto [first, last] = GroupOf(index);
  {
    // Keeps the setChecked calls from being reported as clicks. The block must end before Notify
    // below, which would otherwise drop this click as well.
    QuietScope q(this);
    for (size_t i = first; i < last; ++i) {
      if (controls[i].tmpl.kind == ControlKind::Radio)
        static_cast<QAbstractButton*>(controls[i].widget)->setChecked(i == index);
    }
  }
  Notify(controls[index].tmpl.id, BN_CLICKED);
}

// Enter presses the focused push button, else the default button, else OK.
void Dialog::Impl::EnterPressed() {
  QWidget* focus = root ? root->focusWidget() : nullptr;
  for (const Control& c : controls) {
    const ControlKind k = c.tmpl.kind;
    if (c.widget == focus && (k == ControlKind::Button || k == ControlKind::DefButton ||
                              k == ControlKind::OwnerDrawButton)) {
      // The handler may close the dialog and clear `controls`, so the loop must not go on after
      // it.
      Notify(c.tmpl.id, BN_CLICKED);
      return;
    }
  }
  // The first default button decides: when it is disabled or hidden, Enter does nothing and OK is
  // not tried.
  for (const Control& c : controls) {
    if (c.tmpl.kind == ControlKind::DefButton) {
      if (c.widget->isEnabled() && !c.widget->isHidden()) Notify(c.tmpl.id, BN_CLICKED);
      return;
    }
  }
  // A dialog without an OK control still receives IDOK; a disabled OK button blocks it.
  const Control* ok = Find(IDOK);
  if (!ok || ok->widget->isEnabled()) Notify(IDOK, BN_CLICKED);
}

// IDCANCEL is sent even when the dialog has no Cancel control, but a disabled one blocks Escape
// and the close button too. Unlike Notify, this also gets through while notifications are quiet.
void Dialog::Impl::CancelRequested() {
  const Control* cancel = Find(IDCANCEL);
  if (cancel && !cancel->widget->isEnabled()) return;
  HandlerScope scope(this);
  dialog.OnCommand(IDCANCEL, BN_CLICKED);
}

// The handler draws through a Dc on an off-screen image, prefilled with the button colour, and the
// finished image is then copied to the widget. The inner block ends the Dc before the image is
// used.
void Dialog::Impl::PaintOwnerDraw(int id, QWidget* widget, QPainter& painter, unsigned state) {
  QImage image(widget->size(), QImage::Format_RGB32);
  image.fill(widget->palette().color(QPalette::Button));
  {
    std::unique_ptr<Dc> dc = MakeImageDc(&image);
    LogFont lf;
    // By the Windows convention a negative height is the character height without internal
    // leading: a 13 pixel font gives -13.
    lf.height = -font.pixelSize();
    lf.faceName = "Arial";
    dc->SelectFont(Font(lf));
    dc->SetTextColor(RGB(0, 0, 0));
    const QColor face = widget->palette().color(QPalette::Button);
    dc->SetBkColor(RGB(face.red(), face.green(), face.blue()));
    DrawItemStruct item;
    item.ctlId = id;
    item.itemState = state;
    item.dc = dc.get();
    item.rcItem = Rect{0, 0, widget->width(), widget->height()};
    HandlerScope scope(this);
    dialog.OnDrawItem(id, item);
  }
  painter.drawImage(0, 0, image);
}

// ---- Dialog

DataExchange::DataExchange(Dialog& dialog, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), dialog_(dialog) {}

Dialog::Dialog(int templateId) : templateId_(templateId), impl_(std::make_unique<Impl>(*this)) {}

// Takes down a window that is still open, but without OnDestroy; DoModal and DestroyWindow are the
// ones that call it.
Dialog::~Dialog() { impl_.reset(); }

int AnswerScriptedDialog(Dialog& dialog, Responder& responder);   // responder.cpp

// Returns -1 when the template is unknown, else the result given to EndDialog. Each run starts
// from a fresh copy of the template and builds new controls, so nothing set on the controls of an
// earlier run survives.
int Dialog::DoModal() {
  auto t = FindDialogTemplate(templateId_);
  if (!t) return -1;
  impl_->Teardown();
  impl_->tmpl = std::move(*t);
  impl_->modeless = false;
  ended_ = false;
  result_ = 0;
  DialogWindow* window = impl_->MakeWindow();
  bool focusFirst;
  {
    HandlerScope scope(impl_.get());
    focusFirst = OnInitDialog();
  }
  if (focusFirst && !ended_) impl_->FocusFirstTabStop();
  impl_->PlaceOnScreen();
  // EndDialog called from OnInitDialog has already set the result; the dialog is then neither
  // shown nor put to the script.
  if (!ended_) {
    if (Responder* r = Responder::Current()) {
      // The script works on the fully built but never shown window, so the same handlers run as
      // for a user.
      AnswerScriptedDialog(*this, *r);
    } else if (Responder::RefuseUnanswered({AskKind::Dialog, GetWindowText(), {}, 0, templateId_})) {
      EndDialog(IDCANCEL);
    } else {
      ExecModal(*window);
    }
    // A run that finishes without EndDialog counts as Cancel.
    if (!ended_) { ended_ = true; result_ = IDCANCEL; }
  }
  {
    // OnDestroy comes before Teardown, so that it can still read the controls.
    HandlerScope scope(impl_.get());
    OnDestroy();
  }
  impl_->Teardown();
  return result_;
}

// For a modal dialog this records the result and, if the window is showing, ends its loop; DoModal
// does the rest of the cleanup. While the window is hidden, as during OnInitDialog or under a
// script, ended_ alone stops the run.
void Dialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
  if (impl_->modeless) {
    // This may delete the dialog object, so no member may be touched afterwards.
    DestroyWindow();
    return;
  }
  if (impl_->window && impl_->window->isVisible()) impl_->window->done(result);
}

bool Dialog::Create() {
  auto t = FindDialogTemplate(templateId_);
  if (!t) return false;
  impl_->Teardown();
  impl_->tmpl = std::move(*t);
  impl_->modeless = true;
  ended_ = false;
  // Must be noted before the new window exists and can take the keyboard; DestroyWindow gives it
  // back to this owner.
  impl_->opener = CurrentKeyboardOwner(DialogOwner());
  DialogWindow* window = impl_->MakeWindow();
  bool focusFirst;
  {
    HandlerScope scope(impl_.get());
    focusFirst = OnInitDialog();
  }
  // The members are still valid here even with autoDelete_: OnInitDialog ran inside a
  // HandlerScope, so DestroyWindow put off deleting the object.
  if (!impl_->window) return false;   // destroyed while initialising
  if (focusFirst) impl_->FocusFirstTabStop();
  impl_->PlaceOnScreen();
  if (!Responder::Current()) window->show();
  return true;
}

void Dialog::DestroyWindow() {
  if (!impl_->window || impl_->destroyPending) return;
  // Makes a second call from within OnDestroy, directly or through EndDialog, return at once.
  impl_->destroyPending = true;
  {
    HandlerScope scope(impl_.get());
    OnDestroy();
  }
  // Read after the scope above has closed, so it tells whether an outer handler of this dialog is
  // still running.
  const bool insideHandler = impl_->handlerDepth > 0;
  // A palette or a tool window closed while it has the keyboard gives it
  // back to the window it was opened from.
  const bool hadKeyboard = (impl_->window && impl_->window->isActiveWindow()) || !QApplication::activeWindow();
  // This and hadKeyboard must be taken before Teardown removes the window.
  const KeyboardOwner opener = impl_->opener;
  impl_->Teardown();
  if (impl_->modeless && hadKeyboard) GiveKeyboardBack(opener);
  impl_->destroyPending = false;
  if (!autoDelete_) return;
  if (!insideHandler) {
    delete this;
    return;
  }
  // The handler still runs on this object: it goes once control is back in
  // the loop. A deferred delete, unlike a queued call, is also carried out
  // when the program ends right after (its last flush of deferred deletes).
  auto* reaper = new QObject;
  QObject::connect(reaper, &QObject::destroyed, [this] { delete this; });
  reaper->deleteLater();
}

bool Dialog::IsWindow() const { return impl_->window != nullptr; }

// Fills the controls from the members through DoDataExchange; an override that skips this base
// call has to load them itself. Returning true asks for the focus on the first tab stop, false
// leaves it where the override put it.
bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  // When a check fails the dialog stays open, with the focus on the control at fault.
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::OnCommand(int id, int notifyCode) {
  if (notifyCode != BN_CLICKED) return;
  if (id == IDOK) OnOK();
  else if (id == IDCANCEL) OnCancel();
}

// Runs DoDataExchange in one direction. A failed check ends it by exception at that point: members
// saved before it keep their new values, those after it are not reached.
bool Dialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(*this, saveAndValidate);
  try {
    DoDataExchange(dx);
  } catch (const DataExchangeFailure&) {
    return false;
  }
  return true;
}

// Does not return. Selecting the text lets the user's next typing replace the rejected entry.
void DataExchange::Fail() {
  if (lastCtrl_) {
    dialog_.SetFocus(lastCtrl_);
    if (auto* edit = qobject_cast<QLineEdit*>(dialog_.impl()->Widget(lastCtrl_))) edit->selectAll();
  }
  throw DataExchangeFailure{};
}

void Dialog::SetWindowText(std::string_view caption) {
  // Kept in the template as well, so that GetWindowText works without a window. DoModal and Create
  // load the template afresh, so a caption meant for the run belongs in OnInitDialog.
  impl_->tmpl.caption = std::string(caption);
  if (impl_->window) impl_->window->setWindowTitle(QString::fromUtf8(caption.data(), caption.size()));
}

std::string Dialog::GetWindowText() const {
  if (impl_->window) return impl_->window->windowTitle().toStdString();
  return impl_->tmpl.caption;
}

Size Dialog::GetDialogSize() const {
  if (!impl_->window) return {};
  return {impl_->window->width(), impl_->window->height()};
}

void Dialog::SetDialogSize(Size clientPixels) {
  if (impl_->window) impl_->window->setFixedSize(clientPixels.cx, clientPixels.cy);
}

// A horizontal unit is a quarter of baseX, a vertical one an eighth of baseY. With a base of 6 by
// 13, {100, 40} becomes 150 by 65 pixels; fractions are cut off.
Size Dialog::MapDialogUnits(Size du) const {
  return {du.cx * impl_->baseX / 4, du.cy * impl_->baseY / 8};
}

void Dialog::SetTimer(int timerId, int milliseconds) {
  if (!impl_->guard) return;
  // A reference into the map: a new id starts as null and is filled in below, while a known id
  // keeps its timer and only restarts with the new interval.
  QTimer*& timer = impl_->timers[timerId];
  if (!timer) {
    timer = new QTimer(impl_->guard);
    Impl* impl = impl_.get();
    // With guard as context the connection ends in Teardown, so the captured impl is not used
    // after that.
    QObject::connect(timer, &QTimer::timeout, impl->guard, [impl, timerId] { impl->Timer(timerId); });
  }
  // At least 1 ms, because a Qt timer of 0 fires on every pass of the event loop.
  timer->start(std::max(1, milliseconds));
}

void Dialog::KillTimer(int timerId) {
  auto it = impl_->timers.find(timerId);
  if (it == impl_->timers.end()) return;
  // Only stopped, not deleted, so OnTimer may kill the very timer that is calling it; SetTimer can
  // start it again.
  it->second->stop();
}

}  // namespace plat
