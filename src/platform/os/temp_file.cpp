#include "platform/os/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFolderSuffix = "XXXXXX";  // filled by mkdtemp
constexpr const char* kLockName = ".in-use";

std::string g_Folder;
std::string g_FolderPrefix = "plat-";
std::mutex g_FolderLock;

void RemoveFolder() {
  std::error_code ec;
  if (!g_Folder.empty()) fs::remove_all(g_Folder, ec);
}

std::string TempBase() {
  const char* base = std::getenv("TMPDIR");
  return base && *base ? base : "/tmp";
}

// Holds an exclusive lock on the folder's lock file for the life of the
// process; the descriptor is never closed (a lock ends with its process,
// however it ends).
bool LockFolder(const std::string& folder) {
  const int fd = ::open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  return true;
}

bool IsNamedAsOurs(std::string_view name, std::string_view prefix) {
  return !prefix.empty() && name.size() == prefix.size() + kFolderSuffix.size() &&
         name.substr(0, prefix.size()) == prefix;
}

// True when `name` below `base` is a private folder of ours that no living
// process holds: a real folder (not a link) owned by this user, with a lock
// file nobody has locked.
bool IsAbandoned(int baseFd, const char* name) {
  struct stat st;
  if (::fstatat(baseFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  const int dirFd = ::openat(baseFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return false;
  const int lockFd = ::openat(dirFd, kLockName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  ::close(dirFd);
  if (lockFd < 0) return false;  // not made by a run that locks, or just being made
  const bool free = ::flock(lockFd, LOCK_EX | LOCK_NB) == 0;
  ::close(lockFd);
  return free;
}

}  // namespace

void SetTempFolderPrefix(std::string prefix) {
  std::lock_guard<std::mutex> lock(g_FolderLock);
  if (prefix.find('/') == std::string::npos) g_FolderPrefix = std::move(prefix);
}

std::string PrivateTempFolder() {
  std::lock_guard<std::mutex> lock(g_FolderLock);
  if (!g_Folder.empty()) return g_Folder;
  std::string pattern = TempBase() + "/" + g_FolderPrefix + std::string(kFolderSuffix);
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return {};  // mkdtemp makes it 0700
  if (!LockFolder(buf.data())) {
    ::rmdir(buf.data());
    return {};
  }
  g_Folder = buf.data();
  std::atexit(RemoveFolder);
  return g_Folder;
}

void RemoveStaleTempFolders() {
  const std::string base = TempBase();
  std::string prefix;
  {
    std::lock_guard<std::mutex> lock(g_FolderLock);
    prefix = g_FolderPrefix;
  }
  DIR* dir = ::opendir(base.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (!IsNamedAsOurs(name, prefix)) continue;
    if (IsAbandoned(::dirfd(dir), entry->d_name)) stale.emplace_back(name);
  }
  ::closedir(dir);
  std::lock_guard<std::mutex> lock(g_FolderLock);
  for (const std::string& name : stale) {
    const std::string path = base + "/" + name;
    if (path == g_Folder) continue;
    std::error_code ec;
    fs::remove_all(path, ec);
  }
}

std::string MakeTempFile(std::string_view prefix) {
  const std::string folder = PrivateTempFolder();
  if (folder.empty() || prefix.find('/') != std::string_view::npos) return {};
  std::string pattern = folder + "/" + std::string(prefix) + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = mkstemp(buf.data());
  if (fd < 0) return {};
  ::close(fd);
  return buf.data();
}

std::string MakeTempSubfolder(const std::string& prefix) {
  const std::string base = PrivateTempFolder();
  if (base.empty()) return {};
  std::string pattern = base + "/" + prefix + "XXXXXX";
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace plat
