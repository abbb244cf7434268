// Dialog controls reached by id: text, numbers, check state, combo and
// list boxes, ranges, and simulated user actions.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <climits>

#include "platform/ui/dialog_impl.h"
#include "platform/ui/ui_text.h"

namespace plat {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool IsSorted(const Control* c) { return c && (c->tmpl.styles & kSort); }

// Where a new string goes in a sorted list: after every entry not greater.
int SortedPosition(const QStringList& items, const QString& text) {
  // The list must already be in order. Case is ignored and equals go after their like: "B" into
  // {"a", "b", "C"} lands at 2.
  int i = 0;
  while (i < items.size() && QString::compare(items[i], text, Qt::CaseInsensitive) <= 0) ++i;
  return i;
}

QStringList Items(QWidget* w) {
  // A null widget, or one that is neither combo nor list box, gives an empty list, so searches on
  // it return -1 and GetLBText an empty string.
  QStringList out;
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  }
  return out;
}

// Windows' search: starts after `start`, wraps round, stops before it again.
int Search(const QStringList& items, int start, const QString& text, bool exact) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  // A start outside the list counts as -1, which makes the first index tried (-1 + 1) % n = 0.
  if (start < -1 || start >= n) start = -1;
  // With 4 items and start 2 the order is 3, 0, 1, 2. The start entry itself is tried last, so it
  // is found again when nothing else matches.
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    const bool hit = exact ? QString::compare(items[i], text, Qt::CaseInsensitive) == 0
                           : items[i].startsWith(text, Qt::CaseInsensitive);
    if (hit) return i;
  }
  return -1;
}

}  // namespace

bool Dialog::HasControl(int id) const { return impl_->Find(id) != nullptr; }

void Dialog::EnableWindow(int id, bool enable) {
  // An id without a control is quietly ignored.
  if (QWidget* w = impl_->Widget(id)) w->setEnabled(enable);
}
bool Dialog::IsWindowEnabled(int id) const {
  QWidget* w = impl_->Widget(id);
  return w && w->isEnabled();
}
std::vector<int> Dialog::ControlIds() const {
  std::vector<int> ids;
  for (const Control& c : impl_->controls)
    if (c.tmpl.id != -1) ids.push_back(c.tmpl.id);
  return ids;
}

void Dialog::ShowWindow(int id, bool show) {
  if (QWidget* w = impl_->Widget(id)) w->setHidden(!show);
}
bool Dialog::IsWindowVisible(int id) const {
  QWidget* w = impl_->Widget(id);
  // isHidden tells whether the control itself was hidden, so the answer does not depend on the
  // dialog being on screen.
  return w && !w->isHidden();
}

void Dialog::SetFocus(int id) {
  QWidget* w = impl_->Widget(id);
  if (!w) return;
  // The id is noted as well because Qt gives no widget the focus while the window is inactive.
  // GetFocusId falls back on this note.
  impl_->focusId = id;
  w->setFocus(Qt::OtherFocusReason);
}

void Dialog::SetDefID(int id) {
  Control* next = impl_->Find(id);
  // Other kinds, owner-drawn buttons included, are turned away before anything changes, so the
  // present default stays.
  if (!next || (next->tmpl.kind != ControlKind::Button && next->tmpl.kind != ControlKind::DefButton)) return;
  for (Control& c : impl_->controls) {
    if (c.tmpl.kind != ControlKind::DefButton || &c == next) continue;
    // The role lives in the control's kind as well as in the widget, and both must change
    // together: the loop finds the old default by its kind.
    c.tmpl.kind = ControlKind::Button;
    if (auto* push = qobject_cast<QPushButton*>(c.widget)) push->setDefault(false);
  }
  next->tmpl.kind = ControlKind::DefButton;
  if (auto* push = qobject_cast<QPushButton*>(next->widget)) push->setDefault(true);
}

int Dialog::GetFocusId() const {
  QWidget* focus = QApplication::focusWidget();
  // The focus may lie in another window of the program, which says nothing about this dialog's
  // controls.
  if (focus && impl_->root && impl_->root->isAncestorOf(focus)) {
    for (const Control& c : impl_->controls) {
      // The ancestor test is for controls made of several widgets, where an inner one may hold the
      // focus, such as the edit box of a combo.
      if (c.widget == focus || c.widget->isAncestorOf(focus)) return c.tmpl.id;
    }
  }
  // An active window with the focus on none of its controls gives 0. Otherwise the answer is the
  // control last given to SetFocus.
  return impl_->window && impl_->window->isActiveWindow() ? 0 : impl_->focusId;
}

Rect Dialog::GetDlgItemRect(int id) const {
  QWidget* w = impl_->Widget(id);
  if (!w) return {};
  const QRect g = w->geometry();
  // Right and bottom lie one past the last pixel, whereas QRect::right() would be one less: left
  // 10 and width 50 give 60. For a drop-down combo this is the closed box, as FitDropDownCombo has
  // cut the height.
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void Dialog::MoveDlgItem(int id, const Rect& r) {
  // Takes the same form of rectangle that GetDlgItemRect returns, so the two can be used as a
  // pair.
  if (QWidget* w = impl_->Widget(id)) w->setGeometry(r.left, r.top, r.Width(), r.Height());
}

void Dialog::Invalidate(int id) {
  if (QWidget* w = impl_->Widget(id)) w->update();
}

std::string Dialog::GetDlgItemText(int id) const {
  QWidget* w = impl_->Widget(id);
  if (!w) return {};
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  // Qt separates lines with a bare LF, while callers work with CR LF; SetDlgItemText converts the
  // other way.
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return ToCrLf(e->toPlainText().toStdString());
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title().toStdString();
  // What remains are labels and the like, whose unaltered text is in rawText. A widget without
  // that property gives an empty string.
  return w->property("rawText").toString().toStdString();
}

void Dialog::SetDlgItemTip(int id, std::string_view text) {
  if (QWidget* w = impl_->Widget(id)) {
    w->setToolTip(Q(text));
    w->setStatusTip(Q(text));
  }
}

std::string Dialog::GetDlgItemTip(int id) const {
  QWidget* w = impl_->Widget(id);
  return w ? w->toolTip().toStdString() : std::string();
}

void Dialog::SetDlgItemText(int id, std::string_view text) {
  QWidget* w = impl_->Widget(id);
  if (!w) return;
  // Setting text fires the same textChanged signal as typing; the scope marks this change as the
  // program's own. A drop-list combo has no edit box and ignores the text.
  QuietScope quiet(impl_.get());
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(Q(text));
  else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(Q(FromCrLf(text)));
  else if (auto* c = qobject_cast<QComboBox*>(w)) { if (c->isEditable()) c->setEditText(Q(text)); }
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) { b->setText(Q(text)); b->update(); }
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(Q(text));
  else {
    // The text is stored with its "&" marks for GetDlgItemText. What is shown depends on the
    // label: with a buddy it gets the raw text, since QLabel then handles the mnemonic, otherwise
    // the stripped one. PathLabel is tested first because it is a QLabel too.
    w->setProperty("rawText", Q(text));
    if (auto* p = dynamic_cast<PathLabel*>(w)) p->SetWholeText(LabelText(std::string(text), false));
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(l->buddy() ? Q(text) : LabelText(std::string(text), false));
  }
}

int Dialog::GetDlgItemInt(int id, bool* ok, bool isSigned) const {
  int value = 0;
  // A missing control and text that is no number both fail. The result is then 0, so a caller who
  // must tell that from a real 0 needs ok.
  const bool good = HasControl(id) && ParseDialogInt(GetDlgItemText(id), isSigned, value);
  if (ok) *ok = good;
  return good ? value : 0;
}

void Dialog::SetDlgItemInt(int id, int value, bool isSigned) {
  // Unsigned output reinterprets the bits, so -1 is written as 4294967295.
  SetDlgItemText(id, isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value)));
}

void Dialog::LimitText(int id, int maxChars) {
  QWidget* w = impl_->Widget(id);
  // Zero or less gives line edits and combos 32767, the length QLineEdit starts with. Multi-line
  // edits store maxChars as given, and their change handler in MakeEdit reads 0 as no limit; a
  // text already too long is cut there at its next change.
  const int limit = maxChars > 0 ? maxChars : 32767;
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setMaxLength(limit);
  else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) c->lineEdit()->setMaxLength(limit);
  else if (w) w->setProperty("limit", maxChars);
}

void Dialog::CheckDlgButton(int id, int check) {
  QWidget* w = impl_->Widget(id);
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    // BST_INDETERMINATE on a box without the 3state style ends up unchecked. Setting the state
    // emits no clicked signal, so no BN_CLICKED follows.
    c->setCheckState(check == BST_CHECKED ? Qt::Checked
                     : check == BST_INDETERMINATE && c->isTristate() ? Qt::PartiallyChecked
                                                                    : Qt::Unchecked);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // Qt ignores setChecked on a button that is not checkable, and push buttons are not so by
    // default.
    b->setCheckable(true);
    b->setChecked(check != BST_UNCHECKED);
  }
}

int Dialog::IsDlgButtonChecked(int id) const {
  QWidget* w = impl_->Widget(id);
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    return c->checkState() == Qt::Checked ? BST_CHECKED
           : c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
  }
  auto* b = qobject_cast<QAbstractButton*>(w);
  // A missing control or one that is no button counts as unchecked.
  return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void Dialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  // The group is a range of id numbers with both ends included, whatever the template order. Gaps
  // are skipped, and a checkId outside the range clears the whole group.
  for (int id = firstId; id <= lastId; ++id) {
    if (HasControl(id)) CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
  }
}

int Dialog::GetCheckedRadioButton(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id) {
    if (HasControl(id) && IsDlgButtonChecked(id) == BST_CHECKED) return id;
  }
  return 0;
}

int Dialog::AddString(int id, std::string_view text) {
  const Control* c = impl_->Find(id);
  // Only the sort style makes the position depend on the text. Otherwise -1 lets InsertString
  // append.
  const int at = IsSorted(c) ? SortedPosition(Items(c->widget), Q(text)) : -1;
  return InsertString(id, at, text);
}

int Dialog::InsertString(int id, int index, std::string_view text) {
  QWidget* w = impl_->Widget(id);
  QuietScope quiet(impl_.get());
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A negative index or one past the end appends. The sort style is not looked at here, so
    // inserting by index can break the order that SortedPosition relies on.
    if (index < 0 || index > c->count()) index = c->count();
    // Both are read before the insertion, which may select the new item and overwrite the edit
    // text.
    const QString keep = c->currentText();
    const int selected = c->currentIndex();
    c->insertItem(index, Q(text));
    // Qt selects the first item put into an empty combo; Windows does not.
    if (selected < 0) {
      // Clearing the index also empties the edit box, so what the user had typed is put back after
      // it.
      c->setCurrentIndex(-1);
      if (c->isEditable()) c->setEditText(keep);
    }
    return index;
  }
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (index < 0 || index > l->count()) index = l->count();
    l->insertItem(index, Q(text));
    return index;
  }
  return -1;
}

int Dialog::DeleteString(int id, int index) {
  QWidget* w = impl_->Widget(id);
  QuietScope quiet(impl_.get());
  if (auto* c = qobject_cast<QComboBox*>(w); c && index >= 0 && index < c->count()) {
    c->removeItem(index);
    return c->count();
  }
  if (auto* l = qobject_cast<QListWidget*>(w); l && index >= 0 && index < l->count()) {
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete l->takeItem(index);
    return l->count();
  }
  return -1;
}

void Dialog::ResetContent(int id) {
  QWidget* w = impl_->Widget(id);
  QuietScope quiet(impl_.get());
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->clear();
    if (c->isEditable()) c->clearEditText();
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    l->clear();
  }
}

int Dialog::GetCount(int id) const {
  QWidget* w = impl_->Widget(id);
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->count();
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
  return -1;
}

int Dialog::GetCurSel(int id) const {
  QWidget* w = impl_->Widget(id);
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    const auto selected = l->selectedItems();
    // A multi-selection list answers with its current row, whether or not that row is selected;
    // GetSel tells about single rows.
    if (l->selectionMode() == QAbstractItemView::MultiSelection) return l->currentRow();
    // The selection is asked, not the current row, because clearSelection in SetCurSel leaves the
    // current row where it was.
    return selected.isEmpty() ? -1 : l->row(selected.first());
  }
  return -1;
}

int Dialog::SetCurSel(int id, int index) {
  QWidget* w = impl_->Widget(id);
  QuietScope quiet(impl_.get());
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Any index outside the list, not just -1, clears the selection and returns -1.
    if (index < 0 || index >= c->count()) {
      c->setCurrentIndex(-1);
      if (c->isEditable()) c->clearEditText();
      return -1;
    }
    c->setCurrentIndex(index);
    return index;
  }
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (index < 0 || index >= l->count()) {
      l->clearSelection();
      return -1;
    }
    // The explicit command makes this row the only selected one, also in a multi-selection list,
    // where rows are otherwise selected independently.
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    l->scrollToItem(l->item(index));
    return index;
  }
  return -1;
}

std::string Dialog::GetLBText(int id, int index) const {
  const QStringList items = Items(impl_->Widget(id));
  return index >= 0 && index < items.size() ? items[index].toStdString() : std::string();
}

int Dialog::FindString(int id, int start, std::string_view prefix) const {
  return Search(Items(impl_->Widget(id)), start, Q(prefix), false);
}

int Dialog::FindStringExact(int id, int start, std::string_view text) const {
  return Search(Items(impl_->Widget(id)), start, Q(text), true);
}

int Dialog::SelectString(int id, int start, std::string_view prefix) {
  const int found = FindString(id, start, prefix);
  // When nothing matches, the present selection stays as it is.
  if (found >= 0) SetCurSel(id, found);
  return found;
}

void Dialog::SetItemData(int id, int index, intptr_t data) {
  QWidget* w = impl_->Widget(id);
  // The value is stored as a 64-bit integer and read back with toLongLong, so a pointer cast to
  // intptr_t survives the trip.
  const QVariant v = QVariant::fromValue<qlonglong>(data);
  if (auto* c = qobject_cast<QComboBox*>(w); c && index >= 0 && index < c->count()) c->setItemData(index, v);
  else if (auto* l = qobject_cast<QListWidget*>(w); l && index >= 0 && index < l->count())
    l->item(index)->setData(Qt::UserRole, v);
}

intptr_t Dialog::GetItemData(int id, int index) const {
  QWidget* w = impl_->Widget(id);
  if (auto* c = qobject_cast<QComboBox*>(w); c && index >= 0 && index < c->count())
    return static_cast<intptr_t>(c->itemData(index).toLongLong());
  if (auto* l = qobject_cast<QListWidget*>(w); l && index >= 0 && index < l->count())
    return static_cast<intptr_t>(l->item(index)->data(Qt::UserRole).toLongLong());
  // Here -1 means a bad index or control, but an item may also hold -1. An item that was never
  // given data reads as 0.
  return -1;
}

bool Dialog::GetSel(int id, int index) const {
  auto* l = qobject_cast<QListWidget*>(impl_->Widget(id));
  return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

void Dialog::SetSel(int id, int index, bool select) {
  auto* l = qobject_cast<QListWidget*>(impl_->Widget(id));
  if (!l) return;
  QuietScope quiet(impl_.get());
  for (int i = 0; i < l->count(); ++i) {
    // An index of -1 applies to all rows; any other index without a row changes nothing.
    if (index == -1 || i == index) l->item(i)->setSelected(select);
  }
}

void Dialog::SetRange(int id, int minimum, int maximum) {
  Control* c = impl_->Find(id);
  if (!c) return;
  QuietScope quiet(impl_.get());
  // The bounds are also kept in the control record, because a spin has no Qt range and SpinStep
  // clamps against these.
  c->rangeMin = minimum;
  c->rangeMax = maximum;
  if (auto* s = qobject_cast<QAbstractSlider*>(c->widget)) s->setRange(minimum, maximum);
  else if (auto* p = qobject_cast<QProgressBar*>(c->widget)) p->setRange(minimum, maximum);
}

void Dialog::SetPos(int id, int pos) {
  Control* c = impl_->Find(id);
  if (!c) return;
  QuietScope quiet(impl_.get());
  // Qt keeps a slider's value within its range. A spin's position is stored as given and clamped
  // at its next step, and its buddy edit is not written here.
  if (auto* s = qobject_cast<QAbstractSlider*>(c->widget)) s->setValue(pos);
  else if (auto* p = qobject_cast<QProgressBar*>(c->widget)) p->setValue(pos);
  else c->widget->setProperty("pos", pos);
}

int Dialog::GetPos(int id) const {
  const Control* c = impl_->Find(id);
  if (!c) return 0;
  if (auto* s = qobject_cast<QAbstractSlider*>(c->widget)) return s->value();
  if (auto* p = qobject_cast<QProgressBar*>(c->widget)) return p->value();
  return c->widget->property("pos").toInt();
}

ListCtrl* Dialog::GetListCtrl(int id) {
  auto it = impl_->lists.find(id);
  // The dialog's impl stays the owner, so the caller must not delete the result or keep it longer
  // than the dialog.
  return it == impl_->lists.end() ? nullptr : it->second.get();
}

TreeCtrl* Dialog::GetTreeCtrl(int id) {
  auto it = impl_->trees.find(id);
  return it == impl_->trees.end() ? nullptr : it->second.get();
}

// ---- Simulated user actions

void Dialog::ClickButton(int id) {
  // A real button goes through Qt's click(), so a check box changes state before its notification
  // and a radio button takes its usual way through RadioClicked.
  QWidget* w = impl_->Widget(id);
  if (!w) {
    // Enter and Escape send OK and Cancel even without such buttons.
    if (id == IDOK || id == IDCANCEL) impl_->Notify(id, BN_CLICKED);
    return;
  }
  if (!w->isEnabled() || w->isHidden()) return;   // the user cannot press it
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
}

void Dialog::UserSelect(int id, int index) {
  QWidget* w = impl_->Widget(id);
  if (!w || !w->isEnabled()) return;
  // SetCurSel works quietly, so the notification is sent by hand below. An index outside the list
  // clears the selection and is still reported.
  SetCurSel(id, index);
  if (qobject_cast<QComboBox*>(w)) impl_->Notify(id, CBN_SELCHANGE);
  else if (qobject_cast<QListWidget*>(w)) impl_->Notify(id, LBN_SELCHANGE);
}

void Dialog::UserDoubleClick(int id, int index) {
  QWidget* w = impl_->Widget(id);
  // qobject_cast gives null for a null pointer, so w is known to be valid when isEnabled is
  // called.
  if (!qobject_cast<QListWidget*>(w) || !w->isEnabled()) return;
  // The selection is reported first and the double click after it, so a handler for LBN_DBLCLK can
  // rely on GetCurSel.
  UserSelect(id, index);
  impl_->Notify(id, LBN_DBLCLK);
}

void Dialog::UserType(int id, std::string_view text) {
  QWidget* w = impl_->Widget(id);
  if (!w || !w->isEnabled()) return;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (e->isReadOnly()) return;
    // With everything selected, the insertion replaces the old text instead of adding to it.
    e->selectAll();
    e->insert(Q(text));   // as typed: validators and the length limit apply
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    // This fires textChanged, whose handler in MakeEdit applies the limit and sends EN_CHANGE, so
    // no Notify is needed here.
    if (!e->isReadOnly()) e->setPlainText(Q(FromCrLf(text)));
  } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
    c->lineEdit()->selectAll();
    {
      // The insertion can emit textEdited, which is connected to CBN_EDITCHANGE. Held quiet, it
      // leaves the explicit Notify below as the one report.
      QuietScope quiet(impl_.get());
      c->lineEdit()->insert(Q(text));
    }
    impl_->Notify(id, CBN_EDITCHANGE);
  }
}

// Escape and the close box share one path, so a change to how a dialog is cancelled affects both.
void Dialog::PressEscape() { impl_->CancelRequested(); }
void Dialog::PressClose() { impl_->CancelRequested(); }

}  // namespace plat
