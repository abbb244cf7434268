/*
 * Reads a tag into its name and attribute list, and builds the text of a rewritten tag from such a
 * list. A caller scans first, looks values up in the list, then appends the attributes it does not
 * edit. No state is kept between calls.
 */
#include "page/engine/tag_text.h"

#include <algorithm>

#include "page/engine/entities.h"
#include "page/engine/tag_scanner.h"

bool ScanTagAtPos(std::string_view text, int pos, ScannedTag& tag) {
  tag = {};
  if (pos < 0 || static_cast<size_t>(pos) >= text.size() || text[static_cast<size_t>(pos)] != '<') return false;
  std::string name;
  // A malformed tag still ends in true: ParseTag leaves name and list empty, so `closing` stays
  // false.
  ParseTag(text.data(), static_cast<int>(text.size()), pos, name, tag.attrs);
  tag.written = name;
  tag.name = AsciiLowered(name);
  tag.closing = !tag.name.empty() && tag.name[0] == '/';
  return true;
}

std::string QuoteValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    // Only the quote is replaced; '&' stays, so a reference already in the value is not escaped
    // twice.
    if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

void AppendKeptAttributes(std::string& out, std::string_view attrs, std::initializer_list<std::string_view> edited) {
  size_t offset = 0;
  std::string_view name, value;
  while (NextListPair(attrs, offset, name, value)) {
    // The compare is exact and the list's names are lower case, so `edited` must be lower case
    // too.
    if (std::find(edited.begin(), edited.end(), name) != edited.end()) continue;
    out += ' ';
    out += name;
    out += "=\"";
    out += QuoteValue(value);
    out += '"';
  }
}

std::string AttributeValue(std::string_view attrs, std::string_view name) {
  std::string value;
  FindListValue(attrs, name, value);
  return value;
}

std::string TypedAttributeValue(std::string_view attrs, std::string_view name) {
  return PageTextToUserText(AttributeValue(attrs, name));
}

std::string PageValue(std::string_view typed) { return UserTextToPageText(typed, PageTextPlace::kAttributeValue); }

bool HasAttribute(std::string_view attrs, std::string_view name) {
  std::string value;
  // Tells an attribute with an empty value from a missing one, which AttributeValue does not.
  return FindListValue(attrs, name, value) != 0;
}

int ImageAlignCode(std::string_view align) {
  static constexpr struct {
    std::string_view word;
    int code;
  } kWords[] = {{"bottom", 2},    {"top", 0},       {"middle", 1}, {"absbottom", 3}, {"baseline", 2},
                {"absmiddle", 1}, {"texttop", 0},   {"left", 4},   {"right", 5}};
  for (const auto& w : kWords)
    if (EqualsNoCase(align, w.word)) return w.code;
  return 2;
}

std::string_view ImageAlignWord(int code) {
  // Indexed by code: "texttop" reads as 0 and is written back as "top".
  static constexpr std::string_view kWords[] = {"top", "middle", "", "absbottom", "left", "right"};
  return code >= 0 && code < 6 ? kWords[code] : std::string_view();
}
