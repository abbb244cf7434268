#include "page/view/remembered_tags.h"

#include <algorithm>
#include <cstring>

#include "page/engine/ascii_text.h"
#include "page/engine/tag_scanner.h"

RememberedTags::Tag& RememberedTags::Give(Kept& kept, Tag& into) const {
  const char* reading = kept.bytes + (kept.end - kept.start);
  into.start = kept.start, into.close = kept.close, into.end = kept.end;
  into.closing = kept.closing, into.cellContent = kept.cellContent;
  into.name.assign(reading, kept.nameLength);
  into.bareName.assign(into.name, kept.closing ? 1 : 0);
  into.attrs.assign(reading + kept.nameLength, kept.attrsLength);
  into.handler = kept.handler, into.handlerStamp = kept.handlerStamp;
  into.kept = &kept;
  return into;
}

RememberedTags::Tag& RememberedTags::ReadAgain(size_t token, const char* text, int length, int start, Tag& into) {
  // The pool holds each kept tag's bytes and its reading, about twice the
  // tag's bytes: past twice that for the whole page, it is mostly readings
  // that edits left behind.
  if (poolBytes_ > 4 * static_cast<size_t>(length) + 65536) Clear();
  ReadInto(into, text, length, start);
  const bool hasSlot = token < slotOfToken_.size() && slotOfToken_[token] >= 0;
  // Kept only when the token ends at its '>': a tag cut off by the text's end or
  // by another '<' depends on what follows it.
  if (into.end - 1 != into.close || text[into.close] != '>') {
    if (hasSlot) Entry(static_cast<size_t>(slotOfToken_[token])).start = -1;
    return into;
  }
  if (token >= slotOfToken_.size()) slotOfToken_.resize(token + 1, -1);
  if (!hasSlot) slotOfToken_[token] = static_cast<int>(AddEntry());
  Kept& kept = Entry(static_cast<size_t>(slotOfToken_[token]));
  kept.start = into.start = start;
  kept.close = into.close, kept.end = into.end;
  kept.closing = into.closing, kept.cellContent = into.cellContent;
  kept.nameLength = static_cast<unsigned>(into.name.size());
  kept.attrsLength = static_cast<unsigned>(into.attrs.size());
  kept.handler = nullptr, kept.handlerStamp = 0;
  kept.checkedAt = textStamp_;
  const size_t tagBytes = static_cast<size_t>(into.end - start);
  char* to = PoolRoom(tagBytes + into.name.size() + into.attrs.size());
  kept.bytes = to;
  std::memcpy(to, text + start, tagBytes);
  std::memcpy(to + tagBytes, into.name.data(), into.name.size());
  std::memcpy(to + tagBytes + into.name.size(), into.attrs.data(), into.attrs.size());
  into.kept = &kept;
  return into;
}

char* RememberedTags::PoolRoom(size_t bytes) {
  poolBytes_ += bytes;
  if (poolBlock_ < pool_.size() && poolUsed_ + bytes <= pool_[poolBlock_].size) {
    poolUsed_ += bytes;
    return pool_[poolBlock_].bytes.get() + poolUsed_ - bytes;
  }
  // The next block (one kept from before the pool started over, when it is
  // large enough), or a new one there, larger for a tag longer than a block.
  if (!pool_.empty()) ++poolBlock_;
  if (poolBlock_ >= pool_.size()) pool_.resize(poolBlock_ + 1);
  PoolBlock& block = pool_[poolBlock_];
  if (block.size < bytes) {
    block.size = std::max(kPoolBlockBytes, bytes);
    block.bytes = std::make_unique_for_overwrite<char[]>(block.size);
  }
  poolUsed_ = bytes;
  return block.bytes.get();
}

size_t RememberedTags::AddEntry() {
  if (count_ == blocks_.size() * kTagsPerBlock) blocks_.push_back(std::make_unique<Kept[]>(kTagsPerBlock));
  return count_++;
}

void RememberedTags::ReadInto(Tag& tag, const char* text, int length, int start) {
  tag.start = -1;
  tag.kept = nullptr;
  tag.close = ReadTagToken(text, length, start, tag.name, tag.attrs, tag.end);
  for (char& c : tag.name) c = AsciiLower(c);
  tag.closing = !tag.name.empty() && tag.name[0] == '/';
  tag.bareName.assign(tag.name, tag.closing ? 1 : 0);
  tag.cellContent = !tag.closing && IsCellContentTag(tag.bareName);
  tag.handler = nullptr, tag.handlerStamp = 0;
}

void RememberedTags::FindHandler(Tag& tag, const TagHandlerIndex& index) {
  tag.handler = index.Find(tag.bareName), tag.handlerStamp = index.Stamp();
  if (tag.kept) tag.kept->handler = tag.handler, tag.kept->handlerStamp = tag.handlerStamp;
}

void RememberedTags::Clear() {
  for (size_t slot = 0; slot < count_; ++slot) Entry(slot).start = -1;
  poolBlock_ = poolUsed_ = poolBytes_ = 0;
}
