// The real program as a user starts it from a shell: it stays up on the
// offscreen platform until it is told to end, ends cleanly on SIGTERM and
// SIGINT, and leaves no private temporary folder behind, while clearing
// away the folders of runs that were killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <exception>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path ProgramPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "parvelle"; }

std::set<std::string> TempFolders(const fs::path& base) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(base))
    if (entry.path().filename().string().rfind("parvelle-", 0) == 0) names.insert(entry.path().filename());
  return names;
}

// A folder as a killed run leaves it: its lock file, locked by nobody.
void MakeAbandonedFolder(const fs::path& folder) {
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_all);
  pvtest::WriteFile(folder / ".in-use", "");
  pvtest::WriteFile(folder / "dl-abc123", "left over");
}

class RunningProgram {
 public:
  RunningProgram(const fs::path& tmp, const fs::path& page) {
    pid_ = fork();
    if (pid_ == 0) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      setenv("TMPDIR", tmp.c_str(), 1);
      const std::string program = ProgramPath().string(), file = page.string();
      execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~RunningProgram() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
  }
  bool Alive() {
    if (exited_) return false;
    exited_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return !exited_;
  }
  // Waits up to `limit` for the program to end; false if it did not.
  bool WaitForExit(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Alive() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
    return exited_;
  }
  pid_t pid() const { return pid_; }
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

TEST(ProgramProcess, StaysUpOffscreenAndEndsCleanlyOnSignal) {
  ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    pvtest::TempDir dir;
    const fs::path tmp = dir / "tmp";
    fs::create_directory(tmp);
    const fs::path page = dir / "page.htm";
    pvtest::WriteFile(page, "<html><body><p>Hello</p></body></html>\r\n");

    // Left by killed runs: removed. In use by a living run (its lock held
    // here), without a lock file, or a link: left alone.
    MakeAbandonedFolder(tmp / "parvelle-net-kill01");
    MakeAbandonedFolder(tmp / "parvelle-net-kill02");
    MakeAbandonedFolder(tmp / "parvelle-net-longer-name");   // not a name the program makes
    MakeAbandonedFolder(tmp / "parvelle-net-busy01");
    const int busyLock = open((tmp / "parvelle-net-busy01" / ".in-use").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(busyLock, LOCK_EX | LOCK_NB), 0);
    fs::create_directory(tmp / "parvelle-net-nolock");
    fs::create_directory(dir / "elsewhere");
    MakeAbandonedFolder(dir / "elsewhere" / "target");
    fs::create_directory_symlink(dir / "elsewhere" / "target", tmp / "parvelle-net-link01");
    const std::set<std::string> kept = {"parvelle-net-busy01", "parvelle-net-link01", "parvelle-net-nolock",
                                        "parvelle-net-longer-name"};

    RunningProgram program(tmp, page);
    // Up, with its own folder made, and still up a few seconds later.
    std::set<std::string> now;
    for (int i = 0; i < 200 && (now = TempFolders(tmp)).size() != kept.size() + 1; ++i) {
      ASSERT_TRUE(program.Alive());
      std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(program.Alive()) << "status " << program.status();
    now = TempFolders(tmp);
    for (const std::string& name : kept) EXPECT_TRUE(now.count(name)) << name;
    EXPECT_FALSE(now.count("parvelle-net-kill01"));
    EXPECT_FALSE(now.count("parvelle-net-kill02"));
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "target" / "dl-abc123"));
    ASSERT_EQ(now.size(), kept.size() + 1);

    ASSERT_EQ(kill(program.pid(), signal), 0);
    ASSERT_TRUE(program.WaitForExit(30s)) << "still running after the signal";
    EXPECT_TRUE(WIFEXITED(program.status())) << "ended by signal " << WTERMSIG(program.status());
    if (WIFEXITED(program.status())) {
      EXPECT_EQ(WEXITSTATUS(program.status()), 0);
    }
    // Its own folder went with it; the others are as they were.
    EXPECT_EQ(TempFolders(tmp), kept);
    close(busyLock);
  }
}

// A display server of its own on a free display number; gone with the object.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes the number and its newline apart, and ends when the
    // newline finds the pipe closed: read through the newline.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (c == '\n' && !number.empty()) display_ = ":" + number;
  }
  ~PrivateDisplay() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// When the display server goes away under it (a session that ends without
// closing its programs), the program ends at once and without a crash.
TEST(ProgramProcess, EndsWithoutACrashWhenTheDisplayGoes) {
  pvtest::TempDir dir;
  const fs::path tmp = dir / "tmp";
  fs::create_directory(tmp);
  const fs::path page = dir / "page.htm", errors = dir / "stderr.txt";
  pvtest::WriteFile(page, "<html><body><p>Hello</p></body></html>\r\n");
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("HOME", dir.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    const std::string program = ProgramPath().string(), file = page.string();
    execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  bool exited = false;
  auto alive = [&] { return !exited && !(exited = waitpid(pid, &status, WNOHANG) == pid); };
  // Up with its page open once its private folder exists; then a moment more.
  for (int i = 0; i < 200 && TempFolders(tmp).empty(); ++i) {
    ASSERT_TRUE(alive()) << pvtest::ReadFile(errors);
    std::this_thread::sleep_for(50ms);
  }
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(alive()) << pvtest::ReadFile(errors);

  display.Stop();
  for (int i = 0; i < 600 && alive(); ++i) std::this_thread::sleep_for(50ms);
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "still running after its display went";
  }
  const std::string log = pvtest::ReadFile(errors);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << log;
  EXPECT_EQ(log.find("SIGSEGV"), std::string::npos) << log;
  EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
  EXPECT_TRUE(TempFolders(tmp).empty());
}


// A file of /proc; empty when the process has gone meanwhile.
std::string ProcFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A read after the process went fails with ESRCH, which the stream
  // buffer throws rather than reporting as the end of the file.
  try {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return {};
  }
}

// The Ghostscript processes whose command line names a path below `below`
// (the temporary folder a test gave the program).
std::vector<pid_t> GhostscriptsBelow(const fs::path& below) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (ProcFile(entry.path() / "comm") != "gs\n") continue;
    if (ProcFile(entry.path() / "cmdline").find(below.string()) != std::string::npos)
      found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// Waits up to `limit` until no Ghostscript of the test runs; kills those
// still there (a test that failed leaves none behind) and says whether
// there were any.
bool GhostscriptsGone(const fs::path& below, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!GhostscriptsBelow(below).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  const std::vector<pid_t> left = GhostscriptsBelow(below);
  for (const pid_t pid : left) kill(pid, SIGKILL);
  return left.empty();
}

// `parvelle loop.eps`, a PostScript picture that never ends: while its
// program runs the window is up and SIGTERM still ends the program at once
// (status 0, private folder removed); killed outright, the program takes the
// interpreter with it.
TEST(ProgramProcess, AnEndlessPostScriptFileNeitherHoldsTheProgramNorOutlivesIt) {
  ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
  for (const int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    pvtest::TempDir dir;
    const fs::path tmp = dir / "tmp";
    fs::create_directory(tmp);
    const fs::path eps = dir / "loop.eps";
    pvtest::WriteFile(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n{ } loop\nshowpage\n");
    RunningProgram program(tmp, eps);
    bool running = false;
    for (int i = 0; i < 600 && !(running = !GhostscriptsBelow(tmp).empty()); ++i) {
      ASSERT_TRUE(program.Alive()) << "status " << program.status();
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(running) << "Ghostscript never started";
    ASSERT_EQ(kill(program.pid(), signal), 0);
    const bool ended = program.WaitForExit(15s);
    EXPECT_TRUE(GhostscriptsGone(tmp, 5s)) << "Ghostscript outlived the program";
    ASSERT_TRUE(ended) << "still running after the signal";
    if (signal == SIGTERM) {
      ASSERT_TRUE(WIFEXITED(program.status())) << "ended by signal " << WTERMSIG(program.status());
      EXPECT_EQ(WEXITSTATUS(program.status()), 0);
      EXPECT_TRUE(TempFolders(tmp).empty());
    }
  }
}

}  // namespace
