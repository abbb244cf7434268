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
#include <filesystem>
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

// The copy of a hard-linked file's old content while it is written in place.
// Named apart from the save temporaries: after a kill in the middle of the
// write it is the only whole copy, so no clean-up may take it.
std::string OldContentPrefix(const std::string& name, pid_t pid) {
  return "." + name + ".before-save-" + std::to_string(pid) + "-";
}

// The process id in a name SaveTemporaryPrefix made (followed by mkstemp's
// six characters), or 0 when the name is not one of those. With `name` the
// temporary must be one of a save of that file; without, of any file.
pid_t SaveTemporaryOwner(std::string_view entry, const std::string* name) {
  constexpr std::string_view kSave = ".save-";
  if (entry.size() < 1 + 1 + kSave.size() + 1 + 1 + 6 || entry[0] != '.') return 0;
  const std::string_view random = entry.substr(entry.size() - 6);
  for (char c : random)
    if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
  entry.remove_suffix(6);
  if (entry.back() != '-') return 0;
  entry.remove_suffix(1);
  const size_t digits = entry.size() - entry.find_last_not_of("0123456789") - 1;
  if (digits == 0 || digits > 9) return 0;
  pid_t pid = 0;
  for (char c : entry.substr(entry.size() - digits)) pid = pid * 10 + (c - '0');
  entry.remove_suffix(digits);
  if (entry.size() < 1 + 1 + kSave.size() || entry.substr(entry.size() - kSave.size()) != kSave) return 0;
  const std::string_view target = entry.substr(1, entry.size() - 1 - kSave.size());
  if (name && target != *name) return 0;
  return pid;
}

// Removes the temporaries of killed saves in `folder` (only those of `name`
// when it is given). A save killed between writing and renaming leaves its
// temporary file behind. Such a file goes only when all of these hold: the
// name is one our saves make, its process no longer runs here, it is ours,
// and no process holds its lock. The lock is what makes this safe: a save
// holds it from just after making its temporary until the rename, and the
// system drops it when the process dies, so a reused process id or an owner
// in another process namespace sharing the folder never loses a live file.
void RemoveAbandonedSaveTemporariesIn(const std::string& folder, const std::string* name) {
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

// The file a save of `path` must write: symbolic links are followed to the
// end of their chain (a relative link counts from the folder that holds it),
// so the link stays and the file it names gets the new content. A chain that
// ends at no file names nothing to write: such a link is replaced as a name,
// as a name that does not exist is created. A save never makes a file
// somewhere only a dangling link points (names from a page, such as its
// path list, are checked for staying in the page's folder with the links
// that exist followed).
bool ResolveSaveTarget(const std::string& path, std::string* target) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0) {
      *target = errno == ENOENT ? path : current;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      *target = current;
      return true;
    }
    std::error_code ec;
    const std::string link = std::filesystem::read_symlink(current, ec).string();
    if (ec || link.empty()) {
      errno = ec ? ec.value() : ENOENT;
      return false;
    }
    current = link.front() == '/' ? link : ParentFolder(current) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// Copies what remains to be read of `from` to the end of `to`.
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

// Replaces the content of `file` (open for reading and writing) with
// `bytes`, then makes it last.
bool OverwriteContent(int file, const uint8_t* data, size_t size) {
  if (::lseek(file, 0, SEEK_SET) != 0) return false;
  // Reserving the room first makes a full disk fail before the old content
  // is touched; a file system that cannot reserve simply skips it.
  if (size > 0 && ::fallocate(file, 0, 0, static_cast<off_t>(size)) != 0 && errno != EOPNOTSUPP) return false;
  return WriteAll(file, data, size) && ::ftruncate(file, static_cast<off_t>(size)) == 0 && ::fsync(file) == 0;
}

// A file with several names (hard links) cannot be replaced by a rename
// without cutting it off from its other names, so it is written in place.
// Its old content is first copied beside it and synced; a failed write puts
// it back, and the copy goes only once the new content is on disk.
bool WriteInPlace(const std::string& path, const std::string& folder, const std::string& name,
                  std::span<const uint8_t> bytes, bool forceMode, unsigned mode) {
  Fd file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) return false;
  std::string old = folder + "/" + OldContentPrefix(name, ::getpid()) + "XXXXXX";
  Fd copy(::mkostemp(old.data(), O_CLOEXEC));
  if (copy.get() < 0) return false;
  if (!CopyRest(file.get(), copy.get()) || ::fsync(copy.get()) != 0) {
    const int error = errno;
    ::unlink(old.c_str());
    errno = error;
    return false;
  }
  if (!OverwriteContent(file.get(), bytes.data(), bytes.size()) ||
      (forceMode && ::fchmod(file.get(), mode) != 0)) {
    const int error = errno;
    const off_t size = ::lseek(copy.get(), 0, SEEK_END);
    // The old content goes back; the copy stays when even that fails.
    const bool restored = size >= 0 && ::lseek(copy.get(), 0, SEEK_SET) == 0 &&
                          ::lseek(file.get(), 0, SEEK_SET) == 0 && CopyRest(copy.get(), file.get()) &&
                          ::ftruncate(file.get(), size) == 0 && ::fsync(file.get()) == 0;
    if (restored) ::unlink(old.c_str());
    errno = error;
    return false;
  }
  ::unlink(old.c_str());
  return true;
}

}  // namespace

void RemoveAbandonedSaveTemporariesBeside(const std::string& path) {
  std::string target;
  if (ResolveSaveTarget(path, &target)) RemoveAbandonedSaveTemporariesIn(ParentFolder(target), nullptr);
}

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
  std::string target;
  if (!ResolveSaveTarget(path, &target)) return false;
  const size_t slash = target.find_last_of('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty()) {
    errno = EISDIR;
    return false;
  }
  const std::string folder = ParentFolder(target);
  // Before anything is written, so the room killed saves still hold is free
  // for this one.
  RemoveAbandonedSaveTemporariesIn(folder, &name);
  struct stat st;
  const bool replacing = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  // The rename needs only the folder's permission; a file its owner made
  // read-only must still not be replaced behind their back.
  if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
  if (replacing && st.st_nlink > 1) return WriteInPlace(target, folder, name, bytes, forceMode, mode);
  if (replacing && !forceMode) mode = st.st_mode & 07777;
  std::string temp = folder + "/" + SaveTemporaryPrefix(name, ::getpid()) + "XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return false;
  // Held until the file is renamed or removed: it tells a later save that
  // this temporary still has an owner.
  ::flock(fd.get(), LOCK_EX);
  // The replaced file keeps its owner and group where the system lets this
  // process give them (always for root, the group for one of its members);
  // before the mode, since a change of owner clears the set-id bits.
  if (replacing && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
      ::fchown(fd.get(), st.st_uid, st.st_gid) != 0)
    (void)::fchown(fd.get(), static_cast<uid_t>(-1), st.st_gid);
  const bool ok = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes.data(), bytes.size()) &&
                  ::fsync(fd.get()) == 0 && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
  }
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
