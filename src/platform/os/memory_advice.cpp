#include "platform/os/memory_advice.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace plat {

void AdviseLargePages(void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  const auto start = reinterpret_cast<uintptr_t>(data);
  // Only whole large pages inside the block: the advice covers what lies
  // around it too, and a block of the heap shares its pages with others.
  const uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t last = (start + bytes) & ~(kLargePage - 1);
  if (last <= first) return;
  madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);  // a refusal changes nothing
#else
  (void)data, (void)bytes;
#endif
}

std::future<std::unique_ptr<char[]>> MakeWrittenBlockAsync(size_t bytes) {
  return std::async(std::launch::async, [bytes] {
    auto block = std::make_unique_for_overwrite<char[]>(bytes);
    AdviseLargePages(block.get(), bytes);
    std::memset(block.get(), 0, bytes);
    return block;
  });
}

std::future<std::vector<std::vector<int>>> MakeWrittenListsAsync(std::vector<size_t> rooms) {
  return std::async(std::launch::async, [rooms = std::move(rooms)] {
    std::vector<std::vector<int>> lists(rooms.size());
    for (size_t i = 0; i < rooms.size(); ++i) lists[i].assign(rooms[i], 0), lists[i].clear();
    return lists;
  });
}

}  // namespace plat
