// Running a modal window so that the keyboard comes back afterwards.
#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "platform/ui/qt_ui.h"

namespace plat {

KeyboardOwner CurrentKeyboardOwner(QWidget* dialogParent) {
  // A window hidden while still active (a modeless dialog just closed)
  // opens nothing.
  QWidget* active = QApplication::activeWindow();
  if (!active || !active->isVisible()) active = dialogParent ? dialogParent->window() : nullptr;
  return {active, QApplication::focusWidget()};
}

void GiveKeyboardBack(const KeyboardOwner& owner) {
  // Activation is asked for in every case, so it never depends on a window manager.
  QWidget* opener = owner.window;
  if (!opener || !opener->isVisible()) return;
  opener->activateWindow();
  if (owner.focus && owner.focus->window() == opener && owner.focus->isVisible())
    owner.focus->setFocus(Qt::ActiveWindowFocusReason);
}

int ExecModal(QDialog& dialog) {
  KeyboardOwner owner = CurrentKeyboardOwner(dialog.parentWidget());
  if (owner.window == &dialog) owner.window = nullptr;
  const int result = dialog.exec();
  GiveKeyboardBack(owner);
  return result;
}

}  // namespace plat
