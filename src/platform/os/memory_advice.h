#pragma once
// Advice to the system about blocks of memory a program is about to fill.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace plat {

// The block from `data`, `bytes` long, is about to be written through: the
// system may back it with large pages, so that filling it takes a fault per
// large page instead of one per small page. Blocks too small for a large
// page, and systems without them, are left as they are.
void AdviseLargePages(void* data, size_t bytes);

// Room for `count` elements in `v`, given the advice above. A list that
// has room already grows by half of it at least, as push_back grows it: one
// that grows by a little again and again (per-byte lists of a text being
// typed into) is then copied once in a while, not at every step.
template <class T>
void ReserveWithLargePages(std::vector<T>& v, size_t count) {
  if (count <= v.capacity()) return;
  v.reserve(v.capacity() == 0 ? count : std::max(count, v.capacity() + v.capacity() / 2));
  AdviseLargePages(v.data(), v.capacity() * sizeof(T));
}

}  // namespace plat
