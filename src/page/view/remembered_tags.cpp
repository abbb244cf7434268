#include "page/view/remembered_tags.h"

#include <cstring>

#include "page/engine/ascii_text.h"
#include "page/engine/tag_scanner.h"

RememberedTags::Tag& RememberedTags::ReadAgain(size_t token, const char* text, int length, int start) {
  if (token >= slotOfToken_.size()) slotOfToken_.resize(token + 1, -1);
  if (slotOfToken_[token] < 0) slotOfToken_[token] = static_cast<int>(AddEntry());
  Tag& tag = Entry(static_cast<size_t>(slotOfToken_[token]));
  if (bytes_.size() > 2 * static_cast<size_t>(length) + 65536) Clear();
  ReadInto(tag, text, length, start);
  // Kept only when the token ends at its '>': a tag cut off by the text's end or
  // by another '<' depends on what follows it.
  if (tag.end - 1 == tag.close && text[tag.close] == '>') {
    tag.start = start;
    tag.checkedAt = textStamp_;
    tag.bytesAt = bytes_.size();
    bytes_.append(text + start, static_cast<size_t>(tag.end - start));
  }
  return tag;
}

size_t RememberedTags::AddEntry() {
  if (count_ == blocks_.size() * kTagsPerBlock) blocks_.push_back(std::make_unique<Tag[]>(kTagsPerBlock));
  return count_++;
}

void RememberedTags::ReadInto(Tag& tag, const char* text, int length, int start) {
  tag.start = -1;
  tag.close = ReadTagToken(text, length, start, tag.name, tag.attrs, tag.end);
  for (char& c : tag.name) c = AsciiLower(c);
  tag.closing = !tag.name.empty() && tag.name[0] == '/';
  tag.bareName.assign(tag.name, tag.closing ? 1 : 0);
  tag.cellContent = !tag.closing && IsCellContentTag(tag.bareName);
  tag.handler = nullptr, tag.handlerStamp = 0;
}

void RememberedTags::FindHandler(Tag& tag, const TagHandlerIndex& index) {
  tag.handler = index.Find(tag.bareName), tag.handlerStamp = index.Stamp();
}

void RememberedTags::Clear() {
  for (size_t slot = 0; slot < count_; ++slot) Entry(slot).start = -1;
  bytes_.clear();
}
