/*
 * Turns the links written in page tags and style text into full target addresses, and turns full
 * addresses back into site-relative names or links. TagReferences and StyleTextReferences find the
 * references and pass each path to ResolveLink, which gives local targets as decoded file paths
 * and web targets as normalized, percent-encoded addresses. MakeRelativeSiteLink goes the other
 * way: it shortens a target as seen from a page and encodes the result. Local paths and web
 * addresses take separate branches nearly throughout. The shared state is constant: descriptions
 * of which attributes and style constructs name something, and found references point to these.
 */
#include "site/site_links.h"

#include <cstdio>
#include <vector>

#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/link_address.h"
#include "page/engine/paths.h"
#include "page/engine/tag_scanner.h"
#include "platform/os/utf8.h"
#include "site/site_styles.h"
#include "site/site_tree.h"

namespace {

// "a/./b/../c" -> "a/c"; ".." at the top stays at the top.
std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  const bool absolute = !path.empty() && path[0] == '/';
  const bool endsInFolder = !path.empty() && path.back() == '/';
  bool lastWasDot = false;
  // The test is <= so that the empty part after a final slash, or an empty path, still gets its
  // turn; for "a/../" that last part resets lastWasDot, and endsInFolder takes over.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    lastWasDot = part == "." || part == "..";
    if (part == "..") {
      // With nothing left to remove the ".." is dropped, so "../x" becomes "x" and "/../x" becomes
      // "/x".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      // Empty parts are skipped above, so a run of slashes shrinks to one: "a//b" becomes "a/b".
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  // A path that ends in a dot segment names a folder: "a/b/.." becomes "a/", not "a". With no
  // parts left nothing is added, or "/a/.." would come out as "//" instead of "/".
  if ((endsInFolder || lastWasDot) && !parts.empty()) out += '/';
  return out;
}

// Scheme and host lower case, dot segments of the path resolved; the
// query and fragment stay as written.
std::string NormalizeWebAddress(const std::string& url) {
  // The colon is used unchecked, so callers must test HasUrlScheme first, as ResolveLink does.
  const size_t colon = url.find(':');
  // Without "//" there is no host or folder path to normalize, so "MAILTO:Joe" becomes
  // "mailto:Joe" and the rest keeps its case.
  if (url.compare(colon + 1, 2, "//") != 0) return AsciiLowered(url.substr(0, colon)) + url.substr(colon);
  const size_t hostStart = colon + 3;
  size_t pathStart = url.find_first_of("/?#", hostStart);
  if (pathStart == std::string::npos) pathStart = url.size();
  size_t pathEnd = url.find_first_of("?#", pathStart);
  if (pathEnd == std::string::npos) pathEnd = url.size();
  std::string path = url.substr(pathStart, pathEnd - pathStart);
  if (!path.empty() && path[0] == '/') path = RemoveDotSegments(path);
  return AsciiLowered(url.substr(0, pathStart)) + path + url.substr(pathEnd);
}

size_t LastSeparator(std::string_view s) { return s.find_last_of("/\\"); }

// A web address with every byte a URL cannot hold as itself (control
// characters, space, quotes, angle brackets, backquote, braces, bytes
// above 126) percent-encoded, as a browser encodes it before asking the
// server; escapes already written stay as they are. Other schemes' text
// (mail addresses, ...) is left as written.
std::string EscapeForUrl(const std::string& address) {
  if (!IsRemoteAddress(address)) return address;
  return PercentEncode(address, [](unsigned char c) {
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' || c == '}';
  });
}

// The file name a local link means: its percent escapes decoded, as a
// browser does. An escape that would put a NUL byte into the name leaves
// the link as written (no file is named so).
std::string LocalLinkName(const std::string& link) {
  if (link.find('%') == std::string::npos) return link;
  std::string decoded = PercentDecode(link);
  return decoded.find('\0') == std::string::npos ? decoded : link;
}

}  // namespace

// Callers in this code pass the path without its query and fragment; on a local page a "?" or "#"
// left in the link would become part of the file name. An empty link means the base page itself.
std::string ResolveLink(const std::string& link, const std::string& basePage) {
  if (link.empty()) return basePage;
  // A link with a scheme of its own names its target already; joining it
  // to a web page's folder would make an address nobody meant.
  if (HasUrlScheme(link)) return EscapeForUrl(NormalizeWebAddress(link));
  if (IsRemoteAddress(basePage)) {
    std::string joined = ResolveUrl(link, basePage);
    return HasUrlScheme(joined) ? EscapeForUrl(NormalizeWebAddress(joined)) : joined;
  }
  // Decoding comes before the dot segments are resolved, so the result is a real file path. From
  // "/site/docs/p.htm" the link "../img/a%20b.gif" is joined to "/site/docs/../img/a b.gif" and
  // ends as "/site/img/a b.gif".
  std::string joined = LocalLinkName(link);
  // The link as written decides whether it is absolute, not its decoded form: one that starts with
  // "%2F" is still joined to the folder of the page.
  if (link[0] != '/' && link[0] != '\\') {
    const size_t sep = LastSeparator(basePage);
    joined = (sep == std::string::npos ? std::string() : basePage.substr(0, sep + 1)) + joined;
  }
  // This must come before RemoveDotSegments, which splits at forward slashes alone.
  BackslashesToSlashes(joined);
  return RemoveDotSegments(joined);
}

// Compares hosts without regard to case, and leaves scheme and port out of the comparison. False
// also covers a local path or an address that does not parse, so it does not prove that both are
// on one server.
bool IsOtherServer(const std::string& a, const std::string& b) {
  UrlParts pa, pb;
  if (!IsRemoteAddress(a) || !IsRemoteAddress(b) || !ParseUrl(a, pa) || !ParseUrl(b, pb)) return false;
  return AsciiLowered(pa.host) != AsciiLowered(pb.host);
}

void SplitPagePath(const std::string& address, std::string& folder, std::string& file) {
  if (IsRemoteAddress(address)) {
    UrlParts u;
    if (!ParseUrl(address, u)) return;
    const size_t slash = u.path.rfind('/');
    folder = u.scheme + "://" + AsciiLowered(u.host) + (u.port.empty() ? "" : ":" + u.port);
    if (slash != std::string::npos && slash > 0) folder += u.path.substr(0, slash);
    file = slash == std::string::npos ? u.path : u.path.substr(slash + 1);
    return;
  }
  const size_t pos = LastSeparator(address);
  if (pos == std::string::npos) {
    file = address;
    return;
  }
  folder = address.substr(0, pos);
  file = address.substr(pos + 1);
}

// Like SplitPagePath, but the folder starts below the server or file system root:
// "/home/site/a.htm" gives "home/site" and "a.htm". Both outputs stay untouched when a web address
// does not parse.
void SplitPathBelowRoot(const std::string& address, std::string& folder, std::string& file) {
  if (IsRemoteAddress(address)) {
    UrlParts u;
    if (!ParseUrl(address, u)) return;
    const size_t slash = u.path.rfind('/');
    folder = (slash != std::string::npos && slash > 0) ? u.path.substr(1, slash - 1) : std::string();
    file = slash == std::string::npos ? u.path : u.path.substr(slash + 1);
    return;
  }
  SplitPagePath(address, folder, file);
  const size_t first = folder.find_first_not_of("/\\");
  folder = first == std::string::npos ? std::string() : folder.substr(first);
}

// Tells whether folder is rootFolder or lies below it, with the remainder in rest: root "/site"
// and folder "/site/img" give "img". When the two are equal rest is not written, so it must come
// in empty. Only folder has its backslashes converted, in its by-value copy; rootFolder is
// compared as it stands.
bool IsUnderRoot(const std::string& rootFolder, std::string folder, std::string& rest) {
  if (rootFolder.size() > folder.size()) return false;
  if (!IsRemoteAddress(folder)) BackslashesToSlashes(folder);
  if (folder.compare(0, rootFolder.size(), rootFolder) != 0) return false;
  if (folder.size() == rootFolder.size()) return true;
  // A common prefix is not enough: "/site2" begins with "/site", but the next character is "2" and
  // not a separator, so it is outside. The size checks above keep this index within the string.
  const char next = folder[rootFolder.size()];
  // A root of "" (a page at the top of the file system) holds every folder.
  if (!rootFolder.empty() && next != '/' && next != '\\') return false;
  rest = folder.substr(rootFolder.size() + (next == '/' || next == '\\' ? 1 : 0));
  return true;
}

// Returns true when relative is a path below the folder of the root page, or a full address that
// is kept whole. With root page "/site/index.htm", "/site/img/a.gif" gives "img/a.gif" and true,
// while "/other/b.gif" gives "other/b.gif" and false: outside the site, the path counts from the
// root of the server or file system.
bool GetSiteRelativePath(const std::string& target, const std::string& rootPage, std::string& relative) {
  if (HasUrlScheme(target) && !IsRemoteAddress(target)) {
    relative = target;
    return true;
  }
  if (IsRemoteAddress(rootPage) && IsRemoteAddress(target) && IsOtherServer(rootPage, target)) {
    relative = target;
    return true;
  }
  std::string rootFolder, rootFile, tFolder, tFile, rest;
  SplitPagePath(rootPage, rootFolder, rootFile);
  SplitPagePath(target, tFolder, tFile);
  if (IsUnderRoot(rootFolder, tFolder, rest)) {
    relative = rest;
    if (!rest.empty() && rest.back() != '/' && rest.back() != '\\') relative += '/';
    relative += tFile;
    return true;
  }
  std::string folder, file;
  SplitPathBelowRoot(target, folder, file);
  relative = folder.empty() ? file : folder + "/" + file;
  return false;
}

// The result is a view into target and lasts no longer than the text behind it. It does not climb
// with "..": from page "/s/a.htm", "/s/img/c.gif" becomes "img/c.gif", but "/t/c.gif" is returned
// whole.
std::string_view SiteRelativeName(std::string_view target, std::string_view page) {
  if (HasUrlScheme(target)) return target;
  const size_t t = LastSeparator(target), p = LastSeparator(page);
  // Both folders keep their final separator, so the prefix test below matches whole folder names
  // and "/s/" does not match "/s2/".
  const std::string_view tFolder = t == std::string_view::npos ? std::string_view() : target.substr(0, t + 1);
  const std::string_view pFolder = p == std::string_view::npos ? std::string_view() : page.substr(0, p + 1);
  if (tFolder == pFolder) return target.substr(t == std::string_view::npos ? 0 : t + 1);
  if (!pFolder.empty() && target.substr(0, pFolder.size()) == pFolder) return target.substr(pFolder.size());
  return target;
}

std::string MakeSiteRelativeLink(const std::string& target, const std::string& page) {
  return std::string(SiteRelativeName(target, page));
}

namespace {

std::string RelativeSiteLink(const std::string& target, const std::string& page, const std::string& siteFolder) {
  if (HasUrlScheme(target) || HasUrlScheme(page) || siteFolder.empty() || HasUrlScheme(siteFolder))
    return MakeSiteRelativeLink(target, page);
  std::string root = siteFolder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // Exactly one slash ends the prefix, whether siteFolder was given as "/site", "/site/" or "/".
  // Without it, "/site2/x.htm" would pass as a file of "/site".
  const std::string under = root == "/" ? root : root + "/";
  if (page.compare(0, under.size(), under) != 0 || target.compare(0, under.size(), under) != 0)
    return MakeSiteRelativeLink(target, page);
  return RelativeLinkBetween(std::string_view(page).substr(under.size()),
                             std::string_view(target).substr(under.size()));
}

}  // namespace

// Takes plain file paths and returns link text. Characters in alsoEncoded are escaped on top of
// what PercentEncodeLinkText escapes, for example an apostrophe as "%27". That second step runs
// over text already encoded, so a percent sign in alsoEncoded would turn "%20" into "%2520".
std::string MakeRelativeSiteLink(const std::string& target, const std::string& page, const std::string& siteFolder,
                                 std::string_view alsoEncoded) {
  const std::string link = RelativeSiteLink(target, page, siteFolder);
  if (HasUrlScheme(link)) return link;
  std::string encoded;
  for (const char c : PercentEncodeLinkText(link)) {
    if (alsoEncoded.find(c) == std::string_view::npos) {
      encoded += c;
      continue;
    }
    // Room for the percent sign, two hex digits and the closing NUL. The cast to unsigned char
    // matters: a negative char would print as more than two digits and be cut short.
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
    encoded += escape;
  }
  return encoded;
}

namespace {

// Tag and attribute names must be lower case, since tags are compared exactly with lowered names.
// A row with onlyWith counts when that other attribute holds onlyWithWord as one of its words. The
// order of the rows is the order in which TagReferences reports the references of a tag.
constexpr SiteRefAttr kReferences[] = {
    {.tag = "a", .attr = "name", .role = SiteRefRole::kAnchor, .kind = LINK_KIND_PLAIN},
    {.tag = "a", .attr = "href", .role = SiteRefRole::kPage, .kind = LINK_KIND_PLAIN},
    {.tag = "area", .attr = "href", .role = SiteRefRole::kPage, .kind = LINK_KIND_PLAIN},
    {.tag = "form", .attr = "action", .role = SiteRefRole::kFormTarget, .kind = LINK_KIND_PLAIN},
    {.tag = "frame", .attr = "src", .role = SiteRefRole::kFramePage, .kind = LINK_KIND_EMBEDDED},
    {.tag = "iframe", .attr = "src", .role = SiteRefRole::kFramePage, .kind = LINK_KIND_EMBEDDED},
    {.tag = "img", .attr = "src", .role = SiteRefRole::kFile, .kind = LINK_KIND_EMBEDDED, .mapKind = true,
     .translationPair = true},
    {.tag = "img", .attr = "dynsrc", .role = SiteRefRole::kFile, .kind = LINK_KIND_EMBEDDED, .mapKind = true},
    {.tag = "img", .attr = "lowsrc", .role = SiteRefRole::kFile, .kind = LINK_KIND_EMBEDDED, .mapKind = true},
    {.tag = "input", .attr = "src", .role = SiteRefRole::kFile, .kind = LINK_KIND_EMBEDDED, .onlyWith = "type",
     .onlyWithWord = "image"},
    {.tag = "body", .attr = "background", .role = SiteRefRole::kFile, .kind = LINK_KIND_EMBEDDED},
    {.tag = "table", .attr = "background", .role = SiteRefRole::kFile, .kind = LINK_KIND_EMBEDDED},
    {.tag = "td", .attr = "background", .role = SiteRefRole::kFile, .kind = LINK_KIND_EMBEDDED},
    {.tag = "th", .attr = "background", .role = SiteRefRole::kFile, .kind = LINK_KIND_EMBEDDED},
    {.tag = "embed", .attr = "src", .role = SiteRefRole::kFile, .kind = LINK_KIND_PLAIN},
    {.tag = "bgsound", .attr = "src", .role = SiteRefRole::kFile, .kind = LINK_KIND_PLAIN},
    {.tag = "applet", .attr = "codebase", .role = SiteRefRole::kFile, .kind = LINK_KIND_PLAIN},
    {.tag = "object", .attr = "codebase", .role = SiteRefRole::kFile, .kind = LINK_KIND_PLAIN},
    {.tag = "script", .attr = "src", .role = SiteRefRole::kFile, .kind = LINK_KIND_PLAIN},
    {.tag = "link", .attr = "href", .role = SiteRefRole::kStyleSheet, .kind = LINK_KIND_PLAIN, .onlyWith = "rel",
     .onlyWithWord = "stylesheet"},
};

// What style text names: a sheet by @import, a file (a background, a font) by url().
constexpr SiteRefAttr kStyleImport = {.tag = "", .attr = "", .role = SiteRefRole::kStyleSheet, .kind = LINK_KIND_PLAIN};
// Kept out of kReferences because no tag or attribute leads to it; the table lookups do not see
// it.
constexpr SiteRefAttr kStyleUrl = {.tag = "", .attr = "", .role = SiteRefRole::kFile, .kind = LINK_KIND_EMBEDDED};

// Whether `value` holds `word` as one of its blank-separated words (any case).
bool HasWord(std::string_view value, std::string_view word) {
  size_t start = 0;
  while (start < value.size()) {
    size_t end = value.find_first_of(" \t\r\n", start);
    if (end == std::string_view::npos) end = value.size();
    // Whole words are compared, so "alternate StyleSheet" holds "stylesheet" but "stylesheets"
    // does not. Doubled blanks give empty words, which match no real word.
    if (EqualsNoCase(value.substr(start, end - start), word)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string LinkValue(std::string_view address) { return UserTextToPageText(address, PageTextPlace::kAttributeValue); }

std::span<const SiteRefAttr> SiteReferenceTable() { return kReferences; }

// A first test by name alone: "input" passes whatever its type, and TagReferences then checks the
// attributes.
bool TagMakesReferences(std::string_view lowerName) {
  for (const SiteRefAttr& r : kReferences)
    if (r.tag == lowerName) return true;
  return false;
}

// Replaces the contents of out, with at most one entry for each table row: an "a" tag with both
// name and href gives two, the anchor first. The ref pointers lead into the constant table and
// stay valid for the whole run.
void TagReferences(std::string_view lowerName, std::string_view attrs, const std::string& page,
                   std::vector<SiteTagRef>& out) {
  out.clear();
  std::string value, other;
  for (const SiteRefAttr& r : kReferences) {
    if (r.tag != lowerName || !FindListValue(attrs, r.attr, value)) continue;
    if (!r.onlyWith.empty() && !(FindListValue(attrs, r.onlyWith, other) && HasWord(other, r.onlyWithWord))) continue;
    SiteTagRef ref;
    ref.ref = &r;
    // The value of an anchor is the name of a place and not an address, so it is not split or
    // resolved, and target and path stay empty.
    if (r.role != SiteRefRole::kAnchor) {
      StoredAddress address = ReadStoredAddress(value);
      if (address.path.empty()) {
        // No path names this page itself: a place in it is an in-page link
        // (a frame cannot show a place of its own page); a query alone, or
        // an empty address, names no other file.
        if (r.role != SiteRefRole::kPage || address.fragment.empty() || !address.query.empty()) continue;
        ref.inPage = true;
      } else {
        // The target is worked out first, because the next line moves the path away.
        ref.target = ResolveLink(address.path, page);
        ref.path = std::move(address.path);
        ref.fragment = std::move(address.fragment);
        ref.storedTail = std::move(address.storedTail);
      }
    }
    ref.value = value;
    out.push_back(std::move(ref));
  }
}

// Relative addresses are resolved against holder. Offsets count from the start of css as passed
// in, so replacing one path by text of another length shifts the positions of those after it.
void StyleTextReferences(std::string_view css, const std::string& holder, std::vector<SiteTagRef>& out) {
  out.clear();
  std::vector<StyleRef> found;
  StyleReferences(css, found);
  for (const StyleRef& f : found) {
    SiteTagRef ref;
    ref.ref = f.import ? &kStyleImport : &kStyleUrl;
    ref.value = std::string(css.substr(f.pos, f.length));
    const AddressParts address = SplitAddress(ref.value);
    // A value without a path, such as a lone "#shape", names no other file.
    if (address.path.empty()) continue;
    ref.path = std::string(address.path);
    ref.target = ResolveLink(ref.path, holder);
    // The path is the leading part of the value, so "pic.gif?v=2" leaves "?v=2" as the tail, with
    // pathLength 7. Together, at and pathLength mark just the path within css, without the tail.
    ref.storedTail = ref.value.substr(ref.path.size());
    ref.at = f.pos;
    ref.pathLength = ref.path.size();
    out.push_back(std::move(ref));
  }
}
