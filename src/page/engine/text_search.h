#pragma once
// Searches over page bytes that screen sixteen or sixty-four positions at a time, so that
// finding an absent word in a page of many megabytes runs at the speed of
// the memory rather than byte by byte. Letters fold as ASCII A-Z to a-z only.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

// The first position p in [from, last] where `pattern` stands in `text`
// (case-blind unless `matchCase`), or -1. `last` is clamped so the pattern
// fits in the text.
int FindPatternIn(std::string_view text, std::string_view pattern, int from, int last, bool matchCase);

// One FindPatternIn after another for the same pattern in the same text: a
// search from past the hit found last, to the same `last`, goes on with the
// round of sixty-four starts screened for that hit, so that taking every
// hit of a frequent pattern screens each round once. The text must not change meanwhile.
class PatternFinder {
 public:
  PatternFinder(std::string_view text, std::string_view pattern, bool matchCase);
  int Find(int from, int last) {
    // The next lane of the round before is a hit when the screen is the whole test.
    if (const std::uint64_t lanes = LanesLeft(from, last); lanes != 0 && screenIsHit_) {
      untested_ = lanes & (lanes - 1);
      return hit_ = round_ + std::countr_zero(lanes);
    }
    return Screen(from, last);
  }
  // Appends every hit from `from` to `last`, none overlapping another: the
  // first from `from`, each next from the end of the one before, as one Find
  // after another gives them. A pattern of one or two bytes (no two bytes
  // the same) takes each round's hits at once.
  void AppendEvery(int from, int last, std::vector<int>& hits);

 private:
  // The lanes of the round screened last that passed the screen and are
  // still to be compared, from `from` on; none when the search from `from`
  // to `last` cannot go on with that round.
  std::uint64_t LanesLeft(int from, int last) const {
    if (untested_ == 0 || last != roundLast_ || from <= hit_ || from - round_ >= kRoundStarts) return 0;
    return untested_ & (~std::uint64_t{0} << (from - round_));  // from > hit_ >= round_
  }
  int Screen(int from, int last);
  int Take(int round, std::uint64_t lanes, int last);

  static constexpr int kRoundStarts = 64;
  std::string_view text_, pattern_;
  bool matchCase_;
  bool screenIsHit_;                 // the pattern has one or two bytes, which the screen tests
  unsigned char first_[2], end_[2];  // the pattern's first and last bytes, in both cases unless the case matters
  int round_ = 0, roundLast_ = 0;    // the round screened last, and the `last` it was screened for
  int hit_ = -1;                     // the hit returned last, in that round
  std::uint64_t untested_ = 0;       // the round's lanes after the hit that passed the screen
};

// Up to sixteen bytes compared with text at a place in one go, letters
// 'A' to 'Z' in either case unless the case must match.
class LeadingBytes {
 public:
  LeadingBytes(std::string_view bytes, bool matchCase);  // the first sixteen of `bytes`
  int size() const { return size_; }
  // Whether `text` holds the bytes at `position`.
  bool At(std::string_view text, int position) const {
    return position >= 0 && position + size_ <= static_cast<int>(text.size()) && SameLength(text, position) == size_;
  }
  // How many of the bytes, from the first, `text` holds from `position` on
  // (the text's end stops them; none before its start).
  int SameLength(std::string_view text, int position) const;

 private:
  unsigned char folded_[16] = {}, caseBits_[16] = {};
  int size_;
};

// The first position in [from, limit) whose byte is `a`, `b` or `c`; when
// there is none, `limit` (or `from` if that is past it).
int FindAnyOfThreeBytes(std::string_view text, int from, int limit, unsigned char a, unsigned char b,
                        unsigned char c);

// Whether the candidate screen of page text and the backward byte scan take
// sixty-four bytes in one register where the processor can (the default):
// off, sixteen at a time, as the other searches here; both give the same.
void UseWideRounds(bool on);

// The last position in [from, limit) whose byte is `a` or `b`, or -1.
int FindLastOfTwoBytes(std::string_view text, int from, int limit, unsigned char a, unsigned char b);

// The bytes an entity's name may take from its '&' to its ';'.
constexpr int kLongestEntityName = 12;

// Places ReachedBytePairs leaves out besides, where a word cannot begin.
struct PairSkips {
  // Every position inside an entity's name or on its ';' (InEntityName).
  bool entityNames = false;
  // With `next`, positions followed by tags back to back (each a '<' that
  // opens no comment, to the first '<' or '>' after it, which is a '>')
  // with no byte of `next` behind the last (or the text's end): where the
  // page reads over those tags, the character behind them is not the one
  // a word wants there. Those whose tags end in the sixty-four bytes
  // screened with the position; the others are kept.
  bool deadTags = false;
};

// Whether `position` is in an entity's name or on its ';': up to
// kLongestEntityName bytes behind an '&' with no ';', '<', '>' or byte up to
// 32 between them, its own byte none of '<', '>' or up to 32. Those bytes
// are not text the page shows, so no match may begin there (a replacement
// would break the entity). Names are short; the look back is bounded so
// that a long run of letters costs nothing. Inline: the find asks it at
// every place a match may begin.
[[gnu::always_inline]] inline bool InEntityName(std::string_view text, int position) {
  const auto byteAt = [&](int i) { return static_cast<unsigned char>(text[static_cast<size_t>(i)]); };
  const unsigned char c = position < static_cast<int>(text.size()) ? byteAt(position) : 0;
  if (c == '<' || c == '>' || c <= 32) return false;
  // Most text has no '&' near: the look-back's bytes, the last twelve of the
  // sixteen before the place, compared at once.
  if (position >= 16) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    Bytes before;
    std::memcpy(&before, text.data() + position - 16, sizeof before);
    std::uint64_t ampersands[2];
    const auto same = before == (Bytes{} + '&');
    std::memcpy(ampersands, &same, sizeof ampersands);
    static_assert(kLongestEntityName == 12);
    if (((ampersands[0] >> 32) | ampersands[1]) == 0) return false;
  }
  for (int i = position - 1; i >= 0 && i >= position - kLongestEntityName; --i) {
    const unsigned char b = byteAt(i);
    if (b == '&') return true;
    if (b == ';' || b == '<' || b == '>' || b <= 32) return false;
  }
  return false;
}

// The positions of page text whose byte is `a` or `b` and, unless `next` is
// empty, whose following byte is one of `next` (at most four bytes; the
// text's last byte then has none), that a walk from `from` stands on: one
// stepping over each tag from its '<' to the first '>' after it. The walk
// stands on a position when the last '<' or '>' from `from` up to it is a
// '>', or there is none. From two bytes behind the position on, the text
// must hold `then` (at most three bytes, none a '<'; letters in either case
// unless `thenMatchCase`), unless a '<' stands from one byte behind the
// position to the last of those: a tag may stand between a word's letters,
// and what follows it is not screened. `skips` leaves out further
// positions. Sixty-four positions are screened at a time, and the bytes of
// a stretch with no `a` or `b` only once.
class ReachedBytePairs {
 public:
  static constexpr int kMostThen = 3;
  ReachedBytePairs(std::string_view text, int from, int limit, unsigned char a, unsigned char b,
                   std::string_view next, std::string_view then = {}, bool thenMatchCase = false,
                   PairSkips skips = {})
      : text_(text), first_{a, b}, anyNext_(!next.empty()), skips_(skips) {
    from = from < 0 ? 0 : from;
    const int end = limit < static_cast<int>(text.size()) ? limit : static_cast<int>(text.size());
    limit_ = end > from ? end : from;
    for (size_t i = 0; i < sizeof next_; ++i)
      next_[i] = next.empty() ? 0 : static_cast<unsigned char>(next[i < next.size() ? i : next.size() - 1]);
    for (; thenCount_ < kMostThen && thenCount_ < static_cast<int>(then.size()); ++thenCount_) {
      const auto c = static_cast<unsigned char>(then[static_cast<size_t>(thenCount_)]);
      const bool letter = !thenMatchCase && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
      thenCaseBits_[thenCount_] = letter ? 0x20 : 0;  // a letter's two cases differ in this bit only
      then_[thenCount_] = letter ? static_cast<unsigned char>(c | 0x20) : c;
      thenUnused_[thenCount_] = 0;
    }
    block_ = blockEnd_ = from;
    returned_ = from - 1;
  }
  // The next such position before `limit`, in order; `limit` when none is
  // left (or `from` if that is past it).
  int Next() {
    if (pending_ == 0) return NextRound();
    const int lane = std::countr_zero(pending_);
    pending_ &= pending_ - 1;
    return returned_ = block_ + lane;
  }
  // The bytes of a round the walk is out of tags after, over the round's
  // '<' and '>' from where it enters, out of a tag at the bit `entry` (none:
  // in one). A stretch of plain bytes is out of tags when it follows a '>'
  // (or starts out of one): one carry runs through each such stretch.
  static std::uint64_t OutOfTagsAfter(std::uint64_t opens, std::uint64_t closes, std::uint64_t entry) {
    const std::uint64_t plain = ~(opens | closes), starts = ((closes << 1) | entry) & plain;
    return (((plain + starts) ^ plain) & plain) | closes;
  }
  // Goes on as one made anew from `from` (to the same limit) would, keeping
  // the round already screened (so PairSkips::deadTags may keep other
  // positions than that one): true, unless `from` lies before that round
  // or is not past the position returned last. A search that goes on from
  // each place it stops screens the text once.
  bool SkipTo(int from) {
    if (from < block_ || from <= returned_) return false;
    limit_ = from > limit_ ? from : limit_;
    returned_ = from - 1;
    if (from >= blockEnd_) {
      block_ = blockEnd_ = from;
      pending_ = 0;
      inTag_ = false;
      return true;
    }
    // Made anew from `from`, the walk starts there outside any tag; where
    // the walk from the round's start stands there too, it goes on alike.
    const int lane = from - block_;  // below 64
    if ((reached_ >> lane & 1) == 0) Reach(lane, false);
    pending_ &= ~std::uint64_t{0} << lane;
    return true;
  }

 private:
  int NextRound();
  // Which positions of the round the walk stands on from `lane` on, the
  // walk entering there in a tag or not, and the state it leaves the round in.
  void Reach(int lane, bool inTag) {
    const std::uint64_t after = ~std::uint64_t{0} << lane;
    const std::uint64_t entry = inTag ? 0 : std::uint64_t{1} << lane;
    const std::uint64_t outAfter = OutOfTagsAfter(opens_ & after, closes_ & after, entry);
    reached_ = ((outAfter << 1) | entry) & after;
    pending_ = pairs_ & reached_;
    inTag_ = (outAfter >> 63) == 0;
  }
  // Whether the highest bit of `among` (not 0) is set in `bits`.
  static bool LastIsSet(std::uint64_t bits, std::uint64_t among) {
    return (bits >> (63 - std::countl_zero(among)) & 1) != 0;
  }

  std::string_view text_;
  int limit_;
  unsigned char first_[2], next_[4];
  bool anyNext_;
  PairSkips skips_;
  // `then`, letters lower-cased, with the bits a byte is compared with set;
  // past its end all bits set in both and in `thenUnused_`: every byte
  // passes there, and none counts as a '<'.
  unsigned char then_[kMostThen] = {0xFF, 0xFF, 0xFF}, thenCaseBits_[kMostThen] = {0xFF, 0xFF, 0xFF},
                thenUnused_[kMostThen] = {0xFF, 0xFF, 0xFF};
  int thenCount_ = 0;
  int block_, blockEnd_;  // the positions screened last; the walk's state is known up to blockEnd_
  int returned_;          // the position Next() returned last (before `from` at first)
  // One bit a position of the round: its pairs, those the walk stands on
  // not yet returned, its '<' and '>', and where the walk stands (none
  // marked in a round of one pair: there it is not worked out).
  std::uint64_t pairs_ = 0, pending_ = 0, opens_ = 0, closes_ = 0, reached_ = 0;
  bool inTag_ = false;  // whether the last '<' or '>' before blockEnd_ is a '<'
};

// What ReachedBytePairs from `from` to the text's end gives for `a` or `b`
// with no `next` and PairSkips::entityNames, each position p appended as the
// span [p, p + 1): for a word of one byte, in one pass that carries the
// walk's state from round to round, as such a byte stands in most rounds.
void AppendReachedBytes(std::string_view text, int from, unsigned char a, unsigned char b,
                        std::vector<std::pair<int, int>>& spans);
