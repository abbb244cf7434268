#include "platform/files/save_steps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace plat::save_steps {

bool NamesFile(const std::string& path, int fd) {
  struct stat byName, byFd;
  return ::lstat(path.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && byName.st_dev == byFd.st_dev &&
         byName.st_ino == byFd.st_ino;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool CopyRest(int from, int to) {
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, buffer, static_cast<size_t>(n))) return false;
  }
}

bool SyncFolder(const std::string& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A file system that cannot sync a folder keeps its names by its own rules.
  return fd.get() >= 0 && (::fsync(fd.get()) == 0 || errno == EINVAL);
}

int MakeLockedTemporary(const std::string& folder, const std::string& prefix, std::string* path) {
  // A clean-up in another process may find the file between its making and
  // its lock and remove it; it holds the lock while it removes, so once this
  // process has the lock the name tells whether the file is still there.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name = folder + "/" + prefix + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX) == 0 && NamesFile(name, fd)) {
      *path = std::move(name);
      return fd;
    }
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

void RemoveIfAbandoned(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
  // Removed while the lock is held, so a save that makes the lock its own
  // right after sees the name gone.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && NamesFile(path, fd.get())) ::unlink(path.c_str());
}

}  // namespace plat::save_steps
