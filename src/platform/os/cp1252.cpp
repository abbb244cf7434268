/*
 * Converts between Windows-1252 and UTF-8 one code point at a time; kHigh serves both directions,
 * indexed by byte or searched by value. Malformed UTF-8 decodes to U+FFFD, which has no code and
 * so comes out as '?'.
 */
#include "platform/os/cp1252.h"

#include "platform/os/utf8.h"

namespace plat {
namespace {

// Codes 0x80..0x9F; the rest of the table is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// Decodes one UTF-8 sequence at s[i]; malformed bytes decode as U+FFFD.
char32_t NextUtf8(std::string_view s, size_t& i) {
  auto b = static_cast<uint8_t>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0 || b >= 0xF8) return 0xFFFD;
  // Drops the length bits: for E2 82 AC this keeps 2, which the loop grows to 0x82 and then
  // 0x20AC.
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte stays unread and is decoded next: C3 41 gives U+FFFD, then 'A'.
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  }
  return c;
}

}  // namespace

char16_t Cp1252ToUnicode(uint8_t code) {
  return code >= 0x80 && code < 0xA0 ? kHigh[code - 0x80] : static_cast<char16_t>(code);
}

int UnicodeToCp1252(char32_t c) {
  // 0x80..0x9F must go through the table: U+0081 has a code there, U+0080 has none.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(b)));
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    int code = UnicodeToCp1252(NextUtf8(utf8, i));
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

}  // namespace plat
