// Text pasted from any program: through the clipboard and into page text.
// Whatever the bytes (invalid UTF-8, NULs, quotes, characters beyond
// Windows-1252), page text holds only ASCII without NUL, an attribute value
// no bare quote, and plain ASCII passes unchanged.
#include "page_fuzz_support.h"

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>

#include "page/engine/entities.h"
#include "platform/ui/clipboard.h"

namespace {

// Reports which property failed, then stops the run.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "%s:%d: property does not hold\n", __FILE__, line);
  __builtin_trap();
}

void CheckPageText(std::string_view text, std::string_view page, bool inAttribute) {
  for (const char c : page) Check(c > 0);
  if (inAttribute) Check(page.find('"') == std::string_view::npos);
  bool plain = true;
  for (const char c : text) plain = plain && c > 0 && !(inAttribute && c == '"');
  if (plain) Check(page == text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartOffscreenApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The bytes as another program may leave them, and as they come back
  // from the clipboard.
  for (const bool inAttribute : {false, true}) CheckPageText(bytes, UserTextToPageText(bytes, inAttribute), inAttribute);
  Check(plat::SetClipboardText(bytes));
  const auto pasted = plat::GetClipboardText();
  Check(pasted.has_value());
  for (const bool inAttribute : {false, true})
    CheckPageText(*pasted, UserTextToPageText(*pasted, inAttribute), inAttribute);
  return 0;
}
