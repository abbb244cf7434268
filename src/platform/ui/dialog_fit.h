#pragma once
// Platform-internal: what makes template rectangles, laid out in dialog
// units for another platform's controls, hold our controls. Group boxes draw
// their frame where the template puts it; simple combo boxes show their list
// under the edit field; a control whose text does not fit its rectangle by
// its own style grows into the free space beside it.
#include <QComboBox>
#include <QGroupBox>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

namespace plat {

struct Control;
struct DialogTemplate;

// A group box as dialog templates mean it: the frame fills the rectangle,
// its top line runs through the middle of the title, and nothing is laid
// out inside it (the template's controls are its siblings).
class TemplateGroupBox : public QGroupBox {
 public:
  TemplateGroupBox(const QString& title, QWidget* parent);
  // Room the title needs on the top line.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // Where the template's controls go: inside the frame, below the title.
  QRect ContentRect() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRect TitleRect() const;
};

// The style that measures a template's buttons, check boxes and radio
// buttons with the margins the templates were laid out for; null for
// controls that keep the application's style.
QStyle* TemplateControlStyleFor(QWidget* control);

// Whether a control shows its whole text at this size, by the control's own
// style (true for controls whose text the template does not give).
bool TextFitsAt(const QWidget* widget, QSize size);

// Widens every control of a built dialog whose text does not fit into the
// free space to its right (to its left for right-aligned labels), within
// the group box that holds it or the dialog of `dialogSize` pixels.
void GrowControlsToFitText(std::vector<Control>& controls, QSize dialogSize);

// A simple combo box is its edit field with its list always open below:
// the combo keeps the top of the template's rectangle and a list of the
// same items fills the rest. `notify` reports a selection made in the list.
void AttachSimpleComboList(QComboBox* combo, QObject* guard, std::function<void()> notify);
void PlaceSimpleComboList(QComboBox* combo);

}  // namespace plat
