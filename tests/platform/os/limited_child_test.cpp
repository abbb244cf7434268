#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/os/limited_child.h"
#include "support/test_support.h"

namespace {

using plat::ChildEnd;

// Shell children on a short leash: each ends in the way its case says, and
// is told as what happened to it, not as what might have.
TEST(LimitedChild, TellsHowEachChildEnded) {
  constexpr int64_t kMegabyte = 1000000;
  struct Case {
    const char* name;
    std::string script;  // for /bin/sh -c
    plat::ChildLimits limits;
    bool stopAtFirstLook;  // the waiting side asks for it to be stopped
    ChildEnd end;
    int status;  // -1: not looked at
  } cases[] = {
      {"an exit status", "exit 3", {}, false, ChildEnd::Exited, 3},
      {"a busy loop", "while :; do :; done", {.seconds = 1}, false, ChildEnd::TooLong, -1},
      {"a sleep", "exec sleep 60", {.seconds = 1}, false, ChildEnd::TooLong, -1},
      {"a sleep the waiting side stops", "exec sleep 60", {}, true, ChildEnd::Stopped, -1},
      {"one large write", "exec head -c 3000000 /dev/zero > big", {.maxFileBytes = kMegabyte}, false,
       ChildEnd::WroteTooMuch, -1},
      {"writes that add up", "for i in 1 2 3 4 5 6; do head -c 1000000 /dev/zero > f$i; done; exit 0",
       {.maxFileBytes = 2 * kMegabyte, .maxTotalBytes = 3 * kMegabyte}, false, ChildEnd::WroteTooMuch, -1},
      // Each file's name deleted at once and the file kept open: no listing
      // of the folder shows them, the room they take still counts.
      {"nameless files kept open",
       "exec 3>f1 4>f2 5>f3 6>f4; rm f1 f2 f3 f4; head -c 1000000 /dev/zero >&3; head -c 1000000 /dev/zero >&4; head -c 1000000 /dev/zero >&5; "
       "head -c 1000000 /dev/zero >&6; exec sleep 60",
       {.seconds = 3, .maxFileBytes = 2 * kMegabyte, .maxTotalBytes = 3 * kMegabyte}, false, ChildEnd::WroteTooMuch,
       -1},
      // Written, then held open for reading only once its name is gone.
      {"a nameless file kept open for reading",
       "head -c 2000000 /dev/zero > f; exec 3<f; rm f; head -c 2000000 /dev/zero > g; exec sleep 60",
       {.seconds = 3, .maxFileBytes = 2 * kMegabyte, .maxTotalBytes = 3 * kMegabyte}, false, ChildEnd::WroteTooMuch,
       -1},
      {"a self-kill", "kill -9 $$", {}, false, ChildEnd::Killed, SIGKILL},
      {"a crash", "kill -SEGV $$", {}, false, ChildEnd::Killed, SIGSEGV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pvtest::TempDir folder;
    int looks = 0;
    const plat::ChildResult result = plat::RunLimitedChild(
        "/bin/sh", {"-c", c.script}, folder.path().string(), c.limits,
        [&](std::chrono::milliseconds most) {
          ++looks;
          std::this_thread::sleep_for(most);
          return !c.stopAtFirstLook;
        });
    EXPECT_EQ(result.end, c.end);
    if (c.status >= 0) {
      EXPECT_EQ(result.status, c.status);
    }
    if (c.stopAtFirstLook) {
      EXPECT_EQ(looks, 1);
    }
  }
}

// The program's end stops a child waited for now, whoever waits.
TEST(LimitedChild, TheProgramsEndStopsTheChild) {
  pvtest::TempDir folder;
  const plat::ChildResult result =
      plat::RunLimitedChild("/bin/sh", {"-c", "exec sleep 60"}, folder.path().string(), {},
                            [](std::chrono::milliseconds) {
                              plat::StopLimitedChildren();
                              return true;
                            });
  EXPECT_EQ(result.end, ChildEnd::Stopped);
}

}  // namespace
