#pragma once
// Path translation lists (.ptl): pairs of local folders and the server paths
// they are published under, kept in an INI file with one section "Settings".

#include <string>
#include <string_view>
#include <vector>

// Longest value kept from a list file.
constexpr size_t kPtlValueMax = 255;

// Empties both lists, then reads them from `path` (nothing when it is empty;
// a missing file or missing keys give empty lists or entries).
void ReadPathTranslationList(const std::string& path, std::vector<std::string>& local,
                             std::vector<std::string>& server);

// Writes both lists to `path` (nothing when it is empty). Keys beyond the new
// counts stay in the file, unread. Returns false when the file could not be
// written; `reason` (when given) then says why.
bool WritePathTranslationList(const std::string& path, const std::vector<std::string>& local,
                              const std::vector<std::string>& server, std::string* reason = nullptr);

// The content of the first meta element of the text whose name is exactly
// "PTLfile" and that has a content attribute; empty when there is none.
std::string FindPathTranslationFile(const char* text, int length);

// The folder of the page file at `pagePath` (no trailing '/', but "/" for the root).
std::string PageFolderOf(const std::string& pagePath);

// The list path a page names, joined to the page's folder. The name comes
// from the page itself (downloaded, or written by anyone), so a list is kept
// only inside that folder or below it: an absolute path, a drive or scheme,
// a ".." step or a symbolic link that leads out gives an empty path (no list).
std::string ResolvePtlPath(const std::string& pageFolder, const std::string& ptlPath);

// True when the list at `ptlPath` (as ResolvePtlPath gave it) still lies
// inside `pageFolder`; checked again before each write, since a link may have
// been made since the page was loaded.
bool IsPtlPathInside(const std::string& pageFolder, const std::string& ptlPath);
