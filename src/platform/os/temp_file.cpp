#include "platform/os/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace plat {

namespace fs = std::filesystem;

namespace {

std::string g_Folder;
std::string g_FolderPrefix = "plat-";
std::mutex g_FolderLock;

void RemoveFolder() {
  std::error_code ec;
  if (!g_Folder.empty()) fs::remove_all(g_Folder, ec);
}

// Absolute, with "." and ".." resolved and the links of its existing part followed.
fs::path Normalised(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
  if (ec) p = fs::absolute(fs::path(path)).lexically_normal();
  return p;
}

}  // namespace

void SetTempFolderPrefix(std::string prefix) {
  std::lock_guard<std::mutex> lock(g_FolderLock);
  if (prefix.find('/') == std::string::npos) g_FolderPrefix = std::move(prefix);
}

std::string PrivateTempFolder() {
  std::lock_guard<std::mutex> lock(g_FolderLock);
  if (!g_Folder.empty()) return g_Folder;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + g_FolderPrefix + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return {};  // mkdtemp makes it 0700
  g_Folder = buf.data();
  std::atexit(RemoveFolder);
  return g_Folder;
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

bool IsPathInside(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  const fs::path p = Normalised(path), f = Normalised(folder);
  const fs::path rel = p.lexically_relative(f);
  if (rel.empty() || rel == ".") return false;
  return *rel.begin() != "..";
}

}  // namespace plat
