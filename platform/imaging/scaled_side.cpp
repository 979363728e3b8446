/*
 * Scales picture sides in exact integer arithmetic. ScaledSide multiplies in 64 bits, where two
 * int sides cannot overflow, and hands the division to RoundHalfEven.
 */
#include "platform/imaging/scaled_side.h"

#include <algorithm>
#include <stdexcept>

namespace lc {

std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
  if (denominator <= 0 || numerator < 0)
    throw std::invalid_argument("RoundHalfEven: negative value or denominator not positive");
  const std::int64_t quotient = numerator / denominator;
  const std::int64_t twiceRest = 2 * (numerator % denominator);
  // Twice the remainder against the denominator decides the rounding. For 5/2, quotient 2,
  // twiceRest 2 ties and 2 is even, giving 2. For 7/2 the tie goes from odd 3 to 4.
  if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0)) return quotient + 1;
  return quotient;
}

int ScaledSide(int side, int target, int base) {
  if (side <= 0 || target <= 0 || base <= 0) throw std::invalid_argument("a picture side must be at least one pixel");
  const std::int64_t scaled = RoundHalfEven(std::int64_t(side) * target, base);
  return int(std::clamp<std::int64_t>(scaled, 1, INT32_MAX));
}

}  // namespace lc
