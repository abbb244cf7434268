#pragma once
// Bounds the inputs of a target whose cost grows with the input's size.
// libFuzzer otherwise grows inputs up to its 4 KB default or the largest
// seed, and every byte past what reaches new code only costs time.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Adds -max_len=<maxLen> to the command line unless it names one already.
// libFuzzer reads its flags after LLVMFuzzerInitialize, which may replace
// argc and argv for this.
inline void DefaultMaxLen(int* argc, char*** argv, size_t maxLen) {
  for (int i = 1; i < *argc; ++i)
    if (std::string_view((*argv)[i]).starts_with("-max_len=")) return;
  static std::string flag;
  static std::vector<char*> args;
  flag = "-max_len=" + std::to_string(maxLen);
  args.assign(*argv, *argv + *argc);
  args.push_back(flag.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}
