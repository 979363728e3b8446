#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace platform {

// Replaces `path` with `data` so that readers see either the old or the new file, never a
// half-written one: the data goes to a temporary file beside it, which is then renamed.
// Returns an empty string on success, else a description of what failed (the old file is
// then untouched).
std::string WriteFileAtomically(const std::string& path, std::string_view data, mode_t mode = 0644);

// The same for a scratch file, one made again on every run and deleted with its folder:
// readers still never see half a file, but nothing waits for it to reach the disk.
std::string WriteScratchFile(const std::string& path, std::string_view data, mode_t mode = 0644);

// Copies the regular file `source` to `target`, replacing a file there (never following a
// link at `target`); the copy gets the source's permissions. Returns an empty string on
// success, else what failed with the system's own reason (such as "No space left on
// device"), naming the file; a half-written target is then removed.
std::string CopyFileContents(const std::string& source, const std::string& target);

// Reads a whole file. Returns false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& data);

}  // namespace platform
