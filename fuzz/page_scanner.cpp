// Walks arbitrary text as the layout does: tokens, tags, attributes, entities.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "page/engine/entities.h"
#include "page/engine/page_record.h"
#include "page/engine/path_translation.h"
#include "page/engine/tag_scanner.h"
#include "platform/os/cp1252.h"

namespace {

// What DecodeEntityAt may return: 0 (nothing to draw), a Windows-1252 code,
// or a code point of 256 or more that Windows-1252 has no code for (never a
// surrogate).
bool IsEntityCode(int code) {
  if (code < 0 || code > 0x10FFFF) return false;
  return code <= 255 ||
         (!(code >= 0xD800 && code <= 0xDFFF) && plat::UnicodeToCp1252(static_cast<char32_t>(code)) < 0);
}

constexpr PageTextPlace kPlaces[] = {PageTextPlace::kText, PageTextPlace::kAttributeValue,
                                     PageTextPlace::kFieldText};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so reads past the text are caught.
  std::vector<char> text(data, data + size);
  const int end = static_cast<int>(size);
  PageRecord page;
  page.m_pPageText = text.data();
  page.m_nPageTextLength = end;
  page.m_CharWidths.assign(size / 2, 1);
  page.m_CharHeights.assign(size, 1);
  if (size > 0 && data[0] == 'R') {
    page.m_bRawText = 1;
    page.m_strAwaitedEndTag = "/xmp";
  }
  std::string name, attrs, value;
  char scratch[64];
  int pos = 0;
  while (pos < end) {
    const int start = pos;
    ScanToken(text.data(), pos, end, page, scratch, sizeof scratch);
    if (pos <= start) __builtin_trap();  // every token moves on
    if (text[start] == '<') {
      ParseTag(text.data(), end, start, name, attrs);
      FindListValue(attrs, "href", value);
    } else if (text[start] == '&') {
      int covered = 0;
      const int code = DecodeEntity(page, start, covered);
      if (!IsEntityCode(code) || covered < 1) __builtin_trap();
    }
  }
  ParseTag(text.data(), end, 0, name, attrs);
  FindPathTranslationFile(text.data(), end);
  UserTextToPageText(std::string_view(text.data(), size), kPlaces[size % std::size(kPlaces)]);
  return 0;
}
