#pragma once
// Whole-file reads and atomic whole-file writes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_identity.h"

namespace plat {

// Opens a regular file for reading (close-on-exec); -1 for anything else.
// A named pipe or a device is refused without waiting for a writer, so a
// name the user or a page gives can never block the program.
int OpenRegularFile(const std::string& path);

// Reads from `fd` until `n` bytes came or the data ended (or failed);
// returns how many came.
size_t ReadUpTo(int fd, void* destination, size_t n);

// Reads the whole file into `out`. False when it cannot be opened or read, or
// is larger than `maxBytes`.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out,
                   size_t maxBytes = size_t(1) << 31);
bool ReadWholeFile(const std::string& path, std::string* out, size_t maxBytes = size_t(1) << 31);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`
// only when everything was written; on failure the old file stays untouched
// and false is returned with errno telling why. A symbolic link is followed
// to the file it names (through any chain of links), and that file is
// replaced beside itself: the link stays a link. A link is followed only
// where the kernel would follow it: in a sticky folder others may write,
// only a link of this user's or of the folder's owner (EACCES otherwise,
// and nothing is written). A file with other names (hard links), or in a
// folder the user may not write, is written in place instead (WriteInPlace:
// a crash leaves the old content or the new). A file the user may not write
// is refused even where the folder would allow the rename. A new file gets
// `mode`; a replaced file keeps its own permissions unless `forceMode` is
// set (private files such as settings), and its owner and group where the
// system allows. Before a save, temporaries that killed saves of the same
// file left behind are removed (those whose lock nobody holds). With
// `written`, tells how the file was before and after (see FileWrite), also
// when the save failed.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         unsigned mode = 0644, bool forceMode = false, FileWrite* written = nullptr);
bool WriteFileAtomically(const std::string& path, std::string_view text,
                         unsigned mode = 0644, bool forceMode = false, FileWrite* written = nullptr);

// Removes the temporaries that killed saves of any file left in the folder
// of the file `path` names (links followed as a save follows them), by the
// same rules as a save does beside its own file; the program does this at
// start in the folders of the recently used files.
void RemoveAbandonedSaveTemporariesBeside(const std::string& path);

// The folder part of `path`: "." when it has none, "/" for a file at the root.
std::string ParentFolder(const std::string& path);

// Creates `folder` and any missing folder above it with `mode`. True when it
// exists as a folder afterwards.
bool CreateFolders(const std::string& folder, unsigned mode = 0755);

}  // namespace plat
