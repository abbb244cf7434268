// Every dialog the program shows fits its controls: each control's text fits
// its rectangle by the control's own size hint, no two controls overlap
// (but a group box and what it holds), and every control lies inside the
// dialog. Walks every template of res/dialogs and the dialogs built in code.
//
// With PV_DIALOG_PICTURES set to a folder, a PNG of every dialog is written
// there too (`make dialogs`), for a person to look them all over.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/notify_codes.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

std::string Name(const QWidget* w) {
  std::string name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  else if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  else if (auto* box = qobject_cast<const QGroupBox*>(w)) text = box->title();
  if (!text.isEmpty()) name += " \"" + text.toStdString() + "\"";
  return name;
}

// The room the control's text needs by the control's own size hint; an
// empty size when it shows no text of the template.
QSize TextRoom(const QWidget* w, QSize at) {
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty()) return {};
    if (!label->wordWrap()) return label->sizeHint();
    // The longest word, and the lines the text takes at the label's width.
    return {label->minimumSizeHint().width(), label->heightForWidth(at.width())};
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
    if (button->text().isEmpty()) return {};
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
      return w->sizeHint();
    // An owner-drawn button shows its text as a push button does.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
  }
  if (auto* box = qobject_cast<const QGroupBox*>(w)) return box->title().isEmpty() ? QSize() : box->sizeHint();
  return {};
}

bool IsGroupBox(const QWidget* w) { return qobject_cast<const QGroupBox*>(w) != nullptr; }

// A group box holds a control that lies inside its frame, below its title.
bool Holds(const QWidget* box, const QWidget* w) {
  if (!IsGroupBox(box)) return false;
  const QRect frame = box->geometry();
  const int titleBottom = frame.top() + box->fontMetrics().height();
  return frame.contains(w->geometry()) && w->geometry().top() >= titleBottom;
}

// The faults of the controls directly inside `root`, each naming the control.
std::vector<std::string> Faults(const QWidget* root, QRect bounds) {
  std::vector<std::string> faults;
  std::vector<const QWidget*> controls;
  for (const QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow()) controls.push_back(w);
  for (const QWidget* w : controls) {
    const QRect r = w->geometry();
    if (!bounds.contains(r)) faults.push_back(Name(w) + " lies outside the dialog");
    const QSize room = TextRoom(w, r.size());
    if (room.isValid() && (room.width() > r.width() || room.height() > r.height())) {
      std::ostringstream s;
      s << Name(w) << " needs " << room.width() << "x" << room.height() << " but has " << r.width() << "x"
        << r.height();
      faults.push_back(s.str());
    }
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const QWidget *a = controls[i], *b = controls[j];
      if (!a->geometry().intersects(b->geometry())) continue;
      if (Holds(a, b) || Holds(b, a)) continue;
      faults.push_back(Name(a) + " overlaps " + Name(b));
    }
  }
  return faults;
}

std::string Joined(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += "\n  " + f;
  return out;
}

// Shows the dialog offscreen and, when asked, keeps a picture of it.
void ShowAndPicture(QWidget* window, const std::string& fileName) {
  window->show();
  QApplication::processEvents();
  const char* folder = std::getenv("PV_DIALOG_PICTURES");
  if (!folder || !*folder) return;
  std::filesystem::create_directories(folder);
  window->grab().save(QString::fromStdString(std::string(folder) + "/" + fileName + ".png"));
}

struct TemplateFile {
  std::string name;   // file name in res/dialogs
  std::string json;
};

std::vector<TemplateFile> ProgramTemplates() {
  std::vector<TemplateFile> files;
  for (const auto& entry : std::filesystem::directory_iterator(PV_SOURCE_DIR "/res/dialogs")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    files.push_back({entry.path().filename().string(), text.str()});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return files;
}

TEST(DialogLayout, EveryTemplateFitsItsControls) {
  const std::vector<TemplateFile> files = ProgramTemplates();
  ASSERT_GT(files.size(), 90u);
  for (const TemplateFile& file : files) {
    std::string error;
    const auto t = plat::ParseDialogTemplate(file.json, &error);
    ASSERT_TRUE(t) << file.name << ": " << error;
    ASSERT_TRUE(plat::RegisterDialogTemplate(file.json)) << file.name;
    std::vector<std::string> faults;
    plat::Responder r;
    r.Dialog(t->id, [&](plat::Dialog& d) {
      QWidget* window = plat::WidgetOf(d);
      ShowAndPicture(window, file.name.substr(0, file.name.size() - 5));
      const plat::Size size = d.MapDialogUnits({t->cx, t->cy});
      faults = Faults(window, QRect(0, 0, size.cx, size.cy));
      return plat::IDCANCEL;
    });
    plat::Dialog dialog(t->id);
    dialog.DoModal();
    EXPECT_TRUE(faults.empty()) << file.name << " (" << t->caption << "):" << Joined(faults);
  }
}

// The frames wizard's sheet: its buttons and tabs are built in code, its
// pages from templates.
TEST(DialogLayout, PropertySheetFitsItsPages) {
  for (const bool plainButtons : {false, true}) {
    plat::PropertySheet sheet("New Frame Page");
    plat::PropertyPage two(219), three(220);
    if (plainButtons) sheet.m_bHasHelp = false, sheet.m_bNoApplyNow = true;
    sheet.AddPage(&two);
    sheet.AddPage(&three);
    std::vector<std::string> faults;
    plat::Responder r;
    r.Dialog(plat::kPropertySheetTemplateId, [&](plat::Dialog& d) {
      QWidget* window = plat::WidgetOf(d);
      ShowAndPicture(window, plainButtons ? "sheet_new_frame_page_plain" : "sheet_new_frame_page");
      faults = Faults(window, window->rect());
      auto* tabs = window->findChild<QTabWidget*>();
      for (int i = 0; tabs && i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        QWidget* page = tabs->widget(i);
        for (const std::string& f : Faults(page, page->rect()))
          faults.push_back("page " + tabs->tabText(i).toStdString() + ": " + f);
      }
      return plat::IDCANCEL;
    });
    sheet.DoModal();
    EXPECT_TRUE(faults.empty()) << "property sheet:" << Joined(faults);
  }
}

// A simple combo box shows its list under its edit field; a click in the
// list selects and notifies, and the list follows the combo's selection,
// visibility and state.
class SimpleComboDlg : public plat::Dialog {
 public:
  SimpleComboDlg() : plat::Dialog(9961) {
    EXPECT_TRUE(plat::RegisterDialogTemplate(R"({"id": 9961, "caption": "Simple", "size": [120, 100], "controls": [
      {"id": 1200, "kind": "combo-simple", "rect": [7, 7, 80, 80], "styles": ["tabstop"]},
      {"id": 1, "kind": "defbutton", "text": "OK", "rect": [90, 7, 25, 14]}]})"));
  }
  std::vector<std::pair<int, int>> commands;
  bool OnInitDialog() override {
    for (const char* s : {"Arial", "Courier", "Times"}) AddString(1200, s);
    return plat::Dialog::OnInitDialog();
  }
  void OnCommand(int id, int code) override {
    commands.emplace_back(id, code);
    plat::Dialog::OnCommand(id, code);
  }
};

TEST(DialogLayout, ASimpleComboShowsItsListUnderTheEditField) {
  SimpleComboDlg dlg;
  plat::Responder r;
  r.Dialog(9961, [&](plat::Dialog& d) {
    QWidget* window = plat::WidgetOf(d);
    window->show();
    QApplication::processEvents();
    auto* combo = window->findChild<QComboBox*>("c1200");
    auto* list = window->findChild<QListView*>("c1200list");
    EXPECT_TRUE(combo && list);
    if (!combo || !list) return plat::IDCANCEL;
    const plat::Size full = d.MapDialogUnits({80, 80});
    EXPECT_EQ(combo->height(), combo->sizeHint().height());
    EXPECT_EQ(list->geometry().top(), combo->geometry().bottom() + 1);
    EXPECT_EQ(list->geometry().bottom() - combo->geometry().top() + 1, full.cy);
    EXPECT_EQ(list->model()->rowCount(), 3);

    dlg.commands.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(d.GetCurSel(1200), 1);
    EXPECT_EQ(d.GetDlgItemText(1200), "Courier");
    EXPECT_EQ(dlg.commands, (std::vector<std::pair<int, int>>{{1200, plat::CBN_SELCHANGE}}));

    dlg.commands.clear();
    d.SetCurSel(1200, 2);
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_TRUE(dlg.commands.empty());
    d.ShowWindow(1200, false);
    EXPECT_TRUE(list->isHidden());
    d.ShowWindow(1200, true);
    EXPECT_FALSE(list->isHidden());
    d.EnableWindow(1200, false);
    EXPECT_FALSE(list->isEnabled());
    return plat::IDCANCEL;
  });
  dlg.DoModal();
  EXPECT_TRUE(r.Done());
}

// The common dialogs built in code: the file dialog with each template of
// extra controls beside its file list, and a message box.
TEST(DialogLayout, CommonDialogsHoldTheirControls) {
  for (const int extra : {263, 265, 267}) {
    plat::FileDialog files(true);
    files.SetTemplate(extra);
    std::vector<std::string> faults;
    bool seen = false;
    plat::Responder::AllowRealDialogOnce();
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* panel = dialog->findChild<QWidget*>("extraControls");
      ASSERT_NE(panel, nullptr);
      seen = true;
      ShowAndPicture(dialog, "file_dialog_" + std::to_string(extra));
      faults = Faults(panel, panel->rect());
      if (!dialog->rect().contains(QRect(panel->mapTo(dialog, QPoint(0, 0)), panel->size())))
        faults.push_back("the extra controls lie outside the file dialog");
      dialog->reject();
    });
    files.DoModal();
    EXPECT_TRUE(seen) << extra;
    EXPECT_TRUE(faults.empty()) << "file dialog with template " << extra << ":" << Joined(faults);
  }
  std::vector<std::string> faults;
  plat::Responder::AllowRealDialogOnce();
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    ShowAndPicture(box, "message_box");
    faults = Faults(box, box->rect());
    qobject_cast<QDialog*>(box)->reject();
  });
  plat::MessageBox("Save changes to a page with a rather long name, index-of-everything.htm?", "Parvelle",
                   plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
  EXPECT_TRUE(faults.empty()) << "message box:" << Joined(faults);
}

// A message box is wide enough for its whole caption, also when its message
// is short: the window manager would cut the caption otherwise.
TEST(DialogLayout, AMessageBoxShowsItsWholeCaption) {
  const std::string caption = "This is not a valid Web image file type";
  int width = 0, captionWidth = 0;
  plat::Responder::AllowRealDialogOnce();
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    QFont bold = box->font();
    bold.setBold(true);
    width = box->width();
    captionWidth = QFontMetrics(bold).horizontalAdvance(QString::fromStdString(caption));
    qobject_cast<QDialog*>(box)->reject();
  });
  plat::MessageBox("Resave as web image filetype?", caption, plat::MB_YESNO);
  ASSERT_GT(captionWidth, 0);
  EXPECT_GE(width, captionWidth + 100);
}

}  // namespace
