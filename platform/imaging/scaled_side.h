#pragma once

#include <cstdint>

namespace lc {

// numerator / denominator rounded to the nearest integer, a half going to the even
// neighbour. Exact for any 64-bit operands (no floating point); the denominator must be
// positive and the numerator not negative.
std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator);

// One side of a picture scaled by target / base, as the size rules of thumbnails, logos
// and photos compute it: rounded half to even, and never below one pixel, since a
// picture of zero width or height cannot be written and would break whoever divides by
// it later.
int ScaledSide(int side, int target, int base);

}  // namespace lc
