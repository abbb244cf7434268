#pragma once
// Searches over page bytes that screen sixteen positions at a time, so that
// finding an absent word in a page of many megabytes runs at the speed of
// the memory rather than byte by byte. Letters fold as ASCII A-Z to a-z only.

#include <cstdint>
#include <string_view>

// The first position p in [from, last] where `pattern` stands in `text`
// (case-blind unless `matchCase`), or -1. `last` is clamped so the pattern
// fits in the text.
int FindPatternIn(std::string_view text, std::string_view pattern, int from, int last, bool matchCase);

// The first position in [from, limit) whose byte is `a`, `b` or `c`; when
// there is none, `limit` (or `from` if that is past it).
int FindAnyOfThreeBytes(std::string_view text, int from, int limit, unsigned char a, unsigned char b,
                        unsigned char c);

// The last position in [from, limit) whose byte is `a` or `b`, or -1.
int FindLastOfTwoBytes(std::string_view text, int from, int limit, unsigned char a, unsigned char b);

// The positions of page text whose byte is `a` or `b` and, unless `next` is
// empty, whose following byte is one of `next` (at most four bytes; the
// text's last byte then has none), that a walk from `from` stands on: one
// stepping over each tag from its '<' to the first '>' after it. The walk
// stands on a position when the last '<' or '>' from `from` up to it is a
// '>', or there is none. Sixty-four positions are screened at a time, and
// the bytes of a stretch with no `a` or `b` only once.
class ReachedBytePairs {
 public:
  ReachedBytePairs(std::string_view text, int from, int limit, unsigned char a, unsigned char b,
                   std::string_view next)
      : text_(text), first_{a, b}, anyNext_(!next.empty()) {
    from = from < 0 ? 0 : from;
    const int end = limit < static_cast<int>(text.size()) ? limit : static_cast<int>(text.size());
    limit_ = end > from ? end : from;
    for (size_t i = 0; i < sizeof next_; ++i)
      next_[i] = next.empty() ? 0 : static_cast<unsigned char>(next[i < next.size() ? i : next.size() - 1]);
    block_ = blockEnd_ = from;
    returned_ = from - 1;
  }
  // The next such position before `limit`, in order; `limit` when none is
  // left (or `from` if that is past it).
  int Next();
  // Goes on as one made anew from `from` (to the same limit) would, keeping
  // the round already screened: true, unless `from` lies before that round
  // or is not past the position returned last. A search that goes on from
  // each place it stops screens the text once.
  bool SkipTo(int from);

 private:
  std::string_view text_;
  int limit_;
  unsigned char first_[2], next_[4];
  bool anyNext_;
  int block_, blockEnd_;  // the positions screened last; the walk's state is known up to blockEnd_
  int returned_;          // the position Next() returned last (before `from` at first)
  std::uint64_t pending_ = 0, opens_ = 0, marks_ = 0;  // one bit a position of the block
  bool inTag_ = false;  // whether the last '<' or '>' before blockEnd_ is a '<'
};
