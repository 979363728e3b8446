#pragma once

#include <string>

namespace player {

// Copies the book archive appended to the program file `source` (the archive and its
// length trailer, see platform/resources/appended_package.h) to the start of the open,
// empty file `destination`, in pieces, so a large book never has to fit in memory.
// False when the file carries no archive: a trailer of 0, one too small for an archive,
// one larger than the file, or bytes that do not begin like a ZIP archive; and when a read
// or a write fails.
bool ExtractAppendedFile(const std::string& source, int destination);

}  // namespace player
