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

// An entry's name as a message shows it: a name longer than a line keeps its beginning and
// its end (where the file name is) around an ellipsis, cut between whole UTF-8 characters.
std::string NameForMessage(std::string_view name);

}  // namespace player
