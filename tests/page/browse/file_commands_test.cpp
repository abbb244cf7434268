// The page view's file and view commands: saving a browsed page as a copy,
// Save Image As in both formats, Open Linked File's enabling and the
// browser launches with their argument list and reported failures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "imagefiles/gif_image.h"
#include "page/commands/view_commands.h"
#include "page/view/font_cache.h"
#include "page/view/page_view_timer.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/command_ids.h"
#include "platform/ui/responder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Drives a page view through command ids, the way a menu does, and checks what reaches the disk,
// the document and the user. SavedPage puts the same text in a view and in page.htm, then offers
// Run to execute an id and Enabled to query it. Answers to dialogs are queued on a plat::Responder
// before the command runs, and its asked() list afterwards shows what was put to the user, in
// order. LaunchTest adds a browser lookup that reads from a table each test fills. The comma
// expression here installs the commands during static initialisation, before a test body can send
// one.
const bool kInstalled = (InstallPageCommands(), true);

// A page view over `text`, saved as `folder`/page.htm and laid out.
struct SavedPage {
  // Built in the constructor body, so the tag maps are installed before the view exists.
  std::unique_ptr<pvtest::ViewedPage> p;
  SavedPage(const fs::path& folder, const std::string& text) {
    pvtest::InstallAllTagMaps();
    p = std::make_unique<pvtest::ViewedPage>(text);
    pvtest::WriteFile(folder / "page.htm", text);
    p->doc.SetPathName((folder / "page.htm").string(), false);
    p->Relayout();
  }
  CQuorinView& view() { return p->view; }
  // The result of OnCmdMsg is dropped; a test judges a command by its files, the document and the
  // Responder.
  void Run(unsigned id) { view().OnCmdMsg(id, plat::CmdPhase::Execute, nullptr); }
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(&view());
    return ui.enabled();
  }
};

// Left half index 0, right half index 1: at width 8, columns 0 to 3 and 4 to 7. A failed ASSERT in
// a void helper leaves just the helper, so the calling test still runs on.
void WriteTestGif(const fs::path& path, int w, int h) {
  ZKTGif g;
  ASSERT_TRUE(g.Create(w, h, 8));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.ScanLine(y)[x] = static_cast<uint8_t>(x < w / 2 ? 0 : 1);
  ASSERT_TRUE(g.SaveToFile(path.string()));
}

TEST(FileCommands, SavingABrowsedPageWritesACopyAndLeavesTheDocumentAlone) {
  pvtest::TempDir dir;
  SavedPage s(dir.path(), "<body>the document</body>");
  CQuorinView& v = s.view();
  // Set beforehand, so a save that wrongly cleared the flag would show.
  s.p->doc.SetModifiedFlag(true);
  const std::string browsed = "<body>a browsed page</body>";
  v.m_Browse.m_bBrowseMode = 1;
  // Browse mode is set up by hand. m_Browse owns the buffer and m_Page borrows a raw pointer to
  // it, so the buffer has to stay in place while the page is in use. The copy includes the closing
  // NUL, but both lengths leave it out.
  v.m_Browse.m_OwnText = std::make_unique<char[]>(browsed.size() + 1);
  std::memcpy(v.m_Browse.m_OwnText.get(), browsed.c_str(), browsed.size() + 1);
  v.m_Browse.m_nOwnTextLength = static_cast<int>(browsed.size());
  v.m_Page.m_pOwnText = v.m_Browse.m_OwnText.get();
  v.m_Page.m_nOwnTextLength = v.m_Browse.m_nOwnTextLength;
  // While browsing, plain Save asks for a file name just as Save As does. The id in the name gives
  // each command its own file, so the second cannot pass on the first one's output.
  for (unsigned id : {plat::ID_FILE_SAVE_AS, plat::ID_FILE_SAVE}) {
    const fs::path copy = dir / ("copy" + std::to_string(id) + ".htm");
    plat::Responder r;
    r.FileSave(copy.string());
    s.Run(id);
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(pvtest::ReadFile(copy), browsed);
    EXPECT_EQ(s.p->doc.GetPathName(), (dir / "page.htm").string());
    EXPECT_TRUE(s.p->doc.IsModified());
    EXPECT_EQ(pvtest::ReadFile(dir / "page.htm"), "<body>the document</body>");
  }
  // A copy that cannot be written is reported with its path.
  plat::Responder r;
  r.FileSave((dir / "no" / "such" / "folder.htm").string()).MessageBox(plat::IDOK);
  s.Run(plat::ID_FILE_SAVE_AS);
  // Entry 0 is the file dialog and entry 1 the message; the ASSERT guards the index below.
  ASSERT_EQ(r.asked().size(), 2u);
  EXPECT_NE(r.asked()[1].text.find((dir / "no" / "such" / "folder.htm").string()), std::string::npos);
}

constexpr unsigned ID_SAVE_IMAGE_AS = 33164;

TEST(FileCommands, SaveImageAsWritesTheCachedPictureAsGifOrJpeg) {
  pvtest::TempDir dir;
  WriteTestGif(dir / "pic.gif", 8, 4);
  const std::string text = "<body>x<img src=\"pic.gif\"><img src=\"gone.gif\"></body>";
  SavedPage s(dir.path(), text);
  PageRecord& page = s.view().m_Page;
  // The caret is an offset into the page text, set directly; 0 lies before the body tag, on no
  // picture.
  page.m_nCaret = 0;
  EXPECT_FALSE(s.Enabled(ID_SAVE_IMAGE_AS));
  {
    plat::Responder none;  // beeps, asks nothing
    s.Run(ID_SAVE_IMAGE_AS);
    // This picture tag names a file that was not put in the folder, so there is no picture to
    // save.
    page.m_nCaret = static_cast<int>(text.find("<img src=\"gone"));
    s.Run(ID_SAVE_IMAGE_AS);
  }
  page.m_nCaret = static_cast<int>(text.find("<img"));
  EXPECT_TRUE(s.Enabled(ID_SAVE_IMAGE_AS));
  struct Case {
    int filter;
    const char* name;
    bool gif;
  } cases[] = {{1, "a.gif", true}, {2, "b.gif", true}, {3, "c.jpg", false}, {4, "d.jpg", false}};
  for (const Case& c : cases) {
    plat::Responder r;
    // The callback plays the user choosing a file type while the dialog is open.
    r.FileSave((dir / c.name).string(), [&](plat::FileDialog& d) { d.m_filterIndex = c.filter; });
    s.Run(ID_SAVE_IMAGE_AS);
    const std::string written = pvtest::ReadFile(dir / c.name);
    if (c.gif) {
      // A GIF comes out byte for byte as it was read, with no new encoding.
      EXPECT_EQ(written, pvtest::ReadFile(dir / "pic.gif")) << c.name;
    } else {
      ASSERT_GE(written.size(), 3u) << c.name;
      // For JPEG just the opening marker bytes are compared, as the rest depends on the encoder.
      EXPECT_EQ(written.substr(0, 3), "\xFF\xD8\xFF") << c.name;
    }
  }
  // A write the system refuses is reported with the system's reason.
  pvtest::WriteFile(dir / "plain.txt", "a file, not a folder");
  for (const Case& c : cases) {
    // A path below a plain file fails with "Not a directory" whatever rights the user has, so the
    // reason text is predictable. All four filters are tried again to cover the GIF and JPEG
    // writes.
    const std::string target = (dir / "plain.txt").string() + "/" + c.name;
    plat::Responder r;
    r.FileSave(target, [&](plat::FileDialog& d) { d.m_filterIndex = c.filter; }).MessageBox(plat::IDOK);
    s.Run(ID_SAVE_IMAGE_AS);
    ASSERT_EQ(r.asked().size(), 2u) << c.name;
    EXPECT_EQ(r.asked()[1].text, "Unable to save the image " + target + ": Not a directory.");
  }
}

TEST(FileCommands, OpenLinkedFileIsOfferedForLinksToFilesOnly) {
  pvtest::TempDir dir;
  SavedPage s(dir.path(), "<body><a href=\"b.htm\">b</a></body>");
  PageRecord& page = s.view().m_Page;
  constexpr unsigned ID_OPEN_LINKED_FILE = 33209;
  // The first two rows are offered: kinds 0 and 2, a fragment after the file name being no
  // obstacle. Each other row spoils one condition: a link that is just a fragment, kind -1, no
  // link style, or an empty link.
  const struct {
    int style, kind;
    const char* link;
    bool enabled;
  } cases[] = {
      {kStyleLink, 0, "b.htm", true},   {kStyleLink, 2, "b.htm#x", true}, {kStyleLink, 0, "#top", false},
      {kStyleLink, -1, "b.htm", false}, {0, 0, "b.htm", false},           {kStyleLink, 0, "", false},
  };
  for (const auto& c : cases) {
    page.m_nSelStyleOr = c.style;
    page.m_nLinkKindAtCaret = c.kind;
    page.m_strLinkAtCaret = c.link;
    EXPECT_EQ(s.Enabled(ID_OPEN_LINKED_FILE), c.enabled) << c.link << " " << c.kind;
  }
  // Style and kind still hold the last row's values, so with b.htm this equals the first, enabled
  // row except for the frameset flag.
  page.m_bFramesetPage = 1;
  page.m_strLinkAtCaret = "b.htm";
  EXPECT_FALSE(s.Enabled(ID_OPEN_LINKED_FILE));
}

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A stand-in browser that writes its arguments, one a line.
    script = (dir / "browser.sh").string();
    // The script writes to args.tmp and then renames it, so once args exists it is complete and a
    // waiting test cannot read half of it.
    pvtest::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + (dir / "args").string() +
                                  ".tmp\"\nmv \"" + (dir / "args").string() + ".tmp\" \"" +
                                  (dir / "args").string() + "\"\n");
    fs::permissions(script, fs::perms::owner_all);
    // The table is read at each call, so a test may fill programs after SetUp.
    GetPageViewServices().browserProgram = [this](int which) { return programs[which]; };
  }
  // The lookup is shared by the process and captures this fixture, so it must not outlive it.
  void TearDown() override { GetPageViewServices().browserProgram = nullptr; }
  pvtest::TempDir dir;
  std::string script;
  std::string programs[3];
};

constexpr unsigned ID_LAUNCH_NAVIGATOR = 33219, ID_LAUNCH_IEXPLORER = 33220, ID_LAUNCH_CUSTOM = 33221;

TEST_F(LaunchTest, TheBrowserGetsThePageAsOneArgument) {
  // The folder name holds blanks and a semicolon. Were the command line put through a shell or
  // split at blanks, the path would arrive in pieces.
  fs::create_directories(dir / "a folder; rm -rf x");
  SavedPage s(dir / "a folder; rm -rf x", "<body>page</body>");
  EXPECT_FALSE(s.Enabled(ID_LAUNCH_CUSTOM));
  // With just this entry filled, the custom browser is enabled while the Internet Explorer
  // command, whose entry is empty, stays disabled.
  programs[2] = script;
  EXPECT_TRUE(s.Enabled(ID_LAUNCH_CUSTOM));
  EXPECT_FALSE(s.Enabled(ID_LAUNCH_IEXPLORER));
  s.Run(ID_LAUNCH_CUSTOM);
  // The browser runs as its own process, so wait for its output, up to 500 times 10 ms, or about
  // five seconds.
  for (int i = 0; i < 500 && !fs::exists(dir / "args"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // One line per argument, so an extra or split argument would change the text.
  EXPECT_EQ(pvtest::ReadFile(dir / "args"), s.p->doc.GetPathName() + "\n");
  // A page never saved has nothing to show.
  s.p->doc.SetPathName("", false);
  EXPECT_FALSE(s.Enabled(ID_LAUNCH_CUSTOM));
}

TEST_F(LaunchTest, ABrowserThatCannotStartIsReported) {
  SavedPage s(dir.path(), "<body>page</body>");
  const struct {
    std::string program;
    std::string expected;
  } cases[] = {
      {(dir / "missing-browser").string(), "the program does not exist"},
      {"-e", "begins with '-'"},
      {dir.path().string(), "it is a folder"},
  };
  for (const auto& c : cases) {
    // The Navigator command reads entry 1. Each program here is refused for a different reason,
    // and the message has to give both that reason and the page's path.
    programs[1] = c.program;
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    s.Run(ID_LAUNCH_NAVIGATOR);
    ASSERT_EQ(r.asked().size(), 1u) << c.program;
    EXPECT_NE(r.asked()[0].text.find(c.expected), std::string::npos) << r.asked()[0].text;
    EXPECT_NE(r.asked()[0].text.find(s.p->doc.GetPathName()), std::string::npos);
  }
}

}  // namespace
