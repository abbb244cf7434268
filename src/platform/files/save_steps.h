#pragma once
// The steps a save is made of, shared by the save by rename and the save in
// place: descriptors that close themselves, whole writes and copies, synced
// folders, and temporaries whose lock tells whether their save still runs.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat::save_steps {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool WriteAll(int fd, const uint8_t* data, size_t size);

// Copies what remains to be read of `from` to `to` at its position.
bool CopyRest(int from, int to);

// True while `path` is still the name of the file open as `fd`.
bool NamesFile(const std::string& path, int fd);

// Makes the names made or removed in `folder` last through a power cut.
bool SyncFolder(const std::string& folder);

// A new file `folder`/`prefix`XXXXXX (mode 0600) held locked by the returned
// descriptor until it closes; -1 with errno when it cannot be made. The lock
// is what tells a later clean-up that the file's save still runs.
int MakeLockedTemporary(const std::string& folder, const std::string& prefix, std::string* path);

// Removes `path` when it is a regular file of this user that nobody holds
// locked: what a killed save left. A file whose save still runs stays.
void RemoveIfAbandoned(const std::string& path);

}  // namespace plat::save_steps
