// The one Windows-1252 table of the program: page bytes and character
// codes 128..255 become Unicode here, and only here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Unicode code point of a Windows-1252 byte. The five codes Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of
// the same value, as the Windows converter does.
char16_t Cp1252ToUnicode(uint8_t code);

// The Windows-1252 code of a code point, or -1 when it has none.
int UnicodeToCp1252(char32_t codePoint);

// Windows-1252 bytes to UTF-8, and back (characters without a code become '?').
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace plat
