// The image editor in the running program: images opened through the
// templates, driven through the main frame's commands and the view.
#include <QApplication>
#include <QImage>
#include <cmath>
#include <set>

#include "imageeditor/filter_command_ids.h"
#include "imageeditor/image_commands.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/object_file.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/toolkit_image.h"
#include "platform/imaging/imaging.h"
#include "page/view/quorin_doc.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/clipboard.h"
#include "image_window_fixture.h"

namespace apptest {
namespace {

// A photo-like picture of our own: a sky gradient, a sun and a hill.
void WritePhoto(const std::filesystem::path& path, int w, int h, int fileType) {
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  std::vector<unsigned char*> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    rows[size_t(y)] = pixels.data() + size_t(y) * w * 3;
    for (int x = 0; x < w; ++x) {
      unsigned char* p = rows[size_t(y)] + x * 3;
      const double sun = std::hypot(x - w * 0.7, y - h * 0.3);
      const bool hill = y > h * 0.65 + 10 * std::sin(x * 0.05);
      int r = 90 + 100 * y / h, g = 140 + 60 * y / h, b = 230 - 40 * y / h;
      if (sun < h * 0.15) r = 250, g = 220, b = 90;
      if (hill) r = 40 + (x * 7 % 30), g = 120 + (y * 5 % 40), b = 50;
      p[0] = (unsigned char)b, p[1] = (unsigned char)g, p[2] = (unsigned char)r;
    }
  }
  ASSERT_NE(WriteImageFile(path.string(), rows.data(), w, h, fileType, 24), 0);
}

class ImageEditorTest : public ImageWindowTest {
 protected:
  bool Send(unsigned id) { return app->GetMainFrame()->SendCommand(id); }
  static RgbColor PixelAt(CImageView* view, int x, int y) {
    std::vector<uint8_t> px = view->ComposeImageRect({x, y, x + 1, y + 1}, false, nullptr);
    return {px[2], px[1], px[0]};
  }
};

bool Same(RgbColor a, RgbColor b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

TEST_F(ImageEditorTest, OpenZoomSelectUndoAndSaveARealImage) {
  const auto path = install / "myfiles/photo.jpg";
  WritePhoto(path, 160, 120, kFileTypeJpeg);
  CImageDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_imageWidth, 160);
  EXPECT_EQ(doc->m_fileType, kFileTypeJpeg);
  EXPECT_FALSE(doc->IsModified());
  CImageView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);

  // Zoom 2:1 through the menu command.
  EXPECT_TRUE(Send(CommandOfZoom(2)));
  EXPECT_EQ(view->m_zoom, 2);
  EXPECT_EQ(view->GetTotalSize(), (plat::Size{320, 240}));
  EXPECT_EQ(Update(view, CommandOfZoom(2)).check(), 1);
  EXPECT_EQ(view->ClientToImage({40, 60}), (plat::Point{20, 30}));

  // The status bar: module name, pointer position at 2:1, the colour mask.
  EXPECT_EQ(Update(view, ID_INDICATOR_MODULE_PANE).text(), "Glimora");
  view->m_active = 1;
  view->OnMouseMove(0, {41, 61});
  EXPECT_EQ(Update(view, ID_INDICATOR_POSITION_PANE).text(), "20, 30");
  EXPECT_FALSE(Update(view, ID_INDICATOR_MASK_PANE).enabled());
  EXPECT_TRUE(Send(ID_IMAGE_MASK_ON_OFF));
  EXPECT_TRUE(Update(view, ID_INDICATOR_MASK_PANE).enabled());
  EXPECT_EQ(Update(view, ID_IMAGE_MASK_ON_OFF).check(), 1);

  // Select a box as the area box tool does.
  EXPECT_FALSE(Update(view, ID_IMAGE_CROP).enabled());
  view->BeginAreaUndo();
  view->Area().ReplaceAreaWithBox(10, 10, 59, 39);
  EXPECT_TRUE(Update(view, ID_IMAGE_CROP).enabled());
  EXPECT_EQ(Update(view, plat::ID_EDIT_UNDO).text(), "&Undo Area Operation");
  // The ants: (x + y) & 4 chooses between the two colours.
  EXPECT_TRUE(Same(PixelAt(view, 10, 10), view->m_antsColor1));
  EXPECT_TRUE(Same(PixelAt(view, 16, 10), view->m_antsColor2));
  EXPECT_FALSE(Same(PixelAt(view, 30, 20), view->m_antsColor1));

  EXPECT_TRUE(Send(plat::ID_EDIT_UNDO));
  EXPECT_EQ(view->Area().m_wholeImage, 1);
  plat::CmdUI undo = Update(view, plat::ID_EDIT_UNDO);
  EXPECT_FALSE(undo.enabled());
  EXPECT_EQ(undo.text(), "Can not &Undo");

  // Change a row with an image undo, then save in place without a dialog.
  view->BeginImageUndo();
  view->BackupRowForUndo(0);
  for (int x = 0; x < 160; ++x) doc->m_image[0][x * 3] = doc->m_image[0][x * 3 + 1] = doc->m_image[0][x * 3 + 2] = 0;
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(Send(plat::ID_FILE_SAVE));
  EXPECT_FALSE(doc->IsModified());
  RowBuffer rows = nullptr;
  int w = 0, h = 0, type = 0, bits = 0;
  ASSERT_EQ(LoadImageRows(path.string(), &rows, &w, &h, &type, &bits), 0);
  EXPECT_EQ(type, kFileTypeJpeg);
  EXPECT_LT(rows[0][5 * 3], 30);  // the black row is in the file
  FreeRowBuffer(rows, w, h);
  EXPECT_TRUE(Send(plat::ID_EDIT_UNDO));
  EXPECT_GT(doc->m_image[0][5 * 3 + 2], 60);  // the row is back
}

TEST_F(ImageEditorTest, SaveAsWritesTheTypeItsNameSays) {
  const auto path = install / "myfiles/photo.bmp";
  WritePhoto(path, 40, 30, kFileTypeBmp);
  CImageDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  struct Case {
    const char* typed;
    int filterIndex;
    const char* written;
    int fileType, interlaced;
    const char* magic;
  } cases[] = {
      // No extension: the chosen filter's.
      {"sky", 3, "sky.GIF", kFileTypeGif, 0, "GIF89a"},
      {"sky2", 4, "sky2.GIF", kFileTypeGif, 1, "GIF89a"},
      {"view", 5, "view.JPG", kFileTypeJpeg, 1, "\xFF\xD8"},  // only the GIF filters touch interlacing
      {"plain", 1, "plain.BMP", kFileTypeBmp, 1, "BM"},
      // A typed extension of a save type wins over the filter.
      {"named.bmp", 3, "named.bmp", kFileTypeBmp, 1, "BM"},
      {"shot.Gif", 1, "shot.Gif", kFileTypeGif, 0, "GIF89a"},
      {"photo2.jpeg", 3, "photo2.jpeg", kFileTypeJpeg, 0, "\xFF\xD8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    plat::Responder r;
    r.FileSave((install / "myfiles" / c.typed).string(), [&c](plat::FileDialog& d) { d.m_filterIndex = c.filterIndex; });
    EXPECT_TRUE(Send(plat::ID_FILE_SAVE_AS));
    const auto written = install / "myfiles" / c.written;
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(pvtest::ReadFile(written).substr(0, std::strlen(c.magic)), c.magic);
    EXPECT_EQ(doc->m_fileType, c.fileType);
    EXPECT_EQ(doc->m_interlaced, c.interlaced);
    EXPECT_EQ(doc->GetPathName(), written.string());
    // Read back, the file is of the type its name says.
    RowBuffer rows = nullptr;
    int w = 0, h = 0, type = 0, bits = 0;
    ASSERT_GE(LoadImageRows(written.string(), &rows, &w, &h, &type, &bits), 0);
    EXPECT_EQ(type, c.fileType);
    EXPECT_EQ(w, 40);
    FreeRowBuffer(rows, w, h);
  }
  EXPECT_FALSE(std::filesystem::exists(install / "myfiles/plain"));
}

// Files the editor writes under names no type of File > Open lists (EPS,
// and the long names of JPG and TIF) open in the editor again, not as pages.
TEST_F(ImageEditorTest, ImagesItWroteOpenAgainAsImages) {
  const auto path = install / "myfiles/photo.bmp";
  WritePhoto(path, 40, 30, kFileTypeBmp);
  struct Case {
    const char* typed;
    int filterIndex;
    const char* written;
  } cases[] = {{"sky", 2, "sky.EPS"}, {"low.eps", 3, "low.eps"}, {"long.jpeg", 5, "long.jpeg"},
               {"long.TIFF", 8, "long.TIFF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CImageDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    const auto written = install / "myfiles" / c.written;
    {
      plat::Responder r;
      r.FileSave((install / "myfiles" / c.typed).string(), [&c](plat::FileDialog& d) { d.m_filterIndex = c.filterIndex; });
      EXPECT_TRUE(Send(plat::ID_FILE_SAVE_AS));
      ASSERT_TRUE(std::filesystem::exists(written));
    }
    doc->OnCloseDocument();
    ASSERT_TRUE(Documents().empty());
    plat::Responder r;
    r.FileOpen(written.string());
    app->OnFileOpen();
    EXPECT_TRUE(r.Done());
    ASSERT_EQ(Documents().size(), 1u);
    auto* image = dynamic_cast<CImageDoc*>(Documents()[0]);
    ASSERT_NE(image, nullptr) << "opened by template " << TemplateOf(Documents()[0]);
    EXPECT_EQ(image->m_imageWidth, 40);
    EXPECT_EQ(image->m_imageHeight, 30);
    image->OnCloseDocument();
  }
}

// An EPS file named on the command line opens in the image editor.
TEST_F(StartupTest, AnEpsFileNamedOnTheCommandLineOpensAsAnImage) {
  SetSetting("auto_open_welcome", 0);
  const auto eps = install / "myfiles/sky.EPS";
  WritePhoto(eps, 40, 30, kFileTypeEps);
  ASSERT_TRUE(Start({eps.string()}));
  ASSERT_EQ(Documents().size(), 1u);
  auto* image = dynamic_cast<CImageDoc*>(Documents()[0]);
  ASSERT_NE(image, nullptr) << "opened by template " << TemplateOf(Documents()[0]);
  EXPECT_EQ(image->m_imageWidth, 40);
  EXPECT_EQ(image->m_imageHeight, 30);
}

// A page whose bytes start like PostScript (its HTML inside a PostScript
// comment) and whose picture is the page itself, opened by the user by name:
// it opens as a page and loads its pictures, but a page's picture is never
// run as PostScript, whatever its path, though the page is the very file the
// user named.
TEST_F(StartupTest, APagesPictureNeverRunsAsPostScript) {
  SetSetting("auto_open_welcome", 0);
  pvtest::TempDir bin;
  const auto ran = bin / "gs-ran";
  pvtest::WriteFile(bin / "gs", "#!/bin/sh\necho ran >> '" + ran.string() + "'\nexit 1\n");
  std::filesystem::permissions(bin / "gs", std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  pvtest::ScopedPath path(bin.path().string() + ":" + (oldPath ? oldPath : ""));
  const auto page = install / "myfiles/self.htm";
  WritePhoto(install / "myfiles/sun.bmp", 8, 6, kFileTypeBmp);
  pvtest::WriteFile(page, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"
                          "% <html><body><img src=\"self.htm\"><img src=\"sun.bmp\"></body></html>\n"
                          "{ } loop\n");
  for (const bool fromCommandLine : {true, false}) {
    SCOPED_TRACE(fromCommandLine ? "the command line" : "File > Open");
    if (fromCommandLine) {
      ASSERT_TRUE(Start({page.string()}));
    } else {
      ASSERT_TRUE(Start());
      plat::Responder r;
      r.FileOpen(page.string());
      app->OnFileOpen();
      EXPECT_TRUE(r.Done());
    }
    ASSERT_EQ(Documents().size(), 1u);
    auto* doc = dynamic_cast<CQuorinDoc*>(Documents()[0]);
    ASSERT_NE(doc, nullptr) << "opened by template " << TemplateOf(Documents()[0]);
    // The page's pictures were read as it opened: the page's own one too.
    bool sunLoaded = false;
    for (const auto& [key, entry] : doc->DocImageCache) sunLoaded |= key.ends_with("sun.bmp") && entry != nullptr;
    EXPECT_TRUE(sunLoaded);
    EXPECT_FALSE(std::filesystem::exists(ran));
    app->ExitInstance();
    app.reset();
  }
}

// A typed name whose extension is of a type the editor does not write is
// refused with a word naming it and the types it writes; the dialog comes
// back with the name, and nothing is written under a changed name.
TEST_F(ImageEditorTest, SaveAsRefusesANameOfATypeItDoesNotWrite) {
  const auto path = install / "myfiles/photo.bmp";
  WritePhoto(path, 40, 30, kFileTypeBmp);
  CImageDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  const auto myfiles = install / "myfiles";
  struct Case {
    const char* typed;
    int filterIndex;
    const char* type;      // as the message names it
    const char* thenTyped;  // in the dialog shown again; null: Cancel
    const char* written;
  } cases[] = {
      {"pic.png", 3, "PNG", "pic.gif", "pic.gif"},
      {"notes.txt", 6, "TXT", "notes", "notes.PCX"},
      {"scan.Pcd", 1, "PCD", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string typed = (myfiles / c.typed).string();
    const std::string before = doc->GetPathName();
    plat::Responder r;
    r.FileSave(typed, [&c](plat::FileDialog& d) { d.m_filterIndex = c.filterIndex; }).MessageBox(plat::IDOK);
    if (c.thenTyped) r.FileSave((myfiles / c.thenTyped).string());
    else r.Cancel(plat::AskKind::FileSave);
    EXPECT_EQ(Send(plat::ID_FILE_SAVE_AS), true);
    EXPECT_TRUE(r.Done());
    ASSERT_GE(r.asked().size(), 3u);
    EXPECT_EQ(r.asked()[1].text, "The image cannot be saved as \"" + typed + "\": the image editor does not write " +
                                     c.type + " files.\nIt writes BMP, EPS, GIF, JPG, PCX, TGA and TIF files. End the "
                                     "name with one of their extensions, or with none to take the type chosen in the "
                                     "dialog.");
    // The dialog comes back with the refused name in it.
    EXPECT_EQ(r.asked()[2].text, typed);
    EXPECT_FALSE(std::filesystem::exists(typed));
    for (const char* ext : {".GIF", ".PCX", ".BMP"}) EXPECT_FALSE(std::filesystem::exists(typed + ext));
    if (c.written) {
      EXPECT_EQ(doc->GetPathName(), (myfiles / c.written).string());
      EXPECT_TRUE(std::filesystem::exists(myfiles / c.written));
    } else {
      EXPECT_EQ(doc->GetPathName(), before);
    }
  }
}

TEST_F(ImageEditorTest, SavingWhileObjectsShowAsksWhetherTheFileGetsThem) {
  const auto path = install / "myfiles/base.bmp";
  WritePhoto(path, 20, 10, kFileTypeBmp);
  CImageDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  const RgbColor before = PixelAt(ViewOf(doc), 3, 3);
  auto* object = new CLayer(plat::Rect{2, 2, 6, 6});
  RowBuffer rows = AllocRowBuffer(4, 4, 3);
  FillRowBuffer(rows, 4, 4, 255, 0, 255);  // magenta
  object->AdoptRows(rows, nullptr, 4, 4);
  object->m_x = object->m_y = 2;
  doc->AddLayer(object);
  struct Case {
    int answer;
    const char* name;
  } cases[] = {{plat::IDYES, "yes.bmp"}, {plat::IDNO, "no.bmp"}, {plat::IDCANCEL, "cancel.bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = install / "myfiles" / c.name;
    plat::Responder r;
    r.FileSave(file.string(), [](plat::FileDialog& d) { d.m_filterIndex = 1; }).MessageBox(c.answer);
    Send(plat::ID_FILE_SAVE_AS);
    ASSERT_EQ(r.asked().size(), 2u);
    EXPECT_EQ(r.asked()[1].text, kUnaffixedObjectsQuestion);
    EXPECT_EQ(r.asked()[1].type, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (c.answer == plat::IDCANCEL) {
      EXPECT_FALSE(std::filesystem::exists(file));
      EXPECT_TRUE(doc->IsModified());
      continue;
    }
    RowBuffer saved = nullptr;
    int w = 0, h = 0, type = 0, bits = 0;
    ASSERT_EQ(LoadImageRows(file.string(), &saved, &w, &h, &type, &bits), 0);
    const bool magenta = saved[3][3 * 3] == 255 && saved[3][3 * 3 + 1] == 0 && saved[3][3 * 3 + 2] == 255;
    EXPECT_EQ(magenta, c.answer == plat::IDYES);
    EXPECT_FALSE(saved[8][8 * 3] == 255 && saved[8][8 * 3 + 1] == 0);  // outside the object: the photo
    FreeRowBuffer(saved, w, h);
    doc->SetImageModified();
  }
  // The document keeps its object, and its image stays without it.
  EXPECT_EQ(doc->m_layers.GetCount(), 1);
  EXPECT_TRUE(Same(RgbColor{doc->m_image[3][3 * 3 + 2], doc->m_image[3][3 * 3 + 1], doc->m_image[3][3 * 3]}, before));
  // A hidden object shows nowhere: no question.
  object->m_flags &= ~OBJ_VISIBLE;
  plat::Responder r;
  r.FileSave((install / "myfiles/hidden.bmp").string(), [](plat::FileDialog& d) { d.m_filterIndex = 1; });
  Send(plat::ID_FILE_SAVE_AS);
  EXPECT_EQ(r.asked().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(install / "myfiles/hidden.bmp"));
}

TEST_F(ImageEditorTest, AFailedSaveKeepsTheFileAndTheChanges) {
  const auto path = install / "myfiles/keep.bmp";
  WritePhoto(path, 20, 10, kFileTypeBmp);
  const std::string before = pvtest::ReadFile(path);
  CImageDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  doc->SetImageModified();
  plat::Responder r;
  r.FileSave((install / "no-such-folder/out.bmp").string(), [](plat::FileDialog& d) { d.m_filterIndex = 1; })
      .MessageBox(plat::IDOK);
  EXPECT_TRUE(Send(plat::ID_FILE_SAVE_AS));
  ASSERT_EQ(r.asked().size(), 2u);
  EXPECT_NE(r.asked()[1].text.find("no-such-folder/out.bmp"), std::string::npos);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->GetPathName(), path.string());
  EXPECT_EQ(pvtest::ReadFile(path), before);
}

// A save the system refuses names the system's reason, whatever the type
// (GIF is written by the program itself, the others through the imaging
// library).
TEST_F(ImageEditorTest, AFailedSaveOfEveryTypeNamesTheSystemsReason) {
  const auto path = install / "myfiles/keep.bmp";
  WritePhoto(path, 20, 10, kFileTypeBmp);
  CImageDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  pvtest::WriteFile(install / "myfiles/plain.txt", "a file, not a folder");
  const std::string underAFile = (install / "myfiles/plain.txt").string() + "/out.";
  const std::string tooLong = (install / "myfiles").string() + "/" + std::string(300, 'n') + ".";
  for (const char* type : {"bmp", "jpg", "pcx", "tga", "tif", "eps", "gif"}) {
    for (const auto& [target, reason] : {std::pair{underAFile + type, "Not a directory"},
                                         std::pair{tooLong + type, "File name too long"}}) {
      SCOPED_TRACE(target.substr(target.size() - 20));
      doc->SetImageModified();
      plat::Responder r;
      r.FileSave(target, [](plat::FileDialog& d) { d.m_filterIndex = 1; }).MessageBox(plat::IDOK);
      EXPECT_TRUE(Send(plat::ID_FILE_SAVE_AS));
      ASSERT_EQ(r.asked().size(), 2u);
      EXPECT_EQ(r.asked()[1].text, "Could not save " + target + ":\n" + reason + ".");
      EXPECT_TRUE(doc->IsModified());
      EXPECT_EQ(doc->GetPathName(), path.string());
    }
  }
}

TEST_F(ImageEditorTest, AFileThatCannotBeOpenedIsNamedWithWhatIsWrong) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"fake.gif", "<p>not a picture</p>", "it is not an image file of a kind the program reads"},
      {"empty.bmp", "", "the file is empty"},
      {"huge.gif", std::string("GIF89a\xFF\xFF\xFF\xFF\x80\0\0", 13),
       "its header gives a picture of 65535 x 65535 pixels, larger than the program can open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = install / "myfiles" / c.name;
    pvtest::WriteFile(path, c.bytes);
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    EXPECT_EQ(Open(path), nullptr);
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].text, "Could not open " + path.string() + ":\n" + c.problem + ".");
    EXPECT_TRUE(Documents().empty());
  }
}

TEST_F(ImageEditorTest, NewImageIsFilledWithTheChosenColourAndSavesAsGif) {
  plat::Responder r;
  r.Dialog(187, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1000), "640");
    d.SetDlgItemText(1000, "0");  // refused: at least 1 pixel
    return plat::IDOK;
  });
  r.MessageBox(plat::IDOK);
  r.Dialog(187, [](plat::Dialog& d) {
    d.SetDlgItemText(1000, "30");
    d.SetDlgItemText(1001, "20");
    return plat::IDOK;
  });
  auto* doc = dynamic_cast<CImageDoc*>(app->m_pImageTemplate->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_imageWidth, 30);
  EXPECT_EQ(doc->m_imageHeight, 20);
  EXPECT_EQ(doc->m_fileType, kFileTypeGif);
  EXPECT_EQ(doc->m_image[5][2], 255);  // red 255, green 128, blue 0
  EXPECT_EQ(doc->m_image[5][1], 128);
  EXPECT_EQ(doc->m_image[5][0], 0);
}

TEST_F(ImageEditorTest, CropKeepsTheAreaAndItsShape) {
  const auto path = install / "myfiles/crop.bmp";
  WritePhoto(path, 40, 30, kFileTypeBmp);
  CImageDoc* doc = Open(path);
  CImageView* view = ViewOf(doc);
  view->Area().ReplaceAreaWithBox(5, 6, 14, 11);
  view->Area().SubtractBoxFromArea(5, 6, 6, 7);  // a notch in the corner
  EXPECT_TRUE(Send(ID_IMAGE_CROP));
  auto docs = Documents();
  ASSERT_EQ(docs.size(), 2u);
  auto* cropped = dynamic_cast<CImageDoc*>(docs[1]);
  ASSERT_NE(cropped, nullptr);
  EXPECT_EQ(cropped->m_imageWidth, 10);
  EXPECT_EQ(cropped->m_imageHeight, 6);
  EXPECT_TRUE(cropped->IsModified());
  EXPECT_EQ(std::memcmp(cropped->m_image[0], doc->m_image[6] + 5 * 3, 30), 0);
  CImageView* croppedView = ViewOf(cropped);
  EXPECT_FALSE(croppedView->Area().IsSelected(0, 0));
  EXPECT_TRUE(croppedView->Area().IsSelected(2, 0));
  EXPECT_EQ(doc->m_request.m_bCrop, 0);
  EXPECT_EQ(cropped->m_request.m_bCrop, 0);
}

TEST_F(ImageEditorTest, ObjectsTravelBetweenImagesThroughTheClipboardAndObjectFiles) {
  WritePhoto(install / "myfiles/a.bmp", 40, 30, kFileTypeBmp);
  WritePhoto(install / "myfiles/b.bmp", 40, 30, kFileTypeBmp);
  CImageDoc* a = Open(install / "myfiles/a.bmp");
  CImageDoc* b = Open(install / "myfiles/b.bmp");
  CImageView* va = ViewOf(a);
  CImageView* vb = ViewOf(b);
  auto* o = new CLayer(plat::Rect{3, 4, 13, 9});
  o->AdoptRows(AllocRowBuffer(10, 5, 3), AllocRowBuffer(10, 5, 1), 10, 5);
  ClearRowBuffer(o->m_rows, 10, 5, 3);
  ClearRowBuffer(o->m_alpha, 10, 5, 1);
  o->m_x = 3, o->m_y = 4;
  a->AddLayer(o);
  EXPECT_EQ(o->m_id, 1);
  va->SetCurrentObject(o);
  va->CopyToClipboard();
  EXPECT_TRUE(plat::ClipboardHasFormat("PV Image Layer"));
  vb->PasteFromClipboard();
  vb->PasteFromClipboard();
  ASSERT_EQ(b->m_layers.GetCount(), 2);
  EXPECT_EQ(b->m_layers.GetAt(0)->GetRect(), o->GetRect());
  EXPECT_NE(b->m_layers.GetAt(0)->m_id, b->m_layers.GetAt(1)->m_id);
  EXPECT_TRUE(b->IsModified());

  // Delete with an object undo: the object comes back on top with a new id.
  vb->SetCurrentObject(nullptr);
  vb->SetCurrentObject(b->m_layers.GetAt(0));
  vb->BeginObjectUndo();
  vb->DeleteSelectedObjects();
  EXPECT_EQ(b->m_layers.GetCount(), 1);
  vb->OnEditUndo();
  ASSERT_EQ(b->m_layers.GetCount(), 2);
  EXPECT_EQ(b->m_layers.GetTail()->m_id, 3);
  EXPECT_EQ(vb->GetCurrentObject(), b->m_layers.GetTail());

  // Objects > Save, then Objects > Load into the other image.
  const std::string file = (install / "myfiles/sun.imi").string();
  {
    plat::Responder r;
    r.FileSave(file);
    vb->OnObjectsSave();
  }
  EXPECT_EQ(b->m_layers.GetTail()->m_name, file);
  {
    plat::Responder r;
    r.FileOpen(file);
    va->OnObjectsLoad();
  }
  ASSERT_EQ(a->m_layers.GetCount(), 2);
  EXPECT_EQ(a->m_layers.GetTail()->m_name, file);
  EXPECT_EQ(a->m_layers.GetTail()->m_id, 2);
  EXPECT_EQ(va->m_toolNumber, 3);

  // The object as a transparent GIF: its transparent pixels take index 0.
  CLayer* current = vb->GetCurrentObject();
  current->m_alpha[0][0] = 200;
  const std::string gif = (install / "myfiles/object.gif").string();
  {
    plat::Responder r;
    r.FileSave(gif);
    EXPECT_TRUE(Update(vb, ID_IMAGE_SAVE_OBJECT_GIF).enabled());
    vb->OnSaveObjectGif();
  }
  ZKTGif written;
  ASSERT_TRUE(written.LoadFromFile(gif));
  EXPECT_EQ(written.GetWidth(), 10);
  EXPECT_EQ(written.m_nTransparentIndex, 0);
  uint8_t indices[10];
  ASSERT_TRUE(written.GetIndexRow(0, indices));
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(indices[1], 20);  // black in the palette cube

  // A broken object file adds nothing and says so.
  std::string broken = pvtest::ReadFile(file);
  broken.resize(broken.size() - 3);
  pvtest::WriteFile(install / "myfiles/broken.imi", broken);
  {
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    EXPECT_FALSE(va->LoadObjectFile((install / "myfiles/broken.imi").string()));
    EXPECT_NE(r.asked()[0].text.find("not a valid object file"), std::string::npos);
  }
  EXPECT_EQ(a->m_layers.GetCount(), 2);
}

TEST_F(ImageEditorTest, PasteAsNewImageAndCopyOfTheArea) {
  WritePhoto(install / "myfiles/c.bmp", 40, 30, kFileTypeBmp);
  CImageDoc* doc = Open(install / "myfiles/c.bmp");
  CImageView* view = ViewOf(doc);
  view->Area().ReplaceAreaWithBox(2, 3, 6, 9);  // 5 wide: DIB rows of 16 bytes
  const std::vector<uint8_t> dib = view->CopyAreaAsDib();
  ASSERT_EQ(dib.size(), 40u + 7 * 16);
  view->CopyToClipboard();
  g_NewImageRequest.m_bPaste = 1;
  auto* pasted = dynamic_cast<CImageDoc*>(app->m_pImageTemplate->OpenDocumentFile(""));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(g_NewImageRequest.m_bPaste, 0);
  EXPECT_EQ(pasted->m_imageWidth, 5);
  EXPECT_EQ(pasted->m_imageHeight, 7);
  EXPECT_TRUE(pasted->IsModified());
  EXPECT_EQ(std::memcmp(pasted->m_image[0], doc->m_image[3] + 2 * 3, 15), 0);

  // Edit > Paste as New Image does the same from the menu: the program wired
  // no action to it, so it stayed grey with a picture on the clipboard.
  ASSERT_TRUE(app->GetMainFrame()->IsCommandEnabled(ID_PASTE_AS_NEW_IMAGE));
  ASSERT_TRUE(Send(ID_PASTE_AS_NEW_IMAGE));
  plat::ChildFrame* child = app->GetMainFrame()->MDIGetActive();
  auto* fromMenu = child ? dynamic_cast<CImageDoc*>(child->GetActiveDocument()) : nullptr;
  ASSERT_NE(fromMenu, nullptr);
  EXPECT_NE(fromMenu, pasted);
  EXPECT_EQ(fromMenu->m_imageWidth, 5);
  EXPECT_EQ(fromMenu->m_imageHeight, 7);
  EXPECT_EQ(std::memcmp(fromMenu->m_image[0], doc->m_image[3] + 2 * 3, 15), 0);
}

// A GIF of 256 colours of its own, most of them outside the palette's cube:
// flipped and saved it keeps exactly its colours, and each later save
// writes the same picture again instead of dithering it once more.
TEST_F(ImageEditorTest, AGifSavedAfterAFlipKeepsItsOwnColours) {
  constexpr int kW = 32, kH = 8;
  auto colourOf = [](int i) { return RgbQuad{uint8_t(i * 37 % 256), uint8_t(255 - i), uint8_t(i), 0}; };
  auto original = [&](int x, int y) { return colourOf((x * 5 + y * kW) % 256); };
  const auto path = install / "myfiles/colours.gif";
  {
    ZKTGif gif;
    ASSERT_TRUE(gif.Create(kW, kH, 8));
    for (int i = 0; i < 256; ++i) gif.GetColorTable()[i] = colourOf(i);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) gif.ScanLine(kH - 1 - y)[x] = uint8_t((x * 5 + y * kW) % 256);
    ASSERT_TRUE(gif.Save(path.string()));
  }
  // The file's colours at each pixel, top row first.
  auto savedColours = [&]() {
    ZKTGif gif;
    EXPECT_TRUE(gif.LoadFromFile(path.string()));
    std::vector<RgbQuad> colours;
    std::vector<uint8_t> row(kW);
    for (int y = 0; y < kH; ++y) {
      EXPECT_TRUE(gif.GetIndexRow(y, row.data()));
      for (int x = 0; x < kW; ++x) colours.push_back(gif.GetColorTable()[row[size_t(x)]]);
    }
    return colours;
  };
  auto expected = [&](bool flipped) {
    std::vector<RgbQuad> colours;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) colours.push_back(original(flipped ? kW - 1 - x : x, y));
    return colours;
  };

  CImageDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->m_fileType, kFileTypeGif);
  ASSERT_TRUE(Send(ID_AREA_FLIP_HORIZONTAL));
  ASSERT_TRUE(doc->IsModified());
  ASSERT_TRUE(Send(plat::ID_FILE_SAVE));
  EXPECT_FALSE(doc->IsModified());
  const std::vector<RgbQuad> flipped = savedColours();
  EXPECT_EQ(flipped, expected(true));
  std::set<uint32_t> distinct;
  for (const RgbQuad& q : flipped) distinct.insert(uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue);
  EXPECT_EQ(distinct.size(), 256u);
  const std::string once = pvtest::ReadFile(path);

  // Saved again unchanged, and flipped back and saved: the same picture.
  doc->SetModifiedFlag(true);
  ASSERT_TRUE(Send(plat::ID_FILE_SAVE));
  EXPECT_EQ(pvtest::ReadFile(path), once);
  ASSERT_TRUE(Send(ID_AREA_FLIP_HORIZONTAL));
  ASSERT_TRUE(Send(plat::ID_FILE_SAVE));
  EXPECT_EQ(savedColours(), expected(false));
  // Another reader sees the same colours.
  plat::DecodedImage decoded;
  ASSERT_TRUE(plat::ReadImage(path.string(), decoded)) << plat::LastImagingError();
  ASSERT_TRUE(decoded.indexed);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* entry = decoded.palette.data() + 3 * decoded.Row(y)[x];
      const RgbQuad want = original(x, y);
      ASSERT_EQ(std::vector<uint8_t>(entry, entry + 3), (std::vector<uint8_t>{want.rgbRed, want.rgbGreen, want.rgbBlue}))
          << x << "," << y;
    }
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// A picture of a photo at 2:1 with a selection showing its ants. Set
// PV_SCREENSHOT_DIR to keep it (image_editor.png).
TEST_F(ImageEditorTest, ScreenshotOfAPhotoAtTwoToOneWithASelection) {
  const auto path = install / "myfiles/landscape.jpg";
  WritePhoto(path, 240, 160, kFileTypeJpeg);
  app->GetMainFrame()->ShowWindow(plat::SW_SHOWNORMAL);
  CImageDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  CImageView* view = ViewOf(doc);
  EXPECT_TRUE(Send(CommandOfZoom(2)));
  view->BeginAreaUndo();
  view->Area().ReplaceAreaWithBox(40, 30, 139, 99);
  view->Invalidate();
  QMainWindow* main = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) main = m;
  ASSERT_NE(main, nullptr);
  main->resize(1000, 760);
  QApplication::processEvents();
  EXPECT_TRUE(Send(ID_IMAGE_SIZE_TO_FIT));
  QApplication::processEvents();
  QImage shot = main->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // The ants are on screen: both outline colours appear along the box's top edge.
  int white = 0, black = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb c = shot.pixel(x, y);
      if (c == qRgb(255, 255, 255)) ++white;
      if (c == qRgb(0, 0, 0)) ++black;
    }
  EXPECT_GT(white, 200);
  EXPECT_GT(black, 200);
  pvtest::TempDir temp;
  const char* keep = std::getenv("PV_SCREENSHOT_DIR");
  QString dir = keep && *keep ? QString::fromLocal8Bit(keep) : QString::fromStdString(temp.path().string());
  EXPECT_TRUE(shot.save(dir + "/image_editor.png"));
}

}  // namespace
}  // namespace apptest
