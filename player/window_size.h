#pragma once

#include "common/exe_window_limits.h"

#include <QSize>

namespace player {

inline constexpr int kMinimumWindowWidth = common::kMinExeWindowWidth;
inline constexpr int kMinimumWindowHeight = common::kMinExeWindowHeight;

// The size of a window opened at the `width` x `height` an EXE book asks for on a screen
// whose free area is `available`: a side of 0 or less takes its default (800 or 600), a
// side larger than the free area shrinks to it, and no side goes below the minimum. A
// mistyped size thus never asks the desktop or the web engine for a huge surface.
QSize FitWindowSize(int width, int height, const QSize& available);

}  // namespace player
