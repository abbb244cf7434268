/*
 * Tells whether a table tag starts at a given offset of the page text. The checks for cells, rows
 * and tables go through IsNamedTagAt, which keeps no state and answers false for an offset outside
 * the text. A cell may be td or th.
 */
#include "page/engine/table_tags.h"

#include "page/engine/ascii_text.h"

bool IsNamedTagAt(std::string_view text, int pos, std::string_view name, bool end) {
  // Called for every tag a walk meets: the bytes are compared in place.
  if (pos < 0 || static_cast<size_t>(pos) >= text.size() || text[static_cast<size_t>(pos)] != '<') return false;
  size_t at = static_cast<size_t>(pos) + 1;
  // The size test runs before the byte is read, so text ending in '<' answers false.
  if (end && (at >= text.size() || text[at++] != '/')) return false;
  if (!StartsWithNoCase(text.substr(at), name)) return false;
  const size_t after = at + name.size();
  // The byte after the name keeps "tr" from matching a track tag.
  return after < text.size() && (text[after] == '>' || text[after] == ' ');
}

bool IsCellStartAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "td", false) || IsNamedTagAt(t, p, "th", false); }
bool IsCellEndAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "td", true) || IsNamedTagAt(t, p, "th", true); }
bool IsRowStartAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "tr", false); }
bool IsRowEndAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "tr", true); }
bool IsTableStartAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "table", false); }
bool IsTableEndAt(std::string_view t, int p) { return IsNamedTagAt(t, p, "table", true); }
