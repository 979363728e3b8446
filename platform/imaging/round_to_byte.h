#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace lc {

// A filtered sum as a byte: rounded to the nearest whole number, halves away from zero,
// and held to 0..255; the same as clamping std::lround, which compilers leave as a call on
// the baseline processor, while this stays a few instructions in the filters' inner loops.
inline std::uint8_t RoundToByte(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  const int whole = int(value);
  // Exact: below 256 the fraction of a float is the low bits of its own mantissa.
  return std::uint8_t(whole + (value - float(whole) >= 0.5f ? 1 : 0));
}

#if defined(__SSE2__)

// RoundToByte on four sums at once, as 32-bit lanes: the same clamping, truncation and
// half step, so the same bytes; done one by one it took as long as the filters' sums.
inline __m128i RoundFourToBytes(__m128 sums) {
  const __m128 held = _mm_min_ps(_mm_max_ps(sums, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  const __m128i whole = _mm_cvttps_epi32(held);
  const __m128 fraction = _mm_sub_ps(held, _mm_cvtepi32_ps(whole));
  // The comparison gives -1 where a half or more is left over.
  return _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(fraction, _mm_set1_ps(0.5f))));
}

#endif

// out[i] = RoundToByte(sums[i]) for i < n.
inline void RoundToBytes(std::uint8_t* out, const float* sums, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i low =
        _mm_packs_epi32(RoundFourToBytes(_mm_loadu_ps(sums + i)), RoundFourToBytes(_mm_loadu_ps(sums + i + 4)));
    const __m128i high =
        _mm_packs_epi32(RoundFourToBytes(_mm_loadu_ps(sums + i + 8)), RoundFourToBytes(_mm_loadu_ps(sums + i + 12)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < n; ++i) out[i] = RoundToByte(sums[i]);
}

}  // namespace lc
