/*
 * Resolves paths and stamps files from stat data; stamps by path and by descriptor share one
 * helper, so they compare equal for the same unchanged file.
 */
#include "platform/files/file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace plat {

namespace fs = std::filesystem;

std::string CanonicalPath(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  const fs::path canonical = fs::weakly_canonical(absolute, ec);
  // On failure the path is only tidied as text, with links left unfollowed.
  return ec ? absolute.lexically_normal().string() : canonical.string();
}

bool IsPathInside(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  const fs::path p = CanonicalPath(path), f = CanonicalPath(folder);
  // Works by whole components: "/a/bc" against "/a/b" gives "../bc", so outside; the folder itself
  // gives ".", also not inside.
  const fs::path rel = p.lexically_relative(f);
  if (rel.empty() || rel == ".") return false;
  return *rel.begin() != "..";
}

namespace {

FileStamp StampOfStat(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<unsigned long long>(st.st_size);
  // 2 s and 5 ns become 2000000005.
  stamp.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace

FileStamp StampOfFile(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return StampOfStat(st);
}

FileStamp StampOfOpenFile(int fd) {
  struct stat st;
  // Asks the descriptor, so renaming another file over the path does not change which file is
  // stamped.
  if (fd < 0 || ::fstat(fd, &st) != 0) return {};
  return StampOfStat(st);
}

}  // namespace plat
