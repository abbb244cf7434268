// Hand-made GIF files for the reader's tables of cases: every block is
// written here byte by byte, and image data come from a plain reference
// LZW encoder that can also hold back its clear code.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gifdata {

using Bytes = std::vector<uint8_t>;

// Codes with their bit sizes, packed least significant bit first.
Bytes PackCodes(const std::vector<std::pair<int, int>>& codes);
// Data sub-blocks of at most 255 bytes and the zero terminator.
Bytes SubBlocks(const Bytes& data);
// A straightforward LZW encoder. With deferClear the encoder keeps sending
// 12-bit codes once the table is full instead of a clear code.
Bytes ReferenceLzw(const Bytes& pixels, int minCodeSize, bool deferClear = false);

struct ImageBlock {
  int left = 0, top = 0, width = 1, height = 1;
  bool interlace = false;
  std::vector<uint32_t> localColors;  // 0xRRGGBB; size a power of two, or empty
  Bytes pixels;                       // in file order
  int minCodeSize = 8;
  bool deferClear = false;
  Bytes rawData;  // when not empty: used as the LZW data instead of pixels
};

class Builder {
 public:
  Builder(int width, int height, std::vector<uint32_t> globalColors, std::string version = "89a",
          int background = 0);
  Builder& Control(int disposal, int delay, int transparent, bool userInput = false);
  Builder& Loop(int count);
  Builder& Comment(const std::string& text);
  Builder& Image(const ImageBlock& image);
  Builder& Raw(const Bytes& bytes);
  Bytes Finish(bool trailer = true);

 private:
  Bytes out_;
};

}  // namespace gifdata
