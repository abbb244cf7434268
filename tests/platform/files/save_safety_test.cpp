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
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/whole_file.h"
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

// A process that sleeps until it is killed, standing for whatever process
// got a killed save's process id after a restart.
class SleepingProcess {
 public:
  SleepingProcess() : pid_(::fork()) {
    if (pid_ == 0) {
      for (;;) ::pause();
    }
  }
  ~SleepingProcess() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  SleepingProcess(const SleepingProcess&) = delete;
  SleepingProcess& operator=(const SleepingProcess&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

// A save of 1 MB over `path` in a child process whose files may not grow
// past 4 KB (a full disk, as the save sees it) fails with EFBIG.
void SaveFailsOnTheFileSizeLimit(const std::filesystem::path& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    const struct rlimit small = {4096, 4096};
    ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = plat::WriteFileAtomically(path.string(), std::string(1 << 20, 'y'));
    ::_exit(!saved && errno == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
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

// A save killed in the middle (kill -9) leaves its temporary; the next
// save of that file removes it before it writes, so the room is free for it
// even when that save then fails (here on the file-size limit, as on a full
// disk).
TEST(SaveSafety, TheNextSaveRemovesWhatAKilledSaveLeftBeforeWriting) {
  pvtest::TempDir dir;
  const auto page = dir / "page.htm";
  pvtest::WriteFile(page, "old");
  ASSERT_TRUE(pvtest::RunKilledMidWrite([&] { plat::WriteFileAtomically(page.string(), std::string(1 << 20, 'x')); }));
  ASSERT_EQ(Entries(dir.path()).size(), 2u);  // the page and the leftover
  EXPECT_EQ(pvtest::ReadFile(page), "old");

  ASSERT_NO_FATAL_FAILURE(SaveFailsOnTheFileSizeLimit(page));
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"page.htm"});
  EXPECT_EQ(pvtest::ReadFile(page), "old");

  ASSERT_TRUE(plat::WriteFileAtomically(page.string(), std::string_view("new")));
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"page.htm"});
  EXPECT_EQ(pvtest::ReadFile(page), "new");
}

// A killed save's temporary whose process id a running process has since
// got is abandoned all the same: the next save removes it before writing,
// so the room it held is free even for a save that then fails on a full
// disk.
TEST(SaveSafety, ALeftoverWhoseProcessIdIsInUseAgainIsRemoved) {
  pvtest::TempDir dir;
  const auto page = dir / "page.htm";
  pvtest::WriteFile(page, "old");
  ASSERT_TRUE(pvtest::RunKilledMidWrite([&] { plat::WriteFileAtomically(page.string(), std::string(1 << 20, 'x')); }));
  std::string leftover;
  for (const std::string& name : Entries(dir.path()))
    if (name != "page.htm") leftover = name;
  ASSERT_FALSE(leftover.empty());
  const SleepingProcess sleeper;
  const std::string reused = ".page.htm.save-" + std::to_string(sleeper.pid()) + leftover.substr(leftover.size() - 7);
  std::filesystem::rename(dir / leftover, dir / reused);

  ASSERT_NO_FATAL_FAILURE(SaveFailsOnTheFileSizeLimit(page));
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"page.htm"});
  EXPECT_EQ(pvtest::ReadFile(page), "old");
}

// A link in a sticky folder that every user may write (such as /tmp) is
// followed only as the kernel follows it: when it is the saver's own or the
// folder owner's. Another user's link there could turn the save onto any
// file of the saver's; the save then writes nothing.
TEST(SaveSafety, ALinkAnotherUserPutInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user (lchown)";
  constexpr uid_t kOther = 65534, kSelf = 0;
  const struct {
    const char* label;
    mode_t folderMode;
    uid_t folderOwner, linkOwner;
    bool followed;
  } cases[] = {
      {"another user's link in a sticky shared folder", 01777, kSelf, kOther, false},
      {"the saver's own link there", 01777, kSelf, kSelf, true},
      {"the folder owner's link", 01777, kOther, kOther, true},
      {"another user's link in a shared folder that is not sticky", 0777, kSelf, kOther, true},
      {"another user's link in a sticky folder others may not write", 01775, kSelf, kOther, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    pvtest::TempDir dir;
    const auto shared = dir / "shared", mine = dir / "mine.htm", link = shared / "notes.htm";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    pvtest::WriteFile(mine, "mine");
    std::filesystem::create_symlink(mine, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

    errno = 0;
    const bool saved = plat::WriteFileAtomically(link.string(), std::string_view("page"));
    EXPECT_EQ(saved, c.followed);
    EXPECT_EQ(pvtest::ReadFile(mine), c.followed ? "page" : "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Entries(shared), std::set<std::string>{"notes.htm"});
    if (!c.followed) {
      EXPECT_EQ(errno, EACCES) << std::strerror(errno);
    }
  }
}

// At start the program clears the folders of the recent files, whatever
// file a killed save was writing there.
TEST(SaveSafety, ClearingAFolderRemovesAbandonedTemporariesOfEveryFile) {
  pvtest::TempDir dir;
  std::filesystem::create_directory(dir / "real");
  pvtest::WriteFile(dir / "real" / "page.htm", "page");
  std::filesystem::create_symlink("real/page.htm", dir / "page.htm");
  for (const char* name : {"a.htm", "b.gif"}) {
    const auto file = dir / "real" / name;
    ASSERT_TRUE(pvtest::RunKilledMidWrite([&] { plat::WriteFileAtomically(file.string(), std::string(1 << 20, 'x')); }));
  }
  const std::string live = ".c.htm.save-" + std::to_string(::getpid()) + "-Ab12Cd";
  pvtest::WriteFile(dir / "real" / live, "leftover");
  const int held = ::open((dir / "real" / live).c_str(), O_RDONLY);  // a save still running
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  pvtest::WriteFile(dir / "real" / "c.htm", "c");
  ASSERT_EQ(Entries(dir / "real").size(), 5u);

  plat::RemoveAbandonedSaveTemporariesBeside((dir / "page.htm").string());  // through the link
  ::close(held);
  EXPECT_EQ(Entries(dir / "real"), (std::set<std::string>{"c.htm", "page.htm", live}));
}

// Only names our saves make for this very file go, and only when nobody
// holds their lock, whatever process now has the id in the name.
TEST(SaveSafety, OnlyAbandonedTemporariesOfTheSameFileAreRemoved) {
  pvtest::TempDir dir;
  const std::string ended = std::to_string(EndedProcessId());
  const SleepingProcess sleeper;
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".page.htm.save-" + ended + "-Ab12Cd", true},
      {".page.htm.save-" + std::to_string(::getpid()) + "-Ab12Cd", true},         // this process
      {".page.htm.save-1-Ab12Cd", true},                                          // a running process
      {".page.htm.save-" + std::to_string(sleeper.pid()) + "-Ab12Cd", true},      // a running child
      {".page.htm.save-" + ended + "-Locked", false},                             // its lock is held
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

// A save through symbolic links goes to the file at the end of the chain,
// replaced in its own folder; the links stay links. A link to no file is
// replaced as a name: a save makes no file where only a dangling link
// points.
TEST(SaveSafety, ASaveThroughALinkWritesTheFileItNames) {
  const struct {
    const char* label;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
    bool targetExists;
  } cases[] = {
      {"relative link", {{"site/page.htm", "../real/page.htm"}}, true},
      {"absolute link", {{"site/page.htm", "@/real/page.htm"}}, true},
      {"link to a link", {{"site/page.htm", "../mid/page.htm"}, {"mid/page.htm", "../real/page.htm"}}, true},
      {"link to a missing file", {{"site/page.htm", "../real/page.htm"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    pvtest::TempDir dir;
    for (const char* folder : {"site", "mid", "real"}) std::filesystem::create_directory(dir / folder);
    if (c.targetExists) pvtest::WriteFile(dir / "real/page.htm", "old");
    for (const auto& [name, to] : c.links) {
      const std::string target = to[0] == '@' ? dir.path().string() + to.substr(1) : to;
      std::filesystem::create_symlink(target, dir / name);
    }
    ASSERT_TRUE(plat::WriteFileAtomically((dir / "site/page.htm").string(), std::string_view("new")));
    EXPECT_EQ(Entries(dir / "site"), std::set<std::string>{"page.htm"});
    if (!c.targetExists) {
      EXPECT_FALSE(std::filesystem::is_symlink(dir / "site/page.htm"));
      EXPECT_EQ(pvtest::ReadFile(dir / "site/page.htm"), "new");
      EXPECT_TRUE(Entries(dir / "real").empty());
      continue;
    }
    for (const auto& link : c.links) EXPECT_TRUE(std::filesystem::is_symlink(dir / link.first)) << link.first;
    EXPECT_EQ(pvtest::ReadFile(dir / "real/page.htm"), "new");
    EXPECT_EQ(Entries(dir / "real"), std::set<std::string>{"page.htm"});
  }
}

TEST(SaveSafety, ALinkLoopIsRefused) {
  pvtest::TempDir dir;
  std::filesystem::create_symlink("b.htm", dir / "a.htm");
  std::filesystem::create_symlink("a.htm", dir / "b.htm");
  errno = 0;
  EXPECT_FALSE(plat::WriteFileAtomically((dir / "a.htm").string(), std::string_view("new")));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "a.htm"));
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"a.htm", "b.htm"}));
}

// A file with two names keeps both: it is written in place, and a write
// that fails leaves the old content under both names as it was (its time
// of change too) and no copy behind.
TEST(SaveSafety, AHardLinkedFileIsWrittenInPlace) {
  pvtest::TempDir dir;
  const auto page = dir / "page.htm", other = dir / "other.htm";
  pvtest::WriteFile(page, "old");
  std::filesystem::create_hard_link(page, other);
  struct stat before;
  ASSERT_EQ(::stat(page.c_str(), &before), 0);

  std::filesystem::last_write_time(page, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const plat::FileStamp untouched = plat::StampOfFile(page.string());
  ASSERT_NO_FATAL_FAILURE(SaveFailsOnTheFileSizeLimit(page));
  EXPECT_EQ(pvtest::ReadFile(other), "old");
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"other.htm", "page.htm"}));
  // Put back as it was: nothing sees a change on disk.
  EXPECT_EQ(plat::StampOfFile(other.string()), untouched);

  ASSERT_TRUE(plat::WriteFileAtomically(page.string(), std::string_view("new")));
  EXPECT_EQ(pvtest::ReadFile(page), "new");
  EXPECT_EQ(pvtest::ReadFile(other), "new");
  struct stat after;
  ASSERT_EQ(::stat(other.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"other.htm", "page.htm"}));
}

// The superuser saving another user's file leaves it that user's, with its
// group and mode (set-group-id included).
TEST(SaveSafety, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can save another user's file";
  pvtest::UnprivilegedUser user;
  const auto page = user.folder() / "page.htm";
  pvtest::WriteFile(page, "old");
  user.GiveAway(page);
  ASSERT_EQ(::chmod(page.c_str(), 02640), 0);
  struct stat before;
  ASSERT_EQ(::stat(page.c_str(), &before), 0);
  ASSERT_TRUE(plat::WriteFileAtomically(page.string(), std::string_view("new")));
  struct stat after;
  ASSERT_EQ(::stat(page.c_str(), &after), 0);
  EXPECT_EQ(pvtest::ReadFile(page), "new");
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written over
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode & 07777, 02640u);
}

}  // namespace
