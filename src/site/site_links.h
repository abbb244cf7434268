#pragma once
// How the site tool names things: every link found in a page becomes a page
// key (a full local path or an http(s) URL) so that one page has one key
// however the pages spell the link, and the path arithmetic of a local copy.
// Local keys keep their case (file names compare exactly); in a URL the
// scheme and host are lower case and the path keeps its case.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The key of the file whose path `link` is (the path of an address read
// by ReadStoredAddress or SplitAddress, without its query and fragment)
// found in the page `basePage`; an empty path names the page itself. A
// link to a local file is percent-decoded (the bytes are the file name's
// UTF-8), so that "My%20Page.htm" finds the file "My Page.htm"; a web
// address has what cannot stand in a URL (spaces, bytes above 127)
// percent-encoded, as a browser sends it, so that "a b.gif" and
// "a%20b.gif" are one key and the server is asked for it.
std::string ResolveLink(const std::string& link, const std::string& basePage);

// True only when both are http(s) URLs naming different servers.
bool IsOtherServer(const std::string& a, const std::string& b);

// Folder (no trailing separator; for a URL with its scheme and server) and
// file name of an address.
void SplitPagePath(const std::string& address, std::string& folder, std::string& file);

// As SplitPagePath, the folder without server and leading separators.
void SplitPathBelowRoot(const std::string& address, std::string& folder, std::string& file);

// True when `folder` is `rootFolder` or lies below it; `rest` gets the part
// below it (unchanged when they are equal).
bool IsUnderRoot(const std::string& rootFolder, std::string folder, std::string& rest);

// The path of `target` inside a local copy of the site of `rootPage`: true
// with a path relative to the copy's folder, false with a path for below its
// "other" folder. True with `relative` == `target` means the file stays
// where it is (another server, or a scheme other than http(s)).
bool GetSiteRelativePath(const std::string& target, const std::string& rootPage, std::string& relative);

// The link text `page` must use to name `target`.
std::string MakeSiteRelativeLink(const std::string& target, const std::string& page);
// The same text as the end of `target` it always is (the trees name
// thousands of links at once).
std::string_view SiteRelativeName(std::string_view target, std::string_view page);

// The link text `page` must use for `target` when the site is rewritten:
// a relative path ("../" where needed) when both lie in `siteFolder` or
// below it, so the link keeps working once the site is published; else as
// MakeSiteRelativeLink. A local name is percent-encoded where a link needs
// it (spaces, quotes, bytes above 127, and the characters of `alsoEncoded`),
// as ResolveLink decodes it.
std::string MakeRelativeSiteLink(const std::string& target, const std::string& page, const std::string& siteFolder,
                                 std::string_view alsoEncoded = {});

// --- The references a page's tags make ---
// One table serves the crawl, which records, follows and checks them, and
// the rewrite of moved pages, which rewrites every one of them: whatever
// the crawl knows about, a move keeps working.

enum class SiteRefRole : uint8_t {
  kAnchor,     // a name: a named place in the page itself
  kPage,       // a page to follow; "#..." names a place in the page itself
  kFramePage,  // a page shown inside this one; followed also when one page is copied
  kFile,       // an embedded file: listed, checked and copied with the site
  kStyleSheet, // a style sheet: as a file, and read for the references it makes in turn
  kFormTarget, // where a form sends its fields: not followed, but kept working by a move
};

struct SiteRefAttr {
  std::string_view tag;   // lower case
  std::string_view attr;  // lower case
  SiteRefRole role;
  uint16_t kind;          // SiteLinkKind of the recorded link
  bool mapKind = false;   // LINK_KIND_IMAGE_MAP when the tag has a usemap attribute
  bool translationPair = false;  // a copy maps its folder in the translation list (img src)
  std::string_view onlyWith = {};      // the tag must have this attribute ...
  std::string_view onlyWithWord = {};  // ... with this word in its value (any case)
};

std::span<const SiteRefAttr> SiteReferenceTable();

// Whether a tag of this name (lower case) makes references at all.
bool TagMakesReferences(std::string_view lowerName);

// The value a rewritten link's address is written as: a reference for each
// character that cannot stand in an attribute as itself.
std::string LinkValue(std::string_view address);

// One reference of one tag. Every address is read by ReadStoredAddress
// (style text, which holds no references, by SplitAddress): the target is
// the file its path names; its query and fragment are no part of it.
struct SiteTagRef {
  const SiteRefAttr* ref = nullptr;
  std::string value;       // as written
  std::string path;        // the address's path, as characters
  std::string target;      // the key its path names; empty for anchors and in-page links
  std::string fragment;    // the fragment, from its '#', as characters
  std::string storedTail;  // the query and fragment as written, kept by a rewrite
  bool inPage = false;     // a page link to a place in the page itself ("#name")
  size_t at = 0;           // a reference of style text: where its value begins there ...
  size_t pathLength = 0;   // ... and how long its path is
};

// The references of the tag `lowerName` with the attribute list `attrs`
// (as ParseTag gives it) found in `page`, in the table's order. `out` is
// cleared first.
void TagReferences(std::string_view lowerName, std::string_view attrs, const std::string& page,
                   std::vector<SiteTagRef>& out);

// The references the style text `css` makes (a style sheet, a <style>
// block, or a style attribute's value read as characters) for `holder`,
// the sheet or page that holds it: each @import a style sheet, each other
// url() an embedded file. `out` is cleared first.
void StyleTextReferences(std::string_view css, const std::string& holder, std::vector<SiteTagRef>& out);
