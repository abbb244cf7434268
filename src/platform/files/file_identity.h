// Which file a path names, however it is named.
#pragma once

#include <string>

namespace plat {

// The same file however it is named (relative, through "..", a link): the
// path made absolute, "." and ".." resolved, the links of its existing part
// followed.
std::string CanonicalPath(const std::string& path);

// True when `path` names a file below `folder` (both as CanonicalPath gives them).
bool IsPathInside(const std::string& path, const std::string& folder);

}  // namespace plat
