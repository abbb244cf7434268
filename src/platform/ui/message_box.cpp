// Message boxes and the beep.
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

#include "platform/ui/message_box.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"

namespace plat {
namespace {

bool ButtonFits(int button, unsigned type) {
  switch (type & 0xF) {
    case MB_OKCANCEL: return button == IDOK || button == IDCANCEL;
    case MB_YESNOCANCEL: return button == IDYES || button == IDNO || button == IDCANCEL;
    case MB_YESNO: return button == IDYES || button == IDNO;
    default: return button == IDOK;
  }
}

QMessageBox::StandardButtons QtButtons(unsigned type) {
  switch (type & 0xF) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

QMessageBox::Icon QtIcon(unsigned type) {
  switch (type & 0xF0) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int FromQt(int button, unsigned type) {
  switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default:   // closed without a button
      return (type & 0xF) == MB_YESNO ? IDNO : (type & 0xF) == MB_OK ? IDOK : IDCANCEL;
  }
}

// A message box is at least as wide as its caption, as on Windows: the
// window manager would otherwise cut a caption longer than a short message
// ("This is not a... age file type"). Room is left for the title bar's icon
// and buttons.
void WidenForCaption(QMessageBox& box, const std::string& caption) {
  constexpr int kTitleBarDecorations = 120;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid || caption.empty()) return;
  QFont titleFont = box.font();
  titleFont.setBold(true);
  const int width = QFontMetrics(titleFont).horizontalAdvance(QString::fromStdString(caption)) + kTitleBarDecorations;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                grid->columnCount());
}

}  // namespace

int MessageBox(std::string_view text, std::string_view caption, unsigned type) {
  const std::string body(text), title(caption);
  if (Responder* r = Responder::Current()) {
    Asked asked;
    asked.kind = AskKind::MessageBox;
    asked.caption = title;
    asked.text = body;
    asked.type = type;
    const Responder::Entry* answer = r->Next(asked);
    if (!answer) return FromQt(-1, type);
    if (!ButtonFits(answer->button, type)) {
      Responder::Fail("message box \"" + body + "\" has no button " + std::to_string(answer->button));
      return FromQt(-1, type);
    }
    return answer->button;
  }
  if (Responder::RefuseUnanswered({AskKind::MessageBox, title, body, type})) return FromQt(-1, type);
  QMessageBox box(QtIcon(type), QString::fromStdString(title), QString::fromStdString(body),
                  QtButtons(type), DialogOwner());
  box.setTextFormat(Qt::PlainText);
  WidenForCaption(box, title);
  return FromQt(ExecModal(box), type);
}

void Beep() { QApplication::beep(); }

namespace {
// Kept apart from Qt's display name, which the window system would append
// to every window's title.
std::string& StoredApplicationTitle() {
  static std::string title;
  return title;
}
}  // namespace

void SetApplicationTitle(std::string_view title) { StoredApplicationTitle() = std::string(title); }

std::string ApplicationTitle() {
  const std::string& title = StoredApplicationTitle();
  return title.empty() ? QCoreApplication::applicationName().toStdString() : title;
}

}  // namespace plat
