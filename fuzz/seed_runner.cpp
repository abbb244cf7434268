// The fuzz targets as tests of the everyday build: a target linked with this
// file instead of libFuzzer runs its LLVMFuzzerTestOneInput once on each file
// of the folders (and each file) its command line names, its seed corpus, as
// libFuzzer runs the files it is given. So every build compiles every target
// and every test run checks its seeds; a finding ends the process as it ends
// a fuzz run (an abort, a trap, a sanitizer report), failing the test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Defined by the targets that set themselves up first.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The files to run, a folder's in name order so that a run is repeatable.
bool AddInputs(const fs::path& named, std::vector<fs::path>& inputs) {
  std::error_code error;
  if (!fs::is_directory(named, error)) {
    if (!fs::is_regular_file(named, error)) return false;
    inputs.push_back(named);
    return true;
  }
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(named, error))
    if (entry.is_regular_file(error)) files.push_back(entry.path());
  if (error) return false;
  std::sort(files.begin(), files.end());
  inputs.insert(inputs.end(), files.begin(), files.end());
  return true;
}

bool ReadInput(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  // A target may add libFuzzer flags of its own to the command line here.
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  // Of libFuzzer's flags only the input bound changes what a target is
  // given: a longer file is cut to it. The others are passed over.
  size_t maxLen = 0;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with("-max_len=")) maxLen = std::strtoul(argv[i] + 9, nullptr, 10);
    if (arg.starts_with("-")) continue;
    if (!AddInputs(argv[i], inputs)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
  }
  // A target without seeds would pass while running nothing.
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs: name seed files or folders\n");
    return 1;
  }
  std::vector<uint8_t> bytes;
  for (const fs::path& input : inputs) {
    if (!ReadInput(input, bytes)) {
      std::fprintf(stderr, "cannot read %s\n", input.c_str());
      return 1;
    }
    if (maxLen > 0 && bytes.size() > maxLen) bytes.resize(maxLen);
    std::fprintf(stderr, "Running: %s\n", input.c_str());
    // An exact-size copy, so that a read past the input is caught under the
    // sanitizers, as libFuzzer gives it.
    const std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    LLVMFuzzerTestOneInput(copy.get(), bytes.size());
  }
  std::fprintf(stderr, "Executed %zu inputs\n", inputs.size());
  return 0;
}
