/*
 * Finds the addresses that style text refers to by one forward scan, without a full CSS parse.
 * StyleReferences steps over comments and strings and hands each "url(" it meets to ReadUrl. Every
 * result is a position and length in the caller's text, escapes left as written, so it holds only
 * while that text is unchanged. The other two functions work on page markup: where a style block
 * ends, and whether a tag is worth parsing.
 */
#include "site/site_styles.h"

#include <algorithm>

#include "page/engine/ascii_text.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Bytes from 0x80 up count too, so a UTF-8 letter is part of a name; the cast is needed where char
// is signed.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool WordAt(std::string_view css, size_t at, std::string_view word) {
  return at <= css.size() && StartsWithNoCase(css.substr(at), word);
}

size_t SkipBlanks(std::string_view css, size_t at) {
  while (at < css.size() && IsBlank(css[at])) ++at;
  return at;
}

// The end of the quoted string whose quote is at `at`: past its closing
// quote, or at the line break or end that cuts it off.
size_t StringEnd(std::string_view css, size_t at) {
  const char quote = css[at];
  for (size_t i = at + 1; i < css.size(); ++i) {
    // A backslash takes the next character with it, so an escaped quote or line break does not end
    // the string.
    if (css[i] == '\\') ++i;
    else if (css[i] == quote) return i + 1;
    else if (css[i] == '\n') return i;
  }
  return css.size();
}

// An address names a file unless it is empty, a place of the page or inline data.
bool NamesFile(std::string_view address) {
  return !address.empty() && address[0] != '#' && !StartsWithNoCase(address, "data:");
}

// Reads "url(...)" whose 'u' is at `at`: the address's place into `ref`;
// returns where the scan goes on.
size_t ReadUrl(std::string_view css, size_t at, StyleRef& ref) {
  size_t i = SkipBlanks(css, at + 4);
  if (i < css.size() && (css[i] == '"' || css[i] == '\'')) {
    const size_t end = StringEnd(css, i);
    ref.pos = i + 1;
    // For "a.css" with its quotes at 0 and 6, end is 7, pos 1 and the length 5. The first test
    // covers a lone quote at the end, where css[end - 1] is the opening quote and the subtraction
    // would wrap.
    ref.length = end > ref.pos && css[end - 1] == css[i] ? end - 1 - ref.pos : end - ref.pos;
    i = SkipBlanks(css, end);
    return i < css.size() && css[i] == ')' ? i + 1 : i;
  }
  ref.pos = i;
  while (i < css.size() && css[i] != ')' && !IsBlank(css[i])) i += css[i] == '\\' ? 2 : 1;
  // An escape as the last character carries i one past the end.
  ref.length = std::min(i, css.size()) - ref.pos;
  i = SkipBlanks(css, i);
  return i < css.size() && css[i] == ')' ? i + 1 : i;
}

}  // namespace

void StyleReferences(std::string_view css, std::vector<StyleRef>& out) {
  out.clear();
  size_t i = 0;
  while (i < css.size()) {
    const char c = css[i];
    if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      const size_t end = css.find("*/", i + 2);
      i = end == std::string_view::npos ? css.size() : end + 2;
    } else if (c == '"' || c == '\'') {
      i = StringEnd(css, i);
    } else if (c == '\\') {
      i += 2;
    } else if (c == '@' && WordAt(css, i + 1, "import") && !(i + 7 < css.size() && IsNameChar(css[i + 7]))) {
      StyleRef ref;
      ref.import = true;
      const size_t at = SkipBlanks(css, i + 7);
      if (at < css.size() && (css[at] == '"' || css[at] == '\'')) {
        const size_t end = StringEnd(css, at);
        ref.pos = at + 1;
        ref.length = end > ref.pos && css[end - 1] == css[at] ? end - 1 - ref.pos : end - ref.pos;
        i = end;
      } else if (WordAt(css, at, "url(")) {
        i = ReadUrl(css, at, ref);
      } else {
        // No address follows, so nothing is recorded and the scan resumes at this character.
        i = at;
        continue;
      }
      if (NamesFile(css.substr(ref.pos, ref.length))) out.push_back(ref);
    } else if ((c == 'u' || c == 'U') && WordAt(css, i, "url(") && (i == 0 || !IsNameChar(css[i - 1]))) {
      // The name test on the preceding character keeps "myurl(" from matching.
      StyleRef ref;
      i = ReadUrl(css, i, ref);
      if (NamesFile(css.substr(ref.pos, ref.length))) out.push_back(ref);
    } else {
      ++i;
    }
  }
}

size_t StyleBlockEnd(std::string_view text, size_t from) {
  // The character after the word must not continue a name, so "</styles>" does not end the block.
  for (size_t lt = text.find('<', from); lt != std::string_view::npos; lt = text.find('<', lt + 1))
    if (WordAt(text, lt + 1, "/style") && !(lt + 7 < text.size() && IsNameChar(text[lt + 7]))) return lt;
  return text.size();
}

bool MayHoldStyleAttribute(std::string_view tagText) {
  for (size_t i = 0; i + 5 <= tagText.size(); ++i)
    if ((tagText[i] == 's' || tagText[i] == 'S') && WordAt(tagText, i, "style")) return true;
  return false;
}
