// Folder picker, colour chooser and font chooser.
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"

namespace plat {
namespace {

QColor ToQt(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// A ColorRef has no alpha, so any alpha in the QColor is dropped.
ColorRef FromQt(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Null means there is no responder or its script has no entry left for this question. The choosers
// below only read the entry and treat null exactly like Cancel.
const Responder::Entry* Ask(AskKind kind, const std::string& caption, const std::string& text) {
  Responder* r = Responder::Current();
  if (!r) return nullptr;
  Asked asked;
  asked.kind = kind;
  asked.caption = caption;
  asked.text = text;
  return r->Next(asked);
}

// Gives the scripted question its colour as text, red first: RGB(255, 128, 0) becomes "#FF8000".
std::string ColorText(ColorRef c) {
  // Room for "#", six hex digits and the terminating null, exactly 8.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// The sixteen colours of the Windows font chooser's colour list.
const std::pair<const char*, ColorRef> kFontColors[] = {
  {"Black", RGB(0, 0, 0)}, {"Maroon", RGB(128, 0, 0)}, {"Green", RGB(0, 128, 0)},
  {"Olive", RGB(128, 128, 0)}, {"Navy", RGB(0, 0, 128)}, {"Purple", RGB(128, 0, 128)},
  {"Teal", RGB(0, 128, 128)}, {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
  {"Red", RGB(255, 0, 0)}, {"Lime", RGB(0, 255, 0)}, {"Yellow", RGB(255, 255, 0)},
  {"Blue", RGB(0, 0, 255)}, {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
  {"White", RGB(255, 255, 255)},
};

}  // namespace

bool BrowseForFolder(std::string_view title, std::string& folder) {
  const std::string caption(title);
  if (Responder::Current()) {
    const Responder::Entry* e = Ask(AskKind::Folder, caption, folder);
    // An answer without paths counts as Cancel; the test also keeps front() off an empty list.
    if (!e || e->cancel || e->paths.empty()) return false;
    folder = e->paths.front();
    return true;
  }
  // Reached only without a responder. When the question is refused no window opens, and the caller
  // sees the same false as after Cancel.
  if (Responder::RefuseUnanswered({AskKind::Folder, caption, folder})) return false;
  const QString chosen = QFileDialog::getExistingDirectory(
      DialogOwner(), QString::fromStdString(caption), QString::fromStdString(folder),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // Qt reports Cancel as an empty string; `folder` then still holds the starting folder.
  if (chosen.isEmpty()) return false;
  folder = chosen.toStdString();
  return true;
}

bool ChooseColor(ColorRef& color, std::array<ColorRef, 16>& customColors) {
  if (Responder::Current()) {
    const Responder::Entry* e = Ask(AskKind::Color, "Color", ColorText(color));
    if (!e || e->cancel) return false;
    // Keeps the 24 colour bits only: 0x01FF8000 in the script becomes 0xFF8000.
    color = e->color & 0xFFFFFF;
    // A script entry that sets no custom colours leaves the caller's sixteen as they were.
    if (e->setCustomColors) customColors = e->customColors;
    return true;
  }
  if (Responder::RefuseUnanswered({AskKind::Color, "Color", ColorText(color)})) return false;
  // Qt keeps custom colours in one table for the whole application, so the caller's set is loaded
  // before every run and read back after OK. On Cancel the table may keep the user's edits, but
  // the caller's array does not, and the next call overwrites the table.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ToQt(customColors[i]));
  QColorDialog dialog(ToQt(color), DialogOwner());
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  color = FromQt(dialog.selectedColor());
  for (int i = 0; i < 16; ++i) customColors[i] = FromQt(QColorDialog::customColor(i));
  return true;
}

bool ChooseFont(FontChoice& font) {
  if (Responder::Current()) {
    const Responder::Entry* e = Ask(AskKind::Font, "Font", font.face);
    if (!e || e->cancel) return false;
    // Replaces the whole choice, colour included; a scripted font passes through none of the
    // limits applied below.
    font = e->font;
    return true;
  }
  if (Responder::RefuseUnanswered({AskKind::Font, "Font", font.face})) return false;
  QFont initial(QString::fromStdString(font.face), std::max(1, font.pointSize));
  // Weight 0 means unspecified and becomes 400; other values are held to 100..900, so 50 gives 100
  // and 950 gives 900.
  initial.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight ? font.weight : 400, 100, 900)));
  initial.setItalic(font.italic);
  initial.setUnderline(font.underline);
  QFontDialog dialog(initial, DialogOwner());
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  // Qt's chooser has no colour; add the Windows one's list of sixteen.
  auto* colors = new QComboBox(&dialog);
  colors->setObjectName("fontColor");
  // Index 0 is Black: a colour outside the sixteen preselects it, and OK then returns black unless
  // the user picks another.
  int current = 0;
  for (int i = 0; i < 16; ++i) {
    QPixmap swatch(12, 12);
    swatch.fill(ToQt(kFontColors[i].second));
    // The colour itself rides along as item data, so the result is read from the selected item
    // without going back to the table.
    colors->addItem(QIcon(swatch), kFontColors[i].first, static_cast<uint>(kFontColors[i].second));
    if (kFontColors[i].second == (font.color & 0xFFFFFF)) current = i;
  }
  colors->setCurrentIndex(current);
  // Relies on Qt's own dialog being laid out as a grid. rowCount() is the first free row, so the
  // label goes there and the list directly below it.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    auto* label = new QLabel(QObject::tr("&Color:"), &dialog);
    label->setBuddy(colors);
    grid->addWidget(label, row, 0);
    grid->addWidget(colors, row + 1, 0);
  }
  // Up to here `font` has only been read, which is what leaves it unchanged on Cancel.
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  font.face = chosen.family().toStdString();
  font.pointSize = chosen.pointSize();
  font.weight = chosen.weight();
  font.italic = chosen.italic();
  font.underline = chosen.underline();
  font.color = colors->currentData().toUInt();
  return true;
}

}  // namespace plat
