#include "platform/os/limited_child.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>
#include <utility>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// Raised by StopLimitedChildren: a wait that sees it change stops its child.
std::atomic<unsigned> g_stopRound{0};

// How often the wait looks at the child.
constexpr std::chrono::milliseconds kPollStep{20};

// More files than this are too many however small they are (the count also
// keeps each look short).
constexpr int kMostFolderEntries = 4096;

void KillGroup(pid_t pid) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
}

double CpuSeconds(const struct rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// How the child ended, from its status and the processor time it used: a
// SIGKILL is the CPU limit's only when the child had used up its time;
// otherwise someone else sent it, and it is told as a kill.
ChildResult Reaped(int status, const struct rusage& usage, int seconds, ChildEnd forced) {
  ChildResult result;
  result.status = status;
  if (forced != ChildEnd::Exited) {
    result.end = forced;
  } else if (WIFEXITED(status)) {
    result.end = ChildEnd::Exited;
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    result.status = signal;
    // The CPU limit: the soft one sends SIGXCPU, the hard one SIGKILL.
    const bool usedItsTime = CpuSeconds(usage) >= seconds - 0.05;
    if ((signal == SIGXCPU || signal == SIGKILL) && usedItsTime)
      result.end = ChildEnd::TooLong;
    else if (signal == SIGXFSZ)
      result.end = ChildEnd::WroteTooMuch;
    else
      result.end = ChildEnd::Killed;
  } else {
    result.end = ChildEnd::Killed;
  }
  return result;
}

// What the child holds on the disk: every file its folder lists, and every
// file it keeps open for writing or whose name is gone (a file opened, its
// name deleted at once and kept open takes room that no listing shows).
// Each file counts once, its size or the room it takes, whichever is more,
// found without following links.
class HeldFiles {
 public:
  explicit HeldFiles(int64_t bound) : bound_(bound) {}
  bool past() const { return past_; }

  void AddFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !past_ && !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      struct stat st = {};
      if (::lstat(it->path().c_str(), &st) == 0) Add(st);
      else Count();
    }
  }

  void AddOpenFiles(pid_t pid) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = ::opendir(fds.c_str());
    if (!dir) return;  // ended: what it had open is closed, and nameless files are gone
    while (!past_) {
      const struct dirent* entry = ::readdir(dir);
      if (!entry) break;
      if (entry->d_name[0] == '.') continue;
      const std::string link = fds + "/" + entry->d_name;
      // The link's own mode tells how the file was opened; what it leads to
      // is the file, named or not.
      struct stat how = {}, st = {};
      if (::lstat(link.c_str(), &how) != 0 || ::stat(link.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      if ((how.st_mode & S_IWUSR) || st.st_nlink == 0) Add(st);
    }
    ::closedir(dir);
  }

 private:
  void Count() {
    if (++entries_ > kMostFolderEntries) past_ = true;
  }
  void Add(const struct stat& st) {
    Count();
    if (!seen_.insert({st.st_dev, st.st_ino}).second) return;
    total_ += std::max<int64_t>(st.st_size, int64_t{st.st_blocks} * 512);
    if (total_ > bound_) past_ = true;
  }

  int64_t bound_;
  int64_t total_ = 0;
  int entries_ = 0;
  bool past_ = false;
  std::set<std::pair<dev_t, ino_t>> seen_;
};

bool HoldsPast(pid_t pid, const std::string& folder, int64_t bound) {
  HeldFiles held(bound);
  held.AddOpenFiles(pid);
  held.AddFolder(folder);
  return held.past();
}

// True once the child has ended; it is left unreaped, so its process
// group cannot be taken by another process before it is killed.
bool Ended(pid_t pid) {
  siginfo_t info = {};
  int r;
  do {
    r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
  } while (r < 0 && errno == EINTR);
  return r < 0 || info.si_pid == pid;
}

void WaitBlocking(pid_t pid, int* status, struct rusage* usage) {
  while (::wait4(pid, status, 0, usage) < 0 && errno == EINTR) {
  }
}

bool SleepStep(std::chrono::milliseconds most) {
  std::this_thread::sleep_for(most);
  return true;
}

}  // namespace

ChildResult RunLimitedChild(const std::string& program, const std::vector<std::string>& args,
                            const std::string& folder, const ChildLimits& limits, const ChildWait& wait) {
  if (program.empty() || folder.empty()) return {};
  // Everything the child needs is made before the fork: between fork and
  // exec only async-signal-safe calls are allowed in a threaded program.
  std::vector<std::string> argStore;
  argStore.push_back(program);
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = {"PATH=/usr/local/bin:/usr/bin:/bin", "TMPDIR=" + folder, "TMP=" + folder,
                                       "TEMP=" + folder, "HOME=" + folder, "LC_ALL=C"};
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0) return {};
  const int seconds = limits.seconds > 0 ? limits.seconds : 1;
  const int64_t totalBytes = limits.maxTotalBytes > 0 ? limits.maxTotalBytes : INT64_MAX;
  // No one file may pass the bound on them all either.
  const int64_t oneFile = limits.maxFileBytes > 0 ? std::min(limits.maxFileBytes, totalBytes) : totalBytes;
  const rlim_t fileBytes = oneFile == INT64_MAX ? RLIM_INFINITY : static_cast<rlim_t>(oneFile);
  const pid_t parent = ::getpid();

  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(devNull);
    return {};
  }
  if (pid == 0) {
    // Its own process group, so it and whatever it starts are killed together.
    ::setpgid(0, 0);
    // Dies with the thread that started it (which waits for it below), so
    // a program killed by any means leaves no interpreter running.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    const struct rlimit cpu = {static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds) + 1};
    const struct rlimit file = {fileBytes, fileBytes};
    const struct rlimit core = {0, 0};
    if (::setrlimit(RLIMIT_CPU, &cpu) != 0 || ::setrlimit(RLIMIT_FSIZE, &file) != 0) ::_exit(127);
    ::setrlimit(RLIMIT_CORE, &core);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(devNull, 0);
    ::dup2(devNull, 1);
    ::dup2(devNull, 2);
    ::syscall(SYS_close_range, 3u, ~0u, 0u);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(devNull);
  ::setpgid(pid, pid);  // also from here, so the group exists before any kill

  const unsigned round = g_stopRound.load();
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
  const ChildWait& step = wait ? wait : ChildWait(SleepStep);
  ChildEnd forced = ChildEnd::Exited;
  for (;;) {
    const bool ended = Ended(pid);
    // Looked at once more when it has ended: what it left counts too.
    if (HoldsPast(pid, folder, totalBytes)) forced = ChildEnd::WroteTooMuch;
    if (ended || forced != ChildEnd::Exited) break;
    if (g_stopRound.load() != round) forced = ChildEnd::Stopped;
    if (Clock::now() >= deadline) forced = ChildEnd::TooLong;
    if (forced != ChildEnd::Exited) break;
    if (!step(kPollStep)) forced = ChildEnd::Stopped;
  }
  // The group too: anything the child started goes with it.
  KillGroup(pid);
  int status = 0;
  struct rusage usage = {};
  WaitBlocking(pid, &status, &usage);
  return Reaped(status, usage, seconds, forced);
}

void StopLimitedChildren() { ++g_stopRound; }

}  // namespace plat
