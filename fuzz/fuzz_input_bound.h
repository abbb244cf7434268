#pragma once
// Flags a target passes to libFuzzer unless its command line names them:
// an input bound for a target whose cost grows with the input's size (else
// libFuzzer grows inputs up to its 4 KB default or the largest seed, and
// every byte past what reaches new code only costs time), and the like.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Adds <flag><value> (flag as "-max_len=") to the command line unless it
// names that flag already. libFuzzer reads its flags after
// LLVMFuzzerInitialize, which may replace argc and argv for this.
inline void DefaultFlag(int* argc, char*** argv, std::string_view flag, const std::string& value) {
  for (int i = 1; i < *argc; ++i)
    if (std::string_view((*argv)[i]).starts_with(flag)) return;
  static std::deque<std::string> added;  // a deque: earlier flags stay where they are
  static std::vector<char*> args;
  added.push_back(std::string(flag) + value);
  std::vector<char*> next(*argv, *argv + *argc);  // *argv may be args itself
  next.push_back(added.back().data());
  next.push_back(nullptr);
  args = std::move(next);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}

inline void DefaultMaxLen(int* argc, char*** argv, size_t maxLen) {
  DefaultFlag(argc, argv, "-max_len=", std::to_string(maxLen));
}
