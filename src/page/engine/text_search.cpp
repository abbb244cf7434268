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
  const Bytes va = Splat(a), vb = Splat(b), vc = Splat(c);
  const char* data = text.data();
  int p = from;
  for (; p + kBlock <= limit; p += kBlock) {
    const Bytes v = Load(data + p);
    const Bytes mask = std::bit_cast<Bytes>((v == va) | (v == vb) | (v == vc));
    if (!Any(mask)) continue;
    int found = p;
    ForEachLane(mask, [&](int lane) { return found = p + lane, true; });
    return found;
  }
  for (; p < limit; ++p) {
    const auto u = static_cast<unsigned char>(data[p]);
    if (u == a || u == b || u == c) return p;
  }
  return p;
}
