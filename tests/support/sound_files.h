// Sound files of any length for tests, and how many bytes this process has
// read from files so far (to show what a call reads).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace pvtest {

// A mono 16-bit 8 kHz WAV file whose data chunk holds `dataBytes` of
// silence, preceded by `emptyChunks` empty "junk" chunks; the silence is
// not written (the file is sparse), so a long sound costs no time to make.
void WriteSilentWav(const std::filesystem::path& path, uint64_t dataBytes, uint64_t emptyChunks = 0);

// The bytes this process has read through read calls so far (rchar of
// /proc/self/io).
uint64_t BytesReadSoFar();

}  // namespace pvtest
