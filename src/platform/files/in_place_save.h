#pragma once
// Saves that write a file in place (a file with other names, a file in a
// folder the user may not write), and the return of a file such a save left
// unfinished when the program was killed or the power went.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/files/file_identity.h"

namespace plat {

// The private folder where a save in place keeps the old content of its file
// until the new content is on disk; made on first use. The application gives
// it at start.
void SetKeptCopyFolder(std::string folder);

// The folder where a kept copy goes, for the user to find, when it cannot
// be put back; the folder that holds the kept-copy folder unless given. The
// application gives the folder its file dialogs start in.
void SetRecoveredCopyFolder(std::string folder);

// Writes `bytes` over the content of the existing regular file `path` (a
// name that is no link). Its old content is first copied to the kept-copy
// folder and synced, with a fingerprint of the new content; a failed write
// puts it back, and the copy goes once the new content is on disk. A crash
// at any moment thus leaves either the new content or, through
// RestoreInterruptedSave, the old. With `forceMode` the file gets `mode`;
// otherwise it keeps its own. `written`, when given, tells how the file was
// before and after, put back or not.
bool WriteInPlace(const std::string& path, std::span<const uint8_t> bytes, bool forceMode, unsigned mode,
                  FileWrite* written = nullptr);

// What became of the copy a cut-off save in place kept of a file.
struct KeptCopyOutcome {
  enum What {
    kPutBack,       // the file was as the cut-off save left it: it is whole again
    kChangedSince,  // something else wrote the file since: it was left as it is
    kFileGone,      // the file was removed, or replaced by another file
  };
  What what = kPutBack;
  std::string path;    // the file the copy was kept of
  std::string keptAt;  // where the old content now is, when not put back
  bool operator==(const KeptCopyOutcome&) const = default;
};

// Settles the copies cut-off saves in place kept of the file `path` names
// (under this or another of its names): while the file is as such a save
// left it, it is put back as it was before that save; otherwise nothing is
// written over it and the copy moves to the recovered-copy folder (a file
// named after the page). Either way the copy leaves the kept-copy folder; a
// copy whose save still runs in a living process is left.
std::vector<KeptCopyOutcome> RestoreInterruptedSave(const std::string& path);

// The same for every copy in the kept-copy folder, at start: a copy whose
// file is gone or replaced also moves to the recovered-copy folder.
std::vector<KeptCopyOutcome> RestoreInterruptedSaves();

// Before a save writes over the file `path`: its kept copies are settled as
// RestoreInterruptedSave does, so that a file has one kept copy at most.
// The copies moved to the recovered-copy folder are remembered for
// TakeCopiesRecoveredBySaves. True when the file was put back.
bool SettleKeptCopiesBeforeSave(const std::string& path);

// The copies saves moved to the recovered-copy folder since the last call,
// each given once: the user is to be told.
std::vector<KeptCopyOutcome> TakeCopiesRecoveredBySaves();

}  // namespace plat
