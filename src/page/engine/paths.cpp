/*
 * Turns file paths into link text, and link text back into file paths or full URLs. Local work
 * starts from the folder that GetBaseFolder picks out of the LinkContext: MakeFileLinkText names a
 * file from that folder and percent-encodes the result, and MakeAbsolutePath decodes a link and
 * joins it to the same folder. In both directions the translation list is read as two parallel
 * vectors, entry i of one belonging to entry i of the other. Links of fetched pages go through
 * ResolveUrl and ParseUrl instead, which work on the text alone. No state is kept between calls.
 */
#include "page/engine/paths.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "page/engine/ascii_text.h"
#include "page/engine/link_address.h"

namespace {

// Whether a text begins with a URI scheme ("http:", "mailto:", ...).
bool HasScheme(std::string_view s) {
  size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = s[i];
    // Digits, '+', '-' and '.' count only after the first character. A '/' before the colon fails
    // the test, so "dir/a:b" has no scheme, while a drive such as "C:" does pass as one.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

// Whether the path translation list takes part in making and resolving links.
bool UsesTranslationList(const LinkContext& ctx) {
  if (!ctx.ptlLocal || !ctx.ptlServer) return false;
  // In browse mode the list counts only while no location is shown and a document is open, which
  // is when GetBaseFolder also falls back to the document's folder.
  return !ctx.browseMode || (ctx.location.empty() && !ctx.documentPath.empty());
}

std::string WithTrailing(std::string s, char sep) {
  // An empty text becomes the separator alone, so callers that must keep "empty" apart have to
  // test for it first.
  if (s.empty() || s.back() != sep) s.push_back(sep);
  return s;
}

// The folder of a path: everything up to and including its last '/'.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void BackslashesToSlashes(std::string& s) { std::replace(s.begin(), s.end(), '\\', '/'); }
void SlashesToBackslashes(std::string& s) { std::replace(s.begin(), s.end(), '/', '\\'); }

std::string GetBaseFolder(const LinkContext& ctx) {
  if (ctx.browseMode && !ctx.location.empty()) {
    if (HasScheme(ctx.location)) return ctx.location.substr(0, ctx.location.find(':') + 1);
    return FolderOf(ctx.location);
  }
  // Browse mode with neither a location nor a document resolves against the installed help pages.
  if (ctx.browseMode && ctx.documentPath.empty()) return WithTrailing(ctx.installFolder, '/') + "help/";
  return FolderOf(ctx.documentPath);
}

std::string MakeRelativePath(const LinkContext& ctx, const std::string& path) {
  const size_t sep = path.rfind('/');
  if (sep == std::string::npos || sep == 0) return path;
  const std::string folder = path.substr(0, sep + 1);
  const std::string name = path.substr(sep + 1);
  const std::string base = GetBaseFolder(ctx);
  // File names are case-sensitive here, so folders compare exactly.
  if (folder == base) return name;
  // The base ends in '/' when it is a folder, so "/site/" cannot match the start of "/site2/a.png"
  // by accident.
  if (!base.empty() && folder.compare(0, base.size(), base) == 0) {
    // A doubled separator after the base is dropped as well: with base "/site/", "/site//a.png"
    // gives "a.png" and not "/a.png", which would read as an absolute path.
    if (folder.size() > base.size() && folder[base.size()] == '/') return path.substr(base.size() + 1);
    return path.substr(base.size());
  }
  if (UsesTranslationList(ctx)) {
    const auto& local = *ctx.ptlLocal;
    const auto& server = *ctx.ptlServer;
    for (size_t i = 0; i < local.size() && i < server.size(); ++i) {
      // Only a file directly in a listed folder is translated; one in a subfolder of it does not
      // match.
      if (WithTrailing(local[i], '/') == folder) return WithTrailing(server[i], '/') + name;
    }
  }
  return path;
}

std::string PercentEncode(std::string_view text, bool (*escaped)(unsigned char)) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Unsigned, because a plain char above 127 may be negative and would then index outside kHex.
    // Byte 0xE9 gives digits 14 and 9, written "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (escaped(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string PercentEncodeLinkText(std::string_view text) {
  return PercentEncode(text, [](unsigned char c) {
    // '%' is escaped too, so that a file really named "a%20b" becomes "a%2520b" and PercentDecode
    // gives back the same name.
    return c == '"' || c == '<' || c == '>' || c == '%' || c == '&' || c == ' ' || c > 127;
  });
}

std::string PercentDecode(std::string_view text) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape cut short by the end of the text, or one with a wrong digit, is copied as it
    // stands.
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      // Steps over both digits, so decoded text is not decoded again: "%2541" ends as "%41".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string MakeFileLinkText(const LinkContext& ctx, const std::string& path) {
  std::string link = MakeRelativePath(ctx, path);
  // A page never saved has no folder to start from: the full path stays.
  const std::string base = GetBaseFolder(ctx);
  // An unchanged path means that neither the base folder nor the list applied. Both sides must
  // begin with '/', since RelativeLinkBetween needs two paths below one root; a URL base fails
  // this test. From "/u/site/" the file "/u/pics/a.png" becomes "../pics/a.png".
  if (link == path && !path.empty() && path[0] == '/' && !base.empty() && base[0] == '/')
    link = RelativeLinkBetween(base, path);
  return PercentEncodeLinkText(link);
}

std::string RelativeLinkBetween(std::string_view page, std::string_view target) {
  auto split = [](std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string_view::npos; start = slash + 1)
      parts.push_back(path.substr(start, slash - start));
    parts.push_back(path.substr(start));
    return parts;
  };
  const std::vector<std::string_view> from = split(page), to = split(target);
  // The last part of each path is its file name and is never counted as common. From "/a/b/p.htm"
  // to "/a/c/d.png" the empty first part and "a" are shared, leaving one "../" for "b" and then
  // "c/d.png".
  size_t common = 0;
  while (common + 1 < from.size() && common + 1 < to.size() && from[common] == to[common]) ++common;
  std::string link;
  for (size_t i = common; i + 1 < from.size(); ++i) link += "../";
  for (size_t i = common; i < to.size(); ++i) {
    link += to[i];
    if (i + 1 < to.size()) link += '/';
  }
  return link;
}

std::string MakeAbsolutePath(const LinkContext& ctx, const std::string& link) {
  const std::string base = GetBaseFolder(ctx);
  if (link.empty()) return base;
  size_t sep = link.find_last_of("\\/:");
  // Without a separator the first character stands as the folder. That matches no list entry,
  // because a non-empty entry is compared with its trailing '/'.
  if (sep == std::string::npos || sep == 0) sep = 0;
  const std::string folder = link.substr(0, sep + 1);
  const std::string name = link.substr(sep + 1);
  // Escapes are decoded in what the link adds to a local folder; a URL keeps
  // them for its server.
  if (UsesTranslationList(ctx)) {
    const auto& local = *ctx.ptlLocal;
    const auto& server = *ctx.ptlServer;
    for (size_t i = 0; i < server.size() && i < local.size(); ++i) {
      std::string s = server[i];
      // An empty server entry stays empty, so it matches no link instead of matching "/".
      if (!s.empty()) s = WithTrailing(s, '/');
      if (EqualsNoCase(s, folder)) {
        std::string r = WithTrailing(local[i], '/') + PercentDecode(name);
        BackslashesToSlashes(r);
        return r;
      }
    }
  }
  std::string r = link;
  if (link[0] == '/' || link[0] == '\\') {
    r = PercentDecode(link);
    BackslashesToSlashes(r);
    return r;
  }
  if (folder.find(':') != std::string::npos) return r;  // a URI scheme: left as written
  r = base + (HasScheme(base) ? link : PercentDecode(link));
  BackslashesToSlashes(r);
  return r;
}

bool ParseUrl(std::string_view url, UrlParts& parts) {
  const size_t colon = url.find(':');
  if (!HasScheme(url) || url.substr(colon + 1, 2) != "//") return false;
  parts.scheme = AsciiLowered(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 3);
  const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, authorityEnd);
  // The last '@' ends the user part, so an '@' inside a password goes with it.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority, port;
  // A colon with a ']' after it belongs to an IPv6 address: "[::1]" has no port, "[::1]:8080" has
  // port 8080.
  if (size_t pc = authority.rfind(':'); pc != std::string_view::npos && authority.find(']', pc) == std::string_view::npos) {
    host = authority.substr(0, pc);
    port = authority.substr(pc + 1);
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  }
  if (host.empty()) return false;
  parts.host = std::string(host);
  parts.port = std::string(port);
  std::string_view path = rest.substr(authorityEnd);
  path = path.substr(0, std::min(path.find_first_of("?#"), path.size()));
  parts.path = path.empty() ? "/" : std::string(path);
  return true;
}

std::string ResolveUrl(const std::string& link, const std::string& base) {
  for (std::string_view scheme : {"http:", "https:", "mailto:", "ftp:"})
    if (StartsWithNoCase(link, scheme)) return link;
  UrlParts u;
  if (!ParseUrl(base, u)) return link;
  if (u.scheme != "http" && u.scheme != "https") return link;
  std::string folder;
  if (size_t slash = u.path.rfind('/'); slash != std::string::npos && slash != 0) folder = u.path.substr(0, slash);
  std::string server = u.scheme + "://" + AsciiLowered(u.host) + (u.port.empty() ? "" : ":" + u.port);
  if (!link.empty() && link[0] == '/') return server + link;
  if (folder.empty()) return server + "/" + link;
  return server + (folder[0] == '/' ? "" : "/") + folder + "/" + link;
}

std::string StripUrlUserInfo(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos || !HasScheme(url)) return url;
  const size_t hostStart = scheme + 3;
  const size_t hostEnd = url.find_first_of("/?#", hostStart);
  const size_t at = url.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd - 1);
  if (at == std::string::npos || at < hostStart || (hostEnd != std::string::npos && at >= hostEnd)) return url;
  return url.substr(0, hostStart) + url.substr(at + 1);
}

bool IsRemoteAddress(std::string_view address) {
  return address.size() >= 6 && (StartsWithNoCase(address, "http:") || StartsWithNoCase(address, "https:"));
}

std::string LinkPath(const std::string& link) {
  const AddressParts parts = SplitAddress(link);
  return link.substr(0, link.size() - parts.fragment.size());
}

std::string LinkFragment(const std::string& link) {
  const std::string_view fragment = SplitAddress(link).fragment;
  // The fragment piece still begins with its '#', which is dropped here; a bare '#' gives an empty
  // name.
  return fragment.empty() ? std::string() : std::string(fragment.substr(1));
}

bool HasUrlScheme(std::string_view s) { return HasScheme(s); }
