/*
 * Writes a WAV header and stretches the file to its full length, and reads this process's read
 * counter from procfs for comparing before and after a call.
 */
#include "support/sound_files.h"

#include <fstream>
#include <stdexcept>

namespace pvtest {

void WriteSilentWav(const std::filesystem::path& path, uint64_t dataBytes, uint64_t emptyChunks) {
  std::string head;
  auto u32 = [&head](uint64_t v) { for (int i = 0; i < 4; ++i) head += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto u16 = [&head](unsigned v) { head += static_cast<char>(v & 0xFF); head += static_cast<char>(v >> 8); };
  head += "RIFF";
  // The RIFF size leaves out its own 8-byte header. With 16000 data bytes and no junk chunks it is
  // 4 + 24 + 8 + 16000 = 16036, in a file of 16044 bytes.
  u32(4 + emptyChunks * 8 + 24 + 8 + dataBytes);
  head += "WAVE";
  std::string junk = "junk";
  junk.append(4, '\0');
  std::string chunks;
  chunks.reserve(static_cast<size_t>(emptyChunks) * 8);
  for (uint64_t i = 0; i < emptyChunks; ++i) chunks += junk;
  head += chunks;
  head += "fmt ";
  u32(16);
  u16(1);        // PCM
  u16(1);        // mono
  u32(8000);
  u32(16000);    // bytes per second
  u16(2);        // block align
  u16(16);       // bits per sample
  head += "data";
  u32(dataBytes);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
  // The stream is closed by now, so the header is on file before it grows; the added bytes read as
  // zeros.
  std::filesystem::resize_file(path, head.size() + dataBytes);
}

uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  throw std::runtime_error("no rchar in /proc/self/io");
}

}  // namespace pvtest
