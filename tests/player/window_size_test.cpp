/*
 * Checks FitWindowSize against a 1920 x 1040 available area, tracing each failure with the
 * requested size.
 */
#include "player/window_size.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct SizeCase {
  int width, height;
  QSize available;
  QSize fitted;
};

// Mistyped sizes (19200 x 10800 for 1920 x 1080), nonsense and sizes of nothing.
TEST(FitWindowSize, KeepsTheWindowOnTheScreenAndUsable) {
  const QSize screen(1920, 1040);
  // The table expects a non-positive side to become 800 x 600 per axis (1920 x 0 gives 1920 x
  // 600), an oversized side to clamp to the area, and a minimum of 320 x 240 even when the area is
  // smaller.
  const SizeCase cases[] = {
      {1024, 768, screen, {1024, 768}},
      {0, 0, screen, {800, 600}},
      {-5, -5, screen, {800, 600}},
      {100000, 100000, screen, {1920, 1040}},
      {INT_MAX, INT_MAX, screen, {1920, 1040}},
      {19200, 10800, screen, {1920, 1040}},
      {1920, 0, screen, {1920, 600}},
      {100, 50, screen, {320, 240}},
      {1024, 768, {200, 100}, {320, 240}},
      {100000, -5, {}, {800, 600}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(player::FitWindowSize(c.width, c.height, c.available), c.fitted);
  }
}

}  // namespace
