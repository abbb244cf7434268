#pragma once
// The scratch folder of a fuzz target: made once, below $TMPDIR (else /tmp),
// and removed with everything in it when the run ends (libFuzzer leaves
// through exit(), so atexit handlers run; a crash keeps it for a look).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

inline const std::string& FuzzTempFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/pvfuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    static std::string made;
    made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return pattern;
  }();
  return folder;
}

// Writes `bytes` to `name` in the scratch folder and returns its path.
inline std::string WriteFuzzFile(std::string_view name, const uint8_t* data, size_t size) {
  const std::string path = FuzzTempFolder() + "/" + std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}
