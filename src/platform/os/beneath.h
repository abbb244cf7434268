// Writing files below one chosen folder whatever names the outside world
// gives them: names are split into plain parts (no "..", no control
// characters), folders are made one part at a time and nothing is opened
// through a symbolic link, so no name can lead outside the folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Splits `relative` on '/' and '\' into parts, dropping empty and "." parts;
// a name that ends in a separator (or is empty) names "index.htm" there.
// False for a ".." part or a part holding a control character.
bool SplitBeneathPath(std::string_view relative, std::vector<std::string>& parts);

// `folder` + "/" + the parts of `relative`; empty when SplitBeneathPath refuses it.
std::string JoinBeneath(const std::string& folder, std::string_view relative);

// Creates (or truncates) the file `relative` below `folder`, making its
// folders on the way, and returns a descriptor open for writing; -1 when the
// name is refused or a part cannot be made or is a link.
int OpenFileBeneath(const std::string& folder, std::string_view relative);

// Writes `bytes` as the file `relative` below `folder`, through a temporary
// file renamed into place. False when the name is refused or writing fails.
bool WriteFileBeneath(const std::string& folder, std::string_view relative, std::string_view bytes);

}  // namespace plat
