// Work timed in a process of its own, made for it (forked before anything
// else ran): the first run of a path finds no heap an earlier run grew, as a
// program just started finds none.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

// CPU and wall milliseconds.
struct Spent {
  double cpu = 0, wall = 0;
};
// The clocks as they stand; Since() is the time spent from then.
struct Clocks {
  timespec cpu{}, wall{};
  Clocks() { clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu), clock_gettime(CLOCK_MONOTONIC, &wall); }
  Spent Since() const {
    const Clocks now;
    auto ms = [](const timespec& a, const timespec& b) {
      return static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6;
    };
    return {ms(cpu, now.cpu), ms(wall, now.wall)};
  }
};

// What `work` returns (plain data) when run once in a new process with an
// `Application` of its own; a value-initialised result when the child fails.
template <class Application, class Work>
auto InNewProcess(int argc, char** argv, Work work) -> decltype(work()) {
  using Result = decltype(work());
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    Application app(argc, argv);
    const Result result = work();
    (void)!write(out[1], &result, sizeof result);
    _exit(0);
  }
  close(out[1]);
  Result result{};
  if (pid < 0 || read(out[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = {};
  close(out[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return result;
}
