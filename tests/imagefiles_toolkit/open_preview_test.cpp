/*
 * Drives the file-open dialog with its preview pane on pictures made on the spot, and checks the
 * four text lines and the pixels prepared for the pane. The dialog tests go through PreviewFile:
 * the responder answers the modal dialog, the pane is drawn, Preview is pressed, and the test's
 * lambda then looks at the live dialog. Pixels are read straight from the dialog's row array with
 * PanePixel, and the grey around a picture shows where it ends. An ASSERT that fails inside such a
 * lambda leaves only the lambda, not the whole test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "imagefiles/app_palette.h"
#include "imagefiles/open_preview_dialog.h"
#include "platform/gdi/dc.h"
#include "platform/imaging/fixture_tools.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "support/test_support.h"

namespace {

constexpr int kPaneWidth = 150, kPaneHeight = 120;

// Runs the dialog on `path` under the responder; `check` sees the live
// dialog after its pane was drawn once at 150 x 120 and Preview was pressed.
void PreviewFile(const std::string& path, const std::function<void(CFileOpenWithPreviewDlg&)>& check) {
  CFileOpenWithPreviewDlg dialog(true);
  dialog.SetTemplate(IDD_OPEN_PREVIEW);
  plat::Responder r;
  // Set at the end of the callback, so that a dialog that never reaches it fails the test instead
  // of passing with no checks made.
  bool ran = false;
  r.FileOpen(path, [&](plat::FileDialog& d) {
    auto& dlg = static_cast<CFileOpenWithPreviewDlg&>(d);
    auto dc = plat::MakeMemoryDc();
    dc->SelectBitmap(plat::Bitmap(kPaneWidth, kPaneHeight));
    plat::DrawItemStruct item;
    item.ctlId = IDC_PREVIEW_PANE;
    // The item only borrows the context, so dc has to outlive the OnDrawItem call.
    item.dc = dc.get();
    item.rcItem = {0, 0, kPaneWidth, kPaneHeight};
    // The draw comes before the click because this rectangle is how the test gives the pane its
    // size, which m_nPreviewWidth is later expected to match.
    dlg.OnDrawItem(IDC_PREVIEW_PANE, item);
    dlg.ClickButton(IDC_PREVIEW_BUTTON);
    check(dlg);
    ran = true;
  });
  EXPECT_EQ(dialog.DoModal(), plat::IDOK);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(r.Done());
}

// The rows of all frames lie one after another, m_nPreviewHeight for each frame: with a height of
// 120, row 5 of frame 2 is row 245. Bytes run blue, green, red. The pointer reaches into the
// dialog's own rows, so use it only while the dialog lives.
const uint8_t* PanePixel(const CFileOpenWithPreviewDlg& d, int frame, int x, int y) {
  return d.m_pPreviewRows[frame * d.m_nPreviewHeight + y] + x * 3;
}

bool IsGrey(const uint8_t* p) { return p[0] == 191 && p[1] == 191 && p[2] == 191; }

TEST(OpenPreviewDialog, TemplateHoldsThePreviewControls) {
  ASSERT_TRUE(plat::HasDialogTemplate(IDD_OPEN_PREVIEW));
}

TEST(OpenPreviewDialog, WideJpegIsScaledToTheTopLeftOfThePane) {
  pvtest::TempDir dir;
  const std::string path = (dir / "wide.jpg").string();
  // The longer side becomes 120, the pane's height, though 150 x 75 would fit too: 200 x 100 times
  // 0.6 gives 120 x 60.
  ASSERT_TRUE(pvtest::RunTool({"gm", "convert", "-size", "200x100", "xc:#ff0000", "-quality", "95", "JPEG:" + path}));
  PreviewFile(path, [&](CFileOpenWithPreviewDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_TYPE), "full color jpeg file");
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_WIDTH), "Width : 200 pixels");
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_HEIGHT), "Height : 100 pixels");
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_SIZE), "Size : 1 KB");
    ASSERT_EQ(d.m_nPreviewWidth, kPaneWidth);
    EXPECT_EQ(d.m_nFrameCount, 1);
    // 200 x 100 in a 150 x 120 pane: 120 x 60 at the top left.
    EXPECT_GT(PanePixel(d, 0, 119, 59)[2], 200);
    // JPEG is lossy, so the red is tested with limits rather than exact values.
    EXPECT_LT(PanePixel(d, 0, 119, 59)[0], 50);
    // Pixel (119, 59) is the picture's last; column 120 and row 60 are the first outside it.
    EXPECT_TRUE(IsGrey(PanePixel(d, 0, 120, 0)));
    EXPECT_TRUE(IsGrey(PanePixel(d, 0, 0, 60)));
  });
}

TEST(OpenPreviewDialog, TallPictureIsEnlarged) {
  pvtest::TempDir dir;
  const std::string path = (dir / "tall.bmp").string();
  ASSERT_TRUE(pvtest::RunTool({"gm", "convert", "-size", "10x20", "xc:#0000ff", "BMP3:" + path}));
  PreviewFile(path, [&](CFileOpenWithPreviewDlg& d) {
    // The text must end in the nine characters " bmp file"; the wording before them is left open.
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_TYPE).rfind(" bmp file"), d.GetDlgItemText(IDC_PREVIEW_TYPE).size() - 9);
    // 10 x 20 becomes 60 x 120.
    EXPECT_EQ(PanePixel(d, 0, 59, 119)[0], 255);
    EXPECT_TRUE(IsGrey(PanePixel(d, 0, 60, 0)));
  });
}

TEST(OpenPreviewDialog, SizeLineRoundsToTheNearestKilobyte) {
  pvtest::TempDir dir;
  // 1535 / 1024 is just under 1.5 and goes down to 1; 1536 / 1024 is exactly 1.5 and goes up to 2.
  for (auto [bytes, text] : {std::pair{1535, "Size : 1 KB"}, std::pair{1536, "Size : 2 KB"}}) {
    const std::string path = (dir / ("s" + std::to_string(bytes) + ".bmp")).string();
    ASSERT_TRUE(pvtest::MakeTwoColourImage("BMP3:" + path));
    std::string data = pvtest::ReadFile(path);
    data.resize(bytes, '\0');
    pvtest::WriteFile(path, data);
    PreviewFile(path, [&](CFileOpenWithPreviewDlg& d) { EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_SIZE), text); });
  }
}

TEST(OpenPreviewDialog, PostScriptWithoutGhostscriptNamesIt) {
  pvtest::TempDir dir;
  const std::string path = (dir / "a.eps").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("EPS:" + path));
  // The fixture is written first: once the search path holds nothing but the temporary directory,
  // no tool can be found by name.
  pvtest::ScopedPath noGhostscript(dir.path().string());
  PreviewFile(path, [&](CFileOpenWithPreviewDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_TYPE), "Needs Ghostscript (\"gs\")");
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_WIDTH), "");
  });
}

TEST(OpenPreviewDialog, TextFileIsNotAnImage) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "notes.txt", "hello\n");
  // A named pipe, even one named as a template, is refused at once.
  ASSERT_EQ(::mkfifo((dir / "pipe.tem").c_str(), 0600), 0);
  // Opening a pipe for reading waits for a writer, and there is none here, so a dialog that opened
  // it would hang the test.
  for (const char* name : {"notes.txt", "pipe.tem"}) {
    PreviewFile((dir / name).string(), [&](CFileOpenWithPreviewDlg& d) {
      EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_TYPE), "Not an image file") << name;
      EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_WIDTH), "");
      EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_HEIGHT), "");
      EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_SIZE), "");
    });
  }
}

TEST(OpenPreviewDialog, PageTemplateShowsItsPictureAndLines) {
  BuildAppPalette();
  pvtest::TempDir dir;
  // The template starts with 120 x 120 = 14400 palette indices, one byte per pixel, followed by
  // four text fields of 80 bytes, padded with zeros.
  std::string header(14400, static_cast<char>(CubeIndex(5, 0, 0)));
  const char* lines[4] = {"Family page", "Two columns", "Photo at top", "Caf\xe9 menu"};
  for (const char* line : lines) {
    std::string field(line);
    field.resize(80, '\0');
    header += field;
  }
  pvtest::WriteFile(dir / "family.TEM", header + "<html><$Your name></html>");
  PreviewFile((dir / "family.TEM").string(), [&](CFileOpenWithPreviewDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_TYPE), "Family page");
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_WIDTH), "Two columns");
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_HEIGHT), "Photo at top");
    // The byte E9 in the file is an accented e in Latin-1; the dialog gives it back as the two
    // UTF-8 bytes C3 A9.
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_SIZE), "Caf\xc3\xa9 menu");
    const uint8_t* p = PanePixel(d, 0, 119, 119);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
    EXPECT_TRUE(IsGrey(PanePixel(d, 0, 120, 0)));
  });
}

TEST(OpenPreviewDialog, AnimatedGifStepsOneFramePerTick) {
  pvtest::TempDir dir;
  const std::string path = (dir / "anim.gif").string();
  ASSERT_TRUE(pvtest::RunTool({"gm", "convert", "-delay", "100", "-size", "8x8", "xc:#ff0000", "xc:#00ff00",
                               "xc:#0000ff", "GIF:" + path}));
  PreviewFile(path, [&](CFileOpenWithPreviewDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_TYPE), "256 color gif file");
    ASSERT_EQ(d.m_nFrameCount, 3);
    // Frame k's picture lies in pane area k: red, green, blue.
    EXPECT_EQ(PanePixel(d, 0, 5, 5)[2], 255);
    EXPECT_EQ(PanePixel(d, 1, 5, 5)[1], 255);
    EXPECT_EQ(PanePixel(d, 2, 5, 5)[0], 255);
    EXPECT_EQ(d.m_nCurrentFrame, 0);
    d.OnTimer(kPreviewTimerId);
    EXPECT_EQ(d.m_nCurrentFrame, 1);
    // The pane draws the current frame.
    auto dc = plat::MakeMemoryDc();
    dc->SelectBitmap(plat::Bitmap(kPaneWidth, kPaneHeight));
    plat::DrawItemStruct item;
    item.dc = dc.get();
    item.rcItem = {0, 0, kPaneWidth, kPaneHeight};
    d.OnDrawItem(IDC_PREVIEW_PANE, item);
    EXPECT_EQ(dc->GetPixel({5, 5}), plat::RGB(0, 255, 0));
    // From frame 1, two more ticks go to frame 2 and then wrap round to 0.
    d.OnTimer(kPreviewTimerId);
    d.OnTimer(kPreviewTimerId);
    EXPECT_EQ(d.m_nCurrentFrame, 0);
  });
}

TEST(OpenPreviewDialog, DisposedFrameShowsTheBackgroundWhereItStood) {
  pvtest::TempDir dir;
  const std::string path = (dir / "dispose.gif").string();
  // Frame 0 fills the screen red and asks to be cleared to the background;
  // frame 1 covers only the top-left quarter.
  ASSERT_TRUE(pvtest::RunTool({"gm", "convert", "-dispose", "Background", "-size", "8x8", "xc:#ff0000",
                               "-dispose", "None", "-page", "+0+0", "-size", "4x4", "xc:#0000ff", "GIF:" + path}));
  // The background is entry 1 of the global table (black), not red.
  std::string bytes = pvtest::ReadFile(path);
  // The global colour table starts at byte 13, after the 6-byte signature and the 7-byte screen
  // descriptor, whose background index is byte 11. The length 6 is spelled out because the literal
  // holds zero bytes.
  ASSERT_EQ(bytes.substr(13, 6), std::string("\xff\0\0\0\0\0", 6));
  bytes[11] = 1;
  pvtest::WriteFile(path, bytes);
  PreviewFile(path, [&](CFileOpenWithPreviewDlg& d) {
    ASSERT_EQ(d.m_nFrameCount, 2);
    EXPECT_EQ(PanePixel(d, 0, 100, 100)[2], 255);
    // The 8 x 8 screen is enlarged 15 times, so the 4 x 4 frame covers 60 x 60: (10, 10) lies
    // inside it, (100, 100) outside.
    EXPECT_EQ(PanePixel(d, 1, 10, 10)[0], 255);
    // Where frame 0 stood and frame 1 does not, the background shows.
    const uint8_t* p = PanePixel(d, 1, 100, 100);
    EXPECT_EQ(p[0] + p[1] + p[2], 0);
  });
}

}  // namespace
