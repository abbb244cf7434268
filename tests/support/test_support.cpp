/*
 * Gives tests temporary folders, whole-file reading and writing, a replaceable PATH and ways to
 * run code or programs in child processes. The classes undo their change in the destructor:
 * folders are deleted and PATH is set back. The functions that fork wait for the child and judge
 * it by its wait status, and where a pipe carries text back, it is read to the end before that
 * wait.
 */
#include "support/test_support.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pvtest {

ScopedPath::ScopedPath(const std::string& path) {
  const char* old = std::getenv("PATH");
  old_ = old ? old : "";
  setenv("PATH", path.c_str(), 1);
}

ScopedPath::~ScopedPath() { setenv("PATH", old_.c_str(), 1); }

void WriteStandInProgram(const std::filesystem::path& folder, const std::string& name) {
  WriteFile(folder / name, "#!/bin/sh\nexit 0\n");
  // The stream creates the file without execute permission, and a PATH search would then not run
  // it.
  std::filesystem::permissions(folder / name, std::filesystem::perms::owner_all);
}

TempDir::TempDir() {
  const char* root = std::getenv("TMPDIR");
  std::string pattern = std::string(root && *root ? root : "/tmp") + "/pvtest-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

namespace {
constexpr uid_t kNobody = 65534;
}  // namespace

UnprivilegedUser::UnprivilegedUser() {
  // TMPDIR is not used here: the test main points it at a folder made by mkdtemp, open to its
  // owner alone, which the nobody user could not pass through.
  std::string pattern = "/tmp/pvuser-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  GiveAway(folder_);
}

UnprivilegedUser::~UnprivilegedUser() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void UnprivilegedUser::GiveAway(const std::filesystem::path& path) const {
  // Without root nothing changes hands, since Run then stays with the current user, who made the
  // folder.
  if (::geteuid() == 0 && ::chown(path.c_str(), kNobody, kNobody) != 0)
    throw std::runtime_error("cannot hand " + path.string() + " over");
}

std::string UnprivilegedUser::Run(const std::function<std::string()>& body) const {
  if (::geteuid() != 0) return body();
  int fds[2];
  if (::pipe(fds) != 0) return "child failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // The groups go first, because after setuid the process no longer has the right to change
    // them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    const std::string text = body();
    const bool written = ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(fds[1]);
  std::string text;
  char block[4096];
  // Reading to end of file before waitpid lets the body return more text than the pipe holds;
  // waiting first would leave both processes stuck.
  for (ssize_t n; (n = ::read(fds[0], block, sizeof block)) > 0;) text.append(block, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  // A failed fork ends here too: with no writer left, the read loop above stops at once.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "child failed";
  return text;
}

bool RunKilledMidWrite(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const struct rlimit noCore = {0, 0}, small = {4096, 4096};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // The write that crosses the limit raises SIGXFSZ; its handler turns it
    // into the kill, so the writer stops exactly in the middle.
    struct sigaction kill = {};
    kill.sa_handler = [](int) { ::kill(::getpid(), SIGKILL); };
    ::sigaction(SIGXFSZ, &kill, nullptr);
    ::setrlimit(RLIMIT_FSIZE, &small);
    body();
    ::_exit(0);
  }
  int status = 0;
  // A body that keeps its files within 4096 bytes reaches the exit with 0, which gives false.
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  // For an empty file this sets the fail bit on bytes, not on in, and the result is an empty
  // string without an error.
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteToneWav(const std::filesystem::path& path) {
  constexpr int kRate = 8000, kSamples = 800;
  std::string bytes;
  auto u32 = [&bytes](uint32_t v) { for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (8 * i)); };
  auto u16 = [&bytes](uint16_t v) { bytes += static_cast<char>(v & 0xFF); bytes += static_cast<char>(v >> 8); };
  bytes += "RIFF";
  // 800 samples of 2 bytes make 1600, so the RIFF size is 1636 and the whole file 1644 bytes.
  u32(36 + kSamples * 2);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);            // PCM
  u16(1);            // mono
  u32(kRate);
  u32(kRate * 2);    // bytes per second
  u16(2);            // block align
  u16(16);           // bits per sample
  bytes += "data";
  u32(kSamples * 2);
  // One period is 8 times 2 pi, about 50 samples, so roughly 159 Hz for a tenth of a second.
  // Sample 4 is 8000 * sin(0.5), stored as 3835.
  for (int i = 0; i < kSamples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i / 8.0))));
  WriteFile(path, bytes);
}

// An absolute path set by the build: __FILE__ may be relative (compiler
// caches rewrite source paths), and tests run from another folder.
std::filesystem::path DataDir() { return PV_TEST_DATA; }

bool RunProgram(const std::vector<std::string>& argv, std::string* output) {
  if (argv.empty()) return false;
  int pipeFds[2] = {-1, -1};
  if (output && pipe(pipeFds) != 0) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (output) {
      dup2(pipeFds[1], 1);
      close(pipeFds[0]);
      close(pipeFds[1]);
    }
    execvp(args[0], args.data());
    // Reached only when execvp fails; the nonzero status makes the parent return false.
    _exit(127);
  }
  if (output) {
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output->append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pvtest
