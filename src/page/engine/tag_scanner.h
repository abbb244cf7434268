#pragma once
// The flat scanner every pass and command uses on page text: tokens, tags
// with their attribute lists, and attribute look-up. Page text is bytes under
// the page byte rule (CR, LF and 32..127), but the scanner copes with any byte.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct PageRecord;

// A separator is a byte of 32 or less, 127, or 128 and above.
inline bool IsSeparatorByte(unsigned char c) { return c <= 32 || c >= 127; }
inline bool IsPrintableByte(unsigned char c) { return c > 32 && c < 127; }

// Longest tag name kept; longer names are cut and the scan moves past the rest.
constexpr int kMaxTagName = 60;

// Moves `pos` over separators up to `end`; 1 when it moved, else 0. Inline:
// the layout walk asks before every token.
inline int SkipWhitespace(const char* text, int& pos, int end) {
  const int start = pos;
  while (pos < end && IsSeparatorByte(static_cast<unsigned char>(text[pos]))) ++pos;
  return pos > start ? 1 : 0;
}

// Where a text token starting at `pos` ends: behind its run of printable
// bytes other than '<'. Inline: most tokens of a page are text runs. Sixteen
// bytes are tested at a time while that many are left. With `ampersand`, it
// also tells whether the run holds an '&' (an entity to decode): a run without
// one is measured byte by byte.
inline int TextRunEnd(const char* text, int pos, int end, bool* ampersand = nullptr) {
  int seen = 0;
#if defined(__SSE2__)
  // As signed bytes, 128..255 are below 33: one range test finds 33..126.
  const __m128i belowPrintable = _mm_set1_epi8(33 - 1), pastPrintable = _mm_set1_epi8(126 + 1);
  const __m128i tagOpen = _mm_set1_epi8('<'), entity = _mm_set1_epi8('&');
  for (; end - pos >= 16; pos += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + pos));
    const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, belowPrintable), _mm_cmplt_epi8(bytes, pastPrintable));
    const int inRun = _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, tagOpen), printable));
    const int entities = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, entity));
    if (inRun != 0xFFFF) {
      const int stop = __builtin_ctz(static_cast<unsigned>(~inRun));
      if (ampersand) *ampersand = (seen | (entities & ((1 << stop) - 1))) != 0;
      return pos + stop;
    }
    seen |= entities;
  }
#endif
  while (pos < end && IsPrintableByte(static_cast<unsigned char>(text[pos])) && text[pos] != '<') {
    seen |= text[pos] == '&';
    ++pos;
  }
  if (ampersand) *ampersand = seen != 0;
  return pos;
}

// Reads one token at `pos` (one separator, one tag or comment, a lone '<' or a
// run of printable bytes) and moves `pos` behind it. Raw-text mode is read
// from and may be cleared in `page`. When `out` is given, the token's bytes
// (for a text run also the byte that stopped it) are copied NUL-terminated,
// cut to fit `outSize`.
void ScanToken(const char* text, int& pos, int end, PageRecord& page, char* out = nullptr, int outSize = 0);

// Reads the tag whose '<' is at `pos` (or that starts at `pos`) and returns
// the offset of its '>'. `name` gets the name as written (at most 60 bytes,
// an end tag keeps its '/'; "!" for a comment). `attrs` gets the flat list:
// pairs name NUL value NUL, names lower-cased, then two NULs. A malformed tag
// (a '<' or the end of the text before any '>') leaves both empty lists and
// returns the scan start + 1.
int ParseTag(const char* text, int end, int pos, std::string& name, std::string& attrs);

// ParseTag for the tag whose '<' is at `pos` outside raw text, which also
// sets `tokenEnd` where ScanToken would move `pos`: one read of the tag for both.
int ReadTagToken(const char* text, int end, int pos, std::string& name, std::string& attrs, int& tokenEnd);

// Where ParseTag returns for the tag at `pos`, without reading its name or
// attributes.
int ParseTagEnd(const char* text, int end, int pos);

// The view's entry point: the same as ParseTag.
int ScanTagAt(const char* text, int end, int pos, std::string& name, std::string& attrs);

// Where the value of the tag's attribute `lowerName` lies in the text, as
// ParseTag reads it: the first pair of that name (in any case), the span
// [from, to) of its value inside its quotes when `quoted`. False for a
// malformed tag or comment, no such attribute, or one without '='.
struct TagValueSpan {
  int from = 0, to = 0;
  bool quoted = false;
};
bool FindTagValueSpan(const char* text, int end, int pos, std::string_view lowerName, TagValueSpan& span);

// Copies the value of the first attribute named exactly `name` into `value`
// and returns 1; returns 0 and leaves `value` alone when there is none.
int FindListValue(std::string_view attrs, std::string_view name, std::string& value);

// Walks an attribute list pair by pair: returns false at its end. `offset`
// starts at 0.
bool NextListPair(std::string_view attrs, size_t& offset, std::string_view& name, std::string_view& value);

// The first value of each of `names` in a tag's attribute list, read in one
// pass (a search per name reads the list again for each); names absent stay empty.
// Inlined where `names` is a constant list, so that each comparison is one of
// known length (every table and cell start tag asks it).
template <size_t N>
[[gnu::always_inline]] inline std::array<std::optional<std::string_view>, N> FirstValues(
    std::string_view attrs, const std::string_view (&names)[N]) {
  std::array<std::optional<std::string_view>, N> values;
  if (attrs.empty() || attrs[0] == '\0') return values;  // most cells give none
  size_t offset = 0;
  std::string_view name, value;
  while (NextListPair(attrs, offset, name, value))
    for (size_t i = 0; i < N; ++i)
      if (!values[i] && name == names[i]) values[i] = value;
  return values;
}
