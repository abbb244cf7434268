#pragma once
// Small helpers every test program may use.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pvtest {

// A fresh folder below the test program's private temporary root,
// removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// A short mono 16-bit 8 kHz tone as a WAV file.
void WriteToneWav(const std::filesystem::path& path);

// Sets PATH for the life of the object and puts the old one back after
// (for tests of what happens when an outside program is not installed).
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path);
  ~ScopedPath();
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string old_;
};

// Writes an executable shell script `name` into `folder`, standing in for
// an outside program.
void WriteStandInProgram(const std::filesystem::path& folder, const std::string& name);

// Runs an outside program (looked up in PATH) and waits for it; true when it
// exits with status 0. With `output`, its standard output is appended there.
bool RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// Runs code as a user whom file permissions bind. The superuser ignores
// them, so when the tests run as root `Run` forks a child that drops to the
// "nobody" user and runs the body there; otherwise the body runs in this
// process. `folder()` is a fresh folder that user owns (below /tmp, which
// every user can reach); files made in it are handed over with `GiveAway`.
class UnprivilegedUser {
 public:
  UnprivilegedUser();
  ~UnprivilegedUser();
  UnprivilegedUser(const UnprivilegedUser&) = delete;
  UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;
  const std::filesystem::path& folder() const { return folder_; }
  void GiveAway(const std::filesystem::path& path) const;
  // The text the body returns (from the child, through a pipe), or
  // "child failed" when the child could not drop its rights or crashed.
  std::string Run(const std::function<std::string()>& body) const;

 private:
  std::filesystem::path folder_;
};

// Runs `body` in a child process that is killed with SIGKILL as soon as
// it writes a file past its first 4 KB, as a user's kill -9 would end a save
// in the middle. True when the child ended by that signal.
bool RunKilledMidWrite(const std::function<void()>& body);

// The folder of fixtures checked into the tree (tests/data).
std::filesystem::path DataDir();

}  // namespace pvtest
