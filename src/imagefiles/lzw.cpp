#include "imagefiles/lzw.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxCodes = 4096;

// The one-character strings; padded so a fixed 16-byte copy stays inside.
struct RootChars {
  uint8_t c[256 + 16];
  constexpr RootChars() : c{} {
    for (int i = 0; i < 256; ++i) c[i] = static_cast<uint8_t>(i);
  }
};
constexpr RootChars kRoots;

bool Apart(const uint8_t* a, const uint8_t* b, size_t n) {
  const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  return x + n <= y || y + n <= x;
}

// Every longer string in the code table has been written out once already
// (as the previous string plus one character), so a code is kept as where
// its characters lie, and decoding a code is one copy. With kSubBlocks the
// data are still in their sub-blocks, each led by its length byte.
template <bool kSubBlocks>
size_t Decode(int minCodeSize, const uint8_t* data, size_t size, uint8_t* out, size_t total) {
  if (minCodeSize < 1 || minCodeSize > 8 || total == 0) return 0;
  const uint8_t* source[kMaxCodes];
  uint32_t length[kMaxCodes];
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  for (int i = 0; i < clear; ++i) {
    source[i] = kRoots.c + i;
    length[i] = 1;
  }
  int codeSize = minCodeSize + 1;
  int limit = 1 << codeSize;
  int nextFree = clear + 2;
  bool havePrev = false;
  const uint8_t* prevSource = nullptr;
  size_t prevLength = 0;
  // Noise-like data are mostly one-character codes, written in a loop of
  // their own without the table; elsewhere the two kinds mix too
  // unpredictably for that loop to pay.
  // Each clear code chooses for the codes up to the next one by what the
  // codes since the last one gave: under 1.125 characters a code on average
  // means seven in eight or more of them had one.
  bool rootsMostly = false;
  size_t cycleStart = 0;

  uint64_t bits = 0;
  int bitCount = 0;
  size_t pos = 0, written = 0;
  size_t blockEnd = kSubBlocks ? 0 : size;  // end of the bytes read without a break
  // Makes at least codeSize bits ready; false when the data end first.
  auto refill = [&] {
    if (pos + 8 <= blockEnd) {
      // Bits above bitCount are read again identically next time, so
      // ORing a whole word in is safe.
      uint64_t word;
      std::memcpy(&word, data + pos, 8);
      bits |= word << bitCount;
      pos += (63 - bitCount) >> 3;
      bitCount |= 56;
      return true;
    }
    while (bitCount <= 56) {
      if (pos == blockEnd) {
        // The next sub-block; a zero length or the end of the data ends them.
        if (!kSubBlocks || pos >= size || data[pos] == 0) break;
        blockEnd = std::min(size, pos + 1 + data[pos]);
        ++pos;
        continue;
      }
      bits |= uint64_t{data[pos++]} << bitCount;
      bitCount += 8;
    }
    return bitCount >= codeSize;
  };
  // A new table entry: the previous string and the first character of the
  // one written next.
  auto addEntry = [&] {
    if (!havePrev || nextFree >= kMaxCodes) return;
    source[nextFree] = prevSource;
    length[nextFree] = static_cast<uint32_t>(prevLength + 1);
    if (++nextFree == limit && codeSize < 12) {
      ++codeSize;
      limit <<= 1;
    }
  };
  while (written < total) {
    if (rootsMostly) {
      // A run of one-character codes, never looking at the table; any other
      // code is left for the general steps below.
      while (written < total) {
        if (bitCount < codeSize && !refill()) return written;
        const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
        if (code >= clear) break;
        bits >>= codeSize;
        bitCount -= codeSize;
        addEntry();
        out[written] = static_cast<uint8_t>(code);
        prevSource = out + written;
        prevLength = 1;
        havePrev = true;
        ++written;
      }
      if (written == total) break;
    }
    if (bitCount < codeSize && !refill()) break;
    const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
    bits >>= codeSize;
    bitCount -= codeSize;

    if (static_cast<unsigned>(code - clear) <= 1) {
      if (code == end) break;
      const size_t codesInCycle = static_cast<size_t>(nextFree - clear - 2) + 1;
      rootsMostly = (written - cycleStart) * 8 < codesInCycle * 9;
      cycleStart = written;
      codeSize = minCodeSize + 1;
      limit = 1 << codeSize;
      nextFree = clear + 2;
      havePrev = false;
      continue;
    }
    // Right after a clear code nextFree is clear + 2, so only a root
    // passes; later, code == nextFree is the string not yet in the table.
    if (code >= nextFree && (code != nextFree || !havePrev || nextFree >= kMaxCodes)) break;
    addEntry();
    uint8_t* dst = out + written;
    const uint8_t* src = source[code];
    const size_t len = length[code];
    if (total - written >= len + 16 && Apart(src, dst, 16)) {
      // Whole 16-byte pieces: the bytes written past the string are written
      // over by the next codes, and reading 16 or more bytes behind the
      // writing only ever reads what is already there (a string that
      // repeats its own start included).
      size_t i = 0;
      do {
        std::memcpy(dst + i, src + i, 16);
        i += 16;
      } while (i < len);
      written += len;
    } else {
      const size_t n = std::min(len, total - written);
      for (size_t i = 0; i < n; ++i) dst[i] = src[i];  // near the end, or close behind
      written += n;
    }
    prevSource = dst;
    prevLength = len;
    havePrev = true;
  }
  return written;
}

}  // namespace

size_t LzwDecode(int minCodeSize, const uint8_t* data, size_t size, uint8_t* out, size_t total) {
  return Decode<false>(minCodeSize, data, size, out, total);
}

size_t LzwDecodeSubBlocks(int minCodeSize, const uint8_t* blocks, size_t size, uint8_t* out, size_t total) {
  return Decode<true>(minCodeSize, blocks, size, out, total);
}

LzwEncoder::LzwEncoder(int minCodeSize, std::vector<uint8_t>& out) : out_(out) {
  initBits_ = minCodeSize + 1;
  clearCode_ = 1 << minCodeSize;
  endCode_ = clearCode_ + 1;
  codeSize_ = initBits_;
  maxCode_ = (1 << codeSize_) - 1;
  ClearTable();
  Output(clearCode_);
}

void LzwEncoder::ClearTable() {
  std::memset(keys_, 0, sizeof keys_);
  nextFree_ = clearCode_ + 2;
}

void LzwEncoder::Put(const uint8_t* pixels, size_t count) {
  size_t i = 0;
  if (ent_ < 0 && count > 0) ent_ = pixels[i++];
  int ent = ent_;
  for (; i < count; ++i) {
    const int c = pixels[i];
    // Key 0 marks an empty slot, so stored keys are offset by one.
    const uint32_t key = ((static_cast<uint32_t>(ent) << 8) | static_cast<uint32_t>(c)) + 1;
    uint32_t slot = (key * 2654435761u) >> 19;
    while (true) {
      const uint32_t k = keys_[slot];
      if (k == key) {
        ent = codes_[slot];
        break;
      }
      if (k == 0) {
        Output(ent);
        if (nextFree_ < kMaxCodes) {
          keys_[slot] = key;
          codes_[slot] = static_cast<uint16_t>(nextFree_++);
        } else {
          // A full table starts again; the clear code goes out at the
          // current code size.
          ClearTable();
          Output(clearCode_);
          codeSize_ = initBits_;
          maxCode_ = (1 << codeSize_) - 1;
        }
        ent = c;
        break;
      }
      slot = (slot + 1) & (kTableSize - 1);
    }
  }
  ent_ = ent;
}

void LzwEncoder::Output(int code) {
  bitBuffer_ |= uint64_t(code) << bitCount_;
  bitCount_ += codeSize_;
  while (bitCount_ >= 8) {
    block_[blockLength_++] = static_cast<uint8_t>(bitBuffer_);
    bitBuffer_ >>= 8;
    bitCount_ -= 8;
    if (blockLength_ == 254) FlushBlock();
  }
  // The code size grows once a string code has used up the codes of the
  // current size; clear and end codes never make it grow.
  if (code != clearCode_ && code != endCode_ && nextFree_ > maxCode_) {
    ++codeSize_;
    maxCode_ = codeSize_ >= 12 ? kMaxCodes : (1 << codeSize_) - 1;
    if (codeSize_ > 12) codeSize_ = 12;
  }
}

void LzwEncoder::FlushBlock() {
  if (blockLength_ == 0) return;
  out_.push_back(static_cast<uint8_t>(blockLength_));
  out_.insert(out_.end(), block_, block_ + blockLength_);
  blockLength_ = 0;
}

void LzwEncoder::Finish() {
  if (ent_ >= 0) Output(ent_);
  Output(endCode_);
  if (bitCount_ > 0) {
    block_[blockLength_++] = static_cast<uint8_t>(bitBuffer_);
    bitBuffer_ = 0;
    bitCount_ = 0;
  }
  FlushBlock();
}
