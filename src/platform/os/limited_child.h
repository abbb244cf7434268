#pragma once
// Outside programs that read untrusted files (Ghostscript running a
// PostScript file) run as a child held on a short leash: a CPU limit and a
// wall-clock limit, a cap on the size of any file it writes, its working
// folder and TMPDIR a folder of its own, and it dies with the program. The
// caller waits for it; on the user-interface thread the windows keep
// painting while it runs, other input waits, and Escape stops it, as does
// the program beginning to end (StopLimitedChildren).
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct ChildLimits {
  int seconds = 20;                        // both CPU time and time on the clock
  int64_t maxFileBytes = int64_t{1} << 30;  // any one file the child writes
};

enum class ChildEnd {
  Exited,      // ended by itself; `status` is its exit status
  Killed,      // ended by a signal it did not ask for (a crash, the file-size cap)
  TooLong,     // ran past its time and was killed
  Stopped,     // Escape, or the program is ending: killed
  NotStarted,  // the program could not be started
};

struct ChildResult {
  ChildEnd end = ChildEnd::NotStarted;
  int status = -1;
};

// Runs `program` (a full path) with `args` (without the program's own
// name), nothing through a shell, in `folder` (its working folder and its
// TMPDIR, HOME pointing there too), with standard input, output and error
// on /dev/null. The child and anything it starts are killed when it runs
// too long, when it is stopped, and when this process dies. Returns once
// the child has ended and been reaped.
ChildResult RunLimitedChild(const std::string& program, const std::vector<std::string>& args,
                            const std::string& folder, const ChildLimits& limits);

// The program is ending: every child waited for now is stopped at once.
void StopLimitedChildren();

}  // namespace plat
