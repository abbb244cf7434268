#include "platform/files/in_place_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <mutex>
#include <string_view>

#include "platform/files/file_identity.h"
#include "platform/files/save_steps.h"
#include "platform/files/whole_file.h"
#include "platform/os/user_folders.h"

namespace plat {

namespace {

using save_steps::Fd;

// Made on first use: the application object that gives the folder may be
// built before this file's own statics are.
struct KeptFolderSetting {
  std::mutex lock;
  std::string folder;
};

KeptFolderSetting& KeptFolder() {
  static KeptFolderSetting setting;
  return setting;
}

std::string KeptCopyFolder() {
  KeptFolderSetting& s = KeptFolder();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.folder.empty() ? UserDataFolder() + "/kept-copies" : s.folder;
}

// The kept copies hold the text of the user's files: the folder must be a
// real folder of this user's, closed to others.
bool MakeKeptCopyFolder(const std::string& folder) {
  if (!CreateFolders(ParentFolder(folder))) return false;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    errno = ENOTDIR;
    return false;
  }
  return (st.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

// What tells one file from another however it is named: its device and
// number, and its birth time where the file system keeps one (a number is
// reused once its file is gone).
struct FileIdentity {
  dev_t device = 0;
  ino_t number = 0;
  long long bornSeconds = -1;  // -1: not known
  unsigned bornNanoseconds = 0;
};

bool Identify(int fd, FileIdentity* id, nlink_t* links) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id->device = st.st_dev;
  id->number = st.st_ino;
  *links = st.st_nlink;
  struct statx sx;
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
    id->bornSeconds = sx.stx_btime.tv_sec;
    id->bornNanoseconds = sx.stx_btime.tv_nsec;
  }
  return true;
}

// A kept copy's name starts with the identity of its file, so the copies of
// one file are found without reading the others.
std::string EntryPrefix(dev_t device, ino_t number) {
  return std::to_string(device) + "-" + std::to_string(number) + "-";
}

constexpr std::string_view kMagic = "kept copy\n";
constexpr std::string_view kMakingPrefix = "new-";
constexpr size_t kMaxHeader = 4096 + 128;

// The head of a kept copy: the file's birth time and its path (for the
// return at start), then the old content.
std::string Header(const FileIdentity& id, const std::string& path) {
  return std::string(kMagic) + std::to_string(id.bornSeconds) + " " + std::to_string(id.bornNanoseconds) + " " +
         std::to_string(path.size()) + "\n" + path + "\n";
}

struct KeptCopy {
  FileIdentity id;
  std::string path;
  off_t contentStart = 0;
};

bool ReadNumber(std::string_view& text, char end, long long* value) {
  const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  if (error != std::errc() || next == text.data() + text.size() || *next != end) return false;
  text.remove_prefix(static_cast<size_t>(next - text.data()) + 1);
  return true;
}

// Reads the copy open as `fd` and named `entry`; false for anything our
// saves did not write whole.
bool ReadKeptCopy(int fd, std::string_view entry, KeptCopy* out) {
  long long device = 0, number = 0, seconds = 0, nanoseconds = 0, length = 0;
  if (!ReadNumber(entry, '-', &device) || !ReadNumber(entry, '-', &number)) return false;
  char buffer[kMaxHeader];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  std::string_view head(buffer, static_cast<size_t>(n));
  if (head.substr(0, kMagic.size()) != kMagic) return false;
  head.remove_prefix(kMagic.size());
  if (!ReadNumber(head, ' ', &seconds) || !ReadNumber(head, ' ', &nanoseconds) || !ReadNumber(head, '\n', &length) ||
      length <= 0 || static_cast<size_t>(length) >= head.size() || head[static_cast<size_t>(length)] != '\n')
    return false;
  out->id = {static_cast<dev_t>(device), static_cast<ino_t>(number), seconds, static_cast<unsigned>(nanoseconds)};
  out->path = std::string(head.substr(0, static_cast<size_t>(length)));
  out->contentStart = static_cast<off_t>(n) - static_cast<off_t>(head.size()) + length + 1;
  return true;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.number == b.number &&
         (a.bornSeconds < 0 || b.bornSeconds < 0 ||
          (a.bornSeconds == b.bornSeconds && a.bornNanoseconds == b.bornNanoseconds));
}

// Replaces the content of `file` (open for reading and writing) with
// `bytes`, then makes it last.
bool OverwriteContent(int file, const uint8_t* data, size_t size) {
  if (::lseek(file, 0, SEEK_SET) != 0) return false;
  // Reserving the room first makes a full disk fail before the old content
  // is touched; a file system that cannot reserve simply skips it.
  if (size > 0 && ::fallocate(file, 0, 0, static_cast<off_t>(size)) != 0 && errno != EOPNOTSUPP) return false;
  return save_steps::WriteAll(file, data, size) && ::ftruncate(file, static_cast<off_t>(size)) == 0 &&
         ::fsync(file) == 0;
}

// Writes the old content held in `copy` from `start` back over `file`.
bool PutBack(int copy, off_t start, int file) {
  const off_t end = ::lseek(copy, 0, SEEK_END);
  return end >= start && ::lseek(copy, start, SEEK_SET) == start && ::lseek(file, 0, SEEK_SET) == 0 &&
         save_steps::CopyRest(copy, file) && ::ftruncate(file, end - start) == 0 && ::fsync(file) == 0;
}

// Puts the kept copy `entry` of `folder` back into its file, when nobody
// holds it (its save is gone) and it is a copy of that very file: `file`
// when given (its identity and canonical path in `fileId`, `filePath`), else
// the file at the path the copy names. The copy goes once its file is whole.
bool RestoreEntry(const std::string& folder, const std::string& entry, int file, const FileIdentity* fileId,
                  nlink_t fileLinks, const std::string& filePath, std::string* restored) {
  const std::string kept = folder + "/" + entry;
  Fd copy(::open(kept.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  KeptCopy k;
  if (copy.get() < 0 || ::fstat(copy.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      ::flock(copy.get(), LOCK_EX | LOCK_NB) != 0 || !save_steps::NamesFile(kept, copy.get()) ||
      !ReadKeptCopy(copy.get(), entry, &k))
    return false;
  Fd own(file < 0 ? ::open(k.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1);
  FileIdentity id;
  if (file < 0) {
    file = own.get();
    if (file < 0 || !Identify(file, &id, &fileLinks)) return false;
    fileId = &id;
  } else if (k.path != filePath && fileLinks < 2) {
    // Under another name only a file that has several: a lone file of that
    // number is a new one made after the old was removed.
    return false;
  }
  if (!SameFile(k.id, *fileId) || !PutBack(copy.get(), k.contentStart, file)) return false;
  ::unlink(kept.c_str());
  save_steps::SyncFolder(folder);
  *restored = k.path;
  return true;
}

// Calls `each` with the name of every entry of `folder`.
template <class Each>
void ForEachEntry(const std::string& folder, Each each) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : names) each(name);
}

// Removes the copies that killed saves left half made.
void RemoveAbandonedCopiesBeingMade(const std::string& folder) {
  ForEachEntry(folder, [&](const std::string& name) {
    if (name.compare(0, kMakingPrefix.size(), kMakingPrefix) == 0) save_steps::RemoveIfAbandoned(folder + "/" + name);
  });
}

// Puts back every kept copy of the file open as `file`; true when one was.
bool RestoreCopiesOf(const std::string& folder, int file, const std::string& canonical) {
  FileIdentity id;
  nlink_t links = 0;
  if (!Identify(file, &id, &links)) return false;
  const std::string prefix = EntryPrefix(id.device, id.number);
  bool any = false;
  std::string restored;
  ForEachEntry(folder, [&](const std::string& name) {
    if (name.compare(0, prefix.size(), prefix) == 0)
      any = RestoreEntry(folder, name, file, &id, links, canonical, &restored) || any;
  });
  return any;
}

}  // namespace

void SetKeptCopyFolder(std::string folder) {
  KeptFolderSetting& s = KeptFolder();
  std::lock_guard<std::mutex> lock(s.lock);
  s.folder = std::move(folder);
}

bool WriteInPlace(const std::string& path, std::span<const uint8_t> bytes, bool forceMode, unsigned mode) {
  Fd file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  FileIdentity id;
  nlink_t links = 0;
  if (file.get() < 0 || !Identify(file.get(), &id, &links)) return false;
  const std::string folder = KeptCopyFolder(), canonical = CanonicalPath(path);
  if (!MakeKeptCopyFolder(folder)) return false;
  // A save of this file cut off earlier goes back first, so that the copy
  // made now holds whole text.
  RestoreCopiesOf(folder, file.get(), canonical);
  RemoveAbandonedCopiesBeingMade(folder);
  std::string making;
  Fd copy(save_steps::MakeLockedTemporary(folder, std::string(kMakingPrefix), &making));
  if (copy.get() < 0) return false;
  // The copy gets its final name only once it is whole and on disk, and the
  // name is on disk before the file is touched: a copy under that name is
  // always the whole old content, whatever moment a crash or power cut hits.
  const std::string header = Header(id, canonical);
  const std::string kept = folder + "/" + EntryPrefix(id.device, id.number) + making.substr(making.size() - 6);
  const bool copied = save_steps::WriteAll(copy.get(), reinterpret_cast<const uint8_t*>(header.data()),
                                           header.size()) &&
                      ::lseek(file.get(), 0, SEEK_SET) == 0 && save_steps::CopyRest(file.get(), copy.get()) &&
                      ::fsync(copy.get()) == 0 && ::link(making.c_str(), kept.c_str()) == 0;
  const bool lasts = copied && save_steps::SyncFolder(folder);
  int error = errno;
  ::unlink(making.c_str());
  if (!lasts) {
    if (copied) ::unlink(kept.c_str());
    errno = error;
    return false;
  }
  const bool written = OverwriteContent(file.get(), bytes.data(), bytes.size()) &&
                 (!forceMode || ::fchmod(file.get(), mode) == 0);
  error = errno;
  // The old content goes back when the write failed; the copy stays when
  // even that fails, for the next open or start to put back.
  if (written || PutBack(copy.get(), static_cast<off_t>(header.size()), file.get())) {
    ::unlink(kept.c_str());
    save_steps::SyncFolder(folder);
  }
  errno = error;
  return written;
}

bool RestoreInterruptedSave(const std::string& path) {
  const std::string folder = KeptCopyFolder();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(folder.c_str(), F_OK) != 0) return false;
  const std::string prefix = EntryPrefix(st.st_dev, st.st_ino);
  bool found = false;
  ForEachEntry(folder, [&](const std::string& name) { found = found || name.compare(0, prefix.size(), prefix) == 0; });
  if (!found) return false;
  Fd file(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  return file.get() >= 0 && RestoreCopiesOf(folder, file.get(), CanonicalPath(path));
}

std::vector<std::string> RestoreInterruptedSaves() {
  const std::string folder = KeptCopyFolder();
  RemoveAbandonedCopiesBeingMade(folder);
  std::vector<std::string> restored;
  ForEachEntry(folder, [&](const std::string& name) {
    std::string path;
    if (RestoreEntry(folder, name, -1, nullptr, 0, "", &path)) restored.push_back(path);
  });
  return restored;
}

}  // namespace plat
