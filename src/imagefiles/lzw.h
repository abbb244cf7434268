// The LZW code of GIF image data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes the image data (the sub-blocks' contents, joined) into at most
// total pixels. A full code table does not end the data (encoders may send
// the clear code late); an undefined code or the end of the data ends it,
// leaving the remaining pixels as they were. Returns the pixels written.
size_t LzwDecode(int minCodeSize, const uint8_t* data, size_t size, uint8_t* out, size_t total);
// The same from the data sub-blocks as the file holds them (each led by its
// length byte; a zero length, or the end of the bytes, ends them).
size_t LzwDecodeSubBlocks(int minCodeSize, const uint8_t* blocks, size_t size, uint8_t* out, size_t total);

// Encodes pixels as data sub-blocks (254 bytes and a shorter last one,
// without the terminator) appended to out. minCodeSize is 2 to 8.
class LzwEncoder {
 public:
  LzwEncoder(int minCodeSize, std::vector<uint8_t>& out);
  void Put(const uint8_t* pixels, size_t count);
  // Writes the pending string, the end code and the last sub-block.
  void Finish();

 private:
  static constexpr int kTableSize = 8192;  // twice the largest code count
  void Output(int code);
  void ClearTable();
  void FlushBlock();

  std::vector<uint8_t>& out_;
  int initBits_, clearCode_, endCode_;
  int codeSize_, maxCode_, nextFree_;
  int ent_ = -1;
  uint64_t bitBuffer_ = 0;
  int bitCount_ = 0;
  uint8_t block_[255];
  int blockLength_ = 0;
  uint32_t keys_[kTableSize];
  uint16_t codes_[kTableSize];
};
