#include "page/engine/path_translation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "page/engine/ascii_text.h"
#include "page/engine/tag_scanner.h"
#include "platform/files/file_identity.h"
#include "platform/ini/ini_file.h"

namespace {

constexpr std::string_view kSection = "Settings";
constexpr size_t kPtlMaxEntries = 1000;

void ReadOneList(const plat::IniFile& ini, std::string_view prefix, std::vector<std::string>& out) {
  // The count comes from a file a page names: the store cuts it at the keys
  // present, and no list is longer than kPtlMaxEntries.
  out = ini.ReadList(kSection, std::string(prefix) + "_number", prefix);
  if (out.size() > kPtlMaxEntries) out.resize(kPtlMaxEntries);
  for (std::string& value : out)
    if (value.size() > kPtlValueMax) value.resize(kPtlValueMax);
}

// The count and the items in one rewrite of the file: a list of n entries
// costs one write, not n + 1, and an entry that cannot be stored leaves the
// list as it was instead of half replaced.
bool WriteOneList(plat::IniFile& ini, std::string_view prefix, const std::vector<std::string>& items) {
  return ini.WriteList(kSection, std::string(prefix) + "_number", prefix, items);
}

// A ".." between separators; pages written on Windows separate with '\\' too.
bool HasParentStep(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of("/\\", start), path.size());
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

bool IsMetaStart(const char* p) { return StartsWithNoCase(std::string_view(p, 6), "<meta "); }

}  // namespace

void ReadPathTranslationList(const std::string& path, std::vector<std::string>& local,
                             std::vector<std::string>& server) {
  local.clear();
  server.clear();
  if (path.empty()) return;
  plat::IniFile ini(path);
  ReadOneList(ini, "local", local);
  ReadOneList(ini, "server", server);
}

bool WritePathTranslationList(const std::string& path, const std::vector<std::string>& local,
                              const std::vector<std::string>& server, std::string* reason) {
  if (path.empty()) return true;
  plat::IniFile ini(path);
  errno = 0;
  // The first failure's reason: later writes would fail the same way.
  if (WriteOneList(ini, "local", local) && WriteOneList(ini, "server", server)) return true;
  if (reason) *reason = std::strerror(errno ? errno : EIO);
  return false;
}

std::string FindPathTranslationFile(const char* text, int length) {
  std::string name, attrs, value;
  for (int i = 0; i + 6 <= length; ++i) {
    if (text[i] != '<' || !IsMetaStart(text + i)) continue;
    ParseTag(text, length, i, name, attrs);
    if (FindListValue(attrs, "name", value) && value == "PTLfile" && FindListValue(attrs, "content", value))
      return value;
  }
  return {};
}

std::string PageFolderOf(const std::string& pagePath) {
  const size_t slash = pagePath.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : pagePath.substr(0, slash);
}

std::string ResolvePtlPath(const std::string& pageFolder, const std::string& ptlPath) {
  if (pageFolder.empty() || ptlPath.empty()) return {};
  if (ptlPath[0] == '/' || ptlPath[0] == '\\' || ptlPath.find(':') != std::string::npos) return {};
  if (HasParentStep(ptlPath)) return {};
  std::string joined = pageFolder;
  if (joined.back() != '/') joined += '/';
  joined += ptlPath;
  return IsPtlPathInside(pageFolder, joined) ? joined : std::string();
}

bool IsPtlPathInside(const std::string& pageFolder, const std::string& ptlPath) {
  return !pageFolder.empty() && !ptlPath.empty() && plat::IsPathInside(ptlPath, pageFolder);
}
