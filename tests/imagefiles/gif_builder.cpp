/*
 * Builds GIF files in memory for tests that need a say in each block. The Builder constructor
 * writes the signature, screen descriptor and global colours; the chained calls append their
 * blocks to out_ in the order they are made, and Finish returns the bytes. That order is not
 * checked, so Control has to come right before the Image it describes. Pixels become codes with
 * bit sizes in ReferenceLzw, which has PackCodes turn them into bytes, and Image has SubBlocks cut
 * those up.
 */
#include "gif_builder.h"

#include <map>

namespace gifdata {

namespace {

void Put16(Bytes& out, int v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The smallest size of at least 1 bit that holds the entries: 5 entries need 3 bits. PutColors
// adds no filler, so tables must hold a power of two, at least 2, to match the size stated in the
// file.
int TableBits(size_t entries) {
  int bits = 1;
  while ((size_t{1} << bits) < entries) ++bits;
  return bits;
}

void PutColors(Bytes& out, const std::vector<uint32_t>& colors) {
  for (uint32_t c : colors) out.insert(out.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
}

}  // namespace

Bytes PackCodes(const std::vector<std::pair<int, int>>& codes) {
  Bytes out;
  uint64_t bits = 0;
  int count = 0;
  for (auto [code, size] : codes) {
    // At most 7 bits are left over from the code before. Codes 4, 1 and 5 of 3 bits each add up to
    // 4 + 8 + 320 = 0x14C and come out as 0x4C, 0x01.
    bits |= uint64_t(code) << count;
    count += size;
    while (count >= 8) {
      out.push_back(uint8_t(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) out.push_back(uint8_t(bits));
  return out;
}

Bytes SubBlocks(const Bytes& data) {
  Bytes out;
  // 300 bytes become blocks of 255 and 45; empty data gives the terminator alone.
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    out.push_back(uint8_t(n));
    out.insert(out.end(), data.begin() + i, data.begin() + i + n);
  }
  out.push_back(0);
  return out;
}

Bytes ReferenceLzw(const Bytes& pixels, int minCodeSize, bool deferClear) {
  const int clear = 1 << minCodeSize, end = clear + 1;
  std::vector<std::pair<int, int>> codes;
  std::map<std::pair<int, int>, int> table;
  int nextFree = clear + 2;    // the encoder's next code
  int emittedSinceClear = 0;  // the decoder adds an entry for every code but the first
  auto size = [&] {
    // A code's width must be the one the decoder expects, and the decoder's table lags behind the
    // encoder's. With minCodeSize 2 the first free code is 6; after three codes the decoder has
    // added 6 and 7, its next is 8, and the fourth code is written with 4 bits.
    const int decoderNext = std::min(4096, clear + 2 + std::max(0, emittedSinceClear - 1));
    int bits = minCodeSize + 1;
    while (bits < 12 && decoderNext >= (1 << bits)) ++bits;
    return bits;
  };
  auto emit = [&](int code) {
    codes.push_back({code, size()});
    ++emittedSinceClear;
  };
  codes.push_back({clear, minCodeSize + 1});
  int ent = -1;
  for (uint8_t c : pixels) {
    if (ent < 0) {
      ent = c;
      continue;
    }
    auto it = table.find({ent, c});
    if (it != table.end()) {
      ent = it->second;
      continue;
    }
    emit(ent);
    if (nextFree < 4096) {
      table[{ent, c}] = nextFree++;
    } else if (!deferClear) {
      // The clear code still has the old width, so it is sized before the count is reset. When
      // clears are deferred the full table stays in use and the width stays at 12.
      codes.push_back({clear, size()});
      table.clear();
      nextFree = clear + 2;
      emittedSinceClear = 0;
    }
    ent = c;
  }
  if (ent >= 0) emit(ent);
  codes.push_back({end, size()});
  return PackCodes(codes);
}

Builder::Builder(int width, int height, std::vector<uint32_t> globalColors, std::string version, int background) {
  out_.insert(out_.end(), {'G', 'I', 'F'});
  out_.insert(out_.end(), version.begin(), version.end());
  Put16(out_, width);
  Put16(out_, height);
  // 0x80 announces a table and the low three bits hold its size in bits less one, so 256 colours
  // give 0xF7.
  out_.push_back(globalColors.empty() ? 0 : uint8_t(0x80 | 0x70 | (TableBits(globalColors.size()) - 1)));
  out_.push_back(uint8_t(background));
  out_.push_back(0);
  PutColors(out_, globalColors);
}

Builder& Builder::Control(int disposal, int delay, int transparent, bool userInput) {
  out_.insert(out_.end(), {0x21, 0xF9, 0x04});
  // Disposal 2 with a transparent index gives 8 + 1 = 9.
  out_.push_back(uint8_t((disposal << 2) | (userInput ? 2 : 0) | (transparent >= 0 ? 1 : 0)));
  Put16(out_, delay);
  out_.push_back(uint8_t(transparent >= 0 ? transparent : 0));
  out_.push_back(0);
  return *this;
}

Builder& Builder::Loop(int count) {
  out_.insert(out_.end(), {0x21, 0xFF, 0x0B});
  for (char c : std::string("NETSCAPE2.0")) out_.push_back(uint8_t(c));
  out_.insert(out_.end(), {0x03, 0x01});
  Put16(out_, count);
  out_.push_back(0);
  return *this;
}

Builder& Builder::Comment(const std::string& text) {
  out_.insert(out_.end(), {0x21, 0xFE});
  const Bytes blocks = SubBlocks(Bytes(text.begin(), text.end()));
  out_.insert(out_.end(), blocks.begin(), blocks.end());
  return *this;
}

Builder& Builder::Image(const ImageBlock& image) {
  out_.push_back(0x2C);
  Put16(out_, image.left);
  Put16(out_, image.top);
  Put16(out_, image.width);
  Put16(out_, image.height);
  uint8_t packed = image.interlace ? 0x40 : 0;
  if (!image.localColors.empty()) packed |= uint8_t(0x80 | (TableBits(image.localColors.size()) - 1));
  out_.push_back(packed);
  PutColors(out_, image.localColors);
  out_.push_back(uint8_t(image.minCodeSize));
  const Bytes data =
      image.rawData.empty() ? ReferenceLzw(image.pixels, image.minCodeSize, image.deferClear) : image.rawData;
  const Bytes blocks = SubBlocks(data);
  out_.insert(out_.end(), blocks.begin(), blocks.end());
  return *this;
}

Builder& Builder::Raw(const Bytes& bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes Builder::Finish(bool trailer) {
  // The trailer goes into out_ itself, so a second call would add another one.
  if (trailer) out_.push_back(0x3B);
  return out_;
}

}  // namespace gifdata
