// A page whose save was killed in the middle: the next open of the page, or
// the next start of the program, puts it back as it was and says so.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "page/view/quorin_doc.h"
#include "platform/os/user_folders.h"
#include "platform/ui/message_box.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

const std::string kOldPage = "<html><body><p>old text</p></body></html>";
const std::string kEditedPage = "<html><body><p>" + std::string(1 << 20, 'n') + "</p></body></html>";

std::string RestoredMessage(const std::string& path) {
  return "A save of " + path + " was cut off before it finished. The file has been put back as it was before that save.";
}

std::string ChangedSinceMessage(const std::string& path, const std::string& keptAt) {
  return "A save of " + path +
         " was cut off before it finished, and the file has been changed since: it was left as it is. Its text from "
         "before that save is kept in " + keptAt + ".";
}

std::string ReplacedMessage(const std::string& path, const std::string& keptAt) {
  return "A save of " + path +
         " was cut off before it finished, and the file has since been replaced or removed. Its text from before "
         "that save is kept in " + keptAt + ".";
}

class InterruptedSaveTest : public StartupTest {
 protected:
  // The page with a second name (a hard link) opens; the user makes it large
  // and saves, and the save is killed once it has written the new text's
  // first 4 KB over the old; the page's window is closed.
  void KillASaveOfThePage() {
    pvtest::WriteFile(page, kOldPage);
    fs::create_hard_link(page, other);
    ASSERT_TRUE(Start({page.string()}));
    auto* doc = dynamic_cast<CQuorinDoc*>(Documents().at(0));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(pvtest::RunKilledMidWrite([&] {
      doc->SetText(kEditedPage, static_cast<int>((kEditedPage.size() + 1 + 1023) / 1024 * 1024));
      doc->OnSaveDocument(page.string());
    }));
    // The kill came as the save reserved the room for the new text; a kill a
    // moment later leaves its start written.
    std::fstream torn(page, std::ios::in | std::ios::out | std::ios::binary);
    torn.write(kEditedPage.data(), 4096);
    torn.close();
    ASSERT_NE(pvtest::ReadFile(other), kOldPage);
    doc->OnCloseDocument();
  }

  void Restart() {
    app->ExitInstance();
    app.reset();
    ASSERT_TRUE(Start());
  }
  fs::path KeptCopies() const { return fs::path(plat::UserDataFolder()) / app->GetAppName() / "kept copies"; }
  // The files of the working folder (where the file dialogs start).
  std::set<fs::path> WorkingFiles() const {
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(app->GetWorkingFolder())) files.insert(entry.path());
    return files;
  }
  // The one file `now` has that `before` had not.
  static fs::path Added(const std::set<fs::path>& before, const std::set<fs::path>& now) {
    std::vector<fs::path> added;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
    EXPECT_EQ(added.size(), 1u);
    return added.empty() ? fs::path() : added.front();
  }

  // Starts again, the user closing the one message shown: expects it to be
  // `message` (of the page and its copy), the page's old text copied to
  // "page (kept copy…)" in the working folder and no copy kept privately.
  void RestartExpectingACopy(std::string (*message)(const std::string& page, const std::string& copy)) {
    const std::set<fs::path> before = WorkingFiles();
    plat::Responder r;
    r.MessageBox(plat::IDOK);
    ASSERT_NO_FATAL_FAILURE(Restart());
    const fs::path kept = Added(before, WorkingFiles());
    EXPECT_EQ(kept.filename().string().substr(0, 15), "page (kept copy");
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].text, message(fs::canonical(page).string(), kept.string()));
    EXPECT_EQ(pvtest::ReadFile(kept), kOldPage);
    EXPECT_TRUE(fs::is_empty(KeptCopies()));
  }

  const fs::path page = install / "myfiles/page.htm", other = install / "myfiles/other.htm";
};

TEST_F(InterruptedSaveTest, TheNextOpenPutsThePageBackAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(KillASaveOfThePage());
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  auto* doc = dynamic_cast<CQuorinDoc*>(app->OpenDocumentFile(other.string()));  // under its other name
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, RestoredMessage(other.string()));
  EXPECT_EQ(r.asked()[0].caption, plat::ApplicationTitle());
  EXPECT_EQ(pvtest::ReadFile(page), kOldPage);
  EXPECT_EQ(pvtest::ReadFile(other), kOldPage);
  EXPECT_EQ(fs::hard_link_count(page), 2u);
  EXPECT_NE(std::string(doc->m_pText, static_cast<size_t>(doc->m_nLength)).find("old text"), std::string::npos);
}

TEST_F(InterruptedSaveTest, TheNextStartPutsThePageBackAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(KillASaveOfThePage());
  app->ExitInstance();
  app.reset();
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  ASSERT_TRUE(Start());
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, RestoredMessage(fs::canonical(page).string()));
  EXPECT_EQ(pvtest::ReadFile(page), kOldPage);
  EXPECT_EQ(pvtest::ReadFile(other), kOldPage);

  // Nothing is left to put back the time after.
  app->ExitInstance();
  app.reset();
  ASSERT_TRUE(Start());
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The user mends the page with another program before the program starts
// again (in place, as editors write a file with two names): the start
// writes nothing over it and says where the text from before the cut-off
// save is, once.
TEST_F(InterruptedSaveTest, TheNextStartLeavesAPageMendedSinceAndSaysWhereItsOldTextIs) {
  ASSERT_NO_FATAL_FAILURE(KillASaveOfThePage());
  const std::string mended = "<html><body><p>mended with another program</p></body></html>";
  pvtest::WriteFile(other, mended);
  ASSERT_NO_FATAL_FAILURE(RestartExpectingACopy(ChangedSinceMessage));
  EXPECT_EQ(pvtest::ReadFile(page), mended);
  EXPECT_EQ(pvtest::ReadFile(other), mended);
  ASSERT_NO_FATAL_FAILURE(Restart());  // nothing is said the time after
  EXPECT_EQ(pvtest::ReadFile(page), mended);
}

// Save after save killed, the user putting the page back each time as a new
// file (another file renamed over its name, as many tools save): each start
// names the copy of the page's old text once, and no copy stays kept.
TEST_F(InterruptedSaveTest, EachStartNamesTheCopyOfAPageReplacedSinceAndKeepsNone) {
  const std::string replaced = "<html><body><p>put back by the user</p></body></html>";
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    fs::remove(other);
    ASSERT_NO_FATAL_FAILURE(KillASaveOfThePage());
    pvtest::WriteFile(install / "myfiles/page.htm.new", replaced);
    fs::rename(install / "myfiles/page.htm.new", page);
    ASSERT_NO_FATAL_FAILURE(RestartExpectingACopy(ReplacedMessage));
    EXPECT_EQ(pvtest::ReadFile(page), replaced);
    app->ExitInstance();
    app.reset();
  }
}

}  // namespace
}  // namespace apptest
