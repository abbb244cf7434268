/*
 * Gives image readers one way to pull bytes, from a span in memory or from an open file that is
 * closed with its source.
 */
#include "imagefiles/byte_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/files/whole_file.h"

size_t MemorySource::Read(void* destination, size_t n) {
  // position_ never passes the end, so the subtraction cannot wrap: 10 bytes with 8 consumed and n
  // = 5 give 2.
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
    // Anything but a regular file keeps length 0, which ReadBmp refuses.
    if (fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) length_ = static_cast<uint64_t>(st.st_size);
  }
  ~FileSource() override { close(fd_); }
  size_t Read(void* destination, size_t n) override { return plat::ReadUpTo(fd_, destination, n); }
  uint64_t Length() const override { return length_; }

 private:
  int fd_;
  uint64_t length_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) {
  const int fd = plat::OpenRegularFile(path);
  if (fd < 0) return nullptr;
  return std::make_unique<FileSource>(fd);
}

