#include "platform/framework/window_host.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <set>

#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu.h"
#include "platform/framework/view.h"
#include "platform/gdi/qt_dc.h"

namespace plat {

void NoteFocus(Window* w, bool in);            // window.cpp
void NoteInputEvent(const QInputEvent* e);     // window.cpp

namespace {
// Handlers see the modifiers and time of the event they handle.
struct InputEventScope {
  explicit InputEventScope(const QInputEvent* e) { NoteInputEvent(e); }
  ~InputEventScope() { NoteInputEvent(nullptr); }
};

// The memory windows paint into off-screen, kept from paint to paint and
// grown to the largest clip box yet: each paint's buffer lies over it. A
// buffer made anew at every paint faults its memory in again whenever the
// allocator hands out fresh pages (the first repaint after a key, after a
// page opened, paid for a screen's worth of them).
class KeptPaintMemory {
 public:
  // A buffer of `size` over the kept memory; a paint inside a paint (the
  // memory lent out) gets a buffer of its own.
  QImage Lend(QSize size) {
    if (lent_) return QImage();
    lent_ = true;
    if (kept_.width() < size.width() || kept_.height() < size.height())
      kept_ = QImage(std::max(kept_.width(), size.width()), std::max(kept_.height(), size.height()),
                     QImage::Format_RGB32);
    return QImage(kept_.bits(), size.width(), size.height(), kept_.bytesPerLine(), QImage::Format_RGB32);
  }
  void GiveBack() { lent_ = false; }

 private:
  QImage kept_;
  bool lent_ = false;
};
KeptPaintMemory g_keptPaintMemory;
}  // namespace
void EmbedControlOf(Window* window, WindowHost* host);  // control_views.cpp

namespace {

Point PointOf(const QPointF& p) { return {static_cast<int>(p.x()), static_cast<int>(p.y())}; }

// Timers started to fire at once that have not fired yet.
std::set<const QTimer*>& TimersDueAtOnce() {
  static std::set<const QTimer*> due;
  return due;
}

// Windows whose paint asked for a repaint that Qt has not taken up yet.
std::set<const WindowHost*>& RepaintsAskedWhilePainting() {
  static std::set<const WindowHost*> asked;
  return asked;
}

}  // namespace

bool TimerDueAtOnce() { return !TimersDueAtOnce().empty(); }
bool RepaintAskedWhilePainting() { return !RepaintsAskedWhilePainting().empty(); }

WindowHost::WindowHost(Window* window, QWidget* parent) : QAbstractScrollArea(parent), window_(window) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // No focus on click: a click must first ask the frame and the window
  // (OnMouseActivate), which then give the focus themselves.
  setFocusPolicy(Qt::TabFocus);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  window_->AttachHost(this);
  EmbedControlOf(window_, this);
}

WindowHost::~WindowHost() {
  if (window_) window_->DetachHost();
  for (auto& [id, t] : timers_) TimersDueAtOnce().erase(t);
  RepaintsAskedWhilePainting().erase(this);
}

void WindowHost::Forget() {
  for (auto& [id, t] : timers_) t->stop(), TimersDueAtOnce().erase(t);
  window_ = nullptr;
}

void WindowHost::StartTimer(unsigned id, unsigned ms) {
  QTimer*& t = timers_[id];
  if (!t) {
    t = new QTimer(this);
    connect(t, &QTimer::timeout, this, [this, id, timer = t] {
      TimersDueAtOnce().erase(timer);
      if (window_) window_->OnTimer(id);
    });
  }
  if (ms == 0) TimersDueAtOnce().insert(t);
  else TimersDueAtOnce().erase(t);
  t->start(static_cast<int>(ms));
}

void WindowHost::StopTimer(unsigned id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  TimersDueAtOnce().erase(it->second);
}

void WindowHost::SetBar(Qt::Orientation o, int max, int page, int line, int pos, bool show) {
  QScrollBar* bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  const int maximum = std::max(0, max), step = std::max(1, page);
  // A bar that moves is drawn once the event at hand is handled: a window
  // that repaints at once (typed text, a page moved) shows its own area
  // first, where the bar's paint, and under it the frame's, came first.
  if (bar->updatesEnabled() && (bar->maximum() != maximum || bar->pageStep() != step || bar->value() != pos)) {
    bar->setUpdatesEnabled(false);
    QMetaObject::invokeMethod(this, [bar] { bar->setUpdatesEnabled(true); }, Qt::QueuedConnection);
  }
  settingBars_ = true;
  bar->setRange(0, maximum);
  bar->setPageStep(step);
  bar->setSingleStep(std::max(1, line));
  bar->setValue(pos);
  settingBars_ = false;
  const auto policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (policy == (o == Qt::Horizontal ? horizontalScrollBarPolicy() : verticalScrollBarPolicy())) return;
  // The window counted this bar in when it decided on it: the viewport
  // resize that follows is not a new size for it. Handing it back as OnSize
  // would let a window whose layout follows its width show and hide the bar
  // without end.
  showingBars_ = true;
  if (o == Qt::Horizontal)
    setHorizontalScrollBarPolicy(policy);
  else
    setVerticalScrollBarPolicy(policy);
  showingBars_ = false;
}

Size WindowHost::FullViewportSize() const {
  const QSize full = contentsRect().marginsRemoved(viewportMargins()).size();
  return {std::max(0, full.width()), std::max(0, full.height())};
}

Size WindowHost::BarExtents() const {
  // The extents the scroll area itself lays its bars out with.
  return {verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height()};
}

int WindowHost::BarPos(Qt::Orientation o) const {
  return (o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar())->value();
}

void WindowHost::scrollContentsBy(int, int) {
  if (settingBars_ || !window_) return;
  // The bars moved by the user: the window takes the new position.
  if (auto* sv = dynamic_cast<ScrollView*>(window_))
    sv->OnBarsMoved(BarPos(Qt::Horizontal), BarPos(Qt::Vertical));
}

// Tool tips of the buttons a window draws itself; the repaint a paint asked for.
bool WindowHost::viewportEvent(QEvent* e) {
  // Qt takes it up: the area is queued as any other.
  if (e->type() == QEvent::UpdateLater) RepaintsAskedWhilePainting().erase(this);
  if (e->type() != QEvent::ToolTip || !window_) return QAbstractScrollArea::viewportEvent(e);
  auto* help = static_cast<QHelpEvent*>(e);
  const unsigned id = window_->OnToolHitTest({help->pos().x(), help->pos().y()});
  const std::string text = id ? LoadString(id) : std::string();
  const size_t tip = text.find('\n');
  if (tip == std::string::npos || tip + 1 >= text.size()) return QAbstractScrollArea::viewportEvent(e);
  QToolTip::showText(help->globalPos(), QString::fromStdString(text.substr(tip + 1)), viewport());
  return true;
}

void WindowHost::paintEvent(QPaintEvent* e) {
  if (!window_) return;
  // Qt paints all that was waiting: nothing the window queued waits any more.
  queued_ = {};
  QRect r = e->rect();
  if (r.isEmpty()) return;
  // Painted off-screen over the clip box, in window coordinates (a viewport
  // origin the view sets stays relative to the window), then blitted.
  QImage image = g_keptPaintMemory.Lend(r.size());
  const bool lent = !image.isNull();
  {
    const Rect clip{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    const QRegion shown = e->region();
    auto dc = MakeWindowPaintDc(&image, clip, Size{viewport()->width(), viewport()->height()}, &shown);
    image.fill(Qt::white);
    window_->OnEraseBkgnd(*dc);
    window_->OnPaint(*dc, clip);
  }
  {
    QPainter p(viewport());
    p.drawImage(r.topLeft(), image);
  }
  if (lent) g_keptPaintMemory.GiveBack();
}

void WindowHost::NoteQueued(const Rect& r) {
  queued_ = queued_.United(r);
  // Asked while the window paints, Qt posts the repaint to take up later
  // (when the area lies in view and the window shows).
  QWidget* port = viewport();
  if (port->testAttribute(Qt::WA_WState_InPaintEvent) && port->isVisible() && port->updatesEnabled() &&
      QRect(r.left, r.top, r.Width(), r.Height()).intersects(port->rect()))
    RepaintsAskedWhilePainting().insert(this);
}

void WindowHost::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  if (window_ && !showingBars_) window_->OnSize(SIZE_RESTORED, viewport()->width(), viewport()->height());
}

unsigned MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  unsigned f = 0;
  if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
  if (mods & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// The activation click: the frame and then the window may eat it. Qt
// gives no focus on click here (see the focus policy), so both still see
// the state from before the click.
bool WindowHost::ActivateOnPress() {
  auto eaten = [](int a) { return a == MA_ACTIVATEANDEAT || a == MA_NOACTIVATEANDEAT; };
  auto activates = [](int a) { return a == MA_ACTIVATE || a == MA_ACTIVATEANDEAT; };
  if (auto* child = dynamic_cast<ChildFrame*>(window_->GetParentFrame())) {
    int a = child->OnMouseActivate();
    if (activates(a) && !child->IsActive()) child->MDIActivate();
    if (eaten(a)) return false;
  }
  if (!window_) return false;
  int a = window_->OnMouseActivate();
  if (window_ && activates(a) && !window_->HasFocus()) window_->SetFocus();
  return window_ && !eaten(a);
}

void WindowHost::mousePressEvent(QMouseEvent* e) {
  InputEventScope scope(e);
  // A menu closed with Esc leaves Qt's menu bar holding the keyboard (or
  // nobody, once it lets go). On the desktop the program's windows expect,
  // menus never take the focus from the window, so a click back into it is
  // no activation click: the window gets the keyboard back first and the
  // click goes on to it.
  const QWidget* keyboard = QApplication::focusWidget();
  if (window_ && focusLentToMenuBar_ && (!keyboard || qobject_cast<const QMenuBar*>(keyboard)))
    setFocus(Qt::MouseFocusReason);
  if (!window_ || !ActivateOnPress() || !window_) return;
  unsigned flags = MouseFlagsOf(e->buttons(), e->modifiers());
  if (e->button() == Qt::LeftButton) window_->OnLButtonDown(flags, PointOf(e->position()));
  if (e->button() == Qt::RightButton && window_) window_->OnRButtonDown(flags, PointOf(e->position()));
}

void WindowHost::mouseReleaseEvent(QMouseEvent* e) {
  InputEventScope scope(e);
  const Point point = PointOf(e->position());
  if (!window_) return;
  unsigned flags = MouseFlagsOf(e->buttons(), e->modifiers());
  if (e->button() == Qt::LeftButton) window_->OnLButtonUp(flags, point);
  if (e->button() == Qt::RightButton && window_) {
    window_->OnRButtonUp(flags, point);
    if (window_) window_->OnContextMenu(PointOf(e->globalPosition()));
  }
}

void WindowHost::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!window_) return;
  unsigned flags = MouseFlagsOf(e->buttons(), e->modifiers());
  if (e->button() == Qt::LeftButton) window_->OnLButtonDblClk(flags, PointOf(e->position()));
  if (e->button() == Qt::RightButton) window_->OnRButtonDblClk(flags, PointOf(e->position()));
}

void WindowHost::mouseMoveEvent(QMouseEvent* e) {
  InputEventScope scope(e);
  if (!window_) return;
  UpdateCursor();
  window_->OnMouseMove(MouseFlagsOf(e->buttons(), e->modifiers()), PointOf(e->position()));
}

void WindowHost::UpdateCursor() {
  // OnSetCursor may set its own; otherwise the window's cursor stays.
  window_->OnSetCursor();
}

void WindowHost::wheelEvent(QWheelEvent* e) {
  if (!window_) return;
  unsigned flags = MouseFlagsOf(e->buttons(), e->modifiers());
  if (!window_->OnMouseWheel(flags, e->angleDelta().y(), PointOf(e->position()))) e->ignore();
}

unsigned VirtualKeyOf(const QKeyEvent& e) {
  int k = e.key();
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return static_cast<unsigned>(k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + static_cast<unsigned>(k - Qt::Key_F1);
  static const QHash<int, unsigned> table = {
      {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
      {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},     {Qt::Key_Pause, VK_PAUSE},
      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
      {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
      {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
      {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
      {Qt::Key_Delete, VK_DELETE},
  };
  return table.value(k, 0);
}

unsigned CharCodeOf(const QKeyEvent& e) {
  bool ctrl = e.modifiers() & Qt::ControlModifier;
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return ctrl ? 10 : 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
  }
  if (ctrl) {
    if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z) return static_cast<unsigned>(e.key() - Qt::Key_A + 1);
    return 0;
  }
  QString text = e.text();
  if (text.isEmpty()) return 0;
  char32_t c = text.toUcs4().value(0);
  return TypedCodeOf(c);
}

unsigned TypedCodeOf(char32_t c) {
  // Characters go to the window as code points, as to a Unicode window:
  // Latin-1 keeps its codes, and what lies beyond (the euro sign, curly
  // quotes, letters of other scripts) is for the window to write as it can.
  if (c < 32 || (c >= 127 && c < 160) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return static_cast<unsigned>(c);
}

void WindowHost::keyPressEvent(QKeyEvent* e) {
  InputEventScope scope(e);
  if (!window_) return;
  unsigned flags = (e->modifiers() & Qt::AltModifier) ? KF_ALTDOWN : 0;
  const unsigned repeat = 1;
  if (unsigned vk = VirtualKeyOf(*e)) window_->OnKeyDown(vk, repeat, flags);
  if (!window_) return;
  if (unsigned code = CharCodeOf(*e)) window_->OnChar(code, repeat, flags);
}

void WindowHost::inputMethodEvent(QInputMethodEvent* e) {
  // What an input method composed arrives as text, not as keys.
  for (char32_t c : e->commitString().toUcs4()) {
    if (!window_) return;
    if (unsigned code = TypedCodeOf(c)) window_->OnChar(code, 1, 0);
  }
  e->accept();
}

void WindowHost::keyReleaseEvent(QKeyEvent* e) {
  if (!window_) return;
  unsigned flags = (e->modifiers() & Qt::AltModifier) ? KF_ALTDOWN : 0;
  if (unsigned vk = VirtualKeyOf(*e)) window_->OnKeyUp(vk, 1, flags);
}

bool WindowHost::focusNextPrevChild(bool) { return false; }  // Tab reaches the window

void WindowHost::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  focusLentToMenuBar_ = false;
  if (window_) NoteFocus(window_, true);
}

void WindowHost::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  focusLentToMenuBar_ = e->reason() == Qt::MenuBarFocusReason;
  if (window_) NoteFocus(window_, false);
}

void WindowHost::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void WindowHost::dragMoveEvent(QDragMoveEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void WindowHost::dropEvent(QDropEvent* e) {
  if (!window_) return;
  std::vector<std::string> paths;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  if (paths.empty()) return;
  e->acceptProposedAction();
  window_->OnDropFiles(paths, PointOf(e->position()));
}

QCursor CursorOf(unsigned id) {
  static const QHash<unsigned, Qt::CursorShape> standard = {
      {IDC_ARROW, Qt::ArrowCursor},     {IDC_IBEAM, Qt::IBeamCursor},     {IDC_WAIT, Qt::WaitCursor},
      {IDC_CROSS, Qt::CrossCursor},     {IDC_UPARROW, Qt::UpArrowCursor}, {IDC_SIZENWSE, Qt::SizeFDiagCursor},
      {IDC_SIZENESW, Qt::SizeBDiagCursor}, {IDC_SIZEWE, Qt::SizeHorCursor}, {IDC_SIZENS, Qt::SizeVerCursor},
      {IDC_SIZEALL, Qt::SizeAllCursor}, {IDC_NO, Qt::ForbiddenCursor},   {IDC_HAND, Qt::PointingHandCursor},
  };
  if (standard.contains(id)) return QCursor(standard.value(id));
  // Program cursors: res/cursors/cursors*.json list image and hot spot per
  // id (the test programs add a table of their own).
  static QHash<unsigned, QCursor> loaded;
  if (loaded.contains(id)) return loaded.value(id);
  QCursor cursor(Qt::ArrowCursor);
  const QDir dir(":/res/cursors");
  for (const QString& name : dir.entryList({"cursors*.json"}, QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QJsonArray list = QJsonDocument::fromJson(f.readAll()).object().value("cursors").toArray();
    for (const auto& v : list) {
      QJsonObject o = v.toObject();
      if (static_cast<unsigned>(o.value("id").toInt()) != id) continue;
      QPixmap pix(":/res/cursors/" + o.value("image").toString());
      QJsonArray hot = o.value("hotspot").toArray();
      if (!pix.isNull()) cursor = QCursor(pix, hot.at(0).toInt(), hot.at(1).toInt());
    }
  }
  loaded.insert(id, cursor);
  return cursor;
}

}  // namespace plat
