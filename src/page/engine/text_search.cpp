#include "page/engine/text_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "page/engine/ascii_text.h"

namespace {

// Sixteen bytes compared at once (SSE2 on x86-64, NEON on ARM).
using Bytes = unsigned char __attribute__((vector_size(16)));
constexpr int kBlock = 16;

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

// Each lane of `mask` is 0 or 0xFF; calls `hit(lane)` in lane order until it
// returns true, and returns whether one did.
template <class Hit>
bool ForEachLane(Bytes mask, Hit hit) {
  mask &= Splat(0x80);  // one bit per lane, so that w & (w - 1) drops a lane
  std::uint64_t words[2];
  std::memcpy(words, &mask, sizeof words);
  for (int half = 0; half < 2; ++half)
    for (std::uint64_t w = words[half]; w != 0; w &= w - 1)
      if (hit(half * 8 + __builtin_ctzll(w) / 8)) return true;
  return false;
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

}  // namespace

int FindPatternIn(std::string_view text, std::string_view pattern, int from, int last, bool matchCase) {
  if (pattern.empty() || pattern.size() > text.size()) return -1;
  const int n = static_cast<int>(pattern.size());
  last = std::min(last, static_cast<int>(text.size()) - n);
  from = std::max(from, 0);
  if (from > last) return -1;
  // A start passes the screen when the pattern's first and last bytes stand
  // there in either case; only those are compared in full.
  const auto first = static_cast<unsigned char>(pattern.front()), end = static_cast<unsigned char>(pattern.back());
  const unsigned char f1 = matchCase ? first : Fold(first), f2 = matchCase ? first : Upper(f1);
  const unsigned char e1 = matchCase ? end : Fold(end), e2 = matchCase ? end : Upper(e1);
  const Bytes firstLo = Splat(f1), firstUp = Splat(f2), endLo = Splat(e1), endUp = Splat(e2);
  const char* data = text.data();
  int p = from;
  for (; p + kBlock - 1 <= last; p += kBlock) {
    const Bytes head = Load(data + p), tail = Load(data + p + n - 1);
    const Bytes mask = std::bit_cast<Bytes>((head == firstLo) | (head == firstUp)) &
                       std::bit_cast<Bytes>((tail == endLo) | (tail == endUp));
    if (!Any(mask)) continue;
    int found = -1;
    if (ForEachLane(mask, [&](int lane) {
          if (!SameAt(data + p + lane, pattern, matchCase)) return false;
          found = p + lane;
          return true;
        }))
      return found;
  }
  for (; p <= last; ++p)
    if (SameAt(data + p, pattern, matchCase)) return p;
  return -1;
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

int FindBytePairIn(std::string_view text, int from, int limit, unsigned char a, unsigned char b,
                   std::string_view next) {
  const int size = static_cast<int>(text.size());
  limit = std::min(limit, size);
  from = std::max(from, 0);
  if (from >= limit) return from;
  const Bytes va = Splat(a), vb = Splat(b);
  constexpr int kMostNext = 4;
  Bytes nexts[kMostNext];
  for (int i = 0; i < kMostNext; ++i)
    nexts[i] = Splat(next.empty() ? 0 : static_cast<unsigned char>(next[std::min<size_t>(i, next.size() - 1)]));
  const auto firstOf = [&](Bytes v) { return std::bit_cast<Bytes>((v == va) | (v == vb)); };
  const auto nextOf = [&](Bytes w) {
    return std::bit_cast<Bytes>((w == nexts[0]) | (w == nexts[1]) | (w == nexts[2]) | (w == nexts[3]));
  };
  const char* data = text.data();
  int p = from;
  // Four blocks a round, tested at once for the first byte, and only then
  // for the next: most rounds of a long text hold no first byte.
  for (; p + 4 * kBlock <= limit && p + 4 * kBlock < size; p += 4 * kBlock) {
    Bytes m[4];
    for (int i = 0; i < 4; ++i) m[i] = firstOf(Load(data + p + i * kBlock));
    if (!Any(m[0] | m[1] | m[2] | m[3])) continue;
    if (!next.empty())
      for (int i = 0; i < 4; ++i) m[i] &= nextOf(Load(data + p + 1 + i * kBlock));
    for (int i = 0; i < 4; ++i)
      if (Any(m[i])) return p + i * kBlock + FirstLane(m[i]);
  }
  for (; p < limit; p += kBlock) {
    const int count = std::min(kBlock, limit - p);
    Bytes mask = firstOf(LoadIn(text, p, count));
    if (count < kBlock) mask &= FirstLanes(count);
    if (!next.empty() && Any(mask)) {
      // A position at the text's last byte has no next byte.
      const int following = std::min(count, size - p - 1);
      if (following <= 0) break;
      Bytes then = nextOf(LoadIn(text, p + 1, following));
      if (following < kBlock) then &= FirstLanes(following);
      mask &= then;
    }
    if (Any(mask)) return p + FirstLane(mask);
  }
  return limit;
}
