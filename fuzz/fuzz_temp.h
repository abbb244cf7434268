#pragma once
// The scratch folder of a fuzz target: made once, below $TMPDIR (else
// /dev/shm, else /tmp), and removed with everything in it when the run ends
// (libFuzzer leaves through exit(), so atexit handlers run; a crash keeps
// it for a look).
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

// For a target whose files are written with a sync to disk: the scratch
// folder goes to the memory file system (when there is one), so the disk does
// not set the pace. Call before the first FuzzTempFolder().
inline void UseMemoryTempFolder() {
  if (::access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
}

inline const std::string& FuzzTempFolder() {
  static const std::string folder = [] {
    // Memory-backed when the system has it: on a busy disk, creating and
    // removing a file per input made targets wait on the file system's
    // journal for most of their run.
    const char* base = std::getenv("TMPDIR");
    std::error_code noShm;
    if (!base || !*base) base = std::filesystem::is_directory("/dev/shm", noShm) ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/pvfuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    static std::string made;
    made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return pattern;
  }();
  return folder;
}

// Writes `bytes` to `name` in the scratch folder and returns its path.
inline std::string WriteFuzzFile(std::string_view name, const uint8_t* data, size_t size) {
  const std::string path = FuzzTempFolder() + "/" + std::string(name);
  // A new file rather than the last one cut short: ext4 writes a file that
  // was truncated and rewritten out to disk when it is closed. Plain system
  // calls: a file stream cost more than the smaller inputs' whole run (its
  // buffer and locale set-up per file).
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return path;
}
