/*
 * Pins the rounding of lc::RoundHalfEven and lc::ScaledSide with worked cases. Exact halves go to
 * the even neighbour, and sides never fall below one pixel but are clamped at INT32_MAX. A zero
 * divisor or side throws std::invalid_argument.
 */
#include "platform/imaging/scaled_side.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbourAndTheRestToTheNearest) {
  struct Case {
    std::int64_t numerator, denominator, expected;
  };
  // 18000 / 175 is about 102.86 and rounds to 103; (2^40 + 1) / 2 lies a half above 2^39, which is
  // even, so it rounds down.
  for (const Case& c : {Case{1, 2, 0}, Case{3, 2, 2}, Case{5, 2, 2}, Case{7, 2, 4}, Case{10, 4, 2}, Case{14, 4, 4},
                        Case{18000, 175, 103}, Case{2, 3, 1}, Case{1, 3, 0}, Case{0, 5, 0},
                        Case{(std::int64_t{1} << 40) + 1, 2, std::int64_t{1} << 39}})
    EXPECT_EQ(lc::RoundHalfEven(c.numerator, c.denominator), c.expected) << c.numerator << " / " << c.denominator;
  EXPECT_THROW(lc::RoundHalfEven(1, 0), std::invalid_argument);
}

TEST(ScaledSideTest, NeverGivesLessThanOnePixel) {
  EXPECT_EQ(lc::ScaledSide(1, 180, 360), 1);  // 0.5 rounds to 0, which no picture can have
  EXPECT_EQ(lc::ScaledSide(1, 300, 100000), 1);
  // 100 × 180 / 175 is about 102.86 and gives 103, the same sum as the 18000 / 175 case.
  EXPECT_EQ(lc::ScaledSide(100, 180, 175), 103);
  EXPECT_EQ(lc::ScaledSide(1 << 20, 1 << 20, 1), INT32_MAX);  // clamped, not wrapped
  EXPECT_THROW(lc::ScaledSide(0, 140, 100), std::invalid_argument);
  EXPECT_THROW(lc::ScaledSide(10, 140, 0), std::invalid_argument);
}

}  // namespace
