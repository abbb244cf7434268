// A thumbnail library in the running program: a new library gets image
// files through Add Multiple Items (one of them no image), shows their
// thumbnails above the report rows, is arranged, has a description edited in
// place, is saved and opens again the same; a picture of the window is kept
// as thumbnail_library.png when PV_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "imageeditor/image_doc.h"
#include "imagefiles/toolkit_image.h"
#include "app/main_frame.h"
#include "library/library_commands.h"
#include "library/thumb_dialogs.h"
#include "library/thumb_doc.h"
#include "page/editing/tokens.h"
#include "page/view/quorin_view.h"
#include "platform/archive/archive.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/menu.h"
#include "platform/framework/window_host.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/qt_ui.h"
#include "startup_fixture.h"

namespace {

void WriteSolid(const std::filesystem::path& path, const char* format, int width, int height, uint8_t red,
                uint8_t green, uint8_t blue);

class LibraryWindowTest : public apptest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetSetting("auto_open_welcome", 0);
    SetSetting("auto_open_source", 0);
    ASSERT_TRUE(Start());
  }

  // A new library holding `picture` at (32, 0), its window on the left of
  // the main window and the page's on the right, so a drag can go from one
  // to the other.
  CThumbDoc* OpenLibraryBeside(CQuorinView* page, const std::filesystem::path& picture) {
    // The page's first tick tiles the windows; it must have run before the
    // windows are placed, or it moves them in the middle of the test.
    if (!QTest::qWaitFor([page] { return page->m_Display.m_nTimerTicks > 0; }, 5000)) {
      ADD_FAILURE() << "the page view never ticked";
      return nullptr;
    }
    auto* library = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
    if (!library) {
      ADD_FAILURE() << "no library window";
      return nullptr;
    }
    EXPECT_EQ(library->AddItem(picture.string(), "", 32, 0), 0);
    library->UpdateAllViews(nullptr);
    auto* thumbs = apptest::ViewOf<CThumbView>(library);
    MainWindow()->resize(1000, 700);
    QApplication::processEvents();
    dynamic_cast<plat::ChildFrame*>(thumbs->GetParentFrame())->MoveWindow({0, 0, 450, 500});
    dynamic_cast<plat::ChildFrame*>(page->GetParentFrame())->MoveWindow({470, 0, 920, 500});
    QApplication::processEvents();
    return library;
  }

  // A saved page of one paragraph, "Hello world", beside a library holding
  // a picture of its folder.
  struct PageAndLibrary {
    plat::Document* pageDoc = nullptr;
    CQuorinView* page = nullptr;
    CThumbDoc* library = nullptr;
    CThumbView* thumbs = nullptr;
  };
  void OpenPageBesideLibrary(PageAndLibrary& w) {
    const auto folder = install / "myfiles";
    WriteSolid(folder / "pic.gif", "GIF", 16, 8, 255, 0, 0);
    pvtest::WriteFile(folder / "page.htm", "<html><body><p>Hello world</p></body></html>");
    w.pageDoc = app->OpenDocumentFile((folder / "page.htm").string());
    ASSERT_NE(w.pageDoc, nullptr);
    w.page = apptest::ViewOf<CQuorinView>(w.pageDoc);
    ASSERT_NE(w.page, nullptr);
    ASSERT_NO_FATAL_FAILURE(w.library = OpenLibraryBeside(w.page, folder / "pic.gif"));
    ASSERT_NE(w.library, nullptr);
    w.thumbs = apptest::ViewOf<CThumbView>(w.library);
  }
};

void WriteSolid(const std::filesystem::path& path, const char* format, int width, int height, uint8_t red,
                uint8_t green, uint8_t blue) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = blue;
    pixels[i + 1] = green;
    pixels[i + 2] = red;
  }
  std::vector<const uint8_t*> rows;
  for (int y = 0; y < height; ++y) rows.push_back(pixels.data() + static_cast<size_t>(y) * width * 3);
  ASSERT_TRUE(plat::WriteImage(path.string(), format, rows.data(), width, height, std::string(format) == "GIF" ? 8 : 24));
}

// Answers the item properties dialog with this file and description (OK).
plat::Responder::DialogAction FillItem(std::string file, std::string description) {
  return [file, description](plat::Dialog& d) {
    d.SetDlgItemText(CThumberyItemPropertiesDlg::IDC_FILENAME, file);
    d.SetDlgItemText(CThumberyItemPropertiesDlg::IDC_DESCRIPTION, description);
    return plat::IDOK;
  };
}

// Answers the progress window by running its ticks to the end.
plat::Responder::DialogAction RunToTheEnd() {
  return [](plat::Dialog& d) {
    while (!d.IsEnded()) d.OnTimer(1);
    return 0;
  };
}

// Clicks row `row` of the report list as the user does.
void ClickReportRow(CReportView& report, int row) {
  auto* tree = qobject_cast<QTreeWidget*>(plat::WidgetOf(report.GetListCtrl()));
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(tree->topLevelItem(row), nullptr);
  const QPoint at = tree->visualItemRect(tree->topLevelItem(row)).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
}

// The items the document holds selected.
std::vector<int> SelectedItems(const CThumbDoc& doc) {
  std::vector<int> items;
  for (int i = 0; i < doc.Count(); ++i)
    if (doc.m_Selected[i]) items.push_back(i);
  return items;
}

TEST_F(LibraryWindowTest, BuildArrangeDescribeSaveAndReopenALibrary) {
  pvtest::TempDir pictures;
  WriteSolid(pictures / "red.bmp", "BMP", 640, 480, 255, 0, 0);
  WriteSolid(pictures / "blue.jpg", "JPEG", 300, 200, 0, 0, 255);
  WriteSolid(pictures / "green.tif", "TIFF", 50, 100, 0, 255, 0);
  pvtest::WriteFile(pictures / "readme.txt", "no picture here");
  pvtest::WriteFile(pictures / "shot.png", std::string("\x89PNG\r\n\x1a\n", 8) + "a picture of a kind not read");
  const std::string notAnImage = (pictures / "readme.txt").string();
  const std::string png = (pictures / "shot.png").string();

  auto* doc = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* thumbs = apptest::ViewOf<CThumbView>(doc);
  auto* report = apptest::ViewOf<CReportView>(doc);
  ASSERT_TRUE(thumbs && report);
  auto* frame = dynamic_cast<CSplitterFrame*>(thumbs->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  QMainWindow* w = MainWindow();
  ASSERT_NE(w, nullptr);
  w->resize(1000, 760);
  frame->MoveWindow({0, 0, 900, 600});
  QApplication::processEvents();

  {
    plat::Responder r;
    r.FileOpen(std::vector<std::string>{(pictures / "red.bmp").string(), notAnImage, png,
                                        (pictures / "blue.jpg").string(), (pictures / "green.tif").string()});
    r.Dialog(IDD_THUMB_PROGRESS, RunToTheEnd());
    r.MessageBox(plat::IDOK);
    EXPECT_TRUE(frame->SendCommand(ID_LIB_ADD_MULTIPLE));
    EXPECT_TRUE(r.Done());
    // The files that were skipped are named together, each with its reason.
    ASSERT_EQ(r.asked().size(), 3u);
    EXPECT_EQ(r.asked()[2].text, "2 of 5 files were not added:\n" + notAnImage +
                                     ": not an image file of a type the library can read\n" + png +
                                     ": not an image file of a type the library can read\n\n"
                                     "Files of these types can be added: BMP, EPS, GIF, JPG, PCX, TGA and TIF.");
  }
  ASSERT_EQ(doc->Count(), 3);
  EXPECT_EQ(doc->m_TypeNames, (std::vector<std::string>{"bmp file", "jpeg file", "tiff file"}));
  EXPECT_EQ(doc->m_WidthTexts, (std::vector<std::string>{"640", "300", "50"}));
  EXPECT_TRUE(doc->IsModified());

  plat::ListCtrl& list = report->GetListCtrl();
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemText(1, 3), "jpeg file");
  EXPECT_EQ(list.GetItemText(2, 1), "50");
  EXPECT_EQ(list.GetSelectedCount(), 3);  // new items come selected

  // Arrange in the thumbnail pane's width: one row.
  EXPECT_TRUE(frame->SendCommand(ID_LIB_ARRANGE));
  EXPECT_EQ(doc->m_ItemX, (std::vector<int>{32, 160, 288}));
  EXPECT_EQ(doc->m_ItemY, (std::vector<int>{0, 0, 0}));

  // Clicking the blue thumbnail selects it alone, in the report too.
  thumbs->OnLButtonDown(0, {170, 10});
  thumbs->OnLButtonUp(0, {170, 10});
  EXPECT_EQ(doc->m_Selected, (std::vector<uint16_t>{0, 1, 0}));
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(list.GetNextItem(-1, plat::LVNI_SELECTED), 1);
  EXPECT_TRUE(frame->IsCommandEnabled(ID_LIB_PROPERTIES));

  // The description of the red picture typed into the report row.
  auto* tree = qobject_cast<QTreeWidget*>(plat::WidgetOf(list));
  ASSERT_NE(tree, nullptr);
  tree->editItem(tree->topLevelItem(0), 0);
  QApplication::processEvents();
  auto* editor = tree->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("Red squares");
  // Delete while typing takes a character, not the item.
  editor->setFocus();
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClick(editor, Qt::Key_Home);
  QTest::keyClick(editor, Qt::Key_Delete);
  QTest::keyClicks(editor, "R");
  QApplication::processEvents();
  EXPECT_EQ(doc->Count(), 3);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(doc->m_Descriptions[0], "Red square");

  // The thumbnails are drawn in the upper pane: the red one at its place.
  QApplication::processEvents();
  QPixmap shot = w->grab();
  ASSERT_FALSE(shot.isNull());
  pvtest::TempDir temp;
  const char* keep = std::getenv("PV_SCREENSHOT_DIR");
  const QString dir = keep && *keep ? QString::fromLocal8Bit(keep) : QString::fromStdString(temp.path().string());
  EXPECT_TRUE(shot.save(dir + "/thumbnail_library.png"));

  // File > Save asks for a name; the library is no longer modified.
  const std::string saved = (install / "myfiles/pictures.ilb").string();
  {
    plat::Responder r;
    r.FileSave(saved);
    EXPECT_TRUE(frame->SendCommand(plat::ID_FILE_SAVE));
    EXPECT_TRUE(r.Done());
  }
  EXPECT_FALSE(doc->IsModified());
  const ThumbLibrary before = *doc;
  doc->OnCloseDocument();
  QApplication::processEvents();

  auto* reopened = dynamic_cast<CThumbDoc*>(app->OpenDocumentFile(saved));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->m_Paths, before.m_Paths);
  EXPECT_EQ(reopened->m_Descriptions, (std::vector<std::string>{"Red square", "", ""}));
  EXPECT_EQ(reopened->m_ItemX, before.m_ItemX);
  EXPECT_EQ(reopened->m_Selected, before.m_Selected);
  EXPECT_EQ(reopened->m_Thumbnails, before.m_Thumbnails);
  EXPECT_EQ(reopened->m_LastX, 160);  // the item clicked last
  auto* reopenedReport = apptest::ViewOf<CReportView>(reopened);
  ASSERT_NE(reopenedReport, nullptr);
  EXPECT_EQ(reopenedReport->GetListCtrl().GetItemText(0, 0), "Red square");
  reopened->OnCloseDocument();
}

// The selection is the document's: both views show it (also right after a
// library opens), a click on a report row selects that row alone, and
// Delete and Open Item take exactly the items shown selected.
TEST_F(LibraryWindowTest, AClickOnAReportRowSelectsItAloneAndTheCommandsTakeOnlyIt) {
  pvtest::TempDir pictures;
  std::vector<std::string> files;
  for (const char* name : {"one.bmp", "two.bmp", "three.bmp"}) {
    WriteSolid(pictures / name, "BMP", 40, 30, 200, 100, 0);
    files.push_back((pictures / name).string());
  }
  auto* doc = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* report = apptest::ViewOf<CReportView>(doc);
  ASSERT_NE(report, nullptr);
  auto* frame = dynamic_cast<CSplitterFrame*>(report->GetParentFrame());
  MainWindow()->resize(1000, 760);
  frame->MoveWindow({0, 0, 900, 600});
  QApplication::processEvents();
  {
    plat::Responder r;
    r.FileOpen(files);
    r.Dialog(IDD_THUMB_PROGRESS, RunToTheEnd());
    ASSERT_TRUE(frame->SendCommand(ID_LIB_ADD_MULTIPLE));
  }
  ASSERT_EQ(doc->Count(), 3);
  EXPECT_EQ(SelectedItems(*doc), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(report->SelectedRows(), (std::vector<int>{0, 1, 2}));
  const std::string saved = (install / "myfiles/three.ilb").string();
  {
    plat::Responder r;
    r.FileSave(saved);
    ASSERT_TRUE(frame->SendCommand(plat::ID_FILE_SAVE));
  }

  // The second row clicked: it alone is selected, and Delete takes it alone.
  ASSERT_NO_FATAL_FAILURE(ClickReportRow(*report, 1));
  EXPECT_EQ(report->SelectedRows(), (std::vector<int>{1}));
  EXPECT_EQ(SelectedItems(*doc), (std::vector<int>{1}));
  EXPECT_TRUE(frame->SendCommand(ID_LIB_DELETE));
  EXPECT_EQ(doc->m_Paths, (std::vector<std::string>{files[0], files[2]}));
  EXPECT_TRUE(report->SelectedRows().empty());
  doc->SetModifiedFlag(false);
  doc->OnCloseDocument();
  QApplication::processEvents();

  // Opened again: the rows show the selection the thumbnails show.
  doc = dynamic_cast<CThumbDoc*>(app->OpenDocumentFile(saved));
  ASSERT_NE(doc, nullptr);
  report = apptest::ViewOf<CReportView>(doc);
  auto* thumbs = apptest::ViewOf<CThumbView>(doc);
  ASSERT_TRUE(report && thumbs);
  frame = dynamic_cast<CSplitterFrame*>(report->GetParentFrame());
  frame->MoveWindow({0, 0, 900, 600});
  QApplication::processEvents();
  ASSERT_EQ(SelectedItems(*doc), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(report->SelectedRows(), (std::vector<int>{0, 1, 2}));

  ASSERT_NO_FATAL_FAILURE(ClickReportRow(*report, 1));
  EXPECT_EQ(report->SelectedRows(), (std::vector<int>{1}));
  EXPECT_EQ(SelectedItems(*doc), (std::vector<int>{1}));
  EXPECT_TRUE(frame->IsCommandEnabled(ID_LIB_PROPERTIES));
  const size_t before = app->GetDocManager().GetDocuments().size();
  EXPECT_TRUE(frame->SendCommand(ID_LIB_OPEN_ITEM));
  EXPECT_EQ(app->GetDocManager().GetDocuments().size(), before + 1);
  frame->MDIActivate();
  QApplication::processEvents();
  EXPECT_TRUE(frame->SendCommand(ID_LIB_DELETE));
  EXPECT_EQ(doc->m_Paths, (std::vector<std::string>{files[0], files[2]}));

  // A press on a thumbnail shows its row alone selected at once, whatever
  // the drag then does.
  doc->m_Selected = {1, 1};
  doc->UpdateAllViews(nullptr);
  thumbs->OnLButtonDown(0, {doc->m_ItemX[0] + 5, doc->m_ItemY[0] + 5});
  EXPECT_EQ(SelectedItems(*doc), (std::vector<int>{0}));
  EXPECT_EQ(report->SelectedRows(), (std::vector<int>{0}));
  thumbs->OnCancelMode();
  doc->SetModifiedFlag(false);
  doc->OnCloseDocument();
}

// Two pictures of one name in different folders: the File Name column
// shortens both paths alike, and each cell's tip gives its whole path.
TEST_F(LibraryWindowTest, TheFileNameColumnTellsPicturesOfOneNameApart) {
  pvtest::TempDir pictures;
  std::vector<std::string> files;
  for (const char* name : {"a/b/beach.jpg", "c/d/beach.jpg"}) {
    std::filesystem::create_directories((pictures / name).parent_path());
    WriteSolid(pictures / name, "JPEG", 40, 30, 0, 100, 200);
    files.push_back((pictures / name).string());
  }
  auto* doc = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* report = apptest::ViewOf<CReportView>(doc);
  ASSERT_NE(report, nullptr);
  {
    plat::Responder r;
    r.FileOpen(files);
    r.Dialog(IDD_THUMB_PROGRESS, RunToTheEnd());
    ASSERT_TRUE(report->GetParentFrame()->SendCommand(ID_LIB_ADD_MULTIPLE));
  }
  ASSERT_EQ(doc->Count(), 2);
  auto* rows = qobject_cast<QTreeWidget*>(plat::WidgetOf(report->GetListCtrl()));
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->topLevelItemCount(), 2);
  EXPECT_EQ(rows->topLevelItem(0)->text(4), rows->topLevelItem(1)->text(4));
  std::vector<std::string> tips;
  for (int row = 0; row < 2; ++row) tips.push_back(rows->topLevelItem(row)->toolTip(4).toStdString());
  std::sort(tips.begin(), tips.end());
  EXPECT_EQ(tips, files);
  doc->SetModifiedFlag(false);
  doc->OnCloseDocument();
}

// The filter of Add Multiple Items offers EPS files; one chosen there is
// read (through Ghostscript) and added like any other picture.
TEST_F(LibraryWindowTest, AnEpsFileChosenInAddMultipleItemsIsAdded) {
  pvtest::TempDir pictures;
  WriteSolid(pictures / "sun.eps", "EPS", 40, 30, 255, 200, 0);
  auto* doc = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* frame = dynamic_cast<CSplitterFrame*>(apptest::ViewOf<CThumbView>(doc)->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  plat::Responder r;
  r.FileOpen(std::vector<std::string>{(pictures / "sun.eps").string()});
  r.Dialog(IDD_THUMB_PROGRESS, RunToTheEnd());
  EXPECT_TRUE(frame->SendCommand(ID_LIB_ADD_MULTIPLE));
  EXPECT_TRUE(r.Done());
  ASSERT_EQ(doc->Count(), 1);
  EXPECT_EQ(doc->m_TypeNames[0], "eps file");
  EXPECT_FALSE(doc->m_WidthTexts[0].empty());
}

// Add Multiple Items with endless EPS files: one that runs past the time
// limit is named with that reason, not as no image; Escape while one runs
// stops the whole adding at once, and the files it did not reach are named
// as such.
TEST_F(LibraryWindowTest, EndlessEpsFilesInAddMultipleItemsAreNamedForWhatStoppedThem) {
  pvtest::TempDir pictures;
  // Each file's bytes its own: a run that ended by its time is kept for the
  // same bytes.
  std::vector<std::string> files;
  for (const std::string name : {"long.eps", "a.eps", "b.eps", "c.eps"}) {
    files.push_back((pictures / name).string());
    pvtest::WriteFile(files.back(), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n% " + name +
                                        "\n{ } loop\nshowpage\n");
  }
  const std::string endless = files.front();
  files.erase(files.begin());
  const plat::ImagingLimits saved = plat::GetImagingLimits();
  plat::ImagingLimits shortLimit = saved;
  shortLimit.postScriptSeconds = 3;
  plat::SetImagingLimits(shortLimit);
  auto* doc = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* frame = dynamic_cast<CSplitterFrame*>(apptest::ViewOf<CThumbView>(doc)->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  const std::string types = "\n\nFiles of these types can be added: BMP, EPS, GIF, JPG, PCX, TGA and TIF.";
  {
    plat::Responder r;
    r.FileOpen(std::vector<std::string>{endless});
    r.Dialog(IDD_THUMB_PROGRESS, RunToTheEnd());
    r.MessageBox(plat::IDOK);
    EXPECT_TRUE(frame->SendCommand(ID_LIB_ADD_MULTIPLE));
    EXPECT_TRUE(r.Done());
    ASSERT_EQ(r.asked().size(), 3u);
    EXPECT_EQ(r.asked()[2].text, "1 of 1 files were not added:\n" + endless +
                                     ": its PostScript program ran longer than 3 seconds and was stopped" + types);
  }
  {
    plat::Responder r;
    r.FileOpen(files);
    // Escape, pressed again and again until the adding ends, comes while the
    // first file's program runs.
    QTimer escapes;
    QObject::connect(&escapes, &QTimer::timeout, [] {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(MainWindow(), &escape);
    });
    r.Dialog(IDD_THUMB_PROGRESS, [&](plat::Dialog& d) {
      escapes.start(200);
      return RunToTheEnd()(d);
    });
    r.MessageBox(plat::IDOK);
    EXPECT_TRUE(frame->SendCommand(ID_LIB_ADD_MULTIPLE));
    escapes.stop();
    EXPECT_TRUE(r.Done());
    ASSERT_EQ(r.asked().size(), 3u);
    EXPECT_EQ(r.asked()[2].text, "3 of 3 files were not added:\n" + files[0] + ": its reading was stopped\n" +
                                     files[1] + ": the adding was stopped before it\n" + files[2] +
                                     ": the adding was stopped before it" + types);
  }
  plat::SetImagingLimits(saved);
  EXPECT_EQ(doc->Count(), 0);
  doc->OnCloseDocument();
}

// An EPS file the user chose opens as File > Open opens it: a library item
// added from it (Edit > Open Item), the recent-file entry its opening left
// (which stays in the list), the file dropped on the main window. A read
// not made for the user's own choice runs no PostScript file.
TEST_F(LibraryWindowTest, AnEpsTheUserChoseOpensAsFileOpenOpensIt) {
  pvtest::TempDir pictures;
  const auto eps = pictures / "sun.eps";
  WriteSolid(eps, "EPS", 40, 30, 255, 200, 0);
  auto takeOpened = [&]() -> int {
    int width = 0;
    for (plat::Document* d : Documents())
      if (auto* image = dynamic_cast<CImageDoc*>(d); image && image->GetPathName() == eps.string()) {
        width = image->m_imageWidth;
        image->OnCloseDocument();
        break;
      }
    return width;
  };
  plat::Responder noQuestions;

  auto* library = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_NE(library, nullptr);
  // As Add Multiple Items reads the files chosen in its dialog.
  ASSERT_EQ(library->AddItem(eps.string(), "", 32, 0, nullptr, plat::PostScriptRead::Run), 0);
  library->m_Selected.assign(1, 1);
  library->UpdateAllViews(nullptr);
  auto* frame = dynamic_cast<CSplitterFrame*>(apptest::ViewOf<CThumbView>(library)->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->SendCommand(ID_LIB_OPEN_ITEM));
  EXPECT_EQ(takeOpened(), 40) << "Edit > Open Item";

  const auto& recent = app->GetDocManager().GetRecentFiles();
  ASSERT_FALSE(recent.empty());
  ASSERT_EQ(recent.front(), eps.string());
  EXPECT_TRUE(app->GetMainFrame()->SendCommand(plat::ID_FILE_MRU_FILE1));
  EXPECT_EQ(takeOpened(), 40) << "the recent-file entry";
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.front(), eps.string());

  app->GetMainFrame()->OnDropFiles({eps.string()}, {20, 20});
  EXPECT_EQ(takeOpened(), 40) << "a dropped file";
  EXPECT_TRUE(noQuestions.Done());

  const auto other = pictures / "moon.eps";
  WriteSolid(other, "EPS", 20, 10, 200, 200, 200);
  ToolkitFileInformation info;
  EXPECT_EQ(ToolkitFileInfo(eps.string(), info, plat::PostScriptRead::Run), 1);
  EXPECT_EQ(ToolkitFileInfo(other.string(), info), 0);
  EXPECT_EQ(ImageFileProblem(other.string()),
            "PostScript pictures are read only from a file the user opens (File > Open, a recent file, a library "
            "item or a dropped file), not from a page's pictures");
  library->OnCloseDocument();
}

// Refresh Library names a picture deleted since it was added as missing,
// and one that is there but no picture any more as no image file; both
// items stay as they were.
TEST_F(LibraryWindowTest, RefreshLibrarySaysWhichPicturesAreMissing) {
  pvtest::TempDir pictures;
  const std::string gone = (pictures / "gone.bmp").string(), spoilt = (pictures / "spoilt.bmp").string();
  WriteSolid(gone, "BMP", 20, 20, 0, 0, 255);
  WriteSolid(spoilt, "BMP", 20, 20, 0, 255, 0);
  auto* doc = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->AddItem(gone, "", 32, 0), 0);
  ASSERT_EQ(doc->AddItem(spoilt, "", 160, 0), 1);
  doc->UpdateAllViews(nullptr);
  auto* frame = dynamic_cast<CSplitterFrame*>(apptest::ViewOf<CThumbView>(doc)->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  std::filesystem::remove(gone);
  pvtest::WriteFile(spoilt, "no picture now");

  plat::Responder r;
  r.Dialog(IDD_THUMB_PROGRESS, RunToTheEnd());
  r.MessageBox(plat::IDOK).MessageBox(plat::IDOK);
  ASSERT_TRUE(frame->SendCommand(ID_LIB_REFRESH));
  EXPECT_TRUE(r.Done());
  ASSERT_EQ(r.asked().size(), 3u);
  EXPECT_EQ(r.asked()[1].text, "The file \"" + gone + "\" is missing");
  EXPECT_EQ(r.asked()[2].text, "The file \"" + spoilt + "\" is not an image file");
  EXPECT_EQ(doc->m_Paths, (std::vector<std::string>{gone, spoilt}));
  EXPECT_EQ(doc->m_WidthTexts, (std::vector<std::string>{"20", "20"}));
  doc->SetModifiedFlag(false);
  doc->OnCloseDocument();
}

TEST_F(LibraryWindowTest, ADamagedLibraryIsRefusedWithAMessage) {
  const auto path = install / "myfiles/broken.ilb";
  pvtest::WriteFile(path, std::string("\x02\x00\x01" "a", 4));
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  EXPECT_EQ(app->OpenDocumentFile(path.string()), nullptr);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "The file \"" + path.string() + "\" is not a valid Thumbery library and cannot be opened.");
}

TEST_F(LibraryWindowTest, AThumbnailDraggedIntoAnotherLibraryWindowIsCopiedThere) {
  pvtest::TempDir pictures;
  WriteSolid(pictures / "red.bmp", "BMP", 64, 64, 255, 0, 0);
  auto* source = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  auto* target = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_TRUE(source && target);
  ASSERT_EQ(source->AddItem((pictures / "red.bmp").string(), "red", 32, 0), 0);
  source->UpdateAllViews(nullptr);
  auto* from = apptest::ViewOf<CThumbView>(source);
  auto* to = apptest::ViewOf<CThumbView>(target);
  MainWindow()->resize(1000, 700);
  QApplication::processEvents();
  dynamic_cast<plat::ChildFrame*>(from->GetParentFrame())->MoveWindow({0, 0, 450, 500});
  dynamic_cast<plat::ChildFrame*>(to->GetParentFrame())->MoveWindow({470, 0, 920, 500});
  QApplication::processEvents();

  from->OnLButtonDown(0, {40, 10});
  // The cursor over the other window's thumbnail pane, in this view's terms.
  const plat::Point over = from->ScreenToClient(to->ClientToScreen({100, 100}));
  from->OnMouseMove(0, over);
  EXPECT_EQ(from->m_DropView, to);
  EXPECT_TRUE(to->m_bShowDragRect);
  from->OnLButtonUp(0, over);
  EXPECT_FALSE(to->m_bShowDragRect);
  ASSERT_EQ(target->Count(), 1);
  EXPECT_EQ(target->m_Paths, source->m_Paths);
  EXPECT_EQ(target->m_Descriptions[0], "red");
  EXPECT_EQ((plat::Point{target->m_ItemX[0], target->m_ItemY[0]}), (plat::Point{92, 90}));
  EXPECT_EQ(source->Count(), 1);
  // The target's report lists the copy.
  EXPECT_EQ(apptest::ViewOf<CReportView>(target)->GetListCtrl().GetItemCount(), 1);
  source->SetModifiedFlag(false);
  target->SetModifiedFlag(false);
  source->OnCloseDocument();
  target->OnCloseDocument();
}

TEST_F(LibraryWindowTest, NewItemPropertiesOpenDeleteAndUndoThroughTheCommands) {
  pvtest::TempDir pictures;
  WriteSolid(pictures / "one.bmp", "BMP", 20, 20, 255, 255, 0);
  WriteSolid(pictures / "two.jpg", "JPEG", 80, 40, 0, 128, 255);
  auto* doc = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* frame = dynamic_cast<CSplitterFrame*>(apptest::ViewOf<CThumbView>(doc)->GetParentFrame());
  frame->MoveWindow({0, 0, 600, 500});
  QApplication::processEvents();

  {
    plat::Responder r;
    r.Dialog(CThumberyItemPropertiesDlg::IDD, FillItem((pictures / "one.bmp").string(), "yellow"));
    EXPECT_TRUE(frame->SendCommand(ID_LIB_NEW_ITEM));
    EXPECT_EQ(r.asked().at(0).caption, "Thumbery Item Properties");
  }
  ASSERT_EQ(doc->Count(), 1);
  EXPECT_EQ((plat::Point{doc->m_ItemX[0], doc->m_ItemY[0]}), (plat::Point{32, 0}));
  EXPECT_EQ(doc->m_Descriptions[0], "yellow");

  // Item Properties shows the one selected item and reads the new file.
  EXPECT_TRUE(frame->IsCommandEnabled(ID_LIB_PROPERTIES));
  {
    plat::Responder r;
    r.Dialog(CThumberyItemPropertiesDlg::IDD, [&](plat::Dialog& d) {
      EXPECT_EQ(d.GetDlgItemText(CThumberyItemPropertiesDlg::IDC_FILENAME), (pictures / "one.bmp").string());
      d.SetDlgItemText(CThumberyItemPropertiesDlg::IDC_FILENAME, (pictures / "two.jpg").string());
      return plat::IDOK;
    });
    EXPECT_TRUE(frame->SendCommand(ID_LIB_PROPERTIES));
  }
  EXPECT_EQ(doc->m_WidthTexts[0], "80");
  EXPECT_EQ(doc->m_TypeNames[0], "jpeg file");
  EXPECT_EQ(doc->m_Descriptions[0], "yellow");

  // Open Item opens the picture in the image editor.
  const size_t before = app->GetDocManager().GetDocuments().size();
  EXPECT_TRUE(frame->SendCommand(ID_LIB_OPEN_ITEM));
  EXPECT_EQ(app->GetDocManager().GetDocuments().size(), before + 1);
  frame->MDIActivate();
  QApplication::processEvents();

  EXPECT_TRUE(frame->SendCommand(ID_LIB_DELETE));
  EXPECT_EQ(doc->Count(), 0);
  EXPECT_FALSE(frame->IsCommandEnabled(ID_LIB_DELETE));
  EXPECT_FALSE(frame->IsCommandEnabled(ID_LIB_PROPERTIES));
  EXPECT_TRUE(frame->SendCommand(ID_LIB_UNDO));
  ASSERT_EQ(doc->Count(), 1);
  EXPECT_EQ(doc->m_WidthTexts[0], "80");

  // The view commands share the window's height between the panes.
  EXPECT_TRUE(frame->SendCommand(ID_LIB_REPORT_VIEW));
  int top = 0, bottom = 0, minimum = 0;
  frame->m_wndSplitter.GetRowInfo(0, top, minimum);
  frame->m_wndSplitter.GetRowInfo(1, bottom, minimum);
  EXPECT_EQ(top, 0);
  EXPECT_GT(bottom, 0);
  EXPECT_TRUE(frame->SendCommand(ID_LIB_BOTH_VIEWS));
  frame->m_wndSplitter.GetRowInfo(0, top, minimum);
  EXPECT_GT(top, 0);
  doc->SetModifiedFlag(false);
  doc->OnCloseDocument();
}

// A description typed into a report row is a change Undo takes back by
// itself: the item it belongs to stays, and so does every other item.
TEST_F(LibraryWindowTest, UndoAfterADescriptionEditGivesTheOldTextBack) {
  pvtest::TempDir pictures;
  WriteSolid(pictures / "one.bmp", "BMP", 20, 20, 255, 255, 0);
  WriteSolid(pictures / "two.bmp", "BMP", 30, 10, 0, 128, 255);
  auto* doc = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* report = apptest::ViewOf<CReportView>(doc);
  auto* frame = dynamic_cast<CSplitterFrame*>(report->GetParentFrame());
  frame->MoveWindow({0, 0, 600, 500});
  QApplication::processEvents();
  for (const std::string name : {"one", "two"}) {
    plat::Responder r;
    r.Dialog(CThumberyItemPropertiesDlg::IDD, FillItem((pictures / (name + ".bmp")).string(), name));
    ASSERT_TRUE(frame->SendCommand(ID_LIB_NEW_ITEM));
  }
  ASSERT_EQ(doc->m_Descriptions, (std::vector<std::string>{"one", "two"}));
  const ThumbLibrary before = *doc;

  // "two" renamed in its row: the editor typed into, Enter.
  auto* tree = qobject_cast<QTreeWidget*>(plat::WidgetOf(report->GetListCtrl()));
  ASSERT_NE(tree, nullptr);
  tree->editItem(tree->topLevelItem(1), 0);
  QApplication::processEvents();
  auto* editor = tree->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  editor->selectAll();
  QTest::keyClicks(editor, "second");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(doc->m_Descriptions, (std::vector<std::string>{"one", "second"}));

  EXPECT_TRUE(frame->SendCommand(ID_LIB_UNDO));
  EXPECT_EQ(doc->m_Paths, before.m_Paths);
  EXPECT_EQ(doc->m_Descriptions, before.m_Descriptions);
  EXPECT_EQ(doc->m_ItemX, before.m_ItemX);
  EXPECT_EQ(doc->m_Selected, before.m_Selected);
  EXPECT_EQ(report->GetListCtrl().GetItemText(1, 0), "two");

  // What File > Save writes holds both items.
  const std::string saved = (install / "myfiles/undone.ilb").string();
  {
    plat::Responder r;
    r.FileSave(saved);
    EXPECT_TRUE(frame->SendCommand(plat::ID_FILE_SAVE));
    EXPECT_TRUE(r.Done());
  }
  ThumbLibrary written;
  int lastX = 0, lastY = 0;
  ASSERT_TRUE(plat::LoadArchiveFile(saved, [&](plat::Archive& ar) { LoadThumbLibrary(ar, written, lastX, lastY); }));
  EXPECT_EQ(written.m_Paths, before.m_Paths);
  EXPECT_EQ(written.m_Descriptions, (std::vector<std::string>{"one", "two"}));
  doc->OnCloseDocument();
}

TEST_F(LibraryWindowTest, TheRightButtonMenuCarriesTheLibraryCommands) {
  auto* doc = dynamic_cast<CThumbDoc*>(app->m_pThumbTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  auto* thumbs = apptest::ViewOf<CThumbView>(doc);
  auto* frame = dynamic_cast<CSplitterFrame*>(thumbs->GetParentFrame());
  frame->MoveWindow({0, 0, 600, 500});
  QApplication::processEvents();
  ThumbItem item;
  item.path = "/pics/far.gif";
  item.thumbnail.fill(kThumbWhite);
  item.x = item.y = 900;
  doc->InsertItem(item);
  doc->m_Selected[0] = 0;
  doc->UpdateAllViews(nullptr);

  std::vector<std::pair<std::string, bool>> shown;
  plat::SetPopupMenuHookForTests([&](const plat::Menu& menu) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
      if (!menu.Item(i).separator) shown.emplace_back(menu.Item(i).text, menu.Item(i).enabled);
    return ID_LIB_ARRANGE;
  });
  thumbs->OnRButtonDown(0, {300, 300});
  plat::SetPopupMenuHookForTests(nullptr);
  const std::vector<std::pair<std::string, bool>> expected = {
      {"&Delete\tDelete", false}, {"&Report View", true},     {"&Thumbnail View", true},
      {"&Both Views", true},       {"&New Item", true},        {"&Arrange Items", true},
      {"Add &Multiple Items", true}, {"Item &Properties...", false}, {"&Open Item", false},
      {"Refresh Library", true}};
  EXPECT_EQ(shown, expected);
  // The chosen command ran: the far item is back in the first row.
  EXPECT_EQ((plat::Point{doc->m_ItemX[0], doc->m_ItemY[0]}), (plat::Point{32, 0}));
  EXPECT_EQ(doc->m_Selected[0], 0);  // the click selects nothing
  doc->SetModifiedFlag(false);
  doc->OnCloseDocument();
}

TEST_F(LibraryWindowTest, AThumbnailDroppedOnAPageInsertsItsImageThere) {
  PageAndLibrary w;
  ASSERT_NO_FATAL_FAILURE(OpenPageBesideLibrary(w));
  plat::Document* pageDoc = w.pageDoc;
  CQuorinView* page = w.page;
  CThumbDoc* library = w.library;
  CThumbView* thumbs = w.thumbs;

  plat::Responder r;
  r.Dialog(142, [](plat::Dialog&) { return plat::IDOK; });  // the image's properties
  thumbs->OnLButtonDown(0, {40, 10});
  // A point on the first word of the page, in the page view's client terms.
  const PageRecord& rec = page->m_Page;
  ASSERT_GT(TokenCountOf(rec), 0);
  int length = 0;
  const char* shown = page->ViewText(&length);
  const std::string before(shown, static_cast<size_t>(length));
  const int hello = static_cast<int>(before.find("Hello"));
  int token = 0;
  while (token < TokenCountOf(rec) && rec.m_TokenStart[token] != hello) ++token;
  ASSERT_LT(token, TokenCountOf(rec));
  const plat::Point word{rec.m_TokenX[token] + 2 - page->GetScrollPosition().x,
                         rec.m_TokenY[token] + 3 - page->GetScrollPosition().y};
  const plat::Point over = thumbs->ScreenToClient(page->ClientToScreen(word));
  thumbs->OnMouseMove(0, over);
  EXPECT_EQ(thumbs->m_DropView, page);
  thumbs->OnLButtonUp(0, over);
  EXPECT_TRUE(r.Done());
  int n = 0;
  const char* text = page->ViewText(&n);
  const std::string after(text, static_cast<size_t>(n));
  const size_t img = after.find("<img src=\"pic.gif\"");
  ASSERT_NE(img, std::string::npos) << after;
  EXPECT_EQ(after.substr(0, img), "<html><body><p>");
  EXPECT_NE(after.find(">Hello world</p>", img), std::string::npos) << after;
  EXPECT_EQ(library->Count(), 1);
  EXPECT_EQ(library->m_ItemX[0], 32);
  library->SetModifiedFlag(false);
  library->OnCloseDocument();
  pageDoc->SetModifiedFlag(false);
  pageDoc->OnCloseDocument();
}

// A page and a library side by side: a click on either window makes it
// the active one and moves nothing, neither window nor the place the click
// lands; the page's bars keep their rows, greyed, while the library works.
TEST_F(LibraryWindowTest, ActivatingAWindowMovesNoWindow) {
  PageAndLibrary w;
  ASSERT_NO_FATAL_FAILURE(OpenPageBesideLibrary(w));
  plat::Document* pageDoc = w.pageDoc;
  CQuorinView* page = w.page;
  CThumbDoc* library = w.library;
  CThumbView* thumbs = w.thumbs;
  QWidget* pagePort = page->host()->viewport();
  QWidget* libraryPort = thumbs->host()->viewport();
  const QPoint pageAt = pagePort->mapToGlobal(QPoint(0, 0)), libraryAt = libraryPort->mapToGlobal(QPoint(0, 0));
  CMainFrame* frame = app->GetMainFrame();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    QTest::mouseClick(pagePort, Qt::LeftButton, Qt::NoModifier, QPoint(200, 300));
    QApplication::processEvents();
    EXPECT_EQ(frame->MDIGetActive(), page->GetParentFrame());
    EXPECT_EQ(pagePort->mapToGlobal(QPoint(0, 0)), pageAt);
    EXPECT_EQ(libraryPort->mapToGlobal(QPoint(0, 0)), libraryAt);
    // The click aimed at the thumbnail selects it.
    library->m_Selected.assign(library->m_Selected.size(), 0);
    QTest::mouseClick(libraryPort, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    QApplication::processEvents();
    EXPECT_EQ(frame->MDIGetActive(), thumbs->GetParentFrame());
    EXPECT_EQ(pagePort->mapToGlobal(QPoint(0, 0)), pageAt);
    EXPECT_EQ(libraryPort->mapToGlobal(QPoint(0, 0)), libraryAt);
    EXPECT_EQ(SelectedItems(*library), std::vector<int>{0});
  }
  library->SetModifiedFlag(false);
  library->OnCloseDocument();
  pageDoc->SetModifiedFlag(false);
  pageDoc->OnCloseDocument();
}

// A page made with File > New and never clicked: the drop asks to save it,
// shows the image's properties and puts the image into the page's body.
TEST_F(LibraryWindowTest, AThumbnailDroppedOnANewPageNeverClickedInsertsItsImage) {
  const auto folder = install / "myfiles";
  WriteSolid(folder / "pic.gif", "GIF", 16, 8, 255, 0, 0);
  SetSetting("add_made_by", 0);
  {
    plat::Responder r;
    r.Dialog(apptest::kNewKindDialog, apptest::PickNewKind("Web Page"));
    app->OnFileNew();
    ASSERT_TRUE(r.Done());
  }
  plat::Document* pageDoc = Documents().at(0);
  auto* page = apptest::ViewOf<CQuorinView>(pageDoc);
  ASSERT_NE(page, nullptr);
  CThumbDoc* library = nullptr;
  ASSERT_NO_FATAL_FAILURE(library = OpenLibraryBeside(page, folder / "pic.gif"));
  auto* thumbs = apptest::ViewOf<CThumbView>(library);

  plat::Responder r;
  r.MessageBox(plat::IDYES)                                   // save the page first
      .FileSave((folder / "fresh.htm").string())
      .Dialog(142, [](plat::Dialog&) { return plat::IDOK; });  // the image's properties
  thumbs->OnLButtonDown(0, {40, 10});
  const plat::Point over = thumbs->ScreenToClient(page->ClientToScreen({30, 20}));
  thumbs->OnMouseMove(0, over);
  EXPECT_EQ(thumbs->m_DropView, page);
  thumbs->OnLButtonUp(0, over);
  EXPECT_TRUE(r.Done());
  int n = 0;
  const char* text = page->ViewText(&n);
  const std::string after(text, static_cast<size_t>(n));
  const size_t body = after.find("<body>"), img = after.find("<img src=\"pic.gif\"");
  ASSERT_NE(img, std::string::npos) << after;
  EXPECT_EQ(img, body + 6) << after;
  library->SetModifiedFlag(false);
  library->OnCloseDocument();
  pageDoc->SetModifiedFlag(false);
  pageDoc->OnCloseDocument();
}

}  // namespace

// Library and animation windows mark unsaved changes in their titles as
// every other document window does, so work not yet saved can be seen.
TEST_F(LibraryWindowTest, LibraryAndAnimationTitlesMarkUnsavedChanges) {
  for (plat::DocTemplate* kind : {app->m_pThumbTemplate, app->m_pAnimLibTemplate}) {
    plat::Document* doc = kind->OpenDocumentFile("");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetFirstView(), nullptr);
    auto* frame = dynamic_cast<plat::ChildFrame*>(doc->GetFirstView()->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    const std::string saved = frame->GetWindowText();
    EXPECT_EQ(saved, doc->GetTitle());
    doc->SetModifiedFlag(true);
    EXPECT_EQ(frame->GetWindowText(), doc->GetTitle() + " *");
    doc->SetModifiedFlag(false);
    EXPECT_EQ(frame->GetWindowText(), saved);
    doc->OnCloseDocument();
  }
}
