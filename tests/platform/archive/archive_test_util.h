#pragma once
// Hex helpers and two small serializable classes for the archive tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/archive.h"

namespace archivetest {

inline std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

inline std::vector<uint8_t> Unhex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// A list of strings stored as count + strings.
class Names : public plat::Serializable {
 public:
  std::vector<std::string> items;
  std::string_view ArchiveClassName() const override { return "CStringArray"; }
  void Serialize(plat::Archive& ar) override {
    if (ar.IsStoring()) ar.WriteStringArray(items);
    else items = ar.ReadStringArray();
  }
};

// A one-word record whose schema is chosen per object; it may hold a shared
// reference to another object.
class Tagged : public plat::Serializable {
 public:
  uint16_t value = 0;
  uint16_t schema = 1;
  uint16_t loadedSchema = 0;
  std::shared_ptr<plat::Serializable> next;  // written only when linkNext
  bool linkNext = false;
  std::string_view ArchiveClassName() const override { return "CTagged"; }
  uint16_t ArchiveSchema() const override { return schema; }
  void Serialize(plat::Archive& ar) override;
};

inline plat::ArchiveClassList AllClasses() {
  return {
      {"CStringArray", {0}, [] { return std::make_unique<Names>(); }},
      {"CTagged", {1, 2}, [] { return std::make_unique<Tagged>(); }},
  };
}

inline void Tagged::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteU16(value);
    ar.WriteU8(linkNext ? 1 : 0);
    if (linkNext) ar.WriteObject(next.get());
  } else {
    loadedSchema = ar.GetObjectSchema();
    value = ar.ReadU16();
    linkNext = ar.ReadU8() != 0;
    if (linkNext) next = ar.ReadSharedObject(AllClasses());
  }
}

}  // namespace archivetest
