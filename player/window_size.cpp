#include "player/window_size.h"

#include "common/protocol/exe_config.h"

#include <algorithm>

namespace player {

namespace {

int FitSide(int asked, int fallback, int available, int minimum) {
  const int wanted = asked > 0 ? asked : fallback;
  // Where no screen is known there is nothing to fit into but the default.
  const int room = available > 0 ? std::max(available, minimum) : std::max(fallback, minimum);
  return std::clamp(wanted, minimum, room);
}

}  // namespace

QSize FitWindowSize(int width, int height, const QSize& available) {
  return {FitSide(width, protocol::kDefaultOpenWidth, available.width(), kMinimumWindowWidth),
          FitSide(height, protocol::kDefaultOpenHeight, available.height(), kMinimumWindowHeight)};
}

}  // namespace player
