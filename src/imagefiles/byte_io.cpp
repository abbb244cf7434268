#include "imagefiles/byte_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

size_t MemorySource::Read(void* destination, size_t n) {
  const size_t count = std::min(n, bytes_.size() - position_);
  if (count) std::memcpy(destination, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

namespace {

class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {
    struct stat st {};
    if (fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) length_ = static_cast<uint64_t>(st.st_size);
  }
  ~FileSource() override { close(fd_); }
  size_t Read(void* destination, size_t n) override {
    auto* p = static_cast<char*>(destination);
    size_t done = 0;
    while (done < n) {
      const ssize_t got = ::read(fd_, p + done, n - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }
  uint64_t Length() const override { return length_; }

 private:
  int fd_;
  uint64_t length_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<FileSource>(fd);
}

