#include "platform/files/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/files/in_place_save.h"
#include "platform/files/save_steps.h"

namespace plat {

namespace {

using save_steps::Fd;

// Name of a save's temporary file, before mkstemp's six characters: hidden,
// beside the target, and carrying the saving process's id for whoever looks
// (its lock, not the id, tells whether its save still runs).
std::string SaveTemporaryPrefix(const std::string& name, pid_t pid) {
  return "." + name + ".save-" + std::to_string(pid) + "-";
}

// True for a name SaveTemporaryPrefix made (followed by mkstemp's six
// characters). With `name` the temporary must be one of a save of that file;
// without, of any file.
bool IsSaveTemporary(std::string_view entry, const std::string* name) {
  constexpr std::string_view kSave = ".save-";
  if (entry.size() < 1 + 1 + kSave.size() + 1 + 1 + 6 || entry[0] != '.') return false;
  const std::string_view random = entry.substr(entry.size() - 6);
  for (char c : random)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  entry.remove_suffix(6);
  if (entry.back() != '-') return false;
  entry.remove_suffix(1);
  const size_t digits = entry.size() - entry.find_last_not_of("0123456789") - 1;
  if (digits == 0 || digits > 9) return false;
  entry.remove_suffix(digits);
  if (entry.size() < 1 + 1 + kSave.size() || entry.substr(entry.size() - kSave.size()) != kSave) return false;
  const std::string_view target = entry.substr(1, entry.size() - 1 - kSave.size());
  return !name || target == *name;
}

// Removes the temporaries of killed saves in `folder` (only those of `name`
// when it is given). A save killed between writing and renaming leaves its
// temporary file behind; it goes when its name is one our saves make, it is
// ours, and no process holds its lock. The lock decides, not the process id
// in the name: a save holds it from the making of its temporary until the
// rename, the system drops it when the process dies, and an id may since
// belong to another process (after a restart, or in another process
// namespace sharing the folder).
void RemoveAbandonedSaveTemporariesIn(const std::string& folder, const std::string* name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir))
    if (IsSaveTemporary(entry->d_name, name)) leftovers.push_back(folder + "/" + entry->d_name);
  ::closedir(dir);
  for (const std::string& leftover : leftovers) save_steps::RemoveIfAbandoned(leftover);
}

// The kernel follows a link in a sticky folder that others may write (such
// as /tmp) only when the link is the follower's or the folder owner's: any
// user could have put it there to turn a save onto a file of the saver's.
bool MayFollowLink(const std::string& link, const struct stat& linkStat) {
  struct stat folder;
  if (::stat(ParentFolder(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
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
    if (!MayFollowLink(current, st)) {
      errno = EACCES;
      return false;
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
                         bool forceMode, FileWrite* written) {
  FileWrite unused;
  FileWrite& write = written ? *written : unused;
  write.before = write.after = StampOfFile(path);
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
  // A file with other names (hard links) would be cut off from them by a
  // rename, and in a folder the user may not write there is no rename at
  // all: such a file is written in place.
  if (replacing && (st.st_nlink > 1 || ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0))
    return WriteInPlace(target, bytes, forceMode, mode, &write);
  // A copy an interrupted save in place kept of this file is settled first:
  // it must not outlive the file it belongs to.
  if (replacing && SettleKeptCopiesBeforeSave(target)) write.after = StampOfFile(target);
  if (replacing && !forceMode) mode = st.st_mode & 07777;
  std::string temp;
  // Locked until the file is renamed or removed: the lock tells a later save
  // that this temporary still has an owner.
  Fd fd(save_steps::MakeLockedTemporary(folder, SaveTemporaryPrefix(name, ::getpid()), &temp));
  if (fd.get() < 0) return false;
  // The replaced file keeps its owner and group where the system lets this
  // process give them (always for root, the group for one of its members);
  // before the mode, since a change of owner clears the set-id bits.
  if (replacing && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
      ::fchown(fd.get(), st.st_uid, st.st_gid) != 0)
    (void)::fchown(fd.get(), static_cast<uid_t>(-1), st.st_gid);
  const bool ok = ::fchmod(fd.get(), mode) == 0 && save_steps::WriteAll(fd.get(), bytes.data(), bytes.size()) &&
                  ::fsync(fd.get()) == 0 && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
  }
  save_steps::SyncFolder(folder);  // the new name lasts through a power cut
  write.after = StampOfOpenFile(fd.get());
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view text, unsigned mode,
                         bool forceMode, FileWrite* written) {
  return WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      mode, forceMode, written);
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
