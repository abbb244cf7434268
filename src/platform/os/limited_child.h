#pragma once
// Outside programs that read untrusted files (Ghostscript running a
// PostScript file) run as a child held on a short leash: a CPU limit and a
// wall-clock limit, a cap on the size of any file it writes and on all it
// holds together (what its folder lists, and every file it keeps open for
// writing or whose name it deleted, which no listing shows), its working
// folder and TMPDIR a folder of its own, and it dies with the program. The
// caller waits for it, looking at it every few milliseconds; what the
// caller does between looks is its own (the window layer's wait keeps the
// windows painting: ui/child_wait.h).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

struct ChildLimits {
  int seconds = 20;                          // both CPU time and time on the clock
  int64_t maxFileBytes = int64_t{1} << 30;    // any one file the child writes
  int64_t maxTotalBytes = int64_t{1} << 30;   // everything it holds together
};

enum class ChildEnd {
  Exited,        // ended by itself; `status` is its exit status
  Killed,        // ended by a signal (a crash, a kill from outside); `status` is the signal
  TooLong,       // ran past its time on the clock or the processor and was killed
  WroteTooMuch,  // wrote a file past its cap, or what it holds grew past its bound, and was killed
  Stopped,       // the caller's wait asked for it, or the program is ending: killed
  NotStarted,    // the program could not be started
};

struct ChildResult {
  ChildEnd end = ChildEnd::NotStarted;
  int status = -1;
};

// What the waiting thread does between two looks at the child: it may take
// up to `most`, and returns false to have the child stopped.
using ChildWait = std::function<bool(std::chrono::milliseconds most)>;

// Runs `program` (a full path) with `args` (without the program's own
// name), nothing through a shell, in `folder` (its working folder and its
// TMPDIR, HOME pointing there too), with standard input, output and error
// on /dev/null. The child and anything it starts are killed when it runs
// too long, writes too much, is stopped, and when this process dies.
// Between looks `wait` runs (none: the thread sleeps). Returns once the
// child has ended and been reaped.
ChildResult RunLimitedChild(const std::string& program, const std::vector<std::string>& args,
                            const std::string& folder, const ChildLimits& limits, const ChildWait& wait = {});

// The program is ending: every child waited for now is stopped at once.
void StopLimitedChildren();

}  // namespace plat
