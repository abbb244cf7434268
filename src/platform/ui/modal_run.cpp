// Running a modal window so that the keyboard comes back afterwards.
#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "platform/ui/qt_ui.h"

namespace plat {

int ExecModal(QDialog& dialog) {
  // The window that opened the dialog: the active one, else the dialog's
  // owner (nothing was active, as before the first activation).
  QPointer<QWidget> opener = QApplication::activeWindow();
  if (!opener && dialog.parentWidget()) opener = dialog.parentWidget()->window();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  const int result = dialog.exec();
  // A window manager activates the opener again when the dialog goes; with
  // none, nothing does, and the opener's shortcuts would stay dead until a
  // click. Activation is asked for in every case, so it never depends on one.
  if (opener && opener->isVisible() && opener != &dialog) {
    opener->activateWindow();
    if (focus && focus->window() == opener && focus->isVisible()) focus->setFocus(Qt::ActiveWindowFocusReason);
  }
  return result;
}

}  // namespace plat
