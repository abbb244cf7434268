// Fitting our controls into rectangles laid out in dialog units for the
// template's original platform.
#include "platform/ui/dialog_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include <algorithm>

#include "platform/ui/dialog_impl.h"

namespace plat {
namespace {

// Room between the title and the frame line on either side of it.
constexpr int kTitlePadding = 2;
// The frame's width inside the group box's rectangle.
constexpr int kGroupFrame = 2;
// What a grown control leaves free before the next control or an edge.
constexpr int kGrowGap = 2;

// Buttons, check boxes and radio buttons measured as the templates' own
// platform measures them: the text with a thin frame around it, and an
// indicator beside it, but no extra room for a focus frame and no least
// width for a push button. Everything else is the application's style.
class TemplateControlStyle : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override {
    switch (type) {
      case CT_PushButton: {
        const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
        return contents + QSize(2 * frame + 2 * kPushButtonTextMargin, 2 * frame + 2);
      }
      case CT_CheckBox: case CT_RadioButton: {
        const bool radio = type == CT_RadioButton;
        const int indicator = pixelMetric(radio ? PM_ExclusiveIndicatorWidth : PM_IndicatorWidth, option, widget);
        const int height = pixelMetric(radio ? PM_ExclusiveIndicatorHeight : PM_IndicatorHeight, option, widget);
        const int spacing = pixelMetric(radio ? PM_RadioButtonLabelSpacing : PM_CheckBoxLabelSpacing, option, widget);
        // One line of text beside the indicator.
        const int line = option->fontMetrics.size(Qt::TextSingleLine, "X").height();
        return {indicator + (contents.width() > 0 ? spacing + contents.width() : 0), std::max(height, line)};
      }
      default:
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }
  }
  // Check and radio indicators of the templates' size, as close to their text.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_IndicatorWidth: case PM_IndicatorHeight: case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return kIndicatorSize;
      case PM_CheckBoxLabelSpacing: case PM_RadioButtonLabelSpacing:
        return kIndicatorSpacing;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

 private:
  static constexpr int kPushButtonTextMargin = 3, kIndicatorSize = 13, kIndicatorSpacing = 4;
};

bool HasText(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return !label->text().isEmpty();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return !button->text().isEmpty();
  if (auto* box = qobject_cast<const QGroupBox*>(w)) return !box->title().isEmpty();
  return false;
}

// An owner-drawn button has no size hint of its own: its text is measured
// as a push button's.
QSize PushButtonRoom(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
  return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
}

bool LabelFits(const QLabel* label, QSize size) {
  const QMargins m = label->contentsMargins();
  const int width = size.width() - m.left() - m.right() - 2 * label->margin();
  const int height = size.height() - m.top() - m.bottom() - 2 * label->margin();
  const int flags = Qt::TextWordWrap | (label->buddy() ? Qt::TextShowMnemonic : 0);
  const QRect needed = QFontMetrics(label->font()).boundingRect(QRect(0, 0, std::max(1, width), 100000), flags,
                                                                  label->text());
  return needed.width() <= width && needed.height() <= height;
}

// The inside of the innermost group box that holds `r`, else the dialog.
QRect RoomAround(const std::vector<Control>& controls, const QRect& r, QSize dialogSize) {
  QRect room(QPoint(0, 0), dialogSize - QSize(kGrowGap, kGrowGap));
  for (const Control& c : controls) {
    auto* box = dynamic_cast<TemplateGroupBox*>(c.widget);
    if (!box || box->geometry() == r || !box->geometry().contains(r)) continue;
    const QRect inside = box->ContentRect().translated(box->pos());
    if (inside.width() < room.width()) room = inside;
  }
  return room;
}

bool Grows(const Control& c) {
  switch (c.tmpl.kind) {
    case ControlKind::Static: case ControlKind::Check: case ControlKind::Radio: case ControlKind::Button:
    case ControlKind::DefButton: case ControlKind::OwnerDrawButton:
      return HasText(c.widget);
    default:
      return false;
  }
}

// A sibling set over a control of the template: a group box holding it.
bool Holds(const Control& outer, const QRect& inner) {
  return outer.tmpl.kind == ControlKind::GroupBox && outer.widget->geometry().contains(inner);
}

// Keeps a simple combo's list where the combo is: shown, hidden and enabled with it.
class SimpleComboMirror : public QObject {
 public:
  SimpleComboMirror(QComboBox* combo, QListView* list) : QObject(combo), list_(list) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* combo = static_cast<QWidget*>(watched);
    if (!list_) return false;
    if (e->type() == QEvent::ShowToParent) list_->show();
    else if (e->type() == QEvent::HideToParent) list_->hide();
    else if (e->type() == QEvent::EnabledChange) list_->setEnabled(combo->isEnabled());
    return false;
  }

 private:
  QPointer<QListView> list_;
};

QListView* SimpleListOf(QComboBox* combo) {
  return qobject_cast<QListView*>(combo->property("simpleList").value<QObject*>());
}

}  // namespace

QStyle* TemplateControlStyleFor(QWidget* control) {
  if (!qobject_cast<QAbstractButton*>(control)) return nullptr;
  static QPointer<QStyle> style;
  if (!style) {
    style = new TemplateControlStyle;
    style->setParent(qApp);
  }
  return style;
}

// ---- Group box

TemplateGroupBox::TemplateGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
  setFocusPolicy(Qt::NoFocus);
  // It only frames its siblings: clicks go through to them.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect TemplateGroupBox::TitleRect() const {
  if (title().isEmpty()) return {};
  const QFontMetrics fm(font());
  const QSize text = fm.size(Qt::TextShowMnemonic, title());
  return {fm.averageCharWidth(), 0, text.width() + 2 * kTitlePadding, text.height()};
}

// The title may run up to the frame on the right.
QSize TemplateGroupBox::sizeHint() const {
  const QRect title = TitleRect();
  return {title.isEmpty() ? 2 * kGroupFrame : title.right() + 1 + kGroupFrame,
          std::max(title.height(), fontMetrics().height()) + kGroupFrame};
}

QRect TemplateGroupBox::ContentRect() const {
  const int titleHeight = fontMetrics().size(0, "X").height();
  return rect().adjusted(kGroupFrame, titleHeight, -kGroupFrame, -kGroupFrame);
}

// An etched frame of its own: styles draw theirs below a title of their own
// placing, which is not where the template's controls expect the line.
void TemplateGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect().adjusted(0, fontMetrics().size(0, "X").height() / 2, 0, 0);
  qDrawShadeRect(&painter, frame, palette(), true, 1, 0);
  const QRect title = TitleRect();
  if (title.isEmpty()) return;
  painter.fillRect(title, palette().brush(backgroundRole()));
  style()->drawItemText(&painter, title, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), this->title(),
                        foregroundRole());
}

// ---- Text room

bool TextFitsAt(const QWidget* w, QSize size) {
  if (!HasText(w)) return true;
  if (auto* label = qobject_cast<const QLabel*>(w)) return LabelFits(label, size);
  const auto* button = qobject_cast<const QAbstractButton*>(w);
  const bool ownerDrawn = button && !qobject_cast<const QPushButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
                          !qobject_cast<const QRadioButton*>(w);
  const QSize needed = ownerDrawn ? PushButtonRoom(button) : w->sizeHint();
  return needed.width() <= size.width() && needed.height() <= size.height();
}

void GrowControlsToFitText(std::vector<Control>& controls, QSize dialogSize) {
  for (Control& c : controls) {
    if (!Grows(c)) continue;
    QRect r = c.widget->geometry();
    if (TextFitsAt(c.widget, r.size())) continue;
    const QRect room = RoomAround(controls, r, dialogSize);
    int left = room.left(), right = room.right();
    for (const Control& other : controls) {
      if (&other == &c || Holds(other, r)) continue;
      const QRect g = other.widget->geometry();
      if (g.bottom() < r.top() || g.top() > r.bottom()) continue;
      if (g.left() > r.right()) right = std::min(right, g.left() - kGrowGap);
      if (g.right() < r.left()) left = std::max(left, g.right() + kGrowGap);
    }
    const bool leftward = c.tmpl.kind == ControlKind::Static && (c.tmpl.styles & kRight);
    const int most = leftward ? r.right() - left + 1 : right - r.left() + 1;
    int width = r.width();
    while (width < most && !TextFitsAt(c.widget, {width, r.height()})) ++width;
    if (width <= r.width()) continue;
    if (leftward) r.setLeft(r.right() - width + 1);
    else r.setWidth(width);
    c.widget->setGeometry(r);
  }
}

// ---- Simple combo boxes

void AttachSimpleComboList(QComboBox* combo, QObject* guard, std::function<void()> notify) {
  auto* list = new QListView(combo->parentWidget());
  list->setModel(combo->model());
  list->setFocusPolicy(Qt::NoFocus);   // the edit field above takes the keys
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  combo->setProperty("simpleList", QVariant::fromValue(static_cast<QObject*>(list)));
  combo->installEventFilter(new SimpleComboMirror(combo, list));
  QObject::connect(list, &QListView::clicked, guard, [combo, notify](const QModelIndex& index) {
    if (index.row() == combo->currentIndex()) return;
    combo->setCurrentIndex(index.row());
    notify();
  });
  QObject::connect(combo, &QComboBox::currentIndexChanged, list, [combo, list](int row) {
    const QModelIndex index = combo->model()->index(row, combo->modelColumn());
    list->setCurrentIndex(index);
    if (index.isValid()) list->scrollTo(index);
  });
}

void PlaceSimpleComboList(QComboBox* combo) {
  QListView* list = SimpleListOf(combo);
  if (!list) return;
  const QRect full = combo->geometry();
  const int closed = std::min(full.height(), combo->sizeHint().height());
  combo->setGeometry(full.x(), full.y(), full.width(), closed);
  list->setGeometry(full.x(), full.y() + closed, full.width(), full.height() - closed);
  list->setFont(combo->font());
  list->setObjectName(combo->objectName() + "list");
  list->setEnabled(combo->isEnabled());
  list->setHidden(combo->isHidden());
  list->stackUnder(combo);
}

}  // namespace plat
