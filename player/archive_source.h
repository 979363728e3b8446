#pragma once

#include <zip.h>
#include <functional>

namespace player {

// Opens the ZIP archive in the open file `fd` read-only, checking its consistency (the
// library then reads the directory of no end record but one whose comment runs to the
// end of the file, and finds every local header as the directory describes it). The
// file is read at given offsets, never through the descriptor's own position, and stays
// open for the caller; it must stay open as long as the archive.
//
// `goOn` is asked before every read of the file, also those the library makes while it
// opens the archive; once it says no, reads fail as cancelled, and the open or the read
// under way ends at once. Null with the library's error code in `error` when the archive
// cannot be opened.
zip_t* OpenArchiveFile(int fd, std::function<bool()> goOn, int& error);

}  // namespace player
