#include "platform/framework/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/framework/win_app.h"

namespace plat {

namespace {

int g_pipe[2] = {-1, -1};

void OnTerminationSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
  // Asked twice: the shut-down hangs or the user insists.
  std::signal(signal, SIG_DFL);
  errno = saved;
}

}  // namespace

void QuitOnTerminationSignals() {
  if (g_pipe[0] >= 0 || !QCoreApplication::instance()) return;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // The notifier lives as long as the application object.
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char buffer[16];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    // Through the application, so a signal that comes while start-up is
    // still running ends the program too (the loop has not begun yet).
    if (WinApp* app = GetApp())
      app->Quit(0);
    else
      QCoreApplication::quit();
  });
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace plat
