#include "platform/archive/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <string_view>

namespace plat {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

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

// Name of a save's temporary file, before mkstemp's six characters: hidden,
// beside the target, and carrying the saving process's id so that a later
// save can tell whether its owner still runs.
std::string SaveTemporaryPrefix(const std::string& name, pid_t pid) {
  return "." + name + ".save-" + std::to_string(pid) + "-";
}

// The process id in a name SaveTemporaryPrefix made for `name` (followed by
// mkstemp's six characters), or 0 when the name is not one of those.
pid_t SaveTemporaryOwner(std::string_view entry, const std::string& name) {
  const std::string head = "." + name + ".save-";
  if (entry.size() <= head.size() || entry.substr(0, head.size()) != head) return 0;
  entry.remove_prefix(head.size());
  const size_t dash = entry.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || entry.size() - dash - 1 != 6) return 0;
  pid_t pid = 0;
  for (char c : entry.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  for (char c : entry.substr(dash + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
  return pid;
}

// A save killed between writing and renaming leaves its temporary file
// behind. Such a file goes only when all of these hold: the name is one our
// saves make for this target, its process no longer runs here, it is ours,
// and no process holds its lock (an owner on another machine or in another
// process namespace sharing the folder still does).
void RemoveAbandonedSaveTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = SaveTemporaryOwner(entry->d_name, name);
    if (owner <= 0 || owner == ::getpid() || !(::kill(owner, 0) != 0 && errno == ESRCH)) continue;
    const std::string leftover = folder + "/" + entry->d_name;
    Fd fd(::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(leftover.c_str());
  }
  ::closedir(dir);
}

}  // namespace

std::string ParentFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int OpenRegularFile(const std::string& path) {
  // O_NONBLOCK keeps the open of a pipe from waiting for a writer; a
  // regular file then reads as usual without it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, O_RDONLY) == 0) return fd;
  ::close(fd);
  return -1;
}

size_t ReadUpTo(int fd, void* destination, size_t n) {
  auto* p = static_cast<uint8_t*>(destination);
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::read(fd, p + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

namespace {

// Reads straight into the buffer sized by the file's length, growing it only
// for a file that grows while it is read.
template <class Buffer>
bool ReadWholeFileInto(const std::string& path, Buffer* out, size_t maxBytes) {
  Fd fd(OpenRegularFile(path));
  if (fd.get() < 0) return false;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return false;
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return false;
  Buffer bytes;
  size_t size = 0;
  bytes.resize(static_cast<size_t>(st.st_size) + 1);
  for (;;) {
    if (size == bytes.size()) {
      if (size > maxBytes) return false;  // grew while read
      bytes.resize(std::min(maxBytes + 1, std::max<size_t>(size * 2, 65536)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    size += static_cast<size_t>(n);
  }
  if (size > maxBytes) return false;  // grew while read
  bytes.resize(size);
  *out = std::move(bytes);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, size_t maxBytes) {
  return ReadWholeFileInto(path, out, maxBytes);
}

bool ReadWholeFile(const std::string& path, std::string* out, size_t maxBytes) {
  return ReadWholeFileInto(path, out, maxBytes);
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, unsigned mode,
                         bool forceMode) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) {
    errno = EISDIR;
    return false;
  }
  const std::string folder = ParentFolder(path);
  struct stat st;
  const bool replacing = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  // The rename needs only the folder's permission; a file its owner made
  // read-only must still not be replaced behind their back.
  if (replacing && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
  if (replacing && !forceMode) mode = st.st_mode & 07777;
  std::string temp = folder + "/" + SaveTemporaryPrefix(name, ::getpid()) + "XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return false;
  // Held until the file is renamed or removed: it tells a later save that
  // this temporary still has an owner.
  ::flock(fd.get(), LOCK_EX);
  const bool ok = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes.data(), bytes.size()) &&
                  ::fsync(fd.get()) == 0 && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
  }
  RemoveAbandonedSaveTemporaries(folder, name);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view text, unsigned mode,
                         bool forceMode) {
  return WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      mode, forceMode);
}

bool CreateFolders(const std::string& folder, unsigned mode) {
  struct stat st;
  if (folder.empty()) return false;
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = ParentFolder(folder);
  if (parent != folder && parent != "." && !CreateFolders(parent, mode)) return false;
  if (::mkdir(folder.c_str(), mode) == 0) return true;
  return errno == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plat
