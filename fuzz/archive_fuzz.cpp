// Feeds arbitrary bytes to the archive reader through the layouts the
// program's files use; every outcome must be a clean success or failure.
// What loads must store and load again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/archive.h"

namespace {

class Words : public plat::Serializable {
 public:
  std::vector<uint16_t> words;
  std::string_view ArchiveClassName() const override { return "CWordArray"; }
  void Serialize(plat::Archive& ar) override {
    if (ar.IsStoring()) ar.WriteWordArray(words);
    else words = ar.ReadWordArray();
  }
};

plat::ArchiveClassList Classes();

// Holds every shared object of one run; nodes point at each other weakly, so
// reference cycles in the input cannot leak.
std::vector<std::shared_ptr<plat::Serializable>> g_pool;

// A list of strings, followed by a nested object (which may be a reference
// to one read earlier).
class Node : public plat::Serializable {
 public:
  std::vector<std::string> names;
  std::weak_ptr<plat::Serializable> child;
  std::string_view ArchiveClassName() const override { return "CNode"; }
  uint16_t ArchiveSchema() const override { return 1; }
  void Serialize(plat::Archive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteStringArray(names);
      ar.WriteObject(child.lock().get());
    } else {
      names = ar.ReadStringArray();
      std::shared_ptr<plat::Serializable> read = ar.ReadSharedObject(Classes());
      g_pool.push_back(read);
      child = read;
    }
  }
};

plat::ArchiveClassList Classes() {
  return {
      {"CWordArray", {0}, [] { return std::make_unique<Words>(); }},
      {"CNode", {1}, [] { return std::make_unique<Node>(); }},
  };
}

// A library-like record: string arrays, word arrays, blocks, integers.
void ReadRecord(plat::Archive& a) {
  const std::vector<std::string> paths = a.ReadStringArray();
  a.ReadWordArray();
  a.ReadString();
  for (size_t i = 0; i < paths.size(); ++i) a.ReadBytes(16);
  a.ReadI32();
  a.ReadDouble();
}

// Objects until the end; reloading what was stored must give the same bytes.
void ReadObjects(const uint8_t* data, size_t size) {
  std::vector<std::shared_ptr<plat::Serializable>> objects;
  const bool ok = plat::LoadFromBytes(std::vector<uint8_t>(data, data + size), [&](plat::Archive& a) {
    const uint32_t count = a.ReadCount(2);
    for (uint32_t i = 0; i < count; ++i) objects.push_back(a.ReadSharedObject(Classes()));
  });
  if (!ok) return;
  std::vector<uint8_t> first, second;
  auto store = [&](plat::Archive& a) {
    a.WriteCount(static_cast<uint32_t>(objects.size()));
    for (auto& o : objects) a.WriteObject(o.get());
  };
  if (!plat::StoreToBytes(store, &first)) abort();
  objects.clear();
  if (!plat::LoadFromBytes(first, [&](plat::Archive& a) {
        const uint32_t count = a.ReadCount(2);
        for (uint32_t i = 0; i < count; ++i) objects.push_back(a.ReadSharedObject(Classes()));
      }))
    abort();
  if (!plat::StoreToBytes(store, &second) || first != second) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::LoadFromBytes(std::vector<uint8_t>(data, data + size), ReadRecord);
  plat::LoadFromBytes(std::vector<uint8_t>(data, data + size), [](plat::Archive& a) {
    while (!a.AtEnd()) a.ReadObject(Classes());
  });
  ReadObjects(data, size);
  g_pool.clear();
  return 0;
}
