/*
 * Turns the page's selection into markup that stands on its own and pasted UTF-8 into page text.
 * The copy path slices the selected bytes, matches the fragment's end tags against its own start
 * tags and then against the caret's stack of open styles, puts the styles still open in front, and
 * finally closes what is left. That stack is the parallel arrays m_CaretInlineCode and
 * m_CaretInlinePos, outermost style first. The page record is only read.
 */
#include "page/editing/clipboard_text.h"

#include <algorithm>
#include <array>

#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/page_record.h"

namespace {

struct StyleName {
  std::string_view name;
  // 0 is a real code (i), so "no style" has to be -1 or a null pointer.
  int code;
};

// The inline styles a copied fragment balances, with their codes.
constexpr std::array<StyleName, 21> kStyleNames = {{
    {"b", 6},       {"blink", 7}, {"i", 0},       {"cite", 9},  {"code", 16}, {"dfn", 10},    {"em", 17},
    {"kbd", 12},    {"listing", 20}, {"tt", 18},  {"strike", 2}, {"samp", 21}, {"strong", 15}, {"sub", 4},
    {"sup", 5},     {"u", 1},     {"var", 11},    {"big", 8},   {"small", 14}, {"marquee", 13}, {"font", 19},
}};

// Reading past the end gives NUL, which equals no delimiter, so callers can look ahead without a
// bounds check.
char At(std::string_view s, size_t i) { return i < s.size() ? s[i] : '\0'; }

// The style whose start (or, with `slash`, end) form stands at `pos`.
const StyleName* StyleFormAt(std::string_view text, size_t pos, bool slash) {
  if (At(text, pos) != '<') return nullptr;
  size_t nameAt = pos + 1;
  if (slash && At(text, nameAt++) != '/') return nullptr;
  for (const StyleName& s : kStyleNames) {
    if (!StartsWithNoCase(text.substr(std::min(nameAt, text.size())), s.name)) continue;
    const char after = At(text, nameAt + s.name.size());
    // The delimiter test keeps "b" from matching "<blink>": the byte after the b is 'l', so the
    // loop goes on to the longer name.
    if (after == ' ' || after == '>') return &s;
  }
  return nullptr;
}

std::string_view NameOfCode(int code) {
  for (const StyleName& s : kStyleNames)
    if (s.code == code) return s.name;
  return {};
}

// The document's own start tag of caret-stack entry k: up to its '>', then '>'.
std::string OwnStartTag(std::string_view text, const PageRecord& page, int k) {
  // Without a usable position the tag is rebuilt from its code, so k must be a valid index into
  // m_CaretInlineCode.
  const int pos = k < static_cast<int>(page.m_CaretInlinePos.size()) ? page.m_CaretInlinePos[k] : -1;
  if (pos < 0 || static_cast<size_t>(pos) >= text.size()) return "<" + std::string(NameOfCode(page.m_CaretInlineCode[k])) + ">";
  const size_t gt = text.find('>', static_cast<size_t>(pos));
  const size_t end = gt == std::string_view::npos ? text.size() : gt;
  return std::string(text.substr(static_cast<size_t>(pos), end - static_cast<size_t>(pos))) + ">";
}

int CaretCode(const PageRecord& page, int k) {
  return k >= 0 && k < static_cast<int>(page.m_CaretInlineCode.size()) ? page.m_CaretInlineCode[k] : -1;
}

}  // namespace

int ClassifyStyleTag(std::string_view text, int pos, bool* isClose) {
  if (pos < 0) return -1;
  const size_t p = static_cast<size_t>(pos);
  const bool close = At(text, p + 1) == '/';
  const StyleName* s = StyleFormAt(text, p, close);
  // Set even when the tag is no inline style, but left untouched for a negative `pos`.
  if (isClose) *isClose = close;
  return s ? s->code : -1;
}

std::string_view InlineStyleName(int code) { return NameOfCode(code); }

void CollectOpenInlineStyles(std::string_view text, std::vector<int>& codes) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    if (const StyleName* s = StyleFormAt(text, i, false)) {
      codes.push_back(s->code);
    } else if (StyleFormAt(text, i, true) && !codes.empty()) {
      // The end tag's name is not compared with the top code, so the result relies on proper
      // nesting.
      codes.pop_back();
    }
  }
}

int CloseFragmentTags(std::string_view text, const PageRecord& page, std::string& fragment,
                      const NeedsEndTag& needsEnd) {
  // Starts are put in front of a copy, so that index i stays valid in `fragment`.
  std::string out = fragment;
  std::vector<std::string> names;
  // `a` is the innermost open style not yet used up by an end tag.
  int a = std::min(page.m_nCaretInlineDepth, static_cast<int>(page.m_CaretInlineCode.size())) - 1;
  for (size_t i = 0; i < fragment.size(); ++i) {
    if (fragment[i] != '<') continue;
    const int code = ClassifyStyleTag(fragment, static_cast<int>(i));
    size_t j = i + 1;
    while (j < fragment.size() && fragment[j] != ' ' && fragment[j] != '>') ++j;
    std::string name = AsciiLowered(std::string_view(fragment).substr(i + 1, std::min<size_t>(j - i - 1, 60)));
    if (name.empty() || name[0] != '/') {
      names.push_back(name);
      continue;
    }
    name.erase(0, 1);
    bool matched = false;
    while (!names.empty() && !matched) {
      matched = EqualsNoCase(names.back(), name);
      names.pop_back();
    }
    if (matched) continue;
    // The tag closes something opened before the selection: open it first.
    std::string start;
    if (a >= 0 && CaretCode(page, a) == code) {
      start = OwnStartTag(text, page, a);
      --a;
    } else {
      start = "<" + name + ">";
    }
    // Later unmatched end tags belong to outer elements, so each start goes before the earlier
    // ones: "x</i></b>" becomes "<b><i>x</i></b>".
    out = start + out;
  }
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    if (!it->empty() && needsEnd && needsEnd(*it)) out += "</" + *it + ">";
  fragment = std::move(out);
  // With b and i open, "x</i>y" uses up the i, so `a` falls from 1 to 0 and 1 is returned: b is
  // still open.
  return a + 1;
}

std::string SelectedBytes(std::string_view text, const PageRecord& page) {
  const int start = std::clamp(page.m_nCaret, 0, static_cast<int>(text.size()));
  // The lower bound is `start`, so an end of -1 gives an empty string.
  const int end = std::clamp(page.m_nSelEnd, start, static_cast<int>(text.size()));
  return std::string(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

std::string BuildCopyFragment(std::string_view text, const PageRecord& page, const NeedsEndTag& needsEnd) {
  std::string fragment = SelectedBytes(text, page);
  const int open = CloseFragmentTags(text, page, fragment, needsEnd);
  std::string prefix;
  for (int k = 0; k < open; ++k) {
    const int code = CaretCode(page, k);
    switch (code) {
      // These are written as bare tags, without the attributes of the document's own tag.
      case 7: case 6: case 18: case 0: case 2: case 4: case 5: case 8: case 14:
        prefix += "<" + std::string(NameOfCode(code)) + ">";
        break;
      default:
        prefix += OwnStartTag(text, page, k);  // keeps attributes, as of font
        break;
    }
  }
  std::string result = prefix + fragment;
  std::vector<int> codes;
  // The scan includes the prefix, so reopened styles are closed too: "<b><i>x</i>y" gets "</b>".
  CollectOpenInlineStyles(result, codes);
  // Every style the fragment leaves open is closed, so it stands on its own.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it)
    if (std::string_view name = NameOfCode(*it); !name.empty()) result += "</" + std::string(name) + ">";
  return result;
}

std::string PasteTextToPageText(std::string_view utf8, PageTextPlace place) {
  // The cast to unsigned below matters: where char is signed, UTF-8 bytes from 128 up would
  // compare below 32 and turn into spaces.
  std::string cleaned(utf8);
  // Page text holds CR, LF and printable bytes: TAB and the other control
  // characters become spaces (bytes below 32 never occur inside a UTF-8
  // sequence); the converter drops NUL and writes the rest as entities.
  for (char& c : cleaned)
    if ((c != '\0' && c != '\r' && c != '\n' && static_cast<unsigned char>(c) < 32) || c == 127) c = ' ';
  return UserTextToPageText(cleaned, place);
}
