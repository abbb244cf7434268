#pragma once
// Link text and local paths: how a chosen file becomes link text in a page,
// how link text becomes a local file again, and how links join to the URL of
// a page fetched over HTTP. Local paths are POSIX; in link text a '\' (from
// pages written on Windows) counts as a separator as well.

#include <string>
#include <string_view>
#include <vector>

void BackslashesToSlashes(std::string& s);
void SlashesToBackslashes(std::string& s);

// What the page view knows when it makes or resolves links.
struct LinkContext {
  bool browseMode = false;
  std::string location;          // URL or local path shown in browse mode
  std::string documentPath;      // the page document's path name (empty: untitled)
  std::string installFolder;     // the installation folder (holds help/)
  const std::vector<std::string>* ptlLocal = nullptr;   // path translation list
  const std::vector<std::string>* ptlServer = nullptr;
};

// The folder relative links resolve against, with its trailing '/' (for a
// URL location only its scheme, "http:"; callers resolve URLs with ResolveUrl).
std::string GetBaseFolder(const LinkContext& ctx);

// Link text for the file at `path`.
std::string MakeRelativePath(const LinkContext& ctx, const std::string& path);

// Link text for a file the user chose or dropped: MakeRelativePath's text,
// except that a local file outside the page's folder and outside the
// translation list is named from the page's folder ("../" where needed), so
// that the link keeps working once the site is published; '"', '<', '>',
// '%', '&', space and every byte above 127 percent-encoded, so that any
// file name stands safely inside a quoted attribute and reads the same in
// every browser.
std::string MakeFileLinkText(const LinkContext& ctx, const std::string& path);

// The relative link from the page `page` to `target`, two paths below one
// root in the same form ('/'-separated, both absolute or both relative to
// that root): "../" for each folder of the page's below their common
// folders, then the target's path below them.
std::string RelativeLinkBetween(std::string_view page, std::string_view target);
// `text` with each byte `escaped` picks written as "%XX" (upper-case hex).
std::string PercentEncode(std::string_view text, bool (*escaped)(unsigned char));
// `text` with '"', '<', '>', '%', '&', space and bytes above 127 percent-encoded.
std::string PercentEncodeLinkText(std::string_view text);
// Every "%XX" (two hexadecimal digits) as its byte; other text as it is.
std::string PercentDecode(std::string_view text);

// The local file a link of the page refers to (percent escapes of a local
// result decoded, so that the link text of MakeFileLinkText finds its file).
std::string MakeAbsolutePath(const LinkContext& ctx, const std::string& link);

// Joins a link to the URL of the page it was found in. Absolute links
// (http:, https:, mailto:, ftp:) and links of pages not fetched over
// http(s) stay as written.
std::string ResolveUrl(const std::string& link, const std::string& base);

// The parts of a URL as the joining needs them.
struct UrlParts {
  std::string scheme;  // lower case, without ':'
  std::string host;    // as written
  std::string port;    // digits, empty when none was given
  std::string path;    // begins with '/'; "/" for a bare host; query and fragment removed
};
bool ParseUrl(std::string_view url, UrlParts& parts);

// A URL with any "user:password@" of its authority removed, so that no
// secret reaches the history, the address box or the status bar. Other
// text comes back unchanged.
std::string StripUrlUserInfo(const std::string& url);

// A history entry or address fetched over the web: at least 6 characters,
// beginning with "http:" or "https:" (without regard to case).
bool IsRemoteAddress(std::string_view address);

// The part of a link before its first '#', and the name after it (empty
// when the link has no '#' or nothing follows it).
std::string LinkPath(const std::string& link);
std::string LinkFragment(const std::string& link);

// Whether a text begins with a URI scheme ("http:", "mailto:", "file:", ...).
bool HasUrlScheme(std::string_view s);
