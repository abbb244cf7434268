// Template and text import: both runs agree; placeholders are answered from the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "page/engine/text_import.h"

namespace {
class EchoPrompter : public TemplatePrompter {
 public:
  // The reply depends on the prompt alone, so both runs get the same one: "ab" is answered "abab",
  // while an empty prompt or one of three characters returns false with the answer already set.
  bool AskText(const std::string& prompt, std::string& answer) override {
    answer = prompt + prompt;
    return prompt.size() % 3 != 0;
  }
  bool AskFile(const std::string& filter, std::string& path) override {
    path = "/f/" + filter;
    return true;
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* source = reinterpret_cast<const char*>(data);
  const int length = static_cast<int>(size);
  EchoPrompter prompter;
  std::vector<std::string> answers;
  // The counting run and the writing run share answers and prompter; a differing length would mean
  // the buffer was sized wrongly.
  const int n = FillTemplateFile(source, nullptr, length, answers, &prompter);
  std::vector<char> out(static_cast<size_t>(n) + 1);
  if (FillTemplateFile(source, out.data(), length, answers, &prompter) != n || out[n] != '\0') __builtin_trap();
  const int t = TextToHtml(source, nullptr, length);
  std::vector<char> text(static_cast<size_t>(t) + 1);
  // Only the length is compared here, not the terminator.
  if (TextToHtml(source, text.data(), length) != t) __builtin_trap();
  return 0;
}
