#include "site/site_crawl.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "page/engine/ascii_text.h"
#include "page/engine/paths.h"
#include "page/engine/tag_scanner.h"
#include "platform/archive/whole_file.h"
#include "site/site_copy.h"
#include "site/site_fetch.h"
#include "site/site_links.h"
#include "site/site_tree.h"

namespace {

void AddLink(SiteCrawlResult& r, const std::string& link, uint16_t kind) {
  if (std::find(r.links.begin(), r.links.end(), link) != r.links.end()) return;
  r.links.push_back(link);
  r.kinds.push_back(kind);
}

// Web addresses are not checked; a local path is missing when nothing of that
// name exists; an address of any other scheme is never opened, so missing.
bool IsMissingFile(const std::string& target) {
  if (IsRemoteAddress(target)) return false;
  if (HasUrlScheme(target)) return true;
  struct stat st;
  return ::stat(target.c_str(), &st) != 0;
}

void NoteFile(SiteCrawlResult& r, const std::string& target, const std::string& src, bool imgSrc) {
  r.files.push_back({target, src, imgSrc, IsMissingFile(target)});
}

// a href and frame src: the target, its fragment link, and a queue candidate.
void AddPageLink(SiteCrawlResult& r, const std::string& href, const std::string& page, uint16_t kind, bool frame) {
  const size_t hash = href.find('#');
  const std::string target = ResolveLink(href.substr(0, hash), page);
  r.candidates.push_back({target, frame});
  AddLink(r, target, kind);
  if (hash != std::string::npos && hash > 0) AddLink(r, target + "#" + href.substr(hash + 1), kind);
}

}  // namespace

bool IsCrawlablePage(const std::string& target, const std::string& startPage) {
  // Mail, FTP and news links are never pages to crawl; an address of any
  // other scheme is queued and then refused by the loader, so that it is
  // listed as missing rather than opened.
  for (std::string_view scheme : {"mailto:", "ftp:", "news:"})
    if (StartsWithNoCase(target, scheme)) return false;
  if (IsRemoteAddress(target)) {
    UrlParts t, s;
    if (!IsRemoteAddress(startPage) || !ParseUrl(target, t) || !ParseUrl(startPage, s)) return false;
    if (AsciiLowered(t.host) != AsciiLowered(s.host)) return false;
  }
  // Only pages: .htm, .html and .com, or a name without an extension (a
  // bare server or folder address).
  std::string path = target;
  if (IsRemoteAddress(target)) {
    UrlParts t;
    ParseUrl(target, t);
    path = t.path;
  }
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return true;
  const std::string ext = AsciiLowered(path.substr(dot));
  return ext == ".com" || ext == ".htm" || ext == ".html";
}

void ScanSitePage(const std::string& text, const std::string& address, SiteCrawlResult& r) {
  const char* buf = text.c_str();
  const int end = static_cast<int>(text.size());
  bool inTitle = false;
  std::string name, attrs, value, src;
  int pos = 0;
  while (pos < end) {
    if (buf[pos] != '<') {
      if (inTitle) r.title += (buf[pos] == '\r' || buf[pos] == '\n') ? ' ' : buf[pos];
      ++pos;
      continue;
    }
    ParseTag(buf, end, pos, name, attrs);
    name = AsciiLowered(name);
    if (name == "a") {
      if (FindListValue(attrs, "name", value)) {
        AddLink(r, "#" + value, LINK_KIND_PLAIN);
      } else if (FindListValue(attrs, "href", value) && !value.empty()) {
        if (value[0] == '#') AddLink(r, "#" + value, LINK_KIND_PLAIN);
        else AddPageLink(r, value, address, LINK_KIND_PLAIN, false);
      }
    } else if (name == "frame") {
      if (FindListValue(attrs, "src", value) && !value.empty() && value[0] != '#')
        AddPageLink(r, value, address, LINK_KIND_EMBEDDED, true);
    } else if (name == "img") {
      const bool map = FindListValue(attrs, "usemap", value) != 0;
      if (FindListValue(attrs, "src", src)) {
        const std::string target = ResolveLink(src, address);
        AddLink(r, target, map ? LINK_KIND_IMAGE_MAP : LINK_KIND_EMBEDDED);
        NoteFile(r, target, src, true);
      }
      if (FindListValue(attrs, "dynsrc", value)) {
        const std::string target = ResolveLink(value, address);
        AddLink(r, target, map ? LINK_KIND_IMAGE_MAP : LINK_KIND_EMBEDDED);
        NoteFile(r, target, value, false);
      }
    } else if (name == "embed" || name == "applet" || name == "object" || name == "script") {
      const char* attr = (name == "embed" || name == "script") ? "src" : "codebase";
      if (FindListValue(attrs, attr, value)) {
        const std::string target = ResolveLink(value, address);
        AddLink(r, target, LINK_KIND_PLAIN);
        NoteFile(r, target, value, false);
      }
    } else if (name == "frameset") {
      r.flags |= 1;
    } else if (name == "form") {
      r.flags |= 2;
    } else if (name == "/title") {
      inTitle = false;
    }
    // The scan goes on after the first '>' at or after the '<' (a '>'
    // inside a quoted value ends the tag here too).
    const char* gt = static_cast<const char*>(std::memchr(buf + pos, '>', static_cast<size_t>(end - pos)));
    pos = gt ? static_cast<int>(gt - buf) + 1 : end;
    if (name == "title") {
      inTitle = true;
      while (pos < end && (buf[pos] == '\r' || buf[pos] == '\n')) ++pos;
    }
  }
}

bool LoadSitePage(const std::string& address, std::string& text) {
  text.clear();
  if (HasUrlScheme(address)) return false;
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(address, &bytes, static_cast<size_t>(kSiteLoadSizeCap))) return false;
  text.reserve(bytes.size());
  for (uint8_t b : bytes)
    if (b) text += static_cast<char>(b);
  return true;
}

std::string SitePageText(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes)
    if (c) text += c;
  return text;
}

void CrawlLoadedPage(const SiteCrawlJob& job, const std::string& bytes, SiteCrawlResult& r) {
  r = SiteCrawlResult{};
  const std::string text = SitePageText(bytes);
  if (text.empty()) return;
  ScanSitePage(text, job.address, r);
  if (job.saveMode) {
    const std::string saved = InsertPtlMeta(text);
    r.saveFailed = !SaveFetchedFile(saved, job.address, job.startPage, job.saveFolder, &r.savedAs);
  }
  r.ok = true;
}
