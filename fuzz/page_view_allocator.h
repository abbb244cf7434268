#pragma once
// AddressSanitizer's allocator settings for the page-view targets, which the
// environment's ASAN_OPTIONS still override key by key. Both leave every
// check in place; they cut the allocator's memory traffic, which took a
// quarter of these targets' CPU (half of the frames target's):
// - quarantine_size_mb=16 (default 256): a freed block stays poisoned, so a
//   use after free is caught, until 16 MB of later frees push it out. An
//   input here frees under 7 MB (about 50 KB on average), so a use after
//   free inside one input is caught as before, and one across inputs (a
//   pointer left in the reused view) for a hundred inputs or more. A 256 MB
//   quarantine keeps a working set far larger than the caches: each
//   allocation then took a cold block and, often, a page fault.
// - allocator_release_to_os_interval_ms=-1 (default 5 s): freed pages stay
//   with the process instead of being handed back and faulted in again;
//   the process keeps its largest footprint (under 250 MB here).
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1";
}
