#include "platform/imaging/weighted_rows.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>
#include <stdexcept>

#if defined(__SSE2__)
#include <immintrin.h>
#endif
#include <stdexcept>

namespace lc {
namespace {

// Bytes handled together, their sums kept in vector registers across the taps.
constexpr std::size_t kBlock = 32;

// A block whose every column holds one byte all the way down.
void LookUpBlock(float* out, const std::uint8_t* bytes, const float* uniform) {
  for (std::size_t j = 0; j < kBlock; ++j) out[j] = uniform[bytes[j]];
}

// The same when that byte is one value across the block too: paper, mostly.
void FillBlock(float* out, float value) { std::fill(out, out + kBlock, value); }

#if defined(__SSE2__)

// Four floats from the four bytes of each quarter of `bytes`.
inline void AddWeighted(__m128* sums, __m128i bytes, __m128 weight) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_unpacklo_epi8(bytes, zero);
  const __m128i high = _mm_unpackhi_epi8(bytes, zero);
  sums[0] = _mm_add_ps(sums[0], _mm_mul_ps(weight, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero))));
  sums[1] = _mm_add_ps(sums[1], _mm_mul_ps(weight, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero))));
  sums[2] = _mm_add_ps(sums[2], _mm_mul_ps(weight, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero))));
  sums[3] = _mm_add_ps(sums[3], _mm_mul_ps(weight, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero))));
}

void SumBlock(float* out, const std::uint8_t* const* rows, const float* weights, std::size_t count, std::size_t at) {
  __m128 sums[8] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(),
                    _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
  for (std::size_t k = 0; k < count; ++k) {
    const auto* bytes = reinterpret_cast<const __m128i*>(rows[k] + at);
    const __m128 weight = _mm_set1_ps(weights[k]);
    AddWeighted(sums, _mm_loadu_si128(bytes), weight);
    AddWeighted(sums + 4, _mm_loadu_si128(bytes + 1), weight);
  }
  for (int q = 0; q < 8; ++q) _mm_storeu_ps(out + 4 * q, sums[q]);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LC_WIDE_SUMS 1

__attribute__((target("avx2"), always_inline)) inline __m256 AddEight(__m256 sums, const std::uint8_t* eight,
                                                                      __m256 weight) {
  const __m256 widened =
      _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(eight))));
  return _mm256_add_ps(sums, _mm256_mul_ps(weight, widened));
}

// The same sums eight floats at a time, for processors that have AVX2: twice the work per
// instruction, with each byte widened in one step. No fused multiply-add is used, so the
// sums are the same to the bit.
__attribute__((target("avx2"))) void SumBlockWide(float* out, const std::uint8_t* const* rows, const float* weights,
                                                  std::size_t count, std::size_t at) {
  __m256 sums0 = _mm256_setzero_ps();
  __m256 sums1 = _mm256_setzero_ps();
  __m256 sums2 = _mm256_setzero_ps();
  __m256 sums3 = _mm256_setzero_ps();
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint8_t* bytes = rows[k] + at;
    const __m256 weight = _mm256_set1_ps(weights[k]);
    sums0 = AddEight(sums0, bytes, weight);
    sums1 = AddEight(sums1, bytes + 8, weight);
    sums2 = AddEight(sums2, bytes + 16, weight);
    sums3 = AddEight(sums3, bytes + 24, weight);
  }
  _mm256_storeu_ps(out, sums0);
  _mm256_storeu_ps(out + 8, sums1);
  _mm256_storeu_ps(out + 16, sums2);
  _mm256_storeu_ps(out + 24, sums3);
}

// Which of the 32 bytes at `at` equal those of `first`.
__attribute__((target("avx2"), always_inline)) inline __m256i SameBytes(const std::uint8_t* at, __m256i first) {
  return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), first);
}

// Every whole block of a row, as WeightedRows::Sum lays them out, 32 bytes to a comparison.
__attribute__((target("avx2"))) std::size_t SumBlocksWide(float* out, const std::uint8_t* const* rows,
                                                          const float* weights, std::size_t count, std::size_t n,
                                                          const float* uniform) {
  std::size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[0] + i));
    // Four taps to a test: a column that differs mostly does so within the first few, and
    // one that does not is found with a quarter of the branches.
    std::size_t k = 1;
    for (; k + 4 <= count; k += 4) {
      const __m256i near = _mm256_and_si256(SameBytes(rows[k] + i, first), SameBytes(rows[k + 1] + i, first));
      const __m256i far = _mm256_and_si256(SameBytes(rows[k + 2] + i, first), SameBytes(rows[k + 3] + i, first));
      if (_mm256_movemask_epi8(_mm256_and_si256(near, far)) != -1) break;
    }
    while (k < count && _mm256_movemask_epi8(SameBytes(rows[k] + i, first)) == -1) ++k;
    if (k < count)
      SumBlockWide(out + i, rows, weights, count, i);
    else if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(first, _mm256_set1_epi8(char(rows[0][i])))) == -1)
      FillBlock(out + i, uniform[rows[0][i]]);
    else
      LookUpBlock(out + i, rows[0] + i, uniform);
  }
  return i;
}

#endif

bool UniformDown(const std::uint8_t* const* rows, std::size_t count, std::size_t at) {
  const auto* first = reinterpret_cast<const __m128i*>(rows[0] + at);
  const __m128i firstLow = _mm_loadu_si128(first);
  const __m128i firstHigh = _mm_loadu_si128(first + 1);
  // Most columns that differ do so within a few taps: they are given up early.
  for (std::size_t k = 1; k < count; ++k) {
    const auto* bytes = reinterpret_cast<const __m128i*>(rows[k] + at);
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(bytes), firstLow),
                                       _mm_cmpeq_epi8(_mm_loadu_si128(bytes + 1), firstHigh));
    if (_mm_movemask_epi8(same) != 0xFFFF) return false;
  }
  return true;
}

#else

void SumBlock(float* out, const std::uint8_t* const* rows, const float* weights, std::size_t count, std::size_t at) {
  float sums[kBlock] = {};
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint8_t* bytes = rows[k] + at;
    const float weight = weights[k];
    for (std::size_t j = 0; j < kBlock; ++j) sums[j] += weight * float(bytes[j]);
  }
  std::memcpy(out, sums, sizeof sums);
}

bool UniformDown(const std::uint8_t* const* rows, std::size_t count, std::size_t at) {
  const std::uint8_t* first = rows[0] + at;
  std::uint8_t differ = 0;
  for (std::size_t k = 1; k < count; ++k)
    for (std::size_t j = 0; j < kBlock; ++j) differ |= std::uint8_t(rows[k][at + j] ^ first[j]);
  return differ == 0;
}

#endif

std::size_t SumBlocks(float* out, const std::uint8_t* const* rows, const float* weights, std::size_t count,
                      std::size_t n, const float* uniform) {
  std::size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    if (!UniformDown(rows, count, i))
      SumBlock(out + i, rows, weights, count, i);
    else if (std::all_of(rows[0] + i, rows[0] + i + kBlock, [&](std::uint8_t b) { return b == rows[0][i]; }))
      FillBlock(out + i, uniform[rows[0][i]]);
    else
      LookUpBlock(out + i, rows[0] + i, uniform);
  }
  return i;
}

}  // namespace

WeightedRows::WeightedRows(std::vector<float> weights, Vectors vectors)
    : FWeights(std::move(weights)), FSumBlock(SumBlock), FSumBlocks(SumBlocks) {
#ifdef LC_WIDE_SUMS
  if (vectors == Vectors::Widest && __builtin_cpu_supports("avx2")) {
    FSumBlock = SumBlockWide;
    FSumBlocks = SumBlocksWide;
  }
#else
  (void)vectors;
#endif
  if (FWeights.empty()) throw std::invalid_argument("a weighted sum needs at least one tap");
  // Every tap on a row holding each byte value once: the same sums, by the same code, as
  // a uniform column gets.
  static_assert(256 % kBlock == 0);
  std::array<std::uint8_t, 256> ramp{};
  std::iota(ramp.begin(), ramp.end(), 0);
  const std::vector<const std::uint8_t*> taps(FWeights.size(), ramp.data());
  for (std::size_t at = 0; at < ramp.size(); at += kBlock)
    FSumBlock(FUniform.data() + at, taps.data(), FWeights.data(), FWeights.size(), at);
}

void WeightedRows::Sum(float* out, const std::uint8_t* const* rows, std::size_t n) const {
  const std::size_t count = FWeights.size();
  std::size_t i = FSumBlocks(out, rows, FWeights.data(), count, n, FUniform.data());
  for (; i < n; ++i) {
    float sum = 0.0f;
    for (std::size_t k = 0; k < count; ++k) sum += FWeights[k] * float(rows[k][i]);
    out[i] = sum;
  }
}

}  // namespace lc
