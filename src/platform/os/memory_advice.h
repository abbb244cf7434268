#pragma once
// Advice to the system about blocks of memory a program is about to fill.

#include <cstddef>
#include <vector>

namespace plat {

// The block from `data`, `bytes` long, is about to be written through: the
// system may back it with large pages, so that filling it takes a fault per
// large page instead of one per small page. Blocks too small for a large
// page, and systems without them, are left as they are.
void AdviseLargePages(void* data, size_t bytes);

// Room for `count` elements in `v`, given the advice above.
template <class T>
void ReserveWithLargePages(std::vector<T>& v, size_t count) {
  v.reserve(count);
  AdviseLargePages(v.data(), v.capacity() * sizeof(T));
}

}  // namespace plat
