#pragma once
// How the site tool names things: every link found in a page becomes a page
// key (a full local path or an http(s) URL) so that one page has one key
// however the pages spell the link, and the path arithmetic of a local copy.
// Local keys keep their case (file names compare exactly); in a URL the
// scheme and host are lower case and the path keeps its case.

#include <string>
#include <string_view>

// The key of `link` found in the page `basePage`.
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

// The link text `page` must use for `target` when the site is rewritten:
// a relative path ("../" where needed) when both lie in `siteFolder` or
// below it, so the link keeps working once the site is published; else as
// MakeSiteRelativeLink.
std::string MakeRelativeSiteLink(const std::string& target, const std::string& page, const std::string& siteFolder);
