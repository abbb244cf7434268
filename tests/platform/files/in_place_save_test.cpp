// Saves that write a file in place, killed at every point where a kill or a
// power cut can stop them: the file always comes back whole, and the copies
// they keep never pile up.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/files/in_place_save.h"
#include "platform/files/whole_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Writes `bytes` at the start of `path` without truncating it, as a save in
// place that was killed in the middle leaves it.
void WriteAtStart(const fs::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

const std::string kNewText = "<p>new</p>" + std::string(1 << 20, 'n');

// A page with a second name (a hard link) in a folder of its own, and the
// kept-copy folder of this test.
class InPlaceSave : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetKeptCopyFolder(kept.string());
    fs::create_directory(dir / "site");
  }
  // Saves the new text over `page` in a child process that is killed as it
  // writes past 4 KB: while it copies an old text larger than that, else as
  // it begins the new text.
  void KilledSave() {
    ASSERT_TRUE(pvtest::RunKilledMidWrite([&] { plat::WriteFileAtomically(page.string(), kNewText); }));
  }
  void ExpectBothNamesHold(const std::string& text) {
    EXPECT_EQ(pvtest::ReadFile(page), text);
    EXPECT_EQ(pvtest::ReadFile(other), text);
    EXPECT_EQ(fs::hard_link_count(page), 2u);
    EXPECT_EQ(Entries(dir / "site"), (std::set<std::string>{"other.htm", "page.htm"}));
  }

  pvtest::TempDir dir;
  const fs::path kept = dir / "kept", page = dir / "site/page.htm", other = dir / "site/other.htm";
};

// Wherever the kill stops the save, opening the file (under either name)
// gives it back whole as it was, and no copy stays behind.
TEST_F(InPlaceSave, AFileASaveLeftUnfinishedOpensAsItWasBefore) {
  const struct {
    const char* label;
    size_t oldSize;
    // What the rest of the killed write would have done to the file.
    std::function<void()> tear;
    bool copyKept;
  } cases[] = {
      {"killed while the old text is copied", 64 << 10, [] {}, false},
      {"killed as the new text begins", 1000, [] {}, true},
      {"killed with the new text's start written", 1000, [&] { WriteAtStart(other, kNewText.substr(0, 4096)); },
       true},
      {"killed with the room for the new text reserved", 1000, [&] { fs::resize_file(other, kNewText.size()); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string old = "<p>old</p>" + std::string(c.oldSize, 'o');
    fs::remove(other);
    pvtest::WriteFile(page, old);
    fs::create_hard_link(page, other);

    ASSERT_NO_FATAL_FAILURE(KilledSave());
    c.tear();
    EXPECT_EQ(Entries(dir / "site"), (std::set<std::string>{"other.htm", "page.htm"}));  // nothing beside it
    EXPECT_EQ(Entries(kept).size(), 1u);  // the whole copy, or the one cut off while it was made

    EXPECT_EQ(plat::RestoreInterruptedSave(other.string()), c.copyKept);
    ExpectBothNamesHold(old);
    EXPECT_TRUE(plat::RestoreInterruptedSaves().empty());
    EXPECT_TRUE(Entries(kept).empty());
  }
}

// Save after save killed, the file torn each time: each save first puts
// back what the one before kept, so one whole copy is kept at most, and the
// start of the program puts the file back.
TEST_F(InPlaceSave, KilledSavesKeepOneCopyAndTheStartPutsTheFileBack) {
  const std::string old = "<p>old</p>";
  pvtest::WriteFile(page, old);
  fs::create_hard_link(page, other);
  for (int kill = 0; kill < 3; ++kill) {
    ASSERT_NO_FATAL_FAILURE(KilledSave());
    WriteAtStart(page, kNewText.substr(0, 4096));
    EXPECT_EQ(Entries(kept).size(), 1u) << kill;
  }
  EXPECT_EQ(plat::RestoreInterruptedSaves(), std::vector<std::string>{fs::canonical(page).string()});
  ExpectBothNamesHold(old);
  EXPECT_TRUE(Entries(kept).empty());

  // A save that finishes leaves nothing behind.
  ASSERT_TRUE(plat::WriteFileAtomically(page.string(), kNewText));
  ExpectBothNamesHold(kNewText);
  EXPECT_FALSE(plat::RestoreInterruptedSave(page.string()));
  EXPECT_TRUE(Entries(kept).empty());
}

// A copy is put back only into the file it was taken of: a file made under
// the same name after the torn one was removed is left alone.
TEST_F(InPlaceSave, ACopyIsNotPutIntoAnotherFileOfTheSameName) {
  pvtest::WriteFile(page, "<p>old</p>");
  fs::create_hard_link(page, other);
  ASSERT_NO_FATAL_FAILURE(KilledSave());
  fs::remove(page);
  fs::remove(other);
  pvtest::WriteFile(dir / "site/spacer.htm", "x");  // the old number is not simply reused
  pvtest::WriteFile(page, "<p>another</p>");
  EXPECT_FALSE(plat::RestoreInterruptedSave(page.string()));
  EXPECT_TRUE(plat::RestoreInterruptedSaves().empty());
  EXPECT_EQ(pvtest::ReadFile(page), "<p>another</p>");
}

// A page the user may write in a folder the user may not write is saved in
// place, with the same safety: a killed save is put back on the next open.
TEST_F(InPlaceSave, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
  pvtest::UnprivilegedUser user;
  const auto site = user.folder() / "site", mine = site / "page.htm";
  const std::string userKept = (user.folder() / "kept").string();
  fs::create_directory(site);
  pvtest::WriteFile(mine, "<p>old</p>");
  user.GiveAway(site);
  user.GiveAway(mine);
  ASSERT_EQ(::chmod(site.c_str(), 0555), 0);
  const std::string outcome = user.Run([&] {
    plat::SetKeptCopyFolder(userKept);
    if (!plat::WriteFileAtomically(mine.string(), std::string_view("<p>saved</p>")))
      return std::string("not saved: ") + std::strerror(errno);
    const bool killed =
        pvtest::RunKilledMidWrite([&] { plat::WriteFileAtomically(mine.string(), kNewText); });
    WriteAtStart(mine, kNewText.substr(0, 4096));
    const bool restored = plat::RestoreInterruptedSave(mine.string());
    return std::string(killed ? "killed" : "finished") + (restored ? ", put back: " : ", left: ") +
           pvtest::ReadFile(mine);
  });
  ::chmod(site.c_str(), 0755);
  EXPECT_EQ(outcome, "killed, put back: <p>saved</p>");
  EXPECT_EQ(Entries(site), std::set<std::string>{"page.htm"});
  EXPECT_TRUE(Entries(userKept).empty());
}

}  // namespace
