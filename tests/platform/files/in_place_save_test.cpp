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

using Outcomes = std::vector<plat::KeptCopyOutcome>;

// A page with a second name (a hard link) in a folder of its own, and the
// kept-copy folder of this test.
class InPlaceSave : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetKeptCopyFolder(kept.string());
    plat::SetRecoveredCopyFolder(recovered.string());
    fs::create_directory(dir / "site");
  }
  // The page put back, told by the name `as` it was found by.
  Outcomes PutBack(const fs::path& as) const {
    return {{plat::KeptCopyOutcome::kPutBack, fs::canonical(as).string(), ""}};
  }
  Outcomes PutBack() const { return PutBack(page); }
  Outcomes Recovered(plat::KeptCopyOutcome::What what, const std::string& name) const {
    return {{what, fs::canonical(page.parent_path()).string() + "/page.htm", (recovered / name).string()}};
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
  const fs::path kept = dir / "kept", recovered = dir / "recovered", page = dir / "site/page.htm",
                 other = dir / "site/other.htm";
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

    EXPECT_EQ(plat::RestoreInterruptedSave(other.string()), c.copyKept ? PutBack(other) : Outcomes{});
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
  EXPECT_EQ(plat::RestoreInterruptedSaves(), PutBack());
  ExpectBothNamesHold(old);
  EXPECT_TRUE(Entries(kept).empty());

  // A save that finishes leaves nothing behind.
  ASSERT_TRUE(plat::WriteFileAtomically(page.string(), kNewText));
  ExpectBothNamesHold(kNewText);
  EXPECT_TRUE(plat::RestoreInterruptedSave(page.string()).empty());
  EXPECT_TRUE(Entries(kept).empty());
}

// A copy is put back only into the file it was taken of: a file made under
// the same name after the torn one was removed is left alone, and the copy
// goes to the recovered-copy folder, named once. Save after save killed and
// the page replaced each time, no copy stays kept.
TEST_F(InPlaceSave, ACopyIsNotPutIntoAnotherFileOfTheSameNameButRecovered) {
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const std::string old = "<p>old " + std::to_string(round) + "</p>";
    fs::remove(other);
    pvtest::WriteFile(page, old);
    fs::create_hard_link(page, other);
    ASSERT_NO_FATAL_FAILURE(KilledSave());
    // Put back by the user as a new file: another made and renamed over it.
    pvtest::WriteFile(dir / "site/spacer.htm", "x");  // the old number is not simply reused
    pvtest::WriteFile(dir / "site/new.htm", "<p>another</p>");
    fs::rename(dir / "site/new.htm", page);
    EXPECT_TRUE(plat::RestoreInterruptedSave(page.string()).empty());
    const std::string name = round == 1 ? "page (kept copy).htm" : "page (kept copy " + std::to_string(round) + ").htm";
    EXPECT_EQ(plat::RestoreInterruptedSaves(), Recovered(plat::KeptCopyOutcome::kFileGone, name));
    EXPECT_EQ(pvtest::ReadFile(page), "<p>another</p>");
    EXPECT_EQ(pvtest::ReadFile(recovered / name), old);
    EXPECT_TRUE(Entries(kept).empty());
    EXPECT_EQ(Entries(recovered).size(), static_cast<size_t>(round));
    EXPECT_TRUE(plat::RestoreInterruptedSaves().empty());
  }
}

// Another program writes the torn file after the kill (a user mending it,
// in place): nothing is written over it, and the copy goes to the
// recovered-copy folder. Only the file as the cut-off save left it, or as
// the old text, is put back.
TEST_F(InPlaceSave, AFileWrittenSinceTheKillIsLeftAndItsCopyRecovered) {
  const std::string old = "<p>old</p>" + std::string(1000, 'o');
  std::string sameSize = old;
  sameSize[600] = 'x';
  const struct {
    const char* label;
    std::string mended;  // written over the torn file
    bool putBack;
  } cases[] = {
      {"mended, same size as before", sameSize, false},
      {"mended, longer", old + "<p>more</p>", false},
      {"mended, shorter", "<p>fixed</p>", false},
      {"written on from the torn text", kNewText.substr(0, 4096) + "<p>mine</p>", false},
      {"given back its old text", old, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(recovered);
    fs::remove(other);
    pvtest::WriteFile(page, old);
    fs::create_hard_link(page, other);
    ASSERT_NO_FATAL_FAILURE(KilledSave());
    WriteAtStart(page, kNewText.substr(0, 4096));
    pvtest::WriteFile(other, c.mended);  // in place, as an editor writes a file with two names
    EXPECT_EQ(plat::RestoreInterruptedSaves(),
              c.putBack ? PutBack() : Recovered(plat::KeptCopyOutcome::kChangedSince, "page (kept copy).htm"));
    EXPECT_EQ(pvtest::ReadFile(page), c.putBack ? old : c.mended);
    if (!c.putBack) {
      EXPECT_EQ(pvtest::ReadFile(recovered / "page (kept copy).htm"), old);
    }
    EXPECT_TRUE(Entries(kept).empty());
    EXPECT_TRUE(plat::RestoreInterruptedSaves().empty());
  }
}

// A save meets the copy of a cut-off save of its file that cannot go back:
// the copy is recovered before the save keeps its own, and told once.
TEST_F(InPlaceSave, ASaveKeepsOneCopyOfItsFileAtMost) {
  pvtest::WriteFile(page, "<p>old</p>");
  fs::create_hard_link(page, other);
  ASSERT_NO_FATAL_FAILURE(KilledSave());
  pvtest::WriteFile(page, "<p>mended</p>");
  ASSERT_TRUE(plat::WriteFileAtomically(page.string(), kNewText));
  ExpectBothNamesHold(kNewText);
  EXPECT_TRUE(Entries(kept).empty());
  EXPECT_EQ(plat::TakeCopiesRecoveredBySaves(),
            Recovered(plat::KeptCopyOutcome::kChangedSince, "page (kept copy).htm"));
  EXPECT_EQ(pvtest::ReadFile(recovered / "page (kept copy).htm"), "<p>old</p>");
  EXPECT_TRUE(plat::TakeCopiesRecoveredBySaves().empty());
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
    const bool restored = plat::RestoreInterruptedSave(mine.string()).size() == 1;
    return std::string(killed ? "killed" : "finished") + (restored ? ", put back: " : ", left: ") +
           pvtest::ReadFile(mine);
  });
  ::chmod(site.c_str(), 0755);
  EXPECT_EQ(outcome, "killed, put back: <p>saved</p>");
  EXPECT_EQ(Entries(site), std::set<std::string>{"page.htm"});
  EXPECT_TRUE(Entries(userKept).empty());
}

}  // namespace
