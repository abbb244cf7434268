#include "site/site_copy.h"

#include <cstdint>

#include "page/engine/ascii_text.h"
#include "page/engine/path_translation.h"
#include "page/engine/paths.h"
#include "page/engine/tag_scanner.h"
#include "platform/files/whole_file.h"
#include "platform/os/beneath.h"
#include "site/site_fetch.h"
#include "site/site_links.h"

namespace {

// Whether a path steps through a "." or ".." part.
bool HasDotStep(std::string_view path) {
  size_t start = 0;
  for (;;) {
    const size_t end = path.find_first_of("/\\", start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (part == "." || part == "..") return true;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

}  // namespace

CopyPlace PlaceInCopy(const std::string& address, const std::string& startPage, std::string& relative) {
  std::string rel;
  const bool below = GetSiteRelativePath(address, startPage, rel);
  if (below && rel == address) return CopyPlace::kStays;
  // A web file is named as a browser opening the copy looks for it: by its
  // path's decoded bytes (a local address is a file name already). The
  // address's own dot steps are resolved already, so one an escape makes
  // would put the file in another's place ("%2e" in that of the folder's
  // index page); what an escape makes of a separator is judged by the
  // safe join.
  if (IsRemoteAddress(address)) {
    rel = PercentDecode(rel);
    if (HasDotStep(rel)) return CopyPlace::kRefused;
  }
  relative = below ? rel : "other/" + rel;
  return CopyPlace::kPlaced;
}

std::string InsertPtlMeta(const std::string& text) {
  static const std::string kMeta = "<meta name=PTLfile content=savelocl.ptl>";
  std::string out;
  out.reserve(text.size() + kMeta.size());
  bool inserted = false;
  const char* buf = text.c_str();
  const int end = static_cast<int>(text.size());
  std::string name, attrs, value;
  int pos = 0;
  while (pos < end) {
    if (buf[pos] != '<') {
      out += buf[pos++];
      continue;
    }
    const int gt = ParseTag(buf, end, pos, name, attrs);
    const std::string lname = AsciiLowered(name);
    const bool closed = gt < end && buf[gt] == '>' && gt > pos;
    const int next = closed ? gt + 1 : pos + 1;
    if (lname == "meta" && FindListValue(attrs, "name", value) && value == "PTLfile") {
      if (!inserted) {
        out += "<meta name=PTLfile content=savelocl.ptl";
        size_t offset = 0;
        std::string_view n, v;
        while (NextListPair(attrs, offset, n, v)) {
          if (EqualsNoCase(n, "name") || EqualsNoCase(n, "content")) continue;
          out += " ";
          out += n;
          out += "=\"";
          out += v;
          out += "\"";
        }
        out += ">";
        inserted = true;
      }
      pos = next;
      continue;
    }
    if (!inserted && (lname == "/head" || lname == "title" || lname == "body")) {
      out += kMeta;
      inserted = true;
    }
    out.append(buf + pos, static_cast<size_t>(next - pos));
    pos = next;
  }
  return inserted ? out : kMeta + out;
}

bool SaveFetchedFile(const std::string& data, const std::string& address, const std::string& startPage,
                     const std::string& saveFolder, std::string* savedAs) {
  std::string relative;
  if (PlaceInCopy(address, startPage, relative) != CopyPlace::kPlaced) return false;
  if (!plat::WriteFileBeneath(saveFolder, relative, data)) return false;
  if (savedAs) *savedAs = plat::JoinBeneath(saveFolder, relative);
  return true;
}

bool CopyLocalFile(const std::string& source, const std::string& saveFolder, const std::string& relative) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(source, &bytes, static_cast<size_t>(kSiteLoadSizeCap))) return false;
  return plat::WriteFileBeneath(saveFolder, relative,
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteSaveTranslationList(const std::string& path, const std::vector<std::string>& localFolders,
                              const std::vector<std::string>& serverPaths) {
  if (path.empty()) return false;
  return WritePathTranslationList(path, localFolders, serverPaths);
}
