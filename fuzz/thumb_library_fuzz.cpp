// Feeds arbitrary bytes to the library file reader: every outcome must be a
// clean success or failure, a loaded library holds arrays of one length,
// and what loads must store and load again to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "library/thumb_library.h"

namespace {

void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "thumbnail library fuzz check failed at line %d\n", line);
  std::abort();
}

bool Load(std::vector<uint8_t> bytes, ThumbLibrary& lib, int& x, int& y) {
  return plat::LoadFromBytes(std::move(bytes), [&](plat::Archive& ar) { LoadThumbLibrary(ar, lib, x, y); });
}

std::vector<uint8_t> Store(const ThumbLibrary& lib, int x, int y) {
  std::vector<uint8_t> out;
  Check(plat::StoreToBytes([&](plat::Archive& ar) { StoreThumbLibrary(ar, lib, x, y); }, &out));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ThumbLibrary lib;
  int x = 0, y = 0;
  if (!Load(std::vector<uint8_t>(data, data + size), lib, x, y)) return 0;
  Check(lib.Consistent());
  for (int i = 0; i < lib.Count(); ++i) Check(lib.m_ItemX[i] == ClampThumbPosition(lib.m_ItemX[i]));
  const std::vector<uint8_t> stored = Store(lib, x, y);
  ThumbLibrary again;
  int x2 = 0, y2 = 0;
  Check(Load(stored, again, x2, y2));
  Check(Store(again, x2, y2) == stored);
  return 0;
}
