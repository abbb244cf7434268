// Turns a dialog template into Qt widgets placed by dialog units.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "platform/ui/dialog_fit.h"
#include "platform/ui/dialog_impl.h"
#include "platform/ui/qt_ui.h"

namespace plat {
namespace {

// Owner-drawn push button: clicks and focus as a button, painted by the dialog.
class OwnerDrawButton : public QAbstractButton, public ImplHook {
 public:
  OwnerDrawButton(Dialog::Impl* i, int id, QWidget* parent) : QAbstractButton(parent), ImplHook(i), id_(id) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // With no impl there is no dialog to ask, so the button stays blank.
    if (!impl) return;
    QPainter painter(this);
    // The item state is rebuilt from Qt's own flags on each paint, so nothing has to be kept in
    // step. A held button with the focus gives ODS_SELECTED | ODS_FOCUS, 0x11.
    unsigned state = (isDown() ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0) |
                     (isEnabled() ? 0 : ODS_DISABLED);
    impl->PaintOwnerDraw(id_, this, painter, state);
  }

 private:
  int id_;
};

// The counterpart of OwnerDrawButton for an area that takes no clicks. ODS_DISABLED is the only
// state it can report.
class OwnerDrawStatic : public QWidget, public ImplHook {
 public:
  OwnerDrawStatic(Dialog::Impl* i, int id, QWidget* parent) : QWidget(parent), ImplHook(i), id_(id) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!impl) return;
    QPainter painter(this);
    impl->PaintOwnerDraw(id_, this, painter, isEnabled() ? 0 : ODS_DISABLED);
  }

 private:
  int id_;
};

// Up-down arrows; with setbuddyint they count in the edit before them.
QWidget* MakeSpin(Dialog::Impl* impl, size_t index, QWidget* root) {
  // The template index is passed instead of the id because SpinStep must reach the control just
  // before this one in the template.
  auto* box = new QWidget(root);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int step : {+1, -1}) {
    auto* b = new QToolButton(box);
    b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setAutoRepeat(true);
    // Without focus of their own, the arrows leave the caret in the edit beside them while they
    // are clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
    // The guard object is the context of this connection, as of the others made here: deleting it
    // disconnects them, so no lambda runs with a dangling impl. A new connection that captures
    // impl needs the same context. Auto-repeat emits clicked again and again, so a held arrow
    // keeps counting.
    QObject::connect(b, &QToolButton::clicked, impl->guard, [impl, index, step] { impl->SpinStep(index, step); });
  }
  // A spin is a plain QWidget with no value of its own. This property holds its position, and
  // SpinStep, SetPos and GetPos share it.
  box->setProperty("pos", 0);
  return box;
}

// A drop-down combo's template height, as on Windows, is the closed box and
// its open list together: the box takes its own height at the top, and the
// list shows as many items as the rest of that height holds.
void FitDropDownCombo(QComboBox* combo) {
  // This reads the geometry and font already set on the combo, so Build must place it first. With
  // a template height of 100 pixels, a size hint of 20 and a font height of 14, the box is 20 high
  // and (100 - 20) / 16 = 5 items show. A template height no larger than the hint still leaves one
  // visible item.
  const QRect full = combo->geometry();
  const int closed = std::min(full.height(), combo->sizeHint().height());
  combo->setGeometry(full.x(), full.y(), full.width(), closed);
  const int itemHeight = std::max(1, combo->fontMetrics().height() + 2);
  combo->setMaxVisibleItems(std::max(1, (full.height() - closed) / itemHeight));
}

QWidget* MakeCombo(Dialog::Impl* impl, const ControlTemplate& t, QWidget* root) {
  auto* combo = new QComboBox(root);
  const bool editable = t.kind != ControlKind::ComboDropList;
  combo->setEditable(editable);
  // Without this, Enter in the edit box would add the typed text to the list.
  combo->setInsertPolicy(QComboBox::NoInsert);
  const int id = t.id;
  // Qt emits activated for the user's choices only, so setting the index from code sends no
  // CBN_SELCHANGE.
  QObject::connect(combo, &QComboBox::activated, impl->guard, [impl, id] { impl->Notify(id, CBN_SELCHANGE); });
  if (editable) {
    // An editable QComboBox brings its own completer, which would fill in text the user has not
    // typed.
    combo->setCompleter(nullptr);
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, impl->guard,
                     [impl, id] { impl->Notify(id, CBN_EDITCHANGE); });
  }
  if (t.kind == ControlKind::ComboSimple)
    AttachSimpleComboList(combo, impl->guard, [impl, id] { impl->Notify(id, CBN_SELCHANGE); });
  return combo;
}

QWidget* MakeEdit(Dialog::Impl* impl, const ControlTemplate& t, QWidget* root) {
  const int id = t.id;
  if (t.styles & kMultiline) {
    auto* edit = new QPlainTextEdit(root);
    // Tab moves on to the next control instead of typing a tab character.
    edit->setTabChangesFocus(true);
    edit->setReadOnly(t.styles & kReadOnly);
    // The text goes in before the signal is connected, so the template's own text does not count
    // as a change.
    edit->setPlainText(QString::fromStdString(t.text));
    QObject::connect(edit, &QPlainTextEdit::textChanged, impl->guard, [impl, id, edit] {
      // QPlainTextEdit has no maximum length, so LimitText leaves the limit in this property and
      // it is enforced after each change. A property never set reads as 0, which means no limit.
      const int limit = edit->property("limit").toInt();
      // The character count includes the document's closing paragraph mark, hence the - 1. With a
      // limit of 5, "abcdefg" counts 8, and 7 > 5 cuts it to "abcde".
      if (limit > 0 && edit->document()->characterCount() - 1 > limit) {
        // Replacing the text fires textChanged again and re-enters this lambda. The shortened text
        // passes the check, so it goes one level deep, and the scope ends before the Notify below
        // reports the edit.
        QuietScope quiet(impl);
        edit->setPlainText(edit->toPlainText().left(limit));
        // setPlainText puts the caret at the start, which would make further typing land in front
        // of the text.
        edit->moveCursor(QTextCursor::End);
      }
      impl->Notify(id, EN_CHANGE);
    });
    return edit;
  }
  auto* edit = new QLineEdit(QString::fromStdString(t.text), root);
  edit->setReadOnly(t.styles & kReadOnly);
  if (t.styles & kPassword) edit->setEchoMode(QLineEdit::Password);
  // The pattern also matches an empty box, so the user can clear it, but it refuses a minus sign.
  // The edit is the validator's parent and deletes it.
  if (t.styles & kNumber)
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  // Unlike textEdited, textChanged also fires when code sets the text. This is why SetDlgItemText
  // works under a QuietScope.
  QObject::connect(edit, &QLineEdit::textChanged, impl->guard, [impl, id] { impl->Notify(id, EN_CHANGE); });
  return edit;
}

QWidget* MakeButton(Dialog::Impl* impl, size_t index, QWidget* root) {
  // This refers into impl->controls, so the vector must not grow while a control is being made.
  const ControlTemplate& t = impl->controls[index].tmpl;
  const int id = t.id;
  QAbstractButton* button = nullptr;
  switch (t.kind) {
    case ControlKind::Check: {
      auto* check = new QCheckBox(LabelText(t.text, true), root);
      // CheckDlgButton asks for this flag and turns BST_INDETERMINATE into unchecked on a box
      // without it.
      check->setTristate(t.styles & kThreeState);
      button = check;
      break;
    }
    case ControlKind::Radio: {
      auto* radio = new QRadioButton(LabelText(t.text, true), root);
      radio->setAutoExclusive(false);   // groups follow the template, not the parent
      QObject::connect(radio, &QRadioButton::clicked, impl->guard, [impl, index] { impl->RadioClicked(index); });
      button = radio;
      break;
    }
    case ControlKind::OwnerDrawButton:
      button = new OwnerDrawButton(impl, id, root);
      // OwnerDrawButton does not draw this text itself, but GetDlgItemText returns it and Qt takes
      // the button's Alt shortcut from its mnemonic.
      button->setText(LabelText(t.text, true));
      impl->hooked.push_back(button);
      break;
    default: {
      auto* push = new QPushButton(LabelText(t.text, true), root);
      // In a QDialog, push buttons are auto-default unless told otherwise, and the focused one
      // would take over as default. Only the template's defbutton, or a later SetDefID, decides
      // here.
      push->setAutoDefault(false);
      push->setDefault(t.kind == ControlKind::DefButton);
      button = push;
    }
  }
  // Radio clicks already go to RadioClicked; connecting them here as well would give one click two
  // paths.
  if (t.kind != ControlKind::Radio)
    QObject::connect(button, &QAbstractButton::clicked, impl->guard, [impl, id] { impl->Notify(id, BN_CLICKED); });
  return button;
}

QWidget* MakeListBox(Dialog::Impl* impl, const ControlTemplate& t, QWidget* root) {
  auto* list = new QListWidget(root);
  list->setSelectionMode((t.styles & kMultiple) ? QAbstractItemView::MultiSelection
                                                : QAbstractItemView::SingleSelection);
  const int id = t.id;
  // This signal follows changes made by code as well as by the user, so the methods that alter a
  // list's selection or items take a QuietScope first.
  QObject::connect(list, &QListWidget::itemSelectionChanged, impl->guard, [impl, id] { impl->Notify(id, LBN_SELCHANGE); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, impl->guard, [impl, id] { impl->Notify(id, LBN_DBLCLK); });
  return list;
}

QWidget* MakeRange(Dialog::Impl* impl, const ControlTemplate& t, QWidget* root) {
  const int id = t.id;
  // A scroll bar's direction comes from its kind, while a slider is horizontal unless it has the
  // vertical style.
  const bool vertical = t.kind == ControlKind::VScroll || (t.styles & kVertical);
  QAbstractSlider* slider = nullptr;
  if (t.kind == ControlKind::Slider) slider = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, root);
  else slider = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, root);
  slider->setRange(0, 100);
  // actionTriggered reports what the user does to the slider; a plain setValue does not emit it,
  // so SetPos causes no scroll call.
  QObject::connect(slider, &QAbstractSlider::actionTriggered, impl->guard, [impl, id, slider, vertical](int action) {
    int code = SB_THUMBPOSITION;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      // The jumps to either end have no case of their own and keep SB_THUMBPOSITION.
      default: break;
    }
    // At this moment Qt has moved sliderPosition but not yet value, so value() would give the
    // position before the action.
    impl->Scroll(id, code, slider->sliderPosition(), vertical);
  });
  return slider;
}

}  // namespace

void PathLabel::SetWholeText(const QString& text) {
  // The full path is kept apart from the label's text, because each change of width has to shorten
  // it afresh from the whole.
  whole_ = text;
  ShowEnd();
}

void PathLabel::resizeEvent(QResizeEvent* e) {
  // MakeControl sets the text before Build gives the label its size, so the first useful
  // shortening happens here.
  QLabel::resizeEvent(e);
  ShowEnd();
}

void PathLabel::ShowEnd() {
  // The cut is made on the left because the end of a path, with the file name, tells the most. The
  // width is held to at least 1 for a label with no room at all.
  const QString shown = fontMetrics().elidedText(whole_, Qt::ElideLeft, std::max(1, contentsRect().width()));
  setText(shown);
  // The whole path appears as a tip only while part of it is cut off.
  setToolTip(shown == whole_ ? QString() : whole_);
}

namespace {

// Makes the bare widget for one template entry and connects its signals. Build sets name, font,
// place and state afterwards, alike for each kind.
QWidget* MakeControl(Dialog::Impl* impl, size_t index, QWidget* root) {
  const ControlTemplate& t = impl->controls[index].tmpl;
  switch (t.kind) {
    case ControlKind::Static: {
      if (t.styles & kPathEllipsis) {
        auto* path = new PathLabel(root);
        path->setTextFormat(Qt::PlainText);
        // The label shows the text without its mnemonic marks, so the unaltered template text is
        // kept in rawText, where GetDlgItemText looks for it.
        path->setProperty("rawText", QString::fromStdString(t.text));
        path->SetWholeText(LabelText(t.text, false));
        return path;
      }
      auto* label = new QLabel(LabelText(t.text, false), root);
      // QLabel guesses the format by default and would render text that looks like HTML as rich
      // text.
      label->setTextFormat(Qt::PlainText);
      label->setProperty("rawText", QString::fromStdString(t.text));
      label->setWordWrap(true);
      label->setAlignment(((t.styles & kCenter) ? Qt::AlignHCenter : (t.styles & kRight) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
      return label;
    }
    case ControlKind::Picture: {
      auto* label = new QLabel(root);
      label->setTextFormat(Qt::PlainText);
      // Only a Qt resource path, beginning with ":/", is loaded as an image. Other text leaves the
      // picture empty.
      if (t.text.rfind(":/", 0) == 0) label->setPixmap(QPixmap(QString::fromStdString(t.text)));
      if (t.styles & kFrame) label->setFrameStyle(QFrame::Box | QFrame::Plain);
      return label;
    }
    case ControlKind::GroupBox: return new TemplateGroupBox(LabelText(t.text, true), root);
    case ControlKind::Edit: return MakeEdit(impl, t, root);
    case ControlKind::Button: case ControlKind::DefButton: case ControlKind::Check:
    case ControlKind::Radio: case ControlKind::OwnerDrawButton:
      return MakeButton(impl, index, root);
    case ControlKind::ComboDropDown: case ControlKind::ComboDropList: case ControlKind::ComboSimple:
      return MakeCombo(impl, t, root);
    case ControlKind::ListBox: return MakeListBox(impl, t, root);
    case ControlKind::HScroll: case ControlKind::VScroll: case ControlKind::Slider:
      return MakeRange(impl, t, root);
    case ControlKind::Progress: {
      auto* bar = new QProgressBar(root);
      bar->setTextVisible(false);
      bar->setRange(0, 100);
      bar->setValue(0);
      return bar;
    }
    case ControlKind::Spin: return MakeSpin(impl, index, root);
    case ControlKind::OwnerDrawStatic: {
      auto* w = new OwnerDrawStatic(impl, t.id, root);
      impl->hooked.push_back(w);
      return w;
    }
    case ControlKind::ListCtrl: {
      auto list = std::make_unique<ListCtrl>();
      const int id = t.id;
      list->SetShowHeader(!(t.styles & kNoHeader));
      list->SetEditLabels(t.styles & kEditLabels);
      list->SetNotifyHandler([impl, id](ListNotify& n) { impl->Notify(id, n.code); });
      QWidget* w = WidgetOf(*list);
      w->setParent(root);
      // The impl owns the ListCtrl object, which GetListCtrl later hands out by id, while its
      // widget becomes a child of root like other controls.
      impl->lists[id] = std::move(list);
      return w;
    }
    case ControlKind::TreeCtrl: {
      auto tree = std::make_unique<TreeCtrl>();
      const int id = t.id;
      tree->ModifyStyle(0, ((t.styles & kHasLines) ? TVS_HASLINES : 0) |
                               ((t.styles & kHasButtons) ? TVS_HASBUTTONS : 0) |
                               ((t.styles & kLinesAtRoot) ? TVS_LINESATROOT : 0));
      tree->SetNotifyHandler([impl, id](TreeNotify& n) { impl->Notify(id, n.code); });
      QWidget* w = WidgetOf(*tree);
      w->setParent(root);
      impl->trees[id] = std::move(tree);
      return w;
    }
  }
  // A kind without a case still yields a widget, since Build uses the result without a null check.
  return new QWidget(root);
}

}  // namespace

QFont DialogFont(const std::string& face, int pointSize) {
  // The Windows dialog faces are metric-compatible with Liberation Sans.
  QString family = QString::fromStdString(face);
  if (face == "MS Sans Serif" || face == "MS Shell Dlg" || face == "MS Shell Dlg 2" ||
      face == "Arial" || face == "Helv" || face == "System")
    family = "Liberation Sans";
  // The size is rounded to the nearest whole pixel: 8 points give (8 * 96 + 36) / 72 = 11 pixels.
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  // Points at the 96 pixels per inch the templates were laid out for.
  font.setPixelSize(std::max(1, (pointSize * 96 + 36) / 72));
  return font;
}

QString LabelText(const std::string& text, bool keepMnemonic) {
  const QString s = QString::fromStdString(text);
  if (keepMnemonic) return s;   // Qt buttons read "&x" as a mnemonic and "&&" as "&"
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    // An "&" followed by another character is skipped and that character is kept: "&File" gives
    // "File" and "R&&D" gives "R&D". A lone "&" at the end is dropped.
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    else if (s[i] == '&') continue;
    out += s[i];
  }
  return out;
}

void Dialog::Impl::SpinStep(size_t index, int step) {
  Control& c = controls[index];
  int pos = c.widget->property("pos").toInt();
  // The buddy is the control just before the spin in the template, so a spin that comes first has
  // none.
  const bool buddy = (c.tmpl.styles & kSetBuddyInt) && index > 0;
  if (buddy) {
    bool ok = false;
    const int v = dialog.GetDlgItemInt(controls[index - 1].tmpl.id, &ok);
    // The number in the edit wins over the stored position, so counting goes on from what the user
    // typed. If the text is no number, the last stored position is used.
    if (ok) pos = v;
  }
  // The bounds are put in order first, because std::clamp needs low <= high and a range may be
  // given upside down. With a range of 10 to 0, position 10 and step +1 stay at 10.
  pos = std::clamp(pos + step, std::min(c.rangeMin, c.rangeMax), std::max(c.rangeMin, c.rangeMax));
  c.widget->setProperty("pos", pos);
  if (buddy) dialog.SetDlgItemInt(controls[index - 1].tmpl.id, pos);
  Scroll(c.tmpl.id, SB_THUMBPOSITION, pos, true);
}

void Dialog::Impl::InstallKeyFilters(QObject* filter) {
  for (size_t i = 0; i < controls.size(); ++i) {
    Control& c = controls[i];
    // Every box that takes typing: Alt with a letter no control claims as
    // its mnemonic types nothing there (the dialog's own filter decides).
    // A combo box keeps the focus for its edit box and hands keys to it
    // directly, past the edit box's filters: the filter sits on the combo.
    if (c.tmpl.kind == ControlKind::Edit) c.widget->installEventFilter(filter);
    if (c.tmpl.kind == ControlKind::Edit && (c.tmpl.styles & kMultiline) && !(c.tmpl.styles & kWantReturn))
      c.widget->setProperty("enterEndsDialog", true);
    // Combos are recognized by widget class, which covers the three combo kinds at once; only
    // editable ones have a line edit.
    if (auto* combo = qobject_cast<QComboBox*>(c.widget)) {
      combo->installEventFilter(filter);
      if (combo->lineEdit()) combo->lineEdit()->installEventFilter(filter);
    }
    // An up-down control with a buddy also answers the arrow keys in it.
    if (c.tmpl.kind == ControlKind::Spin && (c.tmpl.styles & kAutoBuddy) && i > 0) {
      // The edit learns which spin serves it by template index. Installing the same filter on it
      // twice does no harm, as Qt moves an installed filter instead of adding it again.
      controls[i - 1].widget->setProperty("spinIndex", static_cast<qulonglong>(i));
      controls[i - 1].widget->installEventFilter(filter);
    }
  }
}

bool Dialog::Impl::Build(QWidget* rootWidget) {
  root = rootWidget;
  // The guard is made once and kept if Build runs again.
  if (!guard) guard = new QObject;
  font = DialogFont(tmpl.fontFace, tmpl.fontSize);
  const QFontMetrics fm(font);
  // The mean width of the 52 letters, rounded to a whole pixel, is the horizontal base unit. A
  // width of 338 gives 338 / 26 = 13, then (13 + 1) / 2 = 7.
  const int width = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  baseX = (width / 26 + 1) / 2;
  // The height of a line of text as it is laid out (a label of one line
  // needs it), as the templates' platform counts the font's height.
  baseY = static_cast<int>(std::ceil(QFontMetricsF(font).height()));
  root->setFont(font);
  controls.clear();
  byId.clear();
  // All entries are copied before the first widget is made. The second loop and the Make functions
  // hold references into this vector, and a push_back in between could move its elements.
  for (size_t i = 0; i < tmpl.controls.size(); ++i) {
    Control c;
    c.tmpl = tmpl.controls[i];
    c.index = static_cast<int>(i);
    controls.push_back(std::move(c));
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    Control& c = controls[i];
    // Setting up a widget can fire its signals, and the dialog should not get notifications from
    // controls still being built.
    QuietScope quiet(this);
    c.widget = MakeControl(this, i, root);
    c.widget->setObjectName(QString("c%1").arg(c.tmpl.id));
    if (QStyle* style = TemplateControlStyleFor(c.widget)) c.widget->setStyle(style);
    c.widget->setFont(font);
    // Four horizontal units make one baseX and eight vertical units one baseY. Multiplying before
    // dividing keeps the fraction until the end: x = 10 with baseX 7 is 70 / 4 = 17 pixels, where
    // 7 / 4 first would give 10.
    c.widget->setGeometry(c.tmpl.x * baseX / 4, c.tmpl.y * baseY / 8, c.tmpl.cx * baseX / 4,
                          c.tmpl.cy * baseY / 8);
    // This needs the font and geometry set just above. A simple combo keeps its list open and is
    // laid out by its own routine.
    if (auto* combo = qobject_cast<QComboBox*>(c.widget))
      c.tmpl.kind == ControlKind::ComboSimple ? PlaceSimpleComboList(combo) : FitDropDownCombo(combo);
    if (c.tmpl.styles & kDisabled) c.widget->setEnabled(false);
    if (c.tmpl.styles & kHidden) c.widget->hide();
    // When an id occurs twice, the first control keeps it. IDC_STATIC labels are left out and can
    // be reached by index only.
    if (c.tmpl.id != IDC_STATIC && !byId.count(c.tmpl.id)) byId[c.tmpl.id] = i;
  }
  const Size size = dialog.MapDialogUnits({tmpl.cx, tmpl.cy});
  GrowControlsToFitText(controls, QSize(size.cx, size.cy));
  ApplyFocusPolicies();
  return true;
}

// True when the text marks a mnemonic: an "&" not doubled.
static bool HasMnemonic(const std::string& text) {
  // Doubled marks are skipped as a pair: "R&&D" has no mnemonic, while "Save && &Close" has one at
  // the C. An "&" at the very end marks nothing.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return true;
    ++i;
  }
  return false;
}

void Dialog::Impl::ApplyFocusPolicies() {
  // Chaining each focusable control to the one before makes Qt's tab order follow the template.
  QWidget* previous = nullptr;
  for (Control& c : controls) {
    const ControlKind k = c.tmpl.kind;
    if (k == ControlKind::Static || k == ControlKind::GroupBox || k == ControlKind::Picture ||
        k == ControlKind::Progress || k == ControlKind::OwnerDrawStatic || k == ControlKind::Spin) {
      c.widget->setFocusPolicy(Qt::NoFocus);
      continue;
    }
    // A control without the tabstop style can still be clicked into, but Tab passes over it.
    c.widget->setFocusPolicy((c.tmpl.styles & kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
    if (previous) QWidget::setTabOrder(previous, c.widget);
    previous = c.widget;
  }
  // A label's mnemonic moves the focus to the next control that takes it.
  for (size_t i = 0; i < controls.size(); ++i) {
    // This needs a second pass, since it reads the focus policies of later controls, which the
    // loop above has only now settled.
    auto* label = qobject_cast<QLabel*>(controls[i].widget);
    if (!label || controls[i].tmpl.kind != ControlKind::Static || !HasMnemonic(controls[i].tmpl.text)) continue;
    for (size_t j = i + 1; j < controls.size(); ++j) {
      if (controls[j].widget->focusPolicy() == Qt::NoFocus) continue;
      // The text goes back in with its "&", which MakeControl had removed, because QLabel treats
      // it as a mnemonic only when it has a buddy. A label with no focusable control after it
      // keeps the stripped text.
      label->setText(QString::fromStdString(controls[i].tmpl.text));
      label->setBuddy(controls[j].widget);
      break;
    }
  }
}

void Dialog::Impl::FocusFirstTabStop() {
  for (Control& c : controls) {
    // isHidden is used because isVisible is false for each control as long as the window itself is
    // not shown.
    if ((c.tmpl.styles & kTabStop) && c.widget->isEnabled() && !c.widget->isHidden() &&
        c.widget->focusPolicy() != Qt::NoFocus) {
      dialog.SetFocus(c.tmpl.id);
      return;
    }
  }
}

}  // namespace plat
