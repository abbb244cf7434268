/*
 * Creates files under a given folder from a relative path without leaving that folder.
 * SplitBeneathPath first reduces the path to plain names; OpenParentBeneath then walks them from
 * one open descriptor to the next, making missing folders, and the last name is opened in the
 * folder reached. OpenFileBeneath truncates the target at once, while WriteFileBeneath fills a
 * temporary file and renames it. JoinBeneath only builds text and touches no disk.
 */
#include "platform/os/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace plat {

namespace {

// Owns one descriptor and closes it at the end of the scope; release hands it on unclosed.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() { int fd = fd_; fd_ = -1; return fd; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Opens `name` (one plain part) inside the folder `dirFd` with no link
// followed and nothing resolved outside it.
int OpenAtBeneath(int dirFd, const std::string& name, int flags, unsigned mode) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC | O_NOFOLLOW);
  // openat2 refuses a nonzero mode when nothing is to be created.
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, dirFd, name.c_str(), &how, sizeof how);
  // ENOSYS means the kernel lacks openat2. As name is a single part, O_NOFOLLOW in the plain call
  // still refuses a link there.
  if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
  return ::openat(dirFd, name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, mode);
}

// The descriptor of the folder that holds the last part, made part by part.
int OpenParentBeneath(const std::string& folder, const std::vector<std::string>& parts) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return -1;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    // An existing name is accepted here even if it is a file or link; the open below then fails on
    // it. Folders already made stay after a failure.
    if (::mkdirat(dir.get(), parts[i].c_str(), 0755) != 0 && errno != EEXIST) return -1;
    Fd next(OpenAtBeneath(dir.get(), parts[i], O_RDONLY | O_DIRECTORY, 0));
    if (next.get() < 0) return -1;
    dir.reset(next.release());
  }
  return dir.release();
}

}  // namespace

// Both slashes separate, empty and "." parts vanish, and ".." is refused anywhere: "/a//./b\c/"
// gives a, b, c, index.htm, while "a/../b" fails. On success parts is never empty, which the
// callers' back() relies on.
bool SplitBeneathPath(std::string_view relative, std::vector<std::string>& parts) {
  parts.clear();
  std::string part;
  auto flush = [&]() -> bool {
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
    return true;
  };
  for (char c : relative) {
    if (c == '/' || c == '\\') {
      if (!flush()) return false;
      continue;
    }
    // This also refuses a zero byte, which would cut the name short in c_str().
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
    part += c;
  }
  // Taken before flush, which clears part.
  const bool endsInFolder = part.empty() || part == ".";
  if (!flush()) return false;
  if (endsInFolder) parts.push_back("index.htm");
  return true;
}

std::string JoinBeneath(const std::string& folder, std::string_view relative) {
  std::vector<std::string> parts;
  if (!SplitBeneathPath(relative, parts)) return {};
  std::string path = folder;
  for (const std::string& part : parts) {
    if (path.empty() || path.back() != '/') path += '/';
    path += part;
  }
  return path;
}

// The caller owns the descriptor and must close it; -1 means failure.
int OpenFileBeneath(const std::string& folder, std::string_view relative) {
  std::vector<std::string> parts;
  if (!SplitBeneathPath(relative, parts)) return -1;
  Fd dir(OpenParentBeneath(folder, parts));
  if (dir.get() < 0) return -1;
  return OpenAtBeneath(dir.get(), parts.back(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

bool WriteFileBeneath(const std::string& folder, std::string_view relative, std::string_view bytes) {
  std::vector<std::string> parts;
  if (!SplitBeneathPath(relative, parts)) return false;
  Fd dir(OpenParentBeneath(folder, parts));
  if (dir.get() < 0) return false;
  std::random_device random;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random());
  // Kept in the target's own folder so that the rename stays within one file system.
  const std::string temp = "." + parts.back() + suffix;
  // O_EXCL fails on a name already in use instead of writing into that file.
  Fd file(OpenAtBeneath(dir.get(), temp, O_WRONLY | O_CREAT | O_EXCL, 0644));
  if (file.get() < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A short write goes on from done; a result of 0 counts as failure so the loop cannot spin.
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // Closed before the rename because a write error may show only here; release keeps the
  // destructor from closing it twice.
  if (::close(file.release()) != 0) ok = false;
  // renameat works inside the one folder we hold open; a link already at
  // the final name is replaced as a name, never followed.
  if (ok && ::renameat(dir.get(), temp.c_str(), dir.get(), parts.back().c_str()) == 0) return true;
  ::unlinkat(dir.get(), temp.c_str(), 0);
  return false;
}

}  // namespace plat
