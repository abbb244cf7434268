// Runs the outside tools that make test fixtures (gm, ffmpeg) with an
// argument list, never through a shell.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace pvtest {

// True when the program ran and exited with status 0.
inline bool RunTool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A 6 x 4 picture: the left three columns blue, the rest red, written by
// GraphicsMagick as `target` (e.g. "PCX:/tmp/x.pcx"); extra options go
// before the target.
inline bool MakeTwoColourImage(const std::string& target, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"gm", "convert", "-size", "6x4", "xc:#ff0000", "-fill", "#0000ff",
                                   "-draw", "rectangle 0,0 2,3"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(target);
  return RunTool(args);
}

}  // namespace pvtest
