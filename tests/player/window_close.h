#pragma once

#include <cstdint>
#include <string>

namespace player_test {

// Asks every shown top-level window of the process `pid` on the display server of $DISPLAY to
// close, as a window manager does when the user closes a window (WM_DELETE_WINDOW). Empty
// when the request went out; else why not (no display, no window of that process).
std::string CloseWindowsOf(std::int64_t pid);

// How many top-level windows of the process `pid` the display server of $DISPLAY shows; -1
// when it cannot be reached.
int ShownWindowsOf(std::int64_t pid);

}  // namespace player_test
