// The lists of FTP publishing (the remote folder and, in Batch FTP, the
// local one): ".." on top, then folders, then files, each item's data
// holding its kind and the index of its name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Dialog;
class ImageList;
class ListCtrl;
}  // namespace plat

// Item data: kind in bits 16-23, index of the name in bits 0-15.
constexpr intptr_t kFtpParentItem = 0, kFtpFolderKind = 0x10000, kFtpFileKind = 0x20000;
// The index field limits a listing to this many entries, ".." included;
// what comes after is left out.
constexpr size_t kFtpMaxListEntries = 0x10000;

inline int FtpItemKind(intptr_t data) { return static_cast<int>((data >> 16) & 0xFF); }
inline size_t FtpItemIndex(intptr_t data) { return static_cast<size_t>(data & 0xFFFF); }

// Kind ascending (".." first, then folders, then files), then the names
// without regard to case.
int CompareFtpItems(intptr_t data1, intptr_t data2, const std::vector<std::string>& names);
// The text of an item: its name, or empty when the index is past the names.
std::string FtpItemText(intptr_t data, const std::vector<std::string>& names);

// Empties the list and the names and puts ".." back as name and item 0.
void ResetFtpList(plat::ListCtrl& list, std::vector<std::string>& names);
// Appends a name and its item; false (nothing added) once the list is full.
bool AddFtpItem(plat::ListCtrl& list, std::vector<std::string>& names, const std::string& name, bool folder);
void SortFtpList(plat::ListCtrl& list, const std::vector<std::string>& names);
// Report mode with one column "Directory" as wide as the list, the two icons.
void SetUpFtpList(plat::ListCtrl& list, plat::ImageList& images);
// Loads the icons of every FTP list (file 0, folder 1).
void LoadFtpIcons(plat::ImageList& images);
// The data of the first selected item; -1 when none is selected.
intptr_t SelectedFtpItem(const plat::ListCtrl& list);

// The message boxes of FTP publishing: OK, with the application's title.
void FtpMessage(const std::string& text);

// "/pub/html" becomes "/pub", "/pub" becomes "/", a text without '/' stays.
void RemoteParentPath(std::string& folder);
// The path of a name in a folder, remote or local: one "/" between them.
std::string PathInFolder(const std::string& folder, const std::string& name);
// The remote folder a Change Dir text names, seen from `current`: a text
// without a leading '/' is inside `current`; "." and ".." parts are walked
// ("/pub" and "../etc" give "/etc"). The session's own directory moves as it
// lists, so a relative folder kept as typed would aim every later command
// one level too deep.
std::string ResolveRemoteFolder(const std::string& current, const std::string& text);
// Cuts the last part of a local path; false when nothing was cut (see the
// rules in the source: a separator at position 0 is never cut).
bool StripLastPathComponent(std::string& path);
