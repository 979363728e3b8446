/*
 * Checks that RoundZoom rounds to the nearest whole percent and sends exact halves to the even
 * neighbour: 12.5 to 12, 13.5 to 14.
 */
#include "editor/rules/zoom_steps.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(RoundZoom, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, int> cases[] = {{100.0, 100}, {99.4, 99},   {99.6, 100},  {12.5, 12},
                                          {13.5, 14},   {100.5, 100}, {101.5, 102}, {10.0, 10}};
  for (const auto& [zoom, shown] : cases) EXPECT_EQ(lc::RoundZoom(zoom), shown) << zoom;
}

}  // namespace
