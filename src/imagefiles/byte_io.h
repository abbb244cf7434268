// Where image readers take their bytes from and where writers put them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Copies up to n bytes; fewer only at the end of the data (or on an error).
  virtual size_t Read(void* destination, size_t n) = 0;
  // Total length of the data, for checking declared sizes before use.
  virtual uint64_t Length() const = 0;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t Read(void* destination, size_t n) override;
  uint64_t Length() const override { return bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

// A file opened for reading; null when it cannot be opened.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path);

// Little-endian helpers for building file images.
inline void PutU8(std::vector<uint8_t>& out, unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
inline void PutU16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) { return GetU16(p) | (uint32_t{GetU16(p + 2)} << 16); }
