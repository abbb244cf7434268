// The process's private temporary folder and the files made in it. Files
// fetched from the network are written only there.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// A folder of mode 0700 below $TMPDIR (else /tmp), made on first use and
// removed with everything in it when the program ends; empty when it cannot
// be made.
std::string PrivateTempFolder();
// The start of the private folder's name, given by the application before the
// folder is first made ("plat-" when it gives none).
void SetTempFolderPrefix(std::string prefix);

// A new empty file in the private folder named `prefix` plus six characters
// chosen by mkstemp; empty when it cannot be made.
std::string MakeTempFile(std::string_view prefix);

// True when `path` names a file below `folder` (both made absolute, "." and
// ".." resolved, symbolic links of existing parts followed).
bool IsPathInside(const std::string& path, const std::string& folder);

}  // namespace plat
