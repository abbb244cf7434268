// What an atomic save refuses, why it says it failed, and the temporary
// files killed saves leave behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>

#include "platform/archive/whole_file.h"
#include "support/test_support.h"

namespace {

std::set<std::string> Entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The id of a process that has ended and been reaped.
pid_t EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(SaveSafety, AReadOnlyFileInAWritableFolderIsNotReplaced) {
  pvtest::UnprivilegedUser user;
  const auto page = user.folder() / "page.htm";
  pvtest::WriteFile(page, "old");
  user.GiveAway(page);
  ::chmod(page.c_str(), 0444);
  const std::string outcome = user.Run([&] {
    const bool saved = plat::WriteFileAtomically(page.string(), std::string_view("new"));
    return saved ? std::string("saved") : std::string(std::strerror(errno));
  });
  EXPECT_EQ(outcome, std::strerror(EACCES));
  EXPECT_EQ(pvtest::ReadFile(page), "old");
  EXPECT_EQ(Entries(user.folder()), std::set<std::string>{"page.htm"});  // no temporary left
}

TEST(SaveSafety, AFailedSaveLeavesTheSystemsReasonInErrno) {
  pvtest::TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {(dir / "missing" / "page.htm").string(), ENOENT},
      {(dir / "folder").string(), EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    errno = 0;
    EXPECT_FALSE(plat::WriteFileAtomically(c.path, std::string_view("x")));
    EXPECT_EQ(errno, c.error) << std::strerror(errno);
  }
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"folder"});
}

// A save killed in the middle (here by the file-size limit, whose signal
// ends the process as a kill would) leaves its temporary; the next save of
// that file removes it.
TEST(SaveSafety, TheNextSaveRemovesWhatAKilledSaveLeft) {
  pvtest::TempDir dir;
  const auto page = dir / "page.htm";
  pvtest::WriteFile(page, "old");
  const pid_t child = ::fork();
  if (child == 0) {
    const struct rlimit noCore = {0, 0}, small = {4096, 4096};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(SIGXFSZ, SIG_DFL);
    ::setrlimit(RLIMIT_FSIZE, &small);
    plat::WriteFileAtomically(page.string(), std::string(1 << 20, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(Entries(dir.path()).size(), 2u);  // the page and the leftover
  EXPECT_EQ(pvtest::ReadFile(page), "old");

  ASSERT_TRUE(plat::WriteFileAtomically(page.string(), std::string_view("new")));
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"page.htm"});
  EXPECT_EQ(pvtest::ReadFile(page), "new");
}

// Only names our saves make for this very file go, and only when their
// process is gone and nobody holds their lock.
TEST(SaveSafety, OnlyAbandonedTemporariesOfTheSameFileAreRemoved) {
  pvtest::TempDir dir;
  const std::string ended = std::to_string(EndedProcessId());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".page.htm.save-" + ended + "-Ab12Cd", true},
      {".page.htm.save-" + std::to_string(::getpid()) + "-Ab12Cd", false},  // this process
      {".page.htm.save-1-Ab12Cd", false},                                   // a running process
      {".page.htm.save-" + ended + "-Locked", false},                       // its lock is held
      {".page.htm.Ab12Cd", false},                                          // no owner in the name
      {".other.htm.save-" + ended + "-Ab12Cd", false},                      // another file's
      {".page.htm.save-" + ended + "-Ab12Cd7", false},
      {".page.htm.save-x" + ended + "-Ab12Cd", false},
      {"page.htm.save-" + ended + "-Ab12Cd", false},
  };
  for (const auto& c : cases) pvtest::WriteFile(dir / c.name, "leftover");
  const int held = ::open((dir / (".page.htm.save-" + ended + "-Locked")).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(plat::WriteFileAtomically((dir / "page.htm").string(), std::string_view("page")));
  ::close(held);
  const std::set<std::string> left = Entries(dir.path());
  for (const auto& c : cases) EXPECT_EQ(left.count(c.name), c.removed ? 0u : 1u) << c.name;
  EXPECT_EQ(left.count("page.htm"), 1u);
}

}  // namespace
