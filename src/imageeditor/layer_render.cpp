// Drawing objects into the view's off-screen bitmap and pressing them into
// the image: opaque objects copied by span, the others mixed several pixels at
// a time with the blending table's arithmetic.
#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "imageeditor/blend_table.h"
#include "imageeditor/layer.h"

namespace {

// One object pixel over one target pixel of `bytes` bytes by its alpha
// byte `a` (bit 7: nothing drawn).
template <int bytes>
inline void BlendPixel(uint8_t* d, const uint8_t* s, int a, bool invertOdd) {
  static_assert(bytes == 3 || bytes == LayerCanvas::kPixelBytes);
  if (a & 0x80) return;
  if (a == 0) {
    d[0] = s[0], d[1] = s[1], d[2] = s[2];
  } else if (invertOdd && (a & 1)) {
    d[0] = static_cast<uint8_t>(255 - s[0]), d[1] = static_cast<uint8_t>(255 - s[1]),
    d[2] = static_cast<uint8_t>(255 - s[2]);
  } else {
    const auto& below = kBlendTable.rows[a];
    const auto& above = kBlendTable.rows[127 - a];
    d[0] = static_cast<uint8_t>(below[d[0]] + above[s[0]]);
    d[1] = static_cast<uint8_t>(below[d[1]] + above[s[1]]);
    d[2] = static_cast<uint8_t>(below[d[2]] + above[s[2]]);
  }
}

// Four 3-byte pixels (exactly 12 bytes read) as four canvas pixels.
inline void ExpandFour(uint32_t* out, const uint8_t* src) {
  uint32_t w[3];
  std::memcpy(w, src, 12);
  out[0] = w[0] | 0xFF000000u;
  out[1] = (w[0] >> 24) | (w[1] << 8) | 0xFF000000u;
  out[2] = (w[1] >> 16) | (w[2] << 16) | 0xFF000000u;
  out[3] = (w[2] >> 8) | 0xFF000000u;
}

#ifdef __SSE2__
// Blends four expanded object pixels `s` over four canvas pixels `d` by the
// four alpha bytes `a4`: the table's floor(v k / 127) sums, computed as a
// multiply-high (exact for every product up to 255 x 127).
inline __m128i BlendFour(__m128i d, __m128i s, uint32_t a4, bool invertOdd) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i by127 = _mm_set1_epi16(static_cast<int16_t>(33027));
  const __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a4)), zero);
  const __m128i a32 = _mm_unpacklo_epi16(a16, zero);
  const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
  const __m128i aLow = _mm_unpacklo_epi32(pairs, pairs), aHigh = _mm_unpackhi_epi32(pairs, pairs);
  const __m128i k127 = _mm_set1_epi16(127);
  auto half = [&](__m128i d16, __m128i s16, __m128i a) {
    const __m128i below = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(d16, a), by127), 6);
    const __m128i above = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(s16, _mm_sub_epi16(k127, a)), by127), 6);
    return _mm_add_epi16(below, above);
  };
  __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), aLow),
                                   half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), aHigh));
  if (invertOdd) {
    const __m128i odd = _mm_cmpeq_epi32(_mm_and_si128(a32, _mm_set1_epi32(1)), _mm_set1_epi32(1));
    mixed = _mm_or_si128(_mm_and_si128(odd, _mm_xor_si128(s, _mm_set1_epi32(-1))), _mm_andnot_si128(odd, mixed));
  }
  mixed = _mm_or_si128(mixed, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  const __m128i hidden = _mm_cmpgt_epi32(a32, _mm_set1_epi32(127));
  return _mm_or_si128(_mm_and_si128(hidden, d), _mm_andnot_si128(hidden, mixed));
}
#endif

#if defined(__x86_64__) || defined(__i386__)

// Sixteen source bytes at a time, one byte shuffle making four pixels.
__attribute__((target("ssse3"))) int CopyRunByShuffle(uint8_t* dst, const uint8_t* src, int count) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 6 <= count; i += 4) {  // the 16-byte read stays within the run
    _mm_prefetch(reinterpret_cast<const char*>(src + i * 3 + 640), _MM_HINT_T0);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_or_si128(_mm_shuffle_epi8(v, spread), opaque));
  }
  return i;
}

// Eight 3-byte pixels (exactly 24 bytes read) as eight canvas pixels: pixels
// 0-3 from source bytes 0-15, 4-7 from bytes 8-23.
__attribute__((target("avx2"))) inline __m256i ExpandEight(const uint8_t* src) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                          4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8));
  return _mm256_or_si256(_mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), spread),
                         _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Sixteen pixels at a time with 256-bit vectors. Returns how many of the
// `count` pixels it has done.
__attribute__((target("avx2"))) int CopyRunWide(uint8_t* dst, const uint8_t* src, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i first = ExpandEight(src + i * 3), second = ExpandEight(src + i * 3 + 24);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4 + 32), second);
  }
  return i;
}

const bool kHasShuffle = __builtin_cpu_supports("ssse3");

// Sixteen channels widened to 16 bits: floor(d a / 127) + floor(s (127 - a) / 127).
__attribute__((target("avx2"))) inline __m256i MixWide(__m256i d16, __m256i s16, __m256i a) {
  const __m256i by127 = _mm256_set1_epi16(static_cast<int16_t>(33027));
  const __m256i below = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(d16, a), by127), 6);
  const __m256i above = _mm256_srli_epi16(
      _mm256_mulhi_epu16(_mm256_mullo_epi16(s16, _mm256_sub_epi16(_mm256_set1_epi16(127), a)), by127), 6);
  return _mm256_add_epi16(below, above);
}

// Eight pixels at a time with 256-bit vectors: the same arithmetic as
// BlendFour. Returns how many of the `count` pixels it has done.
__attribute__((target("avx2"))) int BlendRunWide(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int count,
                                                 bool invertOdd) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t a8;
    std::memcpy(&a8, alpha + i, 8);
    if ((a8 & 0x8080808080808080ull) == 0x8080808080808080ull) continue;  // all eight hidden
    const __m256i s = ExpandEight(src + i * 3);
    __m256i* out = reinterpret_cast<__m256i*>(dst + i * 4);
    if (a8 == 0) {
      _mm256_storeu_si256(out, s);  // all eight opaque
      continue;
    }
    const __m256i d = _mm256_loadu_si256(out);
    // Each pixel's alpha as a 32-bit value, then as two 16-bit ones laid
    // out like the pixels' channels once widened.
    const __m256i a32 = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + i)));
    const __m256i pairs = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));
    const __m256i aLow = _mm256_unpacklo_epi32(pairs, pairs), aHigh = _mm256_unpackhi_epi32(pairs, pairs);
    __m256i mixed = _mm256_packus_epi16(MixWide(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero), aLow),
                                        MixWide(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero), aHigh));
    if (invertOdd) {
      const __m256i one = _mm256_set1_epi32(1);
      const __m256i odd = _mm256_cmpeq_epi32(_mm256_and_si256(a32, one), one);
      mixed = _mm256_blendv_epi8(mixed, _mm256_xor_si256(s, _mm256_set1_epi32(-1)), odd);
    }
    mixed = _mm256_or_si256(mixed, opaque);
    const __m256i hidden = _mm256_cmpgt_epi32(a32, _mm256_set1_epi32(127));
    _mm256_storeu_si256(out, _mm256_blendv_epi8(mixed, d, hidden));
  }
  return i;
}

const bool kHasWideVectors = __builtin_cpu_supports("avx2");

// Eight canvas pixels a store. Returns how many of the `count` pixels it
// has done.
__attribute__((target("avx2"))) size_t FillRunWide(uint8_t* dst, size_t count, uint32_t pixel) {
  const __m256i eight = _mm256_set1_epi32(static_cast<int>(pixel));
  size_t i = 0;
  for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), eight);
  return i;
}

// GCC 12's 512-bit intrinsics start some results (permutes, gathers) from
// an undefined vector, which it then warns about.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wuninitialized"
// With 512-bit vectors, sixteen pixels a step: one load of their 48 bytes
// (the bytes past them masked off, so nothing beyond the run is touched)
// and one byte permutation.
#define PV_WIDEST_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))
PV_WIDEST_TARGET inline __m512i ExpandSixteen(const uint8_t* src) {
  const __m512i spread = _mm512_set_epi8(
      -1, 47, 46, 45, -1, 44, 43, 42, -1, 41, 40, 39, -1, 38, 37, 36, -1, 35, 34, 33, -1, 32, 31, 30, -1, 29, 28, 27,
      -1, 26, 25, 24, -1, 23, 22, 21, -1, 20, 19, 18, -1, 17, 16, 15, -1, 14, 13, 12, -1, 11, 10, 9, -1, 8, 7, 6, -1,
      5, 4, 3, -1, 2, 1, 0);
  const __m512i bytes = _mm512_maskz_loadu_epi8(0xFFFFFFFFFFFFull, src);
  return _mm512_or_si512(_mm512_permutexvar_epi8(spread, bytes), _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
}

// 0 to 15, one to each of sixteen 32-bit lanes.
PV_WIDEST_TARGET inline __m512i Sixteen() {
  return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

PV_WIDEST_TARGET int CopyRunWidest(uint8_t* dst, const uint8_t* src, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_si512(dst + i * 4, ExpandSixteen(src + i * 3));
  return i;
}

// Sixteen channels' mix as MixWide, 32 at a time.
PV_WIDEST_TARGET inline __m512i MixWidest(__m512i d16, __m512i s16, __m512i a) {
  const __m512i by127 = _mm512_set1_epi16(static_cast<int16_t>(33027));
  const __m512i below = _mm512_srli_epi16(_mm512_mulhi_epu16(_mm512_mullo_epi16(d16, a), by127), 6);
  const __m512i above = _mm512_srli_epi16(
      _mm512_mulhi_epu16(_mm512_mullo_epi16(s16, _mm512_sub_epi16(_mm512_set1_epi16(127), a)), by127), 6);
  return _mm512_add_epi16(below, above);
}

// Sixteen 3-byte pixels `step` pixels apart from `src` as canvas pixels,
// each fetched as four bytes (the next pixel's first one dropped).
PV_WIDEST_TARGET inline __m512i GatherSixteenPixels(const uint8_t* src, int step) {
  const __m512i offsets = _mm512_mullo_epi32(Sixteen(), _mm512_set1_epi32(step * 3));
  return _mm512_or_si512(_mm512_i32gather_epi32(offsets, src, 1), _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Sixteen bytes `step` apart from `bytes`, each fetched as four bytes (so
// the three after the last one are read too).
PV_WIDEST_TARGET inline __m128i GatherSixteenBytes(const uint8_t* bytes, int step) {
  const __m512i offsets = _mm512_mullo_epi32(Sixteen(), _mm512_set1_epi32(step));
  return _mm512_cvtepi32_epi8(_mm512_i32gather_epi32(offsets, bytes, 1));
}

// Sixteen object pixels, every `step`-th from `src`, over the canvas pixels
// at `out` by their alpha bytes `a8`, with BlendRunWide's arithmetic.
PV_WIDEST_TARGET inline void MixSixteen(uint8_t* out, const uint8_t* src, int step, __m128i a8, bool invertOdd) {
  const int hiddenBits = _mm_movemask_epi8(a8);
  if (hiddenBits == 0xFFFF) return;  // all sixteen hidden
  const __m512i s = step == 1 ? ExpandSixteen(src) : GatherSixteenPixels(src, step);
  if (_mm_test_all_zeros(a8, a8)) {
    _mm512_storeu_si512(out, s);  // all sixteen opaque
    return;
  }
  const __m512i zero = _mm512_setzero_si512();
  const __m512i d = _mm512_loadu_si512(out);
  const __m512i a32 = _mm512_cvtepu8_epi32(a8);
  const __m512i pairs = _mm512_or_si512(a32, _mm512_slli_epi32(a32, 16));
  const __m512i aLow = _mm512_unpacklo_epi32(pairs, pairs), aHigh = _mm512_unpackhi_epi32(pairs, pairs);
  __m512i mixed = _mm512_packus_epi16(MixWidest(_mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(s, zero), aLow),
                                      MixWidest(_mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(s, zero), aHigh));
  if (invertOdd) {
    const __mmask16 odd = _mm512_test_epi32_mask(a32, _mm512_set1_epi32(1));
    mixed = _mm512_mask_mov_epi32(mixed, odd, _mm512_xor_si512(s, _mm512_set1_epi32(-1)));
  }
  mixed = _mm512_or_si512(mixed, _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
  _mm512_storeu_si512(out, _mm512_mask_mov_epi32(mixed, static_cast<__mmask16>(hiddenBits), d));
}

// BlendRunWide sixteen pixels a step.
PV_WIDEST_TARGET int BlendRunWidest(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int count,
                                    bool invertOdd) {
  int i = 0;
  for (; i + 16 <= count; i += 16)
    MixSixteen(dst + i * 4, src + i * 3, 1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + i)), invertOdd);
  return i;
}

// CopyToCanvas of every `step`-th pixel, sixteen a step, as far as no
// fetch reaches past the last pixel. Returns how many it has done.
PV_WIDEST_TARGET int CopyStepsWidest(uint8_t* dst, const uint8_t* src, int count, int step) {
  int i = 0;
  for (; i + 16 < count; i += 16)
    _mm512_storeu_si512(dst + i * 4, GatherSixteenPixels(src + static_cast<size_t>(i) * step * 3, step));
  return i;
}

// BlendSpan of every `step`-th pixel, sixteen a step, as far as no fetch
// reaches past the last pixel or alpha byte. Returns how many it has done.
PV_WIDEST_TARGET int BlendStepsWidest(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int count, int step,
                                      bool invertOdd) {
  int i = 0;
  for (; (i + 15) * step + 3 <= (count - 1) * step; i += 16)
    MixSixteen(dst + i * 4, src + static_cast<size_t>(i) * step * 3, step,
               GatherSixteenBytes(alpha + static_cast<size_t>(i) * step, step), invertOdd);
  return i;
}

// NextByteWithBits over every `step`-th byte, sixteen a step, as far as no
// fetch reaches `to`: the first such index with any of `bits`, or where it
// stopped.
PV_WIDEST_TARGET int NextByteWithBitsStepsWidest(const uint8_t* row, int from, int to, uint8_t bits, int step) {
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(bits));
  int i = from;
  for (; i + 15 * step + 3 < to; i += 16 * step) {
    const auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(GatherSixteenBytes(row + i, step), wanted), _mm_setzero_si128())));
    if (found != 0xFFFF) return i + __builtin_ctz(~found) * step;
  }
  return i;
}

// NextShownBesideHidden over every `step`-th pixel, sixteen a step, as far
// as no fetch reaches `to`: the first such index found, or where it stopped.
PV_WIDEST_TARGET int NextShownBesideHiddenStepsWidest(const uint8_t* alpha, const uint8_t* up, const uint8_t* down,
                                                      int from, int to, int step) {
  const __m512i offsets = _mm512_mullo_epi32(Sixteen(), _mm512_set1_epi32(step));
  int i = from;
  for (; i + 15 * step + 3 < to; i += 16 * step) {
    // Each lane's lowest byte: its left neighbour, then itself, its right one.
    const __m512i row = _mm512_i32gather_epi32(offsets, alpha + i - 1, 1);
    const __m512i around = _mm512_or_si512(
        _mm512_or_si512(row, _mm512_srli_epi32(row, 16)),
        _mm512_or_si512(_mm512_i32gather_epi32(offsets, up + i, 1), _mm512_i32gather_epi32(offsets, down + i, 1)));
    // Bit 7: a hidden neighbour and the pixel itself shown.
    const __mmask16 found =
        _mm512_test_epi32_mask(_mm512_andnot_si512(_mm512_srli_epi32(row, 8), around), _mm512_set1_epi32(0x80));
    if (found) return i + __builtin_ctz(found) * step;
  }
  return i;
}

#undef PV_WIDEST_TARGET
#pragma GCC diagnostic pop

const bool kHasWidestVectors = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512vbmi");
#endif

#if defined(__x86_64__) || defined(__i386__)
// The scans below, 32 bytes at a time: each stops at what it looks for or
// where fewer than 32 bytes are left, and returns where it stopped.
__attribute__((target("avx2"))) inline __m256i LoadWide(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) int NextByteWithBitsWide(const uint8_t* row, int from, int to, uint8_t bits) {
  const __m256i wanted = _mm256_set1_epi8(static_cast<char>(bits));
  const __m256i zero = _mm256_setzero_si256();
  int i = from;
  for (; i + 32 <= to; i += 32) {
    const __m256i v = _mm256_and_si256(LoadWide(row + i), wanted);
    const auto found = ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, zero)));
    if (found) return i + __builtin_ctz(found);
  }
  return i;
}

__attribute__((target("avx2"))) int NextShownBesideHiddenWide(const uint8_t* alpha, const uint8_t* up,
                                                              const uint8_t* down, int from, int to) {
  int i = from;
  for (; i + 32 <= to; i += 32) {
    const __m256i around = _mm256_or_si256(_mm256_or_si256(LoadWide(alpha + i - 1), LoadWide(alpha + i + 1)),
                                           _mm256_or_si256(LoadWide(up + i), LoadWide(down + i)));
    // Bit 7 of each byte: a hidden neighbour and the pixel itself shown.
    const auto found = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_andnot_si256(LoadWide(alpha + i), around)));
    if (found) return i + __builtin_ctz(found);
  }
  return i;
}
#endif

// Mixes `count` consecutive object pixels over canvas pixels by their alpha
// bytes, four at a time where it can.
void BlendRun(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int count, bool invertOdd) {
  int i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (kHasWidestVectors) i = BlendRunWidest(dst, src, alpha, count, invertOdd);
  if (kHasWideVectors) i += BlendRunWide(dst + i * 4, src + i * 3, alpha + i, count - i, invertOdd);
#endif
  for (; i + 4 <= count; i += 4) {
    uint32_t a4;
    std::memcpy(&a4, alpha + i, 4);
    if ((a4 & 0x80808080u) == 0x80808080u) continue;  // all four hidden
    uint32_t s[4];
    ExpandFour(s, src + i * 3);
    if (a4 == 0) {
      std::memcpy(dst + i * 4, s, 16);  // all four opaque
      continue;
    }
#ifdef __SSE2__
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
    const __m128i mixed = BlendFour(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), a4, invertOdd);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), mixed);
#else
    for (int j = 0; j < 4; ++j)
      BlendPixel<LayerCanvas::kPixelBytes>(dst + (i + j) * 4, src + (i + j) * 3, alpha[i + j], invertOdd);
#endif
  }
  for (; i < count; ++i) BlendPixel<LayerCanvas::kPixelBytes>(dst + i * 4, src + i * 3, alpha[i], invertOdd);
}

// Mixes `count` object pixels, every `step`-th from `src` and `alpha`, over
// target pixels of `bytes` bytes. A brush hides the pixels it covers
// (`brushX` + i `step`, `brushY` from the canvas rectangle's top-left).
template <int bytes>
void BlendSpan(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int count, int step, bool invertOdd,
               const BrushFootprint* brush, int brushX, int brushY) {
  if (bytes == LayerCanvas::kPixelBytes && step == 1 && !brush) return BlendRun(dst, src, alpha, count, invertOdd);
  int i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (bytes == LayerCanvas::kPixelBytes && !brush && kHasWidestVectors)
    i = BlendStepsWidest(dst, src, alpha, count, step, invertOdd);
#endif
  for (; i < count; ++i) {
    const int a = brush && brush->Covers(brushX + i * step, brushY) ? 128 : alpha[i * step];
    BlendPixel<bytes>(dst + i * bytes, src + i * step * 3, a, invertOdd);
  }
}

// Whether object pixel (x, y) counts as transparent for outlines.
inline bool Hidden(const CLayer& o, int x, int y, const BrushFootprint* brush, int brushOriginX,
                   int brushOriginY) {
  if (x < 0 || y < 0 || x >= o.m_width || y >= o.m_height) return true;
  if (brush && brush->Covers(o.m_x + x - brushOriginX, o.m_y + y - brushOriginY)) return true;
  return (o.m_alpha[y][x] & 0x80) != 0;
}

}  // namespace


void FillCanvas(uint8_t* dst, size_t count, uint32_t pixel) {
  size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (kHasWideVectors) i = FillRunWide(dst, count, pixel);
#endif
#ifdef __SSE2__
  const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), four);
#endif
  for (; i < count; ++i) std::memcpy(dst + i * 4, &pixel, 4);
}

void FetchAhead(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; i += 64) __builtin_prefetch(bytes + i, 0, 2);
}

void CopyToCanvas(uint8_t* dst, const uint8_t* src, int count, int step) {
  int i = 0;
  if (step == 1) {
#if defined(__x86_64__) || defined(__i386__)
    if (kHasWidestVectors) i = CopyRunWidest(dst, src, count);
    if (kHasWideVectors) i += CopyRunWide(dst + i * 4, src + i * 3, count - i);
    if (kHasShuffle) i += CopyRunByShuffle(dst + i * 4, src + i * 3, count - i);
#endif
    for (; i + 4 <= count; i += 4) {
      uint32_t four[4];
      ExpandFour(four, src + i * 3);
      std::memcpy(dst + i * 4, four, 16);
    }
  }
#if defined(__x86_64__) || defined(__i386__)
  else if (kHasWidestVectors) i = CopyStepsWidest(dst, src, count, step);
#endif
  for (; i < count; ++i) {
    const uint8_t* s = src + static_cast<size_t>(i) * step * 3;
    uint8_t* d = dst + i * 4;
    d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
  }
}

int NextByteWithBits(const uint8_t* row, int from, int to, uint8_t bits, int step) {
  if (step != 1) {
    int i = from;
#if defined(__x86_64__) || defined(__i386__)
    if (kHasWidestVectors) i = NextByteWithBitsStepsWidest(row, from, to, bits, step);
#endif
    for (; i < to; i += step)
      if (row[i] & bits) return i;
    return to;
  }
  int i = from;
#if defined(__x86_64__) || defined(__i386__)
  if (kHasWideVectors) i = NextByteWithBitsWide(row, from, to, bits);
#endif
  const uint64_t anyOfBits = bits * 0x0101010101010101ull;
  for (; i + 8 <= to; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, row + i, 8);
    if (eight & anyOfBits) break;
  }
  for (; i < to; ++i)
    if (row[i] & bits) return i;
  return to;
}

int NextShownBesideHidden(const uint8_t* alpha, const uint8_t* up, const uint8_t* down, int from, int to, int step) {
  auto outline = [&](int i) { return !(alpha[i] & 0x80) && ((alpha[i - 1] | alpha[i + 1] | up[i] | down[i]) & 0x80); };
  if (step != 1) {
    int i = from;
#if defined(__x86_64__) || defined(__i386__)
    if (kHasWidestVectors) i = NextShownBesideHiddenStepsWidest(alpha, up, down, from, to, step);
#endif
    while (i < to && !outline(i)) i += step;
    return i;
  }
  int i = from;
#if defined(__x86_64__) || defined(__i386__)
  if (kHasWideVectors) i = NextShownBesideHiddenWide(alpha, up, down, from, to);
#endif
  constexpr uint64_t kHiddenBits = 0x8080808080808080ull;
  for (; i + 8 <= to; i += 8) {
    uint64_t self, left, right, above, below;
    std::memcpy(&self, alpha + i, 8);
    std::memcpy(&left, alpha + i - 1, 8);
    std::memcpy(&right, alpha + i + 1, 8);
    std::memcpy(&above, up + i, 8);
    std::memcpy(&below, down + i, 8);
    if ((left | right | above | below) & ~self & kHiddenBits) break;
  }
  for (; i < to; ++i)
    if (outline(i)) return i;
  return to;
}

void CLayer::Composite(const LayerCanvas& canvas, const BrushFootprint* brush) const {
  CompositeRows(canvas, brush, false);
}

void CLayer::CompositeRows(const LayerCanvas& canvas, const BrushFootprint* brush, bool invertOddAlpha) const {
  if (!m_rows) return;
  const plat::Rect r = GetRect().Intersected(canvas.rect);
  if (r.IsEmpty()) return;
  const int left = canvas.FirstColumnFrom(r.left);
  const int count = canvas.ColumnsBetween(left, r.right);
  if (count == 0) return;
  const int step = canvas.colStep;
  for (int y = canvas.FirstRowFrom(r.top); y < r.bottom; y += canvas.rowStep) {
    canvas.ForEachShown(y, left, r.right, [&](int from, int to) {
      from = canvas.FirstColumnFrom(from);
      const int shown = canvas.ColumnsBetween(from, to);
      if (shown == 0) return;
      uint8_t* dst = canvas.PixelAt(from, y);
      const uint8_t* src = m_rows[y - m_y] + static_cast<size_t>(from - m_x) * 3;
      // The same stretch of a kept row ahead, drawn soon: also when it lies
      // in the next band of rows.
      const int ahead = y + canvas.rowStep * RowsFetchedAhead(canvas.rowStep);
      if (ahead < m_y + m_height) {
        const size_t reach = static_cast<size_t>(shown - 1) * step + 1;
        const int next = ahead - m_y;
        FetchAhead(m_rows[next] + static_cast<size_t>(from - m_x) * 3, reach * 3);
        if (m_alpha) FetchAhead(m_alpha[next] + (from - m_x), reach);
      }
      if (!m_alpha) {
        CopyToCanvas(dst, src, shown, step);
        return;
      }
      BlendSpan<LayerCanvas::kPixelBytes>(dst, src, m_alpha[y - m_y] + (from - m_x), shown, step, invertOddAlpha,
                                          brush, from - canvas.rect.left, y - canvas.rect.top);
    });
  }
}

void CLayer::Flatten(RowBuffer image, plat::Rect imageRect) const {
  if (!m_rows || !image) return;
  const plat::Rect r = GetRect().Intersected(imageRect);
  if (r.IsEmpty()) return;
  const int count = r.Width();
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* dst = image[y - imageRect.top] + static_cast<size_t>(r.left - imageRect.left) * 3;
    const uint8_t* src = m_rows[y - m_y] + static_cast<size_t>(r.left - m_x) * 3;
    if (!m_alpha) std::memcpy(dst, src, static_cast<size_t>(count) * 3);
    else BlendSpan<3>(dst, src, m_alpha[y - m_y] + (r.left - m_x), count, 1, false, nullptr, 0, 0);
  }
}

void CLayer::DrawOutline(const LayerCanvas& canvas, const BrushFootprint* brush, bool useColor, int red, int green,
                         int blue) const {
  if (!m_rows) return;
  const plat::Rect r = GetRect().Intersected(canvas.rect);
  if (r.IsEmpty()) return;
  const bool borderOnly = !m_alpha || IsTextObject();
  auto mark = [&](int x, int y) {
    if (!canvas.HasColumn(x)) return;
    uint8_t* p = canvas.PixelAt(x, y);
    if (useColor) {
      p[0] = static_cast<uint8_t>(blue), p[1] = static_cast<uint8_t>(green), p[2] = static_cast<uint8_t>(red);
    } else {
      p[0] = static_cast<uint8_t>(~p[0]), p[1] = static_cast<uint8_t>(~p[1]), p[2] = static_cast<uint8_t>(~p[2]);
    }
  };
  const int bx = canvas.rect.left, by = canvas.rect.top;
  for (int y = canvas.FirstRowFrom(r.top); y < r.bottom; y += canvas.rowStep) {
    const int oy = y - m_y;
    const bool edgeRow = oy == 0 || oy == m_height - 1;
    if (borderOnly) {
      if (edgeRow) {
        for (int x = canvas.FirstColumnFrom(r.left); x < r.right; x += canvas.colStep) mark(x, y);
      } else {
        if (r.left == m_x) mark(r.left, y);
        if (r.right == m_x + m_width) mark(r.right - 1, y);
      }
      continue;
    }
    const uint8_t* a = m_alpha[oy];
    const uint8_t* up = oy > 0 ? m_alpha[oy - 1] : nullptr;
    const uint8_t* down = oy < m_height - 1 ? m_alpha[oy + 1] : nullptr;
    // Inside an object most pixels have no hidden neighbour: those between
    // the first and last columns are passed over many at a time.
    const bool skipRuns = !brush && up && down;
    auto scan = [&](int from, int to) {
      for (int x = canvas.FirstColumnFrom(from); x < to; x += canvas.colStep) {
        const int ox = x - m_x;
        if (skipRuns && ox >= 1) {
          const int innerEnd = std::min(to - m_x, m_width - 1);
          if (ox < innerEnd) {
            const int found = NextShownBesideHidden(a, up, down, ox, innerEnd, canvas.colStep);
            if (found < innerEnd) mark(found + m_x, y);
            x = found + m_x;
            if (found >= innerEnd) x -= canvas.colStep;  // the column there is looked at one by one
            continue;
          }
        }
        if (a[ox] & 0x80) continue;
        bool outline = edgeRow || ox == 0 || ox == m_width - 1 ||
                       ((a[ox - 1] | a[ox + 1] | up[ox] | down[ox]) & 0x80);
        if (brush) {
          // Pixels under the brush count as transparent (the trim tool's preview).
          if (Hidden(*this, ox, oy, brush, bx, by)) continue;
          outline = outline || Hidden(*this, ox - 1, oy, brush, bx, by) ||
                    Hidden(*this, ox + 1, oy, brush, bx, by) || Hidden(*this, ox, oy - 1, brush, bx, by) ||
                    Hidden(*this, ox, oy + 1, brush, bx, by);
        }
        if (outline) mark(x, y);
      }
    };
    canvas.ForEachShown(y, r.left, r.right, scan);
  }
}

void CLayer::DrawSizingFrame(const LayerCanvas& canvas, int red, int green, int blue) const {
  const int W = m_width + 8, H = m_height + 8;
  const int cx = std::min(W / 3, 32), cy = std::min(H / 3, 32);
  const plat::Rect box{m_x - 4, m_y - 4, m_x - 4 + W, m_y - 4 + H};
  const plat::Rect r = box.Intersected(canvas.rect);
  for (int y = canvas.FirstRowFrom(r.top); y < r.bottom; y += canvas.rowStep) {
    const int row = y - box.top;
    for (int x = canvas.FirstColumnFrom(r.left); x < r.right; x += canvas.colStep) {
      const int col = x - box.left;
      int b, g, rd;
      const bool outerRing = row == 0 || row == H - 1 || col == 0 || col == W - 1;
      const bool objectRing = ((row == 4 || row == H - 5) && col >= 4 && col <= W - 5) ||
                              ((col == 4 || col == W - 5) && row >= 4 && row <= H - 5);
      const bool inBand = row < 4 || row > H - 5 || col < 4 || col > W - 5;
      if (outerRing || objectRing) {
        b = g = rd = 0;
      } else if (inBand) {
        const bool topOrBottom = row < 4 || row > H - 5;
        const bool middle = topOrBottom ? (cx < col && col < W - cx) : (cy < row && row < H - cy);
        if (middle) b = g = rd = 128;
        else b = blue, g = green, rd = red;
      } else {
        continue;  // the object's own pixels
      }
      uint8_t* p = canvas.PixelAt(x, y);
      p[0] = static_cast<uint8_t>(b), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(rd);
    }
  }
}
