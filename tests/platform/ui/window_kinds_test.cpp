// Frameless centred dialogs, the file dialog's OK text, the print dialogs'
// scripted answers, and questions nobody answers under the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QScreen>
#include <QTimer>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/print_dialogs.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

using plat::AskKind;
using plat::Responder;

// Has to equal the id inside kPopupTemplate: the class hands over this number alone, and the
// template is registered apart from it.
constexpr int kPopup = 9310;
const char* kPopupTemplate = R"({
  "id": 9310, "caption": "", "styles": ["popup", "center"], "size": [40, 40],
  "controls": [ {"id": 1310, "kind": "ownerdraw-button", "rect": [7, 7, 24, 24]} ]})";

// Grows from the template's 40 by 40 to 300 by 200 while it is being initialised, so it has to be
// centred by its final size, not by the template's.
class PictureDlg : public plat::Dialog {
 public:
  PictureDlg() : Dialog(kPopup) {}
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    SetDialogSize({300, 200});   // as picture screens size themselves
    return true;
  }
};

TEST(DialogStyleTest, PopupHasNoTitleBarAndSitsInTheMiddleOfTheScreen) {
  ASSERT_TRUE(plat::RegisterDialogTemplate(kPopupTemplate));
  PictureDlg dlg;
  ASSERT_TRUE(dlg.Create());
  QWidget* w = plat::WidgetOf(dlg);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(w->size(), QSize(300, 200));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Growing from 40 to 300 wide with the top left corner held would move the centre by 130. The 2
  // leaves room for QRect::center() rounding to whole pixels.
  EXPECT_LE((w->frameGeometry().center() - screen.center()).manhattanLength(), 2);
  dlg.DestroyWindow();
}

TEST(DialogStyleTest, OrdinaryDialogKeepsItsCaptionAndUnknownStylesAreRefused) {
  ASSERT_TRUE(plat::RegisterDialogTemplate(R"({"id": 9311, "caption": "Plain", "size": [40, 40]})"));
  plat::Dialog plain(9311);
  ASSERT_TRUE(plain.Create());
  EXPECT_FALSE(plat::WidgetOf(plain)->windowFlags() & Qt::FramelessWindowHint);
  plain.DestroyWindow();
  // An unknown style name makes the whole registration fail rather than being skipped.
  EXPECT_FALSE(plat::RegisterDialogTemplate(R"({"id": 9312, "styles": ["sideways"], "size": [40, 40]})"));
}

TEST(FileDialogOkTextTest, OkButtonShowsTheGivenText) {
  // Set while the dialog runs (from OnInitDialog), as the batch converter does.
  class ConvertDlg : public plat::FileDialog {
   public:
    ConvertDlg() : FileDialog(true) {}
    bool OnInitDialog() override {
      FileDialog::OnInitDialog();
      SetOkButtonText("Convert");
      return true;
    }
  } dlg;
  QString shown;
  // OffscreenGuardTest below shows a file dialog being cancelled at once when nothing answers it;
  // this call lets the real one open, so that its label can be read.
  Responder::AllowRealDialogOnce();
  // The timer fires only once an event loop runs, here the one inside DoModal(), so it has to be
  // set before that call. The label is read before reject(), which ends DoModal() with IDCANCEL.
  QTimer::singleShot(0, [&] {
    auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(fd, nullptr);
    shown = fd->labelText(QFileDialog::Accept);
    fd->reject();
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
  EXPECT_EQ(shown, "Convert");
  EXPECT_EQ(dlg.GetOkButtonText(), "Convert");
}

TEST(PrintDialogTest, ScriptedAnswersChoosePdfFileRangeOrCancel) {
  Responder r;
  // Answers are used up in the order given: the two DoPrintDialog() calls below take the Print
  // answers, the two DoPrintSetupDialog() calls the others.
  r.Print("/tmp/x/out.pdf", 2, 5).Print("").PrintSetup(true).Cancel(AskKind::PrintSetup);
  plat::PrintRange range;
  range.maxPage = 9;
  ASSERT_TRUE(plat::DoPrintDialog(range));
  EXPECT_EQ(range.outputPath, "/tmp/x/out.pdf");
  EXPECT_EQ(range.fromPage, 2);
  EXPECT_EQ(range.toPage, 5);
  // The same range goes in again, so this also checks that the path from the first answer does not
  // linger.
  EXPECT_FALSE(plat::DoPrintDialog(range));
  EXPECT_EQ(range.outputPath, "");
  EXPECT_TRUE(plat::DoPrintSetupDialog());
  EXPECT_FALSE(plat::DoPrintSetupDialog());
  ASSERT_EQ(r.asked().size(), 4u);
  EXPECT_EQ(r.asked()[0].caption, "Print");
  EXPECT_EQ(r.asked()[0].maxPage, 9);
  EXPECT_EQ(r.asked()[2].kind, AskKind::PrintSetup);
  EXPECT_TRUE(r.Done());
  // Back to portrait for whoever prints next.
  Responder back;
  // Undoes the PrintSetup(true) above, as the orientation outlasts the Responder that scripted it.
  back.PrintSetup(false);
  plat::DoPrintSetupDialog();
}

// Without a responder every kind of question fails the test and is
// cancelled at once instead of waiting for a user who is not there.
TEST(OffscreenGuardTest, UnansweredQuestionsFailAndCancel) {
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  std::vector<std::string> failures;
  Responder::SetFailureHook([&](const std::string& m) { failures.push_back(m); });
  ASSERT_TRUE(plat::RegisterDialogTemplate(R"({"id": 9313, "caption": "Lonely", "size": [40, 40]})"));
  plat::Dialog dlg(9313);
  plat::FileDialog open(true);
  std::string folder = "/tmp";
  plat::ColorRef color = 0;
  std::array<plat::ColorRef, 16> custom{};
  plat::FontChoice font;
  plat::PrintRange range;
  // Each row asks one question, yields true if it came back cancelled, and names the words its
  // failure message must contain.
  const struct {
    const char* what;
    std::function<bool()> cancelled;
  } cases[] = {
      {"message box", [] { return plat::MessageBox("Save?", "P", plat::MB_YESNOCANCEL) == plat::IDCANCEL; }},
      {"dialog", [&] { return dlg.DoModal() == plat::IDCANCEL; }},
      {"file open dialog", [&] { return open.DoModal() == plat::IDCANCEL; }},
      {"folder picker", [&] { return !plat::BrowseForFolder("Pick", folder); }},
      {"colour chooser", [&] { return !plat::ChooseColor(color, custom); }},
      {"font chooser", [&] { return !plat::ChooseFont(font); }},
      {"print dialog", [&] { return !plat::DoPrintDialog(range); }},
      {"print setup dialog", [] { return !plat::DoPrintSetupDialog(); }},
  };
  for (const auto& c : cases) {
    // Emptied for each row, so that a size of 1 means exactly one message per question.
    failures.clear();
    EXPECT_TRUE(c.cancelled()) << c.what;
    ASSERT_EQ(failures.size(), 1u) << c.what;
    EXPECT_NE(failures[0].find(c.what), std::string::npos) << failures[0];
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Replaces the hook that refers to the local failures list, which is about to go.
  Responder::SetFailureHook([](const std::string& m) { ADD_FAILURE() << m; });
}

}  // namespace
