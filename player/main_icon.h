#pragma once

#include <QIcon>

#include <string>

namespace player {

// The icon that the program file carries as its "MAINICON", with all its sizes; an EXE
// book carries the icon chosen in the editor there. A null icon when the file has none.
QIcon LoadMainIcon(const std::string& programFile);

}  // namespace player
