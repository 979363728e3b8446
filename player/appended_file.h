#pragma once

#include <functional>
#include <string>

namespace player {

// Copies the book archive appended to the program file `source` (the archive and its
// length trailer, see platform/resources/appended_package.h) to the start of the open,
// empty file `destination`, in pieces, so a large book never has to fit in memory.
// False when the file carries no archive. `why` then tells whether that is because
// nothing follows the program (empty: a bare player), or because what follows it is no
// book: a trailer that names no archive (0, too small, larger than the file, or reaching
// back into the program), bytes that do not begin like a ZIP archive, or a failed read or
// write. Without a program image to go by (a file that is no ELF program), only bytes
// that begin like an archive count as a book, and everything else as a bare player.
// `goOn`, when given, is asked before each piece; once it says no, the copy stops there
// and fails with a `why` that says so.
bool ExtractAppendedFile(const std::string& source, int destination, std::string& why,
                         const std::function<bool()>& goOn = {});

}  // namespace player
