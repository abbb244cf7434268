// Images in pages as the page view's commands put them there: Insert >
// Image through the open dialog and the real Image Properties dialog, files
// dropped on the view (the first one only, at the drop point), and the
// conversion of other image files to web images with its failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "command_fixture.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/toolkit_image.h"
#include "page/commands/element_properties.h"
#include "page/commands/images.h"
#include "page/dialogs/image_dialogs.h"
#include "page/view/page_images.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/responder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A small picture written by the imaging layer: black in the top-left
// pixel, white elsewhere.
void WritePicture(const fs::path& path, int fileType, int width = 4, int height = 3) {
  // Three bytes per pixel without row padding: the default 4 by 3 picture takes 36 bytes, and row
  // y starts at byte y * 12.
  std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3), 255);
  pixels[0] = pixels[1] = pixels[2] = 0;
  // The row pointers point into pixels, so that vector must not grow or go away before the file is
  // written.
  std::vector<unsigned char*> rows;
  for (int y = 0; y < height; ++y) rows.push_back(pixels.data() + y * width * 3);
  // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on without
  // the picture.
  ASSERT_TRUE(WriteImageFile(path.string(), rows.data(), width, height, fileType, 24)) << path;
}

// A page saved in its own folder, laid out, with the image commands.
struct ImagePage : cmdtest::CommandPage {
  // The page gets a path inside the temporary folder, so it counts as saved: no save question
  // comes first, and a picture beside it is linked by its bare name. The folder is a member, built
  // after the base class, so the path can only be set in the body.
  explicit ImagePage(const std::string& marked) : CommandPage(marked) {
    p.doc.SetPathName((dir / "page.htm").string(), false);
  }
  void Run(unsigned id) { p.view.OnCmdMsg(id, plat::CmdPhase::Execute, nullptr); }
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(&p.view, true);
    return ui.enabled();
  }
  // The client point of the caret position `offset` (a layout token's left top).
  plat::Point PointAt(int offset) {
    // The token arrays run in parallel, so index i gives the start and the position of the same
    // token. The offset must be exactly where a token starts; one in the middle of a word is not
    // found. Adding 1 puts the point inside the token and not on its edge.
    for (size_t i = 0; i < page().m_TokenStart.size(); ++i)
      if (page().m_TokenStart[i] == offset) return {page().m_TokenX[i] + 1, page().m_TokenY[i] + 1};
    // The failure is recorded but does not stop the test, which goes on with a default point.
    ADD_FAILURE() << "no token at " << offset;
    return {};
  }
  pvtest::TempDir dir;
};

// Accepts a dialog with its presets untouched, so the tag that follows shows what the command
// filled in by itself.
plat::Responder::DialogAction PressOk() {
  return [](plat::Dialog&) { return plat::IDOK; };
}

TEST(ImageCommands, InsertImageWritesTheDialogsValuesQuoted) {
  ImagePage m("<body>a|b</body>");
  // Width and height differ, so a mix-up of the two would show in the dialog and in the tag.
  WritePicture(m.dir / "pic.gif", kFileTypeGif, 5, 7);
  plat::Responder r;
  // The answers are scripted before the command runs. The checks inside the callback see the
  // dialog as the command preset it, before the values below are typed.
  r.FileOpen((m.dir / "pic.gif").string()).Dialog(142, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Image Properties");
    EXPECT_EQ(d.GetDlgItemText(1000), "pic.gif");
    EXPECT_EQ(d.GetDlgItemText(1002), "5");
    EXPECT_EQ(d.GetDlgItemText(1003), "7");
    EXPECT_EQ(d.GetDlgItemText(1460), "Pixels (was 5)");
    EXPECT_EQ(d.GetDlgItemText(1461), "Pixels (was 7)");
    // This button leads on to the properties of a surrounding link, and the caret is in none here.
    EXPECT_FALSE(d.IsWindowEnabled(1028));
    d.SetDlgItemText(1004, "2");
    d.SetDlgItemText(1005, "3");
    // The quotes must come out as &quot;, or they would end the alt value early.
    d.SetDlgItemText(1312, "say \"hi\"");
    // The map name is typed bare; the tag gets it with a # and with ismap in front.
    d.SetDlgItemText(1136, "m");
    // A border of 0 is a value of its own and is written, unlike a field left empty.
    d.SetDlgItemText(1499, "0");
    d.ClickButton(1010);  // LEFT
    return plat::IDOK;
  });
  m.Run(33810);
  EXPECT_TRUE(r.Done());
  ASSERT_FALSE(r.asked().empty());
  EXPECT_EQ(r.asked()[0].templateId, 263);  // the open dialog with its preview
  EXPECT_EQ(m.Marked(),
            "<body>a<img src=\"pic.gif\" width=\"5\" height=\"7\" hspace=\"2\" vspace=\"3\" alt=\"say &quot;hi&quot;\""
            " ismap usemap=\"#m\" align=left border=\"0\">|b</body>");
}

TEST(ImageCommands, TheInsertSettingSkipsTheDialogAndWritesTheImagesSize) {
  ImagePage m("<body>|</body>");
  WritePicture(m.dir / "pic.jpg", kFileTypeJpeg, 6, 2);
  // The setting is shared by the whole test program. No image dialog is scripted while it is 1,
  // and 0 is put back before the checks so that later tests meet the dialog again.
  GetPageCommandServices().dialogOnInsert = 1;
  plat::Responder r;
  r.FileOpen((m.dir / "pic.jpg").string());
  m.Run(32810);
  GetPageCommandServices().dialogOnInsert = 0;
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(m.Marked(), "<body><img src=\"pic.jpg\" width=\"6\" height=\"2\">|</body>");
}

TEST(ImageCommands, AnUnsavedPageIsOfferedSavingAndNoWritesTheFullPath) {
  // A plain CommandPage has no path, unlike ImagePage, so the save question comes before the open
  // dialog.
  cmdtest::CommandPage m("<body>|</body>");
  pvtest::TempDir dir;
  WritePicture(dir / "my pic.gif", kFileTypeGif);
  plat::Responder r;
  r.MessageBox(plat::IDNO).FileOpen((dir / "my pic.gif").string()).Dialog(142, PressOk());
  m.p.view.OnCmdMsg(33810, plat::CmdPhase::Execute, nullptr);
  EXPECT_TRUE(r.Done());
  EXPECT_NE(r.asked()[0].text.find("This web page has not yet been saved."), std::string::npos);
  // Without a page folder to be relative to, the link holds the full path. The space in the file
  // name is written as %20; the path of the temporary folder is taken to need no escaping.
  const std::string link = (dir / "my%20pic.gif").string();
  EXPECT_EQ(m.Marked(), "<body><img src=\"" + link + "\" width=\"4\" height=\"3\">|</body>");
}

TEST(ImageCommands, CancelAnywhereLeavesThePageAsItWas) {
  struct Case {
    const char* name;
    std::function<void(plat::Responder&, const fs::path&)> script;
  };
  // Each case gets one step further before it cancels. An empty path is how the script cancels the
  // open dialog.
  const Case cases[] = {
      {"save question", [](plat::Responder& r, const fs::path&) { r.MessageBox(plat::IDCANCEL); }},
      {"open dialog", [](plat::Responder& r, const fs::path&) { r.MessageBox(plat::IDNO).FileOpen(""); }},
      {"image dialog",
       [](plat::Responder& r, const fs::path& pic) {
         r.MessageBox(plat::IDNO).FileOpen(pic.string()).Dialog(142, [](plat::Dialog&) { return plat::IDCANCEL; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cmdtest::CommandPage m("<body>a|b</body>");
    pvtest::TempDir dir;
    WritePicture(dir / "pic.gif", kFileTypeGif);
    plat::Responder r;
    c.script(r, dir / "pic.gif");
    m.p.view.OnCmdMsg(33810, plat::CmdPhase::Execute, nullptr);
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(m.Marked(), "<body>a|b</body>");
    // Equal text is not enough: a cancelled insert must not mark the document as changed either.
    EXPECT_FALSE(m.p.doc.IsModified());
  }
}

TEST(ImageCommands, AFileNoReaderTakesIsAnIllegalFile) {
  ImagePage m("<body>|</body>");
  // The name and the first bytes look like a GIF, so the refusal has to come from reading the
  // contents. The message takes the place of the image dialog.
  pvtest::WriteFile(m.dir / "broken.gif", "GIF89a not really");
  plat::Responder r;
  r.FileOpen((m.dir / "broken.gif").string()).MessageBox(plat::IDOK);
  m.Run(33810);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(r.asked().back().text, "Illegal file");
  EXPECT_EQ(m.Text(), "<body></body>");
}

TEST(ImageCommands, ADroppedFileGoesInAtTheDropPointUnquotedAndOnlyTheFirst) {
  ImagePage m("<body>one |two</body>");
  WritePicture(m.dir / "a.gif", kFileTypeGif);
  WritePicture(m.dir / "b.gif", kFileTypeGif);
  // The drop point is looked up in the layout before the drop: "two" starts at offset 10, after
  // the 6 bytes of the body tag and the 4 of "one ".
  const int two = static_cast<int>(m.Text().find("two"));
  const plat::Point at = m.PointAt(two);
  plat::Responder r;
  r.Dialog(142, [](plat::Dialog& d) {
    d.SetDlgItemText(1312, "A");
    return plat::IDOK;
  });
  // Only one image dialog is scripted for three files, and c.gif was never created, so going on
  // past the first file would show.
  m.p.view.OnDropFiles({(m.dir / "a.gif").string(), (m.dir / "b.gif").string(), (m.dir / "c.gif").string()}, at);
  EXPECT_TRUE(r.Done());
  // Dropped images get bare width and height, while the menu command quotes them; src and alt are
  // quoted in both.
  EXPECT_EQ(m.Text(), "<body>one <img src=\"a.gif\" width=4 height=3 alt=\"A\">two</body>");
  // Searched again because the insertion moved the word: the new tag is 42 bytes long, so the
  // caret goes from 10 to 52, right behind the image.
  EXPECT_EQ(m.page().m_nCaret, static_cast<int>(m.Text().find("two")));
}

TEST(ImageCommands, ADroppedBmpIsConvertedOnYesAndTheNewFileInserted) {
  struct Case {
    const char* name;
    int filter;         // 1 GIF, 2 interlaced GIF, 3 JPEG
    const char* typed;  // the name as typed
    const char* saved;  // a name without extension takes the chosen type's
    bool gif;
  };
  const Case cases[] = {
      {"GIF", 1, "web", "web.gif", true},
      {"interlaced entry", 2, "web2.gif", "web2.gif", true},
      {"JPEG", 3, "photo.jpg", "photo.jpg", false},
      {"JPEG without extension", 3, "photo2", "photo2.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImagePage m("<body>|</body>");
    WritePicture(m.dir / "shot.bmp", kFileTypeBmp);
    const fs::path target = m.dir / c.saved;
    plat::Responder r;
    // The order of the script is the order of the conversion: the question, the save dialog, then
    // the image dialog for the file just written.
    r.MessageBox(plat::IDYES)
        .FileSave((m.dir / c.typed).string(), [&](plat::FileDialog& f) {
          // Names and patterns alternate, and the filter index counts the pairs from 1, so 3 is
          // the JPEG entry.
          EXPECT_EQ(f.m_filter,
                    "GIF Files (*.gif)|*.gif|Interlaced GIF Files (*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg|All Files "
                    "(*.*)|*.*||");
          // The script supplies only the path, so the chosen type has to be set on the dialog
          // itself. It decides the extension of a bare name: "photo2" with 3 becomes photo2.jpg.
          f.m_filterIndex = c.filter;
        })
        .Dialog(142, PressOk());
    m.p.view.OnDropFiles({(m.dir / "shot.bmp").string()}, {0, 0});
    EXPECT_TRUE(r.Done());
    ASSERT_GE(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].text, "Resave as web image filetype?");
    EXPECT_EQ(r.asked()[0].caption, "This is not a valid Web image file type");
    EXPECT_EQ(m.Text(), std::string("<body><img src=\"") + c.saved + "\" width=4 height=3></body>");
    // The leading bytes show that the picture was really converted and not just saved under
    // another name. A JPEG starts with FF D8 FF.
    const std::string bytes = pvtest::ReadFile(target);
    EXPECT_EQ(bytes.substr(0, 3), c.gif ? "GIF" : "\xFF\xD8\xFF");
    if (c.gif) {
      // The application palette's cube: black is index 20, white 235, at any position.
      ZKTGif gif;
      ASSERT_GT(gif.Load(target.string()), 0);
      // One byte for each of the 4 pixels in the top row: the black one first, then three white
      // ones.
      std::vector<uint8_t> row(4);
      ASSERT_TRUE(gif.GetIndexRow(0, row.data()));
      EXPECT_EQ(row, (std::vector<uint8_t>{20, 235, 235, 235}));
      EXPECT_EQ(gif.m_nTransparentIndex, -1);
    }
  }
}

TEST(ImageCommands, NoToTheConversionInsertsTheFileAsItIs) {
  // After No the tag names the BMP itself, with the size read from that file, and no save dialog
  // is scripted.
  ImagePage m("<body>|</body>");
  WritePicture(m.dir / "shot.bmp", kFileTypeBmp);
  plat::Responder r;
  r.MessageBox(plat::IDNO).Dialog(142, PressOk());
  m.p.view.OnDropFiles({(m.dir / "shot.bmp").string()}, {0, 0});
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(m.Text(), "<body><img src=\"shot.bmp\" width=4 height=3></body>");
}

TEST(ImageCommands, AConversionThatCannotBeWrittenIsReportedAndInsertsNothing) {
  // One page serves all the cases, so anything a failed conversion left behind would also fail the
  // cases after it.
  ImagePage m("<body>|</body>");
  WritePicture(m.dir / "shot.bmp", kFileTypeBmp);
  // An old file of the chosen name must not be inserted in its place.
  fs::create_directory(m.dir / "locked");
  // At 9 by 9 the old file can be told from the 4 by 3 picture being converted.
  WritePicture(m.dir / "locked/web.gif", kFileTypeGif, 9, 9);
  // A file the user may write would be written in place even there.
  ::chmod((m.dir / "locked/web.gif").c_str(), 0444);
  ::chmod((m.dir / "locked").c_str(), 0555);
  // The superuser may write in spite of the permission bits, so the first case would not fail for
  // that user and is skipped below.
  const bool lockedHolds = ::access((m.dir / "locked").c_str(), W_OK) != 0;  // not for root
  // A path below an ordinary file cannot be created, whoever runs the test.
  pvtest::WriteFile(m.dir / "plain", "a file, not a folder");
  struct Case {
    const char* name;
    fs::path target;
  } cases[] = {
      {"read-only folder", m.dir / "locked/web.gif"},
      {"folder that is a file", m.dir / "plain/web.gif"},
      {"a folder even the superuser cannot write", "/proc/web.gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "read-only folder" && !lockedHolds) continue;
    plat::Responder r;
    r.MessageBox(plat::IDYES).FileSave(c.target.string()).MessageBox(plat::IDOK);
    m.p.view.OnDropFiles({(m.dir / "shot.bmp").string()}, {0, 0});
    EXPECT_TRUE(r.Done());
    // The question, the save dialog and the error message: a fourth entry would mean that the
    // image dialog opened after the failure.
    ASSERT_EQ(r.asked().size(), 3u);
    EXPECT_NE(r.asked()[2].text.find(c.target.string()), std::string::npos) << r.asked()[2].text;
    EXPECT_EQ(m.Text(), "<body></body>");
    EXPECT_FALSE(m.p.doc.IsModified());
  }
  ::chmod((m.dir / "locked").c_str(), 0755);
  // The folder is writable again by now. A width of 9 shows that the old file was left alone; 4
  // would mean that the conversion had written over it.
  ZKTGif old;
  ASSERT_GT(old.Load((m.dir / "locked/web.gif").string()), 0);
  EXPECT_EQ(old.GetWidth(), 9);
}

TEST(ImageCommands, InlineMovieWritesDynsrcAndTheOptionalStill) {
  struct Case {
    const char* name;
    int stillAnswer;
    const char* after;
  };
  // The caret stays in front of a new movie, whereas an inserted image leaves it behind the tag.
  const Case cases[] = {
      {"with a still", plat::IDYES, "<body>a|<img dynsrc=\"clip.avi\" src=\"still.gif\">b</body>"},
      {"no still", plat::IDNO, "<body>a|<img dynsrc=\"clip.avi\">b</body>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImagePage m("<body>a|b</body>");
    plat::Responder r;
    // Neither the movie nor the still exists on disk: the command needs only their names. The
    // second open dialog is scripted only for Yes.
    r.FileOpen((m.dir / "clip.avi").string()).MessageBox(c.stillAnswer);
    if (c.stillAnswer == plat::IDYES) r.FileOpen((m.dir / "still.gif").string());
    m.Run(33105);
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(m.Marked(), c.after);
  }
}

TEST(ImageCommands, WebConversionIsOfferedByTheFilesOwnExtension) {
  // The case of the extension does not matter for GIF, but its spelling does for JPEG: .jpg passes
  // as a web image while .jpeg is offered conversion. A name without an extension is never offered
  // it, and a dot in a folder name such as /p.d does not count as one.
  const struct {
    const char* path;
    bool offered;
  } cases[] = {
      {"/p/a.gif", false}, {"/p/a.GIF", false},  {"/p/a.jpg", false}, {"/p/a.jpeg", true},
      {"/p/a.bmp", true},  {"/p/noext", false},  {"/p.d/noext", false}, {"/p.d/a.png", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOfferedWebConversion(c.path), c.offered) << c.path;
}

}  // namespace

namespace {

// Element Properties on the img tag at the caret, answered by `answer`.
std::string AfterProperties(const std::string& tag, int dialog, plat::Responder::DialogAction answer) {
  // The caret stands right before the tag, which is how the command finds its element. Each call
  // builds a new page, and the marked text is returned so that the selection left on the new tag
  // is checked too.
  ImagePage m("<body>a|" + tag + "b</body>");
  plat::Responder r;
  r.Dialog(dialog, std::move(answer));
  ShowElementProperties(m.p.view, false);
  EXPECT_TRUE(r.Done());
  return m.Marked();
}

TEST(ImageProperties, RewritesTheTagKeepingWhatTheDialogDoesNotEdit) {
  struct Case {
    const char* name;
    const char* tag;
    const char* after;  // the new tag, selected
  };
  // The tag is written anew in a fixed order, not in the order it was read: alt before vspace
  // comes back as vspace before alt, and lang moves to the end. Values get quotes except align,
  // which is reduced to the names the dialog knows, so texttop becomes top.
  const Case cases[] = {
      {"texttop and a width only", "<img src=f.gif width=200 align=texttop>",
       "<img src=\"f.gif\" width=\"200\" align=top>"},
      {"other attributes after the edited ones", "<img lang=en src=\"a.gif\" alt=x vspace=2>",
       "<img src=\"a.gif\" vspace=\"2\" alt=\"x\" lang=\"en\">"},
      {"map name with or without #", "<img src=a.gif usemap=\"#m\" ismap border=1>",
       "<img src=\"a.gif\" ismap usemap=\"#m\" border=\"1\">"},
      {"baseline is the default", "<img src=a.gif align=baseline>", "<img src=\"a.gif\">"},
      {"absmiddle reads as middle", "<img src=b.gif align=AbsMiddle>", "<img src=\"b.gif\" align=middle>"},
      {"empty src stays", "<img width=3>", "<img src=\"\" width=\"3\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = c.tag;
    // Whatever follows the tag's first '>' is not part of the element and must come back outside
    // the selection. It is empty for the tags listed here.
    const std::string rest = tag.substr(tag.find('>') + 1);
    EXPECT_EQ(AfterProperties(c.tag, 142, PressOk()), std::string("<body>a[") + c.after + "]" + rest + "b</body>");
  }
}

TEST(ImageProperties, TheDialogShowsTheTagAndTheImagesOwnSize) {
  // The width of 90 differs from the picture's own 5 so that the two cannot be confused: the field
  // shows the tag's value, the label the file's. The tag has no height, yet the label still gives
  // the file's 7.
  ImagePage m("<body>|<img src=\"pic.gif\" width=90 alt=\"x\" usemap=\"#m\" align=right></body>");
  WritePicture(m.dir / "pic.gif", kFileTypeGif, 5, 7);
  m.Refresh();  // the layout loads the picture
  plat::Responder r;
  r.Dialog(142, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1000), "pic.gif");
    EXPECT_EQ(d.GetDlgItemText(1002), "90");
    EXPECT_EQ(d.GetDlgItemText(1136), "m");
    EXPECT_EQ(d.GetDlgItemText(1460), "Pixels (was 5)");
    EXPECT_EQ(d.GetDlgItemText(1461), "Pixels (was 7)");
    EXPECT_EQ(static_cast<CImagePropertiesDlg&>(d).m_nAlignment, 5);
    // The fields are changed before Cancel; otherwise unchanged text would not prove that the
    // edits are thrown away.
    d.SetDlgItemText(1002, "");
    d.ClickButton(1006);  // Top
    return plat::IDCANCEL;
  });
  const std::string before = m.Text();
  ShowElementProperties(m.p.view, false);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(m.Text(), before);  // Cancel changes nothing
  EXPECT_FALSE(m.p.doc.IsModified());
}

TEST(ImageProperties, AnImageInALinkGoesOnToTheLinkWithParent) {
  ImagePage m("<body><a href=\"x.htm\">|<img src=a.gif></a></body>");
  plat::Responder r;
  r.Dialog(142, [](plat::Dialog& d) {
     EXPECT_EQ(d.GetDlgItemText(1028), "Link Properties");
     d.SetDlgItemText(1312, "A");
     d.ClickButton(1028);
     // The callback answers 0 and not IDOK after the button was pressed, yet the alt text typed
     // before it must still reach the tag.
     return 0;
   }).Dialog(159, [](plat::Dialog&) { return plat::IDCANCEL; });
  ShowElementProperties(m.p.view, false);
  EXPECT_TRUE(r.Done());
  // The link dialog, 159, is cancelled, and the link stays as it was, but the image's new alt
  // remains: the two dialogs are applied separately.
  EXPECT_EQ(m.Text(), "<body><a href=\"x.htm\"><img src=\"a.gif\" alt=\"A\"></a></body>");
}

TEST(MovieProperties, ReadsAndWritesLoopStartAndControls) {
  struct Case {
    const char* name;
    const char* tag;
    std::function<void(plat::Dialog&)> change;
    const char* after;
  };
  // Each case checks what the dialog read from the tag before changing it. The loop has three
  // forms, once, a count and infinite, and the start is written only when it differs from
  // fileopen.
  const Case cases[] = {
      {"a count shows Play #; Infinite replaces it", "<img dynsrc=\"c.avi\" loop=3>",
       [](plat::Dialog& d) {
         EXPECT_EQ(d.IsDlgButtonChecked(1167), 1);
         EXPECT_EQ(d.GetDlgItemText(1168), "3");
         d.ClickButton(1169);
       },
       "<img dynsrc=\"c.avi\" loop=infinite>"},
      {"fileopen is the default start and goes", "<img dynsrc=c.avi start=fileopen controls width=5 lang=en>",
       [](plat::Dialog& d) {
         // Nothing is changed in this case, so the difference in the tag comes from the rewrite
         // alone: the default start is dropped, while controls stays.
         EXPECT_EQ(d.IsDlgButtonChecked(1171), 1);
         EXPECT_EQ(d.IsDlgButtonChecked(1170), 1);
       },
       "<img width=5 dynsrc=\"c.avi\" controls lang=\"en\">"},
      {"still, mouseover and a new count", "<img src=s.gif dynsrc=c.avi start=mouseover loop=1 align=middle>",
       [](plat::Dialog& d) {
         EXPECT_EQ(d.IsDlgButtonChecked(1166), 1);  // loop 1 is Once
         d.ClickButton(1167);
         d.SetDlgItemText(1168, "4");
       },
       "<img src=\"s.gif\" align=middle dynsrc=\"c.avi\" loop=4 start=mouseover>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto change = c.change;
    EXPECT_EQ(AfterProperties(c.tag, 193,
                              [change](plat::Dialog& d) {
                                // The change of the case runs first and the dialog is then
                                // accepted, so the table entries need no answer of their own.
                                change(d);
                                return plat::IDOK;
                              }),
              std::string("<body>a[") + c.after + "]b</body>");
  }
}

TEST(ImageCommands, EditImageAndReloadImagesAreOfferedWhenThereIsSomethingToDo) {
  ImagePage m("<body>|<img src=\"pic.gif\"> text</body>");
  WritePicture(m.dir / "pic.gif", kFileTypeGif);
  m.Refresh();
  EXPECT_TRUE(m.Enabled(33174));
  ASSERT_TRUE(m.Enabled(33175));
  // Holding the old entry keeps it alive after the cache drops it. A new entry can then never get
  // the same address, which makes comparing the two pointers below a reliable test.
  const std::shared_ptr<ImageCacheEntry> before = m.p.doc.DocImageCache.at("pic.gif");
  m.Run(33175);
  // The page was laid out again with the image read afresh.
  ASSERT_EQ(m.p.doc.DocImageCache.count("pic.gif"), 1u);
  EXPECT_NE(m.p.doc.DocImageCache.at("pic.gif"), before);

  // Away from the image there is nothing to edit. Reload Images depends on the page having images
  // instead, so it is tried on an empty page.
  m.page().m_nCaret = static_cast<int>(m.Text().find("text"));
  EXPECT_FALSE(m.Enabled(33174));
  ImagePage empty("<body>|</body>");
  EXPECT_FALSE(empty.Enabled(33175));
}

}  // namespace
