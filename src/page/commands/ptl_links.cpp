/*
 * Converts the links in a page's text and writes the meta element that names the page's list.
 * TranslateLinks copies the text in runs; at a link tag, ParseTag gives a name and a flat
 * attribute list, TranslateAttribute converts values inside that list, and AppendTag writes the
 * tag back. The converter passed in decides the direction. WritePtlBinding reads the same flat
 * list but edits its text in place.
 */
#include "page/commands/ptl_links.h"

#include "page/engine/ascii_text.h"
#include "page/engine/link_address.h"
#include "page/engine/paths.h"
#include "page/engine/tag_scanner.h"

namespace {

struct LinkTag {
  std::string_view start;
  std::string_view attrs[2];
};
// The tag starts, in the order they are tried; the blank is part of each.
constexpr LinkTag kLinkTags[] = {
    {"<img ", {"src", "dynsrc"}},   {"<frame ", {"src", "dynsrc"}}, {"<bgsound ", {"src", "dynsrc"}},
    {"<body ", {"background", {}}}, {"<table ", {"background", {}}}, {"<td ", {"background", {}}},
    {"<th ", {"background", {}}},   {"<a ", {"href", {}}},          {"<area ", {"href", {}}},
};

// The blank that ends each start keeps "<a " from matching "<area ", so the table's order does not
// affect the result.
const LinkTag* LinkTagAt(std::string_view rest) {
  for (const LinkTag& tag : kLinkTags)
    if (StartsWithNoCase(rest, tag.start)) return &tag;
  return nullptr;
}

// Where copying without a look resumes after text that holds no tags to
// rewrite: the end of a comment, or the end tag of a script or style element.
size_t SkipOpaque(std::string_view text, size_t i) {
  const std::string_view rest = text.substr(i);
  if (rest.substr(0, 4) == "<!--") {
    const size_t end = text.find("-->", i + 4);
    return end == std::string_view::npos ? text.size() : end + 3;
  }
  for (std::string_view element : {"script", "style"}) {
    if (rest.size() < element.size() + 1 || !StartsWithNoCase(rest.substr(1), element)) continue;
    // The name must end here: in "<scripted>" the byte at index 7 is 'e', so that is no script
    // element.
    const char after = rest.size() > element.size() + 1 ? rest[element.size() + 1] : '>';
    if (after != '>' && !IsSeparatorByte(static_cast<unsigned char>(after))) continue;
    const std::string endTag = "</" + std::string(element);
    // The result is the offset of the end tag itself, which the caller then copies like other
    // text. Without an end tag, the whole rest is skipped.
    for (size_t at = text.find("</", i + 1); at != std::string_view::npos; at = text.find("</", at + 2))
      if (StartsWithNoCase(text.substr(at), endTag)) return at;
    return text.size();
  }
  return i;
}

}  // namespace

void TranslateAttribute(std::string& attrs, std::string_view name, const LinkConverter& convert) {
  size_t offset = 0;
  std::string_view n, v;
  while (true) {
    const size_t pairStart = offset;
    if (!NextListPair(attrs, offset, n, v)) return;
    if (n != name) continue;
    if (v.empty()) return;
    // Only the link's path is converted: its query and fragment, read as
    // every link is read, stay as written.
    const std::string tail = ReadStoredAddress(v).storedTail;
    const std::string path(v.substr(0, v.size() - tail.size()));
    if (path.empty()) return;
    const std::string value = convert(path) + tail;
    // A pair is taken as name, one separator byte, value: a src pair at offset 10 has its value at
    // 14. The replace makes n and v stale, so path and tail are copies and the loop ends here,
    // with only the first pair of that name converted.
    const size_t valueStart = pairStart + n.size() + 1;
    attrs.replace(valueStart, v.size(), value);
    return;
  }
}

namespace {

// BuildTag's tag, appended to `out`.
void AppendTag(std::string& out, std::string_view name, std::string_view attrs) {
  out += '<';
  out += name;
  size_t offset = 0;
  std::string_view n, v;
  while (NextListPair(attrs, offset, n, v)) {
    out += ' ';
    out += n;
    out += "=\"";
    out += v;
    out += '"';
  }
  out += '>';
}

}  // namespace

std::string BuildTag(std::string_view name, std::string_view attrs) {
  std::string tag;
  AppendTag(tag, name, attrs);
  return tag;
}

std::string TranslateLinks(std::string_view text, const LinkConverter& convert, int* lastTagStart) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  if (lastTagStart) *lastTagStart = -1;
  size_t i = 0, copied = 0;
  std::string name, attrs;
  while (i < text.size()) {
    const size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) break;
    i = lt;
    // `copied` does not move when bytes are passed over, here or below; they go out in one piece
    // before the next rewritten tag or at the end.
    if (const size_t skip = SkipOpaque(text, i); skip != i) {
      i = skip;
      continue;
    }
    const LinkTag* tag = LinkTagAt(text.substr(i));
    if (!tag) {
      ++i;
      continue;
    }
    const int end = ParseTag(text.data(), static_cast<int>(text.size()), static_cast<int>(i), name, attrs);
    // `end` is used as the offset of the closing '>'; a tag without one in the text stays as it
    // stands.
    if (name.empty() || end <= static_cast<int>(i) || static_cast<size_t>(end) >= text.size()) {
      ++i;
      continue;
    }
    for (std::string_view attr : tag->attrs)
      if (!attr.empty()) TranslateAttribute(attrs, attr, convert);
    // This text must go out first, so that out.size() below is the offset of the tag's '<' in the
    // result.
    out.append(text.substr(copied, i - copied));
    if (lastTagStart) *lastTagStart = static_cast<int>(out.size());
    AppendTag(out, name, attrs);
    i = copied = static_cast<size_t>(end) + 1;
  }
  out.append(text.substr(copied));
  return out;
}

int WritePtlBinding(std::string& text, const std::string& ptlPath) {
  const std::string element = "<meta name=PTLfile content=\"" + ptlPath + "\"";
  std::string name, attrs, value;
  const std::string lowered = AsciiLowered(text);
  // Offsets found in the lowered copy are used on `text`, so the two must match byte for byte; the
  // loop returns right after its only change.
  for (size_t at = 0; (at = lowered.find("<meta ", at)) != std::string::npos; ++at) {
    const int end = ParseTag(text.data(), static_cast<int>(text.size()), static_cast<int>(at), name, attrs);
    // `value` serves twice: the name is compared with its case, while the content only has to be
    // present.
    if (name.empty() || !FindListValue(attrs, "name", value) || value != "PTLfile" ||
        !FindListValue(attrs, "content", value))
      continue;
    std::string rebuilt = element;
    size_t offset = 0;
    std::string_view n, v;
    while (NextListPair(attrs, offset, n, v)) {
      if (EqualsNoCase(n, "name") || EqualsNoCase(n, "content")) continue;
      rebuilt += " " + std::string(n) + "=\"" + std::string(v) + "\"";
    }
    text.replace(at, static_cast<size_t>(end) + 1 - at, rebuilt + ">");
    return static_cast<int>(at);
  }
  const std::string lower = AsciiLowered(text);
  size_t where = lower.find("</head>");
  if (where == std::string::npos) where = lower.find("<title>");
  if (where == std::string::npos) where = lower.find("<body");
  if (where == std::string::npos) where = 0;
  text.insert(where, element + ">");
  // The added 1 is the '>': for the path a.ptl the element has 34 bytes, so an insertion at 100
  // returns 135.
  return static_cast<int>(where + element.size() + 1);
}
