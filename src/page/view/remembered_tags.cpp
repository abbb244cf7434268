#include "page/view/remembered_tags.h"

#include <algorithm>
#include <cstring>

#include "page/engine/ascii_text.h"
#include "page/engine/tag_scanner.h"
#include "page/view/tag_maps.h"

bool RememberedTags::Holds(const Tag& tag, const char* text, int length, int start) const {
  // ReadTagToken reads a tag that has its '>' no further than that '>': the
  // same bytes up to it read the same.
  return tag.start == start && tag.end <= length &&
         std::memcmp(bytes_.data() + tag.bytesAt, text + start, static_cast<size_t>(tag.end - start)) == 0;
}

RememberedTags::Tag& RememberedTags::Read(int token, const char* text, int length, int start) {
  const auto slot = static_cast<size_t>(token);
  if (slot >= tags_.size()) tags_.resize(std::max(slot + 1, tags_.size() * 2));
  Tag& tag = tags_[slot];
  if (Holds(tag, text, length, start)) return tag;
  if (bytes_.size() > 2 * static_cast<size_t>(length) + 65536) Clear();
  ReadInto(tag, text, length, start);
  // Kept only when the token ends at its '>': a tag cut off by the text's end or
  // by another '<' depends on what follows it.
  if (tag.end - 1 == tag.close && text[tag.close] == '>') {
    tag.start = start;
    tag.bytesAt = bytes_.size();
    bytes_.append(text + start, static_cast<size_t>(tag.end - start));
  }
  return tag;
}

void RememberedTags::ReadInto(Tag& tag, const char* text, int length, int start) {
  tag.start = -1;
  tag.close = ReadTagToken(text, length, start, tag.name, tag.attrs, tag.end);
  for (char& c : tag.name) c = AsciiLower(c);
  tag.closing = !tag.name.empty() && tag.name[0] == '/';
  tag.bareName.assign(tag.name, tag.closing ? 1 : 0);
  tag.handler = nullptr, tag.handlerStamp = 0;
}

const TagHandlerEntry* RememberedTags::HandlerOf(Tag& tag, const TagHandlerIndex& index) {
  if (tag.handlerStamp != index.Stamp()) tag.handler = index.Find(tag.bareName), tag.handlerStamp = index.Stamp();
  return tag.handler;
}

void RememberedTags::Clear() {
  for (Tag& tag : tags_) tag.start = -1;
  bytes_.clear();
}
