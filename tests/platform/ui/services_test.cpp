// Message boxes, common dialogs, clipboard and launching programs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

#include "platform/ui/clipboard.h"
#include "platform/ui/common_dialogs.h"
#include "platform/os/launch.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "support/test_support.h"

namespace {

using plat::Responder;

// Runs `action` on the modal window once the dialog under test is up.
void WhenModal(std::function<void(QWidget*)> action) {
  // Call this just before the code that opens the dialog: the permission is for one real dialog,
  // and the zero timer fires in that dialog's own event loop. Whatever the action captures by
  // reference must live until the dialog returns. The action has to close the window, or the test
  // would wait in it.
  Responder::AllowRealDialogOnce();
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      ADD_FAILURE() << "no modal window";
      return;
    }
    action(modal);
  });
}

TEST(MessageBoxTest, ScriptedAnswersAndRecords) {
  Responder r;
  // Answers are used in the order they are scripted, and each question is recorded with its text,
  // caption and type.
  r.MessageBox(plat::IDNO).MessageBox(plat::IDOK);
  EXPECT_EQ(plat::MessageBox("Save changes to a.htm?", "Parvelle", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION),
            plat::IDNO);
  EXPECT_EQ(plat::MessageBox("Done", "ERROR"), plat::IDOK);
  ASSERT_EQ(r.asked().size(), 2u);
  EXPECT_EQ(r.asked()[0].text, "Save changes to a.htm?");
  EXPECT_EQ(r.asked()[0].caption, "Parvelle");
  EXPECT_EQ(r.asked()[0].type, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
}

TEST(MessageBoxTest, AnswerWithAButtonTheBoxLacksFails) {
  std::vector<std::string> failures;
  Responder::SetFailureHook([&](const std::string& m) { failures.push_back(m); });
  {
    Responder r;
    r.MessageBox(plat::IDCANCEL);
    // A Yes/No box has no Cancel, so the scripted answer is reported and the box gives IDNO, as
    // Escape does for this type below. The answer still counts as used, which is why there is only
    // one failure and none for an unused answer.
    EXPECT_EQ(plat::MessageBox("Replace?", "Parvelle", plat::MB_YESNO), plat::IDNO);
  }
  // The collecting hook holds a reference to a local vector, so it is replaced before the test
  // ends.
  Responder::SetFailureHook([](const std::string& m) { ADD_FAILURE() << m; });
  EXPECT_EQ(failures.size(), 1u);
}

// Escape depends on the button set: it gives Cancel where there is one and No in a Yes/No box. The
// text contains markup and an ampersand to show that both are displayed as written.
TEST(MessageBoxTest, RealBoxShowsPlainTextAndMapsButtons) {
  const struct {
    unsigned type;
    QMessageBox::StandardButton press;   // NoButton: Escape
    int result;
  } cases[] = {
    {plat::MB_YESNOCANCEL, QMessageBox::No, plat::IDNO},
    {plat::MB_OKCANCEL, QMessageBox::Ok, plat::IDOK},
    {plat::MB_YESNO, QMessageBox::NoButton, plat::IDNO},
    {plat::MB_YESNOCANCEL, QMessageBox::NoButton, plat::IDCANCEL},
  };
  for (const auto& c : cases) {
    WhenModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      EXPECT_EQ(box->text(), "<i>a</i> & b");
      if (c.press == QMessageBox::NoButton) QTest::keyClick(box, Qt::Key_Escape);
      else box->button(c.press)->click();
    });
    EXPECT_EQ(plat::MessageBox("<i>a</i> & b", "Parvelle", c.type), c.result);
  }
}

TEST(FileDialogTest, WindowsFiltersBecomeQtFilters) {
  using V = std::vector<std::string>;
  // The filter text is a run of description and pattern pairs between bars. Semicolons become
  // spaces, "*.*" becomes "*", and the patterns in the description's own brackets are replaced,
  // not repeated.
  EXPECT_EQ(plat::QtNameFilters("HTML Files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*||"),
            (V{"HTML Files (*.htm *.html)", "All Files (*)"}));
  // One closing bar is enough, and the patterns are added in brackets when the description has
  // none.
  EXPECT_EQ(plat::QtNameFilters("GIF|*.gif|"), (V{"GIF (*.gif)"}));
  EXPECT_EQ(plat::QtNameFilters(""), V{});
  EXPECT_EQ(plat::QtNameFilters("Odd (*.x)"), V{});   // a description without patterns
}

TEST(FileDialogTest, DefaultExtension) {
  // WithDefaultExtension leaves alone a name that has an extension, even a different one such as
  // ".HTML", and a dot in a folder name does not count. WithTypeExtension is stricter: unless the
  // name already ends in that extension, in upper or lower case, it is added, so "v1.2" becomes
  // "v1.2.tem". An empty extension changes nothing in either.
  EXPECT_EQ(plat::WithDefaultExtension("/w/page", "htm"), "/w/page.htm");
  EXPECT_EQ(plat::WithDefaultExtension("/w/page.HTML", "htm"), "/w/page.HTML");
  EXPECT_EQ(plat::WithDefaultExtension("/w.d/page", "htm"), "/w.d/page.htm");
  EXPECT_EQ(plat::WithDefaultExtension("/w/page", ""), "/w/page");
  EXPECT_EQ(plat::WithTypeExtension("/w/v1.2", "tem"), "/w/v1.2.tem");
  EXPECT_EQ(plat::WithTypeExtension("/w/v1.TEM", "tem"), "/w/v1.TEM");
  EXPECT_EQ(plat::WithTypeExtension("/w/page", "tem"), "/w/page.tem");
  EXPECT_EQ(plat::WithTypeExtension("/w/page.x", ""), "/w/page.x");
}

const char* kPreviewTemplate = R"({
  "id": 9263, "caption": "", "size": [120, 90],
  "controls": [
    {"id": 1393, "kind": "static", "rect": [5, 5, 110, 8]},
    {"id": 1394, "kind": "ownerdraw-button", "rect": [5, 16, 60, 50]},
    {"id": 1395, "kind": "button", "text": "Preview", "rect": [70, 16, 45, 14], "styles": ["tabstop"]},
    {"id": 1398, "kind": "static", "rect": [5, 70, 110, 8]}
  ]})";

// An open dialog with a preview part, as the image commands use it.
class CPreviewDlg : public plat::FileDialog {
 public:
  // The template must be registered under the same id that SetTemplate is given, 9263, and before
  // the dialog is run. The first argument, true, makes this an open dialog.
  CPreviewDlg() : FileDialog(true, "", "", plat::OFN_HIDEREADONLY, "Images (*.gif)|*.gif|All Files (*.*)|*.*||") {
    EXPECT_TRUE(plat::RegisterDialogTemplate(kPreviewTemplate));
    SetTemplate(9263);
  }
  int changes = 0;
  bool inited = false;
  bool OnInitDialog() override {
    inited = true;
    // Each start-up goes through here, scripted or real, and the base class is called last to
    // finish it.
    SetTimer(1, 1000);
    return FileDialog::OnInitDialog();
  }
  void OnFileNameChange() override { ++changes; }
  void OnCommand(int id, int code) override {
    if (id == 1395 && code == plat::BN_CLICKED) {
      std::error_code ec;
      // The error_code form reports a missing file without throwing. It then returns the largest
      // value, to which adding 512 wraps round to 511, so the label shows 0 KB.
      const auto size = std::filesystem::file_size(GetPathName(), ec);
      SetDlgItemText(1393, "full color");
      // Adding half of 1024 first rounds to the nearest KB: for 1536 bytes, (1536 + 512) / 1024 =
      // 2, where plain division would give 1.
      SetDlgItemText(1398, "Size : " + std::to_string((size + 512) / 1024) + " KB");
      return;
    }
    FileDialog::OnCommand(id, code);
  }
};

TEST(FileDialogTest, ScriptedOpenRunsTheExtraControls) {
  pvtest::TempDir dir;
  const std::string file = (dir / "a.gif").string();
  pvtest::WriteFile(file, std::string(1536, 'x'));
  CPreviewDlg dlg;
  Responder r;
  // The callback runs with the scripted file already chosen, because the Preview button reads
  // GetPathName. Choosing it reports one name change, which is the count checked below.
  r.FileOpen(file, [](plat::FileDialog& f) {
    f.ClickButton(1395);
    EXPECT_EQ(f.GetDlgItemText(1398), "Size : 2 KB");
    EXPECT_EQ(f.GetDlgItemText(1393), "full color");
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_TRUE(dlg.inited);
  EXPECT_EQ(dlg.changes, 1);
  EXPECT_EQ(dlg.GetPathName(), file);
  EXPECT_EQ(dlg.GetFileExt(), "gif");
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].kind, plat::AskKind::FileOpen);
  EXPECT_EQ(r.asked()[0].caption, "Open");
}

TEST(FileDialogTest, ScriptedSaveAddsTheDefaultExtensionAndCancelGivesCancel) {
  plat::FileDialog save(false, "htm", "untitled");
  save.m_title = "Save Page As";
  Responder r;
  // The same object is run twice: the first answer types a name without an extension and gets
  // ".htm", the second cancels. The record keeps the proposed name "untitled" as the question's
  // text.
  r.FileSave("/tmp/x/page").Cancel(plat::AskKind::FileSave);
  EXPECT_EQ(save.DoModal(), plat::IDOK);
  EXPECT_EQ(save.GetPathName(), "/tmp/x/page.htm");
  EXPECT_EQ(save.DoModal(), plat::IDCANCEL);
  EXPECT_EQ(r.asked()[0].caption, "Save Page As");
  EXPECT_EQ(r.asked()[0].text, "untitled");
}

// Without a default extension, a bare name takes the chosen type's.
TEST(FileDialogTest, ScriptedSaveAddsTheChosenTypesExtensionToABareName) {
  // The filter index counts from 1. With several patterns, as in "*.jpg;*.jpeg", the first one
  // supplies the extension, while a name that has one already is kept whatever the type.
  struct Case {
    int filterIndex;
    const char* typed;
    const char* saved;
  } cases[] = {{1, "/tmp/x/notetpl", "/tmp/x/notetpl.tem"},
               {1, "/tmp/x/named.txt", "/tmp/x/named.txt"},
               {2, "/tmp/x/any", "/tmp/x/any"},  // "All Files (*.*)" names no extension
               {3, "/tmp/x/pic", "/tmp/x/pic.jpg"}};
  for (const Case& c : cases) {
    plat::FileDialog save(false, {}, {}, plat::OFN_HIDEREADONLY,
                          "Template Files (*.tem)|*.tem|All Files (*.*)|*.*|JPEG Files (*.jpg;*.jpeg)|*.jpg;*.jpeg||");
    Responder r;
    // The script changes the type as a user would in the open dialog, so the extension must be
    // worked out from the final index, after this callback.
    r.FileSave(c.typed, [&c](plat::FileDialog& d) { d.m_filterIndex = c.filterIndex; });
    EXPECT_EQ(save.DoModal(), plat::IDOK);
    EXPECT_EQ(save.GetPathName(), c.saved);
  }
}

TEST(FileDialogTest, RealDialogHoldsTheExtraControlsBesideTheList) {
  pvtest::TempDir dir;
  const std::string file = (dir / "b.gif").string();
  pvtest::WriteFile(file, "GIF89a");
  CPreviewDlg dlg;
  dlg.m_initialDir = dir.path().string();
  WhenModal([&](QWidget* modal) {
    auto* fd = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(fd, nullptr);
    // Requires the option to be set: Qt's own dialog is made of widgets that the extra controls
    // can join and that findChild can reach, which a system dialog does not offer.
    EXPECT_FALSE(fd->testOption(QFileDialog::DontUseNativeDialog) == false);
    QWidget* preview = fd->findChild<QWidget*>("c1395");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->window(), fd);
    EXPECT_GT(preview->parentWidget()->geometry().left(), fd->width() / 2);   // beside the list, on the right
    EXPECT_EQ(fd->nameFilters(), (QStringList{"Images (*.gif)", "All Files (*)"}));
    fd->selectFile(QString::fromStdString(file));
    EXPECT_EQ(dlg.GetPathName(), file);   // the preview reads the selection while the dialog runs
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(fd, "accept");
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.GetPathName(), file);
  EXPECT_EQ(dlg.m_filterIndex, 1);
}

// The extra controls come on top of the file dialog's own width: Look in,
// the file list and Files of type keep the room they have without them.
TEST(FileDialogTest, ExtraControlsLeaveTheFilePartItsWidth) {
  pvtest::TempDir dir;
  // These are the object names Qt gives to the parts of its own file dialog.
  const char* parts[] = {"lookInCombo", "treeView", "fileTypeCombo"};
  // Opens the dialog, measures the three parts while it is up and closes it. A missing part is
  // noted as 0 to keep the positions in step with parts, and the check for widths above 0 then
  // reports it.
  auto widths = [&](plat::FileDialog& dlg) {
    std::vector<int> out;
    dlg.m_initialDir = dir.path().string();
    WhenModal([&](QWidget* modal) {
      for (const char* name : parts) {
        auto* part = modal->findChild<QWidget*>(name);
        out.push_back(part ? part->width() : 0);
      }
      qobject_cast<QDialog*>(modal)->reject();
    });
    dlg.DoModal();
    return out;
  };
  plat::FileDialog plain(true, "", "", plat::OFN_HIDEREADONLY, "Images (*.gif)|*.gif|All Files (*.*)|*.*||");
  CPreviewDlg withPreview;
  const std::vector<int> alone = widths(plain), beside = widths(withPreview);
  ASSERT_EQ(beside.size(), std::size(parts));
  for (size_t i = 0; i < std::size(parts); ++i) {
    SCOPED_TRACE(parts[i]);
    EXPECT_GT(alone[i], 0);
    EXPECT_GE(beside[i], alone[i]);
  }
}

// The Size, Type and Date Modified columns are as wide as what they show:
// "606 bytes" is not cut to "606...tes".
TEST(FileDialogTest, DetailColumnsShowTheirWholeEntries) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "page.htm", std::string(606, 'p'));
  pvtest::WriteFile(dir / "picture.gif", "GIF89a");
  plat::FileDialog dlg(true, "", "", plat::OFN_HIDEREADONLY, "All Files (*.*)|*.*||");
  dlg.m_initialDir = dir.path().string();
  WhenModal([&](QWidget* modal) {
    auto* tree = modal->findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    // sizeHintForColumn is protected in QTreeView but public in its base class, hence the base
    // pointer.
    const QAbstractItemView* view = tree;   // the width the column's entries ask for
    auto fits = [&](int column) { return tree->header()->sectionSize(column) >= view->sizeHintForColumn(column); };
    // The file model reads the folder in the background, so the two files must be listed before
    // the columns have entries to measure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 2; }));
    // The widths follow the listing, which is read in the background.
    if (!QTest::qWaitFor([&] { return fits(1) && fits(2) && fits(3); }, 2000))
      for (int column = 1; column <= 3; ++column) {
        // Reached only when the wait has run out. Each column is then checked separately, so the
        // failure names the one that is too narrow.
        SCOPED_TRACE(column);
        EXPECT_GE(tree->header()->sectionSize(column), view->sizeHintForColumn(column));
      }
    qobject_cast<QDialog*>(modal)->reject();
  });
  dlg.DoModal();
}

// A folder typed in File name and entered with Enter is left for the file
// name typed next, in open and save dialogs alike.
TEST(FileDialogTest, AFolderTypedAndEnteredMakesWayForTheFileName) {
  pvtest::TempDir dir;
  std::filesystem::create_directories(dir / "pics");
  const std::string file = (dir / "pics" / "leaf.bmp").string();
  pvtest::WriteFile(file, "BM");
  struct Case {
    bool open;
    std::string folder;   // as typed
  };
  // The folder is given by its full path and by a name relative to the folder shown, and the save
  // dialog is covered as well.
  const Case cases[] = {{true, (dir / "pics").string()}, {true, "pics"}, {false, (dir / "pics").string()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    plat::FileDialog dlg(c.open, "", "", plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, "All Files (*.*)|*.*||");
    dlg.m_initialDir = dir.path().string();
    std::string typedAfterFolder, nothingTyped;
    WhenModal([&](QWidget* modal) {
      auto* fd = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(fd, nullptr);
      auto* fileName = fd->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(fileName, nullptr);
      fileName->setText(QString::fromStdString(c.folder));
      QMetaObject::invokeMethod(fd, "accept");   // what Enter in the field does
      // Entering a folder moves into it, empties the field and keeps the dialog open. If the text
      // stayed, the next name would be added to the end of the folder's.
      EXPECT_EQ(fd->directory().absolutePath().toStdString(), (dir / "pics").string());
      EXPECT_EQ(fileName->text().toStdString(), "");
      nothingTyped = dlg.GetPathName();   // the folder shown is no file
      QTest::keyClicks(fileName, "leaf.bmp");
      typedAfterFolder = dlg.GetPathName();
      // The dialog is cancelled because only what GetPathName reports while it is open matters
      // here. The results are therefore kept in variables outside the action.
      fd->reject();
    });
    dlg.DoModal();
    EXPECT_EQ(nothingTyped, "");
    EXPECT_EQ(typedAfterFolder, file);
  }
}

// Types into File name once the folder's files are listed, as a user does
// (typing selects the names the list shows).
void TypeWhenListed(QFileDialog* fd, const QString& text) {
  // An ASSERT leaves only this function, so the caller carries on after a failure here.
  auto* list = fd->findChild<QTreeView*>("treeView");
  ASSERT_NE(list, nullptr);
  // Two rows are enough: j1.jpg and j2.jpg match the first filter, and the .png files need not be
  // listed.
  EXPECT_TRUE(QTest::qWaitFor([list] { return list->model()->rowCount(list->rootIndex()) >= 2; }, 2000));
  QTest::keyClicks(fd->findChild<QLineEdit*>("fileNameEdit"), text);
}

// Names typed together in File name of a multiple-choice open dialog all
// come back in typed order, those the chosen filter does not list too; a
// typed name of no file keeps the dialog open with a word.
TEST(FileDialogTest, EveryNameTypedForSeveralFilesIsChosenWhateverTheFilter) {
  pvtest::TempDir dir;
  for (const char* name : {"j1.jpg", "j2.jpg", "skip1.png", "skip2.png"}) pvtest::WriteFile(dir / name, "x");
  // Several names are allowed but each must exist, so one missing file holds back the whole
  // choice.
  const unsigned flags = plat::OFN_ALLOWMULTISELECT | plat::OFN_FILEMUSTEXIST | plat::OFN_HIDEREADONLY;
  const char* filter = "Image Files (*.jpg;*.gif)|*.jpg;*.gif|All Files (*.*)|*.*||";
  // Names are typed in quotes with blanks between them. The cases mix listed and unlisted files,
  // use unlisted ones alone, and reverse the order of the listing to show that the typed order is
  // the one kept.
  struct Case {
    const char* typed;
    std::vector<std::string> chosen;  // file names in dir
  } cases[] = {
      {"\"j1.jpg\" \"skip1.png\" \"j2.jpg\" \"skip2.png\"", {"j1.jpg", "skip1.png", "j2.jpg", "skip2.png"}},
      {"\"skip1.png\" \"skip2.png\"", {"skip1.png", "skip2.png"}},
      {"\"j2.jpg\" \"j1.jpg\"", {"j2.jpg", "j1.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    plat::FileDialog dlg(true, "", "", flags, filter);
    dlg.m_initialDir = dir.path().string();
    std::vector<std::string> whileOpen;
    WhenModal([&](QWidget* modal) {
      auto* fd = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(fd, nullptr);
      TypeWhenListed(fd, c.typed);
      // The list must be complete before the dialog is accepted too, since code can ask for the
      // names while it is open.
      whileOpen = dlg.GetPathNames();
      QMetaObject::invokeMethod(fd, "accept");
    });
    ASSERT_EQ(dlg.DoModal(), plat::IDOK);
    std::vector<std::string> want;
    for (const std::string& name : c.chosen) want.push_back((dir / name).string());
    EXPECT_EQ(dlg.GetPathNames(), want);
    EXPECT_EQ(whileOpen, want);
  }

  plat::FileDialog dlg(true, "", "", flags, filter);
  dlg.m_initialDir = dir.path().string();
  bool stillOpen = false;
  std::string said;
  WhenModal([&](QWidget* modal) {
    auto* fd = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(fd, nullptr);
    TypeWhenListed(fd, "\"j1.jpg\" \"gone.png\"");
    // The second action has to be queued before accept is called: accept blocks in the message
    // box, and this timer fires in that box's event loop to read and close it. It also brings the
    // permission for one more real window.
    WhenModal([&](QWidget* box) {
      auto* message = qobject_cast<QMessageBox*>(box);
      ASSERT_NE(message, nullptr);
      said = message->text().toStdString();
      message->accept();
    });
    QMetaObject::invokeMethod(fd, "accept");
    // Read after accept has returned, when the message box is closed. Visible and not accepted
    // means that the user can still correct the name.
    stillOpen = fd->isVisible() && fd->result() != QDialog::Accepted;
    fd->reject();
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(said, (dir / "gone.png").string() + "\nFile not found.\nCheck the file name and try again.");
}

TEST(CommonDialogTest, ColourChooserKeepsCustomColours) {
  std::array<plat::ColorRef, 16> custom{};
  // Sixteen different greys, so that a slot which is lost or moved shows up: slot 5 starts as 5,
  // 5, 5.
  for (int i = 0; i < 16; ++i) custom[i] = plat::RGB(i, i, i);
  std::array<plat::ColorRef, 16> changed = custom;
  changed[5] = plat::RGB(1, 2, 3);
  plat::ColorRef color = plat::RGB(255, 0, 0);
  {
    Responder r;
    r.Cancel(plat::AskKind::Color).Color(plat::RGB(0, 128, 255), changed);
    // Cancelling leaves both the colour and the custom colours as they were. Only the accepted
    // answer that follows writes to them.
    EXPECT_FALSE(plat::ChooseColor(color, custom));
    EXPECT_EQ(color, plat::RGB(255, 0, 0));
    EXPECT_EQ(custom[5], plat::RGB(5, 5, 5));
    EXPECT_TRUE(plat::ChooseColor(color, custom));
    EXPECT_EQ(color, plat::RGB(0, 128, 255));
    EXPECT_EQ(custom, changed);
    // The record shows the colour the chooser started with, as hexadecimal red, green and blue.
    EXPECT_EQ(r.asked()[0].text, "#FF0000");
  }
  // The real chooser starts from the caller's colours and hands back the user's.
  WhenModal([](QWidget* modal) {
    auto* cd = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(cd, nullptr);
    // Custom colours in QColorDialog are static and shared by every instance, so the caller's
    // sixteen have to be copied in before it opens and copied back afterwards.
    EXPECT_EQ(QColorDialog::customColor(5), QColor(1, 2, 3));
    QColorDialog::setCustomColor(7, QColor(70, 80, 90));
    cd->setCurrentColor(QColor(10, 20, 30));
    cd->accept();
  });
  EXPECT_TRUE(plat::ChooseColor(color, custom));
  EXPECT_EQ(color, plat::RGB(10, 20, 30));
  EXPECT_EQ(custom[7], plat::RGB(70, 80, 90));
  EXPECT_EQ(custom[5], plat::RGB(1, 2, 3));
}

TEST(CommonDialogTest, FolderAndFontAnswers) {
  Responder r;
  plat::FontChoice chosen;
  chosen.face = "Courier New";
  chosen.pointSize = 12;
  chosen.weight = 700;
  chosen.color = plat::RGB(0, 0, 128);
  // An empty folder stands for Cancel: the second call returns false and the path from the first
  // call is kept.
  r.Folder("/tmp/out").Folder("").Font(chosen);
  std::string folder = "/tmp";
  EXPECT_TRUE(plat::BrowseForFolder("Select directory to copy to", folder));
  EXPECT_EQ(folder, "/tmp/out");
  EXPECT_FALSE(plat::BrowseForFolder("Select directory to copy to", folder));
  EXPECT_EQ(folder, "/tmp/out");
  plat::FontChoice font;
  EXPECT_TRUE(plat::ChooseFont(font));
  EXPECT_EQ(font.face, "Courier New");
  EXPECT_EQ(font.weight, 700);
  EXPECT_EQ(font.color, plat::RGB(0, 0, 128));
  EXPECT_EQ(r.asked()[0].caption, "Select directory to copy to");
}

plat::ClipboardImage TestImage() {
  plat::ClipboardImage image;
  image.width = 3;
  image.height = 2;
  // 3 x 2 pixels of three bytes make 18, with no padding between rows. The largest value is 17 x
  // 13 = 221, so each byte is different and a swapped row or channel is noticed.
  for (int i = 0; i < 18; ++i) image.bgrRows.push_back(static_cast<uint8_t>(i * 13));
  return image;
}

TEST(ClipboardTest, TextImageAndPrivateFormatRoundTrip) {
  // The text has a two-byte UTF-8 letter and a CR LF pair, and both must come back unchanged.
  ASSERT_TRUE(plat::SetClipboardText("<p>caf\xC3\xA9</p>\r\n"));
  EXPECT_EQ(plat::GetClipboardText(), "<p>caf\xC3\xA9</p>\r\n");
  EXPECT_FALSE(plat::ClipboardHasImage());

  const plat::ClipboardImage image = TestImage();
  ASSERT_TRUE(plat::SetClipboardImage(image));
  auto back = plat::GetClipboardImage();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->bgrRows, image.bgrRows);
  // Each set replaces the whole clipboard, so the image has removed the text and no private format
  // is present yet.
  EXPECT_FALSE(plat::ClipboardHasFormat("PV Image Layer"));

  // Zeros inside and bytes above 0x7F show that the data is kept by length and not handled as
  // text.
  const std::vector<uint8_t> layer = {0, 1, 2, 0xFF, 0, 0x80};
  // The private data and the picture go in with one call. Two calls would leave only the second.
  ASSERT_TRUE(plat::SetClipboardData({{"PV Image Layer", layer}}, &image));
  EXPECT_TRUE(plat::ClipboardHasFormat("PV Image Layer"));
  EXPECT_TRUE(plat::ClipboardHasImage());
  EXPECT_EQ(plat::GetClipboardData("PV Image Layer"), layer);
  EXPECT_FALSE(plat::GetClipboardData("Other Format").has_value());

  plat::ClipboardImage bad = image;
  // The size must match the dimensions: 5 bytes are too few for the 18 that 3 x 2 pixels need, so
  // nothing is set.
  bad.bgrRows.resize(5);
  EXPECT_FALSE(plat::SetClipboardImage(bad));
}

TEST(ClipboardTest, DibBytes) {
  const plat::ClipboardImage image = TestImage();
  const std::vector<uint8_t> dib = plat::DibFromImage(image);
  ASSERT_EQ(dib.size(), 40u + 2 * 12);   // rows padded from 9 to 12 bytes
  auto back = plat::ImageFromDib(dib);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->bgrRows, image.bgrRows);
  // The bottom row comes first in the bytes.
  EXPECT_EQ(dib[40], image.bgrRows[9]);

  // One byte short is enough to be refused, as the last row would otherwise be read past the end.
  std::vector<uint8_t> truncated(dib.begin(), dib.end() - 1);
  EXPECT_FALSE(plat::ImageFromDib(truncated).has_value());
  std::vector<uint8_t> huge = dib;
  // The width is stored low byte first, so these four bytes make 0x7FFFFFFF. The row size worked
  // out from it would overflow 32 bits, and the data must be refused before any memory is taken
  // for it.
  huge[4] = 0xFF; huge[5] = 0xFF; huge[6] = 0xFF; huge[7] = 0x7F;
  EXPECT_FALSE(plat::ImageFromDib(huge).has_value());
  EXPECT_FALSE(plat::ImageFromDib({1, 2, 3}).has_value());

  // 8 bits per pixel with a two-colour palette, one row of 2 pixels, top-down.
  std::vector<uint8_t> pal(dib.begin(), dib.begin() + 40);
  // Width 2, low byte first. The rest of the 40-byte header is reused, with the height, the bits
  // per pixel and the number of palette entries changed below.
  pal[4] = 2; pal[5] = pal[6] = pal[7] = 0;
  pal[8] = 0xFF; pal[9] = pal[10] = pal[11] = 0xFF;   // height -1
  pal[14] = 8;
  pal[32] = 2;
  // Palette entries are four bytes each: blue, green, red and one unused.
  for (uint8_t b : {10, 20, 30, 0, 40, 50, 60, 0}) pal.push_back(b);
  // The row has two indexes and two bytes that pad it to a multiple of four.
  for (uint8_t b : {1, 7, 0, 0}) pal.push_back(b);   // index 7 is out of the palette
  auto indexed = plat::ImageFromDib(pal);
  ASSERT_TRUE(indexed.has_value());
  // Index 1 gives 40, 50, 60. Index 7 is beyond the two entries and takes entry 0, which is 10,
  // 20, 30.
  EXPECT_EQ(indexed->bgrRows, (std::vector<uint8_t>{40, 50, 60, 10, 20, 30}));
}

TEST(LaunchTest, ArgumentsArriveExactlyWithoutAShell) {
  pvtest::TempDir dir;
  const auto script = dir / "echo-args.sh";
  const auto out = dir / "args.txt";
  // The script writes to a temporary name and renames it at the end, so the output file never
  // exists half written and finding it means that it is complete.
  pvtest::WriteFile(script,
                    "#!/bin/sh\n"
                    "out=\"$1\"; shift\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                    "mv \"$out.tmp\" \"$out\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // Each of these would be split, expanded or run by a shell. They must arrive as single
  // arguments, character for character.
  const std::vector<std::string> args = {"two words", "a;b && c", "$HOME", "`id`", "*", "'q' \"d\"", "|x>y"};
  // The output path goes first; the script takes it off with shift and prints only what follows.
  std::vector<std::string> all = {out.string()};
  all.insert(all.end(), args.begin(), args.end());
  ASSERT_TRUE(plat::LaunchProgram(script.string(), all));
  // LaunchProgram does not wait for the program to end, so the test looks for the file for up to
  // about 1000 x 10 ms.
  for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i) QTest::qWait(10);
  std::string expected;
  for (const auto& a : args) expected += a + "\n";
  EXPECT_EQ(pvtest::ReadFile(out), expected);

  // A program that cannot be started and an empty name both give false at once.
  EXPECT_FALSE(plat::LaunchProgram((dir / "missing").string(), {}));
  EXPECT_FALSE(plat::LaunchProgram("", {"x"}));
}

}  // namespace
