// Packed DIBs arrive on the clipboard from any program.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ui/clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> dib(data, data + size);
  if (auto image = plat::ImageFromDib(dib)) {
    // What was read must write back and read again the same.
    auto again = plat::ImageFromDib(plat::DibFromImage(*image));
    if (!again || again->bgrRows != image->bgrRows) __builtin_trap();
  }
  return 0;
}
