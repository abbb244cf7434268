#pragma once
// Advice to the system about blocks of memory a program is about to fill.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <future>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace plat {

// The block from `data`, `bytes` long, is about to be written through: the
// system may back it with large pages, so that filling it takes a fault per
// large page instead of one per small page. Blocks too small for a large
// page, and systems without them, are left as they are.
void AdviseLargePages(void* data, size_t bytes);

// A block of `bytes`, every memory page of it written once, made on another
// thread. A block of megabytes written for the first time faults its pages
// in one by one; one made ahead of the moment it is filled costs that
// moment only the copy.
std::future<std::unique_ptr<char[]>> MakeWrittenBlockAsync(size_t bytes);
// Empty lists with room for `rooms[i]` entries each, every memory page of
// them written once, made on another thread the same way.
std::future<std::vector<std::vector<int>>> MakeWrittenListsAsync(std::vector<size_t> rooms);

// Room for `count` elements in `v`, given the advice above. A list that
// has room already grows by half of it at least, as push_back grows it: one
// that grows by a little again and again (per-byte lists of a text being
// typed into) is then copied once in a while, not at every step.
template <class T, class Allocator>
void ReserveWithLargePages(std::vector<T, Allocator>& v, size_t count) {
  if (count <= v.capacity()) return;
  v.reserve(v.capacity() == 0 ? count : std::max(count, v.capacity() + v.capacity() / 2));
  AdviseLargePages(v.data(), v.capacity() * sizeof(T));
}

// Room for `count` entries in `v`, every memory page of it written once
// now; the entries it holds stay. A list first filled inside a key would
// fault its fresh pages in one by one there, each a trip to the system.
template <class T, class Allocator>
void ReserveWritten(std::vector<T, Allocator>& v, size_t count) {
  if (count <= v.capacity()) return;
  const size_t held = v.size();
  v.resize(count);
  v.resize(held);
}

// The size a list of `capacity` reserved grows to when it must hold
// `needed` entries: within the room reserved, a step at a time, so that a
// layout in slices writes its fresh memory a little in each slice, not tens
// of megabytes in the slice (and the key behind it) that crosses the next
// size; past that room, `beyond`.
inline size_t SizeWithinReservedRoom(size_t needed, size_t capacity, size_t beyond) {
  constexpr size_t kStep = 64 * 1024;
  return needed <= capacity ? std::min(capacity, needed + kStep) : beyond;
}

// Lists as long as a page's text, whose entries start at zero: their
// memory comes zeroed from the system (calloc), and growing them writes
// nothing, so a page is touched only where a walk writes it, not all at once
// before the first screen of a long text is laid out. An entry a list held
// and dropped is not zeroed again: such lists only grow.
template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) noexcept { std::free(p); }
  // A new entry keeps the zeros it has.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};
template <class T>
using ZeroedList = std::vector<T, ZeroedAllocator<T>>;

}  // namespace plat
