// Platform-internal: the Qt widget that hosts a Window and turns Qt events
// into its handlers. Only framework .cpp files include this.
#pragma once

#include <QAbstractScrollArea>
#include <QCursor>
#include <map>

#include "platform/framework/window.h"

class QTimer;

namespace plat {

class WindowHost : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit WindowHost(Window* window, QWidget* parent = nullptr);
  ~WindowHost() override;

  Window* window() const { return window_; }
  // The window is going: stop calling it.
  void Forget();

  void StartTimer(unsigned id, unsigned ms);
  void StopTimer(unsigned id);
  // Scroll bars of a ScrollView: range 0..max, page and line steps, shown
  // or hidden as the window decided (a bar may show with nothing to scroll).
  void SetBar(Qt::Orientation o, int max, int page, int line, int pos, bool show);
  // The viewport's size with no bar shown; the vertical bar's width and the
  // horizontal bar's height.
  Size FullViewportSize() const;
  Size BarExtents() const;
  int BarPos(Qt::Orientation o) const;
  // What the window queued for painting since the last paint (empty: nothing).
  void NoteQueued(const Rect& r);
  Rect Queued() const { return queued_; }
  void ResetQueued(const Rect& r) { queued_ = r; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // What a press does to the activation; false when the window eats the
  // press.
  bool ActivateOnPress();
  void UpdateCursor();
  Window* window_;
  std::map<unsigned, QTimer*> timers_;
  bool settingBars_ = false;
  bool showingBars_ = false;   // a bar the window asked for moves the viewport's edge
  bool focusLentToMenuBar_ = false;  // the menu bar took the keyboard from this window
  Rect queued_{};
};

// Whether a window's timer started to fire at once (0 ms) has not fired yet:
// it stands for input still queued, which the loop's idle pass waits for.
bool TimerDueAtOnce();
// Whether a window asked for a repaint while it painted (what a layout run
// by its paint changed beyond the area being painted), which Qt has not
// taken up yet: the loop's idle pass waits for it too.
bool RepaintAskedWhilePainting();

// Qt key event → Windows virtual-key code (0 when none) and character code
// (0 when the key types nothing).
unsigned VirtualKeyOf(const QKeyEvent& e);
unsigned CharCodeOf(const QKeyEvent& e);
// The character code a window's OnChar gets for a typed character (0: none).
unsigned TypedCodeOf(char32_t c);
unsigned MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
// A standard or resource cursor.
QCursor CursorOf(unsigned cursorId);

}  // namespace plat
