#include "site/site_crawl.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/paths.h"
#include "page/engine/tag_scanner.h"
#include "platform/files/whole_file.h"
#include "site/site_copy.h"
#include "site/site_fetch.h"
#include "site/site_links.h"
#include "site/site_styles.h"
#include "site/site_tree.h"

namespace {

// The links of one page as they are recorded, each once, with a set beside
// the list so that a page with thousands of links is not searched once per link.
class LinkRecorder {
 public:
  explicit LinkRecorder(SiteCrawlResult& r) : r_(r) {}
  void Add(const std::string& link, uint16_t kind) {
    if (!seen_.insert(link).second) return;
    r_.links.push_back(link);
    r_.kinds.push_back(kind);
  }

 private:
  SiteCrawlResult& r_;
  std::unordered_set<std::string> seen_;
};

// Web addresses are not checked; a local path is missing when nothing of that
// name exists; an address of any other scheme is never opened, so missing.
bool IsMissingFile(const std::string& target) {
  if (IsRemoteAddress(target)) return false;
  if (HasUrlScheme(target)) return true;
  struct stat st;
  return ::stat(target.c_str(), &st) != 0;
}

// The tags whose name the scan acts on. Only the tags that make references
// have their attributes read.
enum class ScanTag { kOther, kReferences, kFrameset, kForm, kTitle, kEndTitle, kStyle };

ScanTag ScanTagOf(std::string_view lowered) {
  if (lowered == "frameset") return ScanTag::kFrameset;
  if (lowered == "style") return ScanTag::kStyle;
  if (lowered == "form") return ScanTag::kForm;
  if (lowered == "title") return ScanTag::kTitle;
  if (lowered == "/title") return ScanTag::kEndTitle;
  return TagMakesReferences(lowered) ? ScanTag::kReferences : ScanTag::kOther;
}

// The tag at the '<' at `pos`, by the name ParseTag reads there: the bytes
// up to the first space, CR or LF, when a '>' comes before any other '<'
// (else ParseTag sees no tag and its name is empty).
ScanTag PeekScanTag(const char* buf, int end, int pos) {
  char lowered[9];
  int n = 0, p = pos + 1;
  for (; p < end; ++p) {
    const char c = buf[p];
    if (c == ' ' || c == '\r' || c == '\n' || c == '>' || c == '<') break;
    if (n == static_cast<int>(sizeof lowered)) return ScanTag::kOther;
    lowered[n++] = AsciiLower(c);
  }
  const ScanTag tag = ScanTagOf(std::string_view(lowered, static_cast<size_t>(n)));
  if (tag == ScanTag::kOther) return tag;
  while (p < end && buf[p] != '>' && buf[p] != '<') ++p;
  return p < end && buf[p] == '>' ? tag : ScanTag::kOther;
}

// Records one reference of a tag: a page link is followed (and its
// fragment recorded beside it), a file is listed and checked.
void RecordReference(SiteCrawlResult& r, LinkRecorder& links, const SiteTagRef& ref, bool usemap) {
  const SiteRefAttr& a = *ref.ref;
  switch (a.role) {
    case SiteRefRole::kAnchor:
      links.Add("#" + ref.value, LINK_KIND_PLAIN);
      return;
    case SiteRefRole::kFormTarget:
      return;
    case SiteRefRole::kPage:
    case SiteRefRole::kFramePage:
      if (ref.inPage) {
        links.Add("#" + ref.value, a.kind);
        return;
      }
      r.candidates.push_back({ref.target, a.role == SiteRefRole::kFramePage});
      links.Add(ref.target, a.kind);
      if (!ref.fragment.empty()) links.Add(ref.target + ref.fragment, a.kind);
      return;
    case SiteRefRole::kFile:
    case SiteRefRole::kStyleSheet:
      links.Add(ref.target, a.mapKind && usemap ? uint16_t{LINK_KIND_IMAGE_MAP} : a.kind);
      r.files.push_back({ref.target, ref.path, a.translationPair, IsMissingFile(ref.target),
                         a.role == SiteRefRole::kStyleSheet});
      return;
  }
}

void RecordStyleText(SiteCrawlResult& r, LinkRecorder& links, std::string_view css, const std::string& holder,
                     std::vector<SiteTagRef>& refs) {
  StyleTextReferences(css, holder, refs);
  for (const SiteTagRef& ref : refs) RecordReference(r, links, ref, false);
}

}  // namespace

bool IsOnCrawledSite(const std::string& target, const std::string& startPage) {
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
  return true;
}

bool IsCrawlablePage(const std::string& target, const std::string& startPage) {
  if (!IsOnCrawledSite(target, startPage)) return false;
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
  LinkRecorder links(r);
  bool inTitle = false;
  std::string name, attrs, value;
  std::vector<SiteTagRef> refs;
  int pos = 0;
  while (pos < end) {
    if (buf[pos] != '<') {
      if (inTitle) {
        r.title += (buf[pos] == '\r' || buf[pos] == '\n') ? ' ' : buf[pos];
        ++pos;
      } else {
        // Text outside the title is passed over up to the next tag.
        const void* lt = std::memchr(buf + pos, '<', static_cast<size_t>(end - pos));
        pos = lt ? static_cast<int>(static_cast<const char*>(lt) - buf) : end;
      }
      continue;
    }
    ScanTag tag = PeekScanTag(buf, end, pos);
    if (tag == ScanTag::kReferences) {
      ParseTag(buf, end, pos, name, attrs);
      const std::string lowered = AsciiLowered(name);
      TagReferences(lowered, attrs, address, refs);
      const bool usemap = !refs.empty() && FindListValue(attrs, "usemap", value) != 0;
      for (const SiteTagRef& ref : refs) RecordReference(r, links, ref, usemap);
    }
    switch (tag) {
      case ScanTag::kFrameset: r.flags |= 1; break;
      case ScanTag::kForm: r.flags |= 2; break;
      case ScanTag::kEndTitle: inTitle = false; break;
      case ScanTag::kTitle: case ScanTag::kReferences: case ScanTag::kOther: case ScanTag::kStyle: break;
    }
    // The scan goes on after the first '>' at or after the '<' (a '>'
    // inside a quoted value ends the tag here too).
    const char* gt = static_cast<const char*>(std::memchr(buf + pos, '>', static_cast<size_t>(end - pos)));
    const int tagEnd = gt ? static_cast<int>(gt - buf) : end;
    // Any tag may hold a style attribute; only one that names it is parsed for it.
    if (MayHoldStyleAttribute(std::string_view(buf + pos, static_cast<size_t>(tagEnd - pos)))) {
      if (tag != ScanTag::kReferences) ParseTag(buf, end, pos, name, attrs);
      if (FindListValue(attrs, "style", value)) RecordStyleText(r, links, PageTextToAddress(value), address, refs);
    }
    pos = gt ? tagEnd + 1 : end;
    if (tag == ScanTag::kTitle) {
      inTitle = true;
      while (pos < end && (buf[pos] == '\r' || buf[pos] == '\n')) ++pos;
    }
    if (tag == ScanTag::kStyle) {
      // The block is style text up to its end tag, never tags.
      const int blockEnd = static_cast<int>(StyleBlockEnd(text, static_cast<size_t>(pos)));
      RecordStyleText(r, links, std::string_view(buf + pos, static_cast<size_t>(blockEnd - pos)), address, refs);
      pos = blockEnd;
    }
  }
}

namespace {

// Page text is scanned without its NUL bytes (the rest of the page still counts).
void DropNulBytes(std::string& text) {
  if (std::memchr(text.data(), '\0', text.size())) text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
}

}  // namespace

bool LoadSitePage(const std::string& address, std::string& text) {
  text.clear();
  if (HasUrlScheme(address)) return false;
  if (!plat::ReadWholeFile(address, &text, static_cast<size_t>(kSiteLoadSizeCap))) return false;
  DropNulBytes(text);
  return true;
}

std::string SitePageText(const std::string& bytes) {
  std::string text = bytes;
  DropNulBytes(text);
  return text;
}

void ScanStyleSheet(const std::string& text, const std::string& address, SiteCrawlResult& r) {
  LinkRecorder links(r);
  std::vector<SiteTagRef> refs;
  RecordStyleText(r, links, text, address, refs);
  r.flags |= PAGE_FLAG_STYLE_SHEET;
}

void CrawlLoadedPage(const SiteCrawlJob& job, std::string bytes, SiteCrawlResult& r) {
  r = SiteCrawlResult{};
  if (job.styleSheet) {
    // A sheet is copied byte for byte; an empty one is a sheet all the same.
    ScanStyleSheet(SitePageText(bytes), job.address, r);
    if (job.saveMode) r.saveFailed = !SaveFetchedFile(bytes, job.address, job.startPage, job.saveFolder, &r.savedAs);
    r.ok = true;
    return;
  }
  DropNulBytes(bytes);
  const std::string& text = bytes;
  if (text.empty()) return;
  ScanSitePage(text, job.address, r);
  if (job.saveMode) {
    const std::string saved = InsertPtlMeta(text);
    r.saveFailed = !SaveFetchedFile(saved, job.address, job.startPage, job.saveFolder, &r.savedAs);
  }
  r.ok = true;
}
