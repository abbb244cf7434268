// The process's private temporary folder and the files made in it. Files
// fetched from the network are written only there.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// A folder of mode 0700 below $TMPDIR (else /tmp), made on first use and
// removed with everything in it when the program ends; empty when it cannot
// be made. While the process lives it holds a lock on a file inside, which
// tells other runs the folder is in use.
std::string PrivateTempFolder();

// The start of the private folder's name, given by the application before the
// folder is first made ("plat-" when it gives none).
void SetTempFolderPrefix(std::string prefix);

// Removes the private folders that earlier runs left behind when they were
// killed: this user's own, named as this program names them, whose lock
// nobody holds any more. Folders in use are left alone.
void RemoveStaleTempFolders();

// A new empty file in the private folder named `prefix` plus six characters
// chosen by mkstemp; empty when it cannot be made.
std::string MakeTempFile(std::string_view prefix);

// A new empty folder of mode 0700 inside the private folder, named `prefix`
// plus six characters; empty when it cannot be made.
std::string MakeTempSubfolder(const std::string& prefix);

}  // namespace plat
