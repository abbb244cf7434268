/*
 * Converts between the characters a user or file supplies and the references that stand for them
 * in page text. Decoding cuts a name out of the text, packs it into a number and finds it by
 * binary search; the way back takes the name from a table indexed by code. User text is read one
 * UTF-8 sequence at a time and written as ASCII and references, and ReferenceAt undoes this on top
 * of the same decoder the layout uses. Codes up to 255 are Windows-1252, larger ones Unicode code
 * points, so each crossing between the two goes through the plat converters.
 */
#include "page/engine/entities.h"

#include "platform/os/cp1252.h"
#include "platform/os/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "page/engine/link_address.h"
#include "page/engine/page_record.h"
#include "page/engine/tag_scanner.h"

namespace {

struct EntityName {
  std::string_view name;
  int code;
};

// Every named entity the page engine knows, sorted by name (byte order) for
// binary search. "nbsp" decodes to a plain space.
constexpr std::array<EntityName, 101> kEntities = {{
    {"AElig", 198}, {"Aacute", 193}, {"Acirc", 194}, {"Agrave", 192}, {"Aring", 197},
    {"Atilde", 195}, {"Auml", 196}, {"Ccedil", 199}, {"ETH", 208}, {"Eacute", 201},
    {"Ecirc", 202}, {"Egrave", 200}, {"Euml", 203}, {"Iacute", 205}, {"Icirc", 206},
    {"Igrave", 204}, {"Iuml", 207}, {"Ntilde", 209}, {"Oacute", 211}, {"Ocirc", 212},
    {"Ograve", 210}, {"Oslash", 216}, {"Otilde", 213}, {"Ouml", 214}, {"THORN", 222},
    {"Uacute", 218}, {"Ucirc", 219}, {"Ugrave", 217}, {"Uuml", 220}, {"Yacute", 221},
    {"aacute", 225}, {"acirc", 226}, {"acute", 180}, {"aelig", 230}, {"agrave", 224},
    {"amp", 38}, {"aring", 229}, {"atilde", 227}, {"auml", 228}, {"brvbar", 166},
    {"ccedil", 231}, {"cedil", 184}, {"cent", 162}, {"copy", 169}, {"curren", 164},
    {"deg", 176}, {"divide", 247}, {"eacute", 233}, {"ecirc", 234}, {"egrave", 232},
    {"eth", 240}, {"euml", 235}, {"frac12", 189}, {"frac14", 188}, {"frac34", 190},
    {"gt", 62}, {"iacute", 237}, {"icirc", 238}, {"iexcl", 161}, {"igrave", 236},
    {"iquest", 191}, {"iuml", 239}, {"laquo", 171}, {"lt", 60}, {"macr", 175},
    {"micro", 181}, {"middot", 183}, {"nbsp", 32}, {"not", 172}, {"ntilde", 241},
    {"oacute", 243}, {"ocirc", 244}, {"ograve", 242}, {"ordf", 170}, {"ordm", 186},
    {"oslash", 248}, {"otilde", 245}, {"ouml", 246}, {"para", 182}, {"plusmn", 177},
    {"pound", 163}, {"quot", 34}, {"raquo", 187}, {"reg", 174}, {"sect", 167},
    {"shy", 173}, {"sup1", 185}, {"sup2", 178}, {"sup3", 179}, {"szlig", 223},
    {"thorn", 254}, {"times", 215}, {"trade", 153}, {"uacute", 250}, {"ucirc", 251},
    {"ugrave", 249}, {"uml", 168}, {"uuml", 252}, {"yacute", 253}, {"yen", 165},
    {"yuml", 255},
}};

// A name of up to 8 bytes as one number, its first byte highest. A name read
// from a page holds no NUL, so equal numbers are equal names, and numbers
// order as the names do: the search compares numbers, not strings (the walk
// decodes an entity in nearly every reference page's runs).
constexpr size_t kLongestPackedName = 8;
// Shorter names are padded with zero bytes: "gt" becomes 0x6774000000000000, which sorts before
// any longer name that begins with gt. Bytes after the eighth are ignored, so callers must check
// the length first.
constexpr uint64_t PackedName(std::string_view name) {
  uint64_t key = 0;
  for (size_t i = 0; i < kLongestPackedName; ++i)
    key = key << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
  return key;
}

// Built at compile time in the order of kEntities, so an index found here is also the index of the
// entity's code.
constexpr std::array<uint64_t, kEntities.size()> kPackedNames = [] {
  std::array<uint64_t, kEntities.size()> keys{};
  for (size_t i = 0; i < kEntities.size(); ++i) keys[i] = PackedName(kEntities[i].name);
  return keys;
}();
// lower_bound needs ascending keys. A name added out of order, or twice, stops the build instead
// of making lookups fail.
static_assert(std::is_sorted(kPackedNames.begin(), kPackedNames.end()) &&
              std::adjacent_find(kPackedNames.begin(), kPackedNames.end()) == kPackedNames.end());

int LookUpEntity(std::string_view name) {
  if (name.size() > kLongestPackedName) return 0;  // longer than every name
  const uint64_t key = PackedName(name);
  const auto it = std::lower_bound(kPackedNames.begin(), kPackedNames.end(), key);
  return it != kPackedNames.end() && *it == key ? kEntities[static_cast<size_t>(it - kPackedNames.begin())].code : 0;
}

// Names by code for 128..255; nbsp is written for 160 although it reads as a
// space, so that a no-break space typed by the user stays one in the file.
struct NameTable {
  std::array<std::string_view, 128> names{};
  NameTable() {
    for (const auto& e : kEntities)
      if (e.code >= 128) names[e.code - 128] = e.name;
    // The loop skips nbsp because its decoded code is 32, so the name for 160 has to be set by
    // hand.
    names[160 - 128] = "nbsp";
  }
};

const NameTable& Names() {
  static const NameTable table;
  return table;
}

bool IsEntityStop(unsigned char c) { return c == ';' || c == '<' || IsSeparatorByte(c); }

}  // namespace

int DecodeEntityAt(const char* text, int length, int pos, int& covered) {
  int stop = pos + 1;
  while (stop < length && !IsEntityStop(static_cast<unsigned char>(text[stop]))) ++stop;
  // Counts the '&', the name and one stopping byte: "&amp;" covers 5. When the text ends before a
  // stop, the count still includes that byte and reaches one past the end, so callers compare with
  // the length.
  covered = stop - pos + 1;
  std::string_view name(text + pos + 1, static_cast<size_t>(std::max(0, stop - pos - 1)));
  // An '&' with no name after it is a literal ampersand, code 38.
  if (name.empty()) return 38;
  // A single digit, as in "#9", fails the size test and ends as an unknown name with result 0, the
  // same result as for any code below 32. Digits are read up to the first other character, and the
  // rest of the name is ignored.
  if (name.size() > 2 && name[0] == '#' && name[1] >= '0' && name[1] <= '9') {
    long value = 0;
    for (size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
      value = value * 10 + (name[i] - '0');
      // Tested after each digit, so a long run of digits cannot overflow the value.
      if (value > 0x10FFFF) return 0;  // no character at all
    }
    if (value < 32) return 0;
    // 128 to 255 are taken as Windows-1252 codes, not code points: 150 stays 150 and is later read
    // as an en dash.
    if (value <= 255) return static_cast<int>(value);
    // A code point (typed text writes one for a character without a name):
    // its Windows-1252 code, else the code point itself, which the passes
    // measure and draw as the character it names. A surrogate names none.
    const int code = plat::UnicodeToCp1252(static_cast<char32_t>(value));
    if (code >= 0) return code;
    return value >= 0xD800 && value <= 0xDFFF ? 0 : static_cast<int>(value);
  }
  return LookUpEntity(name);
}

int DecodeEntity(PageRecord& page, int pos, int& covered) {
  const int length = page.m_nPageTextLength;
  int code = DecodeEntityAt(page.m_pPageText, length, pos, covered);
  // Leaves out the stopping byte, which keeps its own width and height. For "&amp;" at 10, entries
  // 11 to 13 are zeroed.
  const int nameEnd = std::min(pos + covered - 1, length);
  for (int i = pos + 1; i < nameEnd; ++i) {
    if (i < static_cast<int>(page.m_CharWidths.size())) page.m_CharWidths[i] = 0;
    if (i < static_cast<int>(page.m_CharHeights.size())) page.m_CharHeights[i] = 0;
  }
  return code;
}

std::string_view EntityNameForCode(int code) {
  if (code < 128 || code > 255) return {};
  return Names().names[code - 128];
}

std::string_view ImportEntityForByte(unsigned char c) {
  // Built on the first call and kept for the whole run, so the returned views stay valid.
  static const std::array<std::string, 64> table = [] {
    std::array<std::string, 64> t;
    for (int code = 192; code <= 255; ++code) t[code - 192] = "&" + std::string(EntityNameForCode(code)) + ";";
    t[215 - 192] = "x";
    t[247 - 192] = "-";
    return t;
  }();
  if (c < 192) return {};
  return table[c - 192];
}

char32_t NextUserCodePoint(std::string_view s, size_t& i, bool& legacyByte) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  legacyByte = false;
  // The lead byte gives the number of continuation bytes. 0x80 to 0xC1 and 0xF5 upwards cannot
  // begin a sequence and give -1.
  int extra = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? (c < 0xF0 ? 2 : -1) : c >= 0xC2 ? 1 : -1;
  if (c < 0x80) { ++i; return c; }
  if (extra > 0 && i + static_cast<size_t>(extra) < s.size()) {
    // Keeps the payload bits of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes.
    char32_t cp = c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms: E0 80 AF decodes to 0x2F, which is below the 0x800 that three bytes
    // must reach.
    const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    if (ok && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
      i += static_cast<size_t>(extra) + 1;
      return cp;
    }
  }
  // Only the lead byte is consumed, so the bytes after it are read afresh and may still begin a
  // valid sequence.
  ++i;
  legacyByte = true;
  return c;
}

void AppendCharacterEntity(std::string& out, char32_t codePoint) {
  // A character outside Windows-1252, or one whose code has no name, gets an empty name and is
  // written by number. The euro sign has code 128 without a name and becomes "&#8364;", its code
  // point and not its code.
  std::string_view name = EntityNameForCode(plat::UnicodeToCp1252(codePoint));
  if (!name.empty()) {
    out += '&';
    out += name;
    out += ';';
  } else {
    out += "&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ";";
  }
}

void AppendImportedCharacter(std::string& out, char32_t codePoint) {
  if (codePoint < 0xA0) return;
  if (codePoint == 0xD7) out += 'x';
  else if (codePoint == 0xF7) out += '-';
  else AppendCharacterEntity(out, codePoint);
}

namespace {

std::string_view MarkupReference(char32_t cp, PageTextPlace place) {
  if (place == PageTextPlace::kText) return {};
  switch (cp) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    // Empty means that the character stands for itself.
    case '"': return place == PageTextPlace::kAttributeValue ? "&quot;" : "";
    default: return {};
  }
}

}  // namespace

std::string UserTextToPageText(std::string_view utf8, PageTextPlace place) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    bool legacy = false;
    char32_t cp = NextUserCodePoint(utf8, i, legacy);
    if (cp == 0) continue;
    if (const std::string_view ref = MarkupReference(cp, place); !ref.empty()) {
      out += ref;
      continue;
    }
    if (cp < 0x80) { out.push_back(static_cast<char>(cp)); continue; }
    // A byte that is no UTF-8 stands for its Windows-1252 character.
    AppendCharacterEntity(out, legacy ? plat::Cp1252ToUnicode(static_cast<uint8_t>(cp)) : cp);
  }
  return out;
}

char32_t ReferenceAt(std::string_view pageText, size_t pos, size_t& length) {
  length = 0;
  if (pos >= pageText.size() || pageText[pos] != '&') return 0;
  const int size = static_cast<int>(pageText.size()), at = static_cast<int>(pos);
  int covered = 0;
  const int code = DecodeEntityAt(pageText.data(), size, at, covered);
  const int stop = at + covered - 1;
  // The decoder also accepts names ended by a space, a '<' or the end of the text, and a bare '&'
  // (covered 2). Here only a known name closed by ';' counts, so that other text comes back
  // unchanged.
  if (code <= 0 || covered <= 2 || stop >= size || pageText[static_cast<size_t>(stop)] != ';') return 0;
  length = static_cast<size_t>(covered);
  // nbsp reads as a space in the page but is a no-break space typed.
  if (pageText.substr(pos, 6) == "&nbsp;") return 0xA0;
  // Codes below 256 need the step from Windows-1252 to Unicode: 150 becomes U+2013. Larger ones
  // are code points already.
  return code < 256 ? static_cast<char32_t>(plat::Cp1252ToUnicode(static_cast<uint8_t>(code))) : static_cast<char32_t>(code);
}

std::string PageTextToUserText(std::string_view pageText) {
  std::string out;
  out.reserve(pageText.size());
  for (size_t i = 0; i < pageText.size();) {
    const char c = pageText[i];
    size_t length = 0;
    if (const char32_t character = c == '&' ? ReferenceAt(pageText, i, length) : 0; character != 0) {
      plat::AppendUtf8(out, character);
      i += length;
      continue;
    }
    // Page text holds ASCII; a stray byte above 127 reads as Windows-1252.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) out += c;
    else plat::AppendUtf8(out, plat::Cp1252ToUnicode(byte));
    ++i;
  }
  return out;
}

std::string PageTextToAddress(std::string_view value) { return AddressCharacters(value, nullptr); }

std::string FileBytesToUtf8(std::string_view bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  for (size_t i = 0; i < bytes.size();) {
    bool legacy = false;
    NextUserCodePoint(bytes, i, legacy);
    // One malformed byte decides for the whole file: valid sequences before it are then read as
    // single Windows-1252 bytes too.
    if (legacy) return plat::Cp1252ToUtf8(bytes);
  }
  return std::string(bytes);
}
