// RTF import: both runs must agree and stay inside the counted buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "page/engine/rtf_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* source = reinterpret_cast<const char*>(data);
  const int length = static_cast<int>(size);
  RtfConverter converter;
  // With no output buffer this run only yields the length; n leaves out the closing NUL, so the
  // buffers below take n + 1 bytes.
  const int n = RtfToHtml(converter, source, nullptr, length);
  std::vector<char> out(static_cast<size_t>(n) + 1);
  const int written = RtfToHtml(converter, source, out.data(), length);
  if (written != n || out[n] != '\0') __builtin_trap();
  // A third run on the same converter must repeat every byte, NUL included, so state left over
  // from earlier runs shows up.
  std::vector<char> again(static_cast<size_t>(n) + 1);
  RtfToHtml(converter, source, again.data(), length);
  if (std::memcmp(out.data(), again.data(), out.size()) != 0) __builtin_trap();
  return 0;
}
