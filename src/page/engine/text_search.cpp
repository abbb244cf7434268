#include "page/engine/text_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "page/engine/ascii_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Sixteen bytes compared at once (SSE2 on x86-64, NEON on ARM).
using Bytes = unsigned char __attribute__((vector_size(16)));
constexpr int kBlock = 16;
constexpr int kRound = 4 * kBlock;  // a round of blocks, one bit a position in a 64-bit word

Bytes Load(const char* p) {
  Bytes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

Bytes Splat(unsigned char c) { return Bytes{} + c; }

// The `count` (at most 16) bytes of `text` at `p` in the first lanes; the
// other lanes hold what follows when the text goes on, else zero, and are
// for the caller to mask off. The ends of a range are read without reaching
// past the text.
Bytes LoadIn(std::string_view text, int p, int count) {
  if (p + kBlock <= static_cast<int>(text.size())) return Load(text.data() + p);
  Bytes v{};
  std::memcpy(&v, text.data() + p, static_cast<size_t>(count));
  return v;
}

// 0xFF in lanes below `count`, 0 above.
Bytes FirstLanes(int count) {
  static constexpr unsigned char kSlide[2 * kBlock] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  return Load(reinterpret_cast<const char*>(kSlide) + kBlock - count);
}

// The lowest and highest lanes set in a mask that has one set (lanes are 0 or 0xFF).
int FirstLane(Bytes mask) {
  std::uint64_t words[2];
  std::memcpy(words, &mask, sizeof words);
  return words[0] ? std::countr_zero(words[0]) / 8 : 8 + std::countr_zero(words[1]) / 8;
}
int LastLane(Bytes mask) {
  std::uint64_t words[2];
  std::memcpy(words, &mask, sizeof words);
  return words[1] ? 15 - std::countl_zero(words[1]) / 8 : 7 - std::countl_zero(words[0]) / 8;
}

// One bit a lane of a mask (lanes are 0 or 0xFF), lane 0 lowest.
std::uint64_t LaneBits(Bytes mask) {
#if defined(__SSE2__)
  return static_cast<std::uint16_t>(_mm_movemask_epi8(std::bit_cast<__m128i>(mask)));
#else
  std::uint64_t words[2];
  std::memcpy(words, &mask, sizeof words);
  // Each lane's top bit moved to bit 56 + lane by one multiplication.
  const auto pack = [](std::uint64_t w) { return ((w >> 7) & 0x0101010101010101u) * 0x0102040810204080u >> 56; };
  return pack(words[0]) | pack(words[1]) << 8;
#endif
}

// The bits of the `count` lowest positions of a round (none below zero).
std::uint64_t FirstBits(int count) {
  if (count <= 0) return 0;
  return count >= kRound ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// Sixteen bytes of `text` from `p`, zeros past its end.
Bytes LoadOrZero(std::string_view text, int p) {
  const int size = static_cast<int>(text.size());
  if (p + kBlock <= size) return Load(text.data() + p);
  Bytes v{};
  if (p < size) std::memcpy(&v, text.data() + p, static_cast<size_t>(size - p));
  return v;
}

// The bits of a round's four blocks' masks, the first block lowest.
std::uint64_t RoundBits(Bytes m0, Bytes m1, Bytes m2, Bytes m3) {
  return LaneBits(m0) | LaneBits(m1) << kBlock | LaneBits(m2) << 2 * kBlock | LaneBits(m3) << 3 * kBlock;
}

struct Round {
  Bytes v[4];
};

[[gnu::noinline]] Round LoadRoundAtTheEnd(std::string_view text, int at) {
  return {{LoadOrZero(text, at), LoadOrZero(text, at + kBlock), LoadOrZero(text, at + 2 * kBlock),
           LoadOrZero(text, at + 3 * kBlock)}};
}

// The sixty-four bytes of `text` from `at`, zeros past its end. Inlined,
// so that the round stays in registers.
[[gnu::always_inline]] inline Round LoadRound(std::string_view text, int at) {
  if (at + kRound > static_cast<int>(text.size())) return LoadRoundAtTheEnd(text, at);
  const char* p = text.data() + at;
  return {{Load(p), Load(p + kBlock), Load(p + 2 * kBlock), Load(p + 3 * kBlock)}};
}

bool Any(Bytes mask) {
  std::uint64_t words[2];
  std::memcpy(words, &mask, sizeof words);
  return (words[0] | words[1]) != 0;
}

unsigned char Fold(unsigned char c) { return static_cast<unsigned char>(AsciiLower(static_cast<char>(c))); }
unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

bool SameAt(const char* text, std::string_view pattern, bool matchCase) {
  if (matchCase) return std::memcmp(text, pattern.data(), pattern.size()) == 0;
  return EqualsNoCase(std::string_view(text, pattern.size()), pattern);
}

#if defined(__x86_64__)
#define PV_WIDE_ROUNDS __attribute__((target("avx512f,avx512bw")))

// Whether the processor has what the wide scans use: AVX-512BW for a round
// in one register, and GFNI to reverse a round's bits.
bool HasWideRounds() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("gfni");
}

// Whether the scans take sixty-four bytes in one register.
bool wideRounds = HasWideRounds();

// The sixty-four bytes of `text` from `at`; past its end nothing is read:
// those lanes load as zeros.
PV_WIDE_ROUNDS inline __m512i LoadRoundWide(std::string_view text, int at) {
  const int size = static_cast<int>(text.size());
  if (at + kRound <= size) return _mm512_loadu_si512(text.data() + at);
  return _mm512_maskz_loadu_epi8(at < size ? FirstBits(size - at) : 0, text.data() + at);
}

// FindLastOfTwoBytes over [from, limit) of the text, sixty-four bytes a step.
PV_WIDE_ROUNDS int FindLastOfTwoBytesWide(std::string_view text, int from, int limit, unsigned char a,
                                          unsigned char b) {
  const __m512i va = _mm512_set1_epi8(static_cast<char>(a)), vb = _mm512_set1_epi8(static_cast<char>(b));
  for (int end = limit; end > from; end -= kRound) {
    const int count = std::min(kRound, end - from), at = end - count;
    const __m512i v = count == kRound ? _mm512_loadu_si512(text.data() + at)
                                      : _mm512_maskz_loadu_epi8(FirstBits(count), text.data() + at);
    const std::uint64_t found =
        (_mm512_cmpeq_epi8_mask(v, va) | _mm512_cmpeq_epi8_mask(v, vb)) & FirstBits(count);
    if (found != 0) return at + 63 - std::countl_zero(found);
  }
  return -1;
}
#undef PV_WIDE_ROUNDS
#else
bool wideRounds = false;
#endif

}  // namespace

int FindPatternIn(std::string_view text, std::string_view pattern, int from, int last, bool matchCase) {
  return PatternFinder(text, pattern, matchCase).Find(from, last);
}

PatternFinder::PatternFinder(std::string_view text, std::string_view pattern, bool matchCase)
    : text_(text), pattern_(pattern), matchCase_(matchCase), screenIsHit_(pattern.size() <= 2) {
  static_assert(kRoundStarts == kRound);
  // A start passes the screen when the pattern's first and last bytes stand
  // there in either case; only those are compared in full.
  const auto first = static_cast<unsigned char>(pattern.empty() ? 0 : pattern.front());
  const auto end = static_cast<unsigned char>(pattern.empty() ? 0 : pattern.back());
  first_[0] = matchCase ? first : Fold(first);
  first_[1] = matchCase ? first : Upper(first_[0]);
  end_[0] = matchCase ? end : Fold(end);
  end_[1] = matchCase ? end : Upper(end_[0]);
}

// The first of `lanes` of the round at `round` where the pattern stands, or
// -1; the lanes after it are kept for the next search.
int PatternFinder::Take(int round, std::uint64_t lanes, int last) {
  for (; lanes != 0; lanes &= lanes - 1) {
    const int at = round + std::countr_zero(lanes);
    if (!screenIsHit_ && !SameAt(text_.data() + at, pattern_, matchCase_)) continue;
    round_ = round, roundLast_ = last, hit_ = at;
    untested_ = lanes & (lanes - 1);
    return at;
  }
  untested_ = 0;
  return -1;
}

namespace {

// The screen of a pattern of `n` bytes: its first byte in `first` and its
// last in `end` (both cases, or as they are). Made once a search, so that
// the compares' bytes stay in registers from round to round.
class PatternScreen {
 public:
  PatternScreen(int n, const unsigned char first[2], const unsigned char end[2])
      : n_(n), firstLo_(Splat(first[0])), firstUp_(Splat(first[1])), endLo_(Splat(end[0])), endUp_(Splat(end[1])) {}
  // The starts of the sixty-four at `at` that pass.
  [[gnu::always_inline]] std::uint64_t Round(const char* at) const {
    return RoundBits(Starts(at), Starts(at + kBlock), Starts(at + 2 * kBlock), Starts(at + 3 * kBlock));
  }

 private:
  [[gnu::always_inline]] Bytes Starts(const char* p) const {
    const Bytes head = Load(p), tail = Load(p + n_ - 1);
    return std::bit_cast<Bytes>((head == firstLo_) | (head == firstUp_)) &
           std::bit_cast<Bytes>((tail == endLo_) | (tail == endUp_));
  }
  int n_;
  Bytes firstLo_, firstUp_, endLo_, endUp_;
};

}  // namespace

void PatternFinder::AppendEvery(int from, int last, std::vector<int>& hits) {
  const int n = static_cast<int>(pattern_.size());
  // Two hits of two bytes overlap only where the pattern's bytes are the same.
  if (!screenIsHit_ || (n == 2 && first_[0] == end_[0])) {
    for (int hit = Find(from, last); hit >= 0; hit = Find(hit + n, last)) hits.push_back(hit);
    return;
  }
  if (n == 0 || pattern_.size() > text_.size()) return;
  untested_ = 0;
  const int lastStart = std::min(last, static_cast<int>(text_.size()) - n);
  const PatternScreen screen(n, first_, end_);
  int p = std::max(from, 0);
  for (; p + kRound - 1 <= lastStart; p += kRound)
    if (const std::uint64_t lanes = screen.Round(text_.data() + p); lanes != 0)
      for (std::uint64_t each = lanes; each != 0; each &= each - 1) hits.push_back(p + std::countr_zero(each));
  for (; p <= lastStart; ++p)
    if (SameAt(text_.data() + p, pattern_, matchCase_)) hits.push_back(p);
}

int PatternFinder::Screen(int from, int last) {
  if (pattern_.empty() || pattern_.size() > text_.size()) return -1;
  int p = from;
  if (const std::uint64_t lanes = LanesLeft(from, last); lanes != 0) {
    if (const int at = Take(round_, lanes, last); at >= 0) return at;
    p = round_ + kRound;
  }
  untested_ = 0;
  const int n = static_cast<int>(pattern_.size()), lastStart = std::min(last, static_cast<int>(text_.size()) - n);
  p = std::max(p, 0);
  if (p > lastStart) return -1;
  const char* data = text_.data();
  const PatternScreen screen(n, first_, end_);
  // Sixty-four starts a round, so that the hits of a frequent pattern come
  // several to a round.
  for (; p + kRound - 1 <= lastStart; p += kRound) {
    const std::uint64_t lanes = screen.Round(data + p);
    if (lanes != 0)
      if (const int hit = Take(p, lanes, last); hit >= 0) return hit;
  }
  for (; p <= lastStart; ++p)
    if (SameAt(data + p, pattern_, matchCase_)) return p;
  return -1;
}

LeadingBytes::LeadingBytes(std::string_view bytes, bool matchCase)
    : size_(static_cast<int>(std::min<size_t>(bytes.size(), kBlock))) {
  for (int i = 0; i < size_; ++i) {
    const auto c = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
    const bool letter = !matchCase && Fold(c) != Upper(Fold(c));
    folded_[i] = matchCase ? c : Fold(c);
    caseBits_[i] = letter ? 0x20 : 0;  // a letter's two cases differ in this bit only
  }
}

int LeadingBytes::SameLength(std::string_view text, int position) const {
  const int size = static_cast<int>(text.size());
  if (position < 0 || position >= size) return 0;
  if (position + kBlock <= size) {
    const Bytes v = Load(text.data() + position) | Load(reinterpret_cast<const char*>(caseBits_));
    const std::uint64_t differ =
        ~LaneBits(std::bit_cast<Bytes>(v == Load(reinterpret_cast<const char*>(folded_)))) & FirstBits(size_);
    return differ != 0 ? std::countr_zero(differ) : size_;
  }
  int same = 0;
  while (same < size_ && position + same < size &&
         (static_cast<unsigned char>(text[static_cast<size_t>(position + same)]) | caseBits_[same]) == folded_[same])
    ++same;
  return same;
}

int FindAnyOfThreeBytes(std::string_view text, int from, int limit, unsigned char a, unsigned char b,
                        unsigned char c) {
  limit = std::min(limit, static_cast<int>(text.size()));
  from = std::max(from, 0);
  if (from >= limit) return from;
  const Bytes va = Splat(a), vb = Splat(b), vc = Splat(c);
  const auto match = [&](Bytes v) { return std::bit_cast<Bytes>((v == va) | (v == vb) | (v == vc)); };
  const char* data = text.data();
  int p = from;
  // Four blocks a round with one test for all of them: most of a long text
  // holds none of the bytes.
  for (; p + 4 * kBlock <= limit; p += 4 * kBlock) {
    const Bytes m0 = match(Load(data + p)), m1 = match(Load(data + p + kBlock)),
                m2 = match(Load(data + p + 2 * kBlock)), m3 = match(Load(data + p + 3 * kBlock));
    if (Any(m0 | m1 | m2 | m3)) break;
  }
  for (; p < limit; p += kBlock) {
    const int count = std::min(kBlock, limit - p);
    Bytes mask = match(LoadIn(text, p, count));
    if (count < kBlock) mask &= FirstLanes(count);
    if (Any(mask)) return p + FirstLane(mask);
  }
  return limit;
}

int FindLastOfTwoBytes(std::string_view text, int from, int limit, unsigned char a, unsigned char b) {
  limit = std::min(limit, static_cast<int>(text.size()));
  from = std::max(from, 0);
#if defined(__x86_64__)
  if (wideRounds) return FindLastOfTwoBytesWide(text, from, limit, a, b);
#endif
  const Bytes va = Splat(a), vb = Splat(b);
  for (int end = limit; end > from; end -= kBlock) {
    const int count = std::min(kBlock, end - from);
    const Bytes v = LoadIn(text, end - count, count);
    Bytes mask = std::bit_cast<Bytes>((v == va) | (v == vb));
    if (count < kBlock) mask &= FirstLanes(count);
    if (Any(mask)) return end - count + LastLane(mask);
  }
  return -1;
}

namespace {

// A round's bits: its pairs, its '<', and its '<' and '>'.
struct PairRound {
  std::uint64_t pairs = 0, opens = 0, marks = 0;
};

// Whether `a` and `b` are one letter in its two cases, `a` the lower.
bool IsLetterInBothCases(unsigned char a, unsigned char b) { return a >= 'a' && a <= 'z' && b == (a ^ 0x20); }

// PairSkips::deadTags over a round's bits. Its tags, as the page reads
// over them: a '<' that opens no comment, to the first '<' or '>' after it
// when that is a '>'. Behind a pair, a run of such tags one right after the
// other ends either at the round's end, where the pair is kept, or at a
// byte that the word's next character may be, or not (`dead`).
//
// The '>' that end such tags: the carry from behind each '<' runs over the
// bytes that are no mark and stops at the next one.
std::uint64_t TagEnds(std::uint64_t opens, std::uint64_t closes, std::uint64_t bangs) {
  const std::uint64_t notComments = opens & ~(bangs >> 1);
  return (~(opens | closes) + (notComments << 1)) & closes;
}

// The other way, over the round's bits in reverse order (the last byte
// lowest): from each tag's '>' the carry runs back over its bytes to its '<',
// which gives the bytes of the tags; from each dead '>' the carry then runs
// back over the tags before it and stops at the byte before the first, the
// pair that goes (if that is one).
std::uint64_t BeforeDeadTagRuns(std::uint64_t marksReversed, std::uint64_t tagEndsReversed,
                                std::uint64_t deadReversed) {
  const std::uint64_t plain = ~marksReversed, backToOpen = plain + (tagEndsReversed << 1);
  const std::uint64_t tags = (plain & ~backToOpen) | (backToOpen & marksReversed) | tagEndsReversed;
  return (tags + deadReversed) & ~tags;
}

// A word's bits in reverse order: the bits of each byte reversed, then the bytes.
std::uint64_t ReverseBits(std::uint64_t x) {
  x = ((x >> 1) & 0x5555555555555555u) | ((x & 0x5555555555555555u) << 1);
  x = ((x >> 2) & 0x3333333333333333u) | ((x & 0x3333333333333333u) << 2);
  x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((x & 0x0F0F0F0F0F0F0F0Fu) << 4);
  return __builtin_bswap64(x);
}

// The pairs of a round that PairSkips::deadTags leaves out, from its '<',
// '>' and '!', and `nextBits`: the positions whose following byte is one of
// the word's next ones.
std::uint64_t PairsBeforeDeadTags(std::uint64_t pairs, std::uint64_t opens, std::uint64_t closes,
                                  std::uint64_t bangs, std::uint64_t nextBits) {
  const std::uint64_t ends = TagEnds(opens, closes, bangs);
  return ReverseBits(BeforeDeadTagRuns(ReverseBits(opens | closes), ReverseBits(ends), ReverseBits(ends & ~nextBits))) &
         pairs;
}

// The positions of a round inside an entity's name or on its ';'
// (PairSkips::entityNames), from the bits of its '&' (`amps`), of its bytes
// that end a name (`stops`: ';', '<', '>' and those up to 32) and of those
// never inside one (`never`: '<', '>' and up to 32); the same for the bytes
// before the round (the last twelve at least) in `ampsBefore` and
// `stopsBefore`, the last byte highest. A position is inside when the last
// '&' or stop before it is an '&' up to kLongestEntityName bytes before it:
// the carry from behind each '&' runs over the bytes that are neither and
// stops at the next one, and the '&' are smeared over the bytes behind them
// by doubling; a few steps, with no branch.
std::uint64_t EntityNameBits(std::uint64_t ampsBefore, std::uint64_t stopsBefore, std::uint64_t amps,
                             std::uint64_t stops, std::uint64_t never) {
  static_assert(kLongestEntityName == 12);
  using Bits = unsigned __int128;  // the bytes before the round, then the round
  const Bits ampBits = static_cast<Bits>(amps) << 64 | ampsBefore;
  const Bits marks = ampBits | static_cast<Bits>(stops) << 64 | stopsBefore, plain = ~marks;
  const Bits carried = plain + (ampBits << 1);
  const Bits afterAmp = (plain & ~carried) | (carried & marks);  // the last mark before is an '&'
  const Bits near1 = ampBits << 1, near2 = near1 | near1 << 1, near4 = near2 | near2 << 2,
             near8 = near4 | near4 << 4, near12 = near8 | near4 << 8;  // an '&' 1 to 12 bytes before
  return static_cast<std::uint64_t>((afterAmp & near12) >> 64) & ~never;
}

// A round's bytes that are `a` or `b`, and its '<' and '>'.
struct ByteMarks {
  std::uint64_t bytes, opens, closes;
};

// ByteMarks of the round at `at`, sixteen bytes at a time.
ByteMarks ByteMarksNarrow(std::string_view text, int at, unsigned char a, unsigned char b) {
  const Round round = LoadRound(text, at);
  const Bytes va = Splat(a), vb = Splat(b), open = Splat('<'), close = Splat('>');
  const auto bitsOf = [&](auto test) {
    return RoundBits(test(round.v[0]), test(round.v[1]), test(round.v[2]), test(round.v[3]));
  };
  return {bitsOf([&](Bytes v) { return std::bit_cast<Bytes>((v == va) | (v == vb)); }),
          bitsOf([&](Bytes v) { return std::bit_cast<Bytes>(v == open); }),
          bitsOf([&](Bytes v) { return std::bit_cast<Bytes>(v == close); })};
}

// EntityNameBits for the round at `at`, sixteen bytes at a time.
std::uint64_t EntityNameBitsNarrow(std::string_view text, int at) {
  const Bytes amp = Splat('&'), semicolon = Splat(';'), open = Splat('<'), close = Splat('>'), space = Splat(32);
  const auto ampOf = [&](Bytes v) { return std::bit_cast<Bytes>(v == amp); };
  const auto stopOf = [&](Bytes v) {
    return std::bit_cast<Bytes>((v == semicolon) | (v == open) | (v == close) | (v <= space));
  };
  // The last sixteen bytes before the round, zeros before the text's start.
  Bytes before{};
  if (at >= kBlock) {
    before = Load(text.data() + at - kBlock);
  } else if (at > 0) {
    std::memcpy(reinterpret_cast<char*>(&before) + kBlock - at, text.data(), static_cast<size_t>(at));
  }
  const auto neverOf = [&](Bytes v) { return std::bit_cast<Bytes>((v == open) | (v == close) | (v <= space)); };
  const Round round = LoadRound(text, at);
  const auto bitsOf = [&](auto test) {
    return RoundBits(test(round.v[0]), test(round.v[1]), test(round.v[2]), test(round.v[3]));
  };
  return EntityNameBits(LaneBits(ampOf(before)) << 3 * kBlock, LaneBits(stopOf(before)) << 3 * kBlock,
                        bitsOf(ampOf), bitsOf(stopOf), bitsOf(neverOf));
}

// The first round from `at`, before `limit`, that holds a position whose
// byte passes `firstOf` and (with `anyNext`) whose following byte passes
// `nextOf`, less those PairSkips::deadTags leaves out when `deadTags`: its
// start, with those positions' bits in `found`, and the bits of its tag
// marks; `limit` or past it when there is none.
template <class FirstOf, class NextOf, class Then>
int FindPairRound(std::string_view text, int at, int limit, bool anyNext, bool deadTags, FirstOf firstOf,
                  NextOf nextOf, Then then, PairRound& found) {
  const int size = static_cast<int>(text.size());
  const Bytes open = Splat('<'), close = Splat('>'), bang = Splat('!');
  const auto bitsOf = [](const Round& r, auto test) {
    return RoundBits(test(r.v[0]), test(r.v[1]), test(r.v[2]), test(r.v[3]));
  };
  const auto openOf = [&](Bytes v) { return std::bit_cast<Bytes>(v == open); };
  const auto closeOf = [&](Bytes v) { return std::bit_cast<Bytes>(v == close); };
  std::uint64_t pairs = 0;
  Round round;
  for (; at < limit; at += kRound) {
    round = LoadRound(text, at);
    const Bytes f0 = firstOf(round.v[0]), f1 = firstOf(round.v[1]), f2 = firstOf(round.v[2]),
                f3 = firstOf(round.v[3]);
    if (LaneBits(f0 | f1 | f2 | f3) == 0) continue;
    pairs = RoundBits(f0, f1, f2, f3);
    if (anyNext) {
      const Round following = LoadRound(text, at + 1);
      const std::uint64_t nextBits = bitsOf(following, nextOf) & FirstBits(size - 1 - at);  // none after the last byte
      pairs &= nextBits;
      if (deadTags && pairs != 0) {
        const std::uint64_t opens = bitsOf(round, openOf), beforeTags = pairs & (opens >> 1);
        if (beforeTags != 0) {
          const std::uint64_t bangs = bitsOf(round, [&](Bytes v) { return std::bit_cast<Bytes>(v == bang); });
          pairs &= ~PairsBeforeDeadTags(beforeTags, opens, bitsOf(round, closeOf), bangs, nextBits);
        }
      }
    }
    pairs &= FirstBits(limit - at);
    if (pairs != 0) pairs &= then(at);
    if (pairs != 0) break;
  }
  if (at >= limit) return at;
  found.pairs = pairs;
  found.opens = bitsOf(round, openOf);
  found.marks = found.opens | bitsOf(round, closeOf);
  return at;
}

#if defined(__x86_64__)
#define PV_WIDE_ROUNDS __attribute__((target("avx512f,avx512bw,gfni")))

// ReverseBits with the bits of each byte reversed by one affine transform.
PV_WIDE_ROUNDS inline std::uint64_t ReverseBitsWide(std::uint64_t x) {
  const __m128i bytesReversed = _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(x)));
  return static_cast<std::uint64_t>(
      _mm_cvtsi128_si64(_mm_gf2p8affine_epi64_epi8(bytesReversed, _mm_set1_epi64x(0x8040201008040201), 0)));
}

// PairsBeforeDeadTags with ReverseBitsWide.
PV_WIDE_ROUNDS inline std::uint64_t PairsBeforeDeadTagsWide(std::uint64_t pairs, std::uint64_t opens,
                                                              std::uint64_t closes, std::uint64_t bangs,
                                                              std::uint64_t nextBits) {
  const std::uint64_t ends = TagEnds(opens, closes, bangs);
  return ReverseBitsWide(BeforeDeadTagRuns(ReverseBitsWide(opens | closes), ReverseBitsWide(ends),
                                           ReverseBitsWide(ends & ~nextBits))) &
         pairs;
}

// The bytes of a round never inside an entity's name: '<', '>' and up to 32.
PV_WIDE_ROUNDS inline std::uint64_t NeverInEntityWide(__m512i v) {
  return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('<')) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('>')) |
         _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(32));
}

// EntityNameBits for a round at `at` at least sixty-four bytes into the text.
PV_WIDE_ROUNDS std::uint64_t EntityNameBitsWide(std::string_view text, int at) {
  const __m512i amp = _mm512_set1_epi8('&'), semicolon = _mm512_set1_epi8(';');
  const __m512i before = _mm512_loadu_si512(text.data() + at - kRound), round = LoadRoundWide(text, at);
  const std::uint64_t neverHere = NeverInEntityWide(round);
  return EntityNameBits(_mm512_cmpeq_epi8_mask(before, amp),
                        NeverInEntityWide(before) | _mm512_cmpeq_epi8_mask(before, semicolon),
                        _mm512_cmpeq_epi8_mask(round, amp), neverHere | _mm512_cmpeq_epi8_mask(round, semicolon),
                        neverHere);
}

// ByteMarks of the round at `at` in one register.
PV_WIDE_ROUNDS ByteMarks ByteMarksWide(std::string_view text, int at, unsigned char a, unsigned char b) {
  const __m512i round = LoadRoundWide(text, at);
  return {_mm512_cmpeq_epi8_mask(round, _mm512_set1_epi8(static_cast<char>(a))) |
              _mm512_cmpeq_epi8_mask(round, _mm512_set1_epi8(static_cast<char>(b))),
          _mm512_cmpeq_epi8_mask(round, _mm512_set1_epi8('<')), _mm512_cmpeq_epi8_mask(round, _mm512_set1_epi8('>'))};
}

constexpr int kThenRounds = ReachedBytePairs::kMostThen;

// LoadRoundWide where the caller knows whether the round lies `inside` the text.
PV_WIDE_ROUNDS inline __m512i LoadRoundWideIn(std::string_view text, bool inside, int at) {
  return inside ? _mm512_loadu_si512(text.data() + at) : LoadRoundWide(text, at);
}

// FindPairRound with a round in one 64-byte register: each test is one
// compare straight into the round's bits. A byte passes the first test when
// it, with `caseBits` set, is `first[0]`, or it is `first[1]`; the following
// byte likewise with `next`. Made apart for a screen with `then`
// (`kThen`), so that one without pays nothing for it.
template <bool kThen>
PV_WIDE_ROUNDS int FindPairRoundWide(std::string_view text, int at, int limit, bool anyNext, bool deadTags,
                                     unsigned char caseBits,
                                     const unsigned char first[2], unsigned char nextCaseBits,
                                     const unsigned char next[4], const unsigned char then[],
                                     const unsigned char thenCaseBits[], const unsigned char thenUnused[],
                                     PairRound& found) {
  const int size = static_cast<int>(text.size());
  const __m512i firstCase = _mm512_set1_epi8(static_cast<char>(caseBits)),
                firstA = _mm512_set1_epi8(static_cast<char>(first[0])),
                firstB = _mm512_set1_epi8(static_cast<char>(first[1]));
  const __m512i nextCase = _mm512_set1_epi8(static_cast<char>(nextCaseBits)),
                next0 = _mm512_set1_epi8(static_cast<char>(next[0])),
                next1 = _mm512_set1_epi8(static_cast<char>(next[1])),
                next2 = _mm512_set1_epi8(static_cast<char>(next[2])),
                next3 = _mm512_set1_epi8(static_cast<char>(next[3]));
  const __m512i open = _mm512_set1_epi8('<'), close = _mm512_set1_epi8('>'), bang = _mm512_set1_epi8('!');
  // `then`'s bytes, each with the case bits to set before the compare and
  // the bits that keep a byte past its end from counting as a '<'.
  static_assert(kThenRounds == 3);
  const __m512i case0 = _mm512_set1_epi8(static_cast<char>(thenCaseBits[0])),
                case1 = _mm512_set1_epi8(static_cast<char>(thenCaseBits[1])),
                case2 = _mm512_set1_epi8(static_cast<char>(thenCaseBits[2]));
  const __m512i then0 = _mm512_set1_epi8(static_cast<char>(then[0])),
                then1 = _mm512_set1_epi8(static_cast<char>(then[1])),
                then2 = _mm512_set1_epi8(static_cast<char>(then[2]));
  const __m512i unused1 = _mm512_set1_epi8(static_cast<char>(thenUnused[1])),
                unused2 = _mm512_set1_epi8(static_cast<char>(thenUnused[2]));
  std::uint64_t pairs = 0;
  __m512i round = _mm512_setzero_si512();
  for (; at < limit; at += kRound) {
    // Every load of the round within the text but near its end.
    const bool inside = at + kRound + 1 + (kThen ? kThenRounds : 0) <= size;
    round = LoadRoundWideIn(text, inside, at);
    pairs = _mm512_cmpeq_epi8_mask(_mm512_or_si512(round, firstCase), firstA) |
            _mm512_cmpeq_epi8_mask(round, firstB);
    // A screen with `then` goes on to the round's last test whatever the
    // first one found: a branch on it is as hard to predict as on the pairs.
    if (!kThen && pairs == 0) continue;
    std::uint64_t nextBits = 0;
    if (anyNext || kThen) {
      const __m512i following = LoadRoundWideIn(text, inside, at + 1);
      if (anyNext) {
        nextBits = (_mm512_cmpeq_epi8_mask(_mm512_or_si512(following, nextCase), next0) |
                    _mm512_cmpeq_epi8_mask(following, next1) | _mm512_cmpeq_epi8_mask(following, next2) |
                    _mm512_cmpeq_epi8_mask(following, next3)) &
                   FirstBits(size - 1 - at);  // the text's last byte has no following byte
        pairs &= nextBits;
      }
      if constexpr (kThen) {
        // A byte of each lane: not zero where one of `then` differs, zero
        // where a '<' stands; both folded over the bytes with no branch on
        // the pairs found so far (whether a round holds one is what a
        // predictor cannot learn) and one compare at the end.
        const __m512i v0 = LoadRoundWideIn(text, inside, at + 2), v1 = LoadRoundWideIn(text, inside, at + 3),
                      v2 = LoadRoundWideIn(text, inside, at + 4);
        constexpr int kOrThenXor = 0x56;  // (a | b) ^ c
        constexpr int kOrOfThree = 0xFE;  // a | b | c
        const __m512i differs = _mm512_ternarylogic_epi32(_mm512_ternarylogic_epi32(v0, case0, then0, kOrThenXor),
                                                          _mm512_ternarylogic_epi32(v1, case1, then1, kOrThenXor),
                                                          _mm512_ternarylogic_epi32(v2, case2, then2, kOrThenXor),
                                                          kOrOfThree);
        const __m512i noOpen = _mm512_min_epu8(
            _mm512_min_epu8(_mm512_xor_si512(following, open), _mm512_xor_si512(v0, open)),
            _mm512_min_epu8(_mm512_ternarylogic_epi32(v1, unused1, open, kOrThenXor),
                            _mm512_ternarylogic_epi32(v2, unused2, open, kOrThenXor)));
        pairs &= _mm512_cmpeq_epi8_mask(_mm512_min_epu8(differs, noOpen), _mm512_setzero_si512());
      }
    }
    pairs &= FirstBits(limit - at);
    // The tags behind the pairs, in the few rounds that still hold a pair
    // with a '<' behind it: the work is long, and most rounds that stop the
    // screen hold a match.
    if (deadTags && pairs != 0) {
      const std::uint64_t opens = _mm512_cmpeq_epi8_mask(round, open);
      if (const std::uint64_t beforeTags = pairs & (opens >> 1); beforeTags != 0)
        pairs &= ~PairsBeforeDeadTagsWide(beforeTags, opens, _mm512_cmpeq_epi8_mask(round, close),
                                          _mm512_cmpeq_epi8_mask(round, bang), nextBits);
    }
    if (pairs != 0) break;
  }
  if (at >= limit) return at;
  const std::uint64_t opens = _mm512_cmpeq_epi8_mask(round, open);
  found.pairs = pairs;
  found.opens = opens;
  found.marks = opens | _mm512_cmpeq_epi8_mask(round, close);
  return at;
}
#undef PV_WIDE_ROUNDS
#endif

// The positions of the round at `at` that PairSkips::entityNames leaves out.
std::uint64_t EntityNameBitsAt(std::string_view text, int at) {
#if defined(__x86_64__)
  if (wideRounds && at >= kRound) return EntityNameBitsWide(text, at);
#endif
  return EntityNameBitsNarrow(text, at);
}

ByteMarks ByteMarksAt(std::string_view text, int at, unsigned char a, unsigned char b) {
#if defined(__x86_64__)
  if (wideRounds) return ByteMarksWide(text, at, a, b);
#endif
  return ByteMarksNarrow(text, at, a, b);
}

}  // namespace

void UseWideRounds(bool on) {
#if defined(__x86_64__)
  wideRounds = on && HasWideRounds();
#else
  (void)on;
#endif
}

void AppendReachedBytes(std::string_view text, int from, unsigned char a, unsigned char b,
                        std::vector<std::pair<int, int>>& spans) {
  const int size = static_cast<int>(text.size());
  bool inTag = false;  // where the walk leaves the round before
  for (int at = std::max(from, 0); at < size; at += kRound) {
    const ByteMarks marks = ByteMarksAt(text, at, a, b);
    const std::uint64_t inRange = FirstBits(size - at), entry = inTag ? 0 : 1;
    const std::uint64_t outAfter =
        ReachedBytePairs::OutOfTagsAfter(marks.opens & inRange, marks.closes & inRange, entry);
    inTag = (outAfter >> 63) == 0;
    std::uint64_t reached = marks.bytes & ((outAfter << 1) | entry) & inRange;
    if (reached != 0) reached &= ~EntityNameBitsAt(text, at);
    for (; reached != 0; reached &= reached - 1) {
      const int p = at + std::countr_zero(reached);
      spans.emplace_back(p, p + 1);
    }
  }
}

int ReachedBytePairs::NextRound() {
  // Rounds screened for the pair alone: the tags of a round are read only
  // when it holds a pair, and those of the rounds passed over only when one
  // turns up behind them. A letter's two cases are one compare after
  // setting the case bit.
  const bool letterFirst = IsLetterInBothCases(first_[0], first_[1]);
  const bool letterNext = anyNext_ && IsLetterInBothCases(next_[0], next_[1]) && next_[2] == next_[3];
  const bool deadTags = anyNext_ && skips_.deadTags;
  // A round whose pairs all stand in tags gives none: on to the next.
  for (;;) {
    int at = blockEnd_;
    PairRound found;
#if defined(__x86_64__)
    if (wideRounds) {
      at = (thenCount_ > 0 ? FindPairRoundWide<true> : FindPairRoundWide<false>)(
          text_, at, limit_, anyNext_, deadTags, letterFirst ? 0x20 : 0, first_, letterNext ? 0x20 : 0, next_,
          then_, thenCaseBits_, thenUnused_, found);
    } else
#endif
    {
      const Bytes caseBit = Splat(0x20), va = Splat(first_[0]), vb = Splat(first_[1]);
      const Bytes n0 = Splat(next_[0]), n1 = Splat(next_[1]), n2 = Splat(next_[2]), n3 = Splat(next_[3]);
      const auto eitherOf = [&](Bytes v) { return std::bit_cast<Bytes>((v == va) | (v == vb)); };
      const auto letterOf = [&](Bytes v) { return std::bit_cast<Bytes>((v | caseBit) == va); };
      const auto anyOf = [&](Bytes w) { return std::bit_cast<Bytes>((w == n0) | (w == n1) | (w == n2) | (w == n3)); };
      const auto letterOrOf = [&](Bytes w) { return std::bit_cast<Bytes>(((w | caseBit) == n0) | (w == n2)); };
      // Whether the bytes from two behind on hold `then`, or a '<' stands
      // from one behind to the last of them.
      const auto then = [&](int round) {
        const Bytes open = Splat('<');
        const auto opensOf = [&](const Round& r) {
          return RoundBits(std::bit_cast<Bytes>(r.v[0] == open), std::bit_cast<Bytes>(r.v[1] == open),
                           std::bit_cast<Bytes>(r.v[2] == open), std::bit_cast<Bytes>(r.v[3] == open));
        };
        std::uint64_t same = ~std::uint64_t{0}, opened = thenCount_ > 0 ? opensOf(LoadRound(text_, round + 1)) : 0;
        for (int k = 0; k < thenCount_; ++k) {
          const Round r = LoadRound(text_, round + 2 + k);
          const Bytes caseBits = Splat(thenCaseBits_[k]), wanted = Splat(then_[k]);
          const auto sameOf = [&](Bytes v) { return std::bit_cast<Bytes>((v | caseBits) == wanted); };
          same &= RoundBits(sameOf(r.v[0]), sameOf(r.v[1]), sameOf(r.v[2]), sameOf(r.v[3]));
          opened |= opensOf(r);
        }
        return same | opened;
      };
      if (letterFirst && letterNext) {
        at = FindPairRound(text_, at, limit_, true, deadTags, letterOf, letterOrOf, then, found);
      } else if (letterFirst) {
        at = FindPairRound(text_, at, limit_, anyNext_, deadTags, letterOf, anyOf, then, found);
      } else if (letterNext) {
        at = FindPairRound(text_, at, limit_, true, deadTags, eitherOf, letterOrOf, then, found);
      } else {
        at = FindPairRound(text_, at, limit_, anyNext_, deadTags, eitherOf, anyOf, then, found);
      }
    }
    if (at >= limit_) {
      block_ = blockEnd_ = returned_ = limit_;
      return limit_;
    }
    const std::uint64_t inRange = FirstBits(limit_ - at);
    const int passedFrom = blockEnd_;
    block_ = at;
    blockEnd_ = std::min(at + kRound, limit_);
    pairs_ = found.pairs;
    opens_ = found.opens & inRange;
    closes_ = found.marks & ~found.opens & inRange;
    // The walk's state where the round starts matters only up to its first
    // mark: where one stands before the first pair, the last mark of the
    // rounds passed over is not looked for.
    const int lane = std::countr_zero(pairs_);
    const std::uint64_t marks = opens_ | closes_, before = marks & ((std::uint64_t{1} << lane) - 1);
    if (before == 0 && at > passedFrom) {
      const int mark = FindLastOfTwoBytes(text_, passedFrom, at, '<', '>');
      if (mark >= 0) inTag_ = text_[mark] == '<';
    }
    // Entities' names are worked out only for a round where the walk
    // stands on a pair: for one pair, by looking back from it.
    if ((pairs_ & (pairs_ - 1)) == 0) {
      // A round with one pair (most rounds of a rarer word) takes the walk's
      // state there from the last mark before it, which a branch predicts
      // well; Reach's carry pays off only where a round holds several
      // pairs whose states a branch would guess wrong. SkipTo works out the
      // rest of such a round from where it goes on.
      const bool pairInTag = before != 0 ? LastIsSet(opens_, before) : inTag_;
      if (marks != 0) inTag_ = LastIsSet(opens_, marks);
      pending_ = reached_ = 0;
      if (pairInTag || (skips_.entityNames && InEntityName(text_, block_ + lane))) continue;
      return returned_ = block_ + lane;
    }
    // With a mark before the first pair, the state at the round's start
    // (which may be stale) reaches none of the pairs, nor anything SkipTo
    // asks of the round: it goes on only past a position returned.
    Reach(0, inTag_);
    if (pending_ != 0 && skips_.entityNames) {
      pairs_ &= ~EntityNameBitsAt(text_, at);  // for SkipTo's walks too
      pending_ &= pairs_;
    }
    if (pending_ != 0) return Next();
  }
}
