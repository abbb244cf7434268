#pragma once
// Small helpers every test program may use.
#include <filesystem>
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

// The folder of fixtures checked into the tree (tests/data).
std::filesystem::path DataDir();

}  // namespace pvtest
