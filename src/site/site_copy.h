#pragma once
// The local copy of a site: where each page and file goes inside the chosen
// folder, the meta tag that names the copy's path translation list, and the
// writes themselves. Every file is written through the one safe join below
// the chosen folder, whatever name a page or server gives it.

#include <string>
#include <vector>

// Where `address` goes inside the copy of the site of `startPage`: it stays
// where it is (another server or another scheme), it is refused (a web
// address whose escapes decode to a "." or ".." step names no file of its
// own), or `relative` gets its path below the copy's folder ("other/..."
// for files outside the start page's folder), a web address's escapes
// decoded.
enum class CopyPlace { kStays, kRefused, kPlaced };
CopyPlace PlaceInCopy(const std::string& address, const std::string& startPage, std::string& relative);

// The page text with the meta tag naming "savelocl.ptl" inserted or rewritten.
std::string InsertPtlMeta(const std::string& text);

// Writes `data` as the copy of `address`. False when it stays where it is or
// cannot be written; `savedAs` gets the file's path when it was written.
bool SaveFetchedFile(const std::string& data, const std::string& address, const std::string& startPage,
                     const std::string& saveFolder, std::string* savedAs = nullptr);

// Copies the local file `source` to `relative` below `saveFolder`; false
// when it cannot be read or written.
bool CopyLocalFile(const std::string& source, const std::string& saveFolder, const std::string& relative);

// Writes the path translation list: pairs of (local folder, server path).
bool WriteSaveTranslationList(const std::string& path, const std::vector<std::string>& localFolders,
                              const std::vector<std::string>& serverPaths);
