// Start-up as a whole: the display check, the first document, embedded
// starts and what start-up leaves behind for the other subsystems.
#include <cstdlib>
#include <map>

#include "app/shared_resources.h"
#include "app/splash_screen.h"
#include "imagefiles/app_palette.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_maps.h"
#include "platform/ui/message_box.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

// Runs whole starts through the fixture's Start() and looks at what they leave behind: the main
// frame, the open documents, the files on disk and the global resources. Message boxes and dialogs
// come up inside Start(), so a test that expects one queues its answer in a plat::Responder
// beforehand. Settings, command line files and screen depth are likewise put in place before the
// call, because start-up reads them only then. A test that starts twice ends the first run with
// ExitInstance() and drops app before the next Start().
TEST_F(StartupTest, RefusesDisplaysOfFewerThan256Colours) {
  plat::SetScreenBitsPerPixelForTests(4);
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  EXPECT_FALSE(Start());
  // The checks below index asked()[0], so a wrong count has to end the test here.
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "Parvelle requires a graphics mode with at least 256 colors.");
  EXPECT_EQ(r.asked()[0].caption, "ERROR");
  EXPECT_EQ(r.asked()[0].type, plat::MB_OK | plat::MB_ICONSTOP);
  // Refused before anything was built.
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  EXPECT_EQ(app->m_pPageTemplate, nullptr);
  EXPECT_EQ(g_WorkBuffer, nullptr);
  EXPECT_EQ(OtherWindowsShown(), 0);
}

// 8 bits per pixel give exactly 256 colours, the lowest depth that passes; the 4 bits of the
// refusal test give 16.
TEST_F(StartupTest, AcceptsA256ColourDisplay) {
  plat::SetScreenBitsPerPixelForTests(8);
  EXPECT_TRUE(Start());
  ASSERT_NE(app->GetMainFrame(), nullptr);
}

TEST_F(StartupTest, OpensTheWelcomePageOfTheInstallationFolder) {
  ASSERT_TRUE(Start());
  auto docs = Documents();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(TemplateOf(docs[0]), 129u);
  // Both sides are compared in canonical form, so the test also holds where the installation
  // folder is reached through a link.
  EXPECT_EQ(std::filesystem::path(docs[0]->GetPathName()),
            std::filesystem::canonical(install / "help/welcome.htm"));
  ASSERT_EQ(docs[0]->GetViews().size(), 1u);
  EXPECT_TRUE(MainWindowShown());
  EXPECT_EQ(app->GetMainWnd(), app->GetMainFrame());
  EXPECT_EQ(OtherWindowsShown(), 0);  // the splash screen is gone
}

TEST_F(StartupTest, HoldsTheSplashScreenBeforeShowingTheMainFrame) {
  // Turns the splash wait on for this start. The value is static and outlives app, so it is put
  // back to 0 after Start().
  CQuorinApp::SetSplashMillisecondsForTests(1);
  plat::Responder r;
  // Begins as true so that the check after Start() fails if the dialog handler never runs.
  bool mainShownDuringSplash = true;
  r.Dialog(PictureScreenDlg::IDD, [&](plat::Dialog& d) {
    EXPECT_EQ(g_PictureId, IDB_SPLASH);
    EXPECT_EQ(g_BannerPictureId, IDB_BANNER);
    // Sampled inside the handler, because this state is over by the time Start() returns.
    mainShownDuringSplash = MainWindowShown();
    EXPECT_NE(app->GetMainFrame(), nullptr);  // made before the wait
    d.EndDialog(plat::IDOK);  // as its timer does: the screen ignores keys and clicks
    return 0;
  });
  ASSERT_TRUE(Start());
  CQuorinApp::SetSplashMillisecondsForTests(0);
  EXPECT_TRUE(r.Done());
  EXPECT_FALSE(mainShownDuringSplash);
  EXPECT_TRUE(MainWindowShown());
}

TEST_F(StartupTest, OpensNothingWhenTheWelcomePageIsSwitchedOff) {
  SetSetting("auto_open_welcome", 0);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Documents().empty());
  EXPECT_TRUE(MainWindowShown());
}

TEST_F(StartupTest, OpensTheFileOnTheCommandLineInsteadOfTheWelcomePage) {
  pvtest::WriteFile(install / "myfiles/mine.htm", "<p>mine</p>");
  ASSERT_TRUE(Start({(install / "myfiles/mine.htm").string()}));
  auto docs = Documents();
  // Exactly one document: the file from the command line replaces the welcome page and is not
  // opened beside it.
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(std::filesystem::path(docs[0]->GetPathName()),
            std::filesystem::canonical(install / "myfiles/mine.htm"));
}

TEST_F(StartupTest, EndsWhenTheFileOnTheCommandLineCannotBeOpened) {
  plat::Responder r;
  r.MessageBox(plat::IDOK);  // the failure is reported where it happens
  // Nothing has written missing.htm. A file named on the command line that cannot be opened makes
  // the whole start fail, while a missing welcome page does not.
  EXPECT_FALSE(Start({(install / "myfiles/missing.htm").string()}));
  EXPECT_TRUE(Documents().empty());
}

TEST_F(StartupTest, APictureOnTheCommandLineIsNotOpenedAsAPage) {
  // A PNG signature and the start of its header chunk: no template claims
  // ".png", and the bytes are no text.
  static const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";
  // The length is passed because the bytes contain zeros: built from the pointer alone, the string
  // would end after the eight signature bytes. The 1 taken off is the literal's own terminator.
  const std::string png(kPng, sizeof kPng - 1);
  const auto file = install / "myfiles/shot.png";
  pvtest::WriteFile(file, png);
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  EXPECT_FALSE(Start({file.string()}));
  EXPECT_TRUE(Documents().empty());
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_NE(r.asked()[0].text.find("shot.png"), std::string::npos) << r.asked()[0].text;
  // A refused file must stay byte for byte as it was.
  EXPECT_EQ(pvtest::ReadFile(file), png);
}

// Every file under `folder`, with its size.
std::map<std::string, uintmax_t> FilesBelow(const std::filesystem::path& folder) {
  // Keyed by path, so two listings compare equal whatever order the iterator returns. Folders are
  // entered with size 0, which makes an added or removed empty folder show up too.
  std::map<std::string, uintmax_t> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    files[e.path().string()] = e.is_regular_file() ? e.file_size() : 0;
  return files;
}

// A first start with an empty home makes the user's working folder in the
// data folder, with a copy of what the program ships, and writes nothing
// into the installation folder.
TEST_F(StartupTest, AFirstStartMakesAndUsesTheUsersWorkingFolder) {
  pvtest::WriteFile(install / "myfiles/sample.htm", "<p>sample</p>");
  // Taken after sample.htm is written, so the listing holds it and any later difference comes from
  // the program.
  const auto shipped = FilesBelow(install.path());
  pvtest::TempDir home;
  // Copied into a string at once, since the pointer from getenv may not survive the setenv below.
  const std::string oldHome = std::getenv("HOME");
  setenv("HOME", home.path().c_str(), 1);
  // XDG_DATA_HOME would take precedence over HOME; without it the data folder is .local/share
  // below the temporary home.
  unsetenv("XDG_DATA_HOME");
  // The result is kept and asserted only after HOME is restored, as a failing ASSERT leaves the
  // test at once.
  const bool started = Start();
  setenv("HOME", oldHome.c_str(), 1);
  ASSERT_TRUE(started);
  const auto working = home / ".local/share/Parvelle/myfiles";
  EXPECT_EQ(app->GetWorkingFolder(), working.string());
  EXPECT_EQ(pvtest::ReadFile(working / "sample.htm"), "<p>sample</p>");
  // A later start keeps what the user did there.
  pvtest::WriteFile(working / "sample.htm", "<p>mine</p>");
  // Ends the first run completely, so that the next Start() is a fresh one that finds the working
  // folder already there.
  app->ExitInstance();
  app.reset();
  setenv("HOME", home.path().c_str(), 1);
  ASSERT_TRUE(Start());
  setenv("HOME", oldHome.c_str(), 1);
  // Copying the shipped files again would bring "<p>sample</p>" back here.
  EXPECT_EQ(pvtest::ReadFile(working / "sample.htm"), "<p>mine</p>");
  EXPECT_EQ(FilesBelow(install.path()), shipped);
}

TEST_F(StartupTest, TheWorkingFolderSettingMovesIt) {
  pvtest::TempDir sites;
  // Only the parent folder exists; "web" is left for start-up to create, which the last check of
  // this test relies on.
  const auto moved = sites / "web";
  plat::UserSettings().WriteString("Settings", "working_folder", moved.string());
  ASSERT_TRUE(Start());
  EXPECT_EQ(app->GetWorkingFolder(), moved.string());
  EXPECT_TRUE(std::filesystem::is_directory(moved));
}

TEST_F(StartupTest, CompletesWhenTheWelcomePageIsMissing) {
  std::filesystem::remove(install / "help/welcome.htm");
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  // The welcome page is optional: its absence leaves no document open, but the start succeeds and
  // the main frame is shown.
  EXPECT_TRUE(Start());
  EXPECT_TRUE(Documents().empty());
  EXPECT_TRUE(MainWindowShown());
}

TEST_F(StartupTest, EmbeddedAndAutomatedStartsKeepTheMainFrameHidden) {
  // The two switches also cover both prefixes, the slash and the dash.
  for (const char* sw : {"/Embedding", "-Automation"}) {
    SCOPED_TRACE(sw);
    ASSERT_TRUE(Start({sw}));
    EXPECT_TRUE(Documents().empty());
    ASSERT_NE(app->GetMainFrame(), nullptr);
    EXPECT_FALSE(MainWindowShown());
    // Each pass needs its own application, so this one is shut down before the next switch is
    // tried.
    app->ExitInstance();
    app.reset();
  }
}

TEST_F(StartupTest, NewPageViewsTakeTheRenderingModeAndCaretColourOfTheSettings) {
  // defaultBrowser is the stored setting and mode what the view must end up with. Only setting 1
  // leads to mode 2; both 0 and 2 lead to mode 1.
  struct Case {
    int defaultBrowser, mode;
  } cases[] = {{0, 1}, {1, 2}, {2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaultBrowser);
    SetSetting("default_browser", c.defaultBrowser);
    SetSetting("cursor_b", 255);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    // The single document is the welcome page, so this is the view that start-up itself made.
    auto* view = dynamic_cast<CQuorinView*>(Documents()[0]->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_Display.m_nBrowserMode, c.mode);
    EXPECT_EQ(view->m_Caret.m_crCaret, plat::RGB(0, 0, 255));
    EXPECT_EQ(view->m_Display.m_strInstallFolder, install.path().string());
    app->ExitInstance();
    app.reset();
  }
}

// Preferences change the application's options while it runs: a page view
// made through the page template afterwards takes those, whatever the
// settings held at start.
TEST_F(StartupTest, PageViewsMadeByTheTemplateTakeTheApplicationsOptions) {
  struct Case {
    int defaultBrowser, mode, red, green, blue;
  } cases[] = {{1, 2, 10, 20, 30}, {0, 1, 255, 0, 128}, {2, 1, 0, 0, 0}};
  SetSetting("default_browser", 0);
  ASSERT_TRUE(Start());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaultBrowser);
    // The stored setting is still 0, which stands for mode 1. The first case expects mode 2, so a
    // view that read the settings instead of these fields would fail at once.
    app->m_nDefaultBrowser = c.defaultBrowser;
    app->m_nCursorR = c.red;
    app->m_nCursorG = c.green;
    app->m_nCursorB = c.blue;
    plat::Document* doc = app->m_pPageTemplate->OpenDocumentFile(std::string());
    ASSERT_NE(doc, nullptr);
    // The view comes from the returned document, not from Documents(), because the pages of
    // earlier passes stay open.
    auto* view = dynamic_cast<CQuorinView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_Display.m_nBrowserMode, c.mode);
    EXPECT_EQ(view->m_Caret.m_crCaret, plat::RGB(c.red, c.green, c.blue));
    EXPECT_EQ(view->m_Display.m_strInstallFolder, install.path().string());
  }
}

TEST_F(StartupTest, BatchConversionIsReachableFromTheFileMenu) {
  ASSERT_TRUE(Start());
  CMainFrame* frame = app->GetMainFrame();
  EXPECT_TRUE(frame->IsCommandEnabled(ID_BATCH_CONVERT));
  plat::Responder r;
  r.FileOpen(std::string());  // the list of files to convert: cancelled
  EXPECT_TRUE(frame->SendCommand(ID_BATCH_CONVERT));
  EXPECT_TRUE(r.Done());
  // One question in all, and its caption ties it to batch conversion rather than to some other
  // dialog.
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].caption, "Batch File Conversion");
}

TEST_F(StartupTest, TheTagMapsReachThePageViewsHandlers) {
  ASSERT_TRUE(Start());
  // at() throws for a missing name, so each line checks both that the tag is in the map and that
  // its handler is bound.
  EXPECT_NE(g_TagHandlerMap.at("br").handler, nullptr);
  EXPECT_NE(g_NavigatorTagHandlerMap.at("p").handler, nullptr);
}

TEST_F(StartupTest, ClosingTheMainFrameClosesTheDocumentsAndShutsDown) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Documents().size(), 1u);
  app->GetMainFrame()->OnClose();
  EXPECT_TRUE(Documents().empty());
  EXPECT_FALSE(MainWindowShown());
  // Closing only has to empty and hide the frame; the pointers and the work buffer are checked
  // after ExitInstance().
  app->ExitInstance();
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  EXPECT_EQ(app->GetMainWnd(), nullptr);
  EXPECT_EQ(g_WorkBuffer, nullptr);
  app.reset();
}

TEST_F(StartupTest, BuildsTheSharedResourcesAndFreesThemAtExit) {
  ASSERT_TRUE(Start());
  ASSERT_NE(g_WorkBuffer, nullptr);
  ASSERT_NE(g_DitherRow, nullptr);
  // The second buffer is a position inside the first one's block, not an allocation of its own.
  EXPECT_EQ(g_WorkBuffer2, g_WorkBuffer + 16000);
  ASSERT_NE(g_AlphaTable, nullptr);
  // Row a holds v * a / 127, cut down to a whole number: 64 * 255 / 127 is 128.5 and gives 128,
  // and 126 / 127 gives 0. Rounding to the nearest would give 129 and 1.
  EXPECT_EQ(g_AlphaTable[64][255], 128);
  EXPECT_EQ(g_AlphaTable[1][126], 0);
  EXPECT_EQ(g_AlphaTable[1][127], 1);
  for (int v = 0; v < 256; ++v) {
    // The end rows are exact: 127 leaves each value unchanged and 0 clears it.
    EXPECT_EQ(g_AlphaTable[127][v], v);
    EXPECT_EQ(g_AlphaTable[0][v], 0);
  }
  EXPECT_EQ(g_AlphaTable[1] - g_AlphaTable[0], 256);  // one block, rows of 256 bytes

  // Entry 0 is empty, 1 to 9 are the ones, and 10 to 18 are the tens, with ten times t at 9 + t.
  // So 94 is entry 18, "XC", followed by entry 4, "IV".
  ASSERT_EQ(g_RomanNumerals.size(), 19u);
  EXPECT_EQ(g_RomanNumerals[0], "");
  EXPECT_EQ(g_RomanNumerals[4], "IV");
  EXPECT_EQ(g_RomanNumerals[9], "IX");
  EXPECT_EQ(g_RomanNumerals[10], "X");
  EXPECT_EQ(g_RomanNumerals[13], "XL");
  EXPECT_EQ(g_RomanNumerals[18], "XC");

  // The cube of the application palette, black around it on a true-colour display.
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r) {
        // Red runs fastest and blue slowest. For b = 1, g = 2, r = 3 the index is 20 + 36 + 12 + 3
        // = 71, holding red 153, green 102 and blue 51. The 216 colours fill entries 20 to 235.
        const PaletteEntry& e = g_AppLogPalette.palPalEntry[20 + 36 * b + 6 * g + r];
        EXPECT_EQ(e.peRed, 51 * r);
        EXPECT_EQ(e.peGreen, 51 * g);
        EXPECT_EQ(e.peBlue, 51 * b);
      }
  // 19 and 236 are the direct neighbours of the cube, where an index off by one would show.
  for (int i : {0, 19, 236, 255}) EXPECT_EQ(g_AppLogPalette.palPalEntry[i], PaletteEntry{}) << i;

  for (const plat::Bitmap& b : app->m_bmpBullet) EXPECT_FALSE(b.IsNull());
  for (const plat::Bitmap& b : app->m_bmpAnchorMarker) EXPECT_FALSE(b.IsNull());
  EXPECT_FALSE(g_FormFieldBitmap.IsNull());
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(g_TwoFramePictures[i].IsNull() || g_ThreeFramePictures[i].IsNull()) << i;
  // Each frame design button's picture shows its frameset: a frame line
  // (dark blue) crosses the point where the frameset divides the page.
  struct FrameLine {
    bool three;
    int layout;
    bool horizontal;
    // `at` is where the line crosses the face, `along` the place on the line where it is sampled.
    double at, along;  // fractions of the picture's face
  };
  // The three-frame pictures have two lines each. Where a column is cut short by a row, `along`
  // picks the side it runs on: 0.4 is above a row at 0.8, and 0.6 is below a row at 0.2.
  for (const FrameLine& c : {FrameLine{false, 0, true, 0.8, 0.5}, {false, 1, true, 0.2, 0.5},
                             {false, 2, false, 0.2, 0.5}, {false, 3, false, 0.8, 0.5},
                             {false, 4, false, 0.5, 0.5}, {false, 5, true, 0.5, 0.5},
                             {true, 0, true, 0.8, 0.5}, {true, 0, false, 0.66, 0.4},
                             {true, 1, true, 0.2, 0.5}, {true, 1, false, 0.66, 0.6},
                             {true, 2, true, 0.8, 0.5}, {true, 2, false, 0.33, 0.4},
                             {true, 3, true, 0.2, 0.5}, {true, 3, false, 0.33, 0.6},
                             {true, 4, false, 0.2, 0.5}, {true, 4, false, 0.8, 0.5},
                             {true, 5, true, 0.2, 0.5}, {true, 5, true, 0.8, 0.5}}) {
    const plat::Bitmap& picture = (c.three ? g_ThreeFramePictures : g_TwoFramePictures)[c.layout];
    // The face is the inside of the 60 by 48 picture's outline, 3 to 56 across and 3 to 44 down.
    const int across = 3 + static_cast<int>((c.horizontal ? c.along : c.at) * 54);
    // The face is 54 pixels wide and 42 high. A row at 0.8 gives 3 + 33 = 36 down, sampled at 3 +
    // 27 = 30 across.
    const int down = 3 + static_cast<int>((c.horizontal ? c.at : c.along) * 42);
    bool line = false;
    // Looks two pixels to either side across the line, here 34 to 38, to allow for rounding in the
    // drawing. The loop must stop at the first hit, or the next pixel would overwrite the result.
    for (int d = -2; d <= 2 && !line; ++d)
      line = picture.GetPixel(c.horizontal ? across : across + d, c.horizontal ? down + d : down) == plat::RGB(0, 0, 128);
    EXPECT_TRUE(line) << (c.three ? "three" : "two") << " frames, layout " << c.layout << (c.horizontal ? " row" : " column")
                      << " line at " << c.at;
  }
  EXPECT_FALSE(app->m_astrFontNames.empty());
  EXPECT_EQ(app->m_nLayerClipboardFormat, 0xC000);
  EXPECT_EQ(g_TagFlagMap.size(), 108u);
  // Goes through the addresses of the globals and tests each pointer before using it.
  for (auto* menu : {&g_NavigatorPreviewMenu, &g_ExplorerPreviewMenu, &g_FramesetMenu, &g_TestMenu, &g_ImageMenu})
    ASSERT_TRUE(*menu && (*menu)->GetMenuItemCount() > 0);
  EXPECT_EQ(g_CursorTable[0], 130u);
  EXPECT_EQ(g_CursorTable[2], 104u);
  EXPECT_EQ(g_CursorTable[18], 120u);
  EXPECT_EQ(g_CursorTable[23], 126u);

  app->ExitInstance();
  EXPECT_EQ(g_WorkBuffer, nullptr);
  // This pointer aims into the freed block, so it has to be cleared along with the first.
  EXPECT_EQ(g_WorkBuffer2, nullptr);
  EXPECT_EQ(g_DitherRow, nullptr);
  EXPECT_EQ(g_AlphaTable, nullptr);
  EXPECT_EQ(g_ImageMenu, nullptr);
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  app.reset();
}

}  // namespace
}  // namespace apptest
