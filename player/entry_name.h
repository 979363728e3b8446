#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace player {

// The parts of an archive entry's name that lead to where it is unpacked, below the
// unpack folder. Both "/" and "\" separate parts (archives made on Windows use either);
// empty and "." parts are dropped. None when the entry would land outside the folder: an
// absolute name, a drive ("C:"), or a ".." part anywhere.
std::optional<std::vector<std::string>> SafeEntryParts(std::string_view name);

}  // namespace player
