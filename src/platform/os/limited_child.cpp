#include "platform/os/limited_child.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>


namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// Raised by StopLimitedChildren: a wait that sees it change stops its child.
std::atomic<unsigned> g_stopRound{0};

// How often the wait looks at the child.
constexpr std::chrono::milliseconds kPollStep{20};

// While the child runs on behalf of the user-interface thread, the windows
// keep painting and their timers run, but no input reaches them (no second
// command can start on the same data); Escape stops the child.
class InputHold : public QObject {
 public:
  bool stop = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) stop = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::Close:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

bool OnUiThread() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void KillGroup(pid_t pid) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
}

ChildResult Reaped(int status, ChildEnd forced) {
  ChildResult result;
  result.status = status;
  if (forced != ChildEnd::Exited) {
    result.end = forced;
  } else if (WIFEXITED(status)) {
    result.end = ChildEnd::Exited;
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)) {
    // The CPU limit: the soft one sends SIGXCPU, the hard one SIGKILL.
    result.end = ChildEnd::TooLong;
  } else {
    result.end = ChildEnd::Killed;
  }
  return result;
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

void WaitBlocking(pid_t pid, int* status) {
  while (::waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

ChildResult RunLimitedChild(const std::string& program, const std::vector<std::string>& args,
                            const std::string& folder, const ChildLimits& limits) {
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
  const rlim_t fileBytes = limits.maxFileBytes > 0 ? static_cast<rlim_t>(limits.maxFileBytes) : RLIM_INFINITY;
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
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(devNull);
  ::setpgid(pid, pid);  // also from here, so the group exists before any kill

  const unsigned round = g_stopRound.load();
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
  const bool ui = OnUiThread();
  InputHold hold;
  if (ui) {
    QCoreApplication::instance()->installEventFilter(&hold);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
      QApplication::setOverrideCursor(Qt::BusyCursor);
  }
  ChildEnd forced = ChildEnd::Exited;
  int status = 0;
  for (;;) {
    if (Ended(pid)) break;
    if (hold.stop || g_stopRound.load() != round) forced = ChildEnd::Stopped;
    if (Clock::now() >= deadline) forced = ChildEnd::TooLong;
    if (forced != ChildEnd::Exited) break;
    if (ui) {
      QEventLoop loop;
      bool stepped = false;
      QTimer::singleShot(kPollStep, &loop, [&] {
        stepped = true;
        loop.quit();
      });
      loop.exec();
      // Left before its step (the application's loops have been told to
      // end): wait without it.
      if (!stepped) std::this_thread::sleep_for(kPollStep);
    } else {
      std::this_thread::sleep_for(kPollStep);
    }
  }
  // The group too: anything the child started goes with it.
  KillGroup(pid);
  WaitBlocking(pid, &status);
  if (ui) {
    QCoreApplication::instance()->removeEventFilter(&hold);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
  }
  return Reaped(status, forced);
}

void StopLimitedChildren() { ++g_stopRound; }

}  // namespace plat
