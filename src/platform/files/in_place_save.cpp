#include "platform/files/in_place_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/files/file_identity.h"
#include "platform/files/save_steps.h"
#include "platform/files/whole_file.h"
#include "platform/os/user_folders.h"

namespace plat {

namespace {

using save_steps::Fd;

// Made on first use: the application object that gives the folders may be
// built before this file's own statics are.
struct KeptFolderSetting {
  std::mutex lock;
  std::string folder, recovered;
  std::vector<KeptCopyOutcome> recoveredBySaves;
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

std::string RecoveredCopyFolder() {
  const std::string kept = KeptCopyFolder();
  KeptFolderSetting& s = KeptFolder();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.recovered.empty() ? ParentFolder(kept) : s.recovered;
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

constexpr std::string_view kMagic = "kept copy 2\n";
// Copies kept by earlier versions, which did not record the new content:
// whether their file is as the cut-off save left it cannot be told.
constexpr std::string_view kFirstMagic = "kept copy\n";
constexpr std::string_view kMakingPrefix = "new-";
constexpr size_t kMaxHeader = 4096 + 128;

// A save writes its new content from the start in one go; a kill stops it
// between pages of this size, and a power cut loses whole pages. The new
// content's fingerprint is taken page by page.
constexpr size_t kPage = 4096;

size_t PageCount(uint64_t size) { return static_cast<size_t>((size + kPage - 1) / kPage); }

// FNV-1a: no defence against a crafted collision is needed, only against
// another program's writing that happens to match.
uint64_t PageHash(const uint8_t* data, size_t size) {
  uint64_t hash = 14695981039346656037ULL;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ULL;
  return hash;
}

// The head of a kept copy: the file's birth time and its path (for the
// return at start), the size of the new content and the hash of each of its
// pages (to tell the cut-off save's own writing from any other), then the
// old content.
std::string Header(const FileIdentity& id, const std::string& path, std::span<const uint8_t> bytes) {
  std::string header = std::string(kMagic) + std::to_string(id.bornSeconds) + " " +
                       std::to_string(id.bornNanoseconds) + " " + std::to_string(bytes.size()) + " " +
                       std::to_string(path.size()) + "\n" + path + "\n";
  for (size_t at = 0; at < bytes.size(); at += kPage) {
    uint64_t hash = PageHash(bytes.data() + at, std::min(kPage, bytes.size() - at));
    for (int i = 0; i < 8; ++i, hash >>= 8) header += static_cast<char>(hash & 0xff);
  }
  return header;
}

struct KeptCopy {
  FileIdentity id;
  std::string path;
  bool knowsNewContent = false;
  uint64_t newSize = 0;
  std::vector<uint64_t> newPageHashes;
  off_t contentStart = 0, oldSize = 0;
};

bool ReadNumber(std::string_view& text, char end, long long* value) {
  const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  if (error != std::errc() || next == text.data() + text.size() || *next != end) return false;
  text.remove_prefix(static_cast<size_t>(next - text.data()) + 1);
  return true;
}

// Reads all `n` bytes at `offset` of `fd`.
bool ReadAt(int fd, void* destination, size_t n, off_t offset) {
  auto* p = static_cast<uint8_t*>(destination);
  while (n > 0) {
    const ssize_t got = ::pread(fd, p, n, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    offset += got;
  }
  return true;
}

// Reads the copy open as `fd` and named `entry`; false for anything our
// saves did not write whole.
bool ReadKeptCopy(int fd, std::string_view entry, KeptCopy* out) {
  long long device = 0, number = 0, seconds = 0, nanoseconds = 0, newSize = 0, length = 0;
  if (!ReadNumber(entry, '-', &device) || !ReadNumber(entry, '-', &number)) return false;
  struct stat st;
  char buffer[kMaxHeader];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  if (n <= 0 || ::fstat(fd, &st) != 0) return false;
  std::string_view head(buffer, static_cast<size_t>(n));
  out->knowsNewContent = head.substr(0, kMagic.size()) == kMagic;
  if (out->knowsNewContent) head.remove_prefix(kMagic.size());
  else if (head.substr(0, kFirstMagic.size()) == kFirstMagic) head.remove_prefix(kFirstMagic.size());
  else return false;
  if (!ReadNumber(head, ' ', &seconds) || !ReadNumber(head, ' ', &nanoseconds) ||
      (out->knowsNewContent && !ReadNumber(head, ' ', &newSize)) || !ReadNumber(head, '\n', &length) ||
      newSize < 0 || length <= 0 || static_cast<size_t>(length) >= head.size() ||
      head[static_cast<size_t>(length)] != '\n')
    return false;
  out->id = {static_cast<dev_t>(device), static_cast<ino_t>(number), seconds, static_cast<unsigned>(nanoseconds)};
  out->path = std::string(head.substr(0, static_cast<size_t>(length)));
  const off_t hashesStart = static_cast<off_t>(n) - static_cast<off_t>(head.size()) + length + 1;
  const size_t pages = PageCount(static_cast<uint64_t>(newSize));
  if (st.st_size < hashesStart || static_cast<uint64_t>(st.st_size - hashesStart) < pages * 8ULL) return false;
  std::vector<uint8_t> hashes(pages * 8);
  if (pages > 0 && !ReadAt(fd, hashes.data(), hashes.size(), hashesStart)) return false;
  out->newSize = static_cast<uint64_t>(newSize);
  out->newPageHashes.assign(pages, 0);
  for (size_t page = 0; page < pages; ++page)
    for (int i = 7; i >= 0; --i) out->newPageHashes[page] = (out->newPageHashes[page] << 8) | hashes[page * 8 + i];
  out->contentStart = hashesStart + static_cast<off_t>(hashes.size());
  out->oldSize = st.st_size - out->contentStart;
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

// Whether `file` holds only what the save of kept copy `k` (open as `copy`)
// and the putting back of its old content could have written: every page
// the old content or the new, as far as each reached, and a size from one
// to the other.
// Anything else is another program's writing since, which nothing may be
// written over.
bool AsTheCutSaveLeftIt(int copy, const KeptCopy& k, int file) {
  struct stat st;
  if (!k.knowsNewContent || ::fstat(file, &st) != 0) return false;
  const uint64_t size = static_cast<uint64_t>(st.st_size), oldSize = static_cast<uint64_t>(k.oldSize);
  if (size < std::min(oldSize, k.newSize) || size > std::max(oldSize, k.newSize)) return false;
  uint8_t now[kPage], old[kPage];
  for (uint64_t at = 0; at < size; at += kPage) {
    const size_t length = static_cast<size_t>(std::min<uint64_t>(kPage, size - at));
    // The old content, and nothing where the file has grown past it.
    const size_t oldLength = at < oldSize ? static_cast<size_t>(std::min<uint64_t>(length, oldSize - at)) : 0;
    std::fill(old + oldLength, old + length, 0);
    if (!ReadAt(file, now, length, static_cast<off_t>(at)) ||
        (oldLength > 0 && !ReadAt(copy, old, oldLength, k.contentStart + static_cast<off_t>(at))))
      return false;
    // The part of the page the new content covers may hold either; the rest
    // only what was there.
    const size_t covered = static_cast<size_t>(std::min<uint64_t>(length, k.newSize > at ? k.newSize - at : 0));
    if (std::memcmp(now + covered, old + covered, length - covered) != 0) return false;
    if (std::memcmp(now, old, covered) == 0) continue;
    const uint64_t newEnd = std::min<uint64_t>(at + kPage, k.newSize);
    if (at + covered != newEnd || PageHash(now, covered) != k.newPageHashes[static_cast<size_t>(at / kPage)])
      return false;
  }
  return true;
}

// Moves the old content of kept copy `k` (open as `copy`) to a new file in
// the recovered-copy folder named after its file ("page (kept copy).htm");
// its path in `where`.
bool Recover(int copy, const KeptCopy& k, std::string* where) {
  const std::string folder = RecoveredCopyFolder();
  if (!CreateFolders(folder)) return false;
  const std::string name = k.path.substr(k.path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string stem = hasExtension ? name.substr(0, dot) : name,
                    extension = hasExtension ? name.substr(dot) : std::string();
  for (int n = 1; n <= 100; ++n) {
    const std::string path =
        folder + "/" + stem + (n == 1 ? " (kept copy)" : " (kept copy " + std::to_string(n) + ")") + extension;
    Fd out(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (::lseek(copy, k.contentStart, SEEK_SET) != k.contentStart || !save_steps::CopyRest(copy, out.get()) ||
        ::fsync(out.get()) != 0 || !save_steps::SyncFolder(folder)) {
      ::unlink(path.c_str());
      return false;
    }
    *where = path;
    return true;
  }
  errno = EEXIST;
  return false;
}

// Settles the kept copy `entry` of `folder` when nobody holds it (its save
// is gone): `file` when given is the file whose number the copy's name
// carries (its identity and canonical path in `fileId`, `filePath`), else
// the file at the path the copy names is opened. The copy goes back into its
// file while the file is as its save left it, else it moves to the
// recovered-copy folder; then it leaves the kept-copy folder, and what was
// done is added to `outcomes`.
void SettleEntry(const std::string& folder, const std::string& entry, int file, const FileIdentity* fileId,
                 nlink_t fileLinks, const std::string& filePath, std::vector<KeptCopyOutcome>* outcomes) {
  const std::string kept = folder + "/" + entry;
  Fd copy(::open(kept.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  KeptCopy k;
  if (copy.get() < 0 || ::fstat(copy.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      ::flock(copy.get(), LOCK_EX | LOCK_NB) != 0 || !save_steps::NamesFile(kept, copy.get()) ||
      !ReadKeptCopy(copy.get(), entry, &k))
    return;
  // Told by the name the file was found by.
  KeptCopyOutcome outcome{KeptCopyOutcome::kPutBack, file < 0 ? k.path : filePath, ""};
  Fd own(file < 0 ? ::open(k.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1);
  FileIdentity id;
  if (file < 0) {
    // A file the user may no longer write is left to a later start.
    if (own.get() < 0 && errno == EACCES) return;
    file = own.get();
    if (file < 0 || !Identify(file, &id, &fileLinks) || !SameFile(k.id, id)) outcome.what = KeptCopyOutcome::kFileGone;
  } else if (k.path != filePath && fileLinks < 2) {
    // Under another name only a file that has several: a lone file of that
    // number may be a new one made after the old was removed. The start
    // looks for the copy's file by its own name.
    return;
  } else if (!SameFile(k.id, *fileId)) {
    // The number now names another file.
    outcome = {KeptCopyOutcome::kFileGone, k.path, ""};
  }
  if (outcome.what == KeptCopyOutcome::kPutBack && !AsTheCutSaveLeftIt(copy.get(), k, file))
    outcome.what = KeptCopyOutcome::kChangedSince;
  if (outcome.what == KeptCopyOutcome::kPutBack ? !PutBack(copy.get(), k.contentStart, file)
                                                : !Recover(copy.get(), k, &outcome.keptAt))
    return;
  ::unlink(kept.c_str());
  save_steps::SyncFolder(folder);
  outcomes->push_back(std::move(outcome));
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

// Settles every kept copy of the file open as `file`.
std::vector<KeptCopyOutcome> SettleCopiesOf(const std::string& folder, int file, const std::string& canonical) {
  std::vector<KeptCopyOutcome> outcomes;
  FileIdentity id;
  nlink_t links = 0;
  if (!Identify(file, &id, &links)) return outcomes;
  const std::string prefix = EntryPrefix(id.device, id.number);
  ForEachEntry(folder, [&](const std::string& name) {
    if (name.compare(0, prefix.size(), prefix) == 0) SettleEntry(folder, name, file, &id, links, canonical, &outcomes);
  });
  return outcomes;
}

// Settles the kept copies of the file `path` names, when it has any.
std::vector<KeptCopyOutcome> SettleCopiesOfPath(const std::string& path) {
  const std::string folder = KeptCopyFolder();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(folder.c_str(), F_OK) != 0) return {};
  const std::string prefix = EntryPrefix(st.st_dev, st.st_ino);
  bool found = false;
  ForEachEntry(folder, [&](const std::string& name) { found = found || name.compare(0, prefix.size(), prefix) == 0; });
  if (!found) return {};
  Fd file(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  return file.get() >= 0 ? SettleCopiesOf(folder, file.get(), CanonicalPath(path)) : std::vector<KeptCopyOutcome>{};
}

// A save settled the copies `outcomes` before it wrote: those it recovered
// wait for the user to be told; true when the file was put back.
bool NoteSettledBySave(std::vector<KeptCopyOutcome> outcomes) {
  bool putBack = false;
  KeptFolderSetting& s = KeptFolder();
  std::lock_guard<std::mutex> lock(s.lock);
  for (KeptCopyOutcome& outcome : outcomes) {
    if (outcome.what == KeptCopyOutcome::kPutBack) putBack = true;
    else s.recoveredBySaves.push_back(std::move(outcome));
  }
  return putBack;
}

}  // namespace

void SetKeptCopyFolder(std::string folder) {
  KeptFolderSetting& s = KeptFolder();
  std::lock_guard<std::mutex> lock(s.lock);
  s.folder = std::move(folder);
}

void SetRecoveredCopyFolder(std::string folder) {
  KeptFolderSetting& s = KeptFolder();
  std::lock_guard<std::mutex> lock(s.lock);
  s.recovered = std::move(folder);
}

bool WriteInPlace(const std::string& path, std::span<const uint8_t> bytes, bool forceMode, unsigned mode,
                  FileWrite* written) {
  Fd file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  FileIdentity id;
  nlink_t links = 0;
  if (file.get() < 0 || !Identify(file.get(), &id, &links)) return false;
  // Whatever this save leaves in the file, its new text or the old put
  // back, is its own writing.
  if (written) written->before = written->after = StampOfOpenFile(file.get());
  struct NoteAfter {
    FileWrite* written;
    int fd;
    ~NoteAfter() {
      if (written) written->after = StampOfOpenFile(fd);
    }
  } noteAfter{written, file.get()};
  const std::string folder = KeptCopyFolder(), canonical = CanonicalPath(path);
  if (!MakeKeptCopyFolder(folder)) return false;
  // A save of this file cut off earlier is settled first, so that the copy
  // made now holds whole text and is the file's only one.
  NoteSettledBySave(SettleCopiesOf(folder, file.get(), canonical));
  RemoveAbandonedCopiesBeingMade(folder);
  std::string making;
  Fd copy(save_steps::MakeLockedTemporary(folder, std::string(kMakingPrefix), &making));
  if (copy.get() < 0) return false;
  // The copy gets its final name only once it is whole and on disk, and the
  // name is on disk before the file is touched: a copy under that name is
  // always the whole old content, whatever moment a crash or power cut hits.
  const std::string header = Header(id, canonical, bytes);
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
  struct stat untouched;
  const bool timesKnown = ::fstat(file.get(), &untouched) == 0;
  const bool done = OverwriteContent(file.get(), bytes.data(), bytes.size()) &&
                    (!forceMode || ::fchmod(file.get(), mode) == 0);
  error = errno;
  // The old content goes back when the write failed, with the time of its
  // last change: the file is as it was, and nothing takes the failed save
  // for a change. The copy stays when even that fails, for the next open
  // or start to put back.
  const bool putBack = !done && PutBack(copy.get(), static_cast<off_t>(header.size()), file.get());
  if (putBack && timesKnown) {
    const struct timespec times[2] = {untouched.st_atim, untouched.st_mtim};
    ::futimens(file.get(), times);
  }
  if (done || putBack) {
    ::unlink(kept.c_str());
    save_steps::SyncFolder(folder);
  }
  errno = error;
  return done;
}

std::vector<KeptCopyOutcome> RestoreInterruptedSave(const std::string& path) { return SettleCopiesOfPath(path); }

bool SettleKeptCopiesBeforeSave(const std::string& path) { return NoteSettledBySave(SettleCopiesOfPath(path)); }

std::vector<KeptCopyOutcome> TakeCopiesRecoveredBySaves() {
  KeptFolderSetting& s = KeptFolder();
  std::lock_guard<std::mutex> lock(s.lock);
  return std::exchange(s.recoveredBySaves, {});
}

std::vector<KeptCopyOutcome> RestoreInterruptedSaves() {
  const std::string folder = KeptCopyFolder();
  RemoveAbandonedCopiesBeingMade(folder);
  std::vector<KeptCopyOutcome> outcomes;
  ForEachEntry(folder, [&](const std::string& name) { SettleEntry(folder, name, -1, nullptr, 0, "", &outcomes); });
  return outcomes;
}

}  // namespace plat
