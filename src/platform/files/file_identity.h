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

// One version of a file on disk, links followed: which file it is (its
// device and number, the same under every name of the file and across a
// rename) and what it holds as far as the system tells (size and time of
// the last change).
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0, size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
  // Both name one file, whatever its content.
  bool SameFile(const FileStamp& other) const {
    return exists && other.exists && device == other.device && inode == other.inode;
  }
};
// The stamp of the file `path` names now; `exists` false when there is none.
FileStamp StampOfFile(const std::string& path);
// The stamp of the file open as `fd`.
FileStamp StampOfOpenFile(int fd);

// What one write of the program's own did to a file: the file as the write
// found it, and as the write left it (written, or put back after a
// failure). Whoever keeps a file's state as read takes `after` as read only
// when `before` was that state (Document::NoteOwnWrite): the program's own
// writes never count as a change on disk, and another program's change made
// before them still does.
struct FileWrite {
  FileStamp before, after;
};

}  // namespace plat
