#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lc {

// The vertical step of our filters: every output is the weighted sum of the bytes at the
// same place in a few rows, the four bytes of a pixel weighed alike whatever channel each
// holds. Each output is summed in float, tap after tap in the order given, starting from
// zero, so the result is the same to the bit however the work is laid out.
class WeightedRows {
 public:
  // Which vector instructions to sum with: the widest the processor has, or the ones
  // every processor of its kind has (the sums are the same; tests compare the two).
  enum class Vectors { Widest, Baseline };

  explicit WeightedRows(std::vector<float> weights, Vectors vectors = Vectors::Widest);

  // out[i] = weights[0] * rows[0][i] + weights[1] * rows[1][i] + ... for i < n, rows
  // holding one pointer per weight.
  void Sum(float* out, const std::uint8_t* const* rows, std::size_t n) const;

 private:
  using BlockSum = void (*)(float* out, const std::uint8_t* const* rows, const float* weights, std::size_t count,
                            std::size_t at);

  // Every whole block of a row; returns where the blocks end.
  using RowSum = std::size_t (*)(float* out, const std::uint8_t* const* rows, const float* weights, std::size_t count,
                                 std::size_t n, const float* uniform);

  std::vector<float> FWeights;
  BlockSum FSumBlock;
  RowSum FSumBlocks;
  // The sum over a column whose taps all hold the same byte. Pages are mostly one colour
  // (white paper, a plain background), and such columns are found far faster than summed.
  std::array<float, 256> FUniform{};
};

}  // namespace lc
