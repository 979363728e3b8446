#include "platform/imaging/hermite_resample.h"

#include "platform/imaging/round_to_byte.h"
#include "platform/imaging/weighted_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace lc {
namespace {

constexpr int kChannels = 4;

// The filter: 1 at the centre, falling smoothly to 0 at a distance of one pixel.
float Hermite(double distance) {
  const double t = std::abs(distance);
  if (t >= 1.0) return 0.0f;
  return float((2.0 * t - 3.0) * t * t + 1.0);
}

// The source pixels, and their weights, that make up each destination pixel along one
// direction.
struct Contributions {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<std::size_t> offset;
  std::vector<float> weights;
};

Contributions Weigh(int sourceLength, int targetLength) {
  Contributions c;
  const double scale = double(targetLength) / sourceLength;
  // When shrinking, the filter is widened so that every source pixel counts.
  const double widen = std::max(1.0, 1.0 / scale);
  const double support = widen;
  c.first.reserve(std::size_t(targetLength));
  c.count.reserve(std::size_t(targetLength));
  c.offset.reserve(std::size_t(targetLength));
  // One list of raw weights for every pixel: allocating it anew showed in the profile.
  std::vector<float> w;
  for (int i = 0; i < targetLength; ++i) {
    const double centre = (i + 0.5) / scale;
    const int lo = std::max(0, int(std::floor(centre - support)));
    const int hi = std::min(sourceLength - 1, int(std::ceil(centre + support)));
    w.clear();
    double sum = 0.0;
    for (int j = lo; j <= hi; ++j) {
      w.push_back(Hermite((j + 0.5 - centre) / widen));
      sum += w.back();
    }
    int start = 0;
    int end = int(w.size());
    while (start < end && w[std::size_t(start)] == 0.0f) ++start;
    while (end > start && w[std::size_t(end - 1)] == 0.0f) --end;
    if (start == end) {
      // Cannot happen for a filter that is positive within its support; the nearest
      // pixel keeps the result defined all the same.
      const int nearest = std::clamp(int(centre), 0, sourceLength - 1);
      c.first.push_back(nearest);
      c.count.push_back(1);
      c.offset.push_back(c.weights.size());
      c.weights.push_back(1.0f);
      continue;
    }
    c.first.push_back(lo + start);
    c.count.push_back(end - start);
    c.offset.push_back(c.weights.size());
    for (int k = start; k < end; ++k) c.weights.push_back(float(w[std::size_t(k)] / sum));
  }
  return c;
}

// Taps `from` to `to` of one pixel of the across-pass, added to its sums in order.
void AddTaps(float* sum, const float* weights, const float* pixels, int from, int to) {
  for (int k = from; k < to; ++k)
    for (int c = 0; c < kChannels; ++c) sum[c] += weights[k] * pixels[std::size_t(k) * kChannels + std::size_t(c)];
}

// Where the alpha byte of a 32-bit pixel lies in memory.
constexpr int kAlphaByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;

#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN

inline void StoreFour(std::uint8_t* pixel, __m128i bytes) {
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), _mm_setzero_si128());
  const int word = _mm_cvtsi128_si32(packed);
  std::memcpy(pixel, &word, kChannels);
}

void StoreOpaque(std::uint8_t* pixel, const float* sum) {
  StoreFour(pixel, _mm_or_si128(RoundFourToBytes(_mm_loadu_ps(sum)), _mm_set_epi32(255, 0, 0, 0)));
}

void StorePremultiplied(std::uint8_t* pixel, const float* sum) {
  const __m128i rounded = RoundFourToBytes(_mm_loadu_ps(sum));
  StoreFour(pixel, _mm_min_epi16(rounded, _mm_shuffle_epi32(rounded, _MM_SHUFFLE(3, 3, 3, 3))));
}

#else

// One filtered pixel as bytes, its alpha `a` (255 when opaque) and its colour rounded and
// held to at most `a`.
void StorePixel(std::uint8_t* pixel, const float* sum, std::uint8_t a) {
  for (int c = 0; c < kChannels; ++c) pixel[c] = c == kAlphaByte ? a : std::min(RoundToByte(sum[c]), a);
}

void StoreOpaque(std::uint8_t* pixel, const float* sum) { StorePixel(pixel, sum, 255); }

void StorePremultiplied(std::uint8_t* pixel, const float* sum) { StorePixel(pixel, sum, RoundToByte(sum[kAlphaByte])); }

#endif

}  // namespace

QImage ResampleHermite(const QImage& source, QSize size) {
  if (source.isNull() || source.width() < 1 || source.height() < 1)
    throw std::invalid_argument("cannot resample a picture without pixels");
  if (size.width() < 1 || size.height() < 1)
    throw std::invalid_argument("cannot resample a picture to less than one pixel");

  const bool alpha = source.hasAlphaChannel();
  const QImage in = source.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  const int sw = in.width();
  const int sh = in.height();
  const int tw = size.width();
  const int th = size.height();
  const Contributions across = Weigh(sw, tw);
  const Contributions down = Weigh(sh, th);

  // Down first, over whole rows of bytes: every target row is a weighted sum of source
  // rows, which keeps the inner loop plain and contiguous. The four bytes of a pixel are
  // filtered alike, whatever channel each holds. Then across, on that one row.
  const std::size_t rowBytes = std::size_t(sw) * kChannels;
  std::vector<float> row(rowBytes);
  std::vector<const std::uint8_t*> taps;
  QImage result(tw, th, in.format());
  if (result.isNull()) throw std::runtime_error("not enough memory for the resampled picture");
  for (int y = 0; y < th; ++y) {
    const std::size_t first = down.offset[std::size_t(y)];
    const std::size_t count = std::size_t(down.count[std::size_t(y)]);
    taps.clear();
    for (std::size_t k = 0; k < count; ++k) taps.push_back(in.constScanLine(down.first[std::size_t(y)] + int(k)));
    WeightedRows({down.weights.begin() + std::ptrdiff_t(first), down.weights.begin() + std::ptrdiff_t(first + count)})
        .Sum(row.data(), taps.data(), rowBytes);

    std::uint8_t* line = result.scanLine(y);
    const auto store = [&](int x, const float* sum) {
      std::uint8_t* pixel = line + std::size_t(x) * kChannels;
      // Premultiplied colour never exceeds its alpha.
      if (alpha)
        StorePremultiplied(pixel, sum);
      else
        StoreOpaque(pixel, sum);
    };
    // Two pixels at a time: each pixel's sum waits on its previous add, and two
    // independent chains keep the processor busy meanwhile. Each sum still takes its
    // own taps in order from zero, so the bytes are the same as one pixel at a time.
    int x = 0;
    for (; x + 1 < tw; x += 2) {
      const std::size_t x0 = std::size_t(x);
      const std::size_t x1 = x0 + 1;
      const float* w0 = across.weights.data() + across.offset[x0];
      const float* w1 = across.weights.data() + across.offset[x1];
      const float* px0 = row.data() + std::size_t(across.first[x0]) * kChannels;
      const float* px1 = row.data() + std::size_t(across.first[x1]) * kChannels;
      const int n0 = across.count[x0];
      const int n1 = across.count[x1];
      const int both = std::min(n0, n1);
      float sum0[kChannels] = {0, 0, 0, 0};
      float sum1[kChannels] = {0, 0, 0, 0};
      int k = 0;
      for (; k < both; ++k)
        for (int c = 0; c < kChannels; ++c) {
          sum0[c] += w0[k] * px0[std::size_t(k) * kChannels + std::size_t(c)];
          sum1[c] += w1[k] * px1[std::size_t(k) * kChannels + std::size_t(c)];
        }
      AddTaps(sum0, w0, px0, k, n0);
      AddTaps(sum1, w1, px1, k, n1);
      store(x, sum0);
      store(x + 1, sum1);
    }
    for (; x < tw; ++x) {
      const float* w = across.weights.data() + across.offset[std::size_t(x)];
      const float* px = row.data() + std::size_t(across.first[std::size_t(x)]) * kChannels;
      float sum[kChannels] = {0, 0, 0, 0};
      AddTaps(sum, w, px, 0, across.count[std::size_t(x)]);
      store(x, sum);
    }
  }
  return result;
}

}  // namespace lc
