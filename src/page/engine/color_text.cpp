#include "page/engine/color_text.h"

#include <array>
#include <cstdio>

#include <unistd.h>

#include "page/engine/ascii_text.h"
#include "platform/files/whole_file.h"

namespace {

struct NamedColor {
  std::string_view name;
  int red, green, blue;
};

// Half intensity is 127 and silver 191 in this program's colour names.
constexpr std::array<NamedColor, 16> kColors = {{
    {"red", 255, 0, 0},       {"green", 0, 127, 0},     {"blue", 0, 0, 255},      {"black", 0, 0, 0},
    {"white", 255, 255, 255}, {"gray", 127, 127, 127},  {"silver", 191, 191, 191}, {"maroon", 127, 0, 0},
    {"olive", 127, 127, 0},   {"navy", 0, 0, 127},      {"purple", 127, 0, 127},  {"yellow", 255, 255, 0},
    {"teal", 0, 127, 127},    {"lime", 0, 255, 0},      {"aqua", 0, 255, 255},    {"fuchsia", 255, 0, 255},
}};

const NamedColor* FindNamedColor(std::string_view text) {
  for (const auto& c : kColors)
    if (EqualsNoCase(c.name, text)) return &c;
  return nullptr;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool AllHex(std::string_view s) {
  for (char c : s)
    if (HexValue(c) < 0) return false;
  return true;
}

// A pair of digits from `at`; a character that is not a hex digit (or lies
// beyond the text) adds nothing, and a bad high digit keeps the old value.
void ReadPair(std::string_view text, size_t at, int& out) {
  const int high = at < text.size() ? HexValue(text[at]) : -1;
  const int low = at + 1 < text.size() ? HexValue(text[at + 1]) : -1;
  if (high >= 0) out = high * 16;
  if (low >= 0) out += low;
}

}  // namespace

int IsColorText(std::string_view text) {
  if (text.size() == 6 && AllHex(text)) return 1;
  if (text.size() == 7 && (text[0] == '#' || text[0] == '$') && AllHex(text.substr(1))) return 1;
  return FindNamedColor(text) ? 1 : 0;
}

void ParseColorText(std::string_view text, int& red, int& green, int& blue) {
  if (const NamedColor* c = FindNamedColor(text)) {
    red = c->red;
    green = c->green;
    blue = c->blue;
    return;
  }
  size_t first = 0;
  if (!text.empty() && (text[0] == '#' || text[0] == '$')) {
    red = green = blue = 0;
    first = 1;
  }
  ReadPair(text, first, red);
  ReadPair(text, first + 2, green);
  ReadPair(text, first + 4, blue);
}

void FormatColorText(std::string& out, int red, int green, int blue) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", red & 0xFF, green & 0xFF, blue & 0xFF);
  out += buf;
}

int IsGifFile(const std::string& path) {
  // Only regular files: a page naming a pipe or a device must not block.
  const int fd = plat::OpenRegularFile(path);
  if (fd < 0) return 0;
  char sig[6];
  const size_t n = plat::ReadUpTo(fd, sig, sizeof sig);
  close(fd);
  if (n != sizeof sig) return 0;
  const std::string_view s(sig, sizeof sig);
  return (s == "GIF87a" || s == "GIF89a") ? 1 : 0;
}
