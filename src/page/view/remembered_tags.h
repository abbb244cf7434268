#pragma once
// The tags of the view's page as its walks read them: a later walk over the
// same bytes takes a tag's name, attribute list and handler from here instead
// of reading the tag again (table contents are walked two or three times per
// layout, and a page is laid out again at each width change). An entry serves
// only a tag read from the same bytes at the same place. Its bytes are
// compared again at its first use after the view was told the text may have
// changed (`TextMayDiffer`); until then the text is the one they were
// compared with, and the compare would only cost the walk its time.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "page/view/tag_maps.h"

class RememberedTags {
  struct Kept;

 public:
  // A tag as a walk reads it.
  struct Tag {
    int start = -1;  // the '<'; -1 for a reading that is not kept
    int close = 0;   // the offset ReadTagToken returns (the tag's '>' for a kept one)
    int end = 0;     // where the token ends
    bool closing = false;
    bool cellContent = false;  // a start tag that needs a table cell (IsCellContentTag)
    std::string name;      // lower case, '/' kept for an end tag
    std::string bareName;  // lower case, without the '/'
    std::string attrs;     // the flat list of ParseTag
    // The handler of `bareName` in the handler index it was looked up in.
    const TagHandlerEntry* handler = nullptr;
    unsigned long long handlerStamp = 0;

   private:
    friend class RememberedTags;
    Kept* kept = nullptr;  // the entry the reading came from, which keeps the handler found too
  };

  // The tag token `token` of a walk over `text` starts at `start` (a '<'
  // outside raw text): its reading, remembered from an earlier walk over the
  // same bytes or read now, in `into` (the walk's own, whose strings keep
  // their room from tag to tag). A tag without its '>' is read every time.
  Tag& Read(int token, const char* text, int length, int start, Tag& into) {
    const auto t = static_cast<size_t>(token);
    if (t < slotOfToken_.size() && slotOfToken_[t] >= 0) {
      Kept& kept = Entry(static_cast<size_t>(slotOfToken_[t]));
      if (Holds(kept, text, length, start)) {
        kept.checkedAt = textStamp_;
        return Give(kept, into);
      }
    }
    return ReadAgain(t, text, length, start, into);
  }
  // Reads the tag at `start` into `tag`, remembering nothing.
  static void ReadInto(Tag& tag, const char* text, int length, int start);
  // The handler entry of `tag` in `index` (null when it has none).
  static const TagHandlerEntry* HandlerOf(Tag& tag, const TagHandlerIndex& index) {
    if (tag.handlerStamp != index.Stamp()) FindHandler(tag, index);
    return tag.handler;
  }
  void Clear();
  // Room for the slots of `tokens` tokens before the first walk of a view,
  // so that the list is made once, not through every doubling.
  void Reserve(size_t tokens) { slotOfToken_.reserve(tokens); }
  bool Empty() const { return count_ == 0; }
  // The next walk may be over another text than the walks before (a new or
  // edited text): each entry's bytes are compared again at its next use.
  void TextMayDiffer() { ++textStamp_; }

 private:
  // A kept reading, small: a long page keeps one for each of its tens of
  // thousands of tags. Its strings stand in the pool behind the copy of the
  // tag's bytes (`end - start` of them): the name, then the attribute list.
  struct Kept {
    int start = -1;  // -1 while the entry serves no tag
    int close = 0, end = 0;
    unsigned nameLength = 0, attrsLength = 0;
    bool closing = false, cellContent = false;
    const char* bytes = nullptr;  // the copy of the tag's bytes in the pool
    const TagHandlerEntry* handler = nullptr;
    unsigned long long handlerStamp = 0;
    // The text stamp at which the tag's bytes were last found in the text.
    unsigned long long checkedAt = 0;
  };

  bool Holds(const Kept& kept, const char* text, int length, int start) const {
    // ReadTagToken reads a tag that has its '>' no further than that '>': the
    // same bytes up to it read the same.
    return kept.start == start && kept.end <= length &&
           (kept.checkedAt == textStamp_ ||
            std::memcmp(kept.bytes, text + start, static_cast<size_t>(kept.end - start)) == 0);
  }
  Tag& Give(Kept& kept, Tag& into) const;
  Tag& ReadAgain(size_t token, const char* text, int length, int start, Tag& into);
  static void FindHandler(Tag& tag, const TagHandlerIndex& index);
  Kept& Entry(size_t slot) { return blocks_[slot / kTagsPerBlock][slot % kTagsPerBlock]; }
  // A new entry's slot.
  size_t AddEntry();
  // Each token's entry (-1: none): most tokens are text runs, which take an
  // int here and no entry.
  std::vector<int> slotOfToken_;
  // The entries never move: an edit that moves tokens by one gives the tags
  // behind it new entries, and a list that grew by copying all of them (a
  // long page has tens of thousands) would stall that key. They are made
  // many at a time: a long page's first walk reads hundreds of thousands of
  // tags, and a block of memory asked for every few of them cost that walk
  // a fifth of its time.
  static constexpr size_t kTagsPerBlock = 4096;
  std::vector<std::unique_ptr<Kept[]>> blocks_;
  size_t count_ = 0;  // entries made
  // The bytes each kept tag was read from and its reading, one tag after
  // another. Entries read again after an edit append theirs; when the pool
  // outgrows the page, every entry is dropped and it starts over. It fills
  // blocks that never move: a pool of one piece grown by copying (twice the
  // page's bytes, fresh memory each time) stalled the edit that outgrew it,
  // the first one after a long page opened among them.
  char* PoolRoom(size_t bytes);
  static constexpr size_t kPoolBlockBytes = 256 << 10;
  struct PoolBlock {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
  };
  std::vector<PoolBlock> pool_;
  size_t poolBlock_ = 0;  // the block being filled
  size_t poolUsed_ = 0;   // of that block
  size_t poolBytes_ = 0;  // appended since the pool started over
  unsigned long long textStamp_ = 1;  // counts the texts the walks may have changed to
};
