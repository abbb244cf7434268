// Tool bars with their combo boxes, and the status bar with its panes and
// progress band.
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>

#include "platform/framework/command_ids.h"
#include "platform/framework/main_frame_internal.h"
#include "platform/framework/menu.h"
#include "platform/framework/resource_json.h"
#include "platform/framework/window_host.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/qt_dc.h"
#include "platform/ui/dialog.h"


namespace plat {

namespace {

// The length is passed along, so the view needs no terminating zero; the bytes are taken as UTF-8.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// QRect::right() and bottom() name the last pixel inside, while Rect ends one past it. So left 10
// with width 20 gives right 30 here, where QRect::right() would say 29.
Rect RectOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

// Takes one side, not a mask: anything but exactly left, right or bottom, including CBRS_FLOATING
// or several bits together, gives the top area. EnableDocking therefore tests its mask bit by bit.
Qt::ToolBarArea AreaOf(unsigned side) {
  switch (side) {
    case CBRS_ALIGN_LEFT: return Qt::LeftToolBarArea;
    case CBRS_ALIGN_RIGHT: return Qt::RightToolBarArea;
    case CBRS_ALIGN_BOTTOM: return Qt::BottomToolBarArea;
    default: return Qt::TopToolBarArea;
  }
}

unsigned SideOf(Qt::ToolBarArea area) {
  switch (area) {
    case Qt::LeftToolBarArea: return CBRS_ALIGN_LEFT;
    case Qt::RightToolBarArea: return CBRS_ALIGN_RIGHT;
    case Qt::BottomToolBarArea: return CBRS_ALIGN_BOTTOM;
    default: return CBRS_ALIGN_TOP;
  }
}

// ---- Combo boxes in bars ----

BarComboImpl::BarComboImpl(MainFrame* frame, unsigned ctrlId, QComboBox* combo)
    : frame_(frame), id_(ctrlId), returnId_(ctrlId), combo_(combo) {
  combo->setObjectName(QString("c%1").arg(ctrlId));
  // Without NoInsert, Enter in an editable box would add the typed text to the list as a new item.
  combo->setInsertPolicy(QComboBox::NoInsert);
  // Qt emits activated for a choice by the user and not for setCurrentIndex, so handlers may call
  // SetCurSel without causing another CBN_SELCHANGE.
  QObject::connect(combo, &QComboBox::activated, combo, [this](int) { RouteNotify(frame_, id_, CBN_SELCHANGE); });
  // Only an editable box has a line edit. The caller must therefore call setEditable before
  // constructing this object, as CreateComboBox does, or Enter is never routed.
  if (combo->lineEdit())
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo,
                     [this] { RouteNotify(frame_, returnId_, NM_RETURN); });
}

int BarComboImpl::AddString(std::string_view text) {
  combo_->addItem(Q(text));
  return combo_->count() - 1;
}

// An index outside the list appends: with 3 items, both -1 and 7 become 3. The index really used
// is returned.
int BarComboImpl::InsertString(int index, std::string_view text) {
  if (index < 0 || index > combo_->count()) index = combo_->count();
  combo_->insertItem(index, Q(text));
  return index;
}

// Returns how many items are left, not the index removed; CB_ERR when there is no such item.
int BarComboImpl::DeleteString(int index) {
  if (index < 0 || index >= combo_->count()) return CB_ERR;
  combo_->removeItem(index);
  return combo_->count();
}

void BarComboImpl::ResetContent() {
  combo_->clear();
  if (combo_->lineEdit()) combo_->lineEdit()->clear();
}

int BarComboImpl::GetCount() const { return combo_->count(); }
int BarComboImpl::GetCurSel() const {
  // Text typed into the edit part leaves no item selected, as in a Windows
  // drop-down combo box; the list keeps its last choice only as long as the
  // edit shows that item.
  const int index = combo_->currentIndex();
  if (index >= 0 && combo_->lineEdit() && combo_->lineEdit()->text() != combo_->itemText(index)) return CB_ERR;
  return index;
}

// Any index outside the list, -1 included, clears the selection and returns CB_ERR, so that result
// is also what a deliberate deselect gives.
int BarComboImpl::SetCurSel(int index) {
  if (index < 0 || index >= combo_->count()) {
    combo_->setCurrentIndex(-1);
    return CB_ERR;
  }
  combo_->setCurrentIndex(index);
  return index;
}

std::string BarComboImpl::GetLBText(int index) const { return combo_->itemText(index).toStdString(); }

// Searches in a circle beginning after start, which is -1 or an item's index, and tries the start
// item last. With 3 items, start -1 visits 0, 1, 2 and start 1 visits 2, 0, 1. An empty list skips
// the loop, so there is no remainder by zero. Case is ignored.
int BarComboImpl::FindStringExact(int start, std::string_view text) const {
  int n = combo_->count();
  for (int k = 1; k <= n; ++k) {
    int i = (start + k + n) % n;
    if (combo_->itemText(i).compare(Q(text), Qt::CaseInsensitive) == 0) return i;
  }
  return CB_ERR;
}

std::string BarComboImpl::GetWindowText() const { return combo_->currentText().toStdString(); }

// A box without an edit part can only show one of its items: the text selects the matching one,
// and findText's -1 for no match clears the selection. Unlike FindStringExact, this match is
// case-sensitive.
void BarComboImpl::SetWindowText(std::string_view text) {
  if (combo_->lineEdit())
    combo_->lineEdit()->setText(Q(text));
  else
    combo_->setCurrentIndex(combo_->findText(Q(text)));
}

void BarComboImpl::EnableWindow(bool enable) { combo_->setEnabled(enable); }
bool BarComboImpl::IsWindowEnabled() const { return combo_->isEnabled(); }
// The rectangle is relative to the box's parent widget (the placeholder or the host's viewport),
// not to the screen.
Rect BarComboImpl::GetWindowRect() const { return RectOf(combo_->geometry()); }

// Acts as if the user had picked the item: setCurrentIndex alone does not emit activated, so it is
// emitted here to reach the CBN_SELCHANGE route. The index is set first because handlers read the
// selection.
void BarComboImpl::UserSelect(int index) {
  combo_->setCurrentIndex(index);
  emit combo_->activated(index);
}

// Puts the text in place before the signal, so that an NM_RETURN handler reading the box finds it.
// A box without an edit part gets the text but sends nothing.
void BarComboImpl::UserEnter(std::string_view text) {
  SetWindowText(text);
  if (combo_->lineEdit()) emit combo_->lineEdit()->returnPressed();
}

// ---- Tool bars ----

ToolBarImpl::ToolBarImpl(MainFrame* frame, unsigned windowId, QToolBar* bar)
    : frame_(frame), id_(windowId), bar_(bar) {
  bar->setObjectName(QString("Bar%1").arg(windowId));
  bar->setIconSize(QSize(16, 16));
}

// Makes one Item per entry of the resource, separators included, so item indexes match the
// resource's order. Separators keep id 0, by which the update and image lookups skip them. False
// means the resource is absent or empty, and then nothing was added to the bar.
bool ToolBarImpl::Load(unsigned resourceId) {
  QJsonObject o = LoadResourceJson("toolbars", resourceId);
  if (o.isEmpty()) return false;
  for (const auto& v : o.value("buttons").toArray()) {
    QJsonObject b = v.toObject();
    Item item;
    if (b.value("separator").toBool()) {
      item.action = bar_->addSeparator();
    } else {
      item.id = static_cast<unsigned>(b.value("id").toInt());
      item.action = frame_->impl()->Action(frame_, item.id);
      QString icon = b.value("icon").toString();
      // An action that already has an icon keeps it; the resource only fills in what is missing,
      // and the same goes for the text below.
      if (!icon.isEmpty() && item.action->icon().isNull()) item.action->setIcon(QIcon(":/res/icons/" + icon + ".svg"));
      if (item.action->text().isEmpty()) item.action->setText(item.action->toolTip());
      bar_->addAction(item.action);
      // The button widget exists only once the action has been added to the bar, so it can be
      // named only here.
      if (QWidget* w = bar_->widgetForAction(item.action)) w->setObjectName(QString("b%1").arg(item.id));
    }
    items_.push_back(item);
  }
  return true;
}

// Non-null only when the hosted window draws its own row of buttons. Most item methods ask this
// first and pass the call to that window; otherwise they work on items_.
BarButtons* ToolBarImpl::ContentButtons() const { return dynamic_cast<BarButtons*>(content_); }

unsigned ToolBarImpl::GetItemID(int index) const {
  if (BarButtons* b = ContentButtons()) return index >= 0 && index < b->GetButtonCount() ? b->GetButtonId(index) : 0;
  return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].id : 0;
}

Rect ToolBarImpl::GetItemRect(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  if (BarButtons* b = ContentButtons()) {
    Rect r = b->GetButtonRect(index);
    // The window gives button rectangles in its own coordinates; adding the host's position turns
    // them into the bar's. A button at left 10 in a host at x 4 is reported at 14.
    QPoint at = contentHost_ ? contentHost_->pos() : QPoint();
    return {r.left + at.x(), r.top + at.y(), r.right + at.x(), r.bottom + at.y()};
  }
  const Item& item = items_[static_cast<size_t>(index)];
  if (item.placeholder) return RectOf(item.placeholder->geometry());
  return RectOf(bar_->actionGeometry(item.action));
}

// Turns an item into a blank space of the given width, usually to hold a combo box. With
// self-drawn buttons the window's size may change, so the host is resized and the boxes are placed
// again.
void ToolBarImpl::SetButtonInfo(int index, unsigned id, int width) {
  if (index < 0 || index >= GetCount()) return;
  if (BarButtons* b = ContentButtons()) {
    b->SetButtonSeparator(index, id, width);
    SetContentSize(b->CalcBarSize(bar_->orientation() == Qt::Horizontal));
    PlaceContentCombos(bar_->orientation() == Qt::Horizontal);
    return;
  }
  Item& item = items_[static_cast<size_t>(index)];
  // The item already is a blank space: only its id and width change, and boxes inside it stay.
  if (item.placeholder) {
    item.id = id;
    item.placeholder->setFixedWidth(width);
    return;
  }
  auto* holder = new QWidget(bar_);
  holder->setFixedWidth(width);
  // The holder goes in before the old action, and only then is that action taken out; the old
  // action marks the position, so the order matters. removeAction takes it off the bar without
  // deleting it.
  QAction* widgetAction = bar_->insertWidget(item.action, holder);
  bar_->removeAction(item.action);
  item = {id, widgetAction, holder};
}

BarComboBox* ToolBarImpl::CreateComboBox(int index, unsigned ctrlId, int offset, int width, int dropHeight,
                                         bool editable) {
  if (index < 0 || index >= GetCount()) return nullptr;
  if (ContentButtons()) {
    if (!contentHost_) return nullptr;
    auto* host = static_cast<WindowHost*>(contentHost_.data());
    auto* combo = new QComboBox(host->viewport());
    combo->setEditable(editable);
    // Turns the drop height in pixels into a number of rows, a row being the font height plus 4:
    // height 200 with a 16-pixel font gives 200 / 20 = 10 rows. At least one row remains, and 0 or
    // less keeps Qt's default.
    if (dropHeight > 0)
      combo->setMaxVisibleItems(std::max(1, dropHeight / std::max(1, combo->fontMetrics().height() + 4)));
    // The box must be in contentCombos_ before PlaceContentCombos runs, since that call gives it
    // its geometry and shows or hides it.
    contentCombos_.push_back({index, offset, width, combo});
    PlaceContentCombos(bar_->orientation() == Qt::Horizontal);
    combos_.push_back(std::make_unique<BarComboImpl>(frame_, ctrlId, combo));
    return combos_.back().get();
  }
  // The first box in an item makes room for itself: offset 4 and width 100 reserve 104 pixels. An
  // item that already is a blank space keeps its id and width, so a further box there must fit
  // into it.
  if (!items_[static_cast<size_t>(index)].placeholder) SetButtonInfo(index, ctrlId, offset + width);
  QWidget* holder = items_[static_cast<size_t>(index)].placeholder;
  auto* combo = new QComboBox(holder);
  combo->setEditable(editable);
  int h = combo->sizeHint().height();
  combo->setGeometry(offset, 0, width, h);
  // The box is placed by hand, without a layout, so the holder would not grow to its height
  // unaided. The maximum keeps room for a taller box added earlier.
  holder->setMinimumHeight(std::max(holder->minimumHeight(), h));
  if (dropHeight > 0) combo->setMaxVisibleItems(std::max(1, dropHeight / std::max(1, combo->fontMetrics().height() + 4)));
  // A child created after its parent was shown stays hidden until it is shown itself.
  combo->show();
  combos_.push_back(std::make_unique<BarComboImpl>(frame_, ctrlId, combo));
  return combos_.back().get();
}

BarComboBox* ToolBarImpl::GetComboBox(unsigned ctrlId) const {
  for (const auto& c : combos_)
    if (c->GetDlgCtrlID() == ctrlId) return c.get();
  return nullptr;
}

std::string ToolBarImpl::GetWindowText() const { return bar_->windowTitle().toStdString(); }

// The bar's own shown state: a bar of a hidden main window still counts as
// shown; a bar that only keeps its row does not.
bool ToolBarImpl::IsVisible() const { return !bar_->isHidden() && !rowKept_; }

// Hiding with keepRow leaves the Qt bar visible but disabled, so it still takes up its row while
// IsVisible says false. Showing, or hiding without keepRow, ends that state and enables the bar
// again.
void ToolBarImpl::Show(bool show, bool keepRow) {
  rowKept_ = !show && keepRow;
  bar_->setEnabled(!rowKept_);
  bar_->setVisible(show || rowKept_);
}

unsigned ToolBarImpl::GetDockSide() const {
  if (IsFloating()) return CBRS_FLOATING;
  auto* w = qobject_cast<QMainWindow*>(bar_->parentWidget());
  return w ? SideOf(w->toolBarArea(bar_)) : CBRS_ALIGN_TOP;
}

bool ToolBarImpl::IsFloating() const { return bar_->isWindow(); }

bool ToolBarImpl::IsButtonEnabled(int index) const {
  if (index < 0 || index >= GetCount()) return false;
  if (BarButtons* b = ContentButtons()) return b->IsButtonEnabled(index);
  const Item& item = items_[static_cast<size_t>(index)];
  return item.action && item.action->isEnabled();
}

bool ToolBarImpl::IsButtonChecked(int index) const {
  if (index < 0 || index >= GetCount()) return false;
  if (BarButtons* b = ContentButtons()) return b->IsButtonChecked(index);
  const Item& item = items_[static_cast<size_t>(index)];
  return item.action && item.action->isChecked();
}

namespace {

constexpr int kButtonImageWidth = 16, kButtonImageHeight = 15;

}  // namespace

// Counts only real buttons, because separators and placeholders have no image. With items New,
// separator, Open, image 1 is Open: New lowers the counter to 0, the separator is skipped, and
// Open matches.
QAction* ToolBarImpl::ImageAction(int imageIndex) const {
  if (imageIndex < 0) return nullptr;
  for (const Item& item : items_) {
    if (item.id == 0 || !item.action || item.placeholder) continue;
    if (imageIndex-- == 0) return item.action;
  }
  return nullptr;
}

Bitmap ToolBarImpl::GetButtonImage(int imageIndex) const {
  if (BarButtons* b = ContentButtons()) return b->GetButtonImage(imageIndex);
  QAction* action = ImageAction(imageIndex);
  if (!action) return {};
  Bitmap bitmap(kButtonImageWidth, kButtonImageHeight);
  QImage picture = action->icon().pixmap(QSize(kButtonImageWidth, kButtonImageHeight)).toImage();
  QPainter(&bitmap.data()->image).drawImage(0, 0, picture);
  return bitmap;
}

void ToolBarImpl::SetButtonImage(int imageIndex, const Bitmap& image) {
  if (BarButtons* b = ContentButtons()) return b->SetButtonImage(imageIndex, image);
  QAction* action = ImageAction(imageIndex);
  if (!action || image.IsNull()) return;
  action->setIcon(QIcon(QPixmap::fromImage(image.data()->image)));
}

// The order matters: ContentButtons reads content_, and SetContentSize needs contentHost_. Content
// that has no buttons of its own keeps the given size in either orientation.
void ToolBarImpl::SetContent(Window* content, Size size) {
  content_ = content;
  auto* host = new WindowHost(content);
  host->setObjectName(QString("bar%1").arg(id_));
  contentHost_ = host;
  bar_->addWidget(host);
  SetContentSize(size);
  if (ContentButtons())
    QObject::connect(bar_, &QToolBar::orientationChanged, bar_, [this](Qt::Orientation o) { OnOrientation(o); });
}

void ToolBarImpl::OnOrientation(Qt::Orientation o) {
  BarButtons* b = ContentButtons();
  if (!b) return;
  SetContentSize(b->CalcBarSize(o == Qt::Horizontal));
  PlaceContentCombos(o == Qt::Horizontal);
}

// The boxes sit in their items along a horizontal bar; a vertical bar has
// no room for them.
void ToolBarImpl::PlaceContentCombos(bool horizontal) {
  BarButtons* b = ContentButtons();
  if (!b) return;
  for (const ContentCombo& c : contentCombos_) {
    if (!c.combo) continue;
    // The host's position is not added here, unlike in GetItemRect, because the boxes are children
    // of the host's viewport and so share the content's coordinates.
    Rect r = b->GetButtonRect(c.index);
    c.combo->setGeometry(r.left + c.offset, r.top, c.width, r.Height());
    c.combo->setVisible(horizontal);
  }
}

void ToolBarImpl::SetContentSize(Size size) {
  if (contentHost_) contentHost_->setFixedSize(size.cx, size.cy);
}

void ToolBarImpl::UpdateButtons() {
  // Hidden bars are skipped, but a bar that only keeps its row is not hidden to Qt and goes on
  // being updated.
  if (!bar_ || bar_->isHidden()) return;
  if (content_) content_->OnIdleUpdateCmdUI(frame_);
  for (Item& item : items_) {
    if (!item.id || item.placeholder) continue;
    CmdUI ui(item.id);
    ui.DoUpdate(frame_, true);
    item.action->setEnabled(ui.enabled());
    // An action becomes checkable only when a handler speaks about its check state; otherwise its
    // state is left alone. The indeterminate value 2 shows as checked.
    if (ui.checkSet()) {
      item.action->setCheckable(true);
      item.action->setChecked(ui.check() != 0);
    }
  }
}

// ---- Status bar ----

// Pane 0: the message text, with the progress band inverted over it.
class ProgressPane : public QWidget {
 public:
  ProgressPane() { setMinimumHeight(fontMetrics().height() + 4); }
  QString text;
  // -1 means no work is running and 0 to 100 is its progress; at 0 no band is drawn yet.
  int percent = -1;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().windowText().color());
    p.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    if (percent > 0) {
      int x = percent * width() / 100;
      // XOR with white inverts every pixel already painted, so the text stays readable on both
      // sides of the band's edge. The background and text must therefore be drawn first. At 37
      // percent of 200 pixels the band ends at x 74.
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(QRect(0, 0, x, height()), Qt::white);
    }
  }
};

StatusBarImpl::StatusBarImpl(MainFrame* frame, QMainWindow* window, const std::vector<unsigned>& indicators)
    : frame_(frame) {
  QStatusBar* sb = window->statusBar();
  for (size_t i = 0; i < indicators.size(); ++i) {
    Pane pane;
    pane.id = indicators[i];
    if (i == 0) {
      first_ = new ProgressPane;
      first_->text = Q(LoadString(AFX_IDS_IDLEMESSAGE));
      pane.text = first_->text.toStdString();
      // The stretch of 1 gives pane 0 all the width the others leave. As a normal widget it can be
      // covered by a temporary status message, while the permanent panes cannot.
      sb->addWidget(first_, 1);
    } else {
      pane.label = new QLabel;
      pane.label->setFrameShape(QFrame::Panel);
      pane.label->setFrameShadow(QFrame::Sunken);
      pane.label->setObjectName(QString("pane%1").arg(pane.id));
      // A pane is as wide as its sizing text (the string of its id).
      QString sizing = Q(LoadString(pane.id));
      pane.label->setFixedWidth(pane.label->fontMetrics().horizontalAdvance(sizing) + 8);
      sb->addPermanentWidget(pane.label);
    }
    panes_.push_back(pane);
  }
}

unsigned StatusBarImpl::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? panes_[static_cast<size_t>(index)].id : 0;
}

int StatusBarImpl::CommandToIndex(unsigned id) const {
  for (size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i].id == id) return static_cast<int>(i);
  return -1;
}

// A disabled pane shows nothing but keeps its text, so GetPaneText still returns it and it
// reappears once the pane is enabled.
void StatusBarImpl::Show(size_t i) {
  const Pane& pane = panes_[i];
  QString text = pane.enabled ? Q(pane.text) : QString();
  if (i == 0 && first_) {
    first_->text = text;
    first_->update();
  } else if (pane.label) {
    pane.label->setText(text);
  }
}

void StatusBarImpl::SetPaneText(int index, std::string_view text, bool update) {
  if (index < 0 || index >= GetCount()) return;
  panes_[static_cast<size_t>(index)].text = std::string(text);
  Show(static_cast<size_t>(index));
  // update() would wait for the event loop; repaint() draws now, even while the caller keeps the
  // UI thread busy.
  if (update && index == 0 && first_) first_->repaint();
}

std::string StatusBarImpl::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? panes_[static_cast<size_t>(index)].text : std::string();
}

void StatusBarImpl::SetPaneWidth(int index, int width) {
  // Pane 0 is left out because it stretches and has no fixed width.
  if (index > 0 && index < GetCount() && panes_[static_cast<size_t>(index)].label)
    panes_[static_cast<size_t>(index)].label->setFixedWidth(width);
}

int StatusBarImpl::GetPaneWidth(int index) const {
  if (index == 0 && first_) return first_->width();
  if (index > 0 && index < GetCount() && panes_[static_cast<size_t>(index)].label)
    return panes_[static_cast<size_t>(index)].label->width();
  return 0;
}

Rect StatusBarImpl::GetItemRect(int index) const {
  if (index == 0 && first_) return RectOf(first_->geometry());
  if (index > 0 && index < GetCount() && panes_[static_cast<size_t>(index)].label)
    return RectOf(panes_[static_cast<size_t>(index)].label->geometry());
  return {};
}

// Long work runs on the UI thread, so every step paints at once.
void StatusBarImpl::BeginProgress(std::string_view text) {
  if (!first_) return;
  // Set before the text, so that the repaint in SetPaneText already belongs to the running
  // progress.
  first_->percent = 0;
  SetPaneText(0, text, true);
}

void StatusBarImpl::SetProgress(int percent) {
  // Steps reported outside BeginProgress and EndProgress are ignored.
  if (!first_ || first_->percent < 0) return;
  percent = std::clamp(percent, 0, 100);
  // Work may report far more often than the percentage changes; only a new value costs a repaint.
  if (percent == first_->percent) return;
  first_->percent = percent;
  first_->repaint();
}

void StatusBarImpl::EndProgress() {
  if (!first_) return;
  // Cleared first, so that the repaint that brings back the idle text draws no band.
  first_->percent = -1;
  SetPaneText(0, LoadString(AFX_IDS_IDLEMESSAGE), true);
}

int StatusBarImpl::GetProgress() const { return first_ ? first_->percent : -1; }

// Judges by state and not by the text: true when no progress runs and no temporary message covers
// the pane, even if SetMessageText has put other words there.
bool StatusBarImpl::ShowsIdleMessage() const {
  if (!first_ || first_->percent >= 0) return false;
  auto* bar = qobject_cast<QStatusBar*>(first_->parentWidget());
  return !bar || bar->currentMessage().isEmpty();
}

void StatusBarImpl::UpdatePanes() {
  // Starts at 1 because pane 0 belongs to the messages and the progress. A pane without any
  // handler ends up disabled and so blank; one whose handler sets no text keeps its last.
  for (size_t i = 1; i < panes_.size(); ++i) {
    CmdUI ui(panes_[i].id);
    ui.DoUpdate(frame_, true);
    panes_[i].enabled = ui.enabled();
    if (ui.textSet()) panes_[i].text = ui.text();
    Show(i);
  }
}

// ---- The main frame's bar operations ----

ToolBar* MainFrame::CreateToolBar(unsigned windowId, unsigned resourceId, std::string_view caption) {
  if (!impl()->window) return nullptr;
  auto* qbar = new QToolBar(Q(caption), impl()->window);
  auto bar = std::make_unique<ToolBarImpl>(this, windowId, qbar);
  if (!bar->Load(resourceId)) {
    // The bar is a child of the window and would live on in it if it were not deleted here.
    delete qbar;
    return nullptr;
  }
  impl()->window->addToolBar(Qt::TopToolBarArea, qbar);
  qbar->show();  // bars start shown, also when made after the window
  impl()->bars.push_back(std::move(bar));
  return impl()->bars.back().get();
}

// Makes a bar whose whole content is one hosted window, with no resource and no entries in items_.
ToolBar* MainFrame::CreateWindowBar(unsigned windowId, Window* content, std::string_view caption, Size size) {
  if (!impl()->window || !content) return nullptr;
  auto* qbar = new QToolBar(Q(caption), impl()->window);
  auto bar = std::make_unique<ToolBarImpl>(this, windowId, qbar);
  bar->SetContent(content, size);
  content->SetParent(this);
  impl()->window->addToolBar(Qt::TopToolBarArea, qbar);
  qbar->show();  // bars start shown, also when made after the window
  impl()->bars.push_back(std::move(bar));
  return impl()->bars.back().get();
}

ToolBar* MainFrame::GetToolBar(unsigned windowId) const {
  for (const auto& b : impl()->bars)
    if (b->GetDlgCtrlID() == windowId) return b.get();
  return nullptr;
}

std::vector<ToolBar*> MainFrame::GetToolBars() const {
  std::vector<ToolBar*> out;
  for (const auto& b : impl()->bars) out.push_back(b.get());
  return out;
}

void MainFrame::EnableDocking(unsigned sides) {
  impl()->dockSides = sides;
  Qt::ToolBarAreas areas;
  for (unsigned side : {CBRS_ALIGN_LEFT, CBRS_ALIGN_TOP, CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM})
    if (sides & side) areas |= AreaOf(side);
  // Reaches only the bars that exist at this moment.
  for (const auto& b : impl()->bars) b->bar()->setAllowedAreas(areas);
}

void MainFrame::DockControlBar(ToolBar* bar, unsigned side, bool newRow) {
  auto* b = static_cast<ToolBarImpl*>(bar);
  QMainWindow* window = impl()->window;
  if (!b || !window) return;
  // Remembered because removeToolBar hides the bar; the last line of the function restores the
  // state.
  bool shown = b->IsVisible();
  QToolBar* q = b->bar();
  // A floating bar is a top-level window; it must become a plain child widget again before it can
  // be docked.
  if (q->isWindow()) q->setWindowFlags(Qt::Widget);
  window->removeToolBar(q);
  const Qt::ToolBarArea area = AreaOf(side);
  if (newRow) {
    bool areaHasBars = false;
    for (const auto& other : impl()->bars)
      if (other->bar() != q && !other->IsFloating() && window->toolBarArea(other->bar()) == area &&
          other->bar()->parentWidget() == window)
        areaHasBars = true;
    // The break goes after the bars already in the area, so the bar added next starts a new row.
    // Without other bars there the first row is free and needs no break; hidden docked bars count
    // too.
    if (areaHasBars) window->addToolBarBreak(area);
  }
  window->addToolBar(area, q);
  b->Show(shown, false);
}

void MainFrame::FloatControlBar(ToolBar* bar, Point screenPoint) {
  auto* b = static_cast<ToolBarImpl*>(bar);
  if (!b || !impl()->window) return;
  bool shown = b->IsVisible();
  QToolBar* q = b->bar();
  impl()->window->removeToolBar(q);
  // The Qt::Tool flag makes the bar a window of its own, which is what IsFloating tests, while the
  // main window stays its parent. Changing the parent hides the bar, so Show comes last.
  q->setParent(impl()->window, Qt::Tool | Qt::FramelessWindowHint);
  q->move(screenPoint.x, screenPoint.y);
  b->Show(shown, false);
}

void MainFrame::ShowControlBar(ToolBar* bar, bool show, bool) {
  auto* b = static_cast<ToolBarImpl*>(bar);
  if (!b) return;
  // A docked bar the next window does not use keeps its row while windows
  // switch: the workspace below stays where the pointer found it.
  const bool keepRow = impl()->windowSwitches > 0 && !b->IsFloating() && !b->bar()->isHidden();
  // keepRow matters only when hiding, as Show drops it for a bar being shown. A bar already hidden
  // has no row to keep and simply stays hidden.
  b->Show(show, keepRow);
}

void MainFrame::KeepControlBarRow(ToolBar* bar) {
  auto* b = static_cast<ToolBarImpl*>(bar);
  if (b && !b->IsFloating()) b->Show(false, true);
}

MainFrame::WindowSwitch::WindowSwitch(MainFrame* frame) : frame_(frame) {
  // A counter and not a flag, so that nested switches work: rows are kept until the outermost
  // scope ends.
  if (frame_ && frame_->impl()) ++frame_->impl()->windowSwitches;
}

MainFrame::WindowSwitch::~WindowSwitch() {
  if (frame_ && frame_->impl()) --frame_->impl()->windowSwitches;
}

bool MainFrame::CreateStatusBar(const std::vector<unsigned>& indicators) {
  if (!impl()->window || indicators.empty()) return false;
  impl()->status = std::make_unique<StatusBarImpl>(this, impl()->window, indicators);
  return true;
}

StatusBar* MainFrame::GetStatusBar() const { return impl()->status.get(); }

void MainFrame::SetMessageText(std::string_view text) {
  if (impl()->status) impl()->status->SetPaneText(0, text, true);
}

}  // namespace plat

namespace plat {

int ToolBarImpl::GetCount() const {
  // Hosted content that is not BarButtons leaves items_ empty, so the count is 0 and every index
  // is refused by the item methods.
  if (BarButtons* b = ContentButtons()) return b->GetButtonCount();
  return static_cast<int>(items_.size());
}

// Fills ids with one entry per item, 0 for a separator, and draws the strip with one cell per real
// button. Ids 5, 0, 6 with 16-pixel cells give a strip 32 wide, where the second cell belongs to
// id 6. On false, ids is empty and strip is unchanged.
bool LoadToolBarStrip(unsigned resourceId, Size imageSize, ColorRef background, std::vector<unsigned>& ids,
                      Bitmap& strip) {
  ids.clear();
  const QJsonArray buttons = LoadResourceJson("toolbars", resourceId).value("buttons").toArray();
  std::vector<QString> icons;
  for (const auto& v : buttons) {
    QJsonObject b = v.toObject();
    if (b.value("separator").toBool()) {
      ids.push_back(0);
      continue;
    }
    ids.push_back(static_cast<unsigned>(b.value("id").toInt()));
    icons.push_back(b.value("icon").toString());
  }
  if (ids.empty()) return false;
  const int w = std::max(1, imageSize.cx), h = std::max(1, imageSize.cy);
  // The width is at least 1 even when there are only separators, because an image of width 0 is
  // null and cannot be painted on.
  QImage image(std::max<int>(1, static_cast<int>(icons.size()) * w), h, QImage::Format_RGB32);
  image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
  QPainter p(&image);
  for (size_t i = 0; i < icons.size(); ++i) {
    // A button without an icon keeps its background-coloured cell, so the cells after it still
    // match their ids.
    if (icons[i].isEmpty()) continue;
    // The artwork is square; it keeps its shape, centred in the cell.
    const int side = std::min(w, h);
    QPixmap pix = QIcon(":/res/icons/" + icons[i] + ".svg").pixmap(side, side);
    // With cells of 24 by 16 the side is 16, so icon 2 is drawn at x 2 * 24 + 4 = 52 and y 0.
    p.drawPixmap(static_cast<int>(i) * w + (w - side) / 2, (h - side) / 2, pix);
  }
  // Painting must be finished before the image is handed on.
  p.end();
  strip = BitmapFromImage(image);
  return true;
}

}  // namespace plat
