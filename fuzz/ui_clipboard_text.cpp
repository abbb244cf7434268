// Text pasted from any program: through the clipboard and into page text.
// Whatever the bytes (invalid UTF-8, NULs, quotes, characters beyond
// Windows-1252), page text holds what each place allows (see CheckPageText).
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

// Page text holds only ASCII without NUL; where user text may hold no markup
// (an attribute value, a field's contents) no '<' or '>', in an attribute
// value no bare quote; plain ASCII without those passes unchanged.
void CheckPageText(std::string_view text, std::string_view page, PageTextPlace place) {
  const bool markup = place == PageTextPlace::kText;
  const bool attribute = place == PageTextPlace::kAttributeValue;
  for (const char c : page) {
    Check(c > 0);
    if (!markup) Check(c != '<' && c != '>');
    if (attribute) Check(c != '"');
  }
  bool plain = true;
  for (const char c : text)
    plain = plain && c > 0 && (markup || (c != '<' && c != '>' && c != '&')) && !(attribute && c == '"');
  if (plain) Check(page == text);
}

constexpr PageTextPlace kPlaces[] = {PageTextPlace::kText, PageTextPlace::kAttributeValue,
                                     PageTextPlace::kFieldText};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  StartOffscreenApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The bytes as another program may leave them, and as they come back
  // from the clipboard.
  for (const PageTextPlace place : kPlaces) CheckPageText(bytes, UserTextToPageText(bytes, place), place);
  Check(plat::SetClipboardText(bytes));
  const auto pasted = plat::GetClipboardText();
  Check(pasted.has_value());
  for (const PageTextPlace place : kPlaces) CheckPageText(*pasted, UserTextToPageText(*pasted, place), place);
  return 0;
}
