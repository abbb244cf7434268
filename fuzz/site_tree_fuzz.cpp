// Feeds arbitrary bytes to the site tree file reader: every outcome must be
// a clean success or failure, a loaded tree names only lists it holds, and
// what loads must store and load again to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "site/site_tree.h"

namespace {

void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "site tree fuzz check failed at line %d\n", line);
  std::abort();
}

bool Load(std::vector<uint8_t> bytes, SiteTree& tree) {
  return plat::LoadFromBytes(std::move(bytes), [&](plat::Archive& ar) { LoadSiteTree(ar, tree); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SiteTree tree;
  if (!Load(std::vector<uint8_t>(data, data + size), tree)) return 0;
  for (const auto& [key, index] : tree.m_mapPageLinks) {
    Check(tree.Links(key) != nullptr);
    Check(tree.Kinds(key) != nullptr);
  }
  std::vector<uint8_t> stored;
  Check(plat::StoreToBytes([&](plat::Archive& ar) { StoreSiteTree(ar, tree); }, &stored));
  SiteTree again;
  Check(Load(stored, again));
  std::vector<uint8_t> storedAgain;
  Check(plat::StoreToBytes([&](plat::Archive& ar) { StoreSiteTree(ar, again); }, &storedAgain));
  Check(storedAgain == stored);
  return 0;
}
