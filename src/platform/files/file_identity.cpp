#include "platform/files/file_identity.h"

#include <filesystem>
#include <system_error>

namespace plat {

namespace fs = std::filesystem;

std::string CanonicalPath(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  const fs::path canonical = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal().string() : canonical.string();
}

bool IsPathInside(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  const fs::path p = CanonicalPath(path), f = CanonicalPath(folder);
  const fs::path rel = p.lexically_relative(f);
  if (rel.empty() || rel == ".") return false;
  return *rel.begin() != "..";
}

}  // namespace plat
