// File > Scan Image: the hand-off program, the poll for its file and the
// opening of the finished picture.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/scan_image.h"
#include "platform/os/temp_file.h"
#include "frame_fixture.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/view.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Keeps the file's bytes as they were when it was opened, so a test can tell which picture reached
// the document.
class ScanDoc : public plat::Document {
 public:
  bool OnOpenDocument(const std::string& path, plat::OpenedBy by) override {
    opened = pvtest::ReadFile(path);
    return plat::Document::OnOpenDocument(path, by);
  }
  std::string opened;
};
class ScanView : public plat::View {};

// A hand-off program that writes a small picture the way scan16 does: under
// another name first, then renamed into place.
const char* kFakeScanner =
    "#!/bin/sh\n"
    "printf 'BMfake-picture' > \"$1.part\" && mv \"$1.part\" \"$1\"\n";

class ScanImageTest : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fs::create_directories(install.path() / "bin");
    // The hand-off program is looked for beside this path, which is why InstallScanner writes to
    // the same bin folder. No file needs to exist at the path itself.
    app_->SetProgramPath((install.path() / "bin/parvelle").string());
    app_->SetWorkingFolder((install.path() / "myfiles").string());
    auto t = plat::DocTemplate::Make<ScanDoc, plat::ChildFrame, ScanView>(29700);
    // Registering .bmp here makes a finished scan open as a ScanDoc.
    t->SetDocString("\nScan\n\nBMP Files (*.bmp)\n.bmp\nScan.Document\nScan Document");
    app_->AddDocTemplate(std::move(t));
  }
  void InstallScanner(const char* script) {
    fs::path p = install.path() / "bin/scan16";
    pvtest::WriteFile(p, script);
    // The owner's rights include execute, without which the script could not be started.
    fs::permissions(p, fs::perms::owner_all);
  }
  // The helper runs on its own; wait (bounded) for its file to appear.
  static bool WaitForFile(const std::string& path) {
    // 400 waits of 25 ms bound this at about 10 seconds. The check is repeated after the loop, so
    // a file that appears during the last wait still counts.
    for (int i = 0; i < 400 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return fs::exists(path);
  }
  pvtest::TempDir install;
};

TEST_F(ScanImageTest, PollOpensTheFinishedPictureAndStops) {
  CMainFrame& f = MakeFrame();
  InstallScanner(kFakeScanner);
  std::string image = f.ScanImagePath();
  EXPECT_EQ(fs::path(image).parent_path().string(), plat::PrivateTempFolder());
  // The mask drops special bits such as set-group-ID; what remains must be full rights for the
  // owner and none for others.
  EXPECT_EQ(fs::status(plat::PrivateTempFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
  // If the command left this file in place, the wait below would end at once with the wrong
  // picture.
  pvtest::WriteFile(image, "stale picture from an earlier scan");

  EXPECT_TRUE(f.SendCommand(ID_SCAN_IMAGE));
  EXPECT_EQ(f.m_nScanCountdown, kScanTicks);
  ASSERT_TRUE(WaitForFile(image));
  EXPECT_EQ(pvtest::ReadFile(image), "BMfake-picture");  // the stale file was removed first

  // The poll is driven by hand: this one tick finds the file, ends the countdown and opens the
  // picture.
  f.OnTimer(kScanTimerId);
  EXPECT_EQ(f.m_nScanCountdown, 0);
  auto docs = app_->GetDocManager().GetDocuments();
  ASSERT_EQ(docs.size(), 1u);
  auto* doc = dynamic_cast<ScanDoc*>(docs[0]);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->opened, "BMfake-picture");
  // The picture now lives in the working folder, where it outlives the program.
  EXPECT_EQ(doc->GetPathName(), (install.path() / "myfiles/scanimag.bmp").string());
  // The picture was moved out of the private folder, not copied.
  EXPECT_FALSE(fs::exists(image));
  f.OnTimer(kScanTimerId);  // nothing more happens
  EXPECT_EQ(app_->GetDocManager().GetDocuments().size(), 1u);
}

TEST_F(ScanImageTest, CountdownRunsOutWhileNoCompleteFileAppears) {
  CMainFrame& f = MakeFrame();
  // This helper fails without leaving a .failed file, so the poll has nothing to report and goes
  // on counting.
  InstallScanner("#!/bin/sh\nexit 1\n");
  f.SendCommand(ID_SCAN_IMAGE);
  ASSERT_EQ(f.m_nScanCountdown, 60);
  std::string image = f.ScanImagePath();
  // Written after the command, because starting a scan removes what lies at this path.
  pvtest::WriteFile(image, "");  // empty: not finished yet
  // 59 ticks bring the countdown from 60 to 1, so the next one alone must end it; an error of one
  // either way would show.
  for (int tick = 0; tick < 59; ++tick) f.OnTimer(kScanTimerId);
  EXPECT_EQ(f.m_nScanCountdown, 1);
  f.OnTimer(kScanTimerId);
  EXPECT_EQ(f.m_nScanCountdown, 0);
  // This file would count as finished by its size, so only the expired countdown keeps it from
  // being opened.
  pvtest::WriteFile(image, "BM late");
  f.OnTimer(kScanTimerId);  // too late: the wait is over
  EXPECT_TRUE(app_->GetDocManager().GetDocuments().empty());
  // Other timers pass through without touching the countdown.
  f.m_nScanCountdown = 5;
  f.OnTimer(7);
  EXPECT_EQ(f.m_nScanCountdown, 5);
}

TEST_F(ScanImageTest, AFailedScanIsReportedWithItsReason) {
  CMainFrame& f = MakeFrame();
  // The helper passes its reason in a file named after the image plus ".failed". The message puts
  // that text after "The scan failed: ", drops the newline and adds a full stop.
  InstallScanner("#!/bin/sh\nprintf 'no SANE devices found\\n' > \"$1.failed\"\nexit 74\n");
  f.SendCommand(ID_SCAN_IMAGE);
  ASSERT_TRUE(WaitForFile(f.ScanImagePath() + ".failed"));
  plat::Responder r;
  // The box is shown from within OnTimer, so its answer must be queued before the tick.
  r.MessageBox(plat::IDOK);
  f.OnTimer(kScanTimerId);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, "The scan failed: no SANE devices found.");
  EXPECT_EQ(f.m_nScanCountdown, 0);
  // The reason file is used up by the report, so a later poll cannot find it again.
  EXPECT_FALSE(fs::exists(f.ScanImagePath() + ".failed"));
}

TEST_F(ScanImageTest, MissingScannerProgramIsReported) {
  CMainFrame& f = MakeFrame();
  plat::Responder r;
  // No scanner is installed in this test, and the box appears while the command runs, so the
  // answer is queued first.
  r.MessageBox(plat::IDOK);
  f.SendCommand(ID_SCAN_IMAGE);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_NE(r.asked()[0].text.find("scan16"), std::string::npos);
  EXPECT_EQ(f.m_nScanCountdown, 0);
}

TEST(ScanFileTest, KeepingAScanTakesAFreeName) {
  pvtest::TempDir dir;
  fs::create_directories(dir.path() / "myfiles");
  pvtest::WriteFile(dir / "myfiles/scanimag.bmp", "older scan");
  pvtest::WriteFile(dir / "new.bmp", "new scan");
  // scanimag.bmp is taken, so the name gets a 2 and the older scan is not overwritten.
  std::string kept = KeepScannedImage((dir / "new.bmp").string(), (dir / "myfiles").string());
  EXPECT_EQ(kept, (dir / "myfiles/scanimag2.bmp").string());
  EXPECT_EQ(pvtest::ReadFile(dir / "myfiles/scanimag.bmp"), "older scan");
  EXPECT_EQ(pvtest::ReadFile(kept), "new scan");
  // The file was moved away, and a missing file is not a ready scan.
  EXPECT_FALSE(ScannedImageReady((dir / "new.bmp").string()));
  fs::create_directory(dir / "folder.bmp");
  // A folder exists at this path too, so existence alone must not count as ready.
  EXPECT_FALSE(ScannedImageReady((dir / "folder.bmp").string()));
}

}  // namespace

namespace {

// The shipped hand-off script, with a stand-in for SANE's scanimage.
class Scan16ScriptTest : public ::testing::Test {
 protected:
  // Runs the script through the shell with its own search path. The single quotes allow spaces in
  // the paths, but a quote inside one would break the command. Returns the exit code, or -1 if the
  // command did not exit normally.
  int Run(const std::string& path, const std::string& out) {
    std::string cmd = "PATH='" + path + "' '" PV_SOURCE_DIR "/scripts/scan16' '" + out + "' 2>/dev/null";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pvtest::TempDir dir;
};

TEST_F(Scan16ScriptTest, WritesABmpFromTheScannersPicture) {
  fs::create_directories(dir.path() / "bin");
  pvtest::WriteFile(dir / "bin/scanimage",
                    "#!/bin/sh\nprintf 'P6\\n2 2\\n255\\n\\377\\0\\0\\0\\377\\0\\0\\0\\377\\377\\377\\377'\n");
  fs::permissions(dir / "bin/scanimage", fs::perms::owner_all);
  std::string out = (dir / "scan image.bmp").string();
  ASSERT_EQ(Run((dir / "bin").string() + ":/usr/bin:/bin", out), 0);
  std::string bmp = pvtest::ReadFile(out);
  // The BMP headers take 14 + 40 = 54 bytes, so anything longer carries pixel data.
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Nothing half-written is left beside it.
  int files = 0;
  // The listing does not descend and bin is a folder, so the output is the only regular file that
  // may be counted.
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(Scan16ScriptTest, FailsWithoutAScanner) {
  // The system folders must stay on the search path, so a real scanimage there would be found and
  // spoil the test.
  if (fs::exists("/usr/bin/scanimage") || fs::exists("/bin/scanimage")) GTEST_SKIP() << "SANE is installed";
  fs::create_directories(dir.path() / "empty");
  std::string out = (dir / "x.bmp").string();
  EXPECT_NE(Run((dir / "empty").string() + ":/usr/bin:/bin", out), 0);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(pvtest::ReadFile(out + ".failed"), "SANE's scanimage is not installed\n");
}

TEST_F(Scan16ScriptTest, PassesOnTheScannersReason) {
  fs::create_directories(dir.path() / "bin");
  // The reason goes to the error stream with the tool's name in front; the script stores it
  // without that prefix.
  pvtest::WriteFile(dir / "bin/scanimage", "#!/bin/sh\necho 'scanimage: no SANE devices found' >&2\nexit 1\n");
  fs::permissions(dir / "bin/scanimage", fs::perms::owner_all);
  std::string out = (dir / "x.bmp").string();
  EXPECT_NE(Run((dir / "bin").string() + ":/usr/bin:/bin", out), 0);
  // A failed scan leaves no picture, so a poll cannot take it for a finished one.
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(pvtest::ReadFile(out + ".failed"), "no SANE devices found\n");
}

}  // namespace
