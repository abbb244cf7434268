#include "page/engine/table_tags.h"

#include <string>

#include "page/engine/ascii_text.h"

namespace {

bool AtPattern(std::string_view text, int pos, std::string_view pattern) {
  return pos >= 0 && static_cast<size_t>(pos) < text.size() &&
         StartsWithNoCase(text.substr(static_cast<size_t>(pos)), pattern);
}

}  // namespace

bool IsNamedTagAt(std::string_view text, int pos, std::string_view name, bool end) {
  const std::string open = end ? "</" : "<";
  const size_t n = open.size() + name.size();
  if (!AtPattern(text, pos, open) || !AtPattern(text, pos + static_cast<int>(open.size()), name)) return false;
  const size_t after = static_cast<size_t>(pos) + n;
  return after < text.size() && (text[after] == '>' || text[after] == ' ');
}

bool IsCellStartAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "td", false) || IsNamedTagAt(t, p, "th", false); }
bool IsCellEndAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "td", true) || IsNamedTagAt(t, p, "th", true); }
bool IsRowStartAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "tr", false); }
bool IsRowEndAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "tr", true); }
bool IsTableStartAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "table", false); }
bool IsTableEndAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "table", true); }
