#pragma once
// Saves that write a file in place (a file with other names, a file in a
// folder the user may not write), and the return of a file such a save left
// unfinished when the program was killed or the power went.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

// The private folder where a save in place keeps the old content of its file
// until the new content is on disk; made on first use. The application gives
// it at start.
void SetKeptCopyFolder(std::string folder);

// Writes `bytes` over the content of the existing regular file `path` (a
// name that is no link). Its old content is first copied to the kept-copy
// folder and synced; a failed write puts it back, and the copy goes once the
// new content is on disk. A crash at any moment thus leaves either the new
// content or, through RestoreInterruptedSave, the old. With `forceMode` the
// file gets `mode`; otherwise it keeps its own.
bool WriteInPlace(const std::string& path, std::span<const uint8_t> bytes, bool forceMode, unsigned mode);

// When a save in place of the file `path` names (under this or another of its
// names) was cut off, puts the file back as it was before that save and
// returns true. A copy whose save still runs in a living process is left.
bool RestoreInterruptedSave(const std::string& path);

// The same for every file a cut-off save left behind, at start: the paths of
// the files put back.
std::vector<std::string> RestoreInterruptedSaves();

}  // namespace plat
