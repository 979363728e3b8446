#include "platform/imaging/weighted_rows.h"
#include "platform/imaging/round_to_byte.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Rows of bytes where some stretches hold one value all the way down (paper, a plain
// background), one stretch differs only in its last row, one holds a pixel of one colour
// across each row but another colour in every row (bands of colour, white lines between
// lines of text), and the rest is noise.
std::vector<std::vector<std::uint8_t>> Rows(std::size_t count, std::size_t n, quint32 seed) {
  QRandomGenerator random(seed);
  std::vector<std::vector<std::uint8_t>> rows(count, std::vector<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t stretch = (i / 32) % 5;
    const auto plain = std::uint8_t(stretch == 0 ? 255 : i * 7);
    for (std::size_t k = 0; k < count; ++k) {
      std::uint8_t& byte = rows[k][i];
      if (stretch == 0 || stretch == 1)
        byte = plain;
      else if (stretch == 2)
        byte = k + 1 == count && count > 1 ? std::uint8_t(plain ^ 1) : plain;
      else if (stretch == 3)
        byte = k % 2 == 0 ? 255 : std::uint8_t(i % 4 * 50 + k * 3 + i / 160);
      else
        byte = std::uint8_t(random.bounded(256));
    }
  }
  return rows;
}

TEST(WeightedRows, EverySumIsThePlainSumOfItsTapsInOrder) {
  const std::vector<std::vector<float>> weightSets = {
      {1.0f},
      {0.25f, 0.75f},
      {0.0012f, 0.031f, 0.11f, 0.2f, 0.3151f, 0.2f, 0.11f, 0.031f, 0.0017f},
      std::vector<float>(21, 1.0f / 21),
  };
  for (const std::vector<float>& weights : weightSets)
    for (const auto vectors : {lc::WeightedRows::Vectors::Widest, lc::WeightedRows::Vectors::Baseline}) {
      const lc::WeightedRows sum(weights, vectors);
      for (const std::size_t n : {0u, 1u, 31u, 32u, 33u, 95u, 128u, 4136u}) {
        const auto rows = Rows(weights.size(), n, quint32(n + weights.size()));
        std::vector<const std::uint8_t*> taps;
        for (const auto& row : rows) taps.push_back(row.data());
        std::vector<float> out(n, -1.0f);
        sum.Sum(out.data(), taps.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
          float expected = 0.0f;
          for (std::size_t k = 0; k < weights.size(); ++k) expected += weights[k] * float(rows[k][i]);
          // To the bit, not merely close.
          ASSERT_EQ(std::memcmp(&out[i], &expected, sizeof expected), 0)
              << (vectors == lc::WeightedRows::Vectors::Widest ? "widest, " : "baseline, ") << weights.size()
              << " taps, " << n << " bytes, at " << i << ": " << out[i] << " against " << expected;
        }
      }
    }
}

// Halves away from zero (2.5 gives 3, where rounding to even gives 2), the float just
// below a half, and the ends of the byte; every float was once compared this way.
std::vector<float> RoundingEdges() {
  return {0.0f,
          -0.0f,
          0.5f,
          std::nextafter(0.5f, 0.0f),
          1.5f,
          2.5f,
          2.4999998f,
          127.5f,
          254.49998f,
          254.5f,
          254.99998f,
          255.0f,
          255.5f,
          300.0f,
          1e9f,
          -0.4f,
          -0.5f,
          -3.0f,
          -1e9f,
          std::numeric_limits<float>::denorm_min(),
          std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()};
}

TEST(RoundToByte, RoundsAsClampedLroundDoes) {
  for (const float value : RoundingEdges()) {
    const long expected = std::clamp(std::lround(std::clamp(value, -1e6f, 1e6f)), 0L, 255L);
    EXPECT_EQ(int(lc::RoundToByte(value)), int(expected)) << value;
  }
}

// Whole rows are rounded many bytes at a time: every edge value, at every place of a row
// long enough for both the blocks and the bytes after them, must come out as one by one.
TEST(RoundToByte, RowsRoundAsEachByteAlone) {
  std::vector<float> edges = RoundingEdges();
  edges.push_back(std::numeric_limits<float>::quiet_NaN());
  constexpr std::size_t kRow = 37;
  for (std::size_t shift = 0; shift < edges.size(); ++shift) {
    std::vector<float> sums(kRow);
    for (std::size_t i = 0; i < kRow; ++i) sums[i] = edges[(i + shift) % edges.size()];
    std::vector<std::uint8_t> bytes(kRow);
    lc::RoundToBytes(bytes.data(), sums.data(), kRow);
    for (std::size_t i = 0; i < kRow; ++i)
      EXPECT_EQ(int(bytes[i]), int(lc::RoundToByte(sums[i]))) << sums[i] << " at " << i;
  }
}

TEST(WeightedRows, RefusesASumWithoutTaps) {
  EXPECT_THROW(lc::WeightedRows(std::vector<float>{}), std::invalid_argument);
}

}  // namespace
