#pragma once
// Platform-internal: the Qt side of plat_ui for other platform modules
// (the framework embeds list and tree controls in views and owns the main
// window that dialogs belong to). Application code never includes this.
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QDialog;

namespace plat {

class ListCtrl;
class TreeCtrl;
class Dialog;
class ImageList;

QWidget* WidgetOf(ListCtrl& list);
QWidget* WidgetOf(TreeCtrl& tree);
// The dialog's window while it is built (null before DoModal/Create); for a
// file dialog's extra controls answered by a responder, the panel holding them.
QWidget* WidgetOf(Dialog& dialog);

// Picture `index` of an image list (a null pixmap when out of range).
QPixmap ImagePixmap(const ImageList& images, int index);
// The same picture as an icon, made once per picture and shared by every
// item that shows it (a null icon when out of range).
QIcon ImageIcon(const ImageList& images, int index);

// The window that owns dialogs and message boxes when no other is active
// (the main frame). Null: the active window, if any.
void SetDialogOwner(QWidget* owner);
QWidget* DialogOwner();

// Runs `dialog` modally (its exec result); when it closes, the window that
// opened it is active again with the keyboard focus where it was.
int ExecModal(QDialog& dialog);

// The window that opens a dialog (the active one, else the dialog's
// owner) and the widget holding the keyboard there.
struct KeyboardOwner {
  QPointer<QWidget> window, focus;
};
KeyboardOwner CurrentKeyboardOwner(QWidget* dialogParent);
// Makes the opener active again with its focus where it was, once its
// dialog has gone. A window manager would do this; without one nothing
// does, and the keyboard would reach no window until a click.
void GiveKeyboardBack(const KeyboardOwner& owner);

// The printer the print dialogs set up and printing uses; it keeps the
// user's choices (printer, paper, orientation) from one print to the next.
class QPrinter& ProgramPrinter();

// Deletes a control's widget that may be inside one of its own signals (a
// dialog closed from a notification): with a parent it goes later, with the
// parent at the latest.
void DisposeControlWidget(QWidget* widget);

}  // namespace plat
