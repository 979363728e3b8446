#pragma once

// The window sizes an EXE book may ask for: from the smallest window in which its pages
// and controls can still be used up to the largest screens in use.
namespace common {

inline constexpr int kMinExeWindowWidth = 320;
inline constexpr int kMinExeWindowHeight = 240;
inline constexpr int kMaxExeWindowWidth = 7680;
inline constexpr int kMaxExeWindowHeight = 4320;

}  // namespace common
